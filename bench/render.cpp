// Frames per second and draw calls of a busy gameplay frame on the GL backend (SDL's offscreen driver, so
// Mesa's software rasteriser here): 5,000 bullets carved from two sheets, alpha-blended and turned, plus
// 3,000 additive effect sprites, drawn through the kit's operations and presented, on a 32-bit or a 16-bit
// screen (the third argument).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

void BM_BulletFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempGame game;
    game.writePng("GAMEDATA/img/bullet/a.png", 256, 256, 0xFF8040FFu);
    game.writePng("GAMEDATA/img/bullet/b.png", 256, 256, 0x4080FFFFu);
    game.writePng("GAMEDATA/img/effect/e.png", 256, 256, 0x80FF80C0u);
    auto backend = std::make_unique<GlBackend>();
    GlBackend* gl = backend.get();
    InstallKitBackend(std::move(backend));
    ConfigureScreenMode(640, 480, int(state.range(2)), 60);
    ChangeWindowMode(1);
    if (StartKit() != 0) {
        state.SkipWithError("no GL context on the offscreen driver");
        UseHeadlessBackend();
        return;
    }
    // Bullet images as the manifest makes them: 16 x 16 cells carved from the sheets.
    std::vector<KitHandle> bullets, effects;
    for (const char* sheet : {"GAMEDATA/img/bullet/a.png", "GAMEDATA/img/bullet/b.png"}) {
        KitHandle s = LoadImageFile(sheet, 0);
        for (int i = 0; i < 20; ++i)
            bullets.push_back(CarveSubImage((i % 16) * 16, (i / 16) * 16, 16, 16, s));
    }
    KitHandle e = LoadImageFile("GAMEDATA/img/effect/e.png", 0);
    for (int i = 0; i < 8; ++i) effects.push_back(CarveSubImage(i * 32, 0, 32, 32, e));
    const int nBullets = int(state.range(0)), nEffects = int(state.range(1));
    int frame = 0, drawCalls = 0;
    for (auto _ : state) {
        EraseDrawTarget();
        // Bullets are drawn pool order, grouped by sheet as the pool tends to be (patterns fire runs of one
        // kind).
        ChooseBlendMode(KitBlendAlpha, 255);
        for (int i = 0; i < nBullets; ++i) {
            KitHandle b = bullets[std::size_t((i / 250) % bullets.size())];
            DrawImageAngled(32 + (i * 37 + frame) % 384, 16 + (i * 53 + frame * 2) % 448, 1.0, i * 0.01, b,
                            1);
        }
        ChooseBlendMode(KitBlendAdd, 192);
        for (int i = 0; i < nEffects; ++i) {
            KitHandle h = effects[std::size_t((i / 500) % effects.size())];
            DrawImageAngled(32 + (i * 29 + frame) % 384, 16 + (i * 41) % 448, 0.5 + (i % 4) * 0.25, i * 0.02,
                            h, 1);
        }
        ChooseBlendMode(KitBlendNone, 0);
        PresentFrame();
        gl->renderer().finish();
        drawCalls = gl->renderer().drawCallsLastFrame();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = drawCalls;
    ShutDownKit();
    UseHeadlessBackend();
}
BENCHMARK(BM_BulletFrame)
    ->Args({5000, 3000, 32})
    ->Args({5000, 0, 32})
    ->Args({0, 0, 32})
    ->Args({5000, 3000, 16})
    ->Args({0, 0, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
