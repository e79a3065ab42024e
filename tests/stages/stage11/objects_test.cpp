// Stage type 11's scripted objects: each goes on the pass at which the boss leaves its phase; the bands move
// and end at the field's edge (an unknown colour unseen); the giant saw hits by height alone; the press only
// in its hot frames and strictly inside; the field transform copies the play field out of the draw target and
// draws it back magnified over a cleared screen.
#include <algorithm>
#include <string>
#include <vector>

#include "core/pause.h"
#include "kit/headless.h"
#include "stages/stage11/fixture.h"

namespace {

class Stage11Objects : public Stage11Test {
  protected:
    void SetUp() override {
        Stage11Test::SetUp();
        start();
        // The timeline waits for a boss: nothing else happens while the objects run.
        stageManager.stageFrame = 3100;
        stageManager.hold = true;
        zakoManager.clear();
        shotManager.clear();
        effectManager.clear();
        bossManager.present = false;
        bossManager.defeated = false;
        playerManager.hittable = true;
    }
    // One pass of every object (as the gameplay draw runs them).
    static void pass() {
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
    }
    static const Effect* find(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; });
    }
};

TEST_F(Stage11Objects, EachObjectGoesWhenTheBossLeavesItsPhase) {
    struct Case {
        const char* key;
        int phase;
    };
    const Case cases[] = {{"SAWFRAME1", 8}, {"COLORFULT", 7}, {"COLORFULY", 7}, {"SAWFRAME2", 6},
                          {"NOKOGIRI", 5},  {"SAWFRAME3", 4}, {"SAWFRAME4", 4}, {"HOTPRESS", 3},
                          {"SAWFRAME5", 2}, {"EXTEND", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        effectManager.clear();
        bossManager.phasesLeft = c.phase;
        playerManager.invincible = true;  // untouched by the saw and the press
        effectManager.addEffect(0, 2, 0, 100.0, 100.0, c.key, 0.0);
        for (int i = 0; i < 5; ++i) pass();
        EXPECT_NE(find(c.key), nullptr);
        bossManager.phasesLeft = c.phase - 1;
        pass();
        EXPECT_EQ(find(c.key), nullptr);
        playerManager.invincible = false;
    }
    // The overdrive's transform lasts while a card runs.
    bossManager.phasesLeft = 99;
    bossManager.isSpell = true;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "EXTENDANDROTA", 0.0);
    pass();
    EXPECT_NE(find("EXTENDANDROTA"), nullptr);
    bossManager.isSpell = false;
    pass();
    EXPECT_EQ(find("EXTENDANDROTA"), nullptr);
}

TEST_F(Stage11Objects, BandsSlideAndEndAtTheFieldsEdge) {
    bossManager.phasesLeft = 7;
    effectManager.addEffect(0, 1, 0, 32.0, -48.0, "COLORFULT", 9.0);  // no such colour: unseen, still moving
    effectManager.addEffect(0, 1, 0, -32.0, 16.0, "COLORFULY", 2.0);
    for (int i = 0; i < 10; ++i) pass();
    EXPECT_EQ(find("COLORFULT")->y, -28.0);
    EXPECT_EQ(find("COLORFULY")->x, -12.0);
    // A paused pass leaves them where they are.
    pauseManager.paused = true;
    pass();
    pauseManager.paused = false;
    EXPECT_EQ(find("COLORFULT")->y, -28.0);
    int passes = 10;
    while (find("COLORFULY") && passes < 1000) {
        pass();
        ++passes;
    }
    EXPECT_EQ(passes, 225);  // x passes 416 on its 225th move
    while (find("COLORFULT") && passes < 1000) {
        pass();
        ++passes;
    }
    EXPECT_EQ(passes, 257);  // y passes 464 on its 257th move
}

TEST_F(Stage11Objects, GiantSawHitsByHeightAlone) {
    bossManager.phasesLeft = 5;
    effectManager.addEffect(pictureManager.getHandle("NOKOGIRI"), 7, 0, 224.0, 528.0, "NOKOGIRI", 0.0);
    playerManager.x = 40.0;
    playerManager.y = 400.0;
    for (int i = 0; i < 120; ++i) pass();
    const Effect* saw = find("NOKOGIRI");
    EXPECT_NEAR(saw->work[0], -72.0, 1e-9);  // risen 0.6 a frame for 120 frames
    EXPECT_FALSE(playerManager.hit);
    playerManager.y = saw->y - 44.0;
    pass();
    EXPECT_TRUE(playerManager.hit);  // far to the side, but below the saw's top less 45
}

TEST_F(Stage11Objects, PressHurtsOnlyInItsHotFramesAndStrictlyInside) {
    bossManager.phasesLeft = 3;
    effectManager.addEffect(0, 7, 0, 224.0, 240.0, "HOTPRESS", 0.0);
    playerManager.x = 224.0;
    playerManager.y = 240.0;
    std::vector<int> hits;
    for (int f = 0; f <= 280 && find("HOTPRESS"); ++f) {
        playerManager.hit = false;
        // On the edge of the rectangle in the middle of the hot frames: never hit.
        playerManager.x = f == 200 ? 314.0 : 224.0;
        pass();
        if (playerManager.hit) hits.push_back(f);
    }
    EXPECT_EQ(find("HOTPRESS"), nullptr);  // finished at frame 280
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), 166);
    EXPECT_EQ(hits.back(), 254);
    EXPECT_EQ(hits.size(), static_cast<size_t>(254 - 166));  // all but frame 200
}

TEST_F(Stage11Objects, FieldTransformCopiesTheFieldAndDrawsItBackMagnified) {
    bossManager.phasesLeft = 1;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "EXTEND", 0.0);
    h->kit().setRecording(true);
    h->kit().clearRecord();
    effectManager.updateLayer(8);
    const std::vector<std::string> ops = h->kit().recordOf(
        {"CaptureDrawTargetToImage", "EraseDrawTarget", "DrawImageAngled", "ReleaseImageHandle"});
    // A blank 384 x 448 image takes the field, the target is cleared, the copy is drawn back and released.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_NE(ops[0].find("CaptureDrawTargetToImage(32, 16, 416, 464, img:blank(384x448)"), std::string::npos)
        << ops[0];
    EXPECT_EQ(ops[1], "EraseDrawTarget()");
    EXPECT_NE(ops[2].find("DrawImageAngled(224, 240, 1, 0, img:blank(384x448)"), std::string::npos) << ops[2];
    EXPECT_NE(ops[3].find("ReleaseImageHandle(img:blank(384x448))"), std::string::npos) << ops[3];
    // The swing grows: scale 1 + amplitude x sin(phase), the amplitude by 0.002 a pass up to its cap.
    for (int i = 0; i < 200; ++i) effectManager.updateLayer(8);
    const Effect* e = find("EXTEND");
    EXPECT_NEAR(e->work[2], 0.25, 0.002);
    EXPECT_EQ(e->work[1], 201.0);
    h->kit().setRecording(false);
}

}  // namespace
