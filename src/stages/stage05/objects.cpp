// Stage type 5's scripted objects. The tracking cannons "TUIBI": two bars scroll down the field and a side
// cannon fires from an aim point that follows the player while the player is between them. The floods of
// the boss's cards: the water rises over the field, the player's air (boss work 1) drains under water, the
// music crossfades to the underwater theme, and some cards shield the boss or offer air bubbles.
//
// Their counters move only on passes where the play runs: a replay never pauses, so work done on a paused
// pass would put the recording and its playback out of step.
#include <algorithm>
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/talk.h"
#include "effects/fx_common.h"
#include "frame/calc_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

using fx::playRuns;
using fx::T;
using stage::inCard;

double& air() {
    return bossManager.work[kAirWork];
}
double musicVolume() {
    return soundManager.getBgmVolume();
}

// ---------------------------------------------------------------------------------------------------------
// "TUIBI". Work: 0 lower bar y, 1 upper bar y, 2 cannon y, 3 and 4 the aim point, 5 1.0 once triggered,
// 6 the cannon's animation cell.

bool rightSide(const Effect& e) {
    return e.doubleParam == 1 || e.doubleParam == 3;
}

void cannonFire(const Effect& e) {
    const int n = perLap(1, 2);
    for (int i = 0; i < n; ++i) {
        BulletParams p = shot("KOUDANR", 0, e.work[3], e.work[4]);
        p.additive = true;
        p.animated = true;
        p.angle = randomInt(360);
        p.speed = 0.5 + randomInt(7) / 10.0;
        p.fadeFrames = 2.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    }
}

void trackingCannon(Effect& e) {
    double* w = e.work;
    if (e.frame == 0) {
        w[0] = 0;
        w[1] = -500;
        w[2] = -242;
        w[3] = rightSide(e) ? 416 : 32;
        w[4] = w[2];
        w[5] = 0;
        w[6] = 0;
    }
    DrawImageAt(32, T(w[1] - 10), e.image, 1);
    DrawImageAt(32, T(w[0]), e.image, 1);
    const double px = playerManager.getX();
    const double py = playerManager.getY();
    if (w[5] == 1.0 || (py > w[1] + 24 && py < w[0] - 8)) {
        if (playRuns()) {
            const double v = perLap(1.0, 1.5);
            const double a1 = std::atan2(py - w[4], px - w[3]);
            w[3] += v * std::cos(a1);
            const double a2 = std::atan2(py - w[4], px - w[3]);
            w[4] += v * std::sin(a2);
        }
        if (w[4] > w[0] - 8) w[4] = w[0] - 8;
        if (w[4] < w[1] + 24) w[4] = w[1] + 24;
        const bool right = rightSide(e);
        const int side = right ? 416 : 32;
        ChooseBlendMode(KitBlendAdd, 255);
        DrawImageOnQuad(side, T(w[2] - 8), T(w[3] + 1), T(w[4] - 8), T(w[3] + 1), T(8 + w[4]), side,
                        T(w[2] + 8), pictureManager.handle<"CANNONL">(), 1);
        fx::resetBlend();
        DrawImageRegion(right ? 400 : 32, T(w[2] - 32), T(16 * w[6]), 0, 16, 64,
                        pictureManager.handle<"CANNON">(), 1, right ? 1 : 0);
        if (e.frame % perLap(4, 3) == 0 && playRuns() && py > w[1] && py < w[0]) cannonFire(e);
        w[5] = 1.0;
    }
    if (playRuns()) {
        w[0] += 1;
        w[1] += 1;
        w[2] += 1;
        w[4] += 1;
        if (e.frame % 3 == 0) {
            w[6] += 1;
            if (w[6] == 4) w[6] = 0;
        }
        e.frame += 1;
    }
    if (w[1] > 472) e.finished = true;
}

// ---------------------------------------------------------------------------------------------------------
// The floods. Work: 0 the water line, 1 and 2 the volumes of music channels 1 and 2, 3 the crossfade step,
// 4 the shield's brightness, 6 the line reached at frame 120 (the overdrive card's flood).

struct Flood {
    double rise;  // per frame, up while the card runs, down after it
    double drainLap1, drainLap2;
    double refill;  // 0: none
    bool bubbles;   // "BUBBLE" every 90 frames of the card
    bool shield;
    bool followsDive;  // the line rises further with the boss's dive depth
};
constexpr Flood kFlood1{4.0, 0.08, 0.12, 0.0, true, false, false};
constexpr Flood kFlood2{2.8, 0.17, 0.19, 0.23, false, true, false};
constexpr Flood kFlood3{4.0, 0.1125, 0.1125, 0.0, false, false, false};
constexpr Flood kFloodOverdrive{2.0, 0.075, 0.075, 0.23, false, true, true};

