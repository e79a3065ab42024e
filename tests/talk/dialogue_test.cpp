// The dialogue display on the headless record: portrait places and dimming by speaker, the text box's three
// places, the box hidden on the frame a row arrives, nothing while the dialogue is hidden, the ending
// pictures.
#include "core/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stage.h"
#include "core/talk.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

// Keeps a temporary game folder with three tiny pictures and the global talkManager set to a talk
// that is showing two lines. A test picks portraits and speaker, calls draw() and compares the
// calls that drawn() hands back.
class Dialogue : public ::testing::Test {
  protected:
    void SetUp() override {
        talkManager = TalkManager{};
        world_.writePng("talk/left.png", 2, 2);
        world_.writePng("talk/right.png", 2, 2);
        world_.writePng("talk/frame.png", 2, 2);
        const int font = CreateFontToHandle("IPA Pゴシック", 15, 6, 18, -1, -1, 0);
        gameManager.fonts = NameRegistry{};
        gameManager.addFontHandle(font, "TALKFONT");
        talkManager.setFrameImage(LoadImageFile("talk/frame.png"));
        left_ = LoadImageFile("talk/left.png");
        right_ = LoadImageFile("talk/right.png");
        talkManager.talking = true;
        talkManager.line[0] = "名前";
        talkManager.line[1] = "line";
        // Older than the arrival frame, so the box and its text are drawn unless a test sets
        // another age.
        talkManager.rowFrames = 5;
        // Recording starts after the loading, and the record is cleared, so a test sees just what
        // its own draw() calls did.
        world_.headless().setRecording(true);
        world_.headless().clearRecord();
    }

    void TearDown() override { talkManager = TalkManager{}; }

    std::vector<std::string> drawn() {
        // The record is cut down to these four calls, then cleared, so a second drawn() in the
        // same test returns what came after the first. Other calls draw() may make do not show up
        // in the comparisons.
        std::vector<std::string> v = world_.headless().recordOf(
            {"DrawImageAt", "DrawImageMirrored", "SetDrawTint", "DrawTextWithFont"});
        world_.headless().clearRecord();
        return v;
    }

    TempGame world_;
    int left_ = -1;
    int right_ = -1;
};

TEST_F(Dialogue, LeftSpeakerInFrontWithTheBoxBelow) {
    talkManager.leftPortrait = left_;
    talkManager.rightPortrait = right_;
    talkManager.rightSpeaks = false;
    talkManager.draw();
    // The silent side comes first, dimmed to 128, and the speaker after it at 254, which puts the
    // speaker in front. The text hangs off the box's corner by (30, 40) with rows 25 apart: a box
    // at (128, 288) gives (158, 328) and (158, 353).
    const std::vector<std::string> expected = {
        "SetDrawTint(128, 128, 128)",
        "DrawImageAt(170, 146, img:talk/right.png, 1)",
        "SetDrawTint(254, 254, 254)",
        "DrawImageAt(-100, 126, img:talk/left.png, 1)",
        "DrawImageAt(128, 288, img:talk/frame.png, 1)",
        "DrawTextWithFont(158, 328, \"名前\", #000000, font:IPA Pゴシック/15, #000000, 0)",
        "DrawTextWithFont(158, 353, \"line\", #000000, font:IPA Pゴシック/15, #000000, 0)",
    };
    EXPECT_EQ(drawn(), expected);
}

TEST_F(Dialogue, RightSpeakerMirrorsTheBox) {
    talkManager.leftPortrait = left_;
    talkManager.rightPortrait = right_;
    talkManager.rightSpeaks = true;
    talkManager.draw();
    std::vector<std::string> v = drawn();
    // The size is asserted before indexing: two tints, two portraits, the box and two text rows.
    // The silent left portrait stands at (-150, 146), against (-100, 126) when it speaks, so it
    // moves 50 aside and 20 down.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], "SetDrawTint(128, 128, 128)");
    EXPECT_EQ(v[1], "DrawImageAt(-150, 146, img:talk/left.png, 1)");
    EXPECT_EQ(v[3], "DrawImageAt(150, 126, img:talk/right.png, 1)");
    EXPECT_EQ(v[4], "DrawImageMirrored(68, 288, img:talk/frame.png, 1)");
    // Mirroring the box leaves the text offset as it was: 68 + 30 = 98, and 288 + 40 = 328.
    EXPECT_NE(v[5].find("(98, 328,"), std::string::npos);
    EXPECT_NE(v[6].find("(98, 353,"), std::string::npos);
}

