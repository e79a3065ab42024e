// Frames per second of stage type 2 played headless from its first frame to the clear (lap 1 and lap 2),
// with an untouchable ship that shoots all the way, through the real input poll and program frame.
#include <benchmark/benchmark.h>

#include <string_view>

#include "core/stagetype.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "stages/stages.h"
#include "support/playharness.h"

namespace {
void untouchable(const char* step) {
    if (std::string_view(step) == "gauge") {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }
}

void playToTheClear(benchmark::State& state, bool lap2) {
    clearStageRoles();
    registerGenericEffects();
    stage02::registerPackage();
    gameplayTraceHook = &untouchable;
    std::int64_t frames = 0;
    for (auto _ : state) {
        PlayHarness h;
        PlaySetup s;
        s.stageType = 2;
        s.teamB = true;
        s.lap2 = lap2;
        h.startPlay(s);
        while (h.inGameplay() && frames < 1000000000) {
            h.frame(Rows{RowShot, RowSkip});
            ++frames;
        }
    }
    gameplayTraceHook = nullptr;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}

void BM_Stage02Lap1ToTheClear(benchmark::State& state) { playToTheClear(state, false); }
void BM_Stage02Lap2ToTheClear(benchmark::State& state) { playToTheClear(state, true); }
}  // namespace

BENCHMARK(BM_Stage02Lap1ToTheClear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Stage02Lap2ToTheClear)->Unit(benchmark::kMillisecond)->Iterations(3);
