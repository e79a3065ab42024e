#pragma once
// Tarrick Revette's attack programs and phase steps, named by the phase table (boss.cpp). Each runs on the
// boss record: its frame counter (phaseFrame), its work values w0 to w7 (work[0..7]) and its position.
#include "core/boss.h"
#include "core/bullet.h"
#include "stages/common/phase_runner.h"

namespace stage13 {

using stage::PhaseDef;

// The arrows that fly out, turn back at frame 45 and out again at 90 (kind "REVERSE"): red "HANTENR" or blue
// "HANTENB", speed 3 unless a pattern says otherwise.
BulletRingParams arrowRing(const BossManager& b, bool red, int count, int step);
BulletFanParams arrowFan(const BossManager& b, bool red, int count, int step);

// The mid-boss. Looping streams, rising arrows and wrapping arrows start with stage::plainPoseCounterCleared.
void closingRingsStart(BossManager& b, const PhaseDef& p);
void closingRings(BossManager& b, const PhaseDef& p);
void alternatingFansStart(BossManager& b, const PhaseDef& p);
void alternatingFans(BossManager& b, const PhaseDef& p);
void loopingStreams(BossManager& b, const PhaseDef& p);
void risingArrows(BossManager& b, const PhaseDef& p);

// The boss's non-spells.
void twoRingsStart(BossManager& b, const PhaseDef& p);
void twoRings(BossManager& b, const PhaseDef& p);
void fourWayFansStart(BossManager& b, const PhaseDef& p);
void fourWayFans(BossManager& b, const PhaseDef& p);
void wrappingArrows(BossManager& b, const PhaseDef& p);

// The cards.
void turnOverStart(BossManager& b, const PhaseDef& p);
void turnOver(BossManager& b, const PhaseDef& p);
void invertedSlowStart(BossManager& b, const PhaseDef& p);
void invertedSlow(BossManager& b, const PhaseDef& p);
void invertedSlowEnd(BossManager& b, const PhaseDef& p);
void controlSwapStart(BossManager& b, const PhaseDef& p);
void controlSwap(BossManager& b, const PhaseDef& p);
void finalTurnStart(BossManager& b, const PhaseDef& p);
void finalTurn(BossManager& b, const PhaseDef& p);

}  // namespace stage13
