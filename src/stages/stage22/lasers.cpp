// Stage type 22's laser behaviours: ring lasers that glide out and burst, narrowing rings that fly off ever
// faster, homing snakes that bounce off the field's edges, drills dragged by drones towards a sweeping pivot,
// and the jamming snake that turns at the player every frame. The frames at which a laser widens, hurts and
// bursts, and the random draws of the bounces and sparks, are part of every replay.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/challenge_lasers.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

// The chain laid on a circle of `radius` around the head point, each segment along it.
void layCircle(Laser& l, double radius) {
    for (LaserSegment& s : l.segments) {
        const int i = s.index;
        s.x = l.headX + std::cos(6 * i * kDegToRad) * radius;
        s.y = l.headY + std::sin(6 * i * kDegToRad) * radius;
        s.angle = (6 * i + 90) * kDegToRad;
    }
    l.updateSegmentCorners();
}

// The circle and its centre carried along the laser's own angle.
void carry(Laser& l, double distance) {
    const double dx = std::cos(l.angle) * distance, dy = std::sin(l.angle) * distance;
    for (LaserSegment& s : l.segments) {
        s.x += dx;
        s.y += dy;
    }
    l.headX += dx;
    l.headY += dy;
}

void widen(Laser& l, double step) {
    for (LaserSegment& s : l.segments) {
        s.halfWidth += 0.4 * step;
        s.hitRadius += 0.2 * step;
        s.grazeRadius += 1.0 * step;
    }
}

// A point of the ring's circle of radius 100, the offsets taken in single precision.
double ringX(const Laser& l, int degrees) {
    const float a = static_cast<float>(degrees) * kDegToRadF;
    return l.headX + static_cast<double>(100.0f * std::cos(a));
}
double ringY(const Laser& l, int degrees) {
    const float a = static_cast<float>(degrees) * kDegToRadF;
    return l.headY + static_cast<double>(100.0f * std::sin(a));
}

BulletParams burstShot(int image, int colour, double x, double y, double speedLimit, double angle) {
    BulletParams p;
    p.image = image;
    p.colour = colour;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.killOffscreen = false;
    p.x = x;
    p.y = y;
    p.speed = 0;
    p.speedLimit = speedLimit;
    p.angle = angle;
    p.acceleration = 0.005;
    p.fadeFrames = 5;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0;
    p.kind = "NORMAL2";
    return p;
}

// The ring's burst: pairs around the circle, one heading for the boss, one for the centre.
void burst(const Laser& l) {
    const int pairs = perLap(15, 20), step = perLap(24, 18);
    const int outer = pictureManager.getHandle(perLap("SYOUDANLB", "SYOUDANO"));
    const int inner = pictureManager.getHandle(perLap("SYOUDANDB", "SYOUDANY"));
    const double bx = bossManager.getX(), by = bossManager.getY();
    for (int k = 0; k < pairs; ++k) {
        const double x = ringX(l, step * k), y = ringY(l, step * k);
        shotManager.addBullet(
            burstShot(outer, perLap(4, 1), x, y, 3, std::atan2(y - by, x - bx) * kRadToDeg + 180));
        const int half = step * k + step / 2;
        shotManager.addBullet(burstShot(inner, perLap(6, 2), ringX(l, half), ringY(l, half), 1, half + 180));
    }
}

