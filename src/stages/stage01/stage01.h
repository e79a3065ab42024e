#pragma once
// Stage type 1 (AREA01, team A): the waves of fairies and fur balls, Lumbri Glimmerfly as mid-boss and boss
// (both laps and the overdrive card "「ルミネフォートレス」"), her searching lights. The core reaches it
// through the stage type's descriptor (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage01 {

// Fills stage type 1's descriptor: roles, kinds, scripted objects, phase table.
void registerPackage();

// The role functions. The per-record ones run a record by its kind (the pools find the behaviour once, at
// the add, from the kind tables below).
void stageScript();
void enemyUpdate(Zako& z);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);
void bossBattle(BossManager& boss);

std::span<const BulletKind> bulletKinds();
std::span<const LaserKind> laserKinds();
std::span<const EnemyKind> enemyKinds();
// The boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();
// The searching lights "LIGHT1", "LIGHT2" and "LIGHT3".
std::span<const EffectBehaviour> objects();

// The fortress card's rotation: false while its fans turn forward between volleys.
bool overdriveTurnsBack();

}  // namespace stage01
