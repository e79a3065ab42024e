#pragma once
// Stage type 13: AREA07 flown by team A. Ghost, robot, fairy and charm waves with fireworks, then Tarrick
// Revette as mid-boss and boss: arrows that turn back on themselves, bullets that wrap round the field, the
// field turned over with its bullets gliding to their mirrored points, the slow movement inverted, a card in
// which the keys steer the boss while the ship is held in the middle, and the field picture turned over.
// It draws its own card background (four layers).
#include "stages/common/package.h"

namespace stage13 {

#include "stages/common/package_functions.inc"

// The card background: the black field while the boss is neither the mid-boss nor the boss, else the four
// layers with their two scrolls.
void spellBackground();

// The overdrive card's cut-in picture.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/revette02.png";

}  // namespace stage13
