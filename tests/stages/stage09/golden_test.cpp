// Frames of stage type 9 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the first long
// wave with its mine layers, charm throwers and square shooters overlapping, a non-spell's fire ring among
// the charms it changed, the phoenix over the flame rain, and the last card's mountain.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/stage09/stage09.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60},
    {"ZAKOBLUE", 480, 32, 32, 70, 90, 240},
    {"KEDAMAR", 128, 32, 32, 240, 120, 160},
    {"GHOSTBLUE", 128, 32, 32, 90, 200, 255},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40},
    {"PYRRELDOT", 344, 344, 86, 255, 140, 60},
    {"FUDAR", 16, 16, 16, 255, 70, 70},
    {"FUDAB", 16, 16, 16, 80, 110, 255},
    {"FUDAW", 16, 16, 16, 235, 235, 235},
    {"BSTARPU", 16, 16, 16, 200, 90, 255},
    {"YADANLB", 64, 16, 16, 120, 200, 255},
    {"KOMEDANPU", 64, 16, 16, 200, 90, 255},
    {"STARY", 16, 16, 16, 250, 230, 60},
    {"KOUDANR", 160, 36, 32, 255, 80, 40},
    {"SYOUDANR", 16, 16, 16, 255, 60, 60},
    {"OODAMAR", 64, 64, 64, 255, 90, 30},
    {"SYOUDANB", 16, 16, 16, 70, 110, 255},
    {"SYOUDANW", 16, 16, 16, 240, 240, 240},
    {"TSUBUDANW", 8, 8, 8, 240, 240, 240},
    {"FIRERING", 256, 256, 256, 255, 120, 30},
    {"SPELLFRAME", 256, 24, 24, 200, 60, 60},
    {"PYRRELOBJ1", 96, 96, 96, 255, 200, 80},
    {"PYRRELOBJ2", 176, 314, 176, 255, 110, 30, true},
    {"PYRRELOBJ3", 158, 90, 90, 255, 150, 40, true},
    {"PYRRELOBJ4", 158, 90, 90, 255, 150, 40, true},
};

class Stage09Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(9, &stage09::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
    // The boss at (224, y) with `phases` left, its battle about to begin; the timeline waits for her.
    static void boss(int phases, double y = 136.0) {
        placeBoss({.name = "Ashgrove no Pyrrel",
                   .picture = "PYRRELDOT",
                   .phasesLeft = phases,
                   .spells = 5,
                   .y = y,
                   .stageFrame = 3001,
                   .holdTimeline = false});
    }
};

TEST_F(Stage09Golden, FirstLongWaveOverlapping) {
    playFrom(230, 960);
    EXPECT_EQ(stageManager.stageFrame, 230);
    EXPECT_GT(zakoManager.liveZakos, 4);
    EXPECT_GT(shotManager.liveBullets, 20);
    expectGolden("09_wave_first");
}

TEST_F(Stage09Golden, FireRingAmongMirroredCharms) {
    boss(9);
    runToAttackFrame(280);
    EXPECT_GT(bossManager.work[stage09::kFireRingWork], 200.0);
    expectGolden("09_fire_ring");
}

TEST_F(Stage09Golden, PhoenixOverTheFlameRain) {
    boss(6);
    runToAttackFrame(380);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_GT(shotManager.liveBullets, 50);
    expectGolden("09_card_phoenix");
}

TEST_F(Stage09Golden, LastCardMountain) {
    boss(1, -9999.0);
    runToAttackFrame(420);
    EXPECT_GT(shotManager.liveBullets, 253);
    int lava = 0;
    for (int i = 0; i < shotManager.liveBullets; ++i) lava += shotManager.bullet(i).kind == "GRAVITY" ? 1 : 0;
    EXPECT_GT(lava, 10);
    expectGolden("09_card_mountain");
}

}  // namespace
