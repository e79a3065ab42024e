// The last card of both laps (phase 2): the run around the field in 14 dash windows and a spiral into the
// centre, repeated from frame 211 after frame 1702; and the two timed cards' pieces both laps share (the
// lamps of phase 10, the energy balls and jamming laser of phase 3). Random draws stay one per statement in
// the order below: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

constexpr Dash kDashes[] = {
    {120, 150, 32, 16, false, false, false, 0.0},     {211, 240, 416, 464, false, true, false, 0.0},
    {300, 330, 416, 16, true, true, false, 0.0},      {390, 420, 32, 464, true, true, false, 0.0},
    {480, 510, 32, 16, true, true, false, 0.0},       {1110, 1140, 224, 196, false, false, false, 0.0},
    {1141, 1171, 416, 16, false, false, false, 0.0},  {1240, 1270, 32, 240, true, false, true, -0.2},
    {1271, 1301, 416, 240, true, false, true, -0.2},  {1302, 1332, 32, 464, true, false, true, -0.2},
    {1400, 1430, 416, 464, false, false, false, 0.0}, {1431, 1461, 32, 240, true, false, true, -0.4},
    {1462, 1492, 416, 240, true, false, true, -0.4},  {1493, 1523, 32, 16, true, false, true, -0.2},
};

// The spiral starts from the field's top-left corner, seen from the centre.
constexpr int kSpiralFrom = 570, kSpiralTo = 990;
constexpr double kSpiralTurn = 0.029670597054064274;  // 1.7 degrees

// The narrowing ring laser: each one of a dash 3 narrower and its ring 15 smaller.
void narrowingRing(BossManager& b) {
    soundManager.playSe<"BELL2">();
    b.work[1] = 24 - b.work[0] * 3;
    shotManager.addLaser({.uncancellable = true,
                          .image = pictureManager.handle<"SLASERG">(),
                          .colour = 3,
                          .intParam = static_cast<int>(100 - b.work[0] * 15),
                          .segmentCount = 61,
                          .stripWidth = 26,
                          .headX = b.x,
                          .headY = b.y,
                          .speed = 1,
                          .angle = stage::aimDegrees(b),
                          .acceleration = 0.075,
                          .halfWidth = b.work[1],
                          .hitRadius = b.work[1] * 0.5,
                          .grazeRadius = b.work[1] * 2.5,
                          .kind = "RING2"});
    b.work[0] += 1;
}

// A mine that swells from its frame `wait` and bursts.
void mine(const BossManager& b, int wait, bool killOffscreen = true) {
    BulletParams p = noFadeShot<"TYUUDANW">(0, b.x, b.y);
    p.kind = "BOMBTYU";
    p.uncancellable = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.scale = 1;
    p.intParam = wait;
    p.speed = 0;
    p.angle = 0;
    p.fadeFrames = 2;
    p.hitRadius = 5;
    p.grazeRadius = 7.5;
    p.killOffscreen = killOffscreen;
    shotManager.addBullet(p);
}

// "SHOT" and a beam ball aimed at the player give or take 5 degrees.
void beamBall(const BossManager& b) {
    soundManager.playSe<"SHOT">();
    BulletParams p = noFadeShot<"BEAMY">(2, b.x, b.y);
    p.uncancellable = true;
    p.additive = true;
    p.speed = 6;
    p.speedLimit = 10;
    p.angle = stage::aimDegrees(b) - 5 + randomInt(10);
    p.acceleration = 0.03;
    p.hitRadius = 20;
    p.grazeRadius = 30;
    shotManager.addBullet(p);
}

// The boss on the spiral: from the corner (32, 16) in two turns to the centre, reached at its last frame.
void spiralStep(BossManager& b, int f) {
    double r;
    if (f == kSpiralFrom) {
        b.moving = false;
        b.work[0] = std::atan2(224.0, 192.0) + kPi;
        r = std::hypot(192.0, 224.0);
        b.work[2] = r / 420;
    } else {
        r = b.work[1];
    }
    b.x = std::cos(b.work[0]) * r + 224;
    b.work[1] = r - b.work[2];
    b.y = std::sin(b.work[0]) * r + 240;
    b.work[0] += kSpiralTurn;
}

// A dash window's start: a new move, the laser count back to 0 (and, in lap 2, the aim taken).
void startDash(BossManager& b, const Dash& d, bool aims) {
    b.moving = false;
    b.work[0] = 0;
    if (aims && d.aims) b.work[6] = stage::aimDegrees(b);
}

// Lap 2's forms A and B: rings of scales from 96 pixels out, aimed at the player or along the dash's aim.
void formA(const BossManager& b) {
    const double a = stage::aimDegrees(b);
    BulletRingParams p = noFadeRing<"UROKODANR">(0, b.x, b.y, 20, 18);
    p.uncancellable = true;
    p.scaled = true;
    p.scale = 1.5;
    p.speed = 0;
    p.speedLimit = 8;
    p.angle = a;
    p.fadeFrames = 2;
    p.acceleration = 0.2;
    p.hitRadius = 3;
    p.grazeRadius = 4.5;
    p.spawnAngle = a;
    p.spawnRadius = 96;
    shotManager.addBulletRing(p);
}
void formB(const BossManager& b, double acceleration) {
    BulletRingParams p = noFadeRing<"UROKODANR">(0, b.x, b.y, 6, 60);
    p.uncancellable = true;
    p.scaled = true;
    p.scale = 1.5;
    p.speed = 3;
    p.speedLimit = 0.75;
    p.angle = b.work[6];
    p.fadeFrames = 2;
    p.acceleration = acceleration;
    p.hitRadius = 3;
    p.grazeRadius = 4.5;
    p.spawnAngle = b.work[6];
    p.spawnRadius = 96;
    shotManager.addBulletRing(p);
}
void spiralFan(const BossManager& b) {
    BulletFanParams p = noFadeFan<"UROKODANR">(0, b.x, b.y, 7, 20);
    p.uncancellable = true;
    p.scaled = true;
    p.scale = 1.5;
    p.speed = 1.5;
    p.angle = stage::aimDegrees(b) - 60;
    p.fadeFrames = 2;
    p.hitRadius = 3;
    p.grazeRadius = 4.5;
    shotManager.addBulletFan(p);
}

}  // namespace

