// Feedback during play: hit sparks and streaks, the boss aura, graze sparks, bullet-cancel sparkles, item
// score pop-ups, bursts, explosions, the connect-chain ring and team B's companion.
//
// Replays depend on the random draws made here. A set-up that draws random numbers runs only on a pass
// where play runs: a record sitting at its set-up frame while the game is paused would otherwise draw again
// on every paused pass, which playback (never paused) cannot repeat. Unpaused play is unaffected.
#include <cmath>

#include "core/anglemath.h"
#include "core/effect.h"
#include "core/trigmemo.h"
#include "effects/fx_common.h"
#include "effects/register.h"

namespace {
using namespace fx;

// "CLIGHTF" and "CLIGHTB": rising sparks of the connect gauge and of the spell bonus line.
void connectSpark(Effect& e, int tintB, int tintG, double scale0, bool bonusLine) {
    if (e.frame == 1 && playRuns()) e.work[0] = 15 + effectEnv.randomInt(15);
    // A chain keeps hundreds of sparks rising: a headless play skips their look, which the resets below
    // leave behind them anyway.
    if (!KitDrawsUnheard()) {
        SetTextureSampling(1);
        ChooseBlendMode(KitBlendAdd, T(255 - 255 / e.work[0] * e.frame));
        SetDrawTint(255, tintG, tintB);
        if (bonusLine && effectEnv.playerY() < 100) ChooseBlendMode(KitBlendAlpha, 128);
        // Before its lifetime is drawn the spark is invisible (its blend parameter is not a number).
        if (e.work[0] != 0.0)
            DrawImageAngled(T(e.x), T(e.y + 0.75 * e.frame), scale0 - scale0 / e.work[0] * e.frame,
                            e.frame * 150.0, e.image, 1);
    }
    resetTint();
    resetBlend();
    resetSampling();
    // The end is tested only after an advance, so a spark never ends before its lifetime is drawn.
    if (playRuns()) {
        ++e.frame;
        if (e.frame == e.work[0]) e.finished = true;
    }
}
void clightF(Effect& e) {
    connectSpark(e, 175, 255, 0.1875, false);
}
void clightB(Effect& e) {
    connectSpark(e, 175, 175, 0.125, true);
}

void shotEffect(Effect& e) {
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageStretched(T(e.x - 8), T(e.y + 8 - 3 * e.frame), T(e.x + 8), T(e.y + 8), e.image, 1);
    resetBlend();
    resetSampling();
    if (playRuns()) ++e.frame;
    if (e.frame == 11) e.finished = true;
}

void shotLight(Effect& e) {
    if (e.frame == 1 && playRuns()) {
        e.work[0] = randomDirection();
        e.work[1] = effectEnv.randomInt(40) / 10;  // integer division: 0 to 4
    }
    ChooseBlendMode(KitBlendAdd, 255);
    if (playRuns()) {
        const CosSin d = cosSinOf(e.work[0]);
        e.x += std::trunc(d.c * e.work[1]);
        e.y += std::trunc(d.s * e.work[1]);
    }
    DrawImageAt(T(e.x), T(e.y), e.image, 1);
    resetBlend();
    if (playRuns()) ++e.frame;
    if (e.frame == 15) e.finished = true;
}

struct Rgb {
    int r, g, b;
};
constexpr Rgb kAuraTints[25] = {
    {255, 255, 0},   {0, 0, 255},     {255, 128, 0},   {254, 254, 254}, {128, 128, 255},
    {255, 255, 128}, {255, 192, 0},   {255, 255, 192}, {128, 255, 128}, {255, 0, 255},
    {192, 192, 255}, {255, 0, 0},     {255, 255, 64},  {128, 128, 128}, {255, 255, 0},
    {255, 0, 192},   {255, 0, 255},   {255, 64, 64},   {0, 255, 160},   {193, 184, 228},
    {200, 200, 0},   {255, 128, 255}, {153, 217, 234}, {0, 0, 160},     {230, 230, 255},
};
// The aura colour of the record, or nullptr when its index is outside the table (the record stays inert).
const Rgb* auraTint(const Effect& e) {
    const int index = T(e.doubleParam);
    return (index < 0 || index > 24) ? nullptr : &kAuraTints[index];
}

void bossAura(Effect& e) {
    const Rgb* tint = auraTint(e);
    if (tint == nullptr) return;
    SetDrawTint(tint->r, tint->g, tint->b);
    ChooseBlendMode(KitBlendAdd, T(160 - e.work[1] * 11));
    const int bx = effectEnv.bossX();
    const int by = effectEnv.bossY();
    DrawImageStretched(bx + e.image - 23, T(by - e.frame * 3.75), bx + e.image + 3, by, fx::image<"AURA1">(),
                       1);
    resetTint();
    resetBlend();
    if (playRuns()) {
        ++e.frame;
        if (e.frame >= 15) e.work[1] += 1;
        if (e.frame >= 30) e.finished = true;
    }
}

void bossAura2(Effect& e) {
    if (e.frame == 1 && playRuns()) {
        e.work[0] = randomDirection();
        e.work[1] = (effectEnv.randomInt(10) + 20) * 0.1;
        e.work[2] = effectEnv.randomInt(20);
    }
    const Rgb* tint = auraTint(e);
    if (tint == nullptr) return;
    SetDrawTint(tint->r, tint->g, tint->b);
    ChooseBlendMode(KitBlendAdd, T(e.frame * 5.1));
    const int bx = effectEnv.bossX();
    const int by = effectEnv.bossY();
    DrawImageAngled(bx + e.image - 10, T(e.work[2] + (by - 10)), e.work[1] - e.work[1] / 50 * e.frame,
                    e.work[0], fx::image<"AURA2">(), 1);
    resetTint();
    resetBlend();
    if (playRuns()) {
        ++e.frame;
        if (e.frame >= 50) e.finished = true;
    }
}

void grazeFire(Effect& e) {
    if (e.frame == 1 && playRuns()) {
        e.work[0] = effectEnv.randomInt(3);
        e.work[1] = randomDirection();
    }
    ChooseBlendMode(KitBlendAdd, 160);
    DrawImageRegion(T(e.x - 6), T(e.y - 6), T(e.work[0] * 12), T(e.doubleParam * 12), 12, 12, e.image, 1);
    resetBlend();
    if (playRuns()) {
        const CosSin d = cosSinOf(e.work[1]);
        e.x += d.c * 6;
        e.y += d.s * 6;
        ++e.frame;
        if (e.frame >= 10) e.finished = true;
    }
}

void bulletEffect(Effect& e) {
    if (e.frame == 0 && playRuns()) e.work[0] = randomDirection();
    ChooseBlendMode(KitBlendAdd, 192);
    DrawImageRegionAngled(T(e.x), T(e.y), e.cell * 32, T(e.doubleParam * 32), 32, 32, 1.0, e.work[0], e.image,
                          1);
    resetBlend();
    if (playRuns()) {
        ++e.frame;
        if (e.frame % 3 == 0) ++e.cell;
        if (e.cell == 8) e.cell = 0;
        if (e.frame >= 24) e.finished = true;
    }
}

void itemScore(Effect& e, bool highlighted) {
    ChooseBlendMode(KitBlendAlpha, 160);
    effectEnv.drawNumber32(T(e.x), T(e.y), highlighted ? yellow() : white(), fx::font<"FUKIDASHIFONT">(), 10,
                           T(e.doubleParam), -3, highlighted, false, 0);
    resetBlend();
    if (playRuns()) {
        e.y -= 1;
        ++e.frame;
    }
    if (e.frame == 30) e.finished = true;
}
void itemScoreWhite(Effect& e) {
    itemScore(e, false);
}
void itemScoreYellow(Effect& e) {
    itemScore(e, true);
}

void zakoBreak(Effect& e) {
    if (e.frame == 0 && playRuns()) e.work[0] = randomDirection();
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, T(160 - e.frame * 7.2727272727272725));
    // The three sparks' places serve only the draw: a headless play skips their sines and cosines.
    if (!KitDrawsUnheard()) {
        for (double offset : {0.0, 2.094395160675049, 4.188790321350098}) {
            const CosSin d = cosSinOf(e.work[0] + offset);
            DrawImageAngled(T(e.x + d.c * 25), T(e.y + d.s * 25), e.frame * 0.13636363636363635, 0, e.image,
                            1);
        }
    }
    resetBlend();
    resetSampling();
    if (playRuns()) ++e.frame;
    if (e.frame == 23) e.finished = true;
}