void ringLaser(Laser& l) {
    const int c = l.frame;
    if (c == 1) {
        layCircle(l, 100);
        const LaserSegment& h = l.segments.front();
        l.work[5] = h.speed;
        l.work[6] = h.acceleration;
        l.work[7] = h.turnRateStep;
        l.safeEnds = false;
    }
    if (l.work[5] >= 0) {
        carry(l, l.work[5]);
        l.work[5] += l.work[6];
        l.angle += l.work[7];
        l.updateSegmentCorners();
    }
    if (c == 60) soundManager.playSe<"SLASER">();
    if (c >= 61 && c <= 89) {
        widen(l, 1);
        if (c == 80) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (c == l.intParam) {
        soundManager.playSe<"BAN">();
        burst(l);
        l.dead = true;
    }
    l.frame += 1;
}

// A bounce re-aims the head: straight at the player and 45 degrees off by turns.
void reaim(Laser& l, LaserSegment& h) {
    const double aim = std::atan2(playerManager.y - h.y, playerManager.x - h.x);
    if (l.work[5] == 0) {
        h.angle = aim;
    } else {
        const int r = randomInt(1);
        h.angle = aim + (r == 0 ? 0.7853981852531433 : -0.7853981852531433);
    }
    l.work[5] = 1 - l.work[5];
}

void homingLaser(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    LaserSegment* h = l.head();
    if (h) {
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
        if (h->x < 32) {
            soundManager.playSe<"LVUN">();
            h->x = 64 - h->x;
            reaim(l, *h);
        } else if (h->x > 416) {
            soundManager.playSe<"LVUN">();
            h->x = 832 - h->x;
            reaim(l, *h);
        }
        if (h->y < 16) {
            soundManager.playSe<"LVUN">();
            h->y = 32 - h->y;
            reaim(l, *h);
        } else if (h->y > 464) {
            soundManager.playSe<"LVUN">();
            h->y = 928 - h->y;
            reaim(l, *h);
        }
        h->angle += h->turnRateStep;
    }
    l.frame += 1;
}

bool offField(double x, double y) {
    return x < 32 || x > 416 || y < 16 || y > 464;
}

// A spark of a drill: a random direction, then a random slow speed.
void spark(int image, int colour, double x, double y) {
    const int a = randomInt(360);
    const int s = randomInt(4);
    BulletParams p;
    p.image = image;
    p.colour = colour;
    p.animated = true;
    p.x = x;
    p.y = y;
    p.speed = s / 10.0 + 0.2;
    p.angle = a;
    p.fadeFrames = 5;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0;
    shotManager.addBullet(p);
}

// A drill from its drone ("SD_KOGATAKI" of its number) towards a pivot on the centre line that sweeps up
// ("DRILL", from the bottom) or down ("DRILL2", from the top).
void drill(Laser& l, bool second) {
    const int c = l.frame;
    if (c == 1) {
        l.work[6] = perLap(second, 464, 16);
        l.updateSegmentCorners();
    }
    const double tag = static_cast<double>(l.intParam);
    if (const Effect* e = effectManager.findFirst(
            [&](const Effect& r) { return r.key == "SD_KOGATAKI" && r.doubleParam == tag; })) {
        l.headX = e->x;
        l.headY = e->y;
        l.work[5] = std::atan2(e->y - l.work[6], e->x - 224) + kPi;
    }
    const int period = perLap(8, 6);
    const bool sparks = c >= 141 && c <= 379 && c % period == 0;
    bool sparked = false;
    for (LaserSegment& s : l.segments) {
        s.x = l.headX + std::cos(l.work[5]) * 7 * s.index;
        s.y = l.headY + std::sin(l.work[5]) * 7 * s.index;
        s.angle = l.work[5];
        if (sparks && !sparked && offField(s.x, s.y)) {
            sparked = true;
            if (second)
                spark(pictureManager.handle<"FIREO">(), 1, s.x, s.y);
            else
                spark(pictureManager.handle<"FIRER">(), 0, s.x, s.y);
        }
    }
    if (c == 120) soundManager.playSe<"SLASER">();
    if (c >= 121 && c <= 149) {
        widen(l, 1);
        if (c == 140) l.grazeable = true;
    }
    if (c >= 151 && c <= 390) l.work[6] += perLap(second, -0.8, 0.8);
    if (c >= 361 && c <= 389) {
        widen(l, -1);
        if (c == 380) l.grazeable = false;
    }
    if (c == 390) l.dead = true;
    if (sparks) {
        if (second)
            spark(pictureManager.handle<"FIREPU">(), 7, 224, l.work[6]);
        else
            spark(pictureManager.handle<"FIREG">(), 3, 224, l.work[6]);
    }
    l.frame += 1;
    l.updateSegmentCorners();
}
void drillUp(Laser& l) {
    drill(l, false);
}
void drillDown(Laser& l) {
    drill(l, true);
}

void jammingLaser(Laser& l) {
    l.followHead();
    if (LaserSegment* h = l.head()) {
        h->angle = std::atan2(playerManager.y - h->y, playerManager.x - h->x);
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
        if (h->speed < h->speedLimit)
            h->speed += h->acceleration;
        else
            h->speed = h->speedLimit;
    }
    l.safeEnds = false;
    l.updateSegmentCorners();
    l.frame += 1;
}

void narrowingRingLaser(Laser& l) {
    const int c = l.frame;
    if (c == 1) {
        layCircle(l, l.intParam);
        const LaserSegment& h = l.segments.front();
        l.work[5] = h.speed;
        l.work[6] = h.acceleration;
        l.safeEnds = false;
    }
    carry(l, l.work[5]);
    l.work[5] += l.work[6];
    l.updateSegmentCorners();
    l.frame += 1;
    const int reach = l.intParam + 32;
    if (l.headX > reach + 416 || l.headX < 32 - reach || l.headY > reach + 464 || l.headY < 16 - reach)
        l.dead = true;
}

constexpr LaserKind kLaserKinds[] = {
    {"RING", &ringLaser},
    {"HOMING", &homingLaser},
    {"DRILL", &drillUp},
    {"DRILL2", &drillDown},
    {"JAMHOMING", &jammingLaser},
    {"RING2", &narrowingRingLaser},
    {"STRAIGHT", &stage::challengeStraightLaser},
};

}  // namespace

std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage22
