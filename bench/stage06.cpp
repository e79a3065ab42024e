// Stage type 6 played headless from the first frame to the clear (lap 1 and lap 2), through the real input
// poll and program frame with the game's own draw: frames per second of the whole play.
#include "stage_play.h"

#include "core/boss.h"
#include "core/player.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "stages/stages.h"

namespace {

// Always shooting, skipping talks, following the boss, and sweeping sideways under the key-trap card so
// that its orbs fire.
Rows pilot(int f) {
    if (!talkManager.talking && bossManager.present && bossManager.kind == "BOSS" && bossManager.phasesLeft == 5)
        return Rows{RowShot}.with((f / 45) % 2 == 0 ? RowLeft : RowRight);
    return followTheBoss(f);
}

void BM_Stage06Lap1ToClear(benchmark::State& state) {
    playStageToClear(state, 6, true, false, &stage06::registerPackage, pilot);
}
void BM_Stage06Lap2ToClear(benchmark::State& state) {
    playStageToClear(state, 6, true, true, &stage06::registerPackage, pilot);
}

}  // namespace

BENCHMARK(BM_Stage06Lap1ToClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage06Lap2ToClear)->Unit(benchmark::kMillisecond);
