// Stage type 11's small enemies: the large ring-burster, the rabbits that fire lines of swords, the droppers
// of merging rings, the carriers of ring makers and of snaking lasers, and the cameo who joins the boss's
// talk. Every random draw sits in its own statement, in the order the enemies make them.
#include "core/item.h"
#include "core/laser.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage11/stage11.h"

namespace stage11 {

namespace {

// The program proper runs from the frame after the set-up.
void startProgram(Zako& z) {
    z.state = 3;
    z.stateFrame = 0;
    z.facing = 0;
    z.moving = false;
}

// An entry move of `frames` frames at `angle`, then the program.
bool entered(Zako& z, double speed, double angle, int frames) {
    z.moveAtAngle(speed, angle, frames);
    z.stateFrame += 1;
    if (z.stateFrame <= frames) return false;
    startProgram(z);
    return true;
}

bool shotDown(const Zako& z) {
    return z.hp < 1;
}

// `count` score items round (trunc x, trunc y - 15) on each of the radii, inner ring first.
void itemRings(const Zako& z, int count, double firstDegrees, double stepDegrees,
               std::initializer_list<int> radii) {
    const int cx = KitTruncate(z.x);
    const int cy = KitTruncate(z.y) - 15;
    for (int r : radii) stage::scoreItemRing(cx, cy, r, count, firstDegrees, stepDegrees);
}

// ---------------------------------------------------------------------------------------------------------

// Comes down, bursts one full ring, climbs away; shot down, it turns the field into points.
void round(Zako& z) {
    if (z.state == 0) {
        if (entered(z, 4.0, 90.0, 60)) z.work[0] = 0.5;
    } else if (z.state == 3) {
        if (z.stateFrame == 30) {
            const bool two = lap2();
            soundManager.playSe(perLap(two, "BAN", "DON"));
            const int angle = randomInt(360);
            shotManager.addBulletFan({.image = pictureManager.getHandle(perLap(two, "TYUUDANW", "OODAMAW")),
                                      .colour = 9,
                                      .additive = true,
                                      .spinSprite = true,
                                      .spinSpeed = 150,
                                      .count = 360,
                                      .angleStep = 1,
                                      .x = z.x,
                                      .y = z.y,
                                      .speed = perLap(two, 0.75, 1.25),
                                      .angle = static_cast<double>(angle),
                                      .fadeFrames = 10.0,
                                      .hitRadius = perLap(two, 5.0, 15.0),
                                      .grazeRadius = perLap(two, 7.5, 22.5)});
        }
        if (z.stateFrame > 480) {
            z.y -= z.work[0];
            z.work[0] *= 1.1;
            if (z.y < -48.0) z.dead = true;
        }
        z.stateFrame += 1;
    }
    if (shotDown(z)) {
        stage::clearBulletsToItems();
        stage::dropConnectPair(z);
        z.dead = true;
    }
}

// Steps in from its side, fires lines of swords at the player, and goes back the way it came.
void little(Zako& z) {
    if (z.state == 0) {
        if (entered(z, 4.0, z.param1 != 0 ? 180.0 : 0.0, 30)) z.work[0] = 0.0;
    } else if (z.state == 3) {
        if (z.stateFrame <= 120) {
            const bool two = lap2();
            if (z.stateFrame % perLap(two, 60, 30) == 0) {
                soundManager.playSe<"SHOT">();
                for (int i = 0; i < 30; ++i) {
                    shotManager.addBullet({.image = pictureManager.getHandle(perLap(two, "SWORDY", "SWORDR")),
                                           .colour = perLap(two, 2, 0),
                                           .x = z.x,
                                           .y = z.y,
                                           .speed = 0.0,
                                           .speedLimit = perLap(two, 0.5 + 0.125 * i, 0.5 + 0.25 * i),
                                           .angle = aimDegrees(z),
                                           .fadeFrames = 5.0,
                                           .acceleration = perLap(two, 0.05, 0.1),
                                           .hitRadius = 3.5,
                                           .grazeRadius = 5.25});
                }
            }
        } else {
            z.moveAtAngle(4.0, z.param1 == 1 ? 0.0 : 180.0, 30);
            if (z.stateFrame > 150) z.dead = true;
        }
        z.stateFrame += 1;
    }
    if (shotDown(z)) {
        stage::dropScoreItems(z, 5);
        z.dead = true;
    }
}

// Falls through the field dropping rings of bullets that merge when they meet.
void gattai(Zako& z) {
    if (z.state == 0) {
        startProgram(z);
        z.work[0] = z.work[1] = 0.0;
    } else if (z.state == 3) {
        if (z.stateFrame % 30 == 0) {
            const bool two = lap2();
            soundManager.playSe<"BELL">();
            z.work[0] = randomInt(360);
            if (two) z.work[1] = randomInt(20) * 0.1 - 1;
            shotManager.addBulletRing({.image = pictureManager.handle<"SYOUDANG">(),
                                       .colour = 3,
                                       .spinSprite = true,
                                       .spinSpeed = 150,
                                       .intParam = 99,
                                       .count = perLap(two, 10, 20),
                                       .angleStep = perLap(two, 36, 18),
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = 1.0,
                                       .angle = z.work[0],
                                       .turnLimit = perLap(two, 0.0, z.work[1] > 0 ? 9999.0 : -9999.0),
                                       .fadeFrames = 10.0,
                                       .acceleration = perLap(two, 0.0, z.work[1]),
                                       .hitRadius = 3.5,
                                       .grazeRadius = 5.25,
                                       .kind = "GATTAI",
                                       .spawnAngle = z.work[0],
                                       .spawnRadius = perLap(two, 30.0, 60.0)});
        }
        z.y += 3.0;
        if (z.y > 500.0) z.dead = true;
        z.stateFrame += 1;
    }
    if (shotDown(z)) {
        itemRings(z, 5, 0.0, 72.0, {30});
        z.dead = true;
    }
}

// Crosses the field, sowing ring makers that point away from the player and swing from one to the next.
void makeRing(Zako& z) {
    const bool left = z.param1 != 0;
    if (z.state == 0) {
        startProgram(z);
        z.work[0] = aimDegrees(z) + 180;
        z.work[1] = 0.0;
    } else if (z.state == 3) {
        if (z.x > 32.0 && z.y < 416.0 && z.stateFrame % 30 == 0) {
            const bool two = lap2();
            soundManager.playSe<"SHOT">();
            const auto maker = [&](double angle) {
                shotManager.addBullet({.image = pictureManager.handle<"SHINREIW">(),
                                       .colour = 9,
                                       .additive = true,
                                       .spinSprite = true,
                                       .spinSpeed = 150,
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = 1.75,
                                       .angle = angle,
                                       .fadeFrames = 5.0,
                                       .hitRadius = 14.0,
                                       .grazeRadius = 21.0,
                                       .kind = "MAKERING"});
            };
            maker(z.work[0] + z.work[1]);
            if (two) maker(z.work[0] - z.work[1]);
            const double swing = perLap(two, 60.0, 30.0);
            z.work[1] += left ? -swing : swing;
        }
        if (left) {
            z.facing = 2;
            z.x -= 2.0;
            if (z.x < -32.0) z.dead = true;
        } else {
            z.facing = 1;
            z.x += 2.0;
            if (z.x > 480.0) z.dead = true;
        }
        z.stateFrame += 1;
    }
    if (shotDown(z)) {
        const int base = randomInt(360);
        itemRings(z, 5, base, 72.0, {10, 20, 30, 40, 50});
        z.dead = true;
    }
}

// Slides down and across, firing fans of snaking lasers that break up into bullets; in lap 2 successive fans
// curve one way, then the other.
void laserCarrier(Zako& z) {
    if (z.state == 0) {
        startProgram(z);
        z.work[0] = 0.0;
    } else if (z.state == 3) {
        const bool two = lap2();
        if (z.y > 16.0 && z.stateFrame % perLap(two, 60, 45) == 0) {
            soundManager.playSe<"BLASER">();
            const bool bendsLeft = two && z.work[0] != 0.0;
            const double turn = perLap(two, 0.0, bendsLeft ? -1.5 : 1.5);
            const double turnLimit = perLap(two, 0.0, bendsLeft ? -9999.0 : 9999.0);
            shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"HLASERB">(),
                                                         .colour = 5,
                                                         .segmentCount = 30,
                                                         .count = 4,
                                                         .angleStep = 40,
                                                         .headX = z.x,
                                                         .headY = z.y,
                                                         .speed = 4.0,
                                                         .angle = aimDegrees(z) - 60,
                                                         .turnRateLimit = turnLimit,
                                                         .turnRateStep = turn,
                                                         .kind = "CHANGE"});
            if (two) z.work[0] = z.work[0] == 0.0 ? 1.0 : 0.0;
        }
        z.y += 2.0;
        if (z.param1 != 0) {
            z.x -= 3.0;
            z.facing = 2;
        } else {
            z.x += 3.0;
            z.facing = 1;
        }
        if (z.stateFrame > 150) z.dead = true;
        z.stateFrame += 1;
    }
    if (shotDown(z)) {
        const int base = randomInt(360);
        itemRings(z, 8, base, 45.0, {30});
        z.dead = true;
    }
}

