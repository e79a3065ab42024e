// Stage type 13 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the game's own draw: frames per second of the whole play.
#include "stage_play.h"

namespace {

void BM_Stage13Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 13, false);
}
void BM_Stage13Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 13, true);
}

}  // namespace

BENCHMARK(BM_Stage13Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage13Lap2ToClear)->Unit(benchmark::kMillisecond);
