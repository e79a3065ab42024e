#pragma once
// Stage type 4: AREA02 flown by team B. Sunflower, fairy and fur-ball waves, then Hopsley Nubbi with her
// rabbits, bouncing balls and moons. The core reaches it through the stage type's descriptor
// (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage04 {

// Fills stage type 4's descriptor: roles, kinds, phase table. Its backgrounds are the core's.
void registerPackage();

// The role functions (the per-record ones run a record by its kind).
void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);

std::span<const BulletKind> bulletKinds();
std::span<const LaserKind> laserKinds();
std::span<const EnemyKind> enemyKinds();
// The boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/nubbi04.png";

}  // namespace stage04
