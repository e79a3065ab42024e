#pragma once
// Stage type 11: AREA06 flown by team A. Three long rabbit waves (the third sways across the top in single
// precision), Hopsley Nubbi as the mid-boss with her talk, then Vossa: saw tracks, colour bombs, the soldering
// press that bakes bullets, and the cards that draw the field magnified and turned. The core reaches it through
// the stage type's descriptor (registerPackage); tests call the functions directly as well. Its card
// backgrounds are the core's family of paired sets (traits).
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage11 {

// Fills stage type 11's descriptor: roles, kinds, phase table.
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
// The scripted objects (effect keys) of the boss's phases.
std::span<const EffectBehaviour> objects();
// The mid-boss's and the boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The third wave's sway: the x of its top spawns at wave count c.
int swayX(int c);

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/vossa03.png";

}  // namespace stage11
