// Stage type 10 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the stand-in draw: frames per second of the whole play. Its heaviest frames are
// the second card's of lap 1, where every segment of every beam walks the bullet pool for a white bullet.
#include "stage_play.h"

#include "stages/stages.h"

namespace {

void BM_Stage10Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 10, true, false, &stage10::registerPackage, followTheBoss);
}
void BM_Stage10Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 10, true, true, &stage10::registerPackage, followTheBoss);
}

}  // namespace

BENCHMARK(BM_Stage10Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage10Lap2ToClear)->Unit(benchmark::kMillisecond);
