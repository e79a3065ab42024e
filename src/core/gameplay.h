#pragma once
// One frame of play: the update in its fixed order and the stage-type dispatchers.

class Laser;

// One gameplay update (program state 3). Its order is part of the replay format.
void updateGameplay();
// Empties the play pools: small enemies, bullets and lasers, player shots, items, effects.
void clearPlayPools();
// The boss battle of the stage type, then the boss contact test (while the boss is present).
void updateBossBattle();
// The boss's body against the player. (Zako::updateBehaviour runs the enemy's behaviour and ends with its
// contact test; Laser::updateBehaviour runs the laser's behaviour.)
void bossContactTest();
// The beam the core moves itself where a stage type lists it for kind "STRAIGHT" (its package's laser
// behaviour is then never called): the head moves on, and the laser lives 120 frames.
void straightLaser(Laser& laser);

// The stage script of spell practice, which runs instead of the stage type's script while practising.
// Filled by spell practice.
extern void (*practiceStageScriptHook)();

// Test and tool hook: when set, called with the name of each step of the update as it runs.
extern void (*gameplayTraceHook)(const char* step);

// The gameplay draw. It runs exactly once after every update in every mode, since effects and the HUD
// draw random numbers. The full draw fills this hook; until then it is null and nothing is drawn.
extern void (*gameplayDrawHook)();
void drawGameplayFrame();

// The gameplay half of the play start: status, stage, the stage movie and model, the pause menu, the player
// (1 life and 0 bombs in practice), the pools, the idle boss, the talk and the effects, in that order.
void resetPlayObjects();
// The player's pictures of a play start, as the asset manifest hands them over: the character sheets, and
// for team A the option and bomb cells.
void applyTeamSprites(bool teamB);
// The pictures the manifest hands straight to the player, the HUD records and the pause menu at boot.
void handOverImages();
// Fills the program frame's gameplay hooks (update, draw, pools, play start, replay flags).
void joinGameplayHooks();
