// Lotessa Amberlin's last card (set 5): she leaves the field and six shadows of her take her place and her
// damage; the player's step on one of five switches makes them regroup (circle, row, column). The shadows
// fire talisman bursts, spirit fans and scale rain from where they stand.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage17/boss_programs.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {

struct Shadows {
    int x[6] = {};
    int y[6] = {};
};

void shadow(double x, double y) {
    effect("LOTESSADOT", 3, x, y, "BSHADOW", 0.0);
}

void formation(int which) {
    for (int k = 0; k < 6; ++k) {
        if (which == 0) {
            const int a = 90 + 60 * k;
            shadow(singleX(224, 150, a), singleY(240, 150, a));
        } else if (which == 1) {
            shadow(64 + 64 * k, 240);
        } else {
            shadow(224, 48 + 75 * k);
        }
    }
}

// The first six shadows of the pool, where they stand (whole pixels); missing ones stay at (0, 0).
Shadows gather() {
    Shadows s;
    int n = 0;
    effectManager.forEach([&](const Effect& e) {
        if (n >= 6 || e.key != "BSHADOW") return;
        s.x[n] = KitTruncate(e.x);
        s.y[n] = KitTruncate(e.y);
        ++n;
    });
    return s;
}

// A lap's card: the talisman bursts (talismans a burst, the degrees between them, the degrees of their
// limits' wave), the spirit fans (until when, how often; the cycle of volleys: purple below purpleUntil,
// pink from pinkFrom below pinkUntil, over at cycle), the scale rain (from, until, its turn a volley) and
// the frame the card starts over at.
struct ShadowRules {
    int talismans, talismanStep, limitWaveStep;
    int fansUntil, fanPeriod;
    int purpleUntil, pinkFrom, pinkUntil, cycle;
    int rainFrom, rainUntil;
    double rainTurn;
    int loopAt;
};
constexpr ShadowRules kShadowsLap1{.talismans = 20,
                                   .talismanStep = 18,
                                   .limitWaveStep = 90,
                                   .fansUntil = 2200,
                                   .fanPeriod = 60,
                                   .purpleUntil = 5,
                                   .pinkFrom = 6,
                                   .pinkUntil = 11,
                                   .cycle = 12,
                                   .rainFrom = 2320,
                                   .rainUntil = 2930,
                                   .rainTurn = 1.0,
                                   .loopAt = 3200};
constexpr ShadowRules kShadowsLap2{.talismans = 30,
                                   .talismanStep = 12,
                                   .limitWaveStep = 30,
                                   .fansUntil = 1600,
                                   .fanPeriod = 45,
                                   .purpleUntil = 2,
                                   .pinkFrom = 3,
                                   .pinkUntil = 5,
                                   .cycle = 6,
                                   .rainFrom = 1720,
                                   .rainUntil = 2330,
                                   .rainTurn = -2.0,
                                   .loopAt = 2600};

void talismanBursts(BossManager& b, const Shadows& s, const ShadowRules& r) {
    soundManager.playSe<"SHOT">();
    for (int k = 0; k < 6; ++k) {
        for (int j = 0; j < r.talismans; ++j) {
            BulletParams p = bulletAt("FUDAB", 5, s.x[k], s.y[k], 3, 4.5);
            p.kind = "STOP";
            p.additive = true;
            p.speed = 4;
            p.speedLimit = 2 + 1.5 * stage::sinDegSingle(r.limitWaveStep * j);
            p.angle = r.talismanStep * j + b.work[2];
            p.acceleration = 0.02;
            shotManager.addBullet(p);
        }
    }
    b.work[2] += 27.5;
}

void spiritFan(int x, int y, const char* imageKey, int colour, double angle) {
    BulletFanParams p = stage::fan(imageKey, colour, x, y, 8, 5);
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.speed = 1.25;
    p.angle = angle;
    p.fadeFrames = 5;
    p.hitRadius = 14;
    p.grazeRadius = 21;
    shotManager.addBulletFan(p);
}

void spiritFans(BossManager& b, const Shadows& s, const ShadowRules& r) {
    b.work[4] = randomInt(10);
    const double w3 = b.work[3], w4 = b.work[4];
    for (int k = 0; k < 6; ++k) {
        if (w3 < r.purpleUntil) {
            soundManager.playSe<"BELL2">();
            spiritFan(s.x[k], s.y[k], "SHINREIPU", 7, w4 + 65);
            spiritFan(s.x[k], s.y[k], "SHINREIPU", 7, w4 + 245);
        } else if (w3 >= r.pinkFrom && w3 < r.pinkUntil) {
            soundManager.playSe<"BELL2">();
            spiritFan(s.x[k], s.y[k], "SHINREIPI", 8, w4 + 155);
            spiritFan(s.x[k], s.y[k], "SHINREIPI", 8, w4 + 335);
        }
    }
    b.work[3] += 1;
    if (b.work[3] == r.cycle) b.work[3] = 0.0;
    b.work[2] = 0.0;
}

void scaleRain(BossManager& b, const Shadows& s, const ShadowRules& r) {
    soundManager.playSe<"SHOT">();
    b.work[4] = randomInt(10);
    for (int k = 0; k < 6; ++k) {
        BulletFanParams p = stage::fan("UROKODANPU", 7, s.x[k], s.y[k], 3, 120);
        p.kind = "STOP";
        p.additive = true;
        p.scaled = true;
        p.scale = 1.25;
        p.speed = 3;
        p.speedLimit = 1.5;
        p.angle = b.work[2];
        p.acceleration = 0.02;
        p.fadeFrames = 2;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
    b.work[2] += r.rainTurn;
}

}  // namespace

void shadowCardStart(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = 0.0;
    b.work[2] = randomInt(360);
    b.work[3] = b.work[4] = 0.0;
}

void shadowCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const ShadowRules& r = perLapRef(kShadowsLap1, kShadowsLap2);
    Shadows s;
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.x = 224;
        b.y = -999;
        constexpr int kSwitches[5][2] = {{80, 64}, {80, 416}, {368, 64}, {368, 416}, {224, 240}};
        for (const auto& [x, y] : kSwitches) effect("TILE", 5, x, y, "BSWITCH", 0.0);
        formation(0);
    }
    if (c >= 240) s = gather();
    if (c >= 240 && c < 690 && c % 90 == 0) {
        talismanBursts(b, s, r);
    } else if (c >= 810 && c < r.fansUntil && c % r.fanPeriod == 0) {
        spiritFans(b, s, r);
    } else if (c >= r.rainFrom && c < r.rainUntil && c % 5 == 0) {
        scaleRain(b, s, r);
    }
    // A switch was stepped on: the next formation (the old shadows end by themselves).
    if (b.work[1] == 1.0) {
        b.work[0] += 1;
        if (b.work[0] == 3) b.work[0] = 0.0;
        formation(static_cast<int>(b.work[0]));
        b.work[1] = 0.0;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == r.loopAt) {
        b.phaseFrame = 240;
        b.work[2] = randomInt(360);
        b.work[3] = 0.0;
    }
}

}  // namespace stage17
