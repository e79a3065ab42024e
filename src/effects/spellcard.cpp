// The spell-card presentation: the frame plate and the card name (which follow the boss and slide out when
// the card ends, and play again when a boss revives), the decorative bars, the boss portrait cut-ins, the
// bonus and history line and the result panel.
#include <cmath>
#include <cstring>

#include "core/anglemath.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "effects/register.h"

namespace {
using namespace fx;

bool cardOn() {
    return effectEnv.bossPresent() && effectEnv.bossSpellCard();
}

// The climb of the plate and the name from the declaration row to the rest row (frames 60 to 109): it
// accelerates for 25 frames and brakes for 25, 358 pixels in all.
void climb(Effect& e) {
    if (!playRuns()) return;
    e.work[0] += e.work[1] * 7.16;
    e.work[1] += e.frame < 85 ? 0.08 : -0.08;
}

// The plate and the name dim while the player is above this line (under the headline).
bool playerAbove(int line) {
    return effectEnv.playerY() < line;
}

// The card frame plate: it flies in from the lower left, rests, climbs to the headline and stays there while
// `shown`, then slides out to the right.
void framePass(Effect& e, bool shown, int dimLine) {
    if (shown) {
        if (e.frame < 45) {
            SetTextureSampling(1);
            DrawImageAngled(T(34 + e.frame * 5.644444444444445), T(433 - e.frame * 0.7333333333333333),
                            3.0 - e.frame * 0.044444444444444446, 0, e.image, 1);
            resetSampling();
        } else if (e.frame < 60) {
            DrawImageAngled(288, 400, 1.0, 0, e.image, 1);
        } else if (e.frame < 110) {
            DrawImageAngled(288, T(400 - e.work[0]), 1.0, 0, e.image, 1);
            climb(e);
        } else {
            if (playerAbove(dimLine)) ChooseBlendMode(KitBlendAlpha, 128);
            DrawImageAngled(288, 43, 1.0, 0, e.image, 1);
            resetBlend();
        }
    } else {
        DrawImageAngled(T(288 + e.work[3]), 43, 1.0, 0, e.image, 1);
        if (playRuns()) e.work[3] += 12.8;
        if (e.work[3] >= 256) e.finished = true;
    }
    if (playRuns()) ++e.frame;
}

// The card name beside the plate, with the same moves. The card's own name also brings the bars of the
// cut-in on its first frame and the bonus line once it rests (`extras`).
void namePass(Effect& e, const char* name, bool shown, int dimLine, bool extras) {
    // Added once, on a pass where play runs (a paused pass would add one on every pass).
    if (extras && e.frame == 1 && playRuns())
        effectManager.addEffect(fx::image<"SPELLSTRING">(), 13, 0, 0, 0, "CUTINBARS", 0);
    const int length = static_cast<int>(std::strlen(name));
    const int specFont = fx::font<"SPECAFONT">();
    if (shown) {
        if (e.frame < 20) {
            SetDefaultFontFace("IPA Pゴシック", -1);
            SetDefaultFontRendering(19);
            SetDefaultFontWeight(6);
            ChooseBlendMode(KitBlendAlpha, T(e.frame * 6.4 + 128));
            SetDefaultFontSize(T(45 - e.frame * 1.5));
            const int w = MeasureTextDefaultFont(name, length, 0);
            DrawTextDefaultFont(T(e.frame * 1.5 + (376 - w)), 395, name, white(), 0);
            // Left at alpha 255 on purpose: the draws that follow in this layer see it.
            ChooseBlendMode(KitBlendAlpha, 255);
        } else {
            // Measured with the default font as the intro left it (size 16), drawn in another font.
            const int w = MeasureTextDefaultFont(name, length, 0);
            if (e.frame < 60) {
                DrawTextWithFont(411 - w, 395, name, white(), specFont, 0, 0);
            } else if (e.frame < 110) {
                DrawTextWithFont(411 - w, T(395 - e.work[0]), name, white(), specFont, 0, 0);
                climb(e);
            } else {
                if (playerAbove(dimLine)) ChooseBlendMode(KitBlendAlpha, 128);
                DrawTextWithFont(411 - w, 38, name, white(), specFont, 0, 0);
                resetBlend();
                if (extras && e.work[4] == 0 && playRuns()) {
                    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLBONUS", 0);
                    e.work[4] = 1;
                }
            }
        }
    } else {
        const int w = MeasureTextDefaultFont(name, length, 0);
        DrawTextWithFont(T(e.work[3] + (411 - w)), 38, name, white(), specFont, 0, 0);
        resetBlend();
        if (playRuns()) e.work[3] += 12.8;
        if (e.work[3] >= 256) e.finished = true;
    }
    if (playRuns()) ++e.frame;
}

constexpr int kHeadlineLine = 136;

void spellFrame(Effect& e) {
    framePass(e, cardOn(), kHeadlineLine);
}

void spellName(Effect& e) {
    const char* name = effectEnv.spellName();
    namePass(e, name == nullptr ? "" : name, cardOn(), kHeadlineLine, true);
}

// The plate and the name played again when a boss revives, with a fixed name and a fixed end (frame
// `doubleParam`, or 350 when it is 0) instead of the card's; they dim above a higher line.
constexpr int kRevivalDimLine = 100;
bool revivalShown(const Effect& e) {
    return e.frame < (e.doubleParam == 0 ? 350.0 : e.doubleParam);
}

void revivalFrame(Effect& e) {
    framePass(e, revivalShown(e), kRevivalDimLine);
}
void revivalName(Effect& e) {
    namePass(e, "「リザレクション」", revivalShown(e), kRevivalDimLine, false);
}

// One copy of the bar image: placement and rotation in degrees, in single precision as the game has it.
void barOnRing(float cx, float cy, float radius, int placementDeg, double scale, int image) {
    const float placement = static_cast<float>(placementDeg) * kDegToRadF;
    const float rotation = static_cast<float>(placementDeg + 90) * kDegToRadF;
    DrawImageAngled(T(cx + std::cos(placement) * radius), T(cy + std::sin(placement) * radius), scale,
                    rotation, image, 1, 1);
}

void cutInBars(Effect& e) {
    const int f = e.frame;
    int param = 160;
    if (f < 15)
        param = T(f * 10.666666666666666);
    else if (f >= 141)
        param = T(160 - (f - 141) * 10.666666666666666);
    ChooseBlendMode(KitBlendAlpha, param);
    for (int a = 0; a < 360; a += 45) {
        barOnRing(102, 86, 80, a + f, 0.625, e.image);
        barOnRing(346, 394, 110, a - f, 0.8, e.image);
        barOnRing(346, 394, 140, a + f, 0.9, e.image);
        barOnRing(346, 394, 170, a + f, 1.0, e.image);
    }
    constexpr double kBandAngle = 5.694136640522629;
    for (int r = 464; r >= 224; r -= 60)
        for (int k = 0, c = 32; k < 6; ++k, c += 100)
            DrawImageAngled(c - f, T(f * 0.65 + (r - 65 * k)), 1.0, kBandAngle, e.image, 1);
    for (int r = 182; r >= -58; r -= 60)
        for (int k = 0, c = 416; k < 6; ++k, c -= 100)
            DrawImageAngled(c + f, T((r + 65 * k) - f * 0.65), 1.0, kBandAngle, e.image, 1);
    if (playRuns()) ++e.frame;
    resetBlend();
    if (e.frame >= 156) e.finished = true;
}

void cutInTint(const Effect& e) {
    const int t = T(255 - e.work[2]);
    SetDrawTint(t, t, t);
}

void cutIn(Effect& e) {
    if (playRuns()) {
        if (e.frame < 28) {
            e.work[0] -= 14;
            e.work[1] += 4;
            e.work[2] -= 4;
        } else if (e.frame < 128) {
            e.work[0] -= 0.5;
            e.work[1] += 0.25;
        } else {
            e.work[0] -= 14;
            e.work[1] += 4;
            e.work[2] += 4;
        }
        ++e.frame;
    }
    cutInTint(e);
    SetTextureSampling(1);
    DrawImageStretched(T(e.work[0] + 416), T(e.work[1] - 96), T(e.work[0] + 832), T(e.work[1] + 352), e.image,
                       1);
    resetSampling();
    resetTint();
    if (e.frame > 160) e.finished = true;
}

void cutInDouble(Effect& e) {
    if (playRuns()) {
        if (e.frame < 28) {
            e.work[1] += 12;
            e.work[2] -= 4;
        } else if (e.frame < 128) {
            e.work[1] += 1;
        } else {
            e.work[1] += 12;
            e.work[2] += 4;
        }
        ++e.frame;
    }
    cutInTint(e);
    SetTextureSampling(1);
    DrawImageAngled(320, T(e.work[1] - 173.44), 0.75, 0, e.image, 1);
    DrawImageAngled(128, T(653.44 - e.work[1]), 0.75, 0, T(e.doubleParam), 1);
    resetSampling();
    resetTint();
    if (e.frame > 160) e.finished = true;
}

void spellBonus(Effect& e) {
    if (playerAbove(kHeadlineLine)) ChooseBlendMode(KitBlendAlpha, 128);
    const int font = fx::font<"HISTORYFONT">();
    const std::uint32_t cyan = PackScreenColour(85, 255, 255);
    constexpr int y = 57;
    DrawTextWithFont(160, y, "Bonus", cyan, font, 0, 0);
    if (!effectEnv.bonusFailed())
        effectEnv.drawNumber64(280, y, white(), font, 7, effectEnv.spellBonus(), 1, false, false, 0);
    else
        DrawTextWithFont(241, y, "Failed", white(), font, 0, 0);
    DrawTextWithFont(295, y, "History", cyan, font, 0, 0);
    // Captures / attempts, a leading "0" below 10 and "99+" above 99.
    const int c = effectEnv.spellCaptures();
    if (c / 10 == 0) DrawTextWithFont(354, y, "0", white(), font, 0, 0);
    if (c > 99) {
        DrawTextWithFont(354, y, "99+", white(), font, 0, 0);
        DrawTextWithFont(380, y, "/", white(), font, 0, 0);
    } else {
        effectEnv.drawNumber32(361, y, white(), font, 7, c, 1, true, false, 0);
        DrawTextWithFont(373, y, "/", white(), font, 0, 0);
    }
    const int t = effectEnv.spellAttempts();
    if (t / 10 == 0) DrawTextWithFont(380, y, "0", white(), font, 0, 0);
    if (t > 99)
        DrawTextWithFont(c > 99 ? 387 : 380, y, "99+", white(), font, 0, 0);
    else
        effectEnv.drawNumber32(387, y, white(), font, 7, t, 1, true, false, 0);
    resetBlend();
    if (playRuns() && e.frame % 2 == 0 && effectEnv.connectBonusIncluded() && effectEnv.connectBonus() != 0) {
        for (int i = 0; i < 4; ++i) {
            const int dx = effectEnv.randomInt(115);
            effectManager.addEffect(fx::image<"LIGHT">(), 7, 0, 175 + dx, 70, "CLIGHTB", 0);
        }
    }
    if (playRuns()) {
        ++e.frame;
        if (e.frame > 200000000) e.frame = 0;
    }
    if (!cardOn()) e.finished = true;
}

void spellGet(Effect& e) {
    if (e.work[0] == 0) {
        e.work[1] = effectEnv.connectBonusIncluded() ? 1 : 0;
        if (effectEnv.bonusFailed()) e.work[1] = -1;
        e.work[0] = 1;
    }
    const int css = fx::font<"CSSFONT">();
    if (e.work[1] != -1) {
        if (e.work[1] == 1)
            DrawTextWithFont(33, 120, "GET SPELL CARD BONUS!!", yellow(), css, lightBlue(), 0);
        else
            DrawTextWithFont(33, 120, "GET SPELL CARD BONUS!!", lightBlue(), css, black(), 0);
        effectEnv.drawNumber64(32, 160, white(), fx::font<"SCOREFONT">(), 15, effectEnv.spellBonus(), -3,
                               true, true, 384);
    } else {
        DrawTextWithFont(104, 120, "BONUS FAILED...", PackScreenColour(196, 196, 196), css, black(), 0);
    }
    const int logo = fx::font<"OPTIONLOGO">();
    const int timer = fx::font<"TIMERFONT">();
    const int timerSmall = fx::font<"TIMERFONTF">();
    DrawTextWithFont(144, 230, "撃破時間", white(), logo, 0, 0);
    DrawFormattedText(244, 230, white(), timer, "%d.", effectEnv.spellSeconds());
    DrawFormattedText(284, 238, white(), timerSmall, "%ds", effectEnv.spellFrames());
    DrawTextWithFont(144, 255, "実時間", gray(), logo, 0, 0);
    DrawFormattedText(244, 255, gray(), timer, "%d.", effectEnv.defeatSeconds());
    DrawFormattedText(284, 263, gray(), timerSmall, "%ds", effectEnv.defeatFrames());
    if (playRuns()) ++e.frame;
    if (e.frame >= 120) {
        effectEnv.clearSpellResult();
        e.finished = true;
    }
}

constexpr EffectBehaviour kSpellCardEffects[] = {
    {"SPELLFRAME", EffectChain::Story, &spellFrame}, {"SPELLNAME", EffectChain::Story, &spellName},
    {"CUTINBARS", EffectChain::Story, &cutInBars},   {"CUTIN", EffectChain::Story, &cutIn},
    {"CUTINDB", EffectChain::Story, &cutInDouble},   {"SPELLBONUS", EffectChain::Story, &spellBonus},
    {"SPELLGET", EffectChain::Story, &spellGet},     {"REFRAME", EffectChain::Story, &revivalFrame},
    {"RENAME", EffectChain::Story, &revivalName},
};
}  // namespace

void registerSpellCardEffects() {
    effect_behaviours::registerBehaviours(kSpellCardEffects);
}
