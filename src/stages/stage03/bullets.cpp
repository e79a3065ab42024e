// Stage type 3's bullet and laser kinds: leaves that fall faster below the upper third of the field, the
// sisters' bursting balls, and the beams (falling curtains, stretching rays, warning lines that flare).
#include <cmath>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/stage.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_rules.h"
#include "stages/stage03/stage03.h"

namespace stage03 {

namespace {

// Speed step toward the limit: a negative acceleration works while the speed stays at or above the limit,
// any other while it stays at or below it.
void accelerate(Bullet& b) {
    if (b.acceleration < 0.0) {
        if (!(b.speed < b.speedLimit)) b.speed += b.acceleration;
    } else {
        if (!(b.speedLimit < b.speed)) b.speed += b.acceleration;
    }
}

void fall(Bullet& b) {
    if (b.y > 151.0) accelerate(b);
    b.moveStraight();
}

void burst(Bullet& b) {
    const int count = b.frame;
    if (count == 1) {
        b.work[0] = randomInt(360);
        b.work[1] = 0.0;
    }
    accelerate(b);
    b.moveStraight();
    if (count < 15)
        b.scale += 0.2;
    else if (count >= 25 && count <= 114)
        b.scale -= 0.03888888888888889;
    const bool lap2 = stageManager.lap2;
    const bool overdrive = lap2 && stageManager.overdrive;
    const bool spray = overdrive ? true : perLap(lap2, count % 10 == 0, count % 5 == 0);
    if (spray) {
        soundManager.playSe<"BELL">(1.0);
        BulletParams p = stage::bulletOf("KOMEDANR");
        p.colour = 0;
        p.x = b.x;
        p.y = b.y;
        p.angle = b.work[0] + b.work[1];
        p.speed = perLap(lap2, 1.0, 0.5);
        p.angularVelocity = 0.25;
        p.fadeFrames = 5.0;
        p.hitRadius = overdrive ? 1.5 : 3.0;
        p.grazeRadius = overdrive ? 2.25 : 4.5;
        if (overdrive) {
            p.brightR = p.brightG = 255;
            p.brightB = randomInt(255);
        } else {
            p.brightB = 224 + randomInt(31);
            p.brightG = 224 + randomInt(31);
            p.brightR = 224 + randomInt(31);
        }
        shotManager.addBullet(p);
        b.work[1] += 27.5;
    }
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------

// Lasers that drop down the screen: every segment moves by its own speed.
void drop(Laser& l, bool accelerateWhileBelowLimit) {
    l.updateSegmentCorners();
    for (LaserSegment& s : l.segments) {
        s.y += s.speed;
        const bool step = accelerateWhileBelowLimit ? s.speedLimit >= s.speed : s.speed >= s.speedLimit;
        if (step) s.speed += s.acceleration;
    }
    l.frame += 1;
    if (l.frame > 360) l.dead = true;
}

void widen(Laser& l, double sign) {
    stage::widenSegments(l, sign * 0.2, sign * 0.1, sign * 0.5);
}

// The warning line's life: flare up from frame 120, harmful 140 to 219, narrow from 211, gone at 240.
void flare(Laser& l, int f) {
    if (f == 120) soundManager.playSe<"SLASER">(1.0);
    if (f > 120 && f < 150) {
        widen(l, 1.0);
        if (f == 140) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (f > 210 && f < 240) {
        widen(l, -1.0);
        if (f == 220) l.grazeable = false;
        l.updateSegmentCorners();
    }
    if (f == 240) l.dead = true;
}

void fixedLine(Laser& l) {
    const int f = l.frame;
    if (f == 1) l.updateSegmentCorners();
    flare(l, f);
    l.frame += 1;
}

void turningLine(Laser& l) {
    const int f = l.frame;
    // The quads are set before the segments move, so they trail the line by one frame.
    l.updateSegmentCorners();
    flare(l, f);
    const double px = KitTruncate(bossManager.x);
    const double py = KitTruncate(bossManager.y) - 80;
    const double turn = f * 0.1875 * kDegToRad;
    const double theta = l.intParam == 0 ? l.angle + turn : l.angle - turn;
    const double c = std::cos(theta), s = std::sin(theta);
    for (LaserSegment& seg : l.segments) {
        seg.x = px + 7.0 * seg.index * c;
        seg.y = py + 7.0 * seg.index * s;
    }
    l.frame += 1;
}

void yoko(Laser& l) {
    drop(l, true);
}
void tate(Laser& l) {
    drop(l, false);
}

constexpr BulletKind kBulletKinds[] = {{"NORMAL", &stage::moveNormal}, {"FALL", &fall}, {"BRAST", &burst}};
constexpr LaserKind kLaserKinds[] = {
    {"YOKO", &yoko},     {"TATE", &tate},        {"STRAIGHT", &stage::straightBeamFor<180>},
    {"SET", &fixedLine}, {"SETR", &turningLine},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage03
