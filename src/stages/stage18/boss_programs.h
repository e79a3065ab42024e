#pragma once
// The attack programs of Drizzlow Brisquel's phases, named by the rows of the phase table (boss.cpp) and
// played by the phase runner. In the programs c is bossManager.phaseFrame; each program counts it itself.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage18 {

using stage::PhaseDef;

// The ring phases 9, 7, 5 and 3 (familiar kinds 1 to 4): the formation about the boss, its respawn, and the
// boss's lattice walk or wander (boss_formation.cpp).
template <int Kind>
void formationAttack(BossManager& b, const PhaseDef& p);

// Cards 8 and 6 (boss_cards.cpp).
void cosmicShower(BossManager& b, const PhaseDef& p);  // phase 8
void antiSpark(BossManager& b, const PhaseDef& p);     // phase 6
// Cards 4 and 2 (boss_cards.cpp).
void blackHoles(BossManager& b, const PhaseDef& p);   // phase 4
void starElement(BossManager& b, const PhaseDef& p);  // phase 2, the survival card
// The last cards and the practice-only card (boss_last.cpp).
void quorrendel(BossManager& b, const PhaseDef& p);  // phase 1, lap 1
void veilhaven(BossManager& b, const PhaseDef& p);   // phase 1, lap 2
void galaxy(BossManager& b, const PhaseDef& p);      // 99

}  // namespace stage18
