// Frames of stage type 18 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the familiar
// ring of the first non-spell with its links and its star lines, the two black holes drawn a second time
// over the stars falling into them, and a bubble sheet's stars in the last card of lap 2.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/zako.h"
#include "stages/stage18/stage18.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ENERGY", 512, 128, 128, 90, 40, 160, false},       {"ZAKOBREAKR", 64, 64, 64, 255, 80, 80, false},
    {"ZAKOBREAKB", 64, 64, 64, 80, 120, 255, false},     {"ZAKOBREAKG", 64, 64, 64, 80, 230, 90, false},
    {"STARR", 16, 16, 16, 255, 60, 60, false},           {"STARO", 16, 16, 16, 255, 160, 40, false},
    {"STARY", 16, 16, 16, 250, 240, 60, false},          {"STARB", 16, 16, 16, 70, 110, 255, false},
    {"STARPU", 16, 16, 16, 180, 70, 230, false},         {"STARPI", 16, 16, 16, 255, 140, 200, false},
    {"KAKUY", 256, 256, 256, 250, 230, 80, false},       {"TYUUDANW", 32, 32, 32, 240, 240, 240, false},
    {"BRISQUELDOT", 344, 344, 86, 230, 200, 120, false}, {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage18Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(18, &stage18::registerPackage, kSprites); }
    // The boss in place with `phases` left, the timeline waiting for her, the ship untouchable.
    static void bossIn(int phases, bool lap2 = false) {
        placeBoss({.name = "Drizzlow Brisquel",
                   .picture = "BRISQUELDOT",
                   .phasesLeft = phases,
                   .spells = 5,
                   .stageFrame = 121,
                   .lap2 = lap2});
    }
};

TEST_F(Stage18Golden, TheFamiliarRing) {
    bossIn(9);
    runToAttackFrame(200);
    EXPECT_EQ(zakoManager.liveZakos, 4);
    expectGolden("18_familiar_ring");
}

TEST_F(Stage18Golden, TheBlackHoles) {
    bossIn(4);
    runToAttackFrame(420);
    int holes = 0;
    for (int i = 0; i < shotManager.liveBullets; ++i)
        holes += shotManager.bullet(i).kind == "WEMBRY_BLACKHOLE";
    EXPECT_EQ(holes, 2);
    expectGolden("18_black_holes");
}

TEST_F(Stage18Golden, ABubbleSheet) {
    bossIn(1, true);
    runToAttackFrame(0);
    // The first sheet of the card sweeps in from the top left.
    auto stars = [] {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            n += shotManager.bullet(i).kind == "WEMBRY_BUBBLE_FADE";
        return n;
    };
    int guard = 0;
    while (stars() < 150 && guard++ < 2000) step();
    EXPECT_GE(stars(), 150);
    expectGolden("18_bubble_sheet");
}

}  // namespace