// "SEXPLODE" and "BEXPLODE" pick a cell of a 2 x 2 sheet; both draws are made although each is 0 or 1.
void explosionSetUp(Effect& e) {
    if (e.frame == 0 && playRuns()) {
        e.work[0] = effectEnv.randomInt(1);
        e.work[1] = effectEnv.randomInt(1);
    }
}

void smallExplosion(Effect& e) {
    explosionSetUp(e);
    ChooseBlendMode(KitBlendAdd, T(255 - e.frame * 11.590909090909092));
    for (int i = 0; i < 3; ++i)  // three additive copies: three times as bright
        DrawImageRegion(T(e.x - 32), T(e.y - 32), T(e.work[0] * 64), T(e.work[1] * 64), 64, 64, e.image, 1);
    resetBlend();
    if (playRuns()) ++e.frame;
    if (e.frame == 23) e.finished = true;
}

void bigExplosion(Effect& e) {
    explosionSetUp(e);
    ChooseBlendMode(KitBlendAdd, T(255 - e.frame * 4.25));
    for (int i = 0; i < 3; ++i)
        DrawImageRegionAngled(T(e.x), T(e.y), T(e.work[0] * 64), T(e.work[1] * 64), 64, 64, 3.0, 0, e.image,
                              1);
    resetBlend();
    if (playRuns()) ++e.frame;
    if (e.frame == 60) e.finished = true;
}

