// Stage type 2 small enemies: seven kinds, each an entry program (state 0), a main program (state 3) and its
// drops when shot down. Every random draw sits in its own statement in the order the game makes it.
#include <cmath>
#include <string_view>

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
#include "stages/common/stage_common.h"
#include "stages/stage02/shots.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

namespace {

using stage::dropConnectItem;
using stage::dropScoreItems;
using stage::endEntry;

// Score items on a circle of 50 pixels at the angles first, first + step, ... (n of them).
void ringedDrops(const Zako& z, int n, double first, double step) {
    // Callers close the circle by choosing n times step equal to 360: the calls below use 15 by 24
    // and 30 by 12.
    stage::scoreItemRing(z.x, z.y, 50.0, n, first, step);
}

// ---------------------------------------------------------------------------------------------------------

void noshot(Zako& z) {
    // Flies down for 30 frames, stays, then climbs back to y 0. The retreat starts once stateFrame
    // passes 180 and takes 30 frames, so the removal past 210 falls at its end.
    if (z.state == 0) {
        z.moveAtAngle(5.0, 90, 30);
        z.stateFrame += 1;
        if (z.stateFrame > 30) endEntry(z);
    } else {
        z.stateFrame += 1;
        if (z.stateFrame > 180) z.moveTo(z.x, 0.0, 30);
        if (z.stateFrame > 210) z.dead = true;
    }
    // This test runs in both states, so an enemy shot down during its entry still drops items. One
    // that leaves by timeout has hit points left and returns here, with no drops and no parting
    // shot.
    if (z.hp > 0) return;
    if (lap2()) {
        // The parting shot plays no sound.
        BulletParams p = stage02::sizedShot("DANGANR", 0, 3.0, 4.5);
        p.additive = true;
        p.x = z.x;
        p.y = z.y;
        p.angle = stage::aimDegrees(z);
        // The shot starts fast and brakes to a crawl: from 8.0 down to the limit 1.0 at 0.175 a
        // step takes 40 steps.
        p.speed = 8.0;
        p.speedLimit = 1.0;
        p.acceleration = -0.175;
        shotManager.addBullet(p);
    }
    dropScoreItems(z, 10);
    z.dead = true;
}

// Zigzags down the field in cycles of 81 updates: wait, fire at 30, dash diagonally from 61 to 80,
// then start over with the other direction. work[4] holds which dash comes next, 0 for down-left
// and 1 for down-right. It has no time limit and leaves by passing y 540.
void ceiling(Zako& z) {
    if (z.state == 0) {
        z.facing = 0;
        z.work[4] = 0.0;
        endEntry(z);
    } else {
        // On lap 1 it fires only while above y 180, on lap 2 at any height below y 16. A cycle
        // whose frame 30 misses these bounds passes without a volley.
        if (z.stateFrame == 30 && z.y > 16 && (lap2() || z.y < 180)) {
            soundManager.playSe<"SHOT">();
            const bool two = lap2();
            BulletParams p =
                stage02::sizedShot(perLap(two, "SYOUDANLB", "SYOUDANDB"), perLap(two, 4, 6), 3.5, 5.25);
            p = stage::spinning(p);
            p.fadeFrames = 10.0;
            // Lap 1 covers x 32, 96, ... 416 with 7 columns; lap 2 covers 32, 44, ... 500 with 40.
            const int columns = perLap(two, 7, 40);
            const int step = perLap(two, 64, 12);
            for (int c = 0; c < columns; ++c) {
                p.x = 32 + step * c;
                p.y = z.y - 30;
                p.angle = 90;
                // Each column makes two draws, the falling shot's before the rising one's, and the
                // order must stay. Dividing by 10.0 keeps the fraction: a draw of 7 gives speed
                // 1.7. The two rows start 30 pixels above and below the enemy and head towards
                // each other.
                const int down = randomInt(perLap(two, 10, 25));
                p.speed = 1.0 + down / 10.0;
                shotManager.addBullet(p);
                p.y = z.y + 30;
                p.angle = 270;
                const int up = randomInt(perLap(two, 10, 25));
                p.speed = 1.0 + up / 10.0;
                shotManager.addBullet(p);
            }
        }
        // Reset on every update and overridden only during the dash, so the sprite faces front
        // again when the next cycle begins.
        z.facing = 0;
        if (z.stateFrame > 60) {
            if (z.work[4] == 0.0) {
                z.moveAtAngle(8.0, 135, 20);
                z.facing = 2;
            } else {
                z.moveAtAngle(9.0, 45, 20);
                z.facing = 1;
            }
        }
        z.stateFrame += 1;
        if (z.stateFrame > 80) {
            z.stateFrame = 0;
            z.work[4] = z.work[4] == 0.0 ? 1.0 : 0.0;
        }
        if (z.y > 540) z.dead = true;
    }
    if (z.hp > 0) return;
    ringedDrops(z, 15, 0, 24);
    dropConnectItem(z);
    z.dead = true;
}

// Crosses the field to a drawn x at the top edge in 120 frames. The parity of param1 gives the
// side: odd crows face 1 and end 64 pixels right of the draw, even ones face 2 and end 64 pixels
// left of it. A draw of 100 leads to x 164 or 36.
void karasu(Zako& z) {
    const bool odd = (z.param1 % 2) != 0;
    if (z.state == 0) {
        // Drawn once here and read on every later update as the flight target, so the value has to
        // survive endEntry.
        z.work[0] = randomInt(384);
        z.facing = odd ? 1 : 2;
        endEntry(z);
    } else {
        // Only lap 2 crows shoot, on frames 20, 30, ... 120; on lap 1 they just fly past.
        if (lap2() && z.stateFrame > 15 && z.stateFrame % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = stage02::sizedFan("WAKUDANY", 2, 3.5, 5.25);
            p = stage::spinning(p);
            p.count = 5;
            p.angleStep = 10;
            p.x = z.x;
            p.y = z.y;
            p.angle = stage::aimDegrees(z) - 15;
            p.speed = 4.0;
            shotManager.addBulletFan(p);
        }
        z.stateFrame += 1;
        z.moveTo(odd ? z.work[0] + 64 : z.work[0] - 64, 0.0, 120);
        if (z.stateFrame > 120) z.dead = true;
    }
    if (z.hp > 0) return;
    dropScoreItems(z, 5);
    z.dead = true;
}

// Hovers for about 960 frames while a firing point circles it at 100 pixels, then climbs away.
// work[0] is the angle of that point in degrees, and param1 chooses its turning sense.
void cway(Zako& z) {
    if (z.state == 0) {
        z.moveAtAngle(4.0, 90, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            z.work[0] = 0.0;
            // Three draws whose values are never used: recorded plays depend on them.
            z.work[1] = randomInt(59);
            z.work[2] = randomInt(59);
            z.work[3] = randomInt(59);
        }
    } else {
        // The window opens at 31, but the first volley falls on the first multiple of the
        // interval: frame 60 on lap 1, 45 on lap 2.
        const int every = perLap(30, 15);
        if (z.stateFrame >= 31 && z.stateFrame <= 959 && z.stateFrame % every == 0) {
            soundManager.playSe<"SHOT">();
            // The 270 puts the first firing point straight above the enemy. With 20 degrees a
            // volley, the point is back there after 18 volleys.
            const double b = (z.work[0] + 270) * kDegToRad;
            BulletFanParams p = stage02::sizedFan(perLap("UROKODANR", "UROKODANY"), perLap(0, 2), 3.0, 4.5);
            // Count times step is 360 on both laps (3 by 120, 9 by 40), so each fan is a full
            // ring; the drawn angle only rotates it.
            p.count = perLap(3, 9);
            p.angleStep = perLap(120, 40);
            p.x = z.x + 100 * std::cos(b);
            p.y = z.y + 100 * std::sin(b);
            p.angle = randomInt(360);
            p.speed = 1.0;
            shotManager.addBulletFan(p);
            z.work[0] += z.param1 == 0 ? 20 : -20;
        }
        z.stateFrame += 1;
        if (z.stateFrame > 960) z.moveAtAngle(4.0, 270, 60);
        if (z.stateFrame > 1000) z.dead = true;
    }
    if (z.hp > 0) return;
    ringedDrops(z, 15, 0, 24);
    dropConnectItem(z);
    z.dead = true;
}

// Flies to the point given by param1 and param2, fires one burst on frame 60, and leaves over the
// top edge. During the entry work[0] and work[1] hold the target.
void lshot(Zako& z) {
    if (z.state == 0) {
        if (z.stateFrame == 0) {
            z.work[0] = z.param1;
            z.work[1] = z.param2;
            z.work[2] = randomInt(384);  // drawn and replaced: kept for the random sequence
        }
        z.moveTo(z.work[0], z.work[1], 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            // The slots change meaning here: work[0] becomes the turn between fans, work[1] the
            // base angle, work[2] the added speed and work[3] the turning sense. Doing this before
            // the entry is over would bend the flight, since moveTo reads the first two.
            z.work[0] = 0.0;
            z.work[1] = randomInt(360);
            z.work[2] = 0.0;
            z.work[3] = randomInt(1);
            z.facing = 0;
        }
    } else {
        if (z.stateFrame == 60) {
            soundManager.playSe<"SHOT">();
            // One draw settles both the colour and the turning sense, so a player can tell the
            // sense from the colour.
            const bool plus = z.work[3] == 0.0;
            const double s = plus ? 1.0 : -1.0;
            const bool two = lap2();
            BulletFanParams p = stage02::sizedFan(
                plus ? perLap(two, "SYOUDANO", "TYUUDANO") : perLap(two, "SYOUDANG", "TYUUDANG"),
                plus ? 1 : 3, perLap(two, 3.5, 5.0), perLap(two, 5.25, 7.5));
            p = stage::spinning(p);
            p.fadeFrames = 10.0;
            p.acceleration = -0.05;
            p.speedLimit = perLap(two, 1.25, 1.5);
            p.count = perLap(two, 2, 6);
            p.angleStep = perLap(two, 180, 60);
            p.x = z.x;
            p.y = z.y;
            // Lap 2 fires five rings in one frame, each turned 10 degrees further and 0.5 faster:
            // speeds 2.0 to 4.0 at offsets 0 to 40. Lap 1 fires a single opposed pair at speed
            // 2.0.
            for (int i = 0; i < perLap(two, 1, 5); ++i) {
                p.angle = z.work[1] + s * z.work[0];
                p.speed = z.work[2] + 2.0;
                shotManager.addBulletFan(p);
                z.work[0] += perLap(two, 20, 10);
                z.work[2] += 0.5;
            }
        }
        z.stateFrame += 1;
        if (z.stateFrame > 180) z.moveTo(224, -100, 60);
        if (z.stateFrame > 240) z.dead = true;
    }
    if (z.hp > 0) return;
    dropScoreItems(z, 8);
    z.dead = true;
}

// Crosses the field sideways in 300 frames, to the right when param1 is 0 and otherwise to the
// left, throwing paired shots from points that swing around it.
void mkunai(Zako& z) {
    if (z.state == 0) {
        z.facing = z.param1 == 0 ? 1 : 2;
        endEntry(z);
    } else {
        const bool two = lap2();
        if (z.stateFrame > 30 && z.stateFrame % perLap(two, 45, 15) == 0) {
            soundManager.playSe<"SHOT">();
            const double w = z.work[0];
            // The aim is taken once from the enemy's centre and shared, so the shots of a volley
            // fly parallel although they start up to 50 pixels off centre.
            const double aim = stage::aimDegrees(z);
            BulletParams pu = stage02::sizedShot("KUNAIDANPU", 7, 3.0, 4.5);
            BulletParams db = stage02::sizedShot("KUNAIDANDB", 6, 3.0, 4.5);
            pu.angle = db.angle = aim;
            pu.speed = db.speed = perLap(two, 1.75, 3.0);
            auto at = [](double deg) { return deg * kDegToRad; };
            if (two) {
                pu.x = z.x + 50 * std::cos(at(w + 270));
                pu.y = z.y + 50 * std::sin(at(w + 270));
                shotManager.addBullet(pu);
                db.x = z.x + 50 * std::cos(at(w + 90));
                db.y = z.y + 50 * std::sin(at(w + 90));
                shotManager.addBullet(db);
            }
            // The lap-1 pair swings along a diagonal: x and y take different angles on purpose.
            pu.x = z.x + 50 * std::cos(at(w + 270));
            pu.y = z.y + 50 * std::sin(at(w));
            shotManager.addBullet(pu);
            db.x = z.x + 50 * std::cos(at(w + 90));
            db.y = z.y + 50 * std::sin(at(w + 180));
            shotManager.addBullet(db);
            z.work[0] += 23;
        }
        z.stateFrame += 1;
        z.moveTo(z.param1 == 0 ? 466 : -22, 300, 300);
        if (z.stateFrame > 300) z.dead = true;
    }
    if (z.hp > 0) return;
    ringedDrops(z, 15, 0, 24);
    dropConnectItem(z);
    stage::clearBulletsToItems();
    z.dead = true;
}

// Lays two counter-turning sets of rings between frames 31 and 150, one opening outwards and one
// closing inwards, then lingers until it climbs away after frame 960. The work slots step once per
// volley: phase, base angle, brightness, radius and swing.
void flower(Zako& z) {
    const bool two = lap2();
    if (z.state == 0) {
        z.moveAtAngle(5.0, 90, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            z.work[0] = 0.0;
            z.work[1] = randomInt(360);
            z.work[2] = 255.0;
            z.work[3] = 10.0;
            z.work[4] = 0.0;
        }
    } else {
        if (z.stateFrame >= 31 && z.stateFrame <= 150 && z.stateFrame % perLap(two, 5, 2) == 0) {
            soundManager.playSe<"SHOT">();
            BulletRingParams p = stage02::sizedRing("KOORIDANPI", 8, 3.0, 4.5);
            p.kind = "FLOWER";
            p.x = z.x;
            p.y = z.y;
            p.speed = 0.0;
            p.speedLimit = 1.5;
            p.acceleration = 0.025;
            p.fadeFrames = 15.0;
            p.intParam = KitTruncate(z.work[0]);
            // Later volleys are darker: lap 1 goes from 255 to 186 over its 24 volleys.
            p.brightR = p.brightG = p.brightB = KitTruncate(z.work[2]);
            p.count = perLap(two, 2, 4);
            p.angleStep = perLap(two, 180, 90);
            p.spawnAngle = z.work[1] + z.work[4];
            p.spawnRadius = z.work[3];
            p.angle = (z.work[0] + z.work[1]) * 7.5;
            shotManager.addBulletRing(p);
            // The second ring reuses the record with swing and radius mirrored. On lap 1 the first
            // radius grows from 10 to 139.375 while this one shrinks from 130.625 to 1.25.
            p.spawnAngle = z.work[1] + perLap(two, 60, 18) - z.work[4];
            p.spawnRadius = 140.625 - z.work[3];
            p.angle = (z.work[1] - z.work[0]) * 7.5;
            shotManager.addBulletRing(p);
            z.work[0] += perLap(two, 2, 3);
            z.work[2] -= perLap(two, 3, 1.25);
            z.work[3] += perLap(two, 5.625, 2.25);
            z.work[4] += perLap(two, 20, 10);
        }
        if (z.stateFrame == 240) soundManager.playSe<"BELL">();
        z.stateFrame += 1;
        if (z.stateFrame > 960) z.moveAtAngle(4.0, 270, 60);
        if (z.stateFrame > 1000) z.dead = true;
    }
    if (z.hp > 0) return;
    ringedDrops(z, 30, 22.5, 12);
    z.dead = true;
}

using stage::withHitPoints;

// Each kind gives a new enemy its hit points and its body and shot radii first.
constexpr EnemyKind kEnemyKinds[] = {
    {"NOSHOT", &withHitPoints<noshot, 10, 8.0, 24.0>},
    {"CEILING", &withHitPoints<ceiling, 100, 16.0, 48.0>},
    {"KARASU", &withHitPoints<karasu, 3, 8.0, 24.0>},
    {"CWAY", &withHitPoints<cway, 100, 16.0, 48.0>},
    {"LSHOT", &withHitPoints<lshot, 15, 8.0, 24.0>},
    {"MKUNAI", &withHitPoints<mkunai, 50, 16.0, 48.0>},
    {"FLOWER", &withHitPoints<flower, 300, 16.0, 48.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    // The table has static storage, so the returned span stays valid for the whole run.
    return kEnemyKinds;
}

}  // namespace stage02
