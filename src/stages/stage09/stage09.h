#pragma once
// Stage type 9: AREA05 flown by team A. Two long waves of charm throwers, mines, fan shooters and gunships,
// then Ashgrove no Pyrrel without a mid-boss: ten phases in which she leaves the field after every card but the
// last and revives, a fire ring that changes the charms it reaches, and the phoenix, frog and fire-wall cards
// before the mountain of the last card. The core reaches it through the stage type's descriptor
// (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class BossManager;
struct EffectBehaviour;

namespace stage09 {

// Fills stage type 9's descriptor: roles, kinds, scripted objects, phase table. Its backgrounds are the core's.
void registerPackage();

// The role functions (the per-record ones run a record by its kind).
void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);

std::span<const BulletKind> bulletKinds();
std::span<const EnemyKind> enemyKinds();
// The fire ring, the fire lines and the phoenix with its afterimages.
std::span<const EffectBehaviour> objects();
// The phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The area theme's music-room entry (also the music title shown at clock 60).
inline constexpr int kMusicRoomEntry = 7;

// Boss work values the charms read: the radius of the fire ring, and of the second ring of lap 2.
inline constexpr int kFireRingWork = 0;
inline constexpr int kSecondRingWork = 7;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/pyrrel02.png";

}  // namespace stage09
