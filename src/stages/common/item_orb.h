#pragma once
// The orb that small enemies of stage types 10 and 14 leave ("ITEMSHOT"): a spinning ball that grows in,
// chases the player in bursts, hits the player on contact and eats player shots (two of every three leave a
// score item). Each of those packages lists it among its scripted objects.
#include "core/effect.h"

namespace stage {

void itemOrb(Effect& e);
inline constexpr EffectBehaviour kItemOrbObject{"ITEMSHOT", EffectChain::Story, &itemOrb};

}  // namespace stage
