// Frames of stage type 16 drawn by the real GL backend (SDL's offscreen driver), compared with
// tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the movie under its half-cleared black cover,
// the still scene of the two stand-in models after the blackout, and the corridor card's zone map with its
// block of bullets and a wave crossing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/boss.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "stages/stage16/stage16.h"
#include "stages/stages.h"
#include "support/scene3d.h"
#include "support/stage_golden.h"
#include "support/standin_folder.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"GLOWMAWDOT", 344, 344, 86, 200, 90, 60, false}, {"OODAMALB", 32, 32, 32, 120, 200, 255, false},
    {"SYOUDANY", 16, 16, 16, 255, 230, 60, false},    {"GRU", 64, 64, 64, 90, 220, 90, true},
    {"GRR", 64, 64, 64, 90, 90, 230, true},           {"GRD", 64, 64, 64, 230, 230, 90, true},
    {"GRL", 64, 64, 64, 230, 90, 90, true},           {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage16Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        inputManager.stopReplay();
        for (std::int32_t& k : inputManager.keyHold) k = 0;
        for (std::int32_t& p : inputManager.padHold) p = 0;
        playerManager.setTeam(true, false);
        startStage(16, &stage16::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
    void TearDown() override {
        useModelReader(false);
        pauseManager.paused = false;
        StageGoldenTest::TearDown();
    }
    // The background alone on a cleared frame.
    static void drawBackground() {
        EraseDrawTarget();
        stage16::stageBackground();
    }
};

TEST_F(Stage16Golden, TheMovieUnderItsHalfClearedCover) {
    std::string error;
    const std::string data = StandInFolder::sharedData(&error);
    ASSERT_TRUE(error.empty()) << error;
    std::ifstream in(data + "/GAMEDATA/../GameData/movie/Stage16.wmv", std::ios::binary);
    std::ifstream alt(data + "/GAMEDATA/movie/Stage16.wmv", std::ios::binary);
    std::ifstream& f = in ? in : alt;
    ASSERT_TRUE(f) << "the stand-in movie";
    game_.writeFile(
        "GameData/movie/Stage16.wmv",
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
    // The movie held on its first picture: loaded at stage frame 1 with the game paused.
    pauseManager.paused = true;
    stageManager.stageFrame = 1;
    drawBackground();
    ASSERT_GT(stageManager.backgroundImage, 0);
    stageManager.stageFrame = 900;
    stageManager.work[4] = 127.5;
    drawBackground();
    expectGolden("16_movie_cover");
}

TEST_F(Stage16Golden, TheTwoModelSceneAfterTheBlackout) {
    writeStandInModels(game_);
    useModelReader();
    stageManager.backgroundSwitched = true;
    stageManager.stageFrame = 1802;
    drawBackground();
    ASSERT_GT(stageManager.backgroundModel, 0);
    ASSERT_GT(stageManager.backgroundImage, 0);
    expectGolden("16_model_scene");
}

TEST_F(Stage16Golden, TheCorridorCardWithItsBlockAndAWave) {
    bossManager.spawn(15, 9, pictureManager.getHandle("GLOWMAWDOT"), "BOSS", "Glowmaw Ω");
    bossManager.present = true;
    bossManager.phasesLeft = 3;
    bossManager.x = 224.0;
    bossManager.y = 136.0;
    talkManager.talking = false;
    stageManager.stageFrame = 3100;
    stageManager.hold = true;
    stageManager.backgroundSwitched = true;
    playerManager.x = 100.0;
    playerManager.y = 400.0;
    int guard = 0;
    while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == 470) && guard++ < 3000) step();
    ASSERT_EQ(bossManager.phaseFrame, 470);
    expectGolden("16_corridor_card");
}

}  // namespace
