#pragma once
// The rules the bullet kinds of the later story stages share. The standard "NORMAL" movement and its three
// steps (turn, speed, straight move) are the core's (Bullet::moveNormal, turnStep, speedStep, moveStraight);
// here are the play field's walls, the reflections off them and the aim at the player.

#include "core/bullet.h"
#include "core/anglemath.h"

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

// Beyond the left or right wall: put back by the overshoot (x -> 64 - x or 832 - x) and the angle mirrored
// (pi - angle). True when it reflected.
inline bool reflectOffSideWall(Bullet& b) {
    if (b.x < kWallLeft) {
        b.x = 64.0 - b.x;
    } else if (b.x > kWallRight) {
        b.x = 832.0 - b.x;
    } else {
        return false;
    }
    b.angle = kPi - b.angle;
    return true;
}

// Beyond the top or bottom wall: y -> 32 - y or 928 - y, the angle mirrored (2 pi - angle). True when it
// reflected.
inline bool reflectOffEndWall(Bullet& b) {
    if (b.y < kWallTop) {
        b.y = 32.0 - b.y;
    } else if (b.y > kWallBottom) {
        b.y = 928.0 - b.y;
    } else {
        return false;
    }
    b.angle = kTwoPi - b.angle;
    return true;
}

}  // namespace stage
