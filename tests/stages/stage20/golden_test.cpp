// A frame of stage type 20 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the last card's
// field of ice blocks around the boss, each under its glowing ice, firing pairs at the player's side while
// the boss's rings of aimed pairs spread.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/zako.h"
#include "stages/stage20/stage20.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ICE1", 64, 64, 64, 120, 200, 255, false},     {"ICE2", 64, 64, 64, 150, 220, 255, false},
    {"ICE3", 64, 64, 64, 90, 170, 240, false},      {"ICE4", 64, 64, 64, 180, 230, 255, false},
    {"KOORIDANB", 16, 16, 16, 80, 110, 255, false}, {"KOORIDANDB", 16, 16, 16, 40, 60, 200, false},
    {"KOUDANB", 160, 36, 32, 80, 160, 255, false},  {"GLACETTEDOT", 344, 344, 86, 153, 217, 234, false},
    {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage20Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(20, &stage20::registerPackage, kSprites); }
};

TEST_F(Stage20Golden, TheIceFieldOfTheLastCard) {
    placeBoss({.name = "Glacette", .picture = "GLACETTEDOT", .spells = 5, .y = 176.0, .stageFrame = 121});
    runToAttackFrame(200);
    int blocks = 0;
    for (int i = 0; i < zakoManager.liveZakos; ++i)
        blocks += zakoManager.zakos[i].kind == "IceEnemyLast" ? 1 : 0;
    EXPECT_EQ(blocks, 26);
    int ice = 0;
    effectManager.forEach([&](const Effect& e) { ice += e.key == "ICEENEMY" ? 1 : 0; });
    EXPECT_EQ(ice, 26);
    expectGolden("20_ice_field");
}

}  // namespace
