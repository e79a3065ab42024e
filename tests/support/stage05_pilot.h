// The scripted pilot of stage type 5's plays (tests and benchmarks): always shooting, skipping the talks,
// weaving through the waves, and under the boss during its phases, where it keeps its air with a bomb
// whenever a flood has nearly drained it. Its choices read the play state, so a recorded play keeps
// them in its replay.
#pragma once

#include "support/playharness.h"

namespace stage05 {

Rows pilot(int frame);
// Lives and bombs to spare (spell practice starts with one life and no bomb); the ship cannot be hit.
void keepPilotGoing();

}  // namespace stage05
