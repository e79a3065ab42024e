// Stage type 9's small enemies: gunships crossing the field in star rings, mine layers flying up the sides,
// charm throwers whose charms bounce, ghosts on sine paths firing fans, square shooters whose arrowheads open
// outward, and fan shooters that fire aimed pairs and withdraw. Every random draw sits in its own statement,
// in the order the enemies make them.
#include <cmath>

#include "core/bullet.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

// Shot down: the drop, then gone.
template <int Drop>
void fallWithScore(Zako& z) {
    if (z.hp <= 0) {
        stage::dropScoreItems(z, Drop);
        z.dead = true;
    }
}

// The entry: moves along `angle` for `frames` frames, then the main step.
void entry(Zako& z, double angle, int frames) {
    z.moveAtAngle(4.0, angle, frames);
    z.stateFrame += 1;
    if (z.stateFrame > frames) stage::endEntryFacingFront(z);
}

bool outsideScreen(const Zako& z) {
    return z.x < 0 || z.x > 448 || z.y < -16 || z.y > 448;
}

// ---------------------------------------------------------------------------------------------------------

// Descends (or rises), throws two rings of charms at the player that bounce off the walls in lap 2, leaves.
void charmThrower(Zako& z) {
    if (z.state == 0) {
        entry(z, z.param1 == 0 ? 90.0 : 270.0, 30);
    } else if (z.state == 3) {
        if (z.stateFrame < 150 && z.stateFrame % 60 == 59) {
            soundManager.playSe<"SHOT">();
            const double aim = stage::aimDegrees(z.x, z.y);
            shotManager.addBulletRing({.image = pictureManager.handle<"FUDAR">(),
                                       .colour = 0,
                                       .additive = true,
                                       .intParam = perLap(0, 1),
                                       .count = 30,
                                       .angleStep = 12,
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = perLap(2.0, 3.0),
                                       .angle = aim,
                                       .fadeFrames = 10,
                                       .hitRadius = 3,
                                       .grazeRadius = 4.5,
                                       .scale = 0,
                                       .kind = "SeffectManagerIHOMING",
                                       .spawnAngle = aim,
                                       .spawnRadius = 64});
        }
        z.stateFrame += 1;
        if (z.stateFrame > 150) z.y += z.param1 == 0 ? 3 : -3;
        if (z.stateFrame > 300 && outsideScreen(z)) z.dead = true;
    }
    fallWithScore<10>(z);
}

// Crosses the field sideways (faster to the right) spraying rings of stars; leaves a connect item.
void gunship(Zako& z) {
    const bool right = z.param1 == 0;
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(z.y < 240 ? 60 : 30, 16, 48);
        z.state = 3;
        z.facing = right ? 1 : 2;
        z.work[0] = randomInt(360);
        z.work[1] = 0;
    } else if (z.state == 3) {
        if (z.stateFrame % 5 == 0) {
            soundManager.playSe<"BELL">();
            const double a = right ? z.work[1] + z.work[0] : z.work[0] - z.work[1];
            shotManager.addBulletRing({.image = pictureManager.getHandle(perLap("STARY", "STARR")),
                                       .colour = perLap(2, 0),
                                       .additive = true,
                                       .spinSprite = true,
                                       .spinSpeed = 2,
                                       .count = perLap(6, 15),
                                       .angleStep = perLap(60, 24),
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = 1.5,
                                       .angle = a + 135,
                                       .fadeFrames = 5,
                                       .hitRadius = 3.5,
                                       .grazeRadius = 5.25,
                                       .scale = 0,
                                       .spawnAngle = a,
                                       .spawnRadius = 64});
            z.work[1] += 27.5;
        }
        z.stateFrame += 1;
        z.x += right ? 3.5 : -3.0;
        if (z.stateFrame >= 180) z.dead = true;
    }
    if (z.hp <= 0) {
        stage::dropConnectItem(z);
        z.dead = true;
    }
}

// Flies diagonally up laying still star mines that bombs do not clear, while inside the field.
void mineLayer(Zako& z) {
    if (z.state == 0) {
        z.state = 3;
    } else if (z.state == 3) {
        const bool inside = z.x > 32 && z.x < 416 && z.y > 16 && z.y < 464;
        if (inside && z.stateFrame % perLap(20, 10) == 0) {
            soundManager.playSe<"SHOT">();
            shotManager.addBullet({.uncancellable = true,
                                   .image = pictureManager.handle<"BSTARPU">(),
                                   .colour = 7,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 2,
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = 0,
                                   .angle = 0,
                                   .fadeFrames = 20,
                                   .hitRadius = 5,
                                   .grazeRadius = 7.5,
                                   .scale = 0});
        }
        z.stateFrame += 1;
        z.y -= 3;
        z.x += z.param1 == 0 ? 3 : -3;
        if (z.stateFrame > 240) z.dead = true;
    }
    fallWithScore<5>(z);
}

