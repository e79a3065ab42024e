#pragma once
// A story stage played headless from the first frame to the clear through the real input poll and program
// frame with the stand-in draw, once per benchmark iteration: frames per second of the whole play, frames per
// play and the most bullets alive at once. Bullets pass through the ship and it has lives and bombs to spare
// (the tests' tough pilot), so every play reaches the clear; the pilot gives the rows of each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "core/stagetype.h"
#include "support/playharness.h"
#include "support/stage_play.h"

template <class Pilot>
void playStageToClear(benchmark::State& state, int stageType, bool teamB, bool lap2, void (*registerPackage)(),
                      Pilot&& pilot) {
    clearStageRoles();
    registerPackage();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        const StagePlay play = playStage(h, {.stageType = stageType, .teamB = teamB, .lap2 = lap2}, pilot, 40000);
        frames += play.frames;
        maxBullets = std::max(maxBullets, play.maxBullets);
    }
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}
