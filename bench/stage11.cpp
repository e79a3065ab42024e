// Stage type 11 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the stand-in draw: frames per second of the whole play.
#include "stage_play.h"

#include "core/boss.h"
#include "core/player.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "stages/stages.h"

namespace {

// Always shooting, skipping talks, following the boss's x from low in the field, weaving through the waves.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    if (bossManager.present) {
        if (playerManager.x < bossManager.x - 4.0) r = r.with(RowRight);
        if (playerManager.x > bossManager.x + 4.0) r = r.with(RowLeft);
        if (playerManager.y < 380.0) r = r.with(RowDown);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    return r;
}

void BM_Stage11Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 11, false, false, &stage11::registerPackage, pilot);
}
void BM_Stage11Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 11, false, true, &stage11::registerPackage, pilot);
}

}  // namespace

BENCHMARK(BM_Stage11Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage11Lap2ToClear)->Unit(benchmark::kMillisecond);
