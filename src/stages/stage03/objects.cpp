// Stage type 3's scripted objects: the second Harrowe sister's sprite, flying in during the boss talk
// ("HARROWE1") and standing beside the boss in the joint fight ("HARROWE2").
//
// Their counters move only on passes where the play runs: a replay never pauses, so work done on a paused
// pass would put the recording and its playback out of step.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "stages/stage03/stage03.h"

namespace stage03 {

namespace {
using namespace fx;

constexpr int kCell = 86;

// The idle animation: columns 0, 1, 2 and then 1 or 3 (3 only on every third step), counting cycles.
void idleColumn(Effect& e) {
    const int step = T(e.work[2]);
    int c = step % 4;
    if (c == 3) {
        c = step % 3 != 0 ? 1 : 3;
        e.work[4] += 1;
    }
    e.work[3] = c;
}

// One 86 x 86 cell with the gentle bob; the battle sprite truncates its top before the bob is added.
void drawCell(const Effect& e, int row, bool truncateFirst) {
    const double bob = 7.5 * static_cast<double>(std::sin(static_cast<float>(2 * e.frame) * kDegToRadF));
    const int top = truncateFirst ? T(T(e.y - 43.0) + bob) : T(e.y - 43.0 + bob);
    SetTextureSampling(1);
    DrawImageRegion(T(e.x - 43.0), top, kCell * T(e.work[3]), kCell * row, kCell, kCell, e.image, 1);
    resetSampling();
}

// After the drawing: the frame advances, and every 15th frame the animation steps.
void advance(Effect& e) {
    if (!playRuns()) return;
    e.frame += 1;
    if (e.frame % 15 == 0) e.work[2] += 1;
}

void harroweTalk(Effect& e) {
    const bool talking = effectEnv.talking();
    if (e.frame <= 80) {
        if (e.frame == 0) e.work[1] = 4;
        if (playRuns()) {
            // cos and sin of a quarter turn in single precision: the sideways step truncates to 0.
            const float quarter = kPiF / 2.0f;
            e.x += T(static_cast<double>(std::cos(quarter)) * e.work[1]);
            e.y += T(static_cast<double>(std::sin(quarter)) * e.work[1]);
            e.work[0] += 1;
            if (e.work[0] >= 50) e.work[1] -= 0.1;
            if (e.work[0] == 80 || !talking) e.work[0] = e.work[1] = 0;
        }
    }
    idleColumn(e);
    drawCell(e, 0, false);
    advance(e);
    if (!talking && playRuns()) {
        if (e.work[5] == 1) effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FADEOUT", 120.0);
        if (e.work[5] == 120) {
            effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FADEIN", 120.0);
            e.finished = true;
        }
        e.work[5] += 1;
    }
}

void harroweFight(Effect& e) {
    if (e.frame < 300) {
        idleColumn(e);
    } else {
        if (e.frame == 300) e.work[0] = 3;
        e.work[3] = e.work[1] < 15 ? 0 : (e.work[1] < 30 ? 1 : 2);
        if (playRuns()) e.work[1] += 1;
    }
    drawCell(e, T(e.work[0]), true);
    advance(e);
    if (bossManager.isDefeated() && playRuns()) {
        effectManager.addEffect(fx::image<"BOSSBREAK">(), 8, 0, e.x, e.y, "BOSSBREAKB", 0.0);
        e.finished = true;
    }
}

constexpr EffectBehaviour kObjects[] = {
    {"HARROWE1", EffectChain::Story, &harroweTalk},
    {"HARROWE2", EffectChain::Story, &harroweFight},
};
}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage03
