// The program-state machine: boot, front end, play start, gameplay.
// The layers above the frame (gameplay, front end) are reached through programHooks (frame/program_hooks.h).
#pragma once

#include "frame/program_hooks.h"
#include "kit/kit.h"

// One program frame (called once per pass of the frame loop).
void runFrame();
// Program state 0: pad settings, volumes, the front end reset, missing save files created.
void bootSetup();
// Program state 2: resets the play, opens or creates the replay, seeds the generator, reads the hi-score.
// False when a chosen replay is missing or damaged: nothing was reset and the play does not start.
bool initSession();

// The ripple shader loaded at each play start and its quad (drawn by the gameplay draw).
extern int rippleShader;
extern ScreenShaderVertex rippleVertices[4];
