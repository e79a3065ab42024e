// Stage type 4's small enemies: the sunflower fairy, red and blue fairies, fur balls and the big fairy that
// throws water balls. Every random draw sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/bullet.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage04/stage04.h"

namespace stage04 {

namespace {

// The bullet of these enemies before a spawn fills in its own values: cancellable, opaque, grazeable,
// removed off screen, radii 3.0 / 4.5, colour by the image's suffix.
BulletParams enemyBullet(const char* key, const Zako& z) {
    BulletParams p;
    p.image = pictureManager.getHandle(key);
    p.colour = stage::colourOfKey(key);
    p.scale = 0.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.x = z.x;
    p.y = z.y;
    return p;
}

using stage::dropItem;

// Ten score items on a circle of radius 50, the first straight to the right.
void dropScoreCircle(const Zako& z) {
    stage::scoreItemRing(z.x, z.y, 50.0, 10, 0.0, 36.0);
}

// ---------------------------------------------------------------------------------------------------------

struct TreeFan {
    // One colour of the sunflower's burst, paired with the turn pattern its arrowheads follow.
    const char* image;
    int turn;  // turn pattern of the "TREE" bullet
};
// The order matters: lap 1 uses just the first four rows, and the TREE bullet ignores patterns
// above 3 in that lap. In lap 2 three bits count: pattern 5 (binary 101) subtracts 45 degrees at
// frame 60, adds them at 75 and subtracts them at 90.
constexpr TreeFan kTreeFans[] = {{"YADANR", 0},  {"YADANY", 1},  {"YADANW", 2}, {"YADANPU", 3},
                                 {"YADANLB", 4}, {"YADANDB", 5}, {"YADANB", 6}, {"YADANG", 7}};

// Every fan starts from the same point with the same angles, so the colours lie on top of each
// other until their patterns part them at bullet frame 60. Lap 1 makes 4 fans of 8 bullets 45
// degrees apart, lap 2 makes 8 fans of 12 at 30 degrees; count times step must stay 360 for a
// closed ring.
void treeBurst(const Zako& z) {
    soundManager.playSe<"SHOT">();
    const bool two = lap2();
    const int fans = perLap(two, 4, 8);
    for (int i = 0; i < fans; ++i) {
        BulletFanParams f;
        f.image = pictureManager.getHandle(kTreeFans[i].image);
        f.colour = stage::colourOfKey(kTreeFans[i].image);
        f.intParam = kTreeFans[i].turn;
        f.sheetSprite = true;
        f.count = perLap(two, 8, 12);
        f.angleStep = perLap(two, 45, 30);
        f.x = z.x;
        f.y = z.y;
        f.speed = 0.0;
        f.speedLimit = perLap(two, 2.5, 3.5);
        f.angle = z.work[0];
        f.fadeFrames = 15.0;
        f.acceleration = 0.05;
        f.hitRadius = 3.0;
        f.grazeRadius = 4.5;
        f.scale = 0.0;
        f.kind = "TREE";
        shotManager.addBulletFan(f);
    }
}

void tree(Zako& z) {
    if (!z.started) z.setHpAndRadii(240, 16.0, 48.0);
    if (z.state == 0) {
        z.facing = 0;
        z.moveAtAngle(3.0, 90.0, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            stage::endEntry(z);
            // The main phase fires before it draws, so its first burst needs an angle from here.
            z.work[0] = randomInt(360);
        }
    } else if (z.state == 3) {
        if (z.stateFrame <= 360) {
            const int every = perLap(120, 60);
            if (z.stateFrame % every == 0) treeBurst(z);
            // Drawn every frame: a burst uses the angle of the frame before.
            z.work[0] = randomInt(360);
        }
        z.stateFrame += 1;
        // The fairy sinks out of the field: 3 pixels on each count from 361 to 501, 423 in all.
        if (z.stateFrame > 360) z.y += 3.0;
        if (z.stateFrame > 500) z.dead = true;
    }
    // Items come from this branch alone; an enemy that is removed because its time ran out drops
    // nothing.
    if (z.hp <= 0) {
        dropScoreCircle(z);
        stage::dropConnectItem(z);
        z.dead = true;
    }
}

// Fairies have no entry of their own: the main phase starts in the call that sets it up.
void upFairy(Zako& z) {
    if (!z.started) z.setHpAndRadii(10, 8.0, 24.0);
    if (z.state == 0) {
        stage::endEntryFacingFront(z);
        // Heading in degrees. With y growing downward, 270 points up.
        z.work[1] = 270.0;
    }
    if (z.state == 3) {
        const bool two = lap2();
        // The remainder 1 puts the volleys at counts 1, 91 and 181 in lap 1, and at every 30th
        // count from 1 to 181 in lap 2.
        if (z.stateFrame % perLap(two, 90, 30) == 1) {
            soundManager.playSe<"SHOT">();
            const int n = perLap(two, 6, 10);
            for (int i = 0; i < n; ++i) {
                BulletParams p = enemyBullet("FUDAR", z);
                // All bullets of a volley share one aim and differ in speed alone, so they string
                // out into a line: 0.75 to 1.375 in lap 1, up to 1.875 in lap 2.
                p.speed = 0.75 + 0.125 * i;
                p.angle = std::atan2(playerManager.getY() - z.y, playerManager.getX() - z.x) * kRadToDeg;
                p.fadeFrames = 10.0;
                shotManager.addBullet(p);
            }
        }
        if (z.stateFrame < 75) {
            z.y -= 3.0;
        } else {
            if (z.param1 == 0) {
                z.facing = 1;
                // The limit is tested before the step, so the turn ends past it: 310 still passes
                // and becomes 318.
                if (z.work[1] <= 315.0) z.work[1] += 8.0;
            } else {
                z.facing = 2;
                if (z.work[1] >= 225.0) z.work[1] -= 1.0;
            }
            z.x += 3.0 * std::cos(z.work[1] * kDegToRad);
            z.y += 3.0 * std::sin(z.work[1] * kDegToRad);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 200) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 4);
        z.dead = true;
    }
}

void furBall(Zako& z) {
    if (!z.started) z.setHpAndRadii(6, 8.0, 24.0);
    const bool two = lap2();
    if (z.state == 0) {
        z.stateFrame += 1;
        // True on the very first call, so the entry lasts one call. The main phase hangs on an
        // else and begins with the next one.
        if (z.stateFrame > 0) {
            stage::endEntry(z);
            z.work[0] = randomInt(240);
            z.work[1] = randomInt(perLap(two, 180, 90));
        }
    } else if (z.state == 3) {
        // Lap 1 fires once, at 120. Lap 2 fires at 60, 120, 180 and 240; the last volley leaves in
        // the call that removes the fur ball.
        const bool fires = perLap(two, z.stateFrame == 120, z.stateFrame > 30 && z.stateFrame % 60 == 0);
        if (fires) {
            soundManager.playSe<"SHOT">();
            const int n = perLap(two, 4, 8);
            for (int i = 0; i < n; ++i) {
                BulletParams p = enemyBullet(perLap(two, "YADANPU", "YADANW"), z);
                p.kind = "SLIDE";
                // The bullets start identical except for this number, whose bits choose the
                // side-steps of the SLIDE kind. In lap 1, pattern 2 (binary 10) steps to the minus
                // side first and to the plus side second.
                p.intParam = i;
                p.sheetSprite = true;
                p.speed = perLap(two, 2.25, 3.0);
                p.angle = z.work[1] + perLap(two, 90.0, 45.0);
                p.fadeFrames = 10.0;
                shotManager.addBullet(p);
            }
        }
        z.stateFrame += 1;
        z.moveTo(z.param1 == 0 ? 416.0 : 32.0, z.work[0], 240);
        if (z.stateFrame > 240) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 4);
        z.dead = true;
    }
}

