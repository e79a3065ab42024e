#pragma once
// A story stage played headless from the first frame to the clear through the real input poll and program
// frame with the stand-in draw, once per benchmark iteration: frames per second of the whole play, frames per
// play and the most bullets alive at once. Bullets pass through the ship and it has lives to spare, so every
// play reaches the clear; the pilot gives the rows of each frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/bullet.h"
#include "core/player.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "support/playharness.h"

template <class Pilot>
void playStageToClear(benchmark::State& state, int stageType, bool teamB, bool lap2, void (*registerPackage)(),
                      Pilot&& pilot) {
    clearStageRoles();
    registerPackage();
    PlayHarness h;
    std::int64_t frames = 0;
    int maxBullets = 0;
    for (auto _ : state) {
        PlaySetup s;
        s.stageType = stageType;
        s.teamB = teamB;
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
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    clearStageRoles();
}
