#pragma once
// Stage type 5: AREA03 flown by team A. Gunners, laser turrets and wall crawlers under tracking cannons and
// trip-wire lasers, two mid-bosses ("Devazuzu" and "Interceptor"), then Ripplan Kalvo, whose spell cards flood
// the field: the player's air runs out under water. The core reaches it through the stage type's descriptor
// (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;
struct EffectBehaviour;

namespace stage05 {

// Fills stage type 5's descriptor: roles, kinds, scripted objects, phase table. Its backgrounds are the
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
// The tracking cannons "TUIBI", the floods and the air bubbles.
std::span<const EffectBehaviour> objects();
// The phases of the mid-bosses and the boss, both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The area theme's music-room entry.
inline constexpr int kMusicRoomEntry = 9;

// Stage work values: the trip flags of the sensor wires (intParam 0 vertical, else horizontal).
inline constexpr int kVerticalTripFlag = 3;
inline constexpr int kHorizontalTripFlag = 4;

// Boss work values the other roles read: the player's air while a flood runs a card (0 to 100) and the
// overdrive card's dive depth (0 to 1060).
inline constexpr int kAirWork = 1;
inline constexpr int kDepthWork = 3;

// Picture of the overdrive card's cut-in.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/kalvo05.png";

}  // namespace stage05
