#pragma once
// Stage type 15: the final area flown by team A. The tower climb in fog, the mid-boss Ripplan Kalvo, the boss
// Delmarch Solvine with her mosaic, wrapping-laser and survival cards, then the ending talk and the staff
// roll (stages/common/ending.h, staff_roll.h).
//
// Built so far: the scripted objects (objects.cpp). The package is not registered yet: its stage script,
// backgrounds, enemies, bullets, lasers and boss battle are still to come.
#include "stages/common/package.h"

namespace stage15 {

#include "stages/common/package_functions.inc"

// What the scripted objects keep outside their records: the mosaic pass's shader, loaded once (0: not yet).
struct ObjectState {
    int mosaicShader = 0;
};
extern ObjectState objectState;

// The scripted objects one by one (tests run single records through them).
void mineCircle(Effect& e);     // "MINEC"
void mosaic(Effect& e);         // "MOSAIC"
void target(Effect& e);         // "TARGET"
void areaEdge(Effect& e);       // "AREAEDGE"
void point(Effect& e);          // "POINT"
void darkness(Effect& e);       // "DARKR"
void holeRing(Effect& e);       // "BHOLLB", "BHOLLR"
void movedHitPoint(Effect& e);  // "ATARI"
void apparatus(Effect& e);      // "SOLVINEEFFECT"
void jet(Effect& e);            // "JET"

// Where a moved hit point stands, by its pattern (0 to 4; others: nil), frame f and phase p, around the
// player at (px, py); the overdrive card has a table of its own.
bool movedHitPointAt(int pattern, int f, int p, double px, double py, bool overdrive, bool lap2, double& x,
                     double& y);

}  // namespace stage15
