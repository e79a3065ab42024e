// Stage types 7 and 8 (area 4) played headless from the first frame to the clear (lap 1 and lap 2), through
// the real input poll and program frame with the game's own draw: frames per second of the whole play.
#include "stage_play.h"

namespace {

void BM_Stage07Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 7, false);
}
void BM_Stage07Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 7, true);
}
void BM_Stage08Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 8, false);
}
void BM_Stage08Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 8, true);
}

}  // namespace

BENCHMARK(BM_Stage07Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage07Lap2ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage08Lap2ToClear)->Unit(benchmark::kMillisecond);
