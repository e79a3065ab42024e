// A frame of stage type 17 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites it): the lotus card
// with its three pods joined by lines to each other and to the boss, the ornament on the boss and the first
// pod on its way to the player.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "stages/stage17/stage17.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"LOTESSADOT", 344, 344, 86, 193, 184, 228, false},   {"LOTESHAOBJ1", 64, 64, 64, 250, 200, 220, false},
    {"LOTESHAOBJ2", 194, 194, 194, 240, 150, 200, false}, {"LOTESHAOBJ3", 48, 48, 48, 255, 120, 180, false},
    {"SLASERPU", 26, 256, 26, 190, 90, 255, true},        {"KNIFEY", 20, 30, 20, 250, 240, 80, false},
    {"TARGET", 64, 64, 64, 255, 80, 80, false},           {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage17Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(17, &stage17::registerPackage, kSprites); }
};

TEST_F(Stage17Golden, LotusCardWithItsLines) {
    placeBoss({.name = "Lotessa Amberlin",
               .picture = "LOTESSADOT",
               .phasesLeft = 3,
               .spells = 5,
               .y = 240.0,
               .stageFrame = 121});
    runToAttackFrame(400);
    EXPECT_EQ(shotManager.liveLasers, 6);
    expectGolden("17_lotus_card");
}

}  // namespace
