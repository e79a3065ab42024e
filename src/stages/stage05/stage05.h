#pragma once
// Stage type 5: AREA03 flown by team A. Gunners, laser turrets and wall crawlers under tracking cannons and
// trip-wire lasers, two mid-bosses ("Devazuzu" and "Interceptor"), then Ripplan Kalvo, whose spell cards
// flood the field: the player's air runs out under water.
#include "stages/common/package.h"

namespace stage05 {

#include "stages/common/package_functions.inc"
// objects(): the tracking cannons "TUIBI", the floods and the air bubbles.

// Stage work values: the trip flags of the sensor wires (intParam 0 vertical, else horizontal).
inline constexpr int kVerticalTripFlag = 3;
inline constexpr int kHorizontalTripFlag = 4;

// Boss work values the other roles read: the player's air while a flood runs a card (0 to 100) and the
// overdrive card's dive depth (0 to 1060).
inline constexpr int kAirWork = 1;
inline constexpr int kDepthWork = 3;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/kalvo05.png";

}  // namespace stage05
