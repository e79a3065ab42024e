// Stage type 16's small enemies: robots and orbs that materialise at the field's centre and glide to their
// target points, untouchable until they arrive, then ring out waves, fire crossing streams, dash off
// sideways-firing, spin decelerating rings or spiral out; and ghosts that sway upwards. Every random draw
// sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/item.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

namespace {

// The materialising enemies keep their target point here (the attack programs use 0 to 5, the moves 8 on).
constexpr int kTargetX = 6, kTargetY = 7;
// Where they appear.
constexpr double kCentreX = 224.0, kCentreY = 136.0;

// A bullet of the enemies at the enemy: the record's defaults with a 3 / 4.5 hit and graze radius.
BulletParams enemyShot(const Zako& z, int image, int colour) {
    return {.image = image, .colour = colour, .x = z.x, .y = z.y, .hitRadius = 3.0, .grazeRadius = 4.5};
}
BulletFanParams enemyFan(const Zako& z, int image, int colour, int count, int step) {
    return {.image = image,
            .colour = colour,
            .count = count,
            .angleStep = step,
            .x = z.x,
            .y = z.y,
            .hitRadius = 3.0,
            .grazeRadius = 4.5};
}

// ---------------------------------------------------------------------------------------------------------
// Drops.

enum class Drop : std::uint8_t { Connect, ConnectAfterClear, Score4, Ring0, Ring90, Ring45 };

// Five score items 30 pixels around the enemy; the offset is added to the angle in radians as it stands.
void scoreRing(const Zako& z, double offset) {
    const int image = pictureManager.handle<"SCOREITEM">();
    const int x = KitTruncate(z.x), y = KitTruncate(z.y);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 72 * kDegToRad + offset;
        itemManager.addItem(KitTruncate(30.0 * std::cos(a) + x), KitTruncate(30.0 * std::sin(a) + (y - 15)),
                            -3.0, 90.0, 0.05, 10.0, ItemScore, image);
    }
}

void dropOf(const Zako& z, Drop d) {
    switch (d) {
        case Drop::Connect:
            stage::dropConnectPair(z);
            break;
        case Drop::ConnectAfterClear:
            stage::clearBulletsToItems();
            stage::dropConnectPair(z);
            break;
        case Drop::Score4:
            // Four score items over 31 x 31 pixels around it, the y offset drawn first.
            stage::dropScoreItems(z, 4);
            break;
        case Drop::Ring0:
            scoreRing(z, 0.0);
            break;
        case Drop::Ring90:
            scoreRing(z, 90.0);
            break;
        case Drop::Ring45:
            scoreRing(z, 45.0);
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The attack programs (state 3).

void waveRobotSetUp(Zako& z) {
    z.work[0] = randomInt(360);
    z.work[1] = 0.0;
    z.work[2] = 0.0;
}

// MROBOH: rings of weaving bullets, the ring turning 5 degrees a volley; it sinks half a pixel a frame.
void waveRobot(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame > 45 && z.stateFrame % perLap(20, 10) == 0) {
        soundManager.playSe<"SHOT">();
        const bool blue = z.work[1] == 0.0;
        const double a = z.work[2] + z.work[0];
        shotManager.addBulletRing(
            {.image = blue ? pictureManager.handle<"DANGANB">() : pictureManager.handle<"DANGANG">(),
             .colour = blue ? 5 : 3,
             .intParam = 30,
             .count = 12,
             .angleStep = 30,
             .x = z.x,
             .y = z.y,
             .speed = 2.0,
             .angle = a,
             .angularVelocity = blue ? 2.0 : -2.0,
             .hitRadius = 3.0,
             .grazeRadius = 4.5,
             .kind = "WAVE",
             .spawnAngle = a,
             .spawnRadius = 30.0});
        z.work[2] -= 5.0;
        if (two) z.work[1] = stage::flipped(z.work[1]);
    }
    z.stateFrame += 1;
    if (z.stateFrame % 2 == 0) z.y += 1.0;
    if (z.y > 496.0) z.dead = true;
}

void streamRobotSetUp(Zako& z) {
    for (int i = 0; i <= 5; ++i) z.work[i] = 0.0;
}

// MROBOK: from twenty points on a 100-pixel ring, streams along two (lap 2: three) base directions by the
// point's quarter, the ring shifting each volley; then it leaves downwards.
void streamRobot(Zako& z) {
    const int f = z.stateFrame;
    if (f >= 46 && f <= 479 && f % perLap(20, 10) == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p = enemyShot(z, pictureManager.handle<"DANGANW">(), 9);
        p.additive = true;
        p.speed = 1.5;
        p.speedLimit = 3.5;
        p.acceleration = 0.05;
        for (int k = 0; k < 20; ++k) {
            const int a = static_cast<int>(45.0 - z.work[4] * 0.5) + 18 * k;
            // Sine, cosine and product in single precision.
            const float r = static_cast<float>(a * kDegToRad);
            p.x = z.x + static_cast<double>(100.0f * std::cos(r));
            p.y = z.y + static_cast<double>(100.0f * std::sin(r));
            double base[3];
            if (a < 90) {
                base[0] = 270, base[1] = 180, base[2] = 225;
            } else if (a < 180) {
                base[0] = 270, base[1] = 0, base[2] = 315;
            } else if (a < 270) {
                base[0] = 90, base[1] = 0, base[2] = 45;
            } else {
                base[0] = 90, base[1] = 180, base[2] = 135;
            }
            for (int i = 0; i < perLap(2, 3); ++i) {
                p.angle = z.work[4] + base[i];
                shotManager.addBullet(p);
            }
        }
        z.work[4] += perLap(10.0, 5.0);
    }
    if (f >= 481) z.moveTo(224, 496, 120);
    if (f == 600) z.dead = true;
    z.stateFrame += 1;
}

void dashRobotSetUp(Zako& z) {
    const int spread = randomInt(10);
    z.work[0] = aimDegrees(z) - 10 + spread;
    z.work[1] = 0.0;
}

// LROBO: flies off along its aim, speeding up, firing to both sides of its path.
void dashRobot(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame % 5 == 4) {
        soundManager.playSe<"SHOT">(0.3);
        BulletFanParams f = enemyFan(z, pictureManager.handle<"DANGANY">(), 2, perLap(2, 4), perLap(180, 90));
        f.speed = 3.0;
        f.angle = z.work[0] - perLap(90.0, 45.0);
        shotManager.addBulletFan(f);
        if (two) {
            BulletFanParams r = enemyFan(z, pictureManager.handle<"DANGANR">(), 0, 2, 180);
            r.speed = 3.0;
            r.angle = z.work[0] - 90.0;
            shotManager.addBulletFan(r);
        }
    }
    const double d = z.work[0] * kDegToRad;
    z.x += std::cos(d) * z.work[1];
    z.y += std::sin(d) * z.work[1];
    z.work[1] += 0.05;
    z.stateFrame += 1;
    if (z.stateFrame > 240) z.dead = true;
}

