#pragma once
// The steps of the mid-boss's and the boss's phases of stage type 14, named by the rows of the phase table
// (boss.cpp) and played by the phase runner. In the attack programs f is bossManager.phaseFrame; each
// program counts it itself.
#include "core/bullet.h"
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage14 {

using stage::PhaseDef;

// Mid-boss (boss.cpp).
void swayingSpray(BossManager& b, const PhaseDef& p);  // phase 5
void virusCard(BossManager& b, const PhaseDef& p);     // phase 4
void crossingFans(BossManager& b, const PhaseDef& p);  // phase 3
void mustardCard(BossManager& b, const PhaseDef& p);   // phase 2

// Boss phases 8 to 5 (boss_heads.cpp).
void headRings(BossManager& b, const PhaseDef& p);    // phase 8
void cameraHead(BossManager& b, const PhaseDef& p);   // phase 7
void headStream(BossManager& b, const PhaseDef& p);   // phase 6
void flyingHeads(BossManager& b, const PhaseDef& p);  // phase 5

// The duo finale (boss_duo.cpp).
void duoTalkBeat(BossManager& b, const PhaseDef& p);
void duoStart(BossManager& b, const PhaseDef& p);
void headCircle(BossManager& b, const PhaseDef& p);       // phase 4
void guardingHeads(BossManager& b, const PhaseDef& p);    // phase 3
void headRingsWander(BossManager& b, const PhaseDef& p);  // phase 2
void skyGuards(BossManager& b, const PhaseDef& p);        // phase 1
void alterEgoCard(BossManager& b, const PhaseDef& p);     // 99
// The partner a duo card brings in spell practice (card 99: always), at the boss's position.
void partnerForPractice(BossManager& b, const PhaseDef& p);
void partnerForOverdrive(BossManager& b, const PhaseDef& p);

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share.

// A bullet (fan) of the boss's patterns: the picture by key and its colour index, at the boss, everything
// else the record's defaults.
BulletParams bossShot(const BossManager& b, const char* key, int colour);
BulletFanParams bossFan(const BossManager& b, const char* key, int colour);

// A flying head: an invisible mover (no picture, uncancellable, not grazeable, no radii) that drops the trail
// bullets of its kind. `first` gives the head speed limit -1 (the first of a ring: its trail clicks).
BulletParams headBullet(const char* kind, int colour, int number, double x, double y, double angle,
                        double speedLimit);
// The head of a stream: speed limit -1 when the angle is a whole turn.
double streamLimit(double angle);

// The head effects a card sends out from above the boss (`count` of them, the i-th with i x step degrees in
// single precision as its parameter); the boss shows her headless picture from then on.
void sendHeads(BossManager& b, const char* key, int count, int stepDegrees);

// The stop-and-go fans of the normal attacks: K fans of m, the k-th at speed k.
struct StopFans {
    int fans, bullets, step;
    double start, speedLimit;
};
void stopAndGoFans(const BossManager& b, const StopFans& s);

// A head card's end: the card's usual end (or the given one), then the boss's own picture back.
void endHeadCard(BossManager& b, const PhaseDef& p);
void endHeadCardTwice(BossManager& b, const PhaseDef& p);
void endLastHeadCard(BossManager& b, const PhaseDef& p);

}  // namespace stage14
