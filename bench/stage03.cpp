// Stage type 3 played headless from its first frame to the clear: the player shoots, skips the talks and
// keeps under the boss; it cannot run out of lives. Frames per second of the whole play as a counter.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/boss.h"
#include "core/stagetype.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "stages/stages.h"
#include "support/playharness.h"

namespace {

Rows scriptedRows() {
    Rows r{RowShot};
    if (talkManager.talking) r = r.with(RowSkip);
    const double target = bossManager.present ? bossManager.x : 224.0;
    if (playerManager.x < target - 6.0) r = r.with(RowRight);
    if (playerManager.x > target + 6.0) r = r.with(RowLeft);
    return r;
}

void playToClear(benchmark::State& state, bool lap2) {
    clearStageRoles();
    stage03::registerPackage();
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<PlayHarness>();
        PlaySetup s;
        s.stageType = 3;
        s.lap2 = lap2;
        h->startPlay(s);
        statusManager.lives = 99;
        state.ResumeTiming();
        int n = 0;
        while (h->inGameplay() && n < 100000) {
            h->frame(scriptedRows());
            ++n;
        }
        frames += n;
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}

void BM_Stage03Lap1(benchmark::State& state) { playToClear(state, false); }
void BM_Stage03Lap2(benchmark::State& state) { playToClear(state, true); }

}  // namespace

BENCHMARK(BM_Stage03Lap1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Stage03Lap2)->Unit(benchmark::kMillisecond)->Iterations(2);
