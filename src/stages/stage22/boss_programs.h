#pragma once
// The attack programs of Vexley's phases, named by the rows of the phase table (boss.cpp) and played by the
// phase runner, and the pieces they share. In the programs f is bossManager.phaseFrame as the program finds
// it; each program counts it itself. A start step gives the work values of the intro's end.
#include "core/boss.h"
#include "frame/random.h"
#include "stages/common/phase_runner.h"

namespace stage22 {

using stage::PhaseDef;

// The programs both laps play (programs.cpp), each reading its lap's values from the row's lap: the drum
// volleys of phases 18, 16, 14 and 12, phases 17 to 4 but 10 and 11's programs, and the practice-only card
// 100 (lap 2's phase 6 with one snake).
void startDrumVolley(BossManager& b, const PhaseDef& p);
void drumVolley(BossManager& b, const PhaseDef& p);
void start17(BossManager& b, const PhaseDef& p);
void phase17(BossManager& b, const PhaseDef& p);
void phase15(BossManager& b, const PhaseDef& p);
void start13(BossManager& b, const PhaseDef& p);
void phase13(BossManager& b, const PhaseDef& p);
void start11(BossManager& b, const PhaseDef& p);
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
void phase100(BossManager& b, const PhaseDef& p);

// The programs whose steps differ by lap: lap 1's in lap1.cpp, lap 2's and the practice-only card 99 in
// lap2.cpp, phase 2 in last_card.cpp.
namespace firstLap {
void phase10(BossManager& b, const PhaseDef& p);
void phase11(BossManager& b, const PhaseDef& p);
void phase2(BossManager& b, const PhaseDef& p);
}  // namespace firstLap
namespace secondLap {
void start10(BossManager& b, const PhaseDef& p);
void phase10(BossManager& b, const PhaseDef& p);
void phase11(BossManager& b, const PhaseDef& p);
void phase2(BossManager& b, const PhaseDef& p);
void start99(BossManager& b, const PhaseDef& p);
void phase99(BossManager& b, const PhaseDef& p);
}  // namespace secondLap

// Both laps: phase 3's energy balls and jamming laser; the last card's start.
void phase3(BossManager& b, const PhaseDef& p);
void startLastCard(BossManager& b, const PhaseDef& p);

// ---------------------------------------------------------------------------------------------------------
// Pieces several programs share (boss.cpp).

double playerX();
double playerY();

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
// The screen framed and the camera closing in on the player (phases 17 and 99).
void closeIn();
// Five drones of a key, added with (x, y) and their first angles 72 degrees apart from `firstAngle` (the
// drones around the centre read x as their radius and y as their turn in degrees a frame).
void drones(const char* key, double x, double y, int firstAngle);
// The timed cards' lamps: a row along the top that watches the player's x, a column down the left that
// watches its y.
void lamps();

// ---------------------------------------------------------------------------------------------------------
// Pieces of the programs each lap writes its own way (programs.cpp).

// Phase 11's gimbal: at 120 "UFO", the player put on the gimbal, the ring around it (lap 1 also draws its
// guide rings) and the flush; the steering from 121; the short charge at 180.
void gimbalOpening(BossManager& b, int f, bool guideRings);
// Phase 11's petal fans from frame `from` on: the first 60 frames of every 180, a fan every 4 frames that
// curls one way, then the other.
void petalFans(BossManager& b, int f, int from);
// Phase 10's matrix: the player's shot off at 60, the lamps at 120.
void matrixOpening(int f);
// "BELL" and two pairs of three-way fans curling out from `angle` (a work value), which then turns 22.5.
void matrixFans(const BossManager& b, double& angle);
// "UFO", a flush, and the player out of sight.
void playerVanishes();
// A scale of the matrix's stream (a bullet, or a fan of them), set off along `angle`: still, speeding up to
// 4, with hit radius 1.8.
template <class Params>
Params streamScale(Params p, double angle) {
    p.speed = 0;
    p.speedLimit = 4;
    p.angle = angle;
    p.fadeFrames = 5;
    p.acceleration = 0.01;
    p.hitRadius = 1.7999999999999998;
    p.grazeRadius = 2.6999999999999997;
    return p;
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
