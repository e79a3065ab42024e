// Stage type 13's scripted objects: the colour-inverted field for 16 drawn frames (even paused) or until the
// card ends, and the field squeezed and mirrored while the boss's slots say so, fully mirrored after 180
// degrees of its lap's rate, gone when the last card is over; and the card background's four layers.
#include <cstdio>
#include <string>
#include <vector>

#include "core/pause.h"
#include "fixture.h"
#include "kit/headless.h"

namespace {

class Stage13Objects : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        start();
        stageManager.stageFrame = 3100;
        stageManager.hold = true;
        zakoManager.clear();
        shotManager.clear();
        effectManager.clear();
        bossManager.present = true;
        bossManager.isSpell = true;
        bossManager.phasesLeft = 1;
    }
    static const Effect* find(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; });
    }
};

TEST_F(Stage13Objects, InvertedFieldLastsSixteenDrawnFramesEvenWhilePaused) {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "HANTEN", 0.0);
    h->kit().setRecording(true);
    h->kit().clearRecord();
    effectManager.updateLayer(8);
    const std::vector<std::string> ops = h->kit().recordOf(
        {"CaptureDrawTargetToImage", "FilterImage", "DrawImageAt", "EraseDrawTarget", "ReleaseImageHandle"});
    // The field copied out, inverted in place and drawn back at its corner, with no clearing.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_NE(ops[0].find("CaptureDrawTargetToImage(32, 16, 416, 464, img:blank(384x448)"), std::string::npos)
        << ops[0];
    EXPECT_NE(ops[1].find("FilterImage(img:blank(384x448), 6)"), std::string::npos) << ops[1];
    EXPECT_NE(ops[2].find("DrawImageAt(32, 16, img:blank(384x448), 0)"), std::string::npos) << ops[2];
    EXPECT_NE(ops[3].find("ReleaseImageHandle"), std::string::npos) << ops[3];
    pauseManager.paused = true;
    for (int i = 1; i < 15; ++i) effectManager.updateLayer(8);
    EXPECT_NE(find("HANTEN"), nullptr);
    effectManager.updateLayer(8);
    pauseManager.paused = false;
    EXPECT_EQ(find("HANTEN"), nullptr);
    // The card's end takes it at once.
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "HANTEN", 0.0);
    bossManager.isSpell = false;
    effectManager.updateLayer(8);
    EXPECT_EQ(find("HANTEN"), nullptr);
}

TEST_F(Stage13Objects, TurnedFieldMirrorsAfterHalfATurnAtItsLapsRate) {
    for (bool lap2 : {false, true}) {
        effectManager.clear();
        stageManager.lap2 = lap2;
        bossManager.phasesLeft = 1;
        bossManager.work[0] = bossManager.work[1] = 0.0;
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "TURN", 0.0);
        h->kit().setRecording(true);
        h->kit().clearRecord();
        effectManager.updateLayer(8);
        std::vector<std::string> ops = h->kit().recordOf({"EraseDrawTarget", "DrawImageStretched"});
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0], "EraseDrawTarget()");
        EXPECT_NE(ops[1].find("DrawImageStretched(32, 16, 416, 464, img:blank(384x448), 0)"),
                  std::string::npos)
            << ops[1];
        // Neither slot set: the size stays.
        for (int i = 0; i < 50; ++i) effectManager.updateLayer(8);
        const Effect* e = find("TURN");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->work[0], 192.0);
        // Slot 0: left to right, fully mirrored after 360 frames in lap 1, 240 in lap 2.
        bossManager.work[0] = 1.0;
        const int half = lap2 ? 240 : 360;
        for (int i = 0; i < half + 1; ++i) effectManager.updateLayer(8);
        EXPECT_NEAR(e->work[0], -192.0, 1e-9);
        EXPECT_EQ(e->work[1], 224.0);
        // A paused pass keeps the size.
        pauseManager.paused = true;
        const double w = e->work[0];
        effectManager.updateLayer(8);
        pauseManager.paused = false;
        EXPECT_EQ(e->work[0], w);
        // Slot 1 turns the height at half the rate (the width held where it is).
        bossManager.work[0] = 0.0;
        bossManager.work[1] = 1.0;
        for (int i = 0; i < 2 * half + 1; ++i) effectManager.updateLayer(8);
        EXPECT_NEAR(e->work[1], -224.0, 1e-9);
        h->kit().clearRecord();
        effectManager.updateLayer(8);
        ops = h->kit().recordOf({"DrawImageStretched"});
        ASSERT_EQ(ops.size(), 1u);
        // Mirrored both ways: the corners swapped (within the truncation of a sine a hair above -1).
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(std::sscanf(ops[0].c_str(), "DrawImageStretched(%d, %d, %d, %d", &x1, &y1, &x2, &y2), 4);
        EXPECT_NEAR(x1, 416, 1);
        EXPECT_NEAR(y1, 464, 1);
        EXPECT_NEAR(x2, 32, 1);
        EXPECT_NEAR(y2, 16, 1);
        h->kit().setRecording(false);
        // Gone when the last card is over.
        bossManager.phasesLeft = 0;
        effectManager.updateLayer(8);
        EXPECT_EQ(find("TURN"), nullptr);
    }
}

}  // namespace

