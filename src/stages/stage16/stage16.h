#pragma once
// Stage type 16: the final area flown by team B. Robots and orbs that materialise at the field's centre over
// a looping movie under a breathing black cover, a blackout into a still 3-D scene, then Glowmaw Ω's fifteen
// phases (bomb rings, scrolling walls, wind, a pulling corridor, cannons) with extra lives after three of
// them, the ending talk and the staff roll (stages/common/ending.h, staff_roll.h).
#include <cstdint>

#include "core/effect.h"
#include "frame/data_files.h"
#include "stages/common/package.h"
#include "stages/common/themes.h"

namespace stage16 {

#include "stages/common/package_functions.inc"

// The stage background: the movie under its cover in the story's first look, the two-model scene after the
// blackout and in spell practice (background.cpp).
void stageBackground();

// What the background keeps outside the stage record: the movie and the 3-D scene are loaded once per play
// (a stage frame drawn again must not load them twice).
struct BackgroundState {
    bool movieLoaded = false;
    bool sceneLoaded = false;
};
extern BackgroundState backgroundState;
void resetBackgroundState();
std::uint64_t hashBackgroundState();

// The paths of the background, as the game uses them (frame/data_files.h).
inline constexpr const char* kMoviePath = kStage16MoviePath;
inline constexpr const char* kStageModelPath = kStage16StageModelPath;
inline constexpr const char* kMonumentModelPath = kStage16MonumentModelPath;
// The movie starts again from its beginning once it has played this long.
inline constexpr int kMovieLoopMs = 14999;

// The late start of the area music: channel 0 from the stage theme's loop point, faded in over this many
// passes.
inline constexpr int kStageThemeLoopMs = stage::themesOf(16).stageTheme.loopMs;
inline constexpr int kMusicFadeFrames = 360;

// The scripted objects one by one (tests run single records through them).
void chargeMark(Effect& e);      // "PANDB", "PANDBMINI", "PANDBMINIS"
void wallShot(Effect& e);        // "WALLSHOT"
void wallBlock(Effect& e);       // "WBLOCK"
void wallOrb(Effect& e);         // "WALLPRE"
void chainExplosion(Effect& e);  // "EVACEXP", "EVACEXP2"
void wings(Effect& e);           // "OMEGAEFFECT"
void zoneMap(Effect& e);         // "GRAVR"
void fieldBlackout(Effect& e);   // "FACTORYB"
void screenBlackout(Effect& e);  // "BOUT"
void musicStart(Effect& e);      // "BGMC"
// A "BGMC" cut short (the play left during the fade): the music plays at the player's volume again.
void musicStartGone(Effect& e);

// The corridor region of the survival card that holds (x, y): 0 left column, 1 top row, 2 right column,
// 3 bottom row; -1 for none (the block in the middle, or outside the field).
int corridorRegion(double x, double y);

}  // namespace stage16
