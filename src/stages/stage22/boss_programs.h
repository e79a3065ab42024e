#pragma once
// The attack programs of Vexley's phases, named by the rows of the phase table (boss.cpp) and played by the
// phase runner, and the pieces they share. In the programs f is bossManager.phaseFrame as the program finds
// it; each program counts it itself. A start step gives the work values of the intro's end.
#include "core/boss.h"
#include "frame/random.h"
#include "stages/common/phase_runner.h"

namespace stage22 {

using stage::PhaseDef;

// Lap 1 (lap1.cpp; phase 2 in last_card.cpp).
namespace firstLap {
void start18(BossManager& b, const PhaseDef& p);
void phase18(BossManager& b, const PhaseDef& p);
void start17(BossManager& b, const PhaseDef& p);
void phase17(BossManager& b, const PhaseDef& p);
void start16(BossManager& b, const PhaseDef& p);
void phase16(BossManager& b, const PhaseDef& p);
void phase15(BossManager& b, const PhaseDef& p);
void start14(BossManager& b, const PhaseDef& p);
void phase14(BossManager& b, const PhaseDef& p);
void start13(BossManager& b, const PhaseDef& p);
void phase13(BossManager& b, const PhaseDef& p);
void start12(BossManager& b, const PhaseDef& p);
void phase12(BossManager& b, const PhaseDef& p);
void start11(BossManager& b, const PhaseDef& p);
void phase11(BossManager& b, const PhaseDef& p);
inline constexpr auto& start10 = stage::plainPoseRandomDirection;
void phase10(BossManager& b, const PhaseDef& p);
void start9(BossManager& b, const PhaseDef& p);
void phase9(BossManager& b, const PhaseDef& p);
inline constexpr auto& start8 = stage::randomDirection;
void phase8(BossManager& b, const PhaseDef& p);
void start7(BossManager& b, const PhaseDef& p);
void phase7(BossManager& b, const PhaseDef& p);
void phase6(BossManager& b, const PhaseDef& p);
void start5(BossManager& b, const PhaseDef& p);
void phase5(BossManager& b, const PhaseDef& p);
void phase4(BossManager& b, const PhaseDef& p);
void phase2(BossManager& b, const PhaseDef& p);
}  // namespace firstLap

// Lap 2 (lap2.cpp; phase 2 in last_card.cpp) and the practice-only cards 99 and 100 (lap2.cpp).
namespace secondLap {
void start18(BossManager& b, const PhaseDef& p);
void phase18(BossManager& b, const PhaseDef& p);
void start17(BossManager& b, const PhaseDef& p);
void phase17(BossManager& b, const PhaseDef& p);
void start16(BossManager& b, const PhaseDef& p);
void phase16(BossManager& b, const PhaseDef& p);
void phase15(BossManager& b, const PhaseDef& p);
void start14(BossManager& b, const PhaseDef& p);
void phase14(BossManager& b, const PhaseDef& p);
void start13(BossManager& b, const PhaseDef& p);
void phase13(BossManager& b, const PhaseDef& p);
void start12(BossManager& b, const PhaseDef& p);
void phase12(BossManager& b, const PhaseDef& p);
void start11(BossManager& b, const PhaseDef& p);
void phase11(BossManager& b, const PhaseDef& p);
void start10(BossManager& b, const PhaseDef& p);
void phase10(BossManager& b, const PhaseDef& p);
void start9(BossManager& b, const PhaseDef& p);
void phase9(BossManager& b, const PhaseDef& p);
void start8(BossManager& b, const PhaseDef& p);
void phase8(BossManager& b, const PhaseDef& p);
void start7(BossManager& b, const PhaseDef& p);
void phase7(BossManager& b, const PhaseDef& p);
void phase6(BossManager& b, const PhaseDef& p);
void start5(BossManager& b, const PhaseDef& p);
void phase5(BossManager& b, const PhaseDef& p);
void phase4(BossManager& b, const PhaseDef& p);
void phase2(BossManager& b, const PhaseDef& p);
void start99(BossManager& b, const PhaseDef& p);
void phase99(BossManager& b, const PhaseDef& p);
void phase100(BossManager& b, const PhaseDef& p);
}  // namespace secondLap

// Both laps: phase 3's energy balls and jamming laser; the intro ends that only draw a direction; the last
// card's start.
void phase3(BossManager& b, const PhaseDef& p);
inline constexpr auto& startPose0 = stage::plainPose;
inline constexpr auto& startRandomDirection = stage::randomDirection;
void startLastCard(BossManager& b, const PhaseDef& p);

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share (boss.cpp).

double playerX();
double playerY();

// A warp: "LVUN", the warp flash where the boss stands, the boss at (x, y), the flash again there; the
// warp flash alone, at (x, y).
using stage::warpFlash;
using stage::warpTo;
// "LVUN", the player's spot kept in work[4] and work[5], and the target mark on it.
void targetMark(BossManager& b);
// "BVUN" and a ring of "STOP" bullets around the marked spot that vanish after `life` frames.
void stopRing(const BossManager& b, int count, int angleStep, double radius, int life);
// The hide-and-reappear clock on work[7]: at 300 the boss warps away off the field (y -9999), at 360 it
// comes back above the player (or, while work[6] is 0 and `randomSpot` is set, at a random x) at a random
// height, work[6] turned over; 420 frames a cycle.
void hideCycle(BossManager& b, bool randomSpot);
// The gimbal: the direction rows steer the player on a circle around (224, 240) (work[0] its angle in
// degrees, work[1] its radius, held to 50..180 a step at a time), then the player is put on it.
void placeOnGimbal(const BossManager& b);
void steerGimbal(BossManager& b);
// The charge's first stage where a program plays it itself ("CONB", the long glow), and its second ("CONS",
// the short glow).
inline constexpr auto& chargeRelease = stage::shortCharge;
// The screen framed and the camera closing in on the player (phases 17 and 99).
void closeIn();
// Five drones of a key, added with (x, y) and their first angles 72 degrees apart from `firstAngle` (the
// drones around the centre read x as their radius and y as their turn in degrees a frame).
void drones(const char* key, double x, double y, int firstAngle);
// The timed cards' lamps: a row along the top that watches the player's x, a column down the left that
// watches its y.
void lamps();

// A drum curtain: the boss touchable, work[0] a column offset 0..16 and work[2] a phase 0..360 drawn, the
// column maker called for every column i < work[1] at its x (the sum as each lap writes it), then work[3]
// turned over.
double drumColumnX(const BossManager& b, int i);
template <class Column>
void drumCurtain(BossManager& b, Column&& column) {
    b.invulnerable = false;
    b.work[0] = randomInt(16);
    b.work[2] = randomInt(360);
    for (int i = 0; i < b.work[1]; ++i) column(i, drumColumnX(b, i));
    b.work[3] = 1 - b.work[3];
}

// ---------------------------------------------------------------------------------------------------------
// The last card's run (last_card.cpp).

// A window of the run: from..to, a 30-frame move towards (x, y). Lap 2 takes the angle to the player at the
// start of the windows that aim. The laser dashes fire narrowing rings and mines of wait 30, the bomb dashes
// mines of wait 90 (and lap 2's form B with its acceleration).
struct Dash {
    int from, to;
    double x, y;
    bool aims;
    bool laserDash;
    bool bombDash;
    double formB;
};
// The window of a frame, or null.
const Dash* dashAt(int frame);

}  // namespace stage22
