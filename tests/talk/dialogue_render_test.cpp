// A talk frame drawn by the GL backend: two portraits, the speaker in front, and the text box.
#include <gtest/gtest.h>

#include "core/talk.h"
#include "frame/game_manager.h"
#include "golden.h"
#include "kit/kit.h"

namespace {

class TalkRender : public talktest::GlFrameTest {
  protected:
    void TearDown() override {
        // The talk state is a global that outlives the test, so it goes back to its defaults here,
        // before the base class shuts the kit down.
        talkManager = TalkManager{};
        GlFrameTest::TearDown();
    }
};

using talktest::picture;

TEST_F(TalkRender, TwoPortraitsAndTheTextBox) {
    // The registry is emptied first, so a font another test put under this key cannot be the one
    // drawn with.
    gameManager.fonts = NameRegistry{};
    gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 15, 6, 18, -1, -1, 0), "TALKFONT");
    talkManager = TalkManager{};
    talkManager.setFrameImage(load("img/talkframe.png", picture(384, 128, 250, 240, 220, false)));
    talkManager.leftPortrait = load("img/left.png", picture(300, 340, 240, 120, 120, true));
    talkManager.rightPortrait = load("img/right.png", picture(300, 340, 120, 140, 240, true));
    talkManager.talking = true;
    talkManager.rightSpeaks = false;
    // Any age past 1 does: on the frame a row arrives the text box stays hidden.
    talkManager.rowFrames = 10;
    talkManager.line[0] = "タヴィ";
    talkManager.line[1] = "この先に誰かいるみたい。";

    // A plain backdrop gives the portraits' half-clear edges a known colour to blend with.
    EraseDrawTarget();
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(40, 40, 60), 1);
    talkManager.draw();
    expectGolden("talk_frame", 0, 0, 640, 480);
}

}  // namespace
