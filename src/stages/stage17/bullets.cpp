// Stage type 17's bullet behaviours: flying storehouses that lift the bowls they meet and spray as they
// rise, bowls that hop along the floor-bound arc and burst on it, talismans and rice grains that wait for
// the boss's release, raindrops that bounce and settle and freeze under a sun, the suns that climb over the
// field, shooting stars, and bullets that brake, rest and speed up again. Random draws happen in pool order,
// one per statement: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/stage_common.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {

using stage::fan;
using stage::shot;

// Speed kept to the limit from above (the rest of a storehouse, a waiting talisman or grain): it slows by
// its (negative) acceleration while above the limit, else stands.
double settle(const Bullet& b) {
    // The comparison is strict, so a step that lands on or below the limit is kept for one frame
    // and the next call returns 0.
    return b.speed > b.speedLimit ? b.speed + b.acceleration : 0.0;
}

// Works in two states held in work[0]. While it is 0 the storehouse drifts to rest and scans the
// pool for a bowl; the first one near enough switches it to the rise, where work[1] counts frames
// and work[2] holds the spray angle in degrees.
void storehouse(Bullet& b) {
    if (b.work[0] == 0) {
        b.speed = settle(b);
        b.moveStraight();
        for (int i = 0; i < shotManager.liveBullets; ++i) {
            Bullet& bowl = shotManager.bullet(i);
            if (bowl.kind != "HATI") continue;
            const double dx = bowl.x - b.x, dy = bowl.y - b.y;
            // Squared distance against 16 squared, which saves a root.
            if (dx * dx + dy * dy >= 256) continue;
            b.work[0] = 1.0;
            bowl.work[6] = 1.0;
            bowl.speed = 0.0;
            // Both get the same limit and acceleration because nothing ties them together
            // afterwards: bowl() moves the bowl by itself once work[6] is set.
            b.speedLimit = bowl.speedLimit = perLap(2.0, 6.0);
            b.acceleration = bowl.acceleration = perLap(0.02, 0.05);
            b.work[2] = randomInt(360);
            bowl.angle = kThreeHalfPi;
            soundManager.playSe<"LVUN">();
            break;
        }
        return;
    }
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    b.moveStraight();
    if (static_cast<int>(b.work[1]) % perLap(30, 5) == 0) {
        soundManager.playSe<"BELL2">();
        // Two opposite points on a flat ellipse, 18 wide and 9 high to each side, stand for the
        // rim the bullets leave from.
        for (double t : {b.work[2], b.work[2] + 180}) {
            const double th = t * kDegToRad;
            BulletParams p = shot(perLap("WAKUDANW", "SYOUDANW"), perLap(9, 4), b.x + 18 * std::cos(th),
                                  b.y + 9 * std::sin(th));
            if (lap2()) p.brightR = 0;
            p.speed = 1;
            // Stays between 30 and 150 degrees, so the spray falls: th = 0 gives 90, straight
            // down, while th = 90 gives 150 and its partner at 270 gives 30.
            p.angle = 90 + 60 * std::sin(th);
            p.fadeFrames = 2;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            shotManager.addBullet(p);
        }
        b.work[2] += perLap(60, 15);
    }
    if (b.y < -48) b.dead = true;
    b.work[1] += 1;
}

// While free, speed is only the vertical step and intParam the horizontal step per frame; a bowl
// caught by a storehouse (work[6]) uses speed along its angle instead.
void bowl(Bullet& b) {
    if (b.work[6] != 0) {
        if (b.speedLimit >= b.speed) b.speed += b.acceleration;
        b.moveStraight();
        if (b.y < -48) b.dead = true;
        return;
    }
    bool wall = false;
    if (b.x < 32) {
        // Mirrors the overshoot about the wall, so x = 30 becomes 34 and the next frame does not
        // count a second hit.
        b.x = 64 - b.x;
        wall = true;
    } else if (b.x > 416) {
        b.x = 832 - b.x;
        wall = true;
    }
    if (wall) {
        b.intParam = -b.intParam;
        b.angle = kPi - b.angle;
        soundManager.playSe<"BELL">();
    }
    // Moves by this frame's speed before accelerating; the angle is then derived from the step and
    // does not steer it.
    const double ny = b.y + b.speed;
    const double nx = b.x + b.intParam;
    b.angle = std::atan2(ny - b.y, nx - b.x);
    if (b.speedLimit >= b.speed) b.speed += b.acceleration;
    b.x = nx;
    b.y = ny;
    if (b.y > 464) {
        soundManager.playSe<"SHOT">();
        for (int k = 0; k < perLap(2, 3); ++k) {
            const int a = randomInt(180);
            const int s = randomInt(10);
            BulletParams p = shot("SYOUDANW", 9, b.x, b.y);
            if (lap2()) p.brightR = 0;
            p.spinSprite = true;
            p.spinSpeed = 150;
            // Angles from 180 up point above the floor, with 270 straight up.
            p.angle = 180 + a;
            p.speed = 1 + s / 10.0;
            p.fadeFrames = 5;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            shotManager.addBullet(p);
        }
        b.dead = true;
    }
}

