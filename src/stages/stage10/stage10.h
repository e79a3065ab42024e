#pragma once
// Stage type 10: AREA05 flown by team B. Robot waves from the top and the bottom edge, orbs that eat shots,
// the mid-boss "Devazuzu" in three non-spells, then Stripewell Tigrane: laser non-spells, warning lines that
// flare into beams and burst, beams that break on white bullets or bend at moving borders, curtains of
// parallel beams and a breathing sphere. The core reaches it through the stage type's descriptor
// (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;
struct EffectBehaviour;

namespace stage10 {

// Fills stage type 10's descriptor: roles, kinds, scripted objects, phase table. Its backgrounds are the
// core's.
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
// The shot-eating orb, the beam roots, the borders and the sphere.
std::span<const EffectBehaviour> objects();
// The phases of the mid-boss and the boss, both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The area theme's music-room entry (also the music title shown at clock 60).
inline constexpr int kMusicRoomEntry = 1;

// Boss work values the other roles read: the sphere's radius (the last card) and the swing of the borders
// (lap 2's fourth phase).
inline constexpr int kSphereWork = 0;
inline constexpr int kBorderWork = 2;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/tigrane05.png";

}  // namespace stage10
