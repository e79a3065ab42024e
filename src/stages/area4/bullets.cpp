// The bullet kinds both area-4 stage types fire: the flower seed that opens into petals ("FLOWERP"), the
// petal circling its travelling seed point ("FLOWERC"), the bullet that stops and relaunches ("HOKANL") and
// the ring bullet that turns straight down ("WIDE"); and the boss's work values, which both types' own kinds
// read.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"

namespace area4 {

double bossWork(int i) {
    return bossManager.work[i];
}

void flowerSeed(Bullet& b) {
    if (b.frame == 1) {
        const bool two = lap2();
        BulletRingParams p = ring(perLap(two, "KOMEDANPI", "KOMEDANLB"), perLap(two, 8, 4), b.x, b.y,
                                  perLap(two, 5, 8), perLap(two, 72, 45));
        p.angle = 270.0;
        p.spawnAngle = 270.0;
        p.spawnRadius = 16.0;
        p.speed = b.speed;
        // Three fields carry the seed's point and course to its petals.
        p.speedLimit = b.x;
        p.acceleration = b.y;
        p.scale = b.angle;
        p.fadeFrames = 10.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        p.kind = "FLOWERC";
        shotManager.addBulletRing(p);
    }
    b.moveStraight();
    b.frame += 1;
}

void flowerPetal(Bullet& b) {
    const double d = b.scale;  // the seed's course
    const int t = b.frame;
    double cx, cy;
    if (t == 1) {
        b.work[2] = b.angle;
        cx = b.speedLimit + std::cos(d) * b.speed;
        cy = b.acceleration + std::sin(d) * b.speed;
    } else {
        cx = b.work[0];
        cy = b.work[1];
    }
    cx += std::cos(d) * b.speed;
    cy += std::sin(d) * b.speed;
    b.work[0] = cx;
    b.work[1] = cy;
    // One degree a frame around the centre, the step taken in single precision.
    const double p = b.work[2] + static_cast<double>(static_cast<float>(t) * kDegToRadF);
    b.x = cx + 16.0 * std::cos(p);
    b.y = cy + 16.0 * std::sin(p);
    b.angle = std::atan2(b.y - cy, b.x - cx);
    b.frame += 1;
}

void stopAndGo(Bullet& b) {
    const int n = b.frame;
    if (n < 90) {
        b.speedStep();
        b.moveStraight();
    } else if (n >= 210) {
        if (n == 210 && b.intParam == 1) soundManager.playSe<"BELL">();
        b.image = pictureManager.handle<"TYOUDANPU">();
        b.colour = 7;
        b.speed = perLap(2.0, 4.0);
        b.moveStraight();
    }
    b.frame += 1;
}

void turnDown(Bullet& b) {
    if (b.frame == 60) {
        if (b.intParam == 1) soundManager.playSe<"BELL">();
        b.angle = kHalfPi;
    }
    b.moveStraight();
    b.frame += 1;
}

}  // namespace area4
