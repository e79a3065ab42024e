// Frames of stage type 5 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): a gunner wave
// under the vertical trip wires, the first card under its flood with the card background behind it, and the
// overdrive card at the bottom of its dive.
#include <gtest/gtest.h>

#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "stages/stage05/stage05.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"SROBO", 128, 32, 32, 160, 170, 190, false},    {"MROBO", 256, 64, 64, 120, 130, 160, false},
    {"DANGANW", 12, 12, 12, 240, 240, 250, false},   {"DANGANLB", 12, 12, 12, 120, 200, 255, false},
    {"KOUDANR", 160, 36, 32, 255, 70, 70, false},    {"KOUDANB", 160, 36, 32, 80, 110, 255, false},
    {"KOUDANDB", 160, 36, 32, 40, 60, 200, false},   {"TSUBUDANLB", 10, 10, 10, 120, 200, 255, false},
    {"SLASERLB", 26, 256, 26, 110, 200, 255, true},  {"SLASERPU", 26, 256, 26, 190, 90, 230, true},
    {"BLASERR", 16, 256, 16, 255, 70, 70, true},     {"WLINE", 384, 6, 6, 90, 250, 90, true},
    {"CANNON", 64, 64, 16, 200, 200, 60, false},     {"CANNONL", 32, 16, 16, 255, 200, 80, true},
    {"KALVODOT", 344, 430, 86, 60, 170, 120, false}, {"WATER", 384, 96, 96, 40, 90, 220, true},
    {"BABBLE", 64, 64, 64, 190, 230, 255, false},    {"DEFENSE", 200, 200, 200, 120, 255, 120, false},
};

class Stage05Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(5, &stage05::registerPackage, kSprites); }
    // The card background's two pictures, as the core loads them for stage type 5.
    void cardBackground() {
        for (int n : {1, 2}) {
            const std::string rel = "GAMEDATA/img/back/spell/back5-" + std::to_string(n) + ".png";
            game_.writeFile(
                rel, discSheet(384, 448, 448, n == 1 ? 20 : 60, n == 1 ? 50 : 90, n == 1 ? 90 : 60, n == 1));
        }
    }
    // The boss of the lap at (224, 136) with `phases` left; the timeline on the wait for its defeat, which
    // holds it itself.
    static void boss(int phases, bool lap2 = false) {
        placeBoss({.name = "Ripplan Kalvo",
                   .picture = "KALVODOT",
                   .phasesLeft = phases,
                   .spells = 3,
                   .stageFrame = 6840,
                   .holdTimeline = false,
                   .lap2 = lap2});
    }
};

TEST_F(Stage05Golden, GunnersUnderTheTripWires) {
    playerManager.setHittable(false);
    playFrom(3690, 250);
    EXPECT_EQ(shotManager.liveLasers, 2);
    EXPECT_GT(zakoManager.liveZakos, 2);
    EXPECT_GT(shotManager.liveBullets, 0);
    expectGolden("05_wave_trip_wires");
}

TEST_F(Stage05Golden, FirstCardUnderTheFlood) {
    cardBackground();
    boss(4);
    runToAttackFrame(340);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_NE(effectManager.findFirst([](const Effect& e) { return e.key == "FLOODSP1"; }), nullptr);
    expectGolden("05_card_flood");
}

TEST_F(Stage05Golden, OverdriveAtTheBottomOfTheDive) {
    stageManager.overdrive = true;
    boss(99, true);
    runToAttackFrame(300);
    // Five pixels below the middle line on every frame: the field scrolls up with the dive, and the bubbles
    // from the bottom of the dive come into view, until the full depth.
    for (int i = 0; i < 212; ++i) {
        playerManager.y = 245;
        step();
    }
    for (int i = 0; i < 20; ++i) {
        playerManager.y = 420;
        step();
    }
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 1060.0);
    EXPECT_EQ(bossManager.y, 300.0);
    expectGolden("05_overdrive_dive");
}

}  // namespace
