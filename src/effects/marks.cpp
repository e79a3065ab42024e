// Lock-on marks of the late boss fights, the flash of a boss warping, and the charge flash "POWER" that many
// stage types and talks add.
#include "core/anglemath.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "effects/register.h"

namespace {
using namespace fx;

enum class Mark { Time, Time2, Time3, Snipe };

void lockOnMark(Effect& e, Mark kind) {
    if (kind == Mark::Snipe && e.frame < 180) {
        e.x = effectEnv.playerX();
        e.y = effectEnv.playerY();
    }
    const double s0 = kind == Mark::Time3 ? 0.75 : 1.0;
    SetTextureSampling(1);
    DrawImageAngled(T(e.x), T(e.y), s0 - 0.03 * e.work[0], 0, e.image, 1);
    resetSampling();
    if (playRuns()) {
        ++e.frame;
        if (e.frame < 15) e.work[0] += 1;  // shrinks for 14 frames, to s0 - 0.42
        if (e.frame > e.doubleParam) e.finished = true;
        // Marks of spell cards go when the card ends; the normal-attack mark when a card begins.
        const bool card = effectEnv.bossSpellCard();
        if (kind == Mark::Time2 ? card : !card) e.finished = true;
    }
}
void targetTime(Effect& e) {
    lockOnMark(e, Mark::Time);
}
void targetTime2(Effect& e) {
    lockOnMark(e, Mark::Time2);
}
void targetTime3(Effect& e) {
    lockOnMark(e, Mark::Time3);
}
void targetSnipe(Effect& e) {
    lockOnMark(e, Mark::Snipe);
}

void warpBoss(Effect& e) {
    const double d = e.doubleParam;
    const int f = e.frame;
    // A duration of 0 has no fade to draw; the record still ends as the game ends it.
    if (d != 0) {
        ChooseBlendMode(KitBlendAlpha, T(255 - 255 / d * f));
        const double scale = 0.5 - 0.5 / d * f;
        const double turn = static_cast<float>(2 * f) * kDegToRadF;
        const double back = static_cast<float>(-2 * f) * kDegToRadF;
        DrawImageAngled(T(e.x), T(e.y), scale, turn, e.image, 0);
        DrawImageAngled(T(e.x), T(e.y), scale, back, e.image, 0);
        resetBlend();
    }
    if (playRuns()) ++e.frame;
    if (e.frame > d) e.finished = true;
}

void chargeFlash(Effect& e) {
    const double d = e.doubleParam;
    ChooseBlendMode(KitBlendAdd, 192);
    if (d != 0) DrawImageAngled(T(e.x), T(e.y), 1.5 - 1.5 / d * e.frame, 0, fx::image<"CHARGE">(), 1);
    if (playRuns()) ++e.frame;
    if (e.frame >= d) e.finished = true;
    resetBlend();
}

constexpr EffectBehaviour kMarkEffects[] = {
    {"TARGETTIME", EffectChain::Story, &targetTime},   {"TARGETTIME2", EffectChain::Story, &targetTime2},
    {"TARGETTIME3", EffectChain::Story, &targetTime3}, {"TARGETSNIPE", EffectChain::Story, &targetSnipe},
    {"WARPBOSS", EffectChain::Story, &warpBoss},       {"POWER", EffectChain::Story, &chargeFlash},
};
}  // namespace

void registerMarkEffects() {
    effect_behaviours::registerBehaviours(kMarkEffects);
}
