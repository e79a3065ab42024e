// The game's layers joined as the program starts them.
#pragma once

// The front end's scenes, the gameplay update and draw hooks, the effect behaviours and every stage type, in
// the program's order. src/app calls it before start-up; the headless runs of src/play call it too, so a tool
// plays exactly what the program plays.
void joinGame();
