#pragma once
// Stage type 2: AREA01 flown by team B. The stage script with its four waves and single enemies, the seven
// small-enemy kinds, the boss battle of Sarvo Anchorie (mid-boss and boss, both laps, the overdrive card)
// and the bullet kinds of her water, whirlpool and anchor attacks. Stage type 2 has no laser behaviour; its
// backgrounds are the core's.
#include "stages/common/package.h"

namespace stage02 {

#include "stages/common/package_functions.inc"
// objects(): the anchor's afterimage "ANCHOR".

// Geometry shared by the boss patterns: the two stream arcs, with x-angle p, y-angle q (degrees) and the
// arc offset s; the right arc mirrors the left about x 224 when it takes p' = 180 - p.
double leftArcX(double p, double s);
double rightArcX(double p, double s);
double arcY(double q);

// The whirlpool pull: the player is drawn `step` pixels toward the field centre and turned by `turn`
// radians about it, on even attack frames, unless bombing, dying or invincible. The swaying pull of the
// overdrive takes its turn from boss work[3] instead (and sets the whirlpool turn work[4] with it).
void whirlpoolPull(int t, double step, double turn, bool sway = false);

}  // namespace stage02
