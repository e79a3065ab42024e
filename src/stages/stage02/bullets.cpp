// Stage type 2 bullet kinds: water drops that gather at a rising water level, whirlpool drops, thrown anchors
// (plain, raining and chained) and the waves a chained anchor raises along a wall. Boss work values carry the
// water level and the whirlpool turn between the boss battle and these bullets; the bullets run before the
// battle in every frame, so they read the values of the frame before.
#include <cmath>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage02/shots.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

namespace {

bool outsideField(const Bullet& b) {
    return b.x < 32 || b.x > 416 || b.y < 16 || b.y > 464;
}

using stage::limitedSpeedStep;

// Anchors fly tail first: they move against their stored angle.
void reversedMove(Bullet& b, double speed) {
    b.moveAlong(b.angle + kPi, speed);
}

void anchorTrail(const Bullet& b) {
    effectManager.addEffect(pictureManager.handle<"ANCEFFECT">(), 2, 0, KitTruncate(b.x), KitTruncate(b.y),
                            "ANCHOR", KitTruncate(b.angle * kRadToDeg + 180));
}

// ---------------------------------------------------------------------------------------------------------

void flowerBullet(Bullet& b) {
    if (b.frame > 240 - b.intParam) {
        if (b.speed <= b.speedLimit) b.speed += b.acceleration;
        b.moveStraight();
    }
    b.frame += 1;
}

void water(Bullet& b) {
    double* bw = bossManager.work;
    if (b.work[1] == 0.0 && b.y >= bw[0]) {
        const bool toMiddle = b.turnLimit >= 0;
        if (b.x < 224)
            b.angle = toMiddle ? 0.0 : kPi;
        else
            b.angle = toMiddle ? kPi : 0.0;
        if (b.work[0] == 0.0) {
            bw[1] += 1;
            b.work[0] += 1;
        }
        b.work[1] += 1;
    }
    const bool drainedOut = bw[3] == 1.0 && b.y >= 464;
    if (b.x > 416 && b.work[1] == 1.0 && !drainedOut) b.angle = kPi;
    if (b.x < 32 && b.work[1] == 1.0 && !drainedOut) b.angle = 0.0;
    if (bw[3] == 1.0) {
        if (b.x < 16 || b.x > 432) {
            bw[2] -= 1;
            b.dead = true;
        }
        b.work[2] += 1;
        if (static_cast<int>(b.work[2]) % 25 == 0) b.y += 5.5;
        if (b.work[2] == 1000.0) b.work[2] = 0.0;
    }
    limitedSpeedStep(b);
    b.moveStraight();
    b.frame += 1;
}

void wshot(Bullet& b) {
    // The delay comes back from radians through the rounded constants, a hair above the whole number given:
    // the braking starts one frame later than the number reads. Kept: replays depend on it.
    if (b.frame >= b.angularVelocity * kRadToDeg) limitedSpeedStep(b);
    b.moveStraight();
    b.frame += 1;
}

void whirl(Bullet& b, double turn, double inward, double shrink) {
    b.angle += turn;
    const double r = b.intParam - b.work[0];
    b.x = 224 + std::cos(b.angle) * r;
    b.y = 240 + std::sin(b.angle) * r;
    b.work[0] += inward;
    if (b.scale > 0.5) b.scale -= shrink;
    if (209 < b.x && b.x < 239 && 225 < b.y && b.y < 255) b.dead = true;
}

void uzu(Bullet& b) {
    if (stageManager.lap2)
        whirl(b, b.angularVelocity, 2.5, 0.0166);
    else
        whirl(b, b.angularVelocity * 0.5, 1.25, 0.0083);
}

void uzuo(Bullet& b) {
    whirl(b, bossManager.work[4] * kDegToRad, 2.5, 0.0166);
}

void anchorFlight(Bullet& b) {
    if (b.frame > 30 && b.work[0] == 0.0) {
        if (b.frame % 3 == 0) anchorTrail(b);
        b.speed += b.acceleration;
        reversedMove(b, b.speed);
    }
}

// At the edge: still for 121 frames, then a slow drift for 181 frames, then gone.
void anchorAtEdge(Bullet& b) {
    b.speed = 0;
    if (b.work[1] > 120) {
        b.speed = 0.5;
        if (b.work[2] == 180.0) b.dead = true;
        reversedMove(b, 0.5);
        b.work[2] += 1;
    }
    b.work[1] += 1;
}

void anchor(Bullet& b) {
    anchorFlight(b);
    if (outsideField(b)) {
        if (b.work[0] == 0.0) {
            soundManager.playSe<"DON">();
            b.work[0] += 1;
        }
        anchorAtEdge(b);
    }
    b.frame += 1;
}

void rain(Bullet& anchorBullet, bool top) {
    BulletParams p =
        top ? stage02::sizedShot("SYOUDANPU", 7, 3.5, 5.25) : stage02::sizedShot("SYOUDANDB", 6, 3.5, 5.25);
    p = stage::spinning(p);
    p.fadeFrames = 0.0;
    p.y = top ? 0 : 480;
    p.angle = top ? 90 : 270;
    p.speedLimit = top ? 6.0 : -4.0;
    p.acceleration = top ? 0.025 : -0.07;
    for (int i = 0; i < (top ? 13 : 50); ++i) {
        anchorBullet.work[4] = 32 + randomInt(384);
        const int s = randomInt(top ? 20 : 30);
        p.x = anchorBullet.work[4];
        p.speed = top ? s / 10.0 : 2 + s / 10.0;
        shotManager.addBullet(p);
    }
}

// Never thrown by the battle as it stands; kept with its rain so the kind behaves if it is ever added.
void anchor2(Bullet& b) {
    anchorFlight(b);
    if (outsideField(b)) {
        b.work[0] += 1;
        if (b.work[0] == 1.0) {
            soundManager.playSe<"DON">();
            b.work[0] += 1;
            if (b.y < 16)
                rain(b, true);
            else if (b.y > 464)
                rain(b, false);
        }
        anchorAtEdge(b);
    }
    b.frame += 1;
}

// Three pairs of drops at a chained anchor, each pair splayed 60 degrees either side of its line.
void anchorDrops(const Bullet& a, double speedLimit) {
    BulletParams p = stage02::sizedShot("KOUDANLB", 4, 3.5, 5.25);
    p.kind = "AncWater";
    p.additive = true;
    p.animated = true;
    p.fadeFrames = 10.0;
    p.x = a.x;
    p.y = a.y;
    p.speed = 0.25;
    p.speedLimit = speedLimit;
    p.acceleration = 0.05;
    const double deg = a.angle * kRadToDeg;
    for (int k = 0; k < 3; ++k) {
        p.intParam = 60 + 10 * k;
        p.angle = deg - 60;
        shotManager.addBullet(p);
        p.angle = deg + 60;
        shotManager.addBullet(p);
    }
}

BulletParams waveBullet(double x, double y, double angle, int code) {
    BulletParams p = stage02::sizedShot("MIZUDANLB", 4, 3.0, 4.5);
    p.kind = "AncWave";
    p.uncancellable = true;
    p.fadeFrames = 0.0;
    p.acceleration = -0.06;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.intParam = code;
    return p;
}

// The wave a chained anchor raises from the wall it hit: two starts 50 pixels either side of it, then four
// faster passes that carry the wave on along the wall.
void wallWave(const Bullet& a) {
    double x1, y1, x2, y2, angle;
    int code1, code2;
    if (a.x < 32) {
        x1 = x2 = 16, y1 = a.y - 50, y2 = a.y + 50, angle = 180, code1 = 0, code2 = 1;
    } else if (a.x > 416) {
        x1 = x2 = 432, y1 = a.y - 50, y2 = a.y + 50, angle = 0, code1 = 0, code2 = 1;
    } else if (a.y < 16) {
        y1 = y2 = 0, x1 = a.x - 50, x2 = a.x + 50, angle = 270, code1 = 2, code2 = 3;
    } else {
        y1 = y2 = 480, x1 = a.x - 50, x2 = a.x + 50, angle = 90, code1 = 2, code2 = 3;
    }
    BulletParams p1 = waveBullet(x1, y1, angle, code1);
    BulletParams p2 = waveBullet(x2, y2, angle, code2);
    p1.speed = p2.speed = 1.5;
    p1.speedLimit = p2.speedLimit = 0.0;
    shotManager.addBullet(p1);
    shotManager.addBullet(p2);
    p1.speedLimit = p2.speedLimit = 1.0;
    for (int k = 1; k <= 4; ++k) {
        p1.speed = p2.speed = 1.5 + 0.5 * k;
        shotManager.addBullet(p1);
        shotManager.addBullet(p2);
    }
}

void chainedAnchor(Bullet& b) {
    if (b.frame > 30 && b.work[0] == 0.0) {
        if (b.frame % 3 == 0) anchorTrail(b);
        b.speed += b.acceleration;
        reversedMove(b, b.speed);
        if (b.frame % 13 == 0) anchorDrops(b, 2.0);
    }
    if (b.work[1] == 0.0 && outsideField(b)) {
        b.work[0] += 1;
        if (b.work[0] == 1.0) {
            soundManager.playSe<"DON">();
            wallWave(b);
        }
        // The turn belongs to the time at the wall: once the anchor heads back, the count that reached 150
        // must not turn it round again (it would stay pinned to the wall for good).
        if (b.work[0] == 150.0) {
            b.work[1] += 1;
            b.frame = 30;
            b.speed = -b.speed;
            b.work[4] = 0.0;
        }
    }
    if (b.frame > 30 && b.work[1] == 1.0) {
        if (b.frame % 3 == 0) anchorTrail(b);
        b.speed += b.acceleration;
        reversedMove(b, b.speed);
        if (b.frame % 13 == 0) anchorDrops(b, 2.5);
        const int bx = KitTruncate(bossManager.x), by = KitTruncate(bossManager.y);
        if (bx - 32 < b.x && b.x < bx + 32 && by - 32 < b.y && b.y < by + 32) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = stage02::sizedFan("TYUUDANB", 5, 5.0, 7.5);
            p = stage::spinning(p);
            p.count = 4;
            p.angleStep = 90;
            p.x = b.x;
            p.y = b.y;
            p.speed = 0.75;
            p.fadeFrames = 30.0;
            p.angle = std::atan2(playerManager.getY() - b.y, playerManager.getX() - b.x) * kRadToDeg +
                      b.angle * kRadToDeg;
            shotManager.addBulletFan(p);
            b.dead = true;
        }
    }
    b.frame += 1;
}

