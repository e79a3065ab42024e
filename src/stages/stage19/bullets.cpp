// Stage type 19's bullet behaviours: the standard move, balls that grow or shrink to a target size, scales
// that bounce inside the field ringing a bell, scales that drift and wrap, bullets that fall in pulses, the
// glass shards that turn on the player once, the lorry's standing blast, and the barrier bullets that wait
// for the bell (the boss's work[7]).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

bool bellRung() {
    return bossManager.work[kBellFlag] == 1.0;
}

// Moves with the speed as it stands; a bullet that has taken the bell speeds up to its limit.
void afterBell(Bullet& b) {
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    b.moveStraight();
}

// A ball whose scale moves toward speedLimit by acceleration a frame: up only (intParam 0) or down only.
void scale(Bullet& b) {
    b.moveStraight();
    if (b.intParam == 0) {
        if (b.scale < b.speedLimit) {
            b.scale += b.acceleration;
            if (b.scale > b.speedLimit) b.scale = b.speedLimit;
        }
    } else if (b.scale > b.speedLimit) {
        b.scale -= b.acceleration;
        if (b.scale < b.speedLimit) b.scale = b.speedLimit;
    }
    b.frame += 1;
    if (b.frame == stage::perLap(601, 421)) b.dead = true;
}

void reflect(Bullet& b) {
    if (b.frame < 120 && b.speed <= stage::perLap(0.6, 1.0)) b.speed += 0.03;
    if (stage::reflectOffSideWall(b)) soundManager.playSe<"BELL">();
    if (stage::reflectOffEndWall(b)) soundManager.playSe<"BELL">();
    b.moveStraight();
    b.frame += 1;
}

void loop(Bullet& b) {
    b.speedStep();
    b.moveStraight();
    b.y -= 0.3;
    b.x += b.intParam == 0 ? -0.3 : 0.3;
    if (b.x > 448)
        b.x = 0;
    else if (b.x < 0)
        b.x = 448;
    if (b.y > 496)
        b.y = -16;
    else if (b.y < -16)
        b.y = 496;
}

void wave(Bullet& b) {
    if (b.work[1] != 0.0) {
        b.work[0] += 1;
        if (b.work[0] == 60.0) {
            b.work[0] = 0.0;
            b.work[1] = 0.0;
        }
        b.frame += 1;
        return;
    }
    const double a = b.acceleration;
    if (a <= 0.0) {
        if (b.speed <= 0.0) {
            b.speed = 0.0;
            b.acceleration = -a;
            b.work[1] = 1.0;
            b.moveAlong(b.angle, 0.0);
        } else {
            b.speed += a;
            b.moveStraight();
        }
    } else if (b.speed >= b.speedLimit) {
        b.acceleration = -a;
        b.speed = b.speedLimit;
        b.moveStraight();
    } else {
        b.speed += a;
        b.moveStraight();
    }
    b.frame += 1;
}

void homing(Bullet& b) {
    if (b.work[0] == 0.0 && b.speed < b.speedLimit) {
        const double degrees = std::atan2(playerManager.getY() - b.y, playerManager.getX() - b.x) * kRadToDeg;
        b.angle = degrees * kDegToRad;
        b.work[0] = 1.0;
        b.speedLimit = 4.0;
        b.acceleration = stage::perLap(0.05, 0.01);
        b.moveStraight();
    } else if (b.work[0] == 0.0 || b.speed <= b.speedLimit) {
        b.speed += b.acceleration;
        b.moveStraight();
    } else {
        b.moveStraight();
    }
    b.frame += 1;
    if (b.x >= 616 || b.x <= -168 || b.y >= 664 || b.y <= -184) b.dead = true;
}

void blast(Bullet& b) {
    if (b.frame > 225) b.scale -= 0.066;
    b.frame += 1;
    if (b.frame == 240) b.dead = true;
}

void barrierAcc(Bullet& b) {
    if (b.work[0] != 0.0) {
        afterBell(b);
        return;
    }
    const double v = b.speed > 0.0 ? b.speed + b.intParam / 1000.0 : 0.0;
    b.speed = v;
    if (bellRung()) b.work[0] = 1.0;
    b.moveAlong(b.angle, v);
}

void barrierStop(Bullet& b) {
    if (b.work[0] != 0.0) {
        afterBell(b);
        return;
    }
    if (b.frame < b.intParam)
        b.moveStraight();
    else
        b.speed = 0.0;
    if (bellRung()) b.work[0] = 1.0;
    b.frame += 1;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"SCALE", &scale},
    {"REFLECT", &reflect},
    {"LOOP", &loop},
    {"WAVE", &wave},
    {"TUIBI", &homing},
    {"BOMB", &blast},
    {"KEKKAIACC", &barrierAcc},
    {"KEKKAISTOP", &barrierStop},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

std::span<const EnemyKind> enemyKinds() {
    return {};
}

}  // namespace stage19