void diveFairy(Zako& z) {
    if (!z.started) z.setHpAndRadii(10, 8.0, 24.0);
    if (z.state == 0) {
        stage::endEntry(z);
        z.work[2] = 3.0;
        // 45 dives down to the right, 135 down to the left.
        z.work[1] = z.param1 == 0 ? 45.0 : 135.0;
        z.facing = z.param1 == 0 ? 1 : 2;
    }
    if (z.state == 3) {
        const bool two = lap2();
        // Fires on the last count of each period: 59 and 119 in lap 1, every 30th from 29 to 149
        // in lap 2.
        if (z.stateFrame % perLap(two, 60, 30) == perLap(two, 59, 29)) {
            soundManager.playSe<"SHOT">();
            const int n = perLap(two, 2, 4);
            for (int i = 0; i < n; ++i) {
                BulletParams p = enemyBullet("FUDAY", z);
                p.speedLimit = 1.0;
                p.acceleration = 0.0075;
                // One draw per bullet, so a different bullet count also changes which numbers
                // later draws receive.
                const int angle = randomInt(360);
                p.angle = angle;
                p.fadeFrames = 10.0;
                shotManager.addBullet(p);
            }
        }
        double step = 3.0;
        // From count 40 the dive speeds up from 3.0 by 0.025 a frame, reaching 5.75 at count 150.
        if (z.stateFrame >= 40) {
            step = z.work[2];
            z.work[2] += 0.025;
        }
        z.x += step * std::cos(z.work[1] * kDegToRad);
        z.y += step * std::sin(z.work[1] * kDegToRad);
        z.stateFrame += 1;
        if (z.stateFrame > 150) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 4);
        z.dead = true;
    }
}

