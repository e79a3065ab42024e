#pragma once
// The steps of Glowmaw Ω's phases, named by the rows of the phase table (boss.cpp) and played by the phase
// runner. In the attack programs f is bossManager.phaseFrame and w the boss's work values; each program
// counts f itself.
#include "core/bullet.h"
#include "stages/common/phase_runner.h"
#include "stages/common/stage_common.h"

class BossManager;

namespace stage16 {

using stage::PhaseDef;

// Phases 15 to 12 (boss_first.cpp).
void bombRings(BossManager& b, const PhaseDef& p);      // 15
void dutyStart(BossManager& b, const PhaseDef& p);      // 14
void dutyRatio(BossManager& b, const PhaseDef& p);      // 14
void stopAndGoFans(BossManager& b, const PhaseDef& p);  // 13
void rainyElevator(BossManager& b, const PhaseDef& p);  // 12

// Phases 11 to 8 (boss_middle.cpp).
void miniBombStart(BossManager& b, const PhaseDef& p);  // 11
void miniBombs(BossManager& b, const PhaseDef& p);      // 11
void windCard(BossManager& b, const PhaseDef& p);       // 10
void zigzagFans(BossManager& b, const PhaseDef& p);     // 9
void factoryStart(BossManager& b, const PhaseDef& p);   // 8
void factory(BossManager& b, const PhaseDef& p);        // 8

// Phases 7 to 4 (boss_middle.cpp).
void bombCircleStart(BossManager& b, const PhaseDef& p);  // 7
void bombCircles(BossManager& b, const PhaseDef& p);      // 7
void flickerCard(BossManager& b, const PhaseDef& p);      // 6
void spiralArms(BossManager& b, const PhaseDef& p);       // 5
void evacuationCard(BossManager& b, const PhaseDef& p);   // 4

// Phases 3, 2, 1 and the overdrive card (boss_last.cpp).
void corridorCard(BossManager& b, const PhaseDef& p);  // 3
void cannonCard(BossManager& b, const PhaseDef& p);    // 2
void lastStart(BossManager& b, const PhaseDef& p);     // 1 and 99
void lastCard(BossManager& b, const PhaseDef& p);      // 1 and 99

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share (boss.cpp).

// A bullet (fan) of a picture handle and colour at (x, y), everything else the record's defaults (fade-in 5,
// scale 1).
BulletParams shotAt(int image, int colour, double x, double y);
BulletFanParams fanAt(int image, int colour, double x, double y, int count, int step);
// An effect of the boss's patterns: layer, image and intParam 0 unless given.
void effect(const char* key, int layer, double x, double y, double param, int image = 0);
// The spin every "spin" in the patterns means: spinSprite on, 150 degrees a frame.
using stage::spinning;

}  // namespace stage16
