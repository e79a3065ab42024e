// Frames of stage type 14 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the camera
// head's searchlight cone over the player, and the red field of a full gauge with the play stopped.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "stages/stage14/stage14.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"CRAVVETDOT", 344, 344, 86, 200, 90, 160, false},   {"CRAVVETNHDOT", 344, 344, 86, 170, 70, 140, false},
    {"CRAVVETHDOT", 128, 256, 32, 230, 120, 200, false}, {"SEARCH", 384, 384, 384, 255, 255, 255, false},
    {"DAENR", 16, 16, 16, 255, 80, 80, false},           {"SYOUDANDB", 16, 16, 16, 80, 80, 220, false},
    {"BLASERR", 16, 256, 16, 255, 60, 60, true},         {"SPELLFRAME", 64, 64, 64, 200, 200, 200, false},
};

class Stage14Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(14, &stage14::registerPackage, kSprites);
        // The card background's own scrolls run on from whatever drew before; the frames start them at 0.
        stage14::backgroundScrolls = {};
        // The camera card with the boss in place, the timeline held and no talk; the ship stays where it is
        // and cannot be hit by the trail.
        placeBoss({.name = "Cravvet",
                   .picture = "CRAVVETDOT",
                   .phasesLeft = 7,
                   .spells = 4,
                   .y = 166.0,
                   .stageFrame = 11100});
        playerManager.x = 224.0;
        playerManager.y = 400.0;
    }
};

TEST_F(Stage14Golden, CameraHeadsConeOverThePlayer) {
    runToAttackFrame(200);
    ASSERT_NE(effectManager.findFirst([](const Effect& e) { return e.key == "HEAD1"; }), nullptr);
    expectGolden("14_head_cone");
}

TEST_F(Stage14Golden, FullGaugeStopsThePlayWithTheFieldRed) {
    runToAttackFrame(150);
    Effect* head = effectManager.findFirst([](const Effect& e) { return e.key == "HEAD1"; });
    ASSERT_NE(head, nullptr);
    head->work[3] = 99.9;
    // The player under the head, in its cone and its reach.
    int guard = 0;
    while (!pauseManager.stopped && guard++ < 100) {
        playerManager.x = head->x;
        playerManager.y = head->y + 60;
        step();
        head = effectManager.findFirst([](const Effect& e) { return e.key == "HEAD1"; });
        ASSERT_NE(head, nullptr);
    }
    ASSERT_TRUE(pauseManager.stopped);
    EXPECT_EQ(head->work[3], 100.0);
    step();
    expectGolden("14_red_stop");
}

}  // namespace
