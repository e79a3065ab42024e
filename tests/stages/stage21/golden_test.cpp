// Frames of stage type 21 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the two wall
// blocks of the stone-block card hovering over the boss, the same field shaken by a block's strike (shifted,
// the strip it uncovers cleared), and the dance card's two rings about the middle of the field.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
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
    void SetUp() override { startStage(21, &stage21::registerPackage, kSprites); }
    // The boss in the battle at `phase` of the lap, played up to its attack frame `frame`.
    void playTo(bool lap2, int phase, double y, int frame) {
        placeBoss({.name = "Pellam Vintreth",
                   .picture = "PELLAMDOT",
                   .phasesLeft = phase,
                   .spells = 5,
                   .y = y,
                   .stageFrame = 121,
                   .lap2 = lap2});
        runToAttackFrame(frame);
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
    steps(4);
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
