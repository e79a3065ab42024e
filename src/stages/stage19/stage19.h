#pragma once
// Stage type 19: the third boss challenge, Haverel Umbrette. Balls that grow or shrink with the damage done,
// a lattice of bouncing scales under falling colour tiles that set their speed, a corridor of pulsing
// streams, wine glasses, tyres and lorries thrown out of the distance in a 3-D view, and barrier cards
// fought against a hidden boss whose magic circles lay out bullets that stand until a bell.
#include "stages/common/package.h"

class BossManager;

namespace stage19 {

#include "stages/common/package_functions.inc"

// The bell flag of the barrier cards (the boss's work[7]): the barrier bullets leave once it is 1.
inline constexpr int kBellFlag = 7;

}  // namespace stage19
