#pragma once
// Stage type 7: AREA04 flown by team A. The rival team's fairy and orb waves (area 4's timeline), the
// mid-boss Mirel with her echo frames, then the pair Valka and Prunia: one boss record whose picture switches
// between the two, and a partner played by a small-enemy record that shields, mirrors, circles and fires,
// talking with the battle through the boss's work values.
#include "stages/common/package.h"

namespace stage07 {

#include "stages/common/package_functions.inc"

// The boss's work values the partners read and write while a puppet card runs (phases 3 and 99): the mode
// (1 while Valka comes down to the fallen partner), where the partner fell, and the signal that lifts her.
inline constexpr int kModeWork = 0;
inline constexpr int kFallenXWork = 1;
inline constexpr int kFallenYWork = 2;
inline constexpr int kRiseWork = 3;
// Phase 6 switches the boss record to Prunia's picture once, marking it here.
inline constexpr int kPictureSwitchWork = 5;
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

// The partner objects (small-enemy kinds).
void valka(Zako& z);            // "VALKA", in the boss talk
void pruniaShield(Zako& z);     // "PRUNIA1"
void pruniaPuppet(Zako& z);     // "PRUNIA2"
void pruniaSweeper(Zako& z);    // "PRUNIA3"
void pruniaCircler(Zako& z);    // "PRUNIA4"
void pruniaOverdrive(Zako& z);  // "PRUNIAOD"
void mirel(Zako& z);            // "MIRELOD"
// A partner object of a picture and kind at (x, y), positions truncated.
void addPartner(double x, double y, const char* image, const char* kind);

// Bullet kinds beyond area 4's shared ones (the laser kind "TAO" is the shared turning beam).
void bandBullet(Bullet& b);       // "MUSIcalcManager"
void echoFrameBullet(Bullet& b);  // "MUSIC"
void creeper(Bullet& b);          // "ZOMBIE"
void auraOrb(Bullet& b);          // "AULA"
void wallBullet(Bullet& b);       // "WALL"
void echoReturn(Bullet& b);       // "ECHO"

}  // namespace stage07
