// Stage type 17's boss challenge played headless from the first frame to the clear (lap 1 and lap 2, every
// set), through the real input poll and program frame with the game's own draw: frames per second of the
// whole challenge.
#include "stage_play.h"

namespace {

void BM_Stage17Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 17, false);
}
void BM_Stage17Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 17, true);
}

}  // namespace

BENCHMARK(BM_Stage17Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage17Lap2ToClear)->Unit(benchmark::kMillisecond);
