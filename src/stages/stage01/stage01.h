#pragma once
// Stage type 1 (AREA01, team A): the waves of fairies and fur balls, Lumbri Glimmerfly as mid-boss and boss
// (both laps and the overdrive card "「ルミネフォートレス」"), her searching lights.
#include "stages/common/package.h"

namespace stage01 {

#include "stages/common/package_functions.inc"
// objects(): the searching lights "LIGHT1", "LIGHT2" and "LIGHT3".

// The fortress card's rotation: false while its fans turn forward between volleys.
bool overdriveTurnsBack();
// The package's state (the rotation above): back to a play start's, and its play-hash value.
void resetState();
std::uint64_t hashState();

}  // namespace stage01
