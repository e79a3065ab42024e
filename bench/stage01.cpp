// Stage type 1 played headless from its first frame to the clear, lap 1 and lap 2: program frames per second
// (each one gameplay update and the game's own draw, through the real input poll and program frame). The
// player is kept invincible and shoots, drifting under the boss, so every play reaches the clear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/stagetype.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "effects/register.h"
#include "kit/headless.h"
#include "stages/stage01/stage01.h"
#include "support/playharness.h"

namespace {

void invinciblePlayer(const char* step) {
    if (std::strcmp(step, "gauge") == 0) {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }
}

Rows pilot(int f) {
    Rows r;
    if (f % 40 != 0) r = r.with(RowShot);
    const int phase = (f / 90) % 4;
    if (phase == 1) r = r.with(RowLeft);
    if (phase == 3) r = r.with(RowRight);
    return r;
}

void playToClear(benchmark::State& state, bool lap2) {
    clearStageRoles();
    registerGenericEffects();
    stage01::registerPackage();
    gameplayTraceHook = &invinciblePlayer;
    long frames = 0;
    std::unique_ptr<PlayHarness> h;
    for (auto _ : state) {
        state.PauseTiming();
        h.reset();
        h = std::make_unique<PlayHarness>();
        h->kit().setRecording(false);
        h->startPlay({.stageType = 1, .lap2 = lap2});
        state.ResumeTiming();
        int f = 0;
        while (h->inGameplay() && f < 30000) h->frame(pilot(f++));
        frames += f;
    }
    h.reset();
    state.counters["frames/play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    gameplayTraceHook = nullptr;
    clearStageRoles();
}

void BM_Stage01Lap1StartToClear(benchmark::State& state) { playToClear(state, false); }
void BM_Stage01Lap2StartToClear(benchmark::State& state) { playToClear(state, true); }
}  // namespace

BENCHMARK(BM_Stage01Lap1StartToClear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Stage01Lap2StartToClear)->Unit(benchmark::kMillisecond)->Iterations(3);
