// Stage type 16's stage background: the movie under its black cover, which clears from stage frame 800 in
// 182 frames to a blend value of 62 and then breathes, the movie's loop and its pause, and the 3-D scene
// loaded once at stage frame 1802.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"

namespace {

class Stage16Background : public Stage16Test {
  protected:
    void SetUp() override {
        Stage16Test::SetUp();
        startQuiet();
        h->kit().setRecording(true);
        h->kit().clearRecord();
    }
    // The cover's blend value as the last draw chose it.
    int coverBlend() const {
        const std::vector<std::string> calls = h->kit().recordOf({"ChooseBlendMode"});
        // Each draw: the cover's blend, then back to none.
        return calls.size() >= 2
                   ? std::stoi(calls[calls.size() - 2].substr(calls[calls.size() - 2].find(", ") + 2))
                   : -1;
    }
};

TEST_F(Stage16Background, TheCoverClearsFromFrame800In182FramesTo62ThenBreathes) {
    stageManager.stageFrame = 1;
    stage16::stageBackground();
    EXPECT_EQ(coverBlend(), 255);
    stageManager.stageFrame = 800;
    int frames = 0;
    while (stageManager.work[3] == 0.0 && frames < 400) {
        stage16::stageBackground();
        ++frames;
    }
    // 182 steps of 1.06 reach 192.92, drawn as the blend value 62; the next pass starts the breathing.
    EXPECT_EQ(frames, 183);
    EXPECT_EQ(coverBlend(), 62);
    EXPECT_EQ(stageManager.work[4], 192.0);
    // Breathing: 192 + 64 sin(t) once every 360 frames, clear at its crest.
    for (int i = 0; i < 90; ++i) stage16::stageBackground();
    EXPECT_NEAR(stageManager.work[4], 256.0, 1e-9);
    stage16::stageBackground();
    EXPECT_EQ(coverBlend(), 0);  // 255 - 256, clamped by the kit
}

TEST_F(Stage16Background, APausedGameKeepsTheCoverStill) {
    stageManager.stageFrame = 900;
    stage16::stageBackground();
    const double w4 = stageManager.work[4];
    pauseManager.paused = true;
    stage16::stageBackground();
    EXPECT_EQ(stageManager.work[4], w4);
    pauseManager.paused = false;
    stage16::stageBackground();
    EXPECT_EQ(stageManager.work[4], w4 + 1.06);
}

TEST_F(Stage16Background, TheMovieStartsAgainFromItsBeginningAfter14999Ms) {
    const std::filesystem::path movie = h->path(stage16::kMoviePath);
    std::filesystem::create_directories(movie.parent_path());
    std::ofstream(movie, std::ios::binary) << "not decoded by the headless kit";
    stageManager.stageFrame = 1;
    stage16::stageBackground();
    const int image = stageManager.backgroundImage;
    ASSERT_GT(image, 0);
    h->kit().advanceClock(14998);
    stage16::stageBackground();
    EXPECT_EQ(ReadImageMoviePosition(image), 14998);
    h->kit().advanceClock(1);
    stage16::stageBackground();
    EXPECT_EQ(ReadImageMoviePosition(image), 0);
    pauseManager.paused = true;
    h->kit().advanceClock(500);
    stage16::stageBackground();
    h->kit().advanceClock(500);
    stage16::stageBackground();
    EXPECT_EQ(ReadImageMoviePosition(image), 500);
}

TEST_F(Stage16Background, TheSceneReplacesTheMovieOnceAtFrame1802) {
    stageManager.stageFrame = 1;
    stage16::stageBackground();
    stageManager.backgroundSwitched = true;
    stageManager.stageFrame = 1801;
    stage16::stageBackground();
    EXPECT_EQ(stageManager.backgroundModel, 0);
    EXPECT_FALSE(stage16::backgroundState.sceneLoaded);
    stageManager.stageFrame = 1802;
    stage16::stageBackground();
    EXPECT_TRUE(stage16::backgroundState.sceneLoaded);
    const int model = stageManager.backgroundModel, monument = stageManager.backgroundImage;
    EXPECT_NE(model, 0);
    stage16::stageBackground();
    EXPECT_EQ(stageManager.backgroundModel, model);
    EXPECT_EQ(stageManager.backgroundImage, monument);
    // A new play draws the movie again from frame 1.
    stage16::resetBackgroundState();
    EXPECT_EQ(stage16::hashBackgroundState(), 0u);
}

}  // namespace
