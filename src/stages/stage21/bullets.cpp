// Stage type 21's bullet behaviours: bullets that hold their place about the boss or orbit out from her,
// birds that drop bullets, looping flocks, zigzagging notes, bullets that wait, the homing giant bird with
// its rainbow trail, the side birds that turn up over the player, and the rings that close in on the middle
// of the field. The homing bird and the closing rings draw random numbers at their first update: replays
// depend on the pool order.
#include <cmath>
#include <cstdint>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

namespace {

// A life span's end: the bullet bursts where it stands.
void burst(Bullet& b) {
    effectManager.addEffect(pictureManager.handle<"BULLETEFFECT">(), 0, 0,
                            static_cast<double>(KitTruncate(b.x)), static_cast<double>(KitTruncate(b.y)),
                            "BULLETEFFECT", static_cast<double>(b.colour));
    b.dead = true;
}

// Keeps its offset from the boss's whole-pixel position, turning about her by its angular velocity and
// moving out by its speed.
void holdPlace(Bullet& b) {
    const int bx = bossManager.getX();
    const int by = bossManager.getY();
    if (b.frame == 1) {
        b.work[0] = std::atan2(b.y - by, b.x - bx);
        b.work[2] = std::hypot(b.x - bx, b.y - by);
    }
    b.angle -= b.angularVelocity;
    b.work[0] -= b.angularVelocity;
    b.work[2] += b.speed;
    b.x = bx + std::cos(b.work[0]) * b.work[2];
    b.y = by + std::sin(b.work[0]) * b.work[2];
    if (b.intParam != 0 && b.intParam == b.frame) burst(b);
    b.frame += 1;
}

// Orbits out from the boss along its own angle.
void orbitOut(Bullet& b) {
    const int bx = bossManager.getX();
    const int by = bossManager.getY();
    if (b.frame == 1) b.work[2] = std::hypot(b.x - bx, b.y - by);
    b.angle -= b.angularVelocity;
    b.work[2] += b.speed;
    const CosSin cs = b.trigOf(b.angle);
    b.x = bx + cs.c * b.work[2];
    b.y = by + cs.s * b.work[2];
    if (b.intParam != 0 && b.intParam == b.frame) burst(b);
    b.frame += 1;
}

// Drops a small bullet straight down every 30 frames of its age.
void bird(Bullet& b) {
    b.moveNormal();
    if (b.frame % 30 == 0) {
        BulletParams s = stage::shot("SYOUDANB", 5, b.x, b.y);
        s.spinSprite = true;
        s.spinSpeed = 150;
        s.speed = perLap(2.0, 3.0);
        s.angle = 90.0;
        s.fadeFrames = 5.0;
        s.hitRadius = 3.5;
        s.grazeRadius = 5.25;
        shotManager.addBullet(s);
    }
    b.frame += 1;
}

// Loops: straight for 60 frames of every 360, then 150 one way and 150 the other, the speed limit its turn
// rate; in lap 1 it fires three bullets at the player at its ages 300 and 600.
void flock(Bullet& b) {
    const int m = b.frame % 360;
    b.angularVelocity = m < 60 ? 0.0 : m < 210 ? b.speedLimit : -b.speedLimit;
    b.angle += b.angularVelocity;
    if (!lap2() && (b.frame == 300 || b.frame == 600)) {
        const double a = stage::aimDegrees(b);
        BulletRingParams r = stage::ring("MIZUDANPI", 8, b.x, b.y, 3, 120);
        r.additive = true;
        r.speed = 0.0;
        r.speedLimit = 1.5;
        r.angle = a;
        r.fadeFrames = 10.0;
        r.acceleration = 0.02;
        r.hitRadius = 3.0;
        r.grazeRadius = 4.5;
        r.spawnAngle = a + 180;
        r.spawnRadius = 10;
        shotManager.addBulletRing(r);
    }
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed;
    b.frame += 1;
    if (b.x < -68 || b.x > 516 || b.y < -84 || b.y > 564) b.dead = true;
}

// A note that brakes to a stop zigzagging, then speeds up while its zigzag dies away.
void zigzagNote(Bullet& b) {
    if (b.work[0] == 0.0) {
        if (b.speed > 0) {
            b.speed -= 0.1;
        } else {
            b.work[0] = 1;
            b.speed = 0;
        }
        b.angle += b.angularVelocity;
        if (b.frame % 10 == 0) b.angularVelocity = -b.angularVelocity;
    } else {
        b.speedStep();
        b.angle += b.angularVelocity;
        if (b.frame % 10 == 0) b.angularVelocity = -b.angularVelocity;
        if (b.frame % 2 == 0) {
            if (b.angularVelocity < 0) {
                const double v = b.angularVelocity + b.turnLimit;
                b.angularVelocity = v < 0 ? v : 0.0;
            } else if (b.angularVelocity > 0) {
                const double v = b.angularVelocity - b.turnLimit;
                b.angularVelocity = v > 0 ? v : 0.0;
            }
        }
    }
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed;
    b.frame += 1;
}

// Waits until its age reaches intParam, then moves.
void waitThenMove(Bullet& b) {
    if (b.frame >= b.intParam) b.moveNormal();
    b.frame += 1;
}

// The rainbow: image suffixes R O Y G LB B PU and their colour indices.
int rainbowImage(int k) {
    switch (k) {
        case 0:
            return pictureManager.handle<"WAKUDANR">();
        case 1:
            return pictureManager.handle<"WAKUDANO">();
        case 2:
            return pictureManager.handle<"WAKUDANY">();
        case 3:
            return pictureManager.handle<"WAKUDANG">();
        case 4:
            return pictureManager.handle<"WAKUDANLB">();
        case 5:
            return pictureManager.handle<"WAKUDANB">();
        default:
            return pictureManager.handle<"WAKUDANPU">();
    }
}
constexpr int kRainbowColour[7] = {0, 1, 2, 3, 4, 5, 7};

enum class Trail : std::uint8_t { A, B, Left, Right };

// One trail bullet of rainbow index k, `offset` pixels across the bird's path.
void trailBullet(const Bullet& bird, Trail t, int k, double offset) {
    BulletParams s;
    s.uncancellable = true;
    s.image = rainbowImage(k);
    s.colour = kRainbowColour[k];
    s.spinSprite = true;
    s.spinSpeed = 150;
    s.scale = 0.0;
    s.x = bird.x + std::cos(bird.angle - kHalfPi) * offset;
    s.y = bird.y + std::sin(bird.angle - kHalfPi) * offset;
    s.fadeFrames = 2.0;
    s.hitRadius = 3.5;
    s.grazeRadius = 5.25;
    switch (t) {
        case Trail::A:
            s.kind = "STOP";
            s.intParam = 2 * bird.frame + 180;
            s.speedLimit = 3.0;
            s.angle = stage::aimDegrees(bird);
            s.acceleration = 0.05;
            break;
        case Trail::B:
            s.kind = "STOP";
            s.intParam = bird.frame + 90;
            s.speedLimit = 1.0;
            s.angle = bird.work[0];
            s.acceleration = 0.05;
            break;
        case Trail::Left:
            s.speedLimit = 1.5;
            s.angle = bird.angle * kRadToDeg - 90;
            s.acceleration = 0.05;
            break;
        case Trail::Right:
            s.speed = 1.5;
            s.angle = bird.angle * kRadToDeg + 90;
            break;
    }
    shotManager.addBullet(s);
}

// The homing giant bird: it turns towards the player by intParam degrees a frame (four times that, in a
// fixed sense, near the side walls) and strews its trail until it passes below the field.
void homingBird(Bullet& b) {
    if (b.frame == 1) b.work[0] = randomInt(360);
    const double s = static_cast<double>(static_cast<float>(b.intParam) * kDegToRadF);
    if (b.x > 416) {
        b.angle += static_cast<double>(static_cast<float>(4 * b.intParam) * kDegToRadF);
    } else if (b.x < 32) {
        b.angle -= static_cast<double>(static_cast<float>(4 * b.intParam) * kDegToRadF);
    } else {
        // The raw angle is compared, without wrapping: kept as the game has it.
        const double t = std::atan2(playerManager.getY() - b.y, playerManager.getX() - b.x);
        if (b.angle > t)
            b.angle -= s;
        else
            b.angle += s;
    }
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed;
    soundManager.playSe<"SHOT">();
    if (!lap2()) {
        static constexpr double kOffsets[4] = {18, 9, 0, -9};
        const int k = b.frame % 7;
        for (int i = 0; i < 4; ++i) {
            trailBullet(b, Trail::A, k, kOffsets[i]);
            if (b.frame % 5 == 0) {
                trailBullet(b, Trail::B, k, kOffsets[i]);
                trailBullet(b, i < 2 ? Trail::Left : Trail::Right, k, kOffsets[i]);
            }
        }
        b.work[0] += 17.5;
        if (b.y > 504) b.dead = true;
    } else {
        static constexpr double kOffsets[7] = {18, 9, 0, -9, -18, -27, -36};
        for (int i = 0; i < 7; ++i) {
            trailBullet(b, Trail::A, i, kOffsets[i]);
            if (b.frame % 2 == 0) {
                trailBullet(b, Trail::B, i, kOffsets[i]);
                if (i <= 3) trailBullet(b, Trail::Left, i, kOffsets[i]);
                if (i >= 3) trailBullet(b, Trail::Right, i, kOffsets[i]);
            }
        }
        b.work[0] += 17.5;
        if (b.y > 516) b.dead = true;
    }
    b.frame += 1;
}

// The side bird: flies in level until the player is below it within intParam pixels of its x, then turns
// up by 0.75 degrees a frame until it heads straight up, speeding up to 8. A speed limit other than 0 marks
// a bird from the left.
void sideBird(Bullet& b) {
    const bool fromLeft = b.speedLimit != 0.0;
    if (fromLeft ? b.angle > kThreeHalfPi : b.angle < kThreeHalfPi) b.angle += b.angularVelocity;
    if (b.speed < 8) b.speed += b.acceleration;
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed;
    const double px = playerManager.getX();
    if (b.work[0] == 0.0 && playerManager.getY() > b.y && b.x - b.intParam < px && px < b.x + b.intParam) {
        b.angularVelocity = fromLeft ? -0.013089969288557768 : 0.013089969288557768;
        b.work[0] = 1;
        b.acceleration = 0.03;
    }
    b.frame += 1;
    if (b.frame == 300) b.dead = true;
}

// Circles a centre at radius intParam, its turn limit the circling rate; the centre closes in on (224, 240)
// by the bullet's speed while its direction turns by the angular velocity. At the middle it becomes a small
// bullet flying on.
void closingCircle(Bullet& b) {
    if (b.frame == 1) {
        b.work[0] = 350;
        b.work[3] = static_cast<double>(static_cast<float>(randomInt(360)) * kDegToRadF);
    }
    const CosSin cs = b.trigOf(b.angle);
    b.work[1] = 224 + cs.c * b.work[0];
    b.work[2] = 240 + cs.s * b.work[0];
    const double p = b.turned + b.work[3];
    b.x = b.work[1] + std::cos(p) * b.intParam;
    b.y = b.work[2] + std::sin(p) * b.intParam;
    b.frame += 1;
    b.work[0] -= b.speed;
    b.speed += b.acceleration;
    b.angle += b.angularVelocity;
    b.turned += b.turnLimit;
    if (b.work[0] <= 0) {
        BulletParams s = stage::shot("SYOUDANY", 2, b.x, b.y);
        s.uncancellable = true;
        s.spinSprite = true;
        s.spinSpeed = 150;
        s.speed = b.speed;
        s.speedLimit = b.speed * 0.5;
        s.angle = b.angle * kRadToDeg + 180;
        s.fadeFrames = 5.0;
        s.acceleration = -0.1;
        s.hitRadius = 3.5;
        s.grazeRadius = 5.25;
        shotManager.addBullet(s);
        b.dead = true;
    }
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"KOUTEN", &holdPlace},
    {"KOUTEN2", &orbitOut},
    {"BIRD", &bird},
    {"FLOCK", &flock},
    {"PSOUND2", &zigzagNote},
    {"STOP", &waitThenMove},
    {"ROCK1", &homingBird},
    {"ROCK2", &sideBird},
    {"ETEM", &closingCircle},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

}  // namespace stage21
