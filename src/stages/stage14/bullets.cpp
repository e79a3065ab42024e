// Stage type 14's bullet behaviours: the standing trail bullets ("TIME") that the invisible flying heads
// drop, the stop-and-go rings, the lethal skulls and spiders whose touch ends the play at once, the partner's
// bouncing ropes and her spiral bullets that stand, fly out and (the second kind) fly back. Its beams are the
// core's "STRAIGHT". Random draws stay one per statement in the order below: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

// A touch ends the play at once, whatever lives are left.
void lethalTouch(const Bullet& b) {
    const double r = b.hitRadius * (b.scaled ? b.scale : 1.0) + playerManager.hitRadius;
    const double dx = b.x - playerManager.x;
    const double dy = b.y - playerManager.y;
    if (r * r > dx * dx + dy * dy && stage::playerExposed()) {
        soundManager.playSe<"MISS">();
        pauseManager.stopped = true;
    }
}

void death(Bullet& b) {
    b.moveNormal();
    lethalTouch(b);
}

// Stands for intParam frames. Its speed limit (a multiple of 4) asks for the end flash and its speed (odd)
// for the click.
void timeBullet(Bullet& b) {
    b.frame += 1;
    if (b.frame <= b.intParam) return;
    if (static_cast<int>(b.speedLimit) % 4 == 0)
        effectManager.addEffect(pictureManager.handle<"BULLETEFFECT">(), 0, 0,
                                static_cast<double>(KitTruncate(b.x)), static_cast<double>(KitTruncate(b.y)),
                                "BULLETEFFECT", static_cast<double>(b.colour));
    if (static_cast<int>(b.speed) % 2 != 0) soundManager.playSe<"KATA">(0.6);
    b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The flying heads: invisible movers that drop "TIME" bullets behind them and turn at random.

struct Neck {
    bool (*drops)(int age);
    int (*image)();
    int colour;
    int life;
    bool ageLimit;  // the trail's speed limit is the head's age (else 4, with acceleration 0.05)
    bool (*sounds)(const Bullet& head);
    int turnPeriod;
    double turnDivisor;
};

bool third(int age) {
    return age % 3 == 0;
}
bool even(int age) {
    return age % 2 == 0;
}
bool firstOfRing(const Bullet& h) {
    return h.speedLimit == -1.0;
}
bool fifth(const Bullet& h) {
    return h.intParam % 5 == 0;
}
bool evenNumber(const Bullet& h) {
    return h.intParam % 2 == 0;
}
int redRice() {
    return pictureManager.handle<"KOMEDANR">();
}
int purpleRice() {
    return pictureManager.handle<"KOMEDANPU">();
}
int orangeRice() {
    return pictureManager.handle<"KOMEDANO">();
}

constexpr Neck kNeck1{&third, &redRice, 0, 75, true, &firstOfRing, 45, 1000.0};
constexpr Neck kNeck2{&third, &redRice, 0, 75, false, &fifth, 45, 450.0};
constexpr Neck kNeck3{&third, &purpleRice, 7, 120, false, &fifth, 30, 725.0};
constexpr Neck kNeck4{&even, &purpleRice, 7, 120, false, &evenNumber, 30, 450.0};
constexpr Neck kNeck5{&third, &orangeRice, 1, 45, false, &fifth, 30, 450.0};

template <const Neck& N>
void neck(Bullet& b) {
    b.angle += b.angularVelocity;
    b.moveAlong(b.angle, b.speed);
    if (N.drops(b.frame)) {
        const bool sounds = N.sounds(b);
        if (sounds) soundManager.playSe<"SHOT">(0.3);
        shotManager.addBullet({.image = N.image(),
                               .colour = N.colour,
                               .additive = true,
                               .intParam = N.life,
                               .x = b.x,
                               .y = b.y,
                               .speed = sounds ? b.work[4] : 0.0,
                               .speedLimit = N.ageLimit ? static_cast<double>(b.frame) : 4.0,
                               .angle = degreesOf(b.angle),
                               .fadeFrames = 2,
                               .acceleration = N.ageLimit ? 0.0 : 0.05,
                               .hitRadius = 3.0,
                               .grazeRadius = 4.5,
                               .kind = "TIME"});
        b.work[4] += 1;
    }
    b.frame += 1;
    if (b.frame % N.turnPeriod == 0) {
        b.work[0] = randomInt(1);
        const int turn = randomInt(10);
        b.angularVelocity = b.work[0] == 0 ? turn / N.turnDivisor : -turn / N.turnDivisor;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stop and go: slows to a stop, stands until its age reaches 60, then speeds up to its limit. The
// second kind then flies away from a point around the boss at the angle intParam (radians).

template <bool AwayFromPoint>
void stopAndGo(Bullet& b) {
    b.moveAlong(b.angle, b.speed);
    if (b.work[0] == 0) {
        if (b.speed >= 0) {
            b.speed += b.acceleration;
        } else {
            b.speed = 0;
            b.work[0] = 1;
        }
    } else if (b.work[0] == 1) {
        b.frame += 1;
        if (b.frame == 60) {
            b.work[0] = 2;
            if (AwayFromPoint) {
                const double bx = static_cast<double>(static_cast<int>(bossManager.x));
                const double by = static_cast<double>(static_cast<int>(bossManager.y));
                const double r = std::hypot(bx - playerManager.x, by - playerManager.y);
                const double px = bx + r * std::cos(static_cast<double>(b.intParam));
                const double py = by + r * std::sin(static_cast<double>(b.intParam));
                b.angle = std::atan2(b.y - py, b.x - px);
            }
        }
    } else if (b.speedLimit >= b.speed) {
        b.speed += 0.05;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The spiders: they slow down to a stop, stand until their age reaches 60, turn into red skulls and then
// chase the player (the first kind) or fall slowly (the second). Their touch is lethal.

template <bool Falls>
void spider(Bullet& b) {
    if (b.work[0] == 0 && b.speed > 0) {
        if (b.speed > 2.0) b.speed -= Falls ? 0.08 : 0.05;
        if (b.work[1] > 45) b.speed += b.acceleration;
        b.moveAlong(b.angle, b.speed);
        if (b.speed <= 0) {
            b.speed = 0;
            b.work[0] = 1;
        }
        b.work[1] += 1;
    } else {
        b.work[0] = 1;
        if (b.frame == 60) {
            soundManager.playSe<"BELL">();
            b.image = pictureManager.handle<"SKULLR">();
            b.colour = 0;
            b.hitRadius = 5.0;
            b.grazeRadius = 7.5;
            if (Falls) {
                b.angle = kHalfPi;
                b.speed = 1.0;
            } else {
                b.angle = std::atan2(playerManager.y - b.y, playerManager.x - b.x);
            }
        } else if (b.frame > 60) {
            if (!Falls && b.speedLimit > b.speed) b.speed += 0.05;
            b.moveAlong(b.angle, b.speed);
        }
        b.frame += 1;
    }
    lethalTouch(b);
    if (Falls && b.y > 496) b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The rope: bounces off the field's edge once; in lap 2 it bursts when it leaves the field after that.

void ropeBurst(const Bullet& b) {
    const bool overdrive = stageManager.overdrive;
    int count = 4;
    if (overdrive) count = bossManager.hp >= 483 ? 0 : 1;
    for (int i = 0; i < count; ++i) {
        const double speed = overdrive ? randomInt(1) / 10.0 + 0.5 : randomInt(12) / 10.0 + 1.0;
        const int angle = randomInt(360);
        shotManager.addBullet({.image = overdrive ? pictureManager.handle<"KOORIDANPU">()
                                                  : pictureManager.handle<"KOORIDANR">(),
                               .colour = overdrive ? 7 : 0,
                               .x = b.x,
                               .y = b.y,
                               .speed = speed,
                               .angle = static_cast<double>(angle),
                               .fadeFrames = 5,
                               .hitRadius = 3.0,
                               .grazeRadius = 4.5});
    }
}

void bounced(Bullet& b) {
    b.additive = false;
    b.brightR = b.brightG = b.brightB = 225;
    b.work[0] += 1;
    soundManager.playSe<"BELL">();
}

void rope(Bullet& b) {
    if (b.work[0] < 1) {
        if (b.x < stage::kWallLeft) {
            stage::mirrorAtColumn(b, stage::kWallLeft);
            bounced(b);
        }
        if (b.x > stage::kWallRight) {
            stage::mirrorAtColumn(b, stage::kWallRight);
            bounced(b);
        }
        if (b.y < stage::kWallTop) {
            stage::mirrorAtRow(b, stage::kWallTop);
            bounced(b);
        }
        if (b.y > stage::kWallBottom) {
            stage::mirrorAtRow(b, stage::kWallBottom);
            bounced(b);
        }
    }
    if (lap2() && b.work[0] == 1 && !stage::insideField(b.x, b.y)) {
        ropeBurst(b);
        b.dead = true;
    }
    b.moveAlong(b.angle, b.speed);
}

// ---------------------------------------------------------------------------------------------------------
// The partner's spiral bullets: they stand for intParam frames, then fly out. The first kind flies on for
// 480 frames; the second runs out work[1] frames (its speed field as fired), stops, and flies back.

void spiralOut(Bullet& b) {
    if (b.frame > b.intParam) {
        if (b.frame == b.intParam + 1) soundManager.playSe<"BELL">();
        b.speedStep();
        b.moveStraight();
        b.work[0] += 1;
        if (b.work[0] > 480) b.dead = true;
    }
    b.frame += 1;
}

void spiralOutAndBack(Bullet& b) {
    double* w = b.work;
    if (b.frame == 1) {
        w[1] = b.speed;
        b.speed = 0;
    }
    if (b.frame > b.intParam) {
        if (w[2] == 0) {
            if (b.frame == b.intParam + 1) soundManager.playSe<"BELL">();
            b.speedStep();
            b.moveStraight();
            if (w[0] > w[1]) w[2] = 1;
            w[0] += 1;
        } else if (w[3] == 0) {
            b.moveStraight();
            if (b.speed > 0) b.speed -= b.acceleration;
            if (b.speed <= 0) {
                b.speed = 0;
                w[3] = 1;
            }
        } else {
            b.moveStraight();
            if (w[4] == 60) b.speed = -2 * b.speedLimit;
            w[4] += 1;
            if (w[4] > 360) b.dead = true;
        }
    }
    b.frame += 1;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"NOOUT", &stage::moveForLifetime},
    {"DEATH", &death},
    {"TIME", &timeBullet},
    {"NECK1", &neck<kNeck1>},
    {"NECK2", &neck<kNeck2>},
    {"NECK3", &neck<kNeck3>},
    {"NECK4", &neck<kNeck4>},
    {"NECK5", &neck<kNeck5>},
    {"STOPANDGO", &stopAndGo<false>},
    {"STOPANDGOOD", &stopAndGo<true>},
    {"SPIDER1", &spider<false>},
    {"SPIDER2", &spider<true>},
    {"ROPE", &rope},
    {"MIAshotManagerA1", &spiralOut},
    {"MIAshotManagerA2", &spiralOutAndBack},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return stage::kCoreStraightLaser;
}

}  // namespace stage14
