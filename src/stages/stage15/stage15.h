#pragma once
// Stage type 15: the final area flown by team A. The tower climb in fog, the mid-boss Ripplan Kalvo, the boss
// Delmarch Solvine with her mosaic, wrapping-laser and survival cards, then the ending talk and the staff
// roll (stages/common/ending.h, staff_roll.h).
//
// The files: script.cpp (the timeline), background.cpp (the tower, the second look and the card
// backgrounds), enemies.cpp, bullets.cpp (bullet and laser kinds), boss.cpp (the phase table), the attack
// programs behind boss_programs.h (midboss.cpp the mid-boss's; boss_first.cpp, boss_middle.cpp and
// boss_last.cpp the boss's, by cards), objects.cpp (the scripted objects).
#include "core/effect.h"
#include "stages/common/package.h"

namespace stage15 {

#include "stages/common/package_functions.inc"

// What the scripted objects keep outside their records: the mosaic pass's shader, loaded once (0: not yet).
struct ObjectState {
    int mosaicShader = 0;
};
extern ObjectState objectState;

// The backgrounds the package draws itself (background.cpp).
void stageBackground();
void spellBackground();

// What the backgrounds keep outside the records. The camera heights and tower turns (a story pair and a
// practice pair) and the boss card's two sideways scrolls run on from play to play: they only move the
// pictures. The load latches of the second look are reset at every play start, so each play loads it once at
// its load point.
struct BackgroundState {
    double storyHeight = 160.0, storyTurn = 0.0;
    double practiceHeight = 160.0, practiceTurn = 0.0;
    double slideA = 0.0, slideB = 0.0;
    bool secondLookLoaded = false;
    bool practiceLookLoaded = false;
};
extern BackgroundState backgroundState;

// The package's state outside the pooled records: reset at play start, hashed with the play.
void resetState();
std::uint64_t hashState();

// The scripted objects one by one (tests run single records through them).
void mineCircle(Effect& e);     // "MINEC"
void mosaic(Effect& e);         // "MOSAIC"
void target(Effect& e);         // "TARGET"
void areaEdge(Effect& e);       // "AREAEDGE"
void point(Effect& e);          // "POINT"
void darkness(Effect& e);       // "DARKR"
void holeRing(Effect& e);       // "BHOLLB", "BHOLLR"
void movedHitPoint(Effect& e);  // "ATARI"
void apparatus(Effect& e);      // "SOLVINEEFFECT"
void jet(Effect& e);            // "JET"

// Where a moved hit point stands, by its pattern (0 to 4; others: nil), frame f and phase p, around the
// player at (px, py); the overdrive card has a table of its own.
bool movedHitPointAt(int pattern, int f, int p, double px, double py, bool overdrive, bool lap2, double& x,
                     double& y);

}  // namespace stage15
