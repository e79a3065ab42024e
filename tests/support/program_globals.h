// The program's global objects back to their start-up values between tests: the input (its replay stopped
// first), the frame, the front end, sound, the picture registry, the hooks, the screen transitions, the stage,
// the status, the pause menu, the handed-over pictures and the player's team.
#pragma once

void resetProgramGlobals();