void setMusic(const double* w) {
    soundManager.setBgmChannelVolume(1, T(w[1]));
    soundManager.setBgmChannelVolume(2, T(w[2]));
}

// Player shots that come near the boss are eaten while the player is above the line below the boss; the
// shield's picture turns over the boss, brightening while it holds.
void shield(Effect& e, int line) {
    double& bright = e.work[4];
    const bool holds = playerManager.getY() < line && inCard();
    if (holds) {
        if (playRuns()) bright = std::min(bright + 10, 192.0);
        if (playRuns() && !talkManager.isTalking()) {
            const int bx = bossManager.getX();
            const int by = bossManager.getY();
            for (PlayerShot& s : playerShotManager.shots) {
                if (s.dead) continue;
                const double dx = s.x - bx;
                const double dy = s.y - by;
                if (dx * dx + dy * dy < 10000) {
                    soundManager.playSe<"PROTECT">();
                    effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, T(s.x), T(s.y),
                                            "SHOTEFFECT", 0.0);
                    s.setDead();
                }
            }
        }
    } else if (playRuns()) {
        bright = std::max(bright - 12.8, 0.0);
    }
    ChooseBlendMode(KitBlendAlpha, T(bright));
    DrawImageAngled(bossManager.getX(), bossManager.getY(), 1.0, radiansOfFloat(static_cast<float>(e.frame)),
                    pictureManager.handle<"DEFENSE">(), 1);
    fx::resetBlend();
}

void drawWater(const Effect& e) {
    const int f = e.frame;
    const double level = e.work[0];
    ChooseBlendMode(KitBlendAlpha, 128);
    const int y1 = T(level + 4 * std::sin(0.5 * f * kDegToRad));
    DrawImageAt(32 - f % 384, y1, e.image, 1);
    DrawImageAt(416 - f % 384, y1, e.image, 1);
    const int y2 = T(level + 5 + 3 * std::sin(0.75 * f * kDegToRad));
    const int x2 = T(1.2 * f) % 384 + 32;
    DrawImageAt(x2, y2, e.image, 1);
    DrawImageAt(x2 - 384, y2, e.image, 1);
    const int y3 = T(level + 10 + static_cast<double>(5 * std::sin(static_cast<float>(f) * kDegToRadF)));
    const int x3 = T(1.5 * f) % 384;
    DrawImageAt(32 - x3, y3, e.image, 1);
    DrawImageAt(416 - x3, y3, e.image, 1);
    fx::resetBlend();
}

// The air gauge above the player: 0.64 pixels per unit of air.
void drawAirGauge() {
    const double px = playerManager.getX();
    const double py = playerManager.getY();
    const int g = calcManager.rampValue(64, 100, T(air()));
    DrawRectangleShape(T(px - 32), T(py - 32), T(px + 32), T(py - 27), fx::black(), 1);
    DrawRectangleShape(T(px - 32), T(py - 32), T(px + 32 - g), T(py - 27), PackScreenColour(192, 192, 255),
                       1);
    DrawRectangleShape(T(px - 32), T(py - 32), T(px + 32), T(py - 27), fx::white(), 0);
}

void flood(Effect& e, const Flood& k) {
    double* w = e.work;
    const double volume = musicVolume();
    if (e.frame == 0) {
        w[0] = 464;
        w[1] = volume;
        w[2] = 0;
        w[3] = volume / 60;
        w[4] = 0;
        air() = 100;
    }
    if (e.frame < 120 && playRuns()) w[0] -= k.rise;
    if (k.followsDive) {
        if (e.frame == 120) {
            w[6] = w[0];
        } else if (e.frame > 120 && inCard()) {
            w[0] = w[6] - std::min(bossManager.work[kDepthWork], 240.0);
        }
    }
    if (!inCard() && playRuns()) {
        w[0] += k.rise;
        if (w[0] >= 464) e.finished = true;
    }
    if (playRuns()) {
        const double py = playerManager.getY();
        if (w[0] < py) {
            if (inCard()) {
                air() -= perLap(k.drainLap1, k.drainLap2);
                if (playerManager.isBombing() || playerManager.isDying()) air() = 100;
                if (air() <= 0) pauseManager.stop();
            }
            if (inCard() && w[2] < volume) {
                w[2] += w[3];
                w[1] -= w[3];
                w[2] = std::min(w[2], volume);
                w[1] = std::max(w[1], 0.0);
                setMusic(w);
            }
        } else {
            if (inCard()) air() = std::min(air() + k.refill, 100.0);
            if (inCard() && w[1] < volume) {
                w[1] += w[3];
                w[2] -= w[3];
                w[1] = std::min(w[1], volume);
                w[2] = std::max(w[2], 0.0);
                setMusic(w);
            }
        }
    }
    if (playRuns() && soundManager.isBgmChannel1Playing() == 0) {
        soundManager.playBgmChannel(stage::themesOf(5).bossTheme.loopMs, 1);
        soundManager.playBgmChannel(stage::themesOf(5).bossTheme.loopMs, 2);
        setMusic(w);
    }
    if (!inCard()) {
        soundManager.setBgmChannelVolume(1, T(volume));
        soundManager.setBgmChannelVolume(2, 0);
    }
    if (k.bubbles && e.frame % 90 == 0 && playRuns() && inCard()) {
        const int x = randomInt(352);
        effectManager.addEffect(pictureManager.handle<"BABBLE">(), 7, 0, x, 564, "BUBBLE", 0.0);
    }
    const int line = bossManager.getY() + 64;
    if (k.shield) shield(e, line);
    drawWater(e);
    if (k.shield && inCard()) StrokeLine(32, line, 416, line, PackScreenColour(128, 255, 0), 1);
    if (inCard()) drawAirGauge();
    if (playRuns()) e.frame += 1;
}

