// Frames of stage type 13 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the opening
// ghost waves with the first robots' fans, and the last card's field turned over left to right, over its
// card background, with the rain from the edges.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/stage13/stage13.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"GHOSTRED", 128, 32, 32, 230, 70, 70, false},  {"GHOSTBLUE", 128, 32, 32, 80, 110, 240, false},
    {"SROBO", 128, 32, 32, 120, 140, 170, false},   {"MROBO", 256, 64, 64, 90, 110, 150, false},
    {"DANGANR", 16, 16, 16, 255, 60, 60, false},    {"DANGANB", 16, 16, 16, 80, 110, 255, false},
    {"DANGANW", 16, 16, 16, 240, 240, 240, false},  {"REVETTEDOT", 344, 344, 86, 150, 90, 200, false},
    {"KOUDANPU", 160, 36, 32, 200, 90, 230, false}, {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage13Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(13, &stage13::registerPackage, kSprites); }
};

TEST_F(Stage13Golden, GhostRowsAndTheFirstRobots) {
    // The first wave holds the timeline for 121 frames: stage frame 330, the robots' first fans out.
    steps(450);
    EXPECT_EQ(stageManager.stageFrame, 330);
    int ghosts = 0, robots = 0;
    for (int i = 0; i < zakoManager.liveZakos; ++i) {
        ghosts += zakoManager.zakos[i].kind == "ONRYOU" ? 1 : 0;
        robots += zakoManager.zakos[i].kind == "LROBO" ? 1 : 0;
    }
    EXPECT_GT(ghosts, 0);
    EXPECT_EQ(robots, 2);
    EXPECT_GT(shotManager.liveBullets, 0);
    expectGolden("13_wave_ghosts");
}

TEST_F(Stage13Golden, LastCardTurnsTheFieldOver) {
    placeBoss({.name = "Tarrick Revette", .picture = "REVETTEDOT", .spells = 4, .stageFrame = 3120});
    runToAttackFrame(100);
    // Turning left to right for 300 frames: the field narrowed and mirrored.
    bossManager.work[0] = 1.0;
    steps(300);
    const Effect* turn = effectManager.findFirst([](const Effect& e) { return e.key == "TURN"; });
    ASSERT_NE(turn, nullptr);
    EXPECT_LT(turn->work[0], -100.0);
    EXPECT_GT(shotManager.liveBullets, 20);  // the rain from the three edges
    expectGolden("13_turned_field");
}

}  // namespace