// The SPRASH bullet kind turns the ball into knife walls once it is past x -32 or 480, or y -48 or
// 528. The angle therefore decides which edge the knives come from: a ball thrown at 90 leaves at
// the bottom and its knives rise at 270.
void waterBall(const Zako& z, double angle) {
    BulletParams p = enemyBullet("OODAMAO", z);
    p.colour = 1;
    p.kind = "SPRASH";
    p.speedLimit = 8.0;
    p.acceleration = 0.098;
    p.angle = angle;
    p.fadeFrames = 10.0;
    p.hitRadius = 15.0;
    p.grazeRadius = 22.5;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.scale = 1.5;
    p.killOffscreen = false;  // the ball bursts by itself when it leaves
    shotManager.addBullet(p);
}

void bigFairy(Zako& z) {
    if (!z.started) z.setHpAndRadii(100, 16.0, 48.0);
    const int v = z.param1;
    if (z.state == 0) {
        z.moveAtAngle(5.0, 90.0, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            stage::endEntry(z);
            z.work[0] = 0.0;
            z.facing = 0;
        }
    } else if (z.state == 3) {
        // Two throws, at counts 0 and 240; the upper bound keeps 480 from making a third.
        if (z.stateFrame < 480 && z.stateFrame % 240 == 0) {
            soundManager.playSe<"BVUN">();
            if (!lap2()) {
                waterBall(z, (v == 0 || v == 3) ? 90.0 : 270.0);
            } else if (v == 0) {
                waterBall(z, 270.0);
                waterBall(z, 180.0);
            } else if (v == 1) {
                waterBall(z, 270.0);
                waterBall(z, 0.0);
            } else {
                // Variants 2 and 3 share this pair in lap 2, though in lap 1 they throw in
                // opposite directions.
                waterBall(z, 90.0);
                waterBall(z, 180.0);
            }
        }
        z.stateFrame += 1;
        // Variants 0 and 3 leave to the left, the others to the right.
        if (z.stateFrame > 480) z.moveAtAngle(5.0, (v == 0 || v == 3) ? 180.0 : 0.0, 45);
        if (z.stateFrame > 540) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::clearBulletsToItems();
        dropScoreCircle(z);
        z.dead = true;
    }
}

// The script's spawn rows name enemies by these strings, so both must change together. TREE and
// SPRASH are also bullet kinds, kept in a separate table.
constexpr EnemyKind kEnemyKinds[] = {
    {"TREE", &tree},        {"UFAIRY", &upFairy},  {"KEDAMA", &furBall},
    {"RFAIRY", &diveFairy}, {"SPRASH", &bigFairy},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}
std::span<const EffectBehaviour> objects() {
    return {};
}  // it has no scripted objects

}  // namespace stage04
