// Frames of stage type 22 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the mirror card
// with its glowing centre line and its fading copies, the ring lasers of the large form, and the camera's
// magnified view of the player's surroundings.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "stages/stage22/stage22.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"SYOUDANW", 16, 16, 16, 230, 230, 255, false},  {"OODAMAR", 64, 64, 64, 255, 60, 60, false},
    {"MOLINE", 16, 64, 16, 120, 200, 255, true},     {"SLASERR", 256, 26, 26, 255, 80, 80, true},
    {"SLASERB", 256, 26, 26, 80, 80, 255, true},     {"VEXLEYDOT", 344, 344, 86, 200, 200, 255, false},
    {"VEXLEY2", 344, 344, 86, 160, 120, 255, false}, {"KNIFEY", 16, 16, 16, 255, 255, 80, false},
    {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage22Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(22, &stage22::registerPackage, kSprites); }
    // The boss of the lap at `phases` in the form of `image`, standing at (224, y), the timeline held in the
    // battle.
    static void boss(bool lap2, int phases, const char* image, double y) {
        placeBoss({.name = "Vexley",
                   .picture = image,
                   .phasesLeft = phases,
                   .spells = 10,
                   .y = y,
                   .stageFrame = 122,
                   .lap2 = lap2});
    }
};

TEST_F(Stage22Golden, TheMirrorCardsLineAndFadingCopies) {
    boss(false, 15, "VEXLEYDOT", 136);
    runToAttackFrame(560);
    EXPECT_TRUE(effectManager.findFirst([](const Effect& e) { return e.key == "MBORDER"; }) != nullptr);
    expectGolden("22_mirror");
}

TEST_F(Stage22Golden, TheRingLasersOfTheLargeForm) {
    boss(false, 8, "VEXLEY2", 136);
    runToAttackFrame(200);
    EXPECT_EQ(shotManager.liveLasers, 12);
    expectGolden("22_ring_lasers");
}

TEST_F(Stage22Golden, TheMagnifiedViewOfTheCamera) {
    boss(true, 17, "VEXLEYDOT", 166);
    runToAttackFrame(720);
    EXPECT_TRUE(effectManager.findFirst([](const Effect& e) { return e.key == "DDOWN"; }) != nullptr);
    expectGolden("22_magnified_view");
}

}  // namespace
