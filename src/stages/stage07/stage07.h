#pragma once
// Stage type 7: AREA04 flown by team A. The rival team's fairy and orb waves (area 4's timeline), the
// mid-boss Mirel with her echo frames, then the pair Valka and Prunia: one boss record whose picture switches
// between the two, and a partner played by a small-enemy record that shields, mirrors, circles and fires,
// talking with the battle through the boss's work values. The role functions are reached through the core's
// role table (registerStage07); tests call them directly as well.

#include <span>

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage07 {

void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);

// The scripted objects: the sound pictures of the mid-boss ("TRANS", "SCALE1", "SCALE2") and Prunia's glowing
// forms ("PRUNIAS", "PRUNIAM"); area 4's "SETSHOT" with them.
void registerObjects();

// The boss's work values the partners and bullets read while a puppet card runs (phases 3 and 99): the mode
// (1 while Valka comes down to the fallen partner), where the partner fell, and the signal that lifts her.
inline constexpr int kModeWork = 0;
inline constexpr int kFallenXWork = 1;
inline constexpr int kFallenYWork = 2;
inline constexpr int kRiseWork = 3;
// The mid-boss's pictures: the band's edges (non-spell) or the echo picture's half width and half height
// (card), and the cycle signals on which the bullets take their places again.
inline constexpr int kBandTopWork = 0;
inline constexpr int kBandBottomWork = 1;
inline constexpr int kBandRestartWork = 5;
inline constexpr int kEchoHalfWidthWork = 0;
inline constexpr int kEchoHalfHeightWork = 1;
inline constexpr int kCycleRestartWork = 4;

// Pictures of the overdrive card's three portraits: the double cut-in (Mirel, Prunia) and Valka's.
inline constexpr const char* kOverdriveMirel = "GameData/img/player/char/mirel09.png";
inline constexpr const char* kOverdrivePrunia = "GameData/img/player/char/prunia03.png";
inline constexpr const char* kOverdriveValka = "GameData/img/player/char/valka06.png";

// The partner objects (small-enemy kinds of this stage type); true when the kind is one of them.
bool partnerUpdate(Zako& z);

// Bullet kinds of this stage type beyond area 4's shared ones.
void bandBullet(Bullet& b);   // "MUSIcalcManager"
void echoFrameBullet(Bullet& b);  // "MUSIC"
void creeper(Bullet& b);      // "ZOMBIE"
void auraOrb(Bullet& b);      // "AULA"
void wallBullet(Bullet& b);   // "WALL"
void echoReturn(Bullet& b);   // "ECHO"
void taoLaser(Laser& l);      // "TAO"

}  // namespace stage07
