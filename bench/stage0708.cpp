// Stage types 7 and 8 (area 4) played headless from the first frame to the clear (lap 1 and lap 2), through
// the real input poll and program frame with the stand-in draw: frames per second of the whole play.
#include "stage_play.h"

#include "core/boss.h"
#include "core/player.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "stages/stages.h"

namespace {

// Always shooting, skipping talks, following the boss (the field's centre while it waits above the field).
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

void BM_Stage07Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 7, false, false, &stage07::registerPackage, pilot);
}
void BM_Stage07Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 7, false, true, &stage07::registerPackage, pilot);
}
void BM_Stage08Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 8, true, false, &stage08::registerPackage, pilot);
}
void BM_Stage08Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 8, true, true, &stage08::registerPackage, pilot);
}

}  // namespace

BENCHMARK(BM_Stage07Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage07Lap2ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap2ToClear)->Unit(benchmark::kMillisecond);
