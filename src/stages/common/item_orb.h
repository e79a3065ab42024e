#pragma once
// The orb that small enemies of stage types 10 and 14 leave ("ITEMSHOT"): a spinning ball that grows in,
// chases the player in bursts, hits the player on contact and eats player shots (two of every three leave a
// score item). Each of those packages lists it among its scripted objects. Stage type 14's "ITEMSHOT2" is the
// same orb with its own way of moving and its own share of items.
#include "core/effect.h"

namespace stage {

struct ItemOrbRules {
    // Of every `cycle` eaten shots, the first `items` leave a score item.
    int items, cycle;
    // Its motion from frame 61 on, while the play runs; work[2] is the motion's own.
    void (*move)(Effect&);
    // work[2] stays 0 while the orb grows (frames 0 to 29).
    bool stillWhileGrowing = false;
};

// One pass of an orb that follows the rules.
void itemOrb(Effect& e, const ItemOrbRules& rules);
// "ITEMSHOT": chases the player for 120 frames of every 241.
void itemOrb(Effect& e);
inline constexpr EffectBehaviour kItemOrbObject{"ITEMSHOT", EffectChain::Story, &itemOrb};

}  // namespace stage
