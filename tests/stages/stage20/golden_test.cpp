// A frame of stage type 20 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the last card's
// field of ice blocks around the boss, each under its glowing ice, firing pairs at the player's side while
// the boss's rings of aimed pairs spread.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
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
    void SetUp() override {
        // The frame must not depend on the keys an earlier test left held, nor on its team (its radii).
        inputManager.stopReplay();
        for (std::int32_t& k : inputManager.keyHold) k = 0;
        for (std::int32_t& p : inputManager.padHold) p = 0;
        playerManager.setTeam(true, false);
        startStage(20, &stage20::registerPackage, kSprites);
    }
};

TEST_F(Stage20Golden, TheIceFieldOfTheLastCard) {
    bossManager.spawn(8, 5, pictureManager.getHandle("GLACETTEDOT"), "BOSS", "Glacette");
    bossManager.present = true;
    bossManager.phasesLeft = 1;
    bossManager.x = 224.0;
    bossManager.y = 176.0;
    talkManager.talking = false;
    stageManager.stageFrame = 121;
    stageManager.hold = true;
    playerManager.setHittable(false);
    int guard = 0;
    while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == 200) && guard++ < 2000) step();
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
