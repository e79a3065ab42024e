// Stage type 1's bullet and laser behaviours. Bullets run before the boss battle in a frame, so the kinds
// that read the boss's work values see the previous frame's values; recorded plays depend on that order.
#include <cmath>
#include <string>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage01/stage01.h"

namespace stage01 {

namespace {

// Angles in radians: 45 degrees here, 5 and 1 below. The first two differ slightly from the exact
// values, k45 in the eighth decimal, so computing them instead would shift the paths they are
// added to.
constexpr double k45 = 0.7853981852531433;
constexpr double k5 = 0.0872664600610733;
constexpr double k1 = kDegToRad;

void grain(double x, double y, double angleDeg) {
    BulletParams p = stage::bulletOf("TSUBUDANW");
    p.x = x;
    p.y = y;
    p.angle = angleDeg;
    p.speed = 0.5;
    shotManager.addBullet(p);
}

// work[0] is the state: 0 cruising or braking, 1 paused, 2 speeding up; work[1] counts pause
// frames and work[2] holds which turn comes next. The blocks run top down, so with a short pause
// limit one call can stop the bullet, turn it and give it its first push.
void stopper(Bullet& b) {
    if (b.speed > 0 && b.work[0] == 0) {
        b.speed -= b.acceleration;
        if (b.speed <= 0) {
            b.speed = 0;
            b.work[0] = 1;
        }
    }
    if (b.work[0] == 1) {
        b.work[1] += 1;
        // The pause counts frames against the turn limit in radians; kept, the patterns depend on it.
        if (b.work[1] > b.turnLimit) {
            b.work[1] = 0;
            b.work[0] = 2;
            // The angular velocity serves as a label here: 1 turns +45 degrees at the first stop
            // and -45 at the next, 2 does the reverse, and 0 keeps the heading. It is held in
            // radians, so it is divided back and rounded before the comparison.
            const double mode = b.angularVelocity / kDegToRad;
            const int m = static_cast<int>(std::lround(mode));
            if (m == 1 || m == 2) {
                const bool plusFirst = m == 1;
                if (b.work[2] == 0) {
                    b.angle += plusFirst ? k45 : -k45;
                    b.work[2] = 1;
                } else {
                    b.angle += plusFirst ? -k45 : k45;
                    b.work[2] = 0;
                }
            }
        }
    }
    if (b.work[0] == 2 && b.speed < b.speedLimit) {
        b.speed += b.acceleration;
        // Back in state 0 at full speed, the bullet brakes again on the next call, so the cycle
        // repeats.
        if (b.speed >= b.speedLimit) b.work[0] = 0;
    }
    b.moveStraight();
    b.frame += 1;
}

void middleShot(Bullet& b) {
    if (b.frame == 1) b.work[0] = randomInt(360);
    b.turnStep();
    b.moveStraight();
    const bool l2 = stageManager.lap2;
    if (b.frame % perLap(l2, 105, 75) == 0) {
        BulletFanParams f = stage::fanOf("TSUBUDANW");
        f.count = perLap(l2, 3, 5);
        f.angleStep = perLap(l2, 120, 72);
        f.x = b.x;
        f.y = b.y;
        // Each burst is a full ring (3 x 120 or 5 x 72 degrees) turned back 27.5 degrees from the
        // one before, starting from the random angle drawn at frame 1.
        f.angle = b.work[0] - b.work[1];
        f.speed = 0.5;
        shotManager.addBulletFan(f);
        b.work[1] += 27.5;
    }
    b.frame += 1;
    // midNonSpell creates these with off-screen removal disabled; from here on they can be removed
    // like other bullets.
    if (b.frame >= 180) b.killOffscreen = true;
}

void bossShot(Bullet& b) {
    b.speedStep();
    b.moveStraight();
    if (b.frame > 120) {
        // work[0] counts frames since 121, and the grain angle is 30 degrees per count. On lap 1
        // the first grain falls at frame 135 with count 14, so 420 degrees, which is 60; each
        // later one is turned by a further 270.
        if (b.frame % perLap(45, 4) == 0) grain(b.x, b.y, b.work[0] * 30);
        b.work[0] += 1;
    }
    if (b.frame == 90) {
        soundManager.playSe<"BELL">();
        b.acceleration = 0.05;
    }
    b.frame += 1;
}

void shooter(Bullet& b) {
    const bool l2 = stageManager.lap2;
    if (b.frame % perLap(l2, 60, 30) == 0) {
        const double r = playerManager.hitRadius + 100;
        // work[0] and work[1] of the boss are the lit point. The boss parks them at 999 to disarm
        // the turrets, which puts the point far outside the field and so out of reach of this
        // distance test.
        const double dx = playerManager.x - bossManager.work[0];
        const double dy = playerManager.y - bossManager.work[1];
        const bool od = stageManager.overdrive;
        const bool fire =
            r * r > dx * dx + dy * dy || (od && (bossManager.work[6] == 1 || bossManager.work[7] == 1));
        if (fire) {
            soundManager.playSe<"SHOT">();
            const double aim = stage::aimDegrees(b.x, b.y);
            const int n = od ? 5 : 3;
            for (int i = 0; i < n; ++i) {
                BulletParams p = stage::bulletOf(od ? "SYOUDANY" : "SYOUDANW");
                p.x = b.x;
                p.y = b.y;
                p.angle = aim;
                p.speed = perLap(l2, 1.0 + 0.5 * i, 1.0 + i);
                shotManager.addBullet(p);
            }
            if (od) {
                BulletFanParams f = stage::fanOf("SYOUDANW");
                f.count = 30;
                f.angleStep = 12;
                f.x = b.x;
                f.y = b.y;
                // Half of the 12 degree step, so the aimed line runs midway between two bullets of
                // the ring.
                f.angle = aim + 6;
                f.speed = 2.0;
                shotManager.addBulletFan(f);
            }
        }
    }
    b.frame += 1;
}

void bugs(Bullet& b) {
    // Test for exactly 1: summerInsects also uses this value as a scratch x of 32 or more, and a
    // nonzero test would send the swarm to a scratch point. Once it is no longer 1, the bullet
    // keeps its last heading.
    if (bossManager.work[0] == 1) {
        b.angle = std::atan2(bossManager.work[2] - b.y, bossManager.work[1] - b.x);
        b.work[1] = b.angle;
    }
    b.moveStraight();
    b.frame += 1;
}

void resize(Laser& l, double w, double hit, double graze) {
    stage::widenSegments(l, w, hit, graze);
    l.updateSegmentCorners();
}

// work[5] counts frames since the head passed y 464, work[6] is set once the player comes within 5
// pixels of the beam's x, and work[7] times the flare that follows. Until the head is down, the
// beam cannot be triggered.
void sensor(Laser& l) {
    if (l.frame == 1) {
        l.safeEnds = false;
        l.work[5] = l.work[6] = l.work[7] = 0;
    }
    // A laser without segments only counts its frames.
    if (l.segments.empty()) {
        l.frame += 1;
        return;
    }
    if (l.segments.front().y <= 464)
        stage::leadBeam(l);
    else
        l.work[5] += 1;
    if (l.work[5] == 0) {
        l.frame += 1;
        return;
    }
    const double hx = l.segments.front().x;
    if (l.work[6] == 0 && hx - 5 < playerManager.x && playerManager.x < hx + 5) l.work[6] = 1;
    if (l.work[7] == 1) soundManager.playSe<"LVUN">();
    // Counts 3 to 15 give 13 widening steps, while 77 to 90 give 14 narrowing ones. The sizes
    // therefore do not cancel out, and thinLine ends the flare before the beam can be triggered
    // again.
    if (l.work[7] > 2 && l.work[7] < 16) {
        resize(l, 0.94, 0.47, 2.15);
        if (l.work[7] == 11) l.grazeable = true;
    }
    if (l.work[7] > 76 && l.work[7] < 91) {
        resize(l, -0.94, -0.47, -2.15);
        if (l.work[7] == 86) l.grazeable = false;
    }
    if (l.work[6] != 0) l.work[7] += 1;
    if (l.work[7] == 91) {
        stage::thinLine(l);
        l.work[6] = l.work[7] = 0;
    }
    l.frame += 1;
}

void homing(Laser& l) {
    if (!l.segments.empty()) {
        stage::leadBeam(l);
        LaserSegment& h = l.segments.front();
        const double a = std::atan2(playerManager.y - h.y, playerManager.x - h.x);
        // Compared without wrapping on purpose: the beams of recorded plays turn the long way.
        const double d = l.frame < 75 ? k5 : k1;
        // Example of the long way: a head at 170 degrees with the player at -170 turns down
        // through 340 degrees instead of up through 20.
        if (h.angle > a)
            h.angle -= d;
        else
            h.angle += d;
        if (l.frame < 45)
            h.speed -= 0.1;
        else
            h.speed += 0.075;
    }
    l.frame += 1;
    if (!l.segments.empty()) {
        const LaserSegment& h = l.segments.front();
        // Only the head is tested, so the whole beam goes even if its tail is still on the field.
        if (h.x < -128 || h.x > 576 || h.y < -144 || h.y > 624) l.dead = true;
    }
}

// The names must match the kind strings given when bullets and beams are created, such as
// "STOPPER" in shotMany or "BUGS" in swarmFan.
constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal}, {"STOPPER", &stopper}, {"MIDDLESHOT", &middleShot},
    {"BOSSSHOT", &bossShot},        {"SHOOTER", &shooter}, {"BUGS", &bugs},
};
constexpr LaserKind kLaserKinds[] = {{"SENSOR", &sensor}, {"HOMING", &homing}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage01
