// The program's global state back to what a fresh process holds, so that a run in a process that ran others
// before (a tool's next play, a test after other tests) starts from what the program starts from.
#pragma once

// Resets the input (its replay closed first), the frame, the front end's state, sound, the picture registry,
// the program's hooks and the gameplay's, the screen transitions, the stage, the status, the pause menu, the
// player, the boss, the talks, every record pool, the draw counters and the backgrounds' scrolls, the random
// generator (never seeded again), the handed-over pictures, the effects' bindings and every registered stage
// package's own state. What joining the layers fills (the front end's scenes, the gameplay and draw hooks,
// the effect and stage-type registries) is emptied only where it sits in a reset object (the hooks): join
// again afterwards (joinGame, or the parts a test needs). The kit's backend and its handles are left alone.
void resetProgramGlobals();
