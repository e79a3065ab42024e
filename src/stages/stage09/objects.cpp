// Stage type 9's scripted objects: the fire ring around the boss (its size is the battle's, in boss work 0 or
// 7), the red fire lines that run down and across the field with the fire walls, and the phoenix assembled on
// the boss from four pictures (body, flame, two wings), bobbing and shedding afterimages once complete. They
// draw only; their counters move on passes where the play runs, so a replay sees the same records.
#include <cmath>

#include "core/boss.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

using fx::playRuns;
using fx::T;
using stage::inCard;

// Drawn twice, the second draw brightening the first; gone after 61 frames.
void fireRing(Effect& e) {
    const double radius = bossManager.work[e.doubleParam != 0 ? kSecondRingWork : kFireRingWork];
    ChooseBlendMode(KitBlendAdd, 255);
    for (int i = 0; i < 2; ++i)
        DrawImageAngled(bossManager.getX(), bossManager.getY(), 0.0095 * radius, 0, e.image, 1);
    fx::resetBlend();
    if (e.frame > 60) e.finished = true;
    if (playRuns()) e.frame += 1;
}

// A red line 1.25 pixels a frame down the field (work 0: the distance), until the card ends.
void fireLine(Effect& e) {
    const int y = T(e.work[0] + 16);
    StrokeLine(32, y, 416, y, PackScreenColour(255, 0, 0), 1);
    if (playRuns()) e.work[0] += 1.25;
    if (!inCard() || e.work[0] + 16 > 464) e.finished = true;
}

// The same line across the field from the right.
void fireLineAcross(Effect& e) {
    const int x = T(416 - e.work[0]);
    StrokeLine(x, 16, x, 464, PackScreenColour(255, 0, 0), 1);
    if (playRuns()) e.work[0] += 1.25;
    if (!inCard() || 416 - e.work[0] < 32) e.finished = true;
}

// The phoenix. work: 0 body scale, 1 flame brightness, 2 flame fold, 3 wing brightness, 4 wing spread, 5 bob.
// It grows its body over 20 passes, folds its flame over for 20, opens its wings for 20, then bobs and sheds
// four afterimages every 5 frames (its frame counts only then). It ends with its phase or its card.
void phoenix(Effect& e) {
    if (bossManager.getPhasesLeft() != e.doubleParam || !inCard()) {
        e.finished = true;
        return;
    }
    double* w = e.work;
    const int x = bossManager.getX();
    const int y = bossManager.getY();
    const bool spreading = w[4] < 158;
    DrawImageAngled(x, T(y + w[5]), w[0], 0, pictureManager.handle<"PYRRELOBJ1">(), 1);
    if (spreading)
        ChooseBlendMode(KitBlendAdd, T(w[1]));
    else
        ChooseBlendMode(KitBlendAlpha, 255);
    DrawImageStretched(T(x - 88), T(y + 60 - 157 + w[2] + w[5]), T(x + 88), T(y + 60 + 157 - w[2] + w[5]),
                       pictureManager.handle<"PYRRELOBJ2">(), 1);
    if (spreading) {
        ChooseBlendMode(KitBlendAdd, T(w[3]));
        DrawImageStretched(T(x - 30 - w[4]), T(y - 45), T(x - 30), T(y + 45),
                           pictureManager.handle<"PYRRELOBJ3">(), 1);
        DrawImageStretched(T(x + 30), T(y - 45), T(x + 30 + w[4]), T(y + 45),
                           pictureManager.handle<"PYRRELOBJ4">(), 1);
    } else {
        ChooseBlendMode(KitBlendAlpha, 255);
        DrawImageAngledAbout(T(x - 30), T(y + w[5]), 158, 45, 1.0, 0, pictureManager.handle<"PYRRELOBJ3">(),
                             1);
        DrawImageAngledAbout(T(x + 30), T(y + w[5]), 0, 45, 1.0, 0, pictureManager.handle<"PYRRELOBJ4">(), 1);
    }
    fx::resetBlend();
    if (!playRuns()) return;
    if (w[0] < 1) {
        w[0] += 0.05;
    } else if (w[1] < 255) {
        w[1] += 12.75;
        w[2] += 15.7;
    } else if (w[4] < 158) {
        w[3] = 255;
        w[4] += 7.9;
    } else {
        w[5] = static_cast<double>(20.0f * std::sin(static_cast<float>(2 * e.frame) * kDegToRadF));
        if (e.frame % 5 == 0) {
            effectManager.addEffect(pictureManager.handle<"PYRRELOBJ1">(), 12, 0, x, y + w[5], "PYRRELOBJS",
                                    0);
            effectManager.addEffect(pictureManager.handle<"PYRRELOBJ2">(), 12, 0, x, y + 60 + w[5],
                                    "PYRRELOBJS", 0);
            effectManager.addEffect(pictureManager.handle<"PYRRELOBJ3">(), 12, 0, x - 109, y + w[5],
                                    "PYRRELOBJS", 0);
            effectManager.addEffect(pictureManager.handle<"PYRRELOBJ4">(), 12, 0, x + 109, y + w[5],
                                    "PYRRELOBJS", 0);
        }
        e.frame += 1;
    }
}

constexpr EffectBehaviour kObjects[] = {
    {"FIRERING", EffectChain::Story, &fireRing},
    {"FIRELINE", EffectChain::Story, &fireLine},
    {"FIRELINE2", EffectChain::Story, &fireLineAcross},
    {"PYRRELOBJ", EffectChain::Story, &phoenix},
    // One afterimage of a phoenix part: it fades and grows for 15 frames.
    {"PYRRELOBJS", EffectChain::Story, &stage::fadingAfterimage<160.0, 10.7, 0.015>},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage09