void anchorWater(Bullet& b) {
    if (b.frame > b.intParam) limitedSpeedStep(b);
    reversedMove(b, b.speed);
    b.frame += 1;
}

void anchorWave(Bullet& b) {
    if (b.work[3] == 0.0) {
        b.work[4] = b.speed;
        b.work[3] = 1.0;
    }
    b.speed += b.acceleration;
    reversedMove(b, b.speed);
    if (b.speedLimit == 1.0 && b.frame == 5) {
        const bool leftHalf = b.x < 224, upperHalf = b.y < 240;
        double x = 0, y = 0, angle = 0;
        bool inside = false;
        switch (b.intParam) {
            case 0:
            case 1:
                x = leftHalf ? 16 : 432;
                y = b.intParam == 0 ? b.y - 15 : b.y + 15;
                angle = leftHalf ? 180 : 0;
                inside = b.intParam == 0 ? y >= 16 : y <= 464;
                break;
            case 2:
            case 3:
                x = b.intParam == 2 ? b.x - 15 : b.x + 15;
                y = upperHalf ? 0 : 480;
                angle = upperHalf ? 270 : 90;
                inside = b.intParam == 2 ? x >= 32 : x <= 416;
                break;
            default:
                break;
        }
        if (inside) {
            BulletParams p = waveBullet(x, y, angle, b.intParam);
            p.speed = b.work[4] - 0.075;
            for (int i = 0; i < 5; ++i) {
                p.speedLimit = i == 0 ? 1.0 : 0.0;
                shotManager.addBullet(p);
            }
        }
    }
    b.frame += 1;
}

// The mixed-case names are the game's own.
constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"FLOWER", &flowerBullet},
    {"WATER", &water},
    {"WSHOT", &wshot},
    {"UZU", &uzu},
    {"UZUO", &uzuo},
    {"ANCHOR", &anchor},
    {"ANCHOR2", &anchor2},
    {"CAnchor", &chainedAnchor},
    {"AncWater", &anchorWater},
    {"AncWave", &anchorWave},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return {};
}  // it fires no lasers

}  // namespace stage02
