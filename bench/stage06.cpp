// Stage type 6 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the stand-in draw: frames per second of the whole play.
#include <benchmark/benchmark.h>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "stages/stages.h"
#include "support/playharness.h"

namespace {

// Always shooting, skipping talks, following the boss (sweeping sideways under the key-trap card, so that its
// orbs fire); bullets pass through the ship and it has lives to spare.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    if (bossManager.present && bossManager.kind == "BOSS" && bossManager.phasesLeft == 5)
        return r.with((f / 45) % 2 == 0 ? RowLeft : RowRight);
    if (bossManager.present) {
        if (playerManager.x < bossManager.x - 4.0) r = r.with(RowRight);
        if (playerManager.x > bossManager.x + 4.0) r = r.with(RowLeft);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    return r;
}

void playToClear(benchmark::State& state, bool lap2) {
    clearStageRoles();
    stage06::registerPackage();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        PlaySetup s;
        s.stageType = 6;
        s.teamB = true;
        s.lap2 = lap2;
        h.startPlay(s);
        playerManager.hittable = false;
        statusManager.lives = 99;
        int f = 0;
        while (h.inGameplay() && f < 40000) {
            h.frame(pilot(f));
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

void BM_Stage06Lap1ToClear(benchmark::State& state) { playToClear(state, false); }
void BM_Stage06Lap2ToClear(benchmark::State& state) { playToClear(state, true); }

}  // namespace

BENCHMARK(BM_Stage06Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage06Lap2ToClear)->Unit(benchmark::kMillisecond);