namespace {

class Stage13CardBackground : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        start();
        bossManager.spawn(8, 4, 0, "BOSS", "Tarrick Revette");
        bossManager.present = true;
    }
    // The pictures drawn by one call, as "x,y" of each DrawImageAt.
    std::vector<std::string> drawnPlaces() {
        h->kit().setRecording(true);
        h->kit().clearRecord();
        stage13::spellBackground();
        std::vector<std::string> places;
        for (const std::string& op : h->kit().recordOf({"DrawImageAt"})) {
            int x = 0, y = 0;
            if (std::sscanf(op.c_str(), "DrawImageAt(%d, %d", &x, &y) == 2)
                places.push_back(std::to_string(x) + "," + std::to_string(y));
        }
        h->kit().setRecording(false);
        return places;
    }
};

TEST_F(Stage13CardBackground, FourLayersScrollingDownAndUpWithTheirWraps) {
    // The first call asks for the four pictures (none in this folder), and only the first.
    h->kit().setRecording(true);
    h->kit().clearRecord();
    stage13::spellBackground();
    EXPECT_TRUE(bossManager.backgroundLoaded);
    h->kit().setRecording(false);
    // Pictures of the field's size stand in for them.
    for (int n = 0; n < 4; ++n) bossManager.backgroundImage[n] = CreateBlankImage(384, 448, 1);
    stage13::spellBackground();

    // After two calls: the multiplied layer 1.5 down, the added one 1 up (positions truncated).
    EXPECT_EQ(drawnPlaces(),
              (std::vector<std::string>{"32,16", "32,17", "32,-430", "32,16", "32,15", "32,626"}));
    // A paused frame draws without scrolling.
    pauseManager.paused = true;
    EXPECT_EQ(drawnPlaces(),
              (std::vector<std::string>{"32,16", "32,18", "32,-429", "32,16", "32,14", "32,625"}));
    pauseManager.paused = false;
    // The scrolls wrap at 448 and 611; every phase starts them from 0.
    bossManager.backgroundWork[1] = 447.5;
    bossManager.backgroundWork[0] = 610.75;
    stage13::spellBackground();
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);
    EXPECT_EQ(bossManager.backgroundWork[0], 0.0);
    bossManager.backgroundWork[1] = 100;
    bossManager.resetPhase();
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);

    // Any other boss kind: the field black.
    bossManager.kind = "MIDDLE2";
    h->kit().setRecording(true);
    h->kit().clearRecord();
    stage13::spellBackground();
    const std::vector<std::string> ops = h->kit().recordOf({"DrawRectangleShape", "DrawImageAt"});
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_NE(ops[0].find("DrawRectangleShape(32, 16, 416, 464"), std::string::npos) << ops[0];
    h->kit().setRecording(false);
}

}  // namespace