const Dash* dashAt(int frame) {
    for (const Dash& d : kDashes)
        if (frame >= d.from && frame <= d.to) return &d;
    return nullptr;
}

void startLastCard(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = 0;
    // Drawn, and overwritten before it is used.
    b.work[2] = randomInt(360);
    b.work[3] = b.work[4] = 0;
}

// Lap 1: mines behind every dash; from the second pass on the laser dashes fire narrowing rings and the rests
// aimed beam balls.
void firstLap::phase2(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool later = b.work[5] > 0;
    if (const Dash* d = dashAt(c)) {
        if (c == d->from) {
            if (d->from == 1141) {
                b.moving = false;
                b.work[0] = b.work[1] = b.work[2] = 0;
            } else if (d->from >= 300) {
                startDash(b, *d, false);
            }
        }
        b.moveToThenPulse(d->x, d->y, 30);
        if (d->laserDash) {
            if (d->from == 211) b.invulnerable = false;
            if (later && c % 4 == 1) {
                b.invulnerable = false;
                narrowingRing(b);
            }
            if (c % 3 == 1) mine(b, 30);
        }
        if (d->bombDash && c % 3 == 1) mine(b, 90);
    } else if (c >= kSpiralFrom && c <= kSpiralTo) {
        spiralStep(b, c);
        if (c % (later ? 5 : 6) == 0) mine(b, 90, false);
    } else if (later && ((c >= 1333 && c <= 1399) || (c >= 1524 && c <= 1582)) && c % 3 == 0) {
        beamBall(b);
    }
    if (c == 1702) {
        b.phaseFrame = 211;
        b.work[5] += 1;
    } else {
        b.phaseFrame = c + 1;
    }
}

// Lap 2: narrowing rings in every laser dash, mines, and from the second pass on the forms A and B and the
// spiral's fans; beam balls in every pass.
void secondLap::phase2(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    const bool later = b.work[5] > 0;
    if (const Dash* d = dashAt(f)) {
        if (f == d->from && d->from != 211) {
            if (d->from == 1141) {
                b.moving = false;
                b.work[0] = b.work[1] = b.work[2] = 0;
            } else {
                startDash(b, *d, true);
            }
        }
        b.moveToThenPulse(d->x, d->y, 30);
        if (d->laserDash) {
            if (f % 4 == 1) {
                if (d->from != 211) b.invulnerable = false;
                narrowingRing(b);
            }
            if (f % 3 == 1) mine(b, 30);
            if (later && f % 2 == 0) formA(b);
        }
        if (d->bombDash) {
            if (f % 3 == 1) mine(b, 90);
            if (later && f % 5 == 0) formB(b, d->formB);
        }
    }
    if (f >= kSpiralFrom && f <= kSpiralTo) {
        spiralStep(b, f);
        if (f % 5 == 0) mine(b, 90, false);
        if (later && f % 30 == 0) spiralFan(b);
    }
    if (((f > 1332 && f < 1400) || (f > 1523 && f < 1583)) && f % 3 == 0) beamBall(b);
    b.phaseFrame += 1;
    if (b.phaseFrame == 1703) {
        b.phaseFrame = 211;
        b.work[5] += 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The timed cards.

void lamps() {
    soundManager.playSe<"BVUN">();
    const auto lamp = [](double x, double y, int watches) {
        BulletParams p = noFadeShot<"OODAMAW">(9, x, y);
        p.kind = "LAMP";
        p.brightR = p.brightG = p.brightB = 160;
        p.uncancellable = true;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.intParam = watches;
        p.speed = 0;
        p.angle = 0;
        p.fadeFrames = 10;
        p.hitRadius = 15;
        p.grazeRadius = 22.5;
        shotManager.addBullet(p);
    };
    // The top row watches the player's x, the left column its y.
    for (int x = 64; x <= 384; x += 64) lamp(x, 48, 0);
    for (int y = 48; y <= 432; y += 64) lamp(64, y, 1);
}

void phase3(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 30) {
        soundManager.playSe<"CONS">();
        for (int x = 64; x <= 384; x += 64) effectManager.addEffect(0, 2, 0, x, 240.0, "POWER", 30.0);
    }
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        const int image = pictureManager.handle<"ENERGY">();
        for (int k = 0; k < 6; ++k) {
            // Lap 2's balls swing up and down, each at its own pace (the sine in single precision).
            const double swing =
                perLap(0.0, static_cast<double>(std::sin(static_cast<float>(45 * k) * kDegToRadF)) * 0.5 + 1);
            effectManager.addEffect(image, 2, 0, 64 + 64 * k, 240.0, "ITEMSHOTEX", swing);
        }
    }
    if (c == 180) {
        soundManager.playSe<"SLASER">();
        shotManager.addLaser(stage::NarrowBeam{.uncancellable = true,
                                               .image = pictureManager.handle<"HLASERR">(),
                                               .segmentCount = 40,
                                               .headX = 224,
                                               .headY = 16,
                                               .speedLimit = 8,
                                               .angle = 90,
                                               .acceleration = 0.0075,
                                               .kind = "JAMHOMING"});
    }
    b.phaseFrame += 1;
}

}  // namespace stage22
