#pragma once
// The attack programs of Haverel Umbrette's phases, named by the rows of the phase table (boss.cpp) and
// played by the phase runner. In the programs c is bossManager.phaseFrame; each program counts it itself. A
// card's first attack frame sees 1, a non-spell's 0. The starts store a phase's work values when its
// attack begins.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage19 {

using stage::PhaseDef;

// Set 1 (boss_sets.cpp): the kunai ring with its gaps, the balls that grow (lap 1) or shrink (lap 2).
void gapRingStart(BossManager& b, const PhaseDef& p);
void gapRing(BossManager& b, const PhaseDef& p);  // phase 8
void ballsStart(BossManager& b, const PhaseDef& p);
void growingBalls(BossManager& b, const PhaseDef& p);    // phase 7, lap 1
void shrinkingBalls(BossManager& b, const PhaseDef& p);  // phase 7, lap 2
// Set 2 (boss_sets.cpp): the sweeping twin streams, the lattice under the colour tiles.
void sweepStart(BossManager& b, const PhaseDef& p);
void sweep(BossManager& b, const PhaseDef& p);    // phase 6
void lattice(BossManager& b, const PhaseDef& p);  // phase 5
// Set 3 (boss_sets.cpp): the crossing kunai, the corridor card.
void crossingStart(BossManager& b, const PhaseDef& p);
void crossing(BossManager& b, const PhaseDef& p);  // phase 4
void corridorStart(BossManager& b, const PhaseDef& p);
void corridor(BossManager& b, const PhaseDef& p);  // phase 3
// Set 4 (boss_thrown.cpp): the 3-D view, and the objects thrown out of the distance.
void cameraStart(BossManager& b, const PhaseDef& p);
void thrownObjects(BossManager& b, const PhaseDef& p);  // phase 2
// Set 5 and the practice-only card (boss_thrown.cpp): the barrier timeline, standing while the player
// recovers.
void barriers(BossManager& b, const PhaseDef& p);  // phases 1 and 99

// The player bombs, is hit, is invincible or dies: the barriers and their circles stand still.
bool playerRecovering();

}  // namespace stage19
