#pragma once
// The scripted pilot of stage type 9's whole plays (tests and bench): it always shoots, skips the talks,
// weaves across the field before the boss and stays under the boss during the fight with the focused shot.
// Its choices read the play state, so the rows differ from play to play; a replay keeps them.
#include "support/playharness.h"

namespace stage09 {

Rows pilot(int frame);

}  // namespace stage09
