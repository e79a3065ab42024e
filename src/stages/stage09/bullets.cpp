// Stage type 9's bullet kinds. Most belong to the boss: the charms that her fire rings change (the ring
// radii are boss work 0 and, in lap 2, work 7; a charm sees the radius the battle left in the frame before),
// the stones that spit back, the phoenix flames that big orbs push aside, the frogs that hop in spirals to
// the centre, the fire walls that flare when the player lines up with them and the lava under a constant
// pull. A bullet of any other kind is neither moved nor changed.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

// Inside a ring of radius r around the boss's whole-pixel position.
bool insideRing(const Bullet& b, double r) {
    const double dx = b.x - bossManager.getX();
    const double dy = b.y - bossManager.getY();
    return dx * dx + dy * dy < r * r;
}
bool insideFirstRing(const Bullet& b) {
    return insideRing(b, bossManager.work[kFireRingWork]);
}
bool insideSecondRing(const Bullet& b) {
    return insideRing(b, bossManager.work[kSecondRingWork]);
}

// A charm the ring reached takes a new picture and small radii.
void convert(Bullet& b, const char* key) {
    b.image = pictureManager.getHandle(key);
    b.hitRadius = 3.5;
    b.grazeRadius = 5.25;
}

// The conversions of the reflecting charms: what the first ring does and, in lap 2, what the second does.
// The first ring turns a lap-1 charm into a glowing red bullet, a lap-2 one into a small red one that the
// second ring makes glow. Each ring reaches a charm once. True when this frame converted it.
bool ringConversion(Bullet& b) {
    if (!lap2()) {
        if (b.work[1] == 0 && insideFirstRing(b)) {
            convert(b, "KOUDANR");
            b.colour = 0;
            b.additive = true;
            b.animated = true;
            b.work[1] = 1;
            return true;
        }
        return false;
    }
    if (b.work[1] == 0 && insideFirstRing(b)) {
        convert(b, "SYOUDANR");
        b.colour = 0;
        b.additive = true;
        b.work[1] = 1;
        return true;
    }
    if (b.work[1] == 1 && insideSecondRing(b)) {
        convert(b, "KOUDANR");
        b.animated = true;
        b.work[1] = 2;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------

// Aims at the player once, then bounces off the field's walls while it has bounces left (intParam), aiming at
// the player again at each bounce; a corner counts on both axes in one frame.
void bouncingCharm(Bullet& b) {
    if (b.work[1] == 0) {
        b.angle = stage::aimRadiansThroughDegrees(b);
        b.work[1] = 1;
    }
    if (b.intParam > b.work[0]) {
        auto bounce = [&b] {
            b.angle = stage::aimRadiansThroughDegrees(b);
            b.work[0] += 1;
            soundManager.playSe<"BELL">();
        };
        if (b.x < 32) {
            b.x = 64 - b.x;
            bounce();
        } else if (b.x > 416) {
            b.x = 832 - b.x;
            bounce();
        }
        if (b.y < 16) {
            b.y = 32 - b.y;
            bounce();
        } else if (b.y > 464) {
            b.y = 928 - b.y;
            bounce();
        }
    }
    b.moveStraight();
}

// Its speed is mirrored around its speed limit by each ring that reaches it.
void mirroredCharm(Bullet& b) {
    if (ringConversion(b)) b.speed = 2 * b.speedLimit - b.speed;
    b.moveStraight();
}

// At age 60 it sends one white bullet back along its path, a tenth faster.
void stone(Bullet& b) {
    if (b.frame == 60) {
        shotManager.addBullet({.image = pictureManager.handle<"TSUBUDANW">(),
                               .colour = 9,
                               .x = b.x,
                               .y = b.y,
                               .speed = b.speed * 1.1,
                               .speedLimit = 0,
                               .angle = b.angle * kRadToDeg + 180,
                               .fadeFrames = 5,
                               .hitRadius = 3,
                               .grazeRadius = 4.5});
    }
    b.moveStraight();
    b.frame += 1;
}

// Turns without limit; each ring that reaches it reverses the turn.
void turningCharm(Bullet& b) {
    if (ringConversion(b)) b.angularVelocity = -b.angularVelocity;
    b.angle += b.angularVelocity;
    b.moveStraight();
}

// Pushed aside once by a big orb of its lap passing just above it (less than 39 pixels up, less than 48 to
// either side); the push decays, turns and settles at a drift of a pixel a frame back toward the orb's side.
// work: 0 pushed, 1 sideways velocity, 2 its change, 3 side (1 orb to the right, 2 to the left).
void phoenixFlame(Bullet& b) {
    if (b.work[0] == 0) {
        const int orb = perLap(pictureManager.handle<"OODAMAR">(), pictureManager.handle<"OODAMAPU">());
        for (int j = 0; j < shotManager.liveBullets; ++j) {
            const Bullet& o = shotManager.bullet(j);
            if (o.image != orb || o.y >= b.y || o.y <= b.y - 39 || o.x <= b.x - 48 || o.x >= b.x + 48)
                continue;
            if (o.x > b.x) {
                b.work[1] = -4.0;
                b.work[2] = 0.125;
                b.work[3] = 1;
            } else {
                b.work[1] = 4.0;
                b.work[2] = -0.125;
                b.work[3] = 2;
            }
            b.work[0] += 1;
            break;
        }
    }
    if (b.work[3] == 1 && b.work[1] < 1.0) b.work[1] += b.work[2];
    if (b.work[3] == 2 && b.work[1] > -1.0) b.work[1] += b.work[2];
    b.moveStraight();
    b.x += b.work[1];
}

// Two halves leaving at right angles to the parent's path, one to each side; `side` 0 adds the +90 one first.
BulletFanParams halves(const Bullet& b, int side) {
    const double a = side == 0 ? b.angle * kRadToDeg + 90 : b.angle * kRadToDeg - 90;
    return {.image = 0,
            .colour = 0,
            .additive = true,
            .count = 2,
            .angleStep = 180,
            .x = b.x,
            .y = b.y,
            .speed = 0,
            .angle = a,
            .fadeFrames = 5,
            .hitRadius = 3.5,
            .grazeRadius = 5.25};
}

// Splits in two where the first ring reaches it; in lap 2 the halves split again at the second ring.
void splittingCharm(Bullet& b) {
    if (insideFirstRing(b)) {
        BulletFanParams f = halves(b, b.intParam);
        if (!lap2()) {
            f.image = pictureManager.handle<"KOUDANR">();
            f.animated = true;
            f.speedLimit = b.speed - 0.5;
            f.acceleration = 0.03;
            f.intParam = 0;
        } else {
            f.image = pictureManager.handle<"SYOUDANR">();
            f.spinSprite = true;
            f.spinSpeed = 150;
            f.kind = "MCHILD";
            f.speedLimit = b.speed - 0.25;
            f.acceleration = 0.06;
            f.intParam = b.intParam != 0 ? 1 : 0;
        }
        shotManager.addBulletFan(f);
        b.dead = true;
    }
    b.moveStraight();
}

void splittingHalf(Bullet& b) {
    if (insideSecondRing(b)) {
        BulletFanParams f = halves(b, b.intParam);
        f.image = pictureManager.handle<"KOUDANR">();
        f.animated = true;
        f.speedLimit = 1.5;
        f.acceleration = 0.03;
        shotManager.addBulletFan(f);
        b.dead = true;
    }
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    b.moveStraight();
}

// Hops along an inward spiral around (224, 240) for 16 frames of every 76 (lap 2: every 46), 2 degrees and a
// ninetieth of its first distance per hop frame, and is gone at the centre; its speed and angle are not used.
// work: 0 started, 1 distance, 2 distance per hop frame, 3 start angle (radians), 4 hop frames made.
void frog(Bullet& b) {
    if (b.work[0] == 0) {
        const double dx = b.x - 224;
        const double dy = b.y - 240;
        b.work[1] = std::sqrt(dx * dx + dy * dy);
        b.work[2] = b.work[1] / 90;
        b.work[3] = std::atan2(b.y - 240, b.x - 224);
        b.work[0] = 1;
    }
    const bool hop = perLap(b.frame % 76 >= 60, b.frame % 46 >= 30);
    if (hop) {
        const double turn = 2 * b.work[4] * kDegToRad;
        const double a = b.intParam == 0 ? b.work[3] + turn : b.work[3] - turn;
        b.x = 224 + std::cos(a) * b.work[1];
        b.y = 240 + std::sin(a) * b.work[1];
        b.work[1] -= b.work[2];
        b.work[4] += 1;
    }
    b.frame += 1;
    if (b.work[1] < 0) b.dead = true;
}

// The first ring stops it and turns it to the player, the second (lap 2) back to its first direction; it
// speeds up again each time. work: 3 its first angle, 4 saved.
void aimingCharm(Bullet& b) {
    if (b.work[4] == 0) {
        b.work[3] = b.angle;
        b.work[4] = 1;
    }
    if (!lap2()) {
        if (b.work[1] == 0 && insideFirstRing(b)) {
            convert(b, "KOUDANR");
            b.colour = 0;
            b.animated = true;
            b.additive = true;
            b.angle = stage::aimRadiansThroughDegrees(b);
            b.speed = 0;
            b.work[1] = 1;
        }
    } else if (b.work[1] == 0 && insideFirstRing(b)) {
        convert(b, "SYOUDANR");
        b.colour = 0;
        b.additive = true;
        b.angle = stage::aimRadiansThroughDegrees(b);
        b.speed = 0;
        b.work[1] = 1;
    } else if (b.work[1] == 1 && insideSecondRing(b)) {
        convert(b, "KOUDANR");
        b.animated = true;
        b.angle = b.work[3];
        b.speed = 0;
        b.work[1] = 2;
    }
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    b.moveStraight();
}

// Faint and harmless until the player lines up with it (a column by x, a row by y, within 8 pixels); then it
// fades in and becomes harmful once fully shown. The step's fraction is lost to the truncation on purpose.
void fireWall(Bullet& b) {
    if (b.work[0] == 0) {
        const bool lit = b.intParam == 0 ? b.x - 8 < playerManager.getX() && playerManager.getX() < b.x + 8
                                         : b.y - 8 < playerManager.getY() && playerManager.getY() < b.y + 8;
        if (lit) b.work[0] = 1;
    }
    if (b.work[0] == 1) {
        if (b.blendValue < 255)
            b.blendValue = KitTruncate(b.blendValue + perLap(2.125, 4.25));
        else
            b.grazeable = true;
    }
    b.moveStraight();
}

// Thrown at its speed, then pulled down: the vertical factor falls by 0.098 a frame until it is at most -4.5.
void lava(Bullet& b) {
    if (b.work[0] == 0) {
        b.work[0] = 1;
        b.work[1] = b.work[2] = b.speed;
    }
    const CosSin cs = b.trigOf(b.angle);
    b.x += cs.c * b.work[1];
    b.y += cs.s * b.work[2];
    if (b.work[2] > -4.5) b.work[2] -= 0.098;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"SeffectManagerIHOMING", &bouncingCharm},
    {"MFUDA1", &mirroredCharm},
    {"STONE", &stone},
    {"MFUDA2", &turningCharm},
    {"PHOENIX", &phoenixFlame},
    {"MFUDA3", &splittingCharm},
    {"MCHILD", &splittingHalf},
    {"FROG", &frog},
    {"MFUDA4", &aimingCharm},
    {"FIREWALL", &fireWall},
    {"GRAVITY", &lava},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return {};
}  // it fires no lasers

}  // namespace stage09
