// Framing of a stage and its events: fades and flashes (which lock the pause row while they run), boss
// break rings, the item-line marker, the music title, the stage-clear table, the talk's speaker plate and the
// picture behind a talk step.
#include "core/effect.h"
#include "effects/fx_common.h"
#include "effects/register.h"

namespace {
using namespace fx;

// Fades end at their duration; "at least" in place of "equal" lets a duration that is not a whole number
// end too (an endless fade would keep the pause row locked). The same for whole numbers.
bool fadeEnded(const Effect& e) {
    return e.frame >= e.doubleParam;
}

void fade(Effect& e, bool toBlack) {
    if (e.frame == 1) effectEnv.setPauseBlocked(true);
    const int d = T(e.doubleParam);
    if (d != 0) {  // a zero duration has no ramp: it draws nothing and ends at once
        const int ramp = T(255 - 255.0 / d * e.frame);
        ChooseBlendMode(KitBlendAlpha, toBlack ? 255 - ramp : ramp);
        DrawRectangleShape(0, 0, 640, 480, black(), 1);
        resetBlend();
    }
    if (fadeEnded(e)) {
        e.finished = true;
        effectEnv.setPauseBlocked(false);
    }
    if (playRuns()) ++e.frame;
}
void fadeIn(Effect& e) {
    fade(e, false);
}
void fadeOut(Effect& e) {
    fade(e, true);
}

void flush(Effect& e) {
    if (e.frame == 1) effectEnv.setPauseBlocked(true);
    int param = 255;
    if (!(e.doubleParam - 30 > e.frame)) {
        // Kept as the game has it: this fade step also runs on paused passes.
        param = T(255 - e.work[0] * 8.5);
        e.work[0] += 1;
    }
    ChooseBlendMode(KitBlendAlpha, param);
    DrawRectangleShape(0, 0, 640, 480, white(), 1);
    resetBlend();
    if (fadeEnded(e)) {
        e.finished = true;
        effectEnv.setPauseBlocked(false);
    }
    if (playRuns()) ++e.frame;
}

void bossBreak(Effect& e) {
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, T(255 - e.work[0] * 17));
    DrawImageAngled(T(e.x), T(e.y), e.frame * 0.1, 0, e.image, 1);
    resetBlend();
    resetSampling();
    if (playRuns()) {
        ++e.frame;
        if (e.frame > 15) e.work[0] += 1;
    }
    if (e.frame == 30) e.finished = true;
}

void bossBreakChain(Effect& e) {
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, T(255 - e.work[0] * 12.75));
    const double spin = (T(e.doubleParam) % 2 == 0) ? 0.5 : -0.5;
    DrawImageAngled(T(e.x), T(e.y), e.frame * 0.08333333333333333, e.frame * spin, e.image, 1);
    resetBlend();
    resetSampling();
    if (playRuns()) {
        ++e.frame;
        if (e.doubleParam < 3.0 && e.frame == 20) {
            e.doubleParam += 1;  // this ring's spin reverses too
            effectManager.addEffect(fx::image<"BOSSBREAK">(), 8, 0, e.x, e.y, "BOSSBREAKB", e.doubleParam);
        }
        if (e.frame > 40) e.work[0] += 1;
    }
    if (e.frame == 60) e.finished = true;
}

void itemLine(Effect& e) {
    ChooseBlendMode(KitBlendAdd, 255);
    // Seven red blinks: frames 11-20, 31-40, ... 131-140.
    if (e.frame >= 11 && e.frame <= 140 && ((e.frame - 11) / 10) % 2 == 0) SetDrawTint(255, 128, 128);
    DrawImageAt(32, 150, e.image, 1);
    resetTint();
    resetBlend();
    if (e.frame == 150) e.finished = true;
    if (playRuns()) ++e.frame;
}

constexpr const char* kMusicTitles[31] = {
    "BGM. Luminescence", "BGM. Fluorite",     "BGM. Asymptote",   "BGM. Buoyancy",    "BGM. Osmosis",
    "BGM. Anthocyan",    "BGM. Gradient",     "BGM. Probability", "BGM. Thrust",      "BGM. Acrylonitrile",
    "BGM. Recursion",    "BGM. Selene",       "BGM. Basis",       "BGM. System",      "BGM. Formula",
    "BGM. Dissipation",  "BGM. Optics",       "BGM. Alloy",       "BGM. Frequency",   "BGM. Contrapositive",
    "BGM. Topology",     "BGM. Perturbation", "BGM. Space",       "BGM. Force",       "BGM. Derivation",
    "BGM. Orbit",        "BGM. Invariant",    "BGM. Sublimation", "BGM. Equilibrium", "BGM. Automation",
    "BGM. Singularity",
};