void powerBan(Effect& e) {
    // The direction is never used, but the draw belongs to the random sequence.
    if (e.frame == 0 && playRuns()) e.work[0] = randomDirection();
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, T(255 - e.frame * 12.75));
    for (int i = 0; i < 3; ++i) DrawImageAngled(T(e.x), T(e.y), e.frame * 0.5, 0, e.image, 1);
    resetBlend();
    resetSampling();
    if (playRuns()) ++e.frame;
    if (e.frame == 20) e.finished = true;
}

void playerBreak(Effect& e) {
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, T(255 - e.frame * 11.590909090909092));
    DrawImageAngled(T(e.x), T(e.y), e.frame * 0.13636363636363635, 0, e.image, 1);
    resetBlend();
    resetSampling();
    if (playRuns()) ++e.frame;
    if (e.frame == 23) e.finished = true;
}

void connectCircle(Effect& e) {
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendMultiply, 255);
    const double angle = e.work[0] * kDegToRad;
    DrawImageAngled(T(e.x), T(e.y), e.work[1], angle, fx::image<"CONNECTSHADOW">(), 1);
    ChooseBlendMode(KitBlendAdd, 128);
    DrawImageAngled(T(e.x), T(e.y), e.work[1], angle, e.image, 1);
    resetBlend();
    resetSampling();
    if (!effectEnv.connecting()) e.work[2] = 1.0;
    if (playRuns()) {
        e.work[0] += 0.5;
        if (e.work[2] == 1.0) {
            e.work[1] -= 0.0125;
            if (e.work[1] <= 0) e.finished = true;
        } else if (e.work[1] < 0.75) {
            e.work[1] += 0.0125;
        }
    }
}

// Input rows read by the companion.
constexpr int kRowLeft = 0, kRowRight = 2, kRowBomb = 5, kRowSlow = 6;

