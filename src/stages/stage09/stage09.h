#pragma once
// Stage type 9: AREA05 flown by team A. Two long waves of charm throwers, mines, fan shooters and gunships,
// then Ashgrove no Pyrrel without a mid-boss: ten phases in which she leaves the field after every card but
// the last and revives, a fire ring that changes the charms it reaches, and the phoenix, frog and fire-wall
// cards before the mountain of the last card.
#include "stages/common/package.h"

namespace stage09 {

#include "stages/common/package_functions.inc"
// objects(): the fire ring, the fire lines and the phoenix with its afterimages.

// Boss work values the charms read: the radius of the fire ring, and of the second ring of lap 2.
inline constexpr int kFireRingWork = 0;
inline constexpr int kSecondRingWork = 7;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/pyrrel02.png";

}  // namespace stage09
