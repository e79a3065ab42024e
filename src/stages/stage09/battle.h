#pragma once
// The attack programs of stage type 9's boss, shared by its phase table (boss.cpp) and its card programs
// (cards.cpp). Each runs one attack frame and advances the phase frame where its plan says.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage09 {

void breathSweep(BossManager& b, const stage::PhaseDef& p);
void phoenixRain(BossManager& b, const stage::PhaseDef& p);
void frogEdges(BossManager& b, const stage::PhaseDef& p);
void fireWalls(BossManager& b, const stage::PhaseDef& p);
void scorchingWalls(BossManager& b, const stage::PhaseDef& p);
void mountain(BossManager& b, const stage::PhaseDef& p);

}  // namespace stage09