void prunia(Effect& e) {
    if (playRuns()) {
        e.x = effectEnv.playerX();
        e.y = effectEnv.playerY() - 60;
        const int n = effectEnv.bulletCount();
        for (int i = 0; i < n; ++i) {
            double bx = 0, by = 0;
            int colour = 0;
            bool uncancellable = false, dead = false;
            if (!effectEnv.bulletAt(i, &bx, &by, &colour, &uncancellable, &dead) || dead || uncancellable)
                continue;
            if (!(by > e.y - 60 && by < e.y - 30 && bx > e.x - 119 && bx < e.x + 119)) continue;
            effectEnv.playSe("PROTECT", 1.0);
            effectManager.addEffect(fx::image<"BULLETEFFECT">(), 0, 0, T(bx), T(by), "BULLETEFFECT", colour);
            effectEnv.killBullet(i);
            e.work[0] += 1;
        }
    }

    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAlpha, 150);
    int column = 0, row = 0;
    auto sideColumn = [](double held) { return held < 5 ? 0 : held < 10 ? 1 : 2; };
    if (effectEnv.heldFrames(kRowLeft) > 0) {
        column = sideColumn(e.work[4]);
        row = 2;
        e.work[4] += 1;
        e.work[5] = e.work[6] = 0;
    } else if (effectEnv.heldFrames(kRowRight) > 0) {
        column = sideColumn(e.work[5]);
        row = 1;
        e.work[5] += 1;
        e.work[4] = e.work[6] = 0;
    } else {
        column = T(e.work[1]) % 4;
        if (column == 3) column = (T(e.work[6]) % 3 == 2) ? 3 : 1;
        row = 0;
        e.work[4] = e.work[5] = 0;
        e.work[6] += 1;
    }
    DrawImageRegionAngled(T(e.x), T(e.y + 5), column * 86, row * 86, 86, 86, 0.75, 0, e.image, 1);

    ChooseBlendMode(KitBlendAdd, 255);
    if (e.work[0] < 100)
        SetDrawTint(254, 254, 254);
    else if (e.work[0] < 200)
        SetDrawTint(255, 255, 0);
    else
        SetDrawTint(255, 0, 0);
    DrawImageAt(T(e.x - 128), T(e.y - 120), T(e.doubleParam), 1);
    resetTint();
    resetBlend();
    resetSampling();

    if (e.frame > 8) effectEnv.setSummonState(2);
    // Leaving adds a record and changes the player: only on a pass where play runs, since the rows held on
    // the pause menu are not part of the replay.
    if (playRuns() && (e.work[0] >= 300 || (e.frame > 60 && effectEnv.heldFrames(kRowBomb) > 0 &&
                                            effectEnv.heldFrames(kRowSlow) > 0))) {
        effectEnv.playSe("BFBREAK", 1.0);
        effectManager.addEffect(fx::image<"BOSSBREAK">(), 8, 0, e.x, e.y, "BOSSBREAK", 0);
        e.finished = true;
        effectEnv.setSummonState(0);
    }
    if (playRuns()) {
        ++e.frame;
        if (e.frame % 15 == 0) e.work[1] += 1;
    }
}

// "AURAWAKU" and "AURASPARK": a dark ring and a four-cell spark that follow a bullet by its id (the real
// parameter); both end as soon as the bullet is gone, without drawing.
void auraRing(Effect& e) {
    double x = 0.0, y = 0.0;
    if (!effectEnv.bulletById(T(e.doubleParam), &x, &y)) {
        e.finished = true;
        return;
    }
    ChooseBlendMode(KitBlendSubtract, 192);
    DrawImageAngled(T(x), T(y), 0.85, 0.0, e.image, 1);
    resetBlend();
    if (playRuns()) ++e.frame;
}

void auraSpark(Effect& e) {
    double x = 0.0, y = 0.0;
    if (!effectEnv.bulletById(T(e.doubleParam), &x, &y)) {
        e.finished = true;
        return;
    }
    // The spark's angle is drawn on its first running pass (the frame counts only running passes).
    if (e.frame == 0 && playRuns()) e.work[1] = randomDirection();
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegionAngled(T(x), T(y), T(32 * e.work[0]), 0, 32, 96, 1.0, e.work[1], e.image, 1, 1);
    resetBlend();
    if (playRuns()) {
        ++e.frame;
        if (e.frame % 3 == 0) e.work[0] += 1;
        if (e.work[0] == 4) e.finished = true;
    }
}

constexpr EffectBehaviour kCombatEffects[] = {
    {"CLIGHTF", EffectChain::Story, &clightF},
    {"CLIGHTB", EffectChain::Story, &clightB},
    {"SHOTEFFECT", EffectChain::Story, &shotEffect},
    {"SHOTLIGHT", EffectChain::Story, &shotLight},
    {"BOSSAURA", EffectChain::Story, &bossAura},
    {"BOSSAURA2", EffectChain::Story, &bossAura2},
    {"GRAZEFIRE", EffectChain::Story, &grazeFire},
    {"BULLETEFFECT", EffectChain::Story, &bulletEffect},
    {"ITEMSCORE", EffectChain::Story, &itemScoreWhite},
    {"ITEMSCOREH", EffectChain::Story, &itemScoreYellow},
    {"ZAKOBREAK", EffectChain::Story, &zakoBreak},
    {"SEXPLODE", EffectChain::Story, &smallExplosion},
    {"BEXPLODE", EffectChain::Story, &bigExplosion},
    {"POWERBAN", EffectChain::Story, &powerBan},
    {"PBREAK", EffectChain::Story, &playerBreak},
    {"CONNECTCIRCLE", EffectChain::Story, &connectCircle},
    {"PRUNIA", EffectChain::Story, &prunia},
    {"AURAWAKU", EffectChain::Story, &auraRing},
    {"AURASPARK", EffectChain::Story, &auraSpark},
};
}  // namespace

void registerCombatEffects() {
    effect_behaviours::registerBehaviours(kCombatEffects);
}
