#pragma once
// The attack programs of Glacette's phases, named by the rows of the phase table (boss.cpp) and played by
// the phase runner. In the programs c is bossManager.phaseFrame; each program counts it itself. A card's
// first attack frame sees 1, a non-spell's 0.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage20 {

using stage::PhaseDef;

// The non-spells (boss_nonspells.cpp).
void iceBursts(BossManager& b, const PhaseDef& p);      // phase 8
void iceFans(BossManager& b, const PhaseDef& p);        // phase 6
void freezingSpray(BossManager& b, const PhaseDef& p);  // phase 4
// Every intro frame of a non-spell; phase 4's also sets its freezing delay back.
void nonSpellBeat(BossManager& b, const PhaseDef& p);
void sprayBeat(BossManager& b, const PhaseDef& p);

// Cards 7 and 5 (boss_cards.cpp).
void hail(BossManager& b, const PhaseDef& p);      // phase 7
void iceSlave(BossManager& b, const PhaseDef& p);  // phase 5
// Cards 3, 2, 1 and the practice-only card (boss_cards.cpp).
void iceWall(BossManager& b, const PhaseDef& p);      // phase 3
void icicleSwing(BossManager& b, const PhaseDef& p);  // phase 2
void twistStart(BossManager& b, const PhaseDef& p);   // phase 2, lap 2: the twist's first side
void iceField(BossManager& b, const PhaseDef& p);     // phase 1
void avalanche(BossManager& b, const PhaseDef& p);    // 99

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share (boss.cpp).

// The charge cue a card repeats: "CONB", the short charge glow, the pose.
void chargeCue(BossManager& b, int pose);
// Ten "IceEnemy" blocks on a circle of 30 around the boss (the caller plays its two sounds first).
void iceRing(const BossManager& b);
// The boss's wander step of d frames.
void drift(double frames);
// "SHOT" and a row of fireballs falling from the top, `spacing` apart across the boss's x +- 400.
void fireballCurtain(const BossManager& b, int spacing);

}  // namespace stage20
