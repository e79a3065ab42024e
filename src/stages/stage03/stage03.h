#pragma once
// Stage type 3: AREA02 flown by team A. Seven waves of fairies, fur balls and crows, then the Harrowe
// sisters, who share the one boss record and take turns (Hesk, then Quillet, then both together).
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Laser;
class Zako;
class BossManager;

namespace stage03 {

// Fills stage type 3's descriptor: roles, kinds, scripted objects, phase table.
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
// The phase table of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();
// The sisters' scripted sprites ("HARROWE1" in the talk, "HARROWE2" in the fight).
std::span<const EffectBehaviour> objects();

// The player's start point, where the sisters' intros put the player back.
inline constexpr double kPlayerStartX = 209.0;
inline constexpr double kPlayerStartY = 404.0;

}  // namespace stage03
