// Frames of stage type 19 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key and the stand-in models, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites
// them): the colour tiles over the lattice of scales, a thrown tyre in the 3-D view over its landing marker,
// and the magic circles of the barrier card around the hidden boss.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "kit/scene3d.h"
#include "stages/stage19/objects.h"
#include "stages/stage19/stage19.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"UROKODANW", 16, 16, 16, 240, 240, 240, false},    {"UROKODANR", 16, 16, 16, 255, 60, 60, false},
    {"UROKODANY", 16, 16, 16, 255, 240, 60, false},     {"UROKODANG", 16, 16, 16, 60, 255, 60, false},
    {"UROKODANB", 16, 16, 16, 60, 60, 255, false},      {"UROKODANPU", 16, 16, 16, 200, 60, 255, false},
    {"UMBRETTEDOT", 344, 344, 86, 120, 90, 200, false}, {"TARGET", 64, 64, 64, 255, 80, 80, false},
    {"YMAGIC", 128, 128, 128, 160, 120, 255, false},    {"TYOUDANB", 16, 16, 16, 60, 60, 255, false},
};

int countOf(const char* key) {
    int n = 0;
    effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
    return n;
}

class Stage19Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        useStandInModels();
        startStage(19, &stage19::registerPackage, kSprites);
    }
    void TearDown() override {
        effectManager.clear();
        StageGoldenTest::TearDown();
    }
    // The boss in the attack of a phase at attack frame `frame`, from where the spawn leaves her (above the
    // field).
    void atPhase(int phase, int frame, bool lap2 = false) {
        placeBoss({.name = "Haverel Umbrette",
                   .picture = "UMBRETTEDOT",
                   .phasesLeft = phase,
                   .spells = 5,
                   .y = -100.0,
                   .stageFrame = 121,
                   .lap2 = lap2});
        runToAttackFrame(frame);
        ASSERT_EQ(bossManager.phaseFrame, frame);
    }
};

TEST_F(Stage19Golden, ColourTilesOverTheLattice) {
    atPhase(5, 600);
    EXPECT_EQ(countOf("UMBRETTETILE"), 8);
    expectGolden("19_colour_tiles");
}

TEST_F(Stage19Golden, AThrownTyreOverItsLandingMarker) {
    atPhase(2, 1);
    shotManager.clear();
    effectManager.addEffect(OpenModelFile("GAMEDATA/img/model/tire3.mv1"), 3, 0, 160.0, 1139.0, "TIRE", 0.0);
    for (int i = 0; i < 160; ++i) {
        if (bossManager.phaseFrame == 120) bossManager.phaseFrame = 121;  // only the tyre of this test
        step();
    }
    EXPECT_EQ(countOf("TARGETTIME3"), 1);
    expectGolden("19_thrown_tyre");
}

TEST_F(Stage19Golden, MagicCirclesAroundTheHiddenBoss) {
    atPhase(1, 480);
    EXPECT_TRUE(bossManager.hidden);
    expectGolden("19_magic_circles");
}

}  // namespace
