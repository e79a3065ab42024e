// Stage type 7's scripted objects. Mirel's sound pictures: the bomb picture stretched across the field
// between the two heights the non-spell keeps in the boss's work values ("TRANS"), and the picture growing
// from the mid-boss ("SCALE1", lap 1) or sized by the card's work values ("SCALE2", lap 2), fading out at the
// end. Prunia's glowing forms while her cards run: under Valka or over the player ("PRUNIAS") and at the
// player's mirror point ("PRUNIAM"). The orbs of the shield card wear the shared bullet auras.
//
// Their counters move only on passes where the play runs: a replay never pauses, so work done on a paused
// pass would put the recording and its playback out of step.
#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using fx::playRuns;
using fx::T;
using stage::inCard;

void band(Effect& e) {
    SetTextureSampling(1);
    DrawImageStretched(32, T(bossManager.work[kBandTopWork]), 416, T(bossManager.work[kBandBottomWork]),
                       e.image, 1);
    fx::resetSampling();
    if (playRuns()) e.frame += 1;
    if (e.frame == e.doubleParam || inCard()) e.finished = true;
}

// Work: 0 half width, 1 half height, 2 fade.
void echoPicture(Effect& e, bool sizedByBoss) {
    double* w = e.work;
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAlpha, T(255.0 - w[2]));
    DrawImageStretched(T(e.x - w[0]), T(e.y - w[1]), T(e.x + w[0]), T(e.y + w[1]), e.image, 1);
    fx::resetBlend();
    fx::resetSampling();
    if (playRuns()) {
        if (sizedByBoss) {
            w[0] = bossManager.work[kEchoHalfWidthWork];
            w[1] = bossManager.work[kEchoHalfHeightWork];
        } else {
            w[0] += 1.34;
            w[1] += 1.17;
        }
        if (e.frame >= (sizedByBoss ? 360 : 210)) w[2] += 8.5;
        if (e.frame >= (sizedByBoss ? 390 : 240)) e.finished = true;
        e.frame += 1;
    }
    if (!inCard() || stageManager.getStageFrame() > 603) e.finished = true;
}
void growingEcho(Effect& e) {
    echoPicture(e, false);
}
void sizedEcho(Effect& e) {
    echoPicture(e, true);
}

// One 86 x 86 cell of Prunia's sheet, additive at 192. Columns 0, 1, 2, then 1, and 3 on every third such
// step. Work: 1 animation step, 6 step counter.
void pruniaForm(Effect& e) {
    int column = T(e.work[1]) % 4;
    if (column == 3 && T(e.work[6]) % 3 != 2) column = 1;
    ChooseBlendMode(KitBlendAdd, 192);
    DrawImageRegion(T(e.x - 43.0), T(e.y - 43.0), 86 * column, 0, 86, 86, e.image, 1);
    fx::resetBlend();
    if (playRuns()) {
        e.work[6] += 1;
        e.frame += 1;
        if (e.frame % 15 == 0) e.work[1] += 1;
    }
    if (!inCard() || e.frame >= 120) e.finished = true;
}

void pruniaOver(Effect& e) {
    e.x = perLap(bossManager.getX(), playerManager.getX());
    e.y = perLap(240.0, playerManager.getY() - 60.0);
    pruniaForm(e);
}

void pruniaMirrored(Effect& e) {
    e.work[0] = 224.0 - playerManager.getX();
    e.work[3] = 240.0 - playerManager.getY();
    e.x = 224.0 + e.work[0];
    e.y = 240.0 + e.work[3];
    pruniaForm(e);
}

constexpr EffectBehaviour kObjects[] = {
    {"SETSHOT", EffectChain::Story, &area4::partingFire}, {"TRANS", EffectChain::Story, &band},
    {"SCALE1", EffectChain::Story, &growingEcho},         {"SCALE2", EffectChain::Story, &sizedEcho},
    {"PRUNIAS", EffectChain::Story, &pruniaOver},         {"PRUNIAM", EffectChain::Story, &pruniaMirrored},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage07
