// Frames of stage type 3 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the first wave
// of fairies with their rice bullets, and Hesk's first card with its curtain of beams and fan of rays.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "stages/stage03/stage03.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60, false},
    {"ZAKOBLUE", 480, 32, 32, 70, 90, 240, false},
    {"KEDAMAR", 32, 32, 32, 240, 120, 120, false},
    {"KARASU", 128, 64, 32, 40, 40, 40, false},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40, false},
    {"KOMEDANO", 16, 16, 16, 255, 150, 30, false},
    {"KOMEDANR", 16, 16, 16, 255, 40, 40, false},
    {"KOMEDANY", 16, 16, 16, 255, 255, 60, false},
    {"KOORIDANR", 16, 16, 16, 255, 80, 80, false},
    {"KOORIDANY", 16, 16, 16, 250, 250, 90, false},
    {"TSUBUDANG", 16, 16, 16, 60, 230, 60, false},
    {"TSUBUDANY", 16, 16, 16, 230, 230, 40, false},
    {"UROKODANY", 16, 16, 16, 240, 220, 80, false},
    {"TYUUDANPI", 16, 16, 16, 250, 120, 200, false},
    {"WAKUDANB", 16, 16, 16, 80, 120, 255, false},
    {"BLASERR", 16, 256, 16, 255, 60, 60, true},
    {"BLASERY", 20, 256, 20, 255, 230, 60, true},
    {"HESKDOT", 344, 344, 86, 220, 90, 40, false},
    {"QUILLETDOT", 344, 344, 86, 200, 60, 60, false},
};

class Stage03Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(3, &stage03::registerPackage, kSprites); }
};

TEST_F(Stage03Golden, FirstWaveOfFairies) {
    steps(240);
    EXPECT_EQ(zakoManager.liveZakos, 7);
    EXPECT_GT(shotManager.liveBullets, 0);
    expectGolden("03_wave_a");
}

TEST_F(Stage03Golden, HeskFirstCard) {
    placeBoss(
        {.name = "Harrowe Hesk", .picture = "HESKDOT", .phasesLeft = 4, .spells = 2, .stageFrame = 2100});
    runToAttackFrame(262);
    EXPECT_GT(shotManager.liveLasers, 10);
    expectGolden("03_hesk_card");
}

}  // namespace