void arrivalSetUp(Zako& z) {
    z.work[0] = z.x;
    z.work[1] = z.y;
}

// ONMYOUS: rings of fast bullets that brake at once, in ten speed limits, while it draws a figure of eight;
// then it stops and leaves upwards.
void brakeOrb(Zako& z) {
    const int f = z.stateFrame;
    if (f < 300) {
        if (f % 60 == 59) {
            soundManager.playSe<"SHOT">();
            z.work[5] = randomInt(360);
            const int count = perLap(5, 10);
            BulletFanParams p = enemyFan(z, pictureManager.handle<"KOORIDANDB">(), 6, count, 360 / count);
            p.kind = "CHANGE";
            p.intParam = count;
            p.angle = z.work[5];
            p.speed = 8.0;
            for (int i = 0; i < 10; ++i) {
                p.speedLimit = 0.5 + 0.05 * i;
                shotManager.addBulletFan(p);
            }
        }
        // Angles and sines in single precision.
        const float a = static_cast<float>(f * kDegToRad);
        const float a2 = static_cast<float>(2 * f * kDegToRad);
        z.x = z.work[0] + 30.0 * static_cast<double>(std::sin(a));
        z.y = z.work[1] + 30.0 * static_cast<double>(std::sin(a2));
    }
    if (f >= 361) z.moveTo(224, -16, 60);
    if (f == 420) z.dead = true;
    z.stateFrame += 1;
}

// ONRYOU: a spray of aimed shots, each faster than the last, then it sways upwards.
void ghostProgram(Zako& z) {
    const bool two = lap2();
    const int f = z.stateFrame;
    if (f > 60 && f < 180 && (two || f % 2 == 0)) {
        soundManager.playSe<"SHOT">();
        BulletParams p = enemyShot(z, pictureManager.getHandle(perLap("FUDAPI", "FUDAPU")), perLap(8, 7));
        const int spread = randomInt(perLap(6, 12));
        p.angle = aimDegrees(z) - perLap(3, 6) + spread;
        p.speed = 2.0 + perLap(0.1, 0.05) * z.work[1];
        shotManager.addBullet(p);
        z.work[1] += 1.0;
    }
    if (f > 240) {
        z.x = z.work[0] + 30.0 * std::sin(3.0 * z.work[2] * kDegToRad);
        z.y -= 1.0;
        z.work[2] += 1.0;
        if (z.y < 0.0) z.dead = true;
    }
    z.stateFrame += 1;
}

