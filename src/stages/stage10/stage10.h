#pragma once
// Stage type 10: AREA05 flown by team B. Robot waves from the top and the bottom edge, orbs that eat shots,
// the mid-boss "Devazuzu" in three non-spells, then Stripewell Tigrane: laser non-spells, warning lines that
// flare into beams and burst, beams that break on white bullets or bend at moving borders, curtains of
// parallel beams and a breathing sphere.
#include "stages/common/package.h"

namespace stage10 {

#include "stages/common/package_functions.inc"
// objects(): the shot-eating orb, the beam roots, the borders and the sphere.

// Boss work values the other roles read: the sphere's radius (the last card) and the swing of the borders
// (lap 2's fourth phase).
inline constexpr int kSphereWork = 0;
inline constexpr int kBorderWork = 2;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/tigrane05.png";

}  // namespace stage10
