// Stage type 13's scripted objects: the field shown colour-inverted for a moment, and the field squeezed and
// mirrored on the screen, left to right and then top to bottom, while the boss fights her last card. Both
// redraw the picture of the field over everything drawn before their layer; where the bullets, the boss and
// the player really are does not change.
//
// Counters move only on passes where the play runs (the inverted flash counts its passes regardless: it is
// gone after 16 drawn frames even while the game is paused).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "stages/common/field_picture.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {
using namespace fx;

// 16 passes of the field drawn colour-inverted, or until the card ends.
void invertedField(Effect& e) {
    const KitHandle field = stage::captureField();
    FilterImage(field, KitFilterInvert);
    DrawImageAt(32, 16, field, 0);
    ReleaseImageHandle(field);
    e.frame += 1;
    if (e.frame > 15 || !bossManager.isSpell) e.finished = true;
}

// The field drawn back stretched about its centre to half sizes work[0] x work[1] over a cleared screen (a
// negative size mirrors it). While boss slot 0 (1) is 1 the width (height) swings as a cosine at the lap's
// rate: fully mirrored after 180 degrees.
void turnedField(Effect& e) {
    if (e.frame == 0) {
        e.work[0] = 192;
        e.work[1] = 224;
        e.frame = 1;
        e.work[5] = perLap(0.5, 0.75);
        e.work[6] = perLap(0.25, 0.375);
    }
    const KitHandle field = stage::captureField();
    EraseDrawTarget();
    DrawImageStretched(T(224 - e.work[0]), T(240 - e.work[1]), T(224 + e.work[0]), T(240 + e.work[1]), field,
                       0);
    ReleaseImageHandle(field);
    if (bossManager.phasesLeft != 1) {
        e.finished = true;
        return;
    }
    if (!playRuns()) return;
    if (bossManager.work[0] == 1.0) {
        e.work[0] = 192 * std::sin((e.work[5] * e.work[3] + 90) * kDegToRad);
        e.work[3] += 1;
    }
    if (bossManager.work[1] == 1.0) {
        e.work[1] = 224 * std::sin((e.work[6] * e.work[4] + 90) * kDegToRad);
        e.work[4] += 1;
    }
}

constexpr EffectBehaviour kObjects[] = {
    {"HANTEN", EffectChain::Story, &invertedField},
    {"TURN", EffectChain::Story, &turnedField},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage13
