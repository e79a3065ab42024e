#pragma once
// The rules the bullet kinds of the story stages share. The standard "NORMAL" movement and its three steps
// (turn, speed, straight move) are the core's (Bullet::moveNormal, turnStep, speedStep, moveStraight); here
// are the play field's walls, the reflections off them, a speed step written as branches, the pulse movers,
// the "BOMB" blast and the "NOOUT" life span.

#include "core/anglemath.h"
#include "core/bullet.h"
#include "stages/common/stage_common.h"

namespace stage {

// The play field's walls. A reflection mirrors the angle by pi or 2 pi rounded to single precision.
inline constexpr double kWallLeft = 32.0;
inline constexpr double kWallRight = 416.0;
inline constexpr double kWallTop = 16.0;
inline constexpr double kWallBottom = 464.0;

// Inside the field, edges included.
inline bool insideField(double x, double y) {
    return x >= kWallLeft && x <= kWallRight && y >= kWallTop && y <= kWallBottom;
}

// A reflection at the column x = v: put back by the overshoot (x -> 2v - x) and the angle mirrored
// (pi - angle). At the row y = h: y -> 2h - y and 2 pi - angle.
inline void mirrorAtColumn(Bullet& b, double v) {
    b.x = 2.0 * v - b.x;
    b.angle = kPi - b.angle;
}
inline void mirrorAtRow(Bullet& b, double h) {
    b.y = 2.0 * h - b.y;
    b.angle = kTwoPi - b.angle;
}

// Beyond the left or right wall: mirrored at it (x -> 64 - x or 832 - x). True when it reflected.
inline bool reflectOffSideWall(Bullet& b) {
    if (b.x < kWallLeft) {
        mirrorAtColumn(b, kWallLeft);
    } else if (b.x > kWallRight) {
        mirrorAtColumn(b, kWallRight);
    } else {
        return false;
    }
    return true;
}

// Beyond the top or bottom wall: mirrored at it (y -> 32 - y or 928 - y). True when it reflected.
inline bool reflectOffEndWall(Bullet& b) {
    if (b.y < kWallTop) {
        mirrorAtRow(b, kWallTop);
    } else if (b.y > kWallBottom) {
        mirrorAtRow(b, kWallBottom);
    } else {
        return false;
    }
    return true;
}

// The speed step as branches: a slowing bullet (acceleration below 0) slows while its speed is at or above
// the limit, any other speeds up while at or below it, so the speed may pass the limit by one step. The
// same as Bullet::speedStep but for a NaN acceleration, which this one adds.
inline void limitedSpeedStep(Bullet& b) {
    if (b.acceleration < 0.0) {
        if (b.speed >= b.speedLimit) b.speed += b.acceleration;
    } else if (b.speed <= b.speedLimit) {
        b.speed += b.acceleration;
    }
}

// The pulse mover: once its age passes intParam it speeds up to its limit, slows to a stop, rests `rest`
// frames and starts again (work: 0 the frames rested, 1 resting); it ages a frame either way.
inline void pulseStep(Bullet& b, int rest) {
    if (b.frame > b.intParam) {
        if (b.work[1] == 0) {
            if (b.acceleration > 0) {
                if (b.speedLimit > b.speed) {
                    b.speed += b.acceleration;
                } else {
                    b.acceleration = -b.acceleration;
                    b.speed = b.speedLimit;
                }
            } else if (b.speed > 0) {
                b.speed += b.acceleration;
            } else {
                b.acceleration = -b.acceleration;
                b.speed = 0;
                b.work[1] = 1;
            }
            b.moveStraight();
        } else {
            b.work[0] += 1;
            if (b.work[0] == rest) b.work[0] = b.work[1] = 0;
        }
    }
    b.frame += 1;
}
// "WAVE", a curtain of pulse movers: they rest 240 frames (150 in lap 2) and are gone below the field.
inline void pulseCurtain(Bullet& b) {
    pulseStep(b, perLap(240, 150));
    if (b.y > 480) b.dead = true;
}

// "BOMB", a blast that stands where it was put: it swells by `Step` a frame while younger than 15, holds,
// shrinks by `Step` a frame from age 46 and is gone at age 60.
template <double Step>
void blastSwell(Bullet& b) {
    if (b.frame < 15) b.scale += Step;
    if (b.frame > 45) b.scale -= Step;
    b.frame += 1;
    if (b.frame == 60) b.dead = true;
}

// "NOOUT": the "NORMAL" movement, and gone when its age reaches intParam.
inline void moveForLifetime(Bullet& b) {
    b.moveNormal();
    if (b.frame == b.intParam) b.dead = true;
    b.frame += 1;
}

}  // namespace stage
