// Frames of stage type 21 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the two wall
// blocks of the stone-block card hovering over the boss, the same field shaken by a block's strike (shifted,
// the strip it uncovers cleared), and the dance card's two rings about the middle of the field.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "stages/stage21/stage21.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"PELLAMDOT", 344, 344, 86, 210, 170, 120, false}, {"WALLI", 128, 128, 128, 150, 140, 130, false},
    {"KOUDANR", 32, 32, 32, 255, 90, 90, false},       {"ONPW", 64, 16, 16, 240, 240, 240, false},
    {"KYUPI", 16, 16, 16, 255, 140, 220, false},       {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage21Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        // The frame must not depend on the keys an earlier test left held, nor on its team (its radii).
        inputManager.stopReplay();
        for (std::int32_t& k : inputManager.keyHold) k = 0;
        for (std::int32_t& p : inputManager.padHold) p = 0;
        playerManager.setTeam(false, false);
        startStage(21, &stage21::registerPackage, kSprites);
    }
    // The boss in the battle at `phase` of the lap, played up to its attack frame `frame`.
    void playTo(bool lap2, int phase, double y, int frame) {
        stageManager.lap2 = lap2;
        bossManager.spawn(9, 5, pictureManager.getHandle("PELLAMDOT"), "BOSS", "Pellam Vintreth");
        bossManager.present = true;
        bossManager.phasesLeft = phase;
        bossManager.x = 224.0;
        bossManager.y = y;
        talkManager.talking = false;
        stageManager.stageFrame = 121;
        stageManager.hold = true;
        playerManager.setHittable(false);
        int guard = 0;
        while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == frame) && guard++ < 3000) step();
    }
};

TEST_F(Stage21Golden, TheWallBlocksHoverOverTheBoss) {
    playTo(false, 8, 180.0, 230);
    EXPECT_EQ(effectManager.layerCount(2), 2);
    expectGolden("21_wall_blocks");
}

TEST_F(Stage21Golden, AStrikeShakesTheField) {
    playTo(false, 8, 180.0, 230);
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SHAKER", 0.0);
    for (int i = 0; i < 4; ++i) step();
    EXPECT_EQ(bossManager.work[7], 1.0);
    expectGolden("21_shaken_field");
}

TEST_F(Stage21Golden, TheDanceRingsCircleTheMiddle) {
    playerManager.x = 300.0;
    playerManager.y = 380.0;
    playTo(true, 2, 240.0, 300);
    EXPECT_EQ(effectManager.layerCount(3), 2);
    expectGolden("21_dance_rings");
}

}  // namespace
