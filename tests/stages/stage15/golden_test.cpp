// Frames of stage type 15 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the tower in
// fog, the mid-boss's mosaic card, and the staff roll with its first credit.
#include <gtest/gtest.h>

#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "stages/stage15/stage15.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"KALVODOT", 344, 344, 86, 200, 120, 90, false},  {"SYOUDANB", 16, 16, 16, 80, 80, 220, false},
    {"TYUUDANB", 32, 32, 32, 80, 120, 255, false},    {"OODAMAB", 64, 64, 64, 90, 90, 255, false},
    {"SPELLFRAME", 64, 64, 64, 200, 200, 200, false}, {"NAMEGRA", 360, 212, 360, 230, 200, 120, true},
    {"EDGEAR01", 64, 64, 64, 180, 180, 180, false},   {"EDGEAR02", 64, 64, 64, 150, 150, 150, false},
};

class Stage15Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        useStandInModels();
        game_.writePng("GameData/movie/Stage13.png", 640, 480, 0x283c6eFFu);
        game_.writePng("GAMEDATA/img/back/spell/back5-1.png", 384, 448, 0x402850FFu);
        game_.writePng("GAMEDATA/img/back/spell/back5-2.png", 384, 512, 0xC0A0E0FFu);
        startStage(15, &stage15::registerPackage, kSprites);
        // The camera and the card scrolls run on from whatever drew before; the frames start them afresh.
        stage15::backgroundState = {};
        playerManager.setHittable(false);
        playerManager.x = 224.0;
        playerManager.y = 400.0;
    }
};

// The tower stands right of the field, under the panel: the whole frame is compared.
TEST_F(Stage15Golden, TowerInFog) {
    while (stageManager.stageFrame < 50) step();
    ASSERT_GT(stageManager.backgroundModel, 0);
    ASSERT_GT(stageManager.backgroundImage, 0);
    expectGoldenScreen("15_tower_fog");
}

TEST_F(Stage15Golden, MosaicCard) {
    placeBoss({.name = "Ripplan Kalvo",
               .picture = "KALVODOT",
               .phasesLeft = 2,
               .spells = 3,
               .kind = "MIDDLE",
               .y = 166.0,
               .stageFrame = 1502,
               .holdTimeline = false});
    runToAttackFrame(260);
    ASSERT_NE(effectManager.findFirst([](const Effect& e) { return e.key == "MOSAIC"; }), nullptr);
    expectGolden("15_mosaic_card");
}

TEST_F(Stage15Golden, StaffRollFirstCredit) {
    stageManager.stageFrame = 3403;
    int guard = 0;
    while (!effectManager.findFirst([](const Effect& e) { return e.key == "STAFFNAME"; }) && guard++ < 400)
        step();
    steps(90);
    expectGolden("15_staff_roll");
}

}  // namespace
