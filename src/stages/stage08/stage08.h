#pragma once
// Stage type 8: AREA04 flown by team B. Area 4's waves with five differences, the mid-boss Tavi with her
// dashes and blood rings, then Haverel Oruse: raids across the field, talismans that wait for a signal, two
// survival cards whose poison stones punish standing among bullets, and an overdrive card Tavi fights in.
#include "stages/common/package.h"

namespace stage08 {

#include "stages/common/package_functions.inc"
// objects(): the poison of the survival cards ("POISONS"), and area 4's "SETSHOT".

// The boss's work values its bullets read: the talisman release and the stones' clock (work 0), and the
// blood rings' trigger (work 2).
inline constexpr int kReleaseWork = 0;
inline constexpr int kStoneClockWork = 0;
inline constexpr int kBloodTriggerWork = 2;

// Pictures of the overdrive card's double cut-in.
inline constexpr const char* kOverdriveOruse = "GameData/img/player/char/oruse07.png";
inline constexpr const char* kOverdriveTavi = "GameData/img/player/char/tavi03.png";

// Bullet kinds of this stage type beyond area 4's shared ones.
void bloodRing(Bullet& b);     // "BLOOD"
void talismanSeed(Bullet& b);  // "MANJILP"
void talisman(Bullet& b);      // "MANJILC"
void poisonStone(Bullet& b);   // "STONE"

// The mid-boss fighting beside the boss in the overdrive card ("TAVIOD").
void taviBeside(Zako& z);

}  // namespace stage08
