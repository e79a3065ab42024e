// Scripted objects of stage type 2: the fading afterimage that a thrown anchor leaves every third frame.
#include "core/effect.h"
#include "effects/fx_common.h"

void registerStage02Objects();

namespace {
using namespace fx;

// Degrees to radians as the game converts them (single-precision factor, widened).
constexpr double kDegToRadians = 0.01745329238474369;

// The adder passes the anchor's flight direction in degrees plus 180; the picture points along it.
void anchorAfterimage(Effect& e) {
    ChooseBlendMode(KitBlendAdd, T(255 - e.work[2]));
    DrawImageAngled(T(e.x), T(e.y), 1.0, (e.doubleParam - 90) * kDegToRadians, e.image, 1);
    resetBlend();
    if (playRuns()) e.work[2] += 8.5;
    if (e.frame >= 31) e.finished = true;
    if (playRuns()) ++e.frame;
}

constexpr EffectBehaviour kStage02Objects[] = {
    {"ANCHOR", EffectChain::Story, &anchorAfterimage},
};
}  // namespace

void registerStage02Objects() { effect_behaviours::registerBehaviours(kStage02Objects); }
