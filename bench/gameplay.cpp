// Frames per second of a headless play of the test stage type with the bullet pool full (5000 bullets),
// each frame one gameplay update and the game's own draw, through the real input poll and program frame.
#include <benchmark/benchmark.h>

#include "core/bullet.h"
#include "core/player.h"
#include "core/stagetype.h"
#include "support/playharness.h"
#include "support/teststage.h"

namespace {
void runPlay(benchmark::State& state, bool fullPool) {
    clearStageRoles();
    testStageOptions = TestStageOptions{};
    testStageOptions.fillBulletPool = fullPool;
    installTestStage(1);
    PlayHarness h;
    h.startPlay(PlaySetup{});
    h.frames(30);
    for (auto _ : state) {
        playerManager.invincible = true;  // keep the ship alive: the play must not end in a game over
        playerManager.stateFrames = 0;
        h.frame(Rows{RowShot});
    }
    state.counters["bullets"] = shotManager.liveBullets;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    clearStageRoles();
}

void BM_HeadlessPlayFullBulletPool(benchmark::State& state) {
    runPlay(state, true);
}
void BM_HeadlessPlayTestStage(benchmark::State& state) {
    runPlay(state, false);
}
}  // namespace

BENCHMARK(BM_HeadlessPlayFullBulletPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessPlayTestStage)->Unit(benchmark::kMicrosecond);
