// The 3-D models on the GL backend (SDL's offscreen driver, so Mesa's software rasteriser here):
// - one frame of the final area's tower climb (the picture behind, camera, light and fog, the six storeys of
//   the stand-in tower), beside the same frame without the tower, so the difference is the models' cost;
// - opening one thrown object's model file, as the boss opens one per throw: read again from the file, or
//   taken from the models the kit keeps.
#include <benchmark/benchmark.h>

#include <vector>

#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/scene3d.h"
#include "support/offscreen_gl.h"
#include "support/scene3d.h"
#include "support/tempgame.h"

namespace {

// A game folder with the stand-in models and a picture behind the tower, and the GL backend started; null
// (and the benchmark skipped with an error) without a GL context.
GlBackend* startWithModels(TempGame& game, benchmark::State& state) {
    writeStandInModels(game);
    kit::gl::Pixels back{640, 480, std::vector<std::uint8_t>(640 * 480 * 4, 255)};
    for (std::size_t i = 0; i < back.rgba.size(); i += 4) back.rgba[i] = std::uint8_t(i / 4 / 640 / 2);
    game.writeFile("GameData/movie/Stage13.png", kit::gl::encodePng(back));
    useModelReader();
    GlBackend* gl = startOffscreenGl();
    if (!gl) {
        state.SkipWithError("no GL context on the offscreen driver");
        UseHeadlessBackend();
    }
    return gl;
}

void finishKit() {
    useModelReader(false);
    ShutDownKit();
    UseHeadlessBackend();
}

void BM_TowerFrame(benchmark::State& state) {
    TempGame game(false);
    GlBackend* gl = startWithModels(game, state);
    if (!gl) return;
    const KitHandle picture = LoadImageFile("GameData\\movie\\Stage13.png", 0);
    const KitHandle tower = OpenModelFile("GameData\\movie\\1-8.mv1");
    ScaleModel(tower, MakeKitVector(100, 100, 100));
    const int storeys = int(state.range(0));
    double h = 160.0, r = 0.0;
    int modelCalls = 0, spriteCalls = 0;
    auto frame = [&] {
        EraseDrawTarget();
        // The scene as the stage background draws it every frame.
        towerCameraLightAndFog(float(h));
        h = h > 220 ? h - 60 : h + 1.0 / 3.0;
        DrawImageAt(0, 0, picture, 0);
        for (int k = 0; k < storeys; ++k) {
            PlaceModel(tower, MakeKitVector(-30, float(60 * k), 0));
            OrientModel(tower, MakeKitVector(0, float(r), 0));
            RenderModel(tower);
        }
        r = r <= -6.283185308 ? 0.0 : r - 0.0034906585044444448;
        gl->renderer().finish();
        modelCalls = gl->models().drawCallsThisFrame();
        PresentFrame();
        gl->renderer().finish();
        spriteCalls = gl->renderer().drawCallsLastFrame();
    };
    frame();  // the software rasteriser builds its shader variants on the first frame
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["model_draw_calls"] = modelCalls;
    state.counters["sprite_draw_calls"] = spriteCalls;
    ReleaseModel(tower);
    finishKit();
}
BENCHMARK(BM_TowerFrame)->Arg(6)->Arg(0)->ArgName("storeys")->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening and releasing the lorry (its side picture included), the largest thrown object.
void BM_OpenThrownObject(benchmark::State& state) {
    TempGame game(false);
    GlBackend* gl = startWithModels(game, state);
    if (!gl) return;
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
        if (!kept) kit::scene3d::dropKeptModels();
        const KitHandle h = OpenModelFile("GAMEDATA/img/model/ase.mv1");
        benchmark::DoNotOptimize(h);
        ReleaseModel(h);
    }
    gl->renderer().finish();
    finishKit();
}
BENCHMARK(BM_OpenThrownObject)->Arg(0)->Arg(1)->ArgName("kept")->Unit(benchmark::kMicrosecond);

}  // namespace
