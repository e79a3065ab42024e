// One gameplay draw of a full effect pool (10,000 live records of the common keys) on the headless kit and
// on the GL backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/effect.h"
#include "effects/register.h"
#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

struct KeyMix {
    std::string_view key;
    int layer;
    double doubleParam;
};
// What a busy spell card leaves in the pool: cancel sparkles, graze and hit sparks, score pop-ups, bursts,
// aura flames, connect sparks and marks.
constexpr KeyMix kMix[] = {
    {"BULLETEFFECT", 0, 3}, {"BULLETEFFECT", 0, 5},  {"GRAZEFIRE", 0, 2},      {"SHOTLIGHT", 0, 0},
    {"SHOTEFFECT", 0, 0},   {"ITEMSCORE", 8, 12340}, {"ITEMSCOREH", 8, 51200}, {"ZAKOBREAK", 8, 0},
    {"SEXPLODE", 8, 0},     {"BOSSAURA", 5, 4},      {"BOSSAURA2", 5, 4},      {"CLIGHTF", 4, 0},
    {"POWER", 2, 60},       {"TARGETTIME", 3, 100},  {"BOSSBREAK", 8, 0},      {"PBREAK", 8, 0},
};

void topUp(int image, int& next) {
    while (effectManager.count() < kEffectPoolCap) {
        const KeyMix& m = kMix[next++ % (sizeof kMix / sizeof kMix[0])];
        effectManager.addEffect(image, m.layer, 0, 32 + next % 384, 16 + next % 448, m.key, m.doubleParam);
    }
}

void drawPass(benchmark::State& state, bool recording) {
    HeadlessBackend& kit = UseHeadlessBackend();
    kit.setRecording(recording);
    registerGenericEffects();
    effectManager.clear();
    const int image = CreateBlankImage(256, 256, 0);
    int next = 0;
    topUp(image, next);
    for (auto _ : state) {
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
        state.PauseTiming();
        kit.clearRecord();
        topUp(image, next);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEffectPoolCap);
    effectManager.clear();
}

void BM_EffectDrawPass(benchmark::State& state) {
    drawPass(state, false);
}
void BM_EffectDrawPassRecorded(benchmark::State& state) {
    drawPass(state, true);
}

// The same pass on the SDL2 + OpenGL backend (offscreen driver), presented each time so the GPU work counts.
void BM_EffectDrawPassGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InstallKitBackend(std::make_unique<GlBackend>());
    ConfigureScreenMode(640, 480, 32, 60);
    ChangeWindowMode(1);
    if (StartKit() != 0) {
        state.SkipWithError("no GL context");
        UseHeadlessBackend();
        return;
    }
    registerGenericEffects();
    effectManager.clear();
    const int image = CreateBlankImage(32, 32, 0);
    int next = 0;
    topUp(image, next);
    for (auto _ : state) {
        EraseDrawTarget();
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
        PresentFrame();
        state.PauseTiming();
        topUp(image, next);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEffectPoolCap);
    effectManager.clear();
    ShutDownKit();
    UseHeadlessBackend();
}

}  // namespace

BENCHMARK(BM_EffectDrawPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectDrawPassRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectDrawPassGl)->Unit(benchmark::kMicrosecond);
