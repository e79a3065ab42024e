// Stage type 11's scripted objects: the white tracks of the boss's saws, the colour bands of the logic-bomb
// cards, the giant saw rising from the bottom, the soldering press, and the last cards' field that is copied
// and drawn back magnified (and turned). Each belongs to one boss phase and goes on the pass at which the
// phase counter moves on.
//
// Counters move only on passes where the play runs: a replay never pauses, so work done on a paused pass
// would put the recording and its playback out of step.
#include <cmath>
#include <cstdlib>

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "frame/sound_manager.h"
#include "stages/common/field_picture.h"
#include "stages/common/stage_common.h"
#include "stages/stage11/stage11.h"

namespace stage11 {

namespace {
using namespace fx;

// True (and the record finished) once the boss has left the phase the record belongs to.
bool phaseOver(Effect& e, int phase) {
    if (bossManager.phasesLeft == phase) return false;
    e.finished = true;
    return true;
}

double swing(int frame) {
    return std::sin(0.5 * frame * kDegToRad);
}

// A 352 x 100 outline bobbing with its band saw.
void bandTrack(Effect& e) {
    if (phaseOver(e, 8)) return;
    DrawRectangleShape(T(e.x), T(e.y + e.work[0]), T(e.x + 352), T(e.y + 100 + e.work[0]), white(), 0);
    e.work[0] = 100 * swing(e.frame);
    if (playRuns()) e.frame += 1;
}

// The band colours by doubleParam; any other value moves and ends unseen.
bool bandColour(double param, std::uint32_t& colour) {
    if (param == 0.0)
        colour = PackScreenColour(255, 0, 0);
    else if (param == 1.0)
        colour = PackScreenColour(0, 0, 255);
    else if (param == 2.0)
        colour = PackScreenColour(255, 255, 0);
    else if (param == 3.0)
        colour = PackScreenColour(0, 255, 0);
    else
        return false;
    return true;
}

void colourBand(Effect& e, bool vertical) {
    if (phaseOver(e, 7)) return;
    std::uint32_t colour = 0;
    if (bandColour(e.doubleParam, colour))
        DrawRectangleShape(T(e.x), T(e.y), T(e.x + (vertical ? 64 : 384)), T(e.y + (vertical ? 448 : 64)),
                           colour, 1);
    if (playRuns()) {
        if (vertical)
            e.x += 2;
        else
            e.y += 2;
    }
    if (vertical ? e.x > 416 : e.y > 464) e.finished = true;
}
void bandAcross(Effect& e) {
    colourBand(e, false);
}
void bandDown(Effect& e) {
    colourBand(e, true);
}

// A circle of radius 100 bobbing with its wheel saw (the odd columns the other way).
void wheelTrack(Effect& e) {
    if (phaseOver(e, 6)) return;
    const double dy = e.doubleParam == 0.0 ? e.work[0] : -e.work[0];
    PaintCircle(T(e.x), T(e.y + dy), 100, white(), 0);
    e.work[0] = 100 * swing(e.frame);
    if (playRuns()) e.frame += 1;
}

// The giant saw: it rises and sways for 120 frames, and any player below its top edge less 45 is hit.
void giantSaw(Effect& e) {
    if (phaseOver(e, 5)) return;
    DrawImageAngled(T(e.x), T(e.y), 1.0, 0.0, e.image, 1);
    if (playerManager.y > e.y - 45 && stage::playerExposed()) stage::hitPlayer();
    if (!playRuns()) return;
    if (e.frame < 120) {
        e.work[0] -= perLap(0.6, 0.9);
        const float s = std::sin(static_cast<float>(6 * e.frame) * kDegToRadF);
        e.x = static_cast<double>(224.0f + 64.0f * s);
        e.y = 528 + e.work[0] + static_cast<double>(std::fabs(32.0f * s));
    }
    if (e.frame % 30 == 0) soundManager.playSe<"SAW">();
    e.frame += 1;
}

// A fixed square outline of side doubleParam.
void squareTrack(Effect& e) {
    if (phaseOver(e, 4)) return;
    DrawRectangleShape(T(e.x), T(e.y), T(e.doubleParam + e.x), T(e.doubleParam + e.y), white(), 0);
}

// A circle breathing between radius 0 and 224, the two in opposite phase.
void breathingTrack(Effect& e) {
    if (phaseOver(e, 4)) return;
    PaintCircle(T(e.x), T(e.y), T(e.work[0]), white(), 0);
    e.work[0] = e.doubleParam == 0.0 ? 112 + 112 * swing(e.frame) : 112 - 112 * swing(e.frame);
    if (playRuns()) e.frame += 1;
}

// The press: it warns, lights up, crushes a player strictly inside it from frame 166 to 254, and fades.
void press(Effect& e) {
    if (phaseOver(e, 3)) return;
    ChooseBlendMode(KitBlendAdd, T(e.work[0]));
    const int f = e.frame;
    if (playRuns()) {
        if (f < 15)
            e.work[0] += 17;
        else if (f < 30)
            e.work[0] -= 17;
        else if (f >= 151 && f <= 164)
            e.work[0] += 17;
        else if (f >= 256 && f <= 279)
            e.work[0] -= 17;
    }
    const double px = playerManager.x, py = playerManager.y;
    if (f >= 166 && f <= 254 && e.x - 90 < px && px < e.x + 90 && e.y - 128 < py && py < e.y + 128 &&
        stage::playerExposed())
        stage::hitPlayer();
    if (f == 150) soundManager.playSe<"BVUN">();
    if (f == 280) e.finished = true;
    DrawRectangleShape(T(e.x - 90), T(e.y - 128), T(e.x + 90), T(e.y + 128), PackScreenColour(255, 0, 0), 1);
    resetBlend();
    if (playRuns()) e.frame += 1;
}

// A line across the field (doubleParam 0) or down it.
void railTrack(Effect& e) {
    if (phaseOver(e, 2)) return;
    if (e.doubleParam == 0.0)
        StrokeLine(0, T(e.y), 416, T(e.y), white(), 1);
    else
        StrokeLine(T(e.x), 16, T(e.x), 464, white(), 1);
}

// The field copied out of the draw target and drawn back over a cleared screen, magnified by a swing that
// grows to its cap (and, on the overdrive, turned back and forth).
void fieldTransform(Effect& e, bool turns) {
    const KitHandle field = stage::captureField();
    EraseDrawTarget();
    DrawImageAngled(224, 240, e.work[0] + 1, turns ? -e.work[3] * kDegToRad : 0.0, field, 0);
    ReleaseImageHandle(field);
    if (turns ? !bossManager.isSpell : bossManager.phasesLeft != 1) {
        e.finished = true;
        return;
    }
    if (!playRuns()) return;
    e.work[0] = e.work[2] * std::sin(e.work[1] * kDegToRad);
    e.work[1] += 1;
    const double cap = turns ? 0.3 : perLap(0.25, 0.5);
    if (e.work[2] < cap) e.work[2] += 0.002;
    if (turns) e.work[3] = 360 * std::sin(0.1 * e.work[1] * kDegToRad);
}
void extend(Effect& e) {
    fieldTransform(e, false);
}
void extendAndTurn(Effect& e) {
    fieldTransform(e, true);
}

constexpr EffectBehaviour kObjects[] = {
    {"SAWFRAME1", EffectChain::Story, &bandTrack},         {"COLORFULT", EffectChain::Story, &bandAcross},
    {"COLORFULY", EffectChain::Story, &bandDown},          {"SAWFRAME2", EffectChain::Story, &wheelTrack},
    {"NOKOGIRI", EffectChain::Story, &giantSaw},           {"SAWFRAME3", EffectChain::Story, &squareTrack},
    {"SAWFRAME4", EffectChain::Story, &breathingTrack},    {"HOTPRESS", EffectChain::Story, &press},
    {"SAWFRAME5", EffectChain::Story, &railTrack},         {"EXTEND", EffectChain::Story, &extend},
    {"EXTENDANDROTA", EffectChain::Story, &extendAndTurn},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage11
