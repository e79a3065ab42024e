// Stage type 16's stage background: in the story's first look a looping movie behind a black play field that
// clears from stage frame 800 on and then breathes; after the blackout (and in spell practice from the
// start) a still scene of two models. Only draws; the cover moves on unpaused frames alone.
#include <cmath>

#include "core/anglemath.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/startup.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

BackgroundState backgroundState{};

void resetBackgroundState() {
    backgroundState = {};
}

std::uint64_t hashBackgroundState() {
    return (backgroundState.movieLoaded ? 1u : 0u) | (backgroundState.sceneLoaded ? 2u : 0u);
}

namespace {

using stage::halted;

// The scene's two models replace whatever the two handles held (the movie, or a model of a play before).
void loadScene() {
    StageManager& s = stageManager;
    ReleaseModel(s.backgroundModel);
    ReleaseModel(s.backgroundImage);
    s.backgroundModel = OpenModelFile(kStageModelPath);
    s.backgroundImage = OpenModelFile(kMonumentModelPath);
    ScaleModel(s.backgroundModel, {100.0f, 100.0f, 100.0f});
    ScaleModel(s.backgroundImage, {1.25f, 1.25f, 1.25f});
}

void drawScene(int loadFrame) {
    StageManager& s = stageManager;
    if (s.stageFrame == loadFrame && !backgroundState.sceneLoaded) {
        backgroundState.sceneLoaded = true;
        loadScene();
    }
    PlaceCameraLookingAt({174.0f, 340.0f, -600.0f}, {224.0f, 340.0f, 0.0f});
    MakeDefaultLightDirectional({1.0f, -1.0f, -1.0f});
    TintDefaultLightDiffuse({1.0f, 1.0f, 1.0f, 1.0f});
    TintDefaultLightSpecular({1.0f, 1.0f, 1.0f, 1.0f});
    TintDefaultLightAmbient({1.0f, 1.0f, 1.0f, 1.0f});
    ToggleFog(1);
    SetFogTint(0, 0, 0);
    SetFogDistances(0.0f, 1200.0f);
    // Before the load (the blackout's first two frames) the image handle still holds the movie.
    if (!backgroundState.sceneLoaded) return;
    PlaceModel(s.backgroundModel, {174.0f, 240.0f, 0.0f});
    RenderModel(s.backgroundModel);
    PlaceModel(s.backgroundImage, {174.0f, 240.0f, 50.0f});
    OrientModel(s.backgroundImage, {0.0f, -1.0471975803375244f, 0.0f});
    RenderModel(s.backgroundImage);
}

// The first look. Work values of the stage record: 4 how far the cover has cleared, 3 whether it breathes,
// 2 the breathing angle in degrees.
void drawMovie() {
    StageManager& s = stageManager;
    double* w = s.work;
    if (s.stageFrame == 1 && !backgroundState.movieLoaded) {
        backgroundState.movieLoaded = true;
        ReleaseImageHandle(s.backgroundImage);
        s.backgroundImage = LoadImageFile(kMoviePath, 0);
        StartImageMovie(s.backgroundImage, 1, 0);
        SeekImageMovie(s.backgroundImage, 0);
    }
    const int movie = s.backgroundImage;
    if (halted()) {
        PauseImageMovie(movie, 0);
    } else {
        StartImageMovie(movie, 1, 0);
        if (ReadImageMoviePosition(movie) >= kMovieLoopMs) SeekImageMovie(movie, 0);
    }
    DrawImageAt(-100, 0, movie, 0);
    const int blend = s.stageFrame < 800 ? 255 : static_cast<int>(255.0 - w[4]);
    ChooseBlendMode(KitBlendAlpha, blend);
    DrawRectangleShape(32, 16, 416, 464, colorBlack, 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (halted() || s.stageFrame < 800) return;
    if (w[3] == 0.0) {
        if (w[4] < 192.0)
            w[4] += 1.06;
        else
            w[3] = 1.0;
    }
    if (w[3] != 0.0) {
        w[4] = 192.0 + 64.0 * std::sin(w[2] * kDegToRad);
        w[2] += 1.0;
    }
}

}  // namespace

void stageBackground() {
    if (statusManager.practice) {
        drawScene(1);
    } else if (stageManager.backgroundSwitched) {
        drawScene(1802);
    } else {
        drawMovie();
    }
}

}  // namespace stage16
