#pragma once
// Stage type 3: AREA02 flown by team A. Seven waves of fairies, fur balls and crows, then the Harrowe
// sisters, who share the one boss record and take turns (Hesk, then Quillet, then both together).
#include "stages/common/package.h"

namespace stage03 {

#include "stages/common/package_functions.inc"
// objects(): the sisters' scripted sprites ("HARROWE1" in the talk, "HARROWE2" in the fight).

// The player's start point, where the sisters' intros put the player back.
inline constexpr double kPlayerStartX = 209.0;
inline constexpr double kPlayerStartY = 404.0;

}  // namespace stage03
