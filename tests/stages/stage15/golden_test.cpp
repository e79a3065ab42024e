// Frames of stage type 15 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the tower in
// fog, the mid-boss's mosaic card, and the staff roll with its first credit.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "stages/stage15/stage15.h"
#include "support/golden_frame.h"
#include "support/scene3d.h"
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
        inputManager.stopReplay();
        for (std::int32_t& k : inputManager.keyHold) k = 0;
        for (std::int32_t& p : inputManager.padHold) p = 0;
        writeStandInModels(game_);
        useModelReader(true);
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
    void TearDown() override {
        useModelReader(false);
        StageGoldenTest::TearDown();
    }
};

// The tower stands right of the field, under the panel: the whole frame is compared.
TEST_F(Stage15Golden, TowerInFog) {
    while (stageManager.stageFrame < 50) step();
    ASSERT_GT(stageManager.backgroundModel, 0);
    ASSERT_GT(stageManager.backgroundImage, 0);
    expectGoldenFrame(*gl_, "tests/stages/golden", "15_tower_fog", 0, 0, 640, 480, 8);
}

TEST_F(Stage15Golden, MosaicCard) {
    bossManager.spawn(5, 3, pictureManager.getHandle("KALVODOT"), "MIDDLE", "Ripplan Kalvo");
    bossManager.present = true;
    bossManager.phasesLeft = 2;
    bossManager.x = 224.0;
    bossManager.y = 166.0;
    talkManager.talking = false;
    stageManager.stageFrame = 1502;
    int guard = 0;
    while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == 260) && guard++ < 2000) step();
    ASSERT_NE(effectManager.findFirst([](const Effect& e) { return e.key == "MOSAIC"; }), nullptr);
    expectGolden("15_mosaic_card");
}

TEST_F(Stage15Golden, StaffRollFirstCredit) {
    stageManager.stageFrame = 3403;
    int guard = 0;
    while (!effectManager.findFirst([](const Effect& e) { return e.key == "STAFFNAME"; }) && guard++ < 400)
        step();
    for (int i = 0; i < 90; ++i) step();
    expectGolden("15_staff_roll");
}

}  // namespace