// The boss's work[4] is copied into work[7], so the release holds even if the boss clears its flag
// later. Frames are counted only from then on.
void talisman(Bullet& b) {
    if (b.work[7] == 0) {
        b.speed = settle(b);
        if (bossManager.work[4] == 1.0) b.work[7] = 1.0;
        b.moveStraight();
        return;
    }
    const int a = b.frame;
    if (a > 60) b.speed = b.speed <= 2.0 ? b.speed + 0.03 : 2.0;
    // The a > 60 test also keeps frame 0, itself a multiple of 180, from firing; the first pair
    // comes at 180.
    if (a > 60 && a % 180 == 0) {
        BulletFanParams p = fan("MIZUDANW", 9, b.x, b.y, 2, 180);
        p.additive = true;
        p.speed = 0;
        p.speedLimit = 0.5;
        // A live bullet keeps its angle in radians, while the parameters take degrees.
        p.angle = b.angle * kRadToDeg + 180;
        p.acceleration = 0.01;
        p.fadeFrames = 5;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
    b.frame += 1;
    if (b.x > 448 || b.x < 0 || b.y > 496 || b.y < -16) b.dead = true;
    b.moveStraight();
}

void grain(Bullet& b) {
    if (b.work[7] == 0) {
        if (b.work[1] == 0) {
            // The launch speed must be saved before settle() lowers it, since the limit after
            // release depends on it.
            b.work[1] = 1.0;
            b.work[2] = b.speed;
        }
        b.speed = settle(b);
        if (bossManager.work[4] == 1.0) b.work[7] = 1.0;
        b.moveStraight();
        return;
    }
    if (b.work[0] == 0) {
        // Points from the player to the grain, once at release. The sign of the acceleration then
        // decides the way it goes: a negative one drives speed below zero and the grain back along
        // this line.
        b.angle = std::atan2(b.y - playerManager.y, b.x - playerManager.x);
        b.work[0] = 1;
    }
    // Grains launched faster get a lower limit: on lap 1 a launch speed of 1 gives 2, and 2 gives
    // 1.
    const double limit = perLap(3.0, 4.0) - b.work[2];
    b.speed = limit >= b.speed ? b.speed + b.acceleration * 0.25 : limit;
    b.moveStraight();
}

// The boss's work[1] chooses the state: 0 lets the drop fall and bounce, anything else holds it
// still and runs its fuse in work[6].
void raindrop(Bullet& b) {
    if (bossManager.work[1] == 0.0) {
        if (b.work[2] == 0) {
            b.work[1] = 0.5;
            b.work[2] = 1.0;
        }
        double y0 = b.y;
        if (b.y > 464) {
            if (b.work[0] == 0) {
                // The bounce mirrors the depth below the floor, so y = 470 restarts from 458. The
                // card's drops hit at 5.125 and gain 0.125 a frame, so they are back after about
                // 82 frames.
                b.speed = -b.speed;
                b.work[3] += 1;
                y0 = 928 - b.y;
            } else {
                b.speed = 0.0;
                y0 = 464;
                b.work[1] = 0.0;
            }
        }
        if (b.work[3] > 0) {
            // Thirty frames after the first bounce work[0] becomes nonzero, and the next floor
            // contact settles the drop instead of bouncing it.
            if (b.work[4] == 30) b.work[0] += 1;
            b.work[4] += 1;
        }
        const double ny = y0 + b.speed;
        const double nx = b.x + b.work[1];
        b.angle = std::atan2(ny - y0, nx - b.x);
        if (b.speedLimit >= b.speed) b.speed += b.acceleration;
        b.x = nx;
        b.y = ny;
        return;
    }
    // intParam is the drop's frame within its block, so drops go off in the order they fell. The
    // fuse gains 2 a frame: a drop with 0 turns after about 180 frames and bursts 30 later, one
    // with 100 does both 50 frames later.
    if (b.work[6] > b.intParam + 360) {
        b.image = pictureManager.handle<"MIZUDANR">();
        b.colour = 0;
    }
    if (b.work[6] > b.intParam + 420) {
        soundManager.playSe<"LVUN">();
        BulletParams p = shot("KOUDANR", 0, b.x, b.y);
        p.additive = true;
        p.animated = true;
        p.speed = 1;
        p.angle = 260 + randomInt(20);
        p.fadeFrames = 0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
        b.dead = true;
    }
    b.work[6] += 2;
}

void sun(Bullet& b) {
    // An arc of radius 550 from 225 to 315 degrees: it enters at the lower left, peaks at y = 90
    // near frame 409 and ends after 819 frames.
    const double psi = (b.frame * 0.11 + 225) * kDegToRad;
    b.x = 224 + 550 * std::cos(psi);
    b.y = 640 + 550 * std::sin(psi);
    // Shot 0 never fires. The x test holds the others back until the sun is well inside, so the
    // first ring comes at frame 240 for both.
    const bool balls = b.intParam == 1 && b.x > 32 && b.frame % 60 == 0;
    const bool spirits = b.intParam == 2 && b.x > 32 && b.frame % 30 == 0;
    if (balls || spirits) {
        BulletFanParams p = fan(balls ? "KOUDANR" : "SHINREIR", 0, b.x, b.y, 30, 12);
        p.additive = true;
        p.animated = balls;
        p.speed = 1.5;
        p.angle = randomInt(360);
        p.fadeFrames = 0;
        p.hitRadius = balls ? 3.5 : 14;
        p.grazeRadius = balls ? 5.25 : 21;
        shotManager.addBulletFan(p);
    }
    b.frame += 1;
    if (b.frame * 0.11 + 225 > 315) b.dead = true;
}

// Five stars around the shooting star: the colour code and the picture are drawn apart.
void starVolley(const Bullet& b, double angle) {
    static const char* const kStars[] = {"STARR", "STARO",  "STARY",  "STARG",  "STARLB",
                                         "STARB", "STARDB", "STARPI", "STARPU", "STARW"};
    constexpr int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};
    const int i = randomInt(9);
    const int j = randomInt(9);
    // Five at 72 degrees close a full ring.
    BulletFanParams p = fan(kStars[j], kCodes[i], b.x, b.y, 5, 72);
    p.spinSprite = true;
    p.spinSpeed = 2;
    p.speed = 1.75;
    p.angle = angle;
    p.fadeFrames = 0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    shotManager.addBulletFan(p);
}

