// Stage type 20's bullet behaviours: the standard move with its speed held at the limit, a bullet that
// bounces once off the side walls, the hail that orbits its controller, and the bullet that freezes into
// ice and shatters. The freeze and the shatter draw random numbers: replays depend on their order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

// The speed step of the type: an accelerating bullet that reaches its limit stays at it, a slowing one the
// same; without acceleration there is no limit.
void speedStepHeld(Bullet& b) {
    b.speed += b.acceleration;
    if (b.acceleration > 0.0 && b.speed >= b.speedLimit)
        b.speed = b.speedLimit;
    else if (b.acceleration < 0.0 && b.speed <= b.speedLimit)
        b.speed = b.speedLimit;
}

void normal(Bullet& b) {
    b.turnStep();
    speedStepHeld(b);
    b.moveStraight();
}

// Bounces once off the left or right wall.
void bounceOnce(Bullet& b) {
    if (b.intParam < 1 && stage::reflectOffSideWall(b)) {
        b.intParam += 1;
        soundManager.playSe<"BELL">();
    }
    normal(b);
}

// The enemies by the whole number in their work[7] (a controller's index), as (number, place in the pool)
// in order, listed once per bullet pass at the first stone that asks: no bullet of the type adds, removes or
// changes an enemy, so the list stands for the whole pass. Enemies whose work[7] is no int are left out: a
// stone's intParam never equals them.
struct ControllerIndex {
    std::uint64_t pass = 0;  // the bullet pass it was listed for (passes count from 1)
    int enemies = -1;
    std::vector<std::pair<int, int>> byNumber;

    bool current() const {
        return pass == shotManager.bullets.passSerial() && enemies == zakoManager.zakos.size();
    }
    void list() {
        pass = shotManager.bullets.passSerial();
        enemies = zakoManager.zakos.size();
        byNumber.clear();
        for (int i = 0; i < enemies; ++i) {
            const double number = zakoManager.zakos[i].work[7];
            if (number >= -2147483648.0 && number <= 2147483647.0 && number == std::trunc(number))
                byNumber.emplace_back(static_cast<int>(number), i);
        }
        std::sort(byNumber.begin(), byNumber.end());
    }
};
ControllerIndex controllers;

// Calls f on every enemy whose work[7] equals n, in pool order.
template <class F>
void forEachController(int n, F&& f) {
    if (!shotManager.bullets.inPass()) {
        for (const Zako& z : zakoManager.zakos)
            if (z.work[7] == static_cast<double>(n)) f(z);
        return;
    }
    if (!controllers.current()) controllers.list();
    const auto& list = controllers.byNumber;
    for (auto it = std::lower_bound(list.begin(), list.end(), std::pair{n, 0});
         it != list.end() && it->first == n; ++it)
        f(zakoManager.zakos[it->second]);
}

// Hail: rides its controller (the enemy whose work[7] is intParam) on a ring of radius 5 work[0], turning
// 3 degrees a frame; in lap 2 an outer-ring stone fires once when its controller falls past y 474.
void hail(Bullet& b) {
    b.work[1] += 1.0;
    if (b.work[1] == 1.0) {
        b.work[0] = b.speed;
        b.speed = 0.0;
        b.work[4] = 0.0;
    }
    const bool lap = lap2();
    forEachController(b.intParam, [&](const Zako& z) {
        if (lap && z.y > 474.0 && b.work[4] == 0.0) {
            if (b.work[0] > 1.0) {
                BulletParams p = iceShot<"KOORIDANDB">(6, b.x, b.y);
                p.speed = 1.0;
                p.speedLimit = 10.0;
                p.acceleration = 0.01;
                p.angle = degreesOf(b.angle) + 3.0 * b.work[1];
                p.fadeFrames = 0.0;
                p.hitRadius = 3.0;
                p.grazeRadius = 4.5;
                p.scaled = true;
                p.scale = b.work[0] * 0.5 + 0.7;
                shotManager.addBullet(p);
            }
            b.work[4] = 1.0;
        }
        if (z.y > 504.0) b.dead = true;
        if (z.kind != "SPELL1_1") b.dead = true;
        const double r = b.work[0] * 5.0;
        const double a = b.angle + 3.0 * b.work[1] * kDegToRad;
        b.x = z.x + r * std::cos(a);
        b.y = z.y + r * std::sin(a);
    });
}

// Flies intParam frames, freezes (an ice picture over it) and shatters 70 frames later, or at once when the
// player dies while it is frozen.
void freeze(Bullet& b) {
    if (b.intParam == 0) {
        const int n = randomInt(3);
        effectManager.addEffect(icePicture(n + 1), 7, 0, b.x, b.y, "ICESHOT", 70.0);
        b.acceleration = 0.0;
        b.speed = 0.0;
        soundManager.playSe<"ICE1">();
    }
    if (b.intParam <= -70 || (b.intParam <= 0 && playerManager.dying)) {
        for (int i = 0; i < 2; ++i) {
            const int ry = randomInt(20);
            const int rx = randomInt(20);
            effectManager.addEffect(pictureManager.handle<"ICE1">(), 0, 0, b.x - 10.0 + rx, b.y - 10.0 + ry,
                                    "ICE_SHOT_BREAK", 5.0);
        }
        b.dead = true;
    }
    b.intParam -= 1;
    speedStepHeld(b);
    b.moveStraight();
}

constexpr BulletKind kBullets[] = {
    {"NORMAL", &normal},
    {"REF_LR", &bounceOnce},
    {"SPELL1_1", &hail},
    {"STOP", &freeze},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBullets;
}

}  // namespace stage20
