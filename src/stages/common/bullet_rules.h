#pragma once
// The rules the bullet kinds of the later story stages share. The standard "NORMAL" movement and its three
// steps (turn, speed, straight move) are the core's (Bullet::moveNormal, turnStep, speedStep, moveStraight);
// here are the play field's walls, the reflections off them and the aim at the player.

#include "core/anglemath.h"
#include "core/bullet.h"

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

}  // namespace stage