void flood1(Effect& e) {
    flood(e, kFlood1);
}
void flood2(Effect& e) {
    flood(e, kFlood2);
}
void flood3(Effect& e) {
    flood(e, kFlood3);
}
void floodOverdrive(Effect& e) {
    flood(e, kFloodOverdrive);
}

// ---------------------------------------------------------------------------------------------------------
// Air bubbles.

// Rises swaying from the bottom; worth 10 air to a player within 32 pixels. Work 0: its starting x.
void risingBubble(Effect& e) {
    if (e.frame == 0) e.work[0] = e.x;
    if (!inCard()) {
        e.finished = true;
        return;
    }
    if (playRuns()) {
        e.x = e.work[0] + 64 * std::sin(0.5 * e.frame * kDegToRad);
        e.y -= perLap(1.0, 1.5);
        if (e.y <= -100) e.finished = true;
    }
    const double dx = e.x - playerManager.getX();
    const double dy = e.y - playerManager.getY();
    if (dx * dx + dy * dy < 1024) {
        soundManager.playSe<"SPELLGET">();
        air() = std::min(air() + 10, 100.0);
        e.finished = true;
    }
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(T(e.x - 32), T(e.y - 32), e.image, 1);
    fx::resetBlend();
    if (playRuns()) e.frame += 1;
}

// Circles the field centre the other way round from the big bubbles; the player breathes while inside it,
// and it shrinks while breathed from. Work: 0 its scale, 1 its start angle (radians), 2 its orbit radius.
void circlingBubble(Effect& e) {
    const bool two = lap2();
    const double full = perLap(two, 1.5, 0.75);
    if (e.frame == 0) {
        e.work[0] = full;
        e.work[1] = e.doubleParam;
        e.work[2] = 0;
    }
    const double turn = 0.5 * e.frame * kDegToRad;
    const double angle = perLap(two, e.work[1] + turn, e.work[1] - turn);
    e.x = 224 + e.work[2] * std::cos(angle);
    e.y = 240 + e.work[2] * std::sin(angle);
    if (playRuns() && e.work[2] <= 150) e.work[2] += 0.75;
    const double reach = perLap(two, 40, 20);
    const double dx = e.x - playerManager.getX();
    const double dy = e.y - playerManager.getY();
    if (dx * dx + dy * dy < reach * reach) {
        if (playRuns()) {
            air() += 0.3;
            if (e.work[0] >= 0.03125) e.work[0] = std::max(e.work[0] - perLap(two, 0.00375, 0.0025), 0.03125);
        }
        air() = std::min(air(), 100.0);
    } else if (playRuns() && e.work[0] <= full) {
        e.work[0] = std::min(e.work[0] + perLap(two, 0.005, 0.0025), full);
    }
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAngled(T(e.x), T(e.y), e.work[0], 0.0, e.image, 1);
    fx::resetBlend();
    fx::resetSampling();
    if (!inCard()) e.finished = true;
    if (playRuns()) e.frame += 1;
}

constexpr EffectBehaviour kObjects[] = {
    {"TUIBI", EffectChain::Story, trackingCannon},      {"FLOODSP1", EffectChain::Story, flood1},
    {"FLOODSP2", EffectChain::Story, flood2},           {"FLOODSP3", EffectChain::Story, flood3},
    {"FLOODSP2OD", EffectChain::Story, floodOverdrive}, {"BUBBLE", EffectChain::Story, risingBubble},
    {"BUBBLE2", EffectChain::Story, circlingBubble},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage05
