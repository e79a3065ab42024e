#pragma once
// The attack programs of Pellam's phases, named by the rows of the phase table (boss.cpp) and played by the
// phase runner. In the programs c is bossManager.phaseFrame; each program counts it itself. A card's first
// attack frame sees 1, a non-spell's 0.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage21 {

using stage::PhaseDef;

// Set 1 (boss_sets.cpp): the cloud that holds its place around her, the stone-block card.
void cloud(BossManager& b, const PhaseDef& p);        // phase 9
void stoneBlocks(BossManager& b, const PhaseDef& p);  // phase 8
// Set 2: the orb rings, the flocks.
void orbRings(BossManager& b, const PhaseDef& p);    // phase 7
void flocks(BossManager& b, const PhaseDef& p);      // phase 6, lap 1
void flockPairs(BossManager& b, const PhaseDef& p);  // phase 6, lap 2
// Set 3: the counter-turning spiral, the note rings.
void spiral(BossManager& b, const PhaseDef& p);     // phase 5
void noteRings(BossManager& b, const PhaseDef& p);  // phase 4
// Set 4: the laser fans, the dance.
void laserFans(BossManager& b, const PhaseDef& p);     // phase 3, lap 1
void spiralLasers(BossManager& b, const PhaseDef& p);  // phase 3, lap 2
void dash(BossManager& b, const PhaseDef& p);          // phase 2, lap 1
void circleDance(BossManager& b, const PhaseDef& p);   // phase 2, lap 2
// Set 5 and the practice-only card (boss_final.cpp).
void giantBirds(BossManager& b, const PhaseDef& p);  // phase 1
void etem(BossManager& b, const PhaseDef& p);        // 99

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share (boss.cpp).

// The float every non-spell moves the boss by from its attack frame 181 on (after the phase's shots), one
// of the type's eight variants by lap and phase.
void nonSpellFloat(BossManager& b, int phase);
// The hit points are below a fraction of the phase's (maxHp x fraction > hp), or below p percent of them
// (maxHp x p / 100 > hp): the cards write it both ways.
bool hpBelowFraction(const BossManager& b, double fraction);
bool hpBelowPercent(const BossManager& b, int percent);

}  // namespace stage21