// Crosses on a sine path around its starting height (param 2, 20 or 50 pixels) firing five-way fans while
// it is over the middle of the field; the leftward one swings three times as far, once per 360 frames.
void ghost(Zako& z) {
    const bool two = lap2();
    if (z.state == 0) {
        z.state = 3;
        z.work[0] = randomInt(360);
        z.work[1] = 0;
        z.work[2] = z.y;
    } else if (z.state == 3) {
        if (z.x > 64 && z.x < 384 && z.stateFrame % perLap(two, 45, 24) == 0) {
            soundManager.playSe<"SHOT">();
            const double a = z.param1 == 0 ? z.work[0] - z.work[1] : z.work[0] + z.work[1];
            for (int i = 0; i < perLap(two, 3, 5); ++i)
                shotManager.addBulletFan({.image = pictureManager.handle<"DANGANY">(),
                                          .colour = 2,
                                          .additive = true,
                                          .count = 5,
                                          .angleStep = 72,
                                          .x = z.x,
                                          .y = z.y,
                                          .speed = 1.5 + 0.5 * i,
                                          .angle = a,
                                          .fadeFrames = 5,
                                          .hitRadius = 3,
                                          .grazeRadius = 4.5,
                                          .scale = 0});
            z.work[1] += perLap(two, 27.5, 13.75);
        }
        z.stateFrame += 1;
        const int n = z.stateFrame;
        if (z.param1 == 0) {
            z.x += 1.5;
            z.y = z.work[2] + z.param2 * std::sin(1.5 * n * kDegToRad);
            z.facing = 1;
            if (z.x > 464) z.dead = true;
        } else {
            z.x -= 1.2;
            // The swing is worked out in single precision.
            const float angle = static_cast<float>(n) * kDegToRadF;
            const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
            const float swing = static_cast<float>(3 * z.param2) * s;
            z.y = z.work[2] + static_cast<double>(swing);
            z.facing = 2;
            if (z.x < -16) z.dead = true;
        }
    }
    fallWithScore<6>(z);
}

// One side of the square of arrowheads: `count` bullets from (x, y) along (dx, dy), opening from `angle`.
void squareSide(double x, double y, double dx, double dy, double angle, int count, double spread) {
    for (int i = 0; i < count; ++i)
        shotManager.addBullet({.image = pictureManager.handle<"YADANLB">(),
                               .colour = 4,
                               .additive = true,
                               .sheetSprite = true,
                               .x = x + dx * i,
                               .y = y + dy * i,
                               .speed = 0,
                               .speedLimit = 1.5,
                               .angle = angle + spread * i,
                               .fadeFrames = 15,
                               .acceleration = 0.0125,
                               .hitRadius = 3,
                               .grazeRadius = 4.5,
                               .scale = 0});
}

// Comes in, then fires the four sides of a 128-pixel square of arrowheads every 60 frames for as long as it
// lives; leaves after 210 frames.
void squareShooter(Zako& z) {
    if (z.state == 0) {
        entry(z, z.param1 == 0 ? 90.0 : 270.0, 45);
    } else if (z.state == 3) {
        if (z.stateFrame % 60 == 59) {
            soundManager.playSe<"BELL">();
            const bool two = lap2();
            const int n = perLap(two, 5, 10);
            const double d = perLap(two, 32, 14.2);
            const double spread = perLap(two, 22.5, 10);
            squareSide(z.x - 64, z.y - 64, d, 0, 225, n, spread);
            squareSide(z.x + 64, z.y - 64, 0, d, 315, n, spread);
            squareSide(z.x + 64, z.y + 64, -d, 0, 45, n, spread);
            squareSide(z.x - 64, z.y + 64, 0, -d, 135, n, spread);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 210) z.y += z.param1 == 0 ? 3 : -3;
        if (z.stateFrame > 300 && outsideScreen(z)) z.dead = true;
    }
    fallWithScore<10>(z);
}

// Slides in from its side, fires pairs on either side of the player, withdraws to the top centre.
void fanShooter(Zako& z) {
    if (z.state == 0) {
        entry(z, z.param1 == 0 ? 0.0 : 180.0, 45);
    } else if (z.state == 3) {
        const bool two = lap2();
        if (z.stateFrame % perLap(two, 8, 4) == 0) {
            soundManager.playSe<"SHOT">();
            shotManager.addBulletFan({.image = pictureManager.handle<"KOMEDANPU">(),
                                      .colour = 7,
                                      .additive = true,
                                      .sheetSprite = true,
                                      .count = 2,
                                      .angleStep = 30,
                                      .x = z.x,
                                      .y = z.y,
                                      .speed = perLap(two, 4.0, 8.0),
                                      .angle = stage::aimDegrees(z.x, z.y) - 15,
                                      .fadeFrames = 5,
                                      .hitRadius = 3,
                                      .grazeRadius = 4.5,
                                      .scale = 0});
        }
        z.stateFrame += 1;
        if (z.stateFrame > 120) z.moveTo(224, 0, 60);
        if (z.stateFrame > 180) z.dead = true;
    }
    fallWithScore<5>(z);
}

constexpr EnemyKind kEnemyKinds[] = {
    {"SeffectManagerIHOMING", &stage::withHitPoints<charmThrower, 12, 8.0, 24.0>},
    {"MIDDLE", &gunship},
    {"KEDAMA", &stage::withHitPoints<mineLayer, 6, 8.0, 24.0>},
    {"RAPID", &stage::withHitPoints<ghost, 12, 8.0, 24.0>},
    {"SQUERE", &stage::withHitPoints<squareShooter, 12, 8.0, 24.0>},
    {"WINDER", &stage::withHitPoints<fanShooter, 10, 8.0, 24.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage09