void musicName(Effect& e) {
    const int n = T(e.doubleParam);
    if (n >= 1 && n <= 31)  // no title for another number (the table has 31)
        DrawTextWithFont(T(416 - e.work[0] * 2.9), T(451 + e.work[1] * 0.25), kMusicTitles[n - 1], white(),
                         fx::font<"BGMFONT">(), 0, 0);
    if (playRuns()) {
        if (e.frame < 60) e.work[0] += 1;
        if (e.frame > 240 && e.frame <= 300) e.work[1] += 1;
        ++e.frame;
    }
    if (e.frame == 300) e.finished = true;
}

void stageClear(Effect& e) {
    ChooseBlendMode(KitBlendAlpha, e.frame < 30 ? T(e.frame * 8.5) : 255);
    DrawTextWithFont(124, 120, "STAGE CLEAR", PackScreenColour(255, 128, 128), fx::font<"CSSFONT">(), black(),
                     0);
    const int font = fx::font<"TITLEFONT2">();
    DrawTextWithFont(54, 170, "LIFE×10000000", white(), font, 0, 0);
    DrawTextWithFont(54, 200, "BOMB×1000000", white(), font, 0, 0);
    const long long lifeBonus = static_cast<long long>(effectEnv.lives()) * 10000000 - 10000000;
    DrawFormattedText(241, 170, white(), font, " = %d", static_cast<int>(lifeBonus));
    DrawFormattedText(241, 200, white(), font, " = %d", T(e.doubleParam) * 1000000);
    resetBlend();
    if (playRuns()) ++e.frame;
    if (e.frame == 181) e.finished = true;
}

void talkName(Effect& e) {
    if (effectEnv.isPaused()) return;
    int param = 255;
    if (e.frame < 60)
        param = e.frame * 4;
    else if (e.frame >= 300)
        param = 1455 - e.frame * 4;
    ChooseBlendMode(KitBlendAlpha, param);
    DrawImageAngled(T(e.x + 30), T(e.y), 1.0, e.work[0] * 0.1, fx::image<"TKGEARL">(), 1);
    DrawImageAngled(T(e.x + 80), T(e.y), 1.0, -e.work[0] * 0.15, fx::image<"TKGEARR">(), 1);
    DrawImageRegion(T(e.x), T(e.work[0] * 0.5333333333333333 + (e.y - 64)), 0, T(e.doubleParam * 24), 192, 24,
                    fx::image<"TKNAME">(), 1);
    resetBlend();
    ++e.frame;  // also while stopped: only a paused pass leaves the plate untouched
    if (e.frame <= 60 || (e.frame > 120 && e.frame <= 180)) e.work[0] += 1;
    if (e.frame >= 360 || !effectEnv.talking()) e.finished = true;
}

// A picture behind one step of a talk (the talk loaded it for this record): drawn additively until the talk
// moves to another step, then released with the record. While no talk is shown its layer is not walked and
// it waits there; a pool emptied meanwhile releases it too.
void talkBackdrop(Effect& e) {
    e.ownedImage = e.image;
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(T(e.x), T(e.y), e.image, 1);
    resetBlend();
    if (effectEnv.talkStep() != e.doubleParam) e.finished = true;
}

constexpr EffectBehaviour kPresentationEffects[] = {
    {"FADEIN", EffectChain::Story, &fadeIn},
    {"FADEOUT", EffectChain::Story, &fadeOut},
    {"FLUSH", EffectChain::Story, &flush},
    {"BOSSBREAK", EffectChain::Story, &bossBreak},
    {"BOSSBREAKB", EffectChain::Story, &bossBreakChain},
    {"ITEMLINE", EffectChain::Story, &itemLine},
    {"BGMNAME", EffectChain::Story, &musicName},
    {"STAGECLEAR", EffectChain::Story, &stageClear},
    {"TALKNAME", EffectChain::Story, &talkName},
    {"TALKBACK", EffectChain::Story, &talkBackdrop},
};
}  // namespace

void registerPresentationEffects() {
    effect_behaviours::registerBehaviours(kPresentationEffects);
}
