#pragma once
// The auras that bullet behaviours hang on single bullets: a dark ring that follows its bullet ("AURAWAKU")
// and a four-cell spark on it ("AURASPARK"). Both find their bullet by the id the adder passed as the real
// parameter and end, drawing nothing, on the first pass that finds it gone. A stage type whose bullets add
// them lists them among its objects: {"AURAWAKU", EffectChain::Story, &stage::auraRing}, {"AURASPARK", ...}.
#include "core/effect.h"

namespace stage {

void auraRing(Effect& e);
void auraSpark(Effect& e);

}  // namespace stage
