#include "stages/common/bullet_auras.h"

#include "core/anglemath.h"
#include "core/bullet.h"
#include "effects/fx_common.h"
#include "frame/random.h"

namespace stage {

namespace {

using fx::playRuns;
using fx::T;

Bullet* auraBullet(const Effect& e) { return shotManager.findBullet(T(e.doubleParam)); }

}  // namespace

void auraRing(Effect& e) {
    const Bullet* b = auraBullet(e);
    if (!b) {
        e.finished = true;
        return;
    }
    ChooseBlendMode(KitBlendSubtract, 192);
    DrawImageAngled(T(b->x), T(b->y), 0.85, 0.0, e.image, 1);
    fx::resetBlend();
    if (playRuns()) e.frame += 1;
}

// Work: 0 cell, 1 angle (radians), 2 set when the angle was drawn. The angle is drawn once, on the first pass
// on which the play runs: a playback never pauses, so a draw on a paused pass would have no counterpart.
void auraSpark(Effect& e) {
    const Bullet* b = auraBullet(e);
    if (!b) {
        e.finished = true;
        return;
    }
    if (e.work[2] == 0.0 && playRuns()) {
        e.work[1] = radiansOfFloat(static_cast<float>(randomInt(360)));
        e.work[2] = 1.0;
    }
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegionAngled(T(b->x), T(b->y), T(32.0 * e.work[0]), 0, 32, 96, 1.0, e.work[1], e.image, 1, 1);
    fx::resetBlend();
    if (playRuns()) {
        e.frame += 1;
        if (e.frame % 3 == 0) e.work[0] += 1.0;
    }
    if (e.work[0] == 4.0) e.finished = true;
}

}  // namespace stage