void spiralOrbSetUp(Zako& z) {
    z.work[0] = z.x;
    z.work[1] = z.y;
    z.work[2] = 0.0;
    z.work[3] = randomInt(360);
}

// ONMYOUR: orbits its arrival point on a widening circle, firing lines of swords outwards.
void spiralOrb(Zako& z) {
    const int f = z.stateFrame;
    const double turn = static_cast<double>(z.param3);
    if (f % perLap(20, 12) == perLap(19, 11)) {
        soundManager.playSe<"SHOT">();
        BulletParams p = enemyShot(z, pictureManager.handle<"SWORDW">(), 9);
        p.additive = true;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.angle = (2 * f + z.work[3] + 180) * turn;
        for (int i = 0; i < perLap(10, 20); ++i) {
            p.speed = 1.5 + perLap(0.15, 0.2) * i;
            shotManager.addBullet(p);
        }
    }
    const double a = (2 * f + z.work[3]) * turn * kDegToRad;
    z.x = z.work[0] + z.work[2] * std::cos(a);
    z.y = z.work[1] + z.work[2] * std::sin(a);
    z.work[2] += 0.5;
    if (z.x < 0.0 || z.x > 448.0 || z.y < -16.0 || z.y > 496.0) z.dead = true;
    z.stateFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The kinds.

struct Kind {
    int hp;
    int entryFrames;  // 0: no materialising entry (the ghost)
    double bodyRadius, shotRadius;
    Drop drop;
    void (*setUp)(Zako&);
    void (*program)(Zako&);
};

constexpr Kind kWaveRobot{150, 90, 16.0, 48.0, Drop::Connect, &waveRobotSetUp, &waveRobot};
constexpr Kind kStreamRobot{150, 90, 16.0, 48.0, Drop::ConnectAfterClear, &streamRobotSetUp, &streamRobot};
constexpr Kind kDashRobot{5, 60, 8.0, 24.0, Drop::Score4, &dashRobotSetUp, &dashRobot};
constexpr Kind kBrakeOrb{10, 60, 8.0, 24.0, Drop::Ring0, &arrivalSetUp, &brakeOrb};
constexpr Kind kGhost{10, 0, 0.0, 24.0, Drop::Ring90, nullptr, &ghostProgram};
constexpr Kind kSpiralOrb{10, 60, 8.0, 24.0, Drop::Ring45, &spiralOrbSetUp, &spiralOrb};

// The materialising entry: from nothing and black at the centre to full size at the target, untouchable.
void entry(Zako& z, const Kind& k) {
    const int n = k.entryFrames;
    if (!z.started) {
        z.setHpAndRadii(k.hp, 0.0, 0.0);
        z.x = kCentreX;
        z.y = kCentreY;
        z.brightR = z.brightG = z.brightB = 0;
        z.scale = 0.0;
        z.work[kTargetX] = z.param1;
        z.work[kTargetY] = z.param2;
    }
    z.moveTo(z.work[kTargetX], z.work[kTargetY], n);
    z.facing = 0;
    z.scale += 1.0 / n;
    const int tint = static_cast<int>(z.brightR + (n == 90 ? 2.8333333333333335 : 4.25));
    z.brightR = z.brightG = z.brightB = tint;
    z.stateFrame += 1;
    if (z.stateFrame > n) {
        stage::endEntry(z);
        z.bodyRadius = k.bodyRadius;
        z.shotRadius = k.shotRadius;
        k.setUp(z);
    }
}

// The ghost appears where it is added and begins its attack on the next call.
void ghostStart(Zako& z, const Kind& k) {
    z.setHpAndRadii(k.hp, k.bodyRadius, k.shotRadius);
    soundManager.playSe<"WATER">();
    z.state = 3;
    z.facing = 2;
    z.work[0] = z.x;
}

template <const Kind& K>
void frameOf(Zako& z) {
    if (z.state == 0) {
        if (K.entryFrames > 0)
            entry(z, K);
        else
            ghostStart(z, K);
    } else {
        K.program(z);
    }
    if (z.hp <= 0) {
        dropOf(z, K.drop);
        z.dead = true;
    }
}

constexpr EnemyKind kEnemyKinds[] = {
    {"MROBOH", &frameOf<kWaveRobot>}, {"MROBOK", &frameOf<kStreamRobot>}, {"LROBO", &frameOf<kDashRobot>},
    {"ONMYOUS", &frameOf<kBrakeOrb>}, {"ONRYOU", &frameOf<kGhost>},       {"ONMYOUR", &frameOf<kSpiralOrb>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage16
