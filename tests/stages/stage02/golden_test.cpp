// Frames of stage type 2 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): wave D in full
// flow (streams of enemies, three-way rings, enemies flying to their posts), and Sarvo Anchorie's first card,
// the rising water.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "stages/stage02/stage02.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60},
    {"ZAKOBLUE", 480, 32, 32, 70, 90, 240},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40},
    {"UROKODANR", 16, 16, 16, 255, 60, 60},
    {"SYOUDANO", 16, 16, 16, 255, 160, 40},
    {"SYOUDANG", 16, 16, 16, 80, 255, 80},
    {"SARVODOT", 344, 344, 86, 90, 160, 255},
    {"KOUDANB", 64, 16, 16, 60, 90, 255},
    {"MIZUDANPU", 16, 16, 16, 200, 90, 255},
    {"SPELLFRAME", 256, 24, 24, 200, 60, 60},
};

class Stage02Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(2, &stage02::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
};

TEST_F(Stage02Golden, WaveDInFullFlow) {
    playFrom(1000, 480);
    EXPECT_EQ(stageManager.stageFrame, 1000);
    EXPECT_GT(zakoManager.liveZakos, 5);
    EXPECT_GT(shotManager.liveBullets, 5);
    expectGolden("02_wave_d");
}

TEST_F(Stage02Golden, FirstCardRisingWater) {
    placeBoss(
        {.name = "Sarvo Anchorie", .picture = "SARVODOT", .phasesLeft = 3, .spells = 2, .stageFrame = 1962});
    runToAttackFrame(300);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_GT(shotManager.liveBullets, 100);
    expectGolden("02_spell_rising_water");
}

}  // namespace
