// Frames of stage type 10 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the turret
// columns climbing and descending the sides, the third card's curtain of beams, and the last card's sphere
// with its beams.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/stage10/stage10.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"SROBO", 480, 32, 32, 120, 200, 120},        {"MROBO", 320, 64, 64, 200, 200, 90},
    {"TIGRANEDOT", 344, 344, 86, 250, 200, 60},   {"SYOUDANB", 16, 16, 16, 70, 110, 255},
    {"SYOUDANR", 16, 16, 16, 255, 60, 60},        {"DANGANO", 16, 16, 16, 255, 160, 40},
    {"DANGANY", 16, 16, 16, 250, 230, 60},        {"DANGANR", 16, 16, 16, 255, 60, 60},
    {"HOUTOUY", 40, 256, 40, 250, 230, 60, true}, {"SLASERY", 26, 256, 26, 250, 230, 60, true},
    {"HROOTY", 512, 192, 128, 255, 200, 60},      {"KOUDANG", 160, 36, 32, 80, 255, 80},
    {"HLASERG", 16, 256, 16, 80, 255, 80, true},  {"SHINREIPI", 32, 32, 32, 255, 120, 200},
    {"WAKUDANPI", 16, 16, 16, 255, 120, 200},     {"SPELLFRAME", 256, 24, 24, 200, 60, 60},
};

class Stage10Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(10, &stage10::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
    // The boss at (224, 136) with `phases` left, its battle about to begin; the timeline waits for her.
    static void boss(int phases) {
        placeBoss({.name = "Stripewell Tigrane",
                   .picture = "TIGRANEDOT",
                   .phasesLeft = phases,
                   .spells = 4,
                   .stageFrame = 3100,
                   .holdTimeline = false});
    }
    // Beams hit whatever the hittable flag says: the player stays invincible so that no miss clears the
    // field.
    void runInvincibleTo(int t) {
        runToAttackFrame(t, [] { playerManager.invincible = true; });
    }
};

TEST_F(Stage10Golden, TurretColumnsOnBothSides) {
    playFrom(800, 400);
    EXPECT_EQ(stageManager.stageFrame, 800);
    EXPECT_GT(zakoManager.liveZakos, 10);
    expectGolden("10_wave_turrets");
}

TEST_F(Stage10Golden, CurtainOfBeams) {
    boss(2);
    runInvincibleTo(300);
    EXPECT_GT(shotManager.liveLasers, 4);
    expectGolden("10_card_curtain");
}

TEST_F(Stage10Golden, SphereWithItsBeams) {
    boss(1);
    runInvincibleTo(760);
    EXPECT_GT(shotManager.liveLasers, 2);
    expectGolden("10_card_sphere");
}

}  // namespace
