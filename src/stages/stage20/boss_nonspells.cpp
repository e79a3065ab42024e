// Glacette's non-spells: bursts of ice from random points around the boss (phases 8 and 6), and a spray of
// bullets that stop and freeze after a delay (phase 4). Random draws stay one per statement in the order
// below: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage20/boss_programs.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

// 1 as soon as the boss has lost any hit points, else 0.
double hurt(const BossManager& b) {
    return 1 - ((b.hp + 1) / (b.maxHp + 1));
}

// Eight bullets on a circle of 10 around (work[0], work[1]), work[2] degrees apart from work[3]; a hurt
// boss (work[4] = 1) gives each a random speed limit from 2 to 10.
void scatter(BossManager& b, double acceleration) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * b.work[2] + b.work[3];
        BulletParams p = iceShot<"KOORIDANDB">(6, b.work[0] + 10.0 * cosDeg(a), b.work[1] + 10.0 * sinDeg(a));
        p.speed = 2.0;
        p.acceleration = acceleration;
        p.speedLimit = 10 - randomInt(KitTruncate(b.work[4] * 80.0)) * 0.1;
        p.angle = a;
        p.fadeFrames = 10.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBullet(p);
    }
}

// A burst point beside the boss, alternating sides, further out with each burst of the window.
void sidePoint(BossManager& b) {
    const int r = randomInt(KitTruncate(b.work[4] * 10.0));
    b.work[0] = (b.work[4] * 5.0 + 50.0 + r) * b.work[5] + b.x;
    const int dy = randomInt(30);
    b.work[1] = b.y - 50.0 + dy;
}

// A ring of large ice around (work[0], work[1]); lap 2's bounce once off the side walls.
void largeIce(const BossManager& b, int count, int step, double radius, double speed, double acceleration,
              double speedLimit) {
    for (int i = 0; i < count; ++i) {
        const double a = i * step + b.work[3];
        BulletParams p =
            iceShot<"KOORIDANB">(5, b.work[0] + radius * cosDeg(a), b.work[1] + radius * sinDeg(a));
        p.speed = speed;
        p.acceleration = acceleration;
        p.speedLimit = speedLimit;
        p.angle = a;
        p.fadeFrames = 10.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        p.scaled = true;
        p.scale = 2.5;
        p.kind = perLap("NORMAL", "REF_LR");
        shotManager.addBullet(p);
    }
}

// The scatter point: anywhere within 100 and 50 pixels of the boss.
void scatterPoint(BossManager& b) {
    const int rx = randomInt(200);
    b.work[0] = b.x - 100.0 + rx;
    const int ry = randomInt(100);
    b.work[1] = b.y - 50.0 + ry;
    b.work[2] = 45.0;
}

// Direction from the player to (work[0], work[1]).
double awayFromPlayer(const BossManager& b) {
    return std::atan2(b.work[1] - playerManager.y, b.work[0] - playerManager.x) * kRadToDeg;
}

}  // namespace

void nonSpellBeat(BossManager& b, const PhaseDef&) {
    b.work[5] = 1.0;
}

void sprayBeat(BossManager& b, const PhaseDef& p) {
    nonSpellBeat(b, p);
    b.work[0] = -100.0;
}

void iceBursts(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 150 > 90 && c % 2 == 0) {
        soundManager.playSe<"SHOT">();
        scatterPoint(b);
        b.work[3] = randomInt(360);
        b.work[4] = hurt(b);
        scatter(b, perLap(0.03, 0.04));
        b.work[4] = 0.0;
    }
    if (c > 150 && c % 150 < 40 && c % 2 == 0) {
        soundManager.playSe<"SHOT">();
        sidePoint(b);
        b.work[2] = 45.0;
        b.work[3] = awayFromPlayer(b);
        largeIce(b, 8, 45, 10.0, 3.0, 0.05, 10.0);
        b.work[5] = -b.work[5];
        b.work[4] += 1.0;
    }
    b.phaseFrame += 1;
}

void iceFans(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 150 > 90 && c % 2 == 0) {
        soundManager.playSe<"SHOT">();
        scatterPoint(b);
        const double aim = awayFromPlayer(b);
        const int r = randomInt(10);
        b.work[3] = r + aim - 5.0;
        b.work[4] = hurt(b);
        scatter(b, 0.04);
        b.work[4] = 0.0;
    }
    if (c > 150 && c % 150 < 40 && c % perLap(1, 2) == 0) {
        soundManager.playSe<"SHOT">();
        sidePoint(b);
        b.work[2] = 60.0;
        b.work[3] = randomInt(360);
        largeIce(b, 6, 60, 5.0, 5.0, -0.03, 2.0);
        b.work[5] = -b.work[5];
        b.work[4] += perLap(0.5, 1.0);
    }
    b.phaseFrame += 1;
}

void freezingSpray(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 80 == 60) drift(70.0);
    if (c > 60 && c % 2 == 0) {
        soundManager.playSe<"SHOT">();
        const int n = perLap(6, 10);
        // The spray's sway, in single precision as the game has it.
        const double sway =
            static_cast<double>(std::sin(static_cast<float>(2 * c) * kDegToRadF) * 120.0f + 90.0f);
        for (int i = 0; i < n; ++i) {
            const int r = randomInt(360);
            const int d = 100 + randomInt(260);
            BulletParams p = iceShot<"SYOUDANDB">(6, b.x + 0.2 * d * sinDeg(r), b.y + 0.2 * d * cosDeg(r));
            p.angle = sway - r;
            p.speed = 2 + randomInt(1);
            p.speedLimit = 10.0;
            p.acceleration = 0.015;
            p.fadeFrames = 5.0;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            p.intParam = KitTruncate(150.0 - b.work[0]);
            p.kind = "STOP";
            shotManager.addBullet(p);
        }
    }
    b.work[0] += 2.0;
    if (b.work[0] >= 150.0) b.work[0] -= 150.0;
    b.phaseFrame += 1;
}

}  // namespace stage20
