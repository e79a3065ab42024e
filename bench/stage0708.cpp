// Stage types 7 and 8 (area 4) played headless from the first frame to the clear (lap 1 and lap 2), through
// the real input poll and program frame with the stand-in draw: frames per second of the whole play.
#include <benchmark/benchmark.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "stages/stages.h"
#include "support/playharness.h"

namespace {

// Always shooting, skipping talks, following the boss (the field's centre while it waits above the field);
// bullets pass through the ship and it has lives to spare.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    if (bossManager.present) {
        const double tx = bossManager.y < 0 ? 224.0 : bossManager.x;
        if (playerManager.x < tx - 4.0) r = r.with(RowRight);
        if (playerManager.x > tx + 4.0) r = r.with(RowLeft);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    return r;
}

void playToClear(benchmark::State& state, int type, bool lap2) {
    clearStageRoles();
    registerStageTypes();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        PlaySetup s;
        s.stageType = type;
        s.teamB = type == 8;
        s.lap2 = lap2;
        h.startPlay(s);
        playerManager.hittable = false;
        statusManager.lives = 99;
        int f = 0;
        while (h.inGameplay() && f < 60000) {
            h.frame(pilot(f));
            if (shotManager.liveBullets > maxBullets) maxBullets = shotManager.liveBullets;
            ++f;
        }
        frames += f;
    }
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}

void BM_Stage07Lap1ToClear(benchmark::State& state) { playToClear(state, 7, false); }
void BM_Stage07Lap2ToClear(benchmark::State& state) { playToClear(state, 7, true); }
void BM_Stage08Lap1ToClear(benchmark::State& state) { playToClear(state, 8, false); }
void BM_Stage08Lap2ToClear(benchmark::State& state) { playToClear(state, 8, true); }

}  // namespace

BENCHMARK(BM_Stage07Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage07Lap2ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap2ToClear)->Unit(benchmark::kMillisecond);
