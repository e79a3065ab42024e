#pragma once
// The steps of the mid-boss's and the boss's phases of stage type 12, named by the rows of the phase table
// (boss.cpp) and played by the phase runner. In the attack programs f is bossManager.phaseFrame; each
// program counts it itself.
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage12 {

using stage::PhaseDef;

// Mid-boss (boss.cpp).
void midAimedFans(BossManager& b, const PhaseDef& p);       // phase 3, lap 1
void midPincers(BossManager& b, const PhaseDef& p);         // phase 3, lap 2
void midStreams(BossManager& b, const PhaseDef& p);         // phase 2, lap 1
void midFiveWayStreams(BossManager& b, const PhaseDef& p);  // phase 2, lap 2
void midWalls(BossManager& b, const PhaseDef& p);           // phase 1

// Boss phases 8 to 6 (boss_drums.cpp).
void shellFans(BossManager& b, const PhaseDef& p);  // phase 8
void drumCardStart(BossManager& b, const PhaseDef& p);
void drumCard(BossManager& b, const PhaseDef& p);        // phase 7
void shellsAndNotes(BossManager& b, const PhaseDef& p);  // phase 6

// Phases 5 and 4 (boss_machines.cpp).
void thunderDeclared(BossManager& b, const PhaseDef& p);
void thunderMachine(BossManager& b, const PhaseDef& p);  // phase 5, lap 1
void survivalDeclared(BossManager& b, const PhaseDef& p);
void drumMaster(BossManager& b, const PhaseDef& p);  // phase 5, lap 2 (survival)
void survivalEnd(BossManager& b, const PhaseDef& p);
void shellFanRings(BossManager& b, const PhaseDef& p);  // phase 4

// Phases 3 and 2 (boss_rhythm.cpp).
void rhythmCard(BossManager& b, const PhaseDef& p);    // phase 3 (ends by stage::endCardTwice)
void tripleShells(BossManager& b, const PhaseDef& p);  // phase 2

// Phase 1 and the overdrive card (boss_lightning.cpp).
void lightningStart(BossManager& b, const PhaseDef& p);
void lightningCard(BossManager& b, const PhaseDef& p);  // phase 1
void overdriveStart(BossManager& b, const PhaseDef& p);
void overdriveBox(BossManager& b, const PhaseDef& p);  // 99

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share.

// The wander switch: work[5] turns the wandering on and off with periods a and b of work[4], and while it is
// on the boss wanders away from the player (the mid-boss also shows its wandering pose, sprite mode 6). The
// caller counts work[4].
void wanderSwitch(BossManager& b, int a, int bPeriod, double speed, int frames, bool midBoss);

// "SLASER" and the four wall lasers of the box (the machine card and the overdrive card).
void wallBox();

// The balls of the box cards: on the counts 0, spacing, 2 spacing ... of work[3] (one count a frame), "DON"
// and a ball from the boss along the next free direction r of `used` (entries 0 to last), drawn until a free
// one comes up; work[0] = r and work[1] = its angle, first + step r degrees.
struct BallRule {
    const char* image;
    const char* kind;
    bool* used;
    int last;
    int spacing;
    double first, step;
};
void launchBall(BossManager& b, const BallRule& rule);

}  // namespace stage12
