// Stage type 16's bullet and laser kinds: braking, weaving, swelling blasts, stop-and-go and zigzag bullets,
// spiral arms around the boss, falling water, bullets carried by the wind, cannon shells that burst at the
// field's edge, and swelling bullets; lasers that slide sideways and blink, and beams that broaden as they
// go. The boss's work values 0 and 1 are the blackboard some of them read (the wind, the cannon's aim).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

namespace {

// x += cos(angle) speed, y += sin(angle) speed, with the speed as it stands.
void step(Bullet& b) {
    b.moveStraight();
}

// A fast start: intParam + 1 steps at the first speed, then on at the limit.
void change(Bullet& b) {
    step(b);
    if (b.frame > b.intParam) b.speed = b.speedLimit;
    b.frame += 1;
}

// Turns without a limit, reversing its turn after intParam frames, then every intParam + 1.
void wave(Bullet& b) {
    b.angle += b.angularVelocity;
    step(b);
    b.frame += 1;
    if (b.frame > b.intParam) {
        b.frame = 0;
        b.angularVelocity = -b.angularVelocity;
    }
}

// Every 30 frames it stops (intParam 1) or starts again (intParam 0).
void stopAndGo(Bullet& b) {
    if (b.frame % 30 == 0) {
        if (b.intParam == 1) {
            b.image = pictureManager.getHandle(perLap("TYUUDANB", "OODAMAB"));
            b.colour = 5;
            b.intParam = 0;
            b.speed = 0.0;
        } else {
            b.image = pictureManager.getHandle(perLap("TYUUDANR", "OODAMAR"));
            b.colour = 0;
            b.intParam = 1;
            b.speed = perLap(4.0, 5.0);
        }
    }
    step(b);
    b.frame += 1;
}

// Every 30 frames it turns one way (intParam 1) or back the other.
void zigzag(Bullet& b) {
    if (b.frame % 30 == 0) {
        const double turn = perLap(1.0471975803375244, 2.094395160675049);
        if (b.intParam == 1) {
            b.image = pictureManager.getHandle(perLap("TYUUDANG", "OODAMAG"));
            b.colour = 3;
            b.intParam = 0;
            b.angle += turn;
        } else {
            b.image = pictureManager.getHandle(perLap("TYUUDANY", "OODAMAY"));
            b.colour = 2;
            b.intParam = 1;
            b.angle -= turn;
        }
    }
    step(b);
    b.frame += 1;
}

// An arm of a spiral around the boss: placed anew each frame at its growing distance (work 0), turning ever
// faster and reversing its sense every 30 frames.
void spiralArm(Bullet& b) {
    const double bx = KitTruncate(bossManager.x), by = KitTruncate(bossManager.y);
    if (b.frame == 1) {
        const double dx = b.x - bx, dy = b.y - by;
        b.work[0] = std::sqrt(dx * dx + dy * dy);
    }
    if (b.frame % 30 == 0) {
        if (b.intParam == 1) {
            b.image = pictureManager.getHandle(perLap("TYUUDANLB", "OODAMALB"));
            b.colour = 4;
            b.intParam = -1;
        } else {
            b.image = pictureManager.getHandle(perLap("TYUUDANPI", "OODAMAPI"));
            b.colour = 8;
            b.intParam = 1;
        }
    }
    const CosSin cs = b.trigOf(b.angle);
    b.x = bx + b.work[0] * cs.c;
    b.y = by + b.work[0] * cs.s;
    b.work[0] += 1.6;
    b.angle += b.frame * 0.0025 * b.intParam * kDegToRad;
    b.frame += 1;
    if (b.work[0] > 464.0) b.dead = true;
}

// A falling drop: its own speed plus a fall that grows by 0.075 a frame (work 0).
void waterfall(Bullet& b) {
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed + b.work[0];
    b.work[0] += 0.075;
    if (b.y > 496.0) b.dead = true;
}

// The field the wind's bullets wrap round (lap 2: 8 pixels in at the sides, 4 at the top and bottom).
struct WindField {
    double left, right, top, bottom;
};
constexpr WindField kWindField1{0.0, 448.0, -16.0, 496.0};
constexpr WindField kWindField2{8.0, 440.0, -12.0, 492.0};

// Carried by the boss's wind (work 0 its direction in radians, work 1 its strength), wrapping round the
// field.
void wind(Bullet& b) {
    const WindField& k = perLapRef(kWindField1, kWindField2);
    const double direction = bossManager.work[0], strength = bossManager.work[1];
    b.x += std::cos(direction) * strength;
    b.y += std::sin(direction) * strength;
    if (b.x > k.right)
        b.x = k.left;
    else if (b.x < k.left)
        b.x = k.right;
    if (b.y > k.bottom)
        b.y = k.top;
    else if (b.y < k.top)
        b.y = k.bottom;
}

// A shell's bursts: one every `every` frames once it is out of the inner field, `bursts` in all. Burst w
// (from 0) is a ring of blastsStep * w + firstBlasts blasts radiusStep * w + 52 out, and a ring of shrapnel
// at 1 + speedStep * w.
struct Shell {
    int every;
    double bursts;
    const char* blastKey;
    const char* shrapnelKey;
    int colour;
    int blastsStep, firstBlasts, radiusStep, shrapnelCount, shrapnelStep;
    double speedStep;
};
constexpr Shell kShell1{4, 8.0, "KAKUB", "KOUDANB", 5, 4, 6, 24, 72, 5, 0.5};
constexpr Shell kShell2{2, 12.0, "KAKUG", "KOUDANG", 3, 2, 8, 20, 90, 4, 0.375};

// One burst of an exploding shell: a ring of blasts, each ring wider than the last, and a full ring of
// shrapnel. w is the burst's number (work 1).
void burst(const Bullet& b, double w) {
    const Shell& k = perLapRef(kShell1, kShell2);
    soundManager.playSe<"BAN">();
    const double n = k.blastsStep * w + k.firstBlasts;
    const int spawnAngle = randomInt(360);
    shotManager.addBulletRing({.uncancellable = true,
                               .image = pictureManager.getHandle(k.blastKey),
                               .colour = k.colour,
                               .additive = true,
                               .scaled = true,
                               .intParam = 45,
                               .count = static_cast<int>(n),
                               .angleStep = static_cast<int>(360 / n),
                               .x = b.x,
                               .y = b.y,
                               .fadeFrames = 0.0,
                               .hitRadius = 70.0,
                               .grazeRadius = 105.0,
                               .scale = 0.0,
                               .kind = "BOMB",
                               .spawnAngle = static_cast<double>(spawnAngle),
                               .spawnRadius = k.radiusStep * w + 52});
    const int angle = randomInt(360);
    shotManager.addBulletFan({.image = pictureManager.getHandle(k.shrapnelKey),
                              .colour = k.colour,
                              .additive = true,
                              .animated = true,
                              .count = k.shrapnelCount,
                              .angleStep = k.shrapnelStep,
                              .x = b.x,
                              .y = b.y,
                              .speed = 1 + k.speedStep * w,
                              .angle = static_cast<double>(angle),
                              .fadeFrames = 5.0,
                              .hitRadius = 3.5,
                              .grazeRadius = 5.25});
}

// A cannon shell: grows for 120 frames, waits until its 181st, then flies (along its own angle, or steered
// by the boss's work 0 in degrees) until it leaves the inner field, where it bursts again and again.
void cannon(Bullet& b) {
    if (b.frame < 120) b.scale += 0.01125;
    if (b.frame <= 180) {
        b.frame += 1;
        return;
    }
    if (b.intParam == 1)
        b.moveAlong(b.angle, b.speed);
    else
        b.moveAlong(bossManager.work[0] * kDegToRad, b.speed);
    if (b.x < 416.0 && b.x > 32.0 && b.y < 464.0 && b.y > 16.0) {
        b.frame += 1;
        return;
    }
    b.scale = 0.0;
    b.speed = 0.0;
    const Shell& k = perLapRef(kShell1, kShell2);
    if (static_cast<int>(b.work[0]) % k.every == 0) {
        burst(b, b.work[1]);
        b.work[1] += 1.0;
        if (b.work[1] == k.bursts) b.dead = true;
    }
    b.work[0] += 1.0;
    b.frame += 1;
}

// Swells by intParam / 100 a frame as it flies; only the wide box ends it.
void swelling(Bullet& b) {
    b.turnStep();
    b.speedStep();
    b.scale += b.intParam / 100.0;
    step(b);
    b.frame += 1;
    if (b.x > 544.0 || b.x < -96.0 || b.y > 592.0 || b.y < -112.0) b.dead = true;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"NOOUT", &stage::moveForLifetime},
    {"CHANGE", &change},
    {"WAVE", &wave},
    {"BOMB", &stage::blastSwell<0.09>},
    {"HANTEN1", &stopAndGo},
    {"MINIBOMB", &stage::blastSwell<0.0675>},
    {"HANTEN2", &zigzag},
    {"HANTEN3", &spiralArm},
    {"WATERFALL", &waterfall},
    {"WIND", &wind},
    {"CANON", &cannon},
    {"EXTEND", &swelling},
};

