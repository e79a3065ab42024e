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
#include "kit/kit.h"
#include "stages/stage16/stage16.h"
#include "stages/stages.h"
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
        startStage(16, &stage16::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
    void TearDown() override {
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
    useStandInModels();
    stageManager.backgroundSwitched = true;
    stageManager.stageFrame = 1802;
    drawBackground();
    ASSERT_GT(stageManager.backgroundModel, 0);
    ASSERT_GT(stageManager.backgroundImage, 0);
    expectGolden("16_model_scene");
}

TEST_F(Stage16Golden, TheCorridorCardWithItsBlockAndAWave) {
    placeBoss(
        {.name = "Glowmaw Ω", .picture = "GLOWMAWDOT", .phasesLeft = 3, .spells = 9, .stageFrame = 3100});
    stageManager.backgroundSwitched = true;
    playerManager.x = 100.0;
    playerManager.y = 400.0;
    runToAttackFrame(470);
    ASSERT_EQ(bossManager.phaseFrame, 470);
    expectGolden("16_corridor_card");
}

}  // namespace
