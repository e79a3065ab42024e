// Scripted objects of stage type 2: the fading afterimage that a thrown anchor leaves every third frame.
#include "core/anglemath.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

namespace {
using namespace fx;

// The adder passes the anchor's flight direction in degrees plus 180; the picture points along it.
void anchorAfterimage(Effect& e) {
    ChooseBlendMode(KitBlendAdd, T(255 - e.work[2]));
    DrawImageAngled(T(e.x), T(e.y), 1.0, (e.doubleParam - 90) * kDegToRad, e.image, 1);
    resetBlend();
    if (playRuns()) e.work[2] += 8.5;
    if (e.frame >= 31) e.finished = true;
    if (playRuns()) ++e.frame;
}

constexpr EffectBehaviour kObjects[] = {
    {"ANCHOR", EffectChain::Story, &anchorAfterimage},
};
}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage02
