// Stage type 10's scripted objects: the shot-eating orb (shared with stage type 14), the flame roots of the
// boss's beams, the moving and still borders that bend its beams, and the sphere of its last card. They draw
// only and end with the card; their counters move on passes where the play runs.
#include <cmath>

#include "core/boss.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "stages/common/item_orb.h"
#include "stages/common/stage_common.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

using fx::playRuns;
using fx::T;
using stage::inCard;

// An animated flame column at an angle (doubleParam, radians): cells 0, 1, 2, 2 of a 128 x 192 sheet, a new
// cell every 3 frames; 211 frames or until the card ends. work: 0 the cell.
void beamRoot(Effect& e) {
    const int cell = e.work[0] == 3 ? 2 : T(e.work[0]);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegionAngledSubpixel(static_cast<float>(e.x), static_cast<float>(e.y), 128 * cell, 0, 128, 192,
                                  1.0, e.doubleParam, e.image, 1);
    fx::resetBlend();
    if (playRuns()) {
        if (e.frame % 3 == 0) e.work[0] += 1;
        if (e.work[0] == 4) e.work[0] = 0;
        e.frame += 1;
    }
    if (!inCard() || e.frame >= 211) e.finished = true;
}

// A thick line across the field at y plus the border swing (boss work 2), or minus it (doubleParam not 0).
void border(Effect& e) {
    const double swing = bossManager.getWork(kBorderWork);
    const bool below = e.doubleParam == 0;
    const int y = below ? T(e.y + swing) : T(e.y - swing);
    StrokeLine(32, y, 416, y, below ? PackScreenColour(255, 128, 128) : fx::lightBlue(), 3);
    if (!inCard()) e.finished = true;
}

// The still border at y.
void fixedBorder(Effect& e) {
    const int y = T(e.y);
    StrokeLine(32, y, 416, y, fx::yellow(), 3);
    if (!inCard()) e.finished = true;
}

// The sphere's outline around the field centre, its radius boss work 0.
void sphere(Effect& e) {
    PaintCircle(224, 240, T(bossManager.getWork(kSphereWork)), fx::yellow(), 0, 1);
    if (!inCard()) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    stage::kItemOrbObject,
    {"HOTOROOT", EffectChain::Story, &beamRoot},
    {"BORDOR", EffectChain::Story, &border},
    {"BORDORFIXED", EffectChain::Story, &fixedBorder},
    {"SPHERE", EffectChain::Story, &sphere},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage10
