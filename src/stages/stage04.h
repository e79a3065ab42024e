#pragma once
// Stage type 4: AREA02 flown by team B. Sunflower, fairy and fur-ball waves, then Hopsley Nubbi with her
// rabbits, bouncing balls and moons. The role functions are reached through the core's role table
// (registerStage04); tests call them directly as well.

#include <span>

#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage04 {

void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);

// The boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/nubbi04.png";

}  // namespace stage04
