#pragma once
// Stage type 4: AREA02 flown by team B. Sunflower, fairy and fur-ball waves, then Hopsley Nubbi with her
// rabbits, bouncing balls and moons.
#include "stages/common/package.h"

namespace stage04 {

#include "stages/common/package_functions.inc"

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/nubbi04.png";

}  // namespace stage04
