// Stage type 5's small enemies: gunners sweeping across and back up, laser turrets that glide in and fire
// four volleys, and wall crawlers that drop a big bubble across the player's line. Every random draw sits in
// its own statement, in the order the enemies make them.
#include <cmath>
#include <string_view>

#include "core/bullet.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

// ---------------------------------------------------------------------------------------------------------

void gunner(Zako& z) {
    // State 0 is the entry and state 3 the sweep. The hit point test at the end stands outside
    // both, so a gunner can be shot down in either.
    if (z.state == 0) {
        stage::endEntry(z);
    } else if (z.state == 3) {
        // The count is tested before it goes up and both bounds are strict, so shots leave at 20,
        // 25 and so on to 70: eleven in all, each aimed afresh.
        if (z.stateFrame > 15 && z.stateFrame < 75 && z.stateFrame % 5 == 0) {
            soundManager.playSe<"SHOT">();
            BulletParams p = shot("DANGANW", 9, z.x, z.y);
            p.kind = "GUN";
            p.killOffscreen = false;  // the kind removes it at the edges
            p.speed = 3.5;
            p.angle = stage::aimDegrees(z.x, z.y);
            p.fadeFrames = 5.0;
            p.hitRadius = 3.0;
            p.grazeRadius = 4.5;
            shotManager.addBullet(p);
        }
        z.stateFrame += 1;
        // Movement uses the raised count. From 0, the gunner goes 58 across and 116 down in 29
        // frames, then 240 level in 60, then climbs until the count reaches 121.
        const int n = z.stateFrame;
        const double dx = z.param1 == 0 ? 1.0 : -1.0;
        z.facing = z.param1 == 0 ? 1 : 2;
        if (n < 30) {
            z.x += 2 * dx;
            z.y += 4;
        } else if (n < 90) {
            z.x += 4 * dx;
        } else {
            z.x += 2 * dx;
            z.y -= 4;
        }
        if (n > 120) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 12);
        z.dead = true;
    }
}

// ---------------------------------------------------------------------------------------------------------

void turretVolley(const Zako& z) {
    soundManager.playSe<"SHOT">();
    soundManager.playSe<"BLASER">();
    const bool two = lap2();
    const int fans = perLap(two, 3, 5);
    // Each fan closes a full circle: 18 bullets at 20 degrees, or 24 at 15 in lap 2. Later fans
    // are faster and turned further, in lap 1 with speeds 1.5, 2 and 2.5 at 0, 7.5 and 15 degrees
    // off the aim.
    for (int i = 0; i < fans; ++i) {
        BulletFanParams f = fan("DANGANW", 9, z.x, z.y, perLap(two, 18, 24), perLap(two, 20, 15));
        f.speed = perLap(two, 1.5 + 0.5 * i, 1.5 + 0.375 * i);
        f.angle = stage::aimDegrees(z.x, z.y) + perLap(two, 7.5 * i, 5.0 * i);
        f.fadeFrames = 15.0;
        f.hitRadius = 3.0;
        f.grazeRadius = 4.5;
        shotManager.addBulletFan(f);
    }
    // The beams also make a whole ring, 8 at 45 degrees or 15 at 24, turned so that it is lined up
    // with the aim.
    shotManager.addLaserFan(stage::WideBeamFan{.image = pictureManager.handle<"BLASERR">(),
                                               .count = perLap(two, 8, 15),
                                               .angleStep = perLap(two, 45, 24),
                                               .headX = z.x,
                                               .headY = z.y,
                                               .speed = 6,
                                               .angle = stage::aimDegrees(z.x, z.y),
                                               .kind = "STRAIGHT"});
}

// The two sides mirror each other: with param1 at 0 the turret comes in at 45 degrees and leaves
// at 135, otherwise the reverse, so it goes back toward the side it came from while still
// descending.
void laserTurret(Zako& z) {
    const bool left = z.param1 == 0;
    if (z.state == 0) {
        z.moveAtAngle(5, left ? 45 : 135, 45);
        z.stateFrame += 1;
        if (z.stateFrame > 45) {
            stage::endEntryFacingFront(z);
        }
    } else if (z.state == 3) {
        // Counted from 0, volleys fall at 0, 120, 240 and 360. Departure starts at 361 and ends at
        // 421, before a fifth could come at 480.
        if (z.stateFrame % 120 == 0) turretVolley(z);
        if (z.stateFrame > 360) z.moveAtAngle(5, left ? 135 : 45, 60);
        if (z.stateFrame > 420) z.dead = true;
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        stage::scoreItemRing(z.x, z.y, 100, 60, 6, 6);
        stage::dropConnectItem(z);
        z.dead = true;
    }
}

