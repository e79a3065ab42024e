// Stage type 9 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the game's own draw: frames per second of the whole play. Its heaviest frames
// are the phoenix card's, where every flame walks the bullet pool looking for an orb above it.
#include "stage_play.h"

namespace {

void BM_Stage09Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 9, false);
}
void BM_Stage09Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 9, true);
}

}  // namespace

BENCHMARK(BM_Stage09Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage09Lap2ToClear)->Unit(benchmark::kMillisecond);