TEST_F(Dialogue, RightSpeakerWithoutPortraitGetsTheBoxAtTheTop) {
    talkManager.leftPortrait = left_;
    // Handle -1 stands for no portrait, so one image call drops out and six calls are left. The
    // box goes to (118, 10), and its text follows by the same (30, 40), to (148, 50).
    talkManager.rightPortrait = -1;
    talkManager.rightSpeaks = true;
    talkManager.draw();
    std::vector<std::string> v = drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1], "DrawImageAt(-150, 146, img:talk/left.png, 1)");
    EXPECT_EQ(v[3], "DrawImageMirrored(118, 10, img:talk/frame.png, 1)");
    EXPECT_NE(v[4].find("(148, 50,"), std::string::npos);
    EXPECT_NE(v[5].find("(148, 75,"), std::string::npos);
}

TEST_F(Dialogue, BoxHiddenOnTheFrameARowArrivesAndEverythingHiddenWithTheDialogue) {
    talkManager.leftPortrait = left_;
    talkManager.rowFrames = 1;
    talkManager.draw();
    // With the left side speaking and no right portrait there is nobody to dim, so no tint call
    // appears either.
    EXPECT_EQ(drawn(), std::vector<std::string>{"DrawImageAt(-100, 126, img:talk/left.png, 1)"});
    talkManager.rowFrames = 2;
    talkManager.draw();
    // One frame later the box and its two text rows join the portrait: 1 + 1 + 2 = 4 calls.
    EXPECT_EQ(drawn().size(), 4u);

    talkManager.showDialogue = false;
    talkManager.draw();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(Dialogue, EndingPicturesChangeAtTheirSteps) {
    // Both sides of the change are checked: type 15 turns to its second picture at step 7, type 16
    // one step later, at 8.
    EXPECT_STREQ(endingPictureKey(15, 6), "ZVL1-1");
    EXPECT_STREQ(endingPictureKey(15, 7), "ZVL1-2");
    EXPECT_STREQ(endingPictureKey(16, 7), "ZVL2-1");
    EXPECT_STREQ(endingPictureKey(16, 8), "ZVL2-2");

    world_.writePng("ed/a.png", 2, 2);
    world_.writePng("ed/b.png", 2, 2);
    pictureManager.pictures = NameRegistry{};
    pictureManager.addHandle(LoadImageFile("ed/a.png"), "ZVL1-1");
    pictureManager.addHandle(LoadImageFile("ed/b.png"), "ZVL1-2");
    // The label replaces the file path in the record, so the expected lines can name the registry
    // key that was looked up.
    LabelKitHandle(pictureManager.getHandle("ZVL1-1"), "ZVL1-1");
    LabelKitHandle(pictureManager.getHandle("ZVL1-2"), "ZVL1-2");
    stageManager.stageType = 15;
    talkManager.endingMode = true;
    talkManager.showDialogue = false;  // the ending form ignores it
    talkManager.rowFrames = 0;         // and the row's age
    world_.headless().clearRecord();
    talkManager.talkStep = 6;
    talkManager.draw();
    talkManager.talkStep = 7;
    talkManager.draw();
    // Both frames are read in one go, three calls for step 6 and then three for step 7. The
    // picture comes before the text, which would otherwise be covered, and no portrait or box is
    // drawn in this form.
    const std::vector<std::string> expected = {
        "DrawImageAt(0, 0, img:ZVL1-1, 0)",
        "DrawTextWithFont(50, 400, \"名前\", #000000, font:IPA Pゴシック/15, #000000, 0)",
        "DrawTextWithFont(50, 440, \"line\", #000000, font:IPA Pゴシック/15, #000000, 0)",
        "DrawImageAt(0, 0, img:ZVL1-2, 0)",
        "DrawTextWithFont(50, 400, \"名前\", #000000, font:IPA Pゴシック/15, #000000, 0)",
        "DrawTextWithFont(50, 440, \"line\", #000000, font:IPA Pゴシック/15, #000000, 0)",
    };
    EXPECT_EQ(drawn(), expected);
}

}  // namespace
