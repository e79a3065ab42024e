// Stage type 13's bullet behaviours: bullets with a lifetime, fireworks that burst into falling sparks,
// arrows that turn back and forth with a change of picture, bullets that wrap round the field's edges, and
// the turn-over bullets that glide to their points mirrored through the field's centre while the boss's
// first work value is 1.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

// The three fans of sparks of a firework, from the shell's position.
void burst(Bullet& b) {
    soundManager.playSe<"BAN">();
    b.work[0] = randomInt(360);
    const bool two = stage::lap2();
    struct Fan {
        const char* key;
        int colour;
        double hit, graze, speed;
        int count, step, count2, step2;
    };
    static constexpr Fan kFans[] = {
        {"SYOUDANR", 0, 3.5, 5.25, 3.0, 8, 45, 10, 36},
        {"TYUUDANR", 2, 5.0, 7.5, 2.0, 6, 60, 8, 45},
        {"OODAMAO", 1, 15.0, 22.5, 1.0, 5, 72, 5, 72},
    };
    for (const Fan& s : kFans) {
        BulletFanParams f = stage::fan(s.key, s.colour, b.x, b.y, perLap(two, s.count, s.count2),
                                       perLap(two, s.step, s.step2));
        f.kind = "GRAVITY";
        f.angle = b.work[0];
        f.acceleration = -0.025;
        f.speedLimit = 0.0;
        f.additive = true;
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.killOffscreen = false;
        f.hitRadius = s.hit;
        f.grazeRadius = s.graze;
        f.speed = s.speed;
        shotManager.addBulletFan(f);
    }
}

void fireworks(Bullet& b) {
    b.speedStep();
    b.moveStraight();
    if (b.frame == b.intParam) burst(b);
    b.frame += 1;
}

// A pull downward that grows by 0.0125 pixels a frame every frame.
void gravity(Bullet& b) {
    b.speedStep();
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.speed;
    b.y += cs.s * b.speed + b.work[0];
    b.work[0] += 0.0125;
    if (b.y > 560) b.dead = true;
}

// Out, back at intParam, and out again at twice intParam; the picture turns with it.
void reverse(Bullet& b) {
    if (b.frame == 1) {
        b.work[0] = b.speed;
        b.work[1] = b.speedLimit;
    }
    b.speedStep();
    if (b.frame == b.intParam) {
        soundManager.playSe<"BELL">();
        b.speedLimit = b.work[0];
        b.acceleration = -b.acceleration;
        b.image = b.image == pictureManager.handle<"HANTENR">() ? pictureManager.handle<"KOMEDANR">()
                                                                : pictureManager.handle<"KOMEDANB">();
        b.fadingIn = true;
    }
    if (b.frame == 2 * b.intParam) {
        soundManager.playSe<"BELL2">();
        b.speedLimit = b.work[1];
        b.acceleration = -b.acceleration;
        b.image = b.image == pictureManager.handle<"KOMEDANR">() ? pictureManager.handle<"HANTENR">()
                                                                 : pictureManager.handle<"HANTENB">();
        b.fadingIn = true;
    }
    b.moveStraight();
    b.frame += 1;
}

// Left and right wrap for ever; the top wraps to the bottom intParam times.
void loop(Bullet& b) {
    if (b.x < 16) {
        b.x = 432;
        soundManager.playSe<"BELL">();
    }
    if (b.x > 432) {
        b.x = 16;
        soundManager.playSe<"BELL">();
    }
    if (b.work[0] < b.intParam && b.y < 0) {
        b.y = 480;
        b.work[0] += 1;
        soundManager.playSe<"BELL">();
    }
    b.moveStraight();
    b.frame += 1;
}

// One wrap to the opposite edge (within the field), shown by a fresh fade-in.
void wrapTo(Bullet& b, double& coordinate, double to) {
    coordinate = to;
    soundManager.playSe<"BELL">();
    b.work[1] = 1;
}

// Wraps at the sides for ever and once from the top.
void loopOnce(Bullet& b) {
    if (b.x < 16) wrapTo(b, b.x, 400);
    if (b.x > 432) wrapTo(b, b.x, 48);
    if (b.work[0] < 1 && b.y < 0) {
        wrapTo(b, b.y, 448);
        b.work[0] += 1;
    }
    if (b.work[1] == 1) {
        b.fadingIn = true;
        b.work[1] = 0;
    }
    b.moveStraight();
    b.frame += 1;
}

// Five wraps at any edge, each with a new colour and half a pixel more speed; then it leaves.
void loopFive(Bullet& b) {
    if (b.work[0] < 5) {
        if (b.x < 16) {
            wrapTo(b, b.x, 400);
            b.work[0] += 1;
        }
        if (b.x > 432) {
            wrapTo(b, b.x, 48);
            b.work[0] += 1;
        }
        if (b.y < 0) {
            wrapTo(b, b.y, 448);
            b.work[0] += 1;
        }
    }
    if (b.work[1] == 1) {
        switch (static_cast<int>(b.work[0])) {
            case 1:
                b.image = pictureManager.handle<"YADANPU">(), b.colour = 7;
                break;
            case 2:
                b.image = pictureManager.handle<"YADANB">(), b.colour = 5;
                break;
            case 3:
                b.image = pictureManager.handle<"YADANG">(), b.colour = 3;
                break;
            case 4:
                b.image = pictureManager.handle<"YADANY">(), b.colour = 2;
                break;
            default:
                break;
        }
        b.speed += 0.5;
        b.fadingIn = true;
        b.work[1] = 0;
    }
    b.moveStraight();
    b.frame += 1;
}

// While the boss turns the field over (its first work value 1) the bullet glides in 90 updates to its point
// mirrored through the field's centre, untouchable and dimmed, its heading turning 2 degrees an update.
// Otherwise it flies on (move, then speed step) and, with a lifetime, ends at age 540.
void turnOver(Bullet& b) {
    if (bossManager.work[0] == 1.0) {
        b.grazeable = false;
        b.blendValue = 160;
        if (b.work[0] == 0) {
            b.work[1] = 448 - b.x;
            b.work[2] = 480 - b.y;
            b.work[3] = std::hypot(b.work[1] - b.x, b.work[2] - b.y);
            b.work[4] = b.work[3] / 90;
            b.work[5] = std::atan2(b.work[2] - b.y, b.work[1] - b.x);
        }
        b.x += std::cos(b.work[5]) * b.work[4];
        b.y += std::sin(b.work[5]) * b.work[4];
        b.angle += 0.03490658476948738;
        b.work[0] += 1;
        return;
    }
    b.grazeable = true;
    b.blendValue = 254;
    b.moveStraight();
    b.speedStep();
    b.work[0] = 0;
    if (b.intParam != 0 && b.frame == 540) b.dead = true;
    b.frame += 1;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal}, {"NOOUT", &stage::moveForLifetime},
    {"FIREWORKS", &fireworks},      {"GRAVITY", &gravity},
    {"REVERSE", &reverse},          {"LOOP", &loop},
    {"LOOPAM", &loopOnce},          {"HANTEN", &turnOver},
    {"LOOPAB", &loopFive},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return {};
}

}  // namespace stage13
