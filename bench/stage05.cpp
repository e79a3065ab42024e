// Stage type 5 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the stand-in draw: frames per second of the whole play.
#include <benchmark/benchmark.h>

#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/player.h"
#include "core/status.h"
#include "effects/register.h"
#include "stages/stages.h"
#include "support/playharness.h"
#include "support/stage05_pilot.h"

namespace {

void playToClear(benchmark::State& state, bool lap2) {
    clearStageRoles();
    registerGenericEffects();
    stage05::registerPackage();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        PlaySetup s;
        s.stageType = 5;
        s.lap2 = lap2;
        h.startPlay(s);
        playerManager.hittable = false;
        statusManager.lives = 99;
        statusManager.bombs = 99;
        int f = 0;
        while (h.inGameplay() && f < 60000) {
            h.frame(stage05::pilot(f));
            if (shotManager.liveBullets > maxBullets) maxBullets = shotManager.liveBullets;
            ++f;
        }
        frames += f;
    }
    state.counters["frames_per_play"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}

void BM_Stage05Lap1ToClear(benchmark::State& state) { playToClear(state, false); }
void BM_Stage05Lap2ToClear(benchmark::State& state) { playToClear(state, true); }

}  // namespace

BENCHMARK(BM_Stage05Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage05Lap2ToClear)->Unit(benchmark::kMillisecond);