void shootingStar(Bullet& b) {
    if (b.intParam == 0) {
        if (b.work[2] == 0) {
            b.work[0] = randomInt(360);
            b.work[2] = 1;
        }
        // Fires at frames 30, 75, 120 and so on, each ring turned 27.5 degrees from the last.
        if (b.frame % 45 == 30) {
            starVolley(b, b.work[0]);
            b.work[0] += 27.5;
        }
    } else if (b.intParam == 1 && b.frame % 30 == 15) {
        starVolley(b, std::atan2(playerManager.y - b.y, playerManager.x - b.x) * kRadToDeg);
    }
    b.moveStraight();
    b.frame += 1;
}

// Brakes by 0.1 a frame, and zeroes the small negative speed the last step can leave. The frame
// count starts only at rest, giving 60 frames of standing before it speeds up.
void brakeAndGo(Bullet& b) {
    if (b.work[0] == 0) {
        if (b.speed > 0) {
            b.speed -= 0.1;
        } else {
            b.work[0] = 1.0;
            b.speed = 0.0;
        }
        b.moveStraight();
        return;
    }
    const int a = b.frame;
    if (a == 60) soundManager.playSe<"BELL">();
    if (a > 60 && b.speedLimit >= b.speed) b.speed += b.acceleration;
    b.frame += 1;
    b.moveStraight();
}

// The names must match the kind strings set where bullets are fired, and storehouse() also finds
// its bowls by "HATI".
constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"KURA", &storehouse},
    {"HATI", &bowl},
    {"HATIFUDA", &talisman},
    {"KOME", &grain},
    {"RAIN", &raindrop},
    {"SUN", &sun},
    {"HOSI", &shootingStar},
    {"STOP", &brakeAndGo},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

std::span<const LaserKind> laserKinds() {
    return stage::kLotusLaserKinds;
}

std::span<const EnemyKind> enemyKinds() {
    return {};
}

}  // namespace stage17
