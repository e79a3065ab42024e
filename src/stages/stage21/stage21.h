#pragma once
// Stage type 21: the fifth boss challenge. Pellam Vintreth floats between cards of clouds that hold their
// place around her, rings of orbs and notes that wind out from her, looping flocks, laser fans and a dance,
// and drops stone blocks that push and crush the ship and shake the field; her final cards send giant birds.
#include "stages/common/package.h"

namespace stage21 {

#include "stages/common/package_functions.inc"

// The half size of the sliding blocks of the final cards: 40 in lap 1, 52 in lap 2.
int slidingBlockHalf();

}  // namespace stage21