// ---------------------------------------------------------------------------------------------------------
// Lasers.

// Slides as a rigid line along its angular velocity (taken as a direction), blinking every intParam frames.
void flicker(Laser& l) {
    l.safeEnds = false;
    if (l.frame == 1) l.updateSegmentCorners();
    if (l.intParam >= 1 && l.frame % l.intParam == 0) {
        soundManager.playSe<"CLICK">();
        const bool on = !l.additive;
        l.additive = on;
        l.grazeable = on;
    }
    for (LaserSegment& s : l.segments) {
        s.x += std::cos(s.turnRateStep) * s.speed;
        s.y += std::sin(s.turnRateStep) * s.speed;
    }
    if (const LaserSegment* h = l.head()) {
        if (h->x > 480.0 || h->x < -32.0 || h->y > 528.0 || h->y < -48.0) l.dead = true;
    }
    l.updateSegmentCorners();
    l.frame += 1;
}

// The head flies on, turning and broadening; the segments behind take its widths, so the beam tapers.
void broadening(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    if (LaserSegment* h = l.head()) {
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
        h->halfWidth += l.intParam / 10.0;
        h->hitRadius += l.intParam / 20.0;
        h->grazeRadius += l.intParam / 5.0;
        h->angle += h->turnRateStep;
        if (h->speed >= h->speedLimit) h->speed += h->acceleration;
    }
    l.frame += 1;
    if (l.frame > 180) l.dead = true;
}

constexpr LaserKind kLaserKinds[] = {
    {"FRICKER", &flicker},
    {"EXTEND", &broadening},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage16
