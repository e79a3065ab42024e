#pragma once
// Stage type 6: AREA03 flown by team B. Rabbit waves, a homing wave whose spawn point travels along the field
// edge, Hopsley Nubbi as the mid-boss (she leaves after a talk), then Evermoor Lunessa: star non-spells, the
// key-trap card whose orbs fire while the player holds a sideways key, the arm card, the laser-grid last card
// and the overdrive. Its card backgrounds are the core's family of paired sets (traits).
#include "stages/common/package.h"

namespace stage06 {

#include "stages/common/package_functions.inc"

// The travelling spawn point of the homing waves: one step after a spawn, by the wave's rule (stage work 0 to
// 2 hold x - 32, the side or direction, and y - 16 for the circuit).
enum class Sweep { Top32, Top16, Circuit };
void stepSpawnPoint(Sweep rule);

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/lunessa04.png";

}  // namespace stage06
