#pragma once
// The steps of Ripplan Kalvo's and Delmarch Solvine's phases, named by the rows of the phase table (boss.cpp)
// and played by the phase runner. In the programs c is bossManager.phaseFrame; each program counts it itself.
#include "stages/common/phase_runner.h"
#include "stages/common/stage_common.h"

class BossManager;

namespace stage15 {

using stage::PhaseDef;

// The mid-boss (midboss.cpp).
void lattice(BossManager& b, const PhaseDef& p);        // phase 5
void floatingMines(BossManager& b, const PhaseDef& p);  // phase 4
void waveRings(BossManager& b, const PhaseDef& p);      // phase 3
void mosaicCard(BossManager& b, const PhaseDef& p);     // phase 2
void mineField(BossManager& b, const PhaseDef& p);      // phase 1
void mineFieldStart(BossManager& b, const PhaseDef& p);

// The boss's phases 10 to 8 and 4 (boss_first.cpp).
void cornerPairs(BossManager& b, const PhaseDef& p);  // phase 10
void cornerPairsStart(BossManager& b, const PhaseDef& p);
void sniper(BossManager& b, const PhaseDef& p);         // phase 9
void loopingLasers(BossManager& b, const PhaseDef& p);  // phases 8 and 4
void loopingLasersStart(BossManager& b, const PhaseDef& p);

// Phases 7 to 3 (boss_middle.cpp).
void inertialFrame(BossManager& b, const PhaseDef& p);  // phase 7
void inertialFrameStart(BossManager& b, const PhaseDef& p);
void rotatingCross(BossManager& b, const PhaseDef& p);  // phase 6, which starts with stage::randomDirection
void fieldControl(BossManager& b, const PhaseDef& p);   // phase 5
void spiritColumns(BossManager& b, const PhaseDef& p);  // phase 3

// The last cards (boss_last.cpp).
void starCluster(BossManager& b, const PhaseDef& p);  // phase 2
void projection(BossManager& b, const PhaseDef& p);   // phase 1
void overdrive(BossManager& b, const PhaseDef& p);    // 99

// ---------------------------------------------------------------------------------------------------------
// Pieces the programs share (boss.cpp).

// A "WARPBOSS" flash at (x, y) lasting `frames`.
using stage::warpFlash;
// The boss at x = 96 + randomInt(256), then y = 80 + randomInt(yRange), and a flash there.
void landAtRandom(BossManager& b, int yRange, double frames);
// "LVUN", a flash at the boss, then landAtRandom.
void warpAround(BossManager& b, int yRange, double frames);
// "LVUN", a one-second flash at the boss, and the boss out of the field (y = -9999).
void vanish(BossManager& b);
// A sight line along an edge (the walls of phases 9 and 5): drawn thin, widened and made to hit by its kind.
void sightLine(const char* kind, int side, double x, double y, double angle, int segments);

}  // namespace stage15