// ---------------------------------------------------------------------------------------------------------

// A big bubble along the player's line; in lap 2 twice the size and twice as fast.
void wallBubble(const Zako& z, double angle) {
    soundManager.playSe<"SHOT">();
    const bool two = lap2();
    BulletParams p = shot("OODAMAW", 9, z.x, z.y);
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    // It starts at rest and gathers speed along its angle: at 0.03 a step, 2 takes 67 steps and 4
    // takes 134.
    p.speed = 0;
    p.acceleration = 0.03;
    p.speedLimit = perLap(two, 2, 4);
    p.angle = angle;
    p.fadeFrames = 10.0;
    p.hitRadius = 15;
    p.grazeRadius = 22.5;
    p.scaled = two;
    p.scale = perLap(two, 1.0, 2.0);
    shotManager.addBullet(p);
}

void wallCrawler(Zako& z) {
    if (z.state == 0) {
        stage::endEntry(z);
        // work[1] bars a new bubble while it is 1, and work[2] counts the frames of that wait;
        // both must be 0 when state 3 begins.
        z.work[0] = z.work[1] = z.work[2] = 0;
    } else if (z.state == 3) {
        const double px = playerManager.getX();
        const double py = playerManager.getY();
        // One bubble per crossing of the player's lines, the vertical line first, then at least 60 frames.
        if (z.x - 5 < px && px < z.x + 5 && z.work[1] == 0) {
            wallBubble(z, py > z.y ? 90 : 270);
            z.work[1] += 1;
        }
        // Testing the same flag again keeps a crawler within 5 of both lines from dropping two
        // bubbles in one frame.
        if (z.y - 5 < py && py < z.y + 5 && z.work[1] == 0) {
            wallBubble(z, px > z.x ? 0 : 180);
            z.work[1] += 1;
        }
        z.stateFrame += 1;
        // The firing frame counts as the first of the 60, so a player still in line can draw the
        // next bubble exactly 60 frames later.
        if (z.work[1] == 1) {
            z.work[2] += 1;
            if (z.work[2] == 60) z.work[1] = z.work[2] = 0;
        }
        // Along three sides of a square: the left crawler right, up and back left; the right one left, down
        // and back right.
        const int n = z.stateFrame;
        const double dir = z.param1 == 0 ? 1.0 : -1.0;
        if (n < 192) {
            z.x += 2 * dir;
            z.facing = z.param1 == 0 ? 1 : 2;
        } else if (n < 384) {
            z.y -= 2 * dir;
            z.facing = 0;
        } else if (n < 576) {
            z.x -= 2 * dir;
            z.facing = z.param1 == 0 ? 2 : 1;
        } else {
            z.dead = true;
        }
    }
    if (z.hp <= 0) {
        // Sixteen items in a four by four grid, at offsets -32, -16, 0 and 16 on each axis.
        for (int dx = 0; dx <= 48; dx += 16)
            for (int dy = 0; dy <= 48; dy += 16)
                dropItem(KitTruncate(z.x) - 32 + dx, KitTruncate(z.y) - 32 + dy, ItemScore, "SCOREITEM");
        z.dead = true;
    }
}

constexpr EnemyKind kEnemyKinds[] = {
    {"GUN", &stage::withHitPoints<gunner, 10, 8.0, 24.0>},
    {"LASERMEKA", &stage::withHitPoints<laserTurret, 30, 16.0, 48.0>},
    {"WALLS", &stage::withHitPoints<wallCrawler, 20, 8.0, 24.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    // The span only points into the static table, which outlives any caller, and takes its length
    // from it, so a new row needs no change here.
    return kEnemyKinds;
}

}  // namespace stage05
