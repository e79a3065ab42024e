#pragma once
// Stage type 6: AREA03 flown by team B. Rabbit waves, a homing wave whose spawn point travels along the field
// edge, Hopsley Nubbi as the mid-boss (she leaves after a talk), then Evermoor Lunessa: star non-spells, the
// key-trap card whose orbs fire while the player holds a sideways key, the arm card, the laser-grid last card
// and the overdrive. The core reaches it through the stage type's descriptor (registerPackage); tests call the
// functions directly as well. Its card backgrounds are the core's family of paired sets (traits).
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage06 {

// Fills stage type 6's descriptor: roles, kinds, phase table.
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
// The mid-boss's and the boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The travelling spawn point of the homing waves: one step after a spawn, by the wave's rule (stage work 0 to
// 2 hold x - 32, the side or direction, and y - 16 for the circuit).
enum class Sweep { Top32, Top16, Circuit };
void stepSpawnPoint(Sweep rule);

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/lunessa04.png";

}  // namespace stage06
