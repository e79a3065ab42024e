#pragma once
// Stage type 11: AREA06 flown by team A. Three long rabbit waves (the third sways across the top in single
// precision), Hopsley Nubbi as the mid-boss with her talk, then Vossa: saw tracks, colour bombs, the
// soldering press that bakes bullets, and the cards that draw the field magnified and turned. Its card
// backgrounds are the core's family of paired sets (traits).
#include "stages/common/package.h"

namespace stage11 {

#include "stages/common/package_functions.inc"

// Merging rings find their partner through a grid of the partners' positions kept over each update pass (on,
// the default) or by a walk of the whole pool; both choose the same partner, which the tests check.
void useMergeGrid(bool on);

// The third wave's sway: the x of its top spawns at wave count c.
int swayX(int c);

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/vossa03.png";

}  // namespace stage11
