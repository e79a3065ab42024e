#pragma once
// The gameplay draw: one frame of the play in its fixed covering order. It runs exactly once after every
// gameplay update in every mode, since the HUD sparks and the boss aura draw random numbers.
#include <cstdint>

// Animation counter of the boss ripple; restarts with every play.
extern std::int32_t rippleFrame;
void resetGameplayDraw();

// Fills the gameplay draw and FPS hooks of the program frame.
void joinDrawHooks();
