#pragma once
// Stage type 8: AREA04 flown by team B. Area 4's waves with five differences, the mid-boss Tavi with her
// dashes and blood rings, then Haverel Oruse: raids across the field, talismans that wait for a signal, two
// survival cards whose poison stones punish standing among bullets, and an overdrive card Tavi fights in.
// The core reaches it through the stage type's descriptor (registerPackage); tests call the functions
// directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage08 {

// Fills stage type 8's descriptor: roles, kinds, scripted objects, phase table. Its backgrounds are the
// core's (the card backgrounds of area 4 are one family with area 3's).
void registerPackage();

// The role functions (the per-record ones run a record by its kind). The stage type has no lasers.
void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);

std::span<const BulletKind> bulletKinds();
std::span<const EnemyKind> enemyKinds();
// The scripted objects: the poison of the survival cards ("POISONS"), and area 4's "SETSHOT".
std::span<const EffectBehaviour> objects();
// The phases of the mid-boss and the boss, both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The boss's work values its bullets read: the talisman release and the stones' clock (work 0), and the
// blood rings' trigger (work 2).
inline constexpr int kReleaseWork = 0;
inline constexpr int kStoneClockWork = 0;
inline constexpr int kBloodTriggerWork = 2;

// Pictures of the overdrive card's double cut-in.
inline constexpr const char* kOverdriveOruse = "GameData/img/player/char/oruse07.png";
inline constexpr const char* kOverdriveTavi = "GameData/img/player/char/tavi03.png";

// Bullet kinds of this stage type beyond area 4's shared ones.
void bloodRing(Bullet& b);     // "BLOOD"
void talismanSeed(Bullet& b);  // "MANJILP"
void talisman(Bullet& b);      // "MANJILC"
void poisonStone(Bullet& b);   // "STONE"

// The mid-boss fighting beside the boss in the overdrive card ("TAVIOD").
void taviBeside(Zako& z);

}  // namespace stage08
