#pragma once
// A story stage played headless from the first frame to the clear through the real input poll and program
// frame with the game's own draw, once per benchmark iteration: frames per second of the whole play, frames per
// play and the most bullets alive at once. Bullets pass through the ship and it has lives and bombs to spare
// (the tests' tough pilot), so every play reaches the clear; the pilot gives the rows of each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "support/playharness.h"
#include "support/stage_play.h"

// The usual pilot: always shooting, skipping the talks, weaving before the boss and following it during the
// fight.
inline Rows followTheBoss(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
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

template <class Pilot>
void playStageToClear(benchmark::State& state, int stageType, bool teamB, bool lap2, void (*registerPackage)(),
                      Pilot&& pilot) {
    clearStageRoles();
    registerPackage();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        const StagePlay play = playStage(h, {.stageType = stageType, .teamB = teamB, .lap2 = lap2}, pilot, 60000);
        frames += play.frames;
        maxBullets = std::max(maxBullets, play.maxBullets);
    }
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}