// The cameo of the boss's talk: she drops in, steps aside when the talk reaches its later lines, and leaves
// once the talk is past them (or when no talk runs). She never fires and is never hit.
void cameo(Zako& z) {
    if (z.state == 0) {
        // Out of the player's way as well as out of the shots'.
        z.noContact = true;
        z.state = 3;
        z.facing = 0;
    } else if (z.state == 3) {
        const int step = talkManager.talkStep;
        if (step > 2 && z.work[0] == 0.0) {
            if (z.stateFrame < 90) z.moveAtAngle(4.0, 90.0, 90);
            if (z.stateFrame == 90) {
                z.work[0] = 1.0;
                z.moving = false;
                z.facing = 0;
                z.stateFrame = -1;
            }
            z.stateFrame += 1;
        }
        if (step >= 12) {
            if (z.stateFrame < 30) z.moveAtAngle(3.0, 203.0, 30);
            if (z.stateFrame == 30) {
                z.moving = false;
                z.facing = 0;
            }
            z.stateFrame += 1;
        }
    }
    if (talkManager.talkStep > 22 || !talkManager.talking) {
        z.moveTo(-200.0, 0.0, 120);
        z.work[1] += 1.0;
        if (z.work[1] >= 120.0) z.dead = true;
    }
}

constexpr EnemyKind kEnemyKinds[] = {
    {"ROUND", &stage::withHitPoints<&round, 200, 16.0, 48.0>},
    {"LITTLE", &stage::withHitPoints<&little, 5, 8.0, 24.0>},
    {"GATTAI", &stage::withHitPoints<&gattai, 5, 8.0, 24.0>},
    {"MAKERING", &stage::withHitPoints<&makeRing, 40, 16.0, 48.0>},
    {"LASER", &stage::withHitPoints<&laserCarrier, 10, 8.0, 24.0>},
    {"LUNESSA", &stage::withHitPoints<&cameo, 5000, 0.0, 0.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage11
