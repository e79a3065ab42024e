#pragma once
// The scripted pilot of the story stages' whole plays (tests and bench): it always shoots, skips the talks,
// weaves across the field before the boss and stays under the boss during the fight with the focused shot
// (in the middle while the boss is off the field). Its choices read the play state, so the rows differ from
// play to play; a replay keeps them.
#include "support/playharness.h"

Rows storyPilot(int frame);
