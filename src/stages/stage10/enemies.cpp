// Stage type 10's small enemies: the big robot firing paired fans and a parting ring of orbs, the small
// robots swinging their shots from side to side, the wall turrets climbing or descending the field's sides,
// and the orb carrier that cannot be hurt until its orb shows. Every random draw sits in its own statement,
// in the order the enemies make them.
#include <cmath>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

// The entry of the big robots and the small ones from the top: 60 frames down, then the main program.
void comeDown(Zako& z) {
    z.moveAtAngle(4, 90, 60);
    z.stateFrame += 1;
    if (z.stateFrame > 60) {
        stage::endEntryFacingFront(z);
        z.work[0] = 0;
    }
}

// The parting ring of big orbs around the player's direction (`offset` degrees before it), then gone.
void partingOrbs(Zako& z, double offset) {
    soundManager.playSe<"BAN">();
    const bool two = lap2();
    shotManager.addBulletFan({.image = pictureManager.handle<"OODAMAR">(),
                              .colour = 0,
                              .additive = true,
                              .spinSprite = true,
                              .spinSpeed = 150,
                              .count = perLap(two, 10, 20),
                              .angleStep = perLap(two, 36, 18),
                              .x = z.x,
                              .y = z.y,
                              .speed = perLap(two, 4.0, 6.0),
                              .angle = stage::aimDegrees(z.x, z.y) - offset,
                              .fadeFrames = 5,
                              .hitRadius = 15,
                              .grazeRadius = 22.5});
    z.dead = true;
}

// A fan of small bullets from a big robot.
void robotFan(const Zako& z, const char* key, int colour, int count, int step, double speed) {
    shotManager.addBulletFan({.image = pictureManager.getHandle(key),
                              .colour = colour,
                              .count = count,
                              .angleStep = step,
                              .x = z.x,
                              .y = z.y,
                              .speed = speed,
                              .angle = z.work[1],
                              .fadeFrames = 10,
                              .hitRadius = 3,
                              .grazeRadius = 4.5});
}

// ---------------------------------------------------------------------------------------------------------

// A cycle of a slow fan at a random angle, then fast fans along it; after 500 main frames the parting ring.
// work: 0 the cycle counter, 1 the angle.
void bigRobot(Zako& z) {
    if (z.state == 0) {
        comeDown(z);
        if (z.state == 3) z.work[1] = 0;
    } else if (z.state == 3) {
        double* w = z.work;
        if (!lap2()) {
            if (w[0] == 60) {
                w[1] = randomInt(360);
                soundManager.playSe<"SHOT">();
                robotFan(z, "DANGANY", 2, 15, 24, 2);
            }
            if (w[0] > 120 && KitTruncate(w[0]) % 4 == 0) {
                soundManager.playSe<"SHOT">();
                robotFan(z, "DANGANR", 0, 15, 24, 6);
            }
            if (w[0] > 180) w[0] = 0;
        } else {
            if (w[0] == 30) {
                w[1] = randomInt(360);
                soundManager.playSe<"SHOT">();
                robotFan(z, "DANGANY", 2, 30, 12, 2);
            }
            if (w[0] > 60 && KitTruncate(w[0]) % 2 == 0) {
                soundManager.playSe<"SHOT">();
                robotFan(z, "DANGANR", 0, 30, 12, 8);
            }
            if (w[0] > 90) w[0] = 0;
        }
        z.stateFrame += 1;
        w[0] += 1;
        // The player stands between two orbs.
        if (z.stateFrame > 500) partingOrbs(z, perLap(18, 9));
    }
    if (z.hp <= 0) {
        stage::dropConnectPair(z);
        z.dead = true;
    }
}

// Fires every 30 frames (lap 2: 15) along a swing of up to 60 degrees either side of straight down, the swing
// moving on after each shot; at main frame 300 one aimed shot, then gone. work: 0 the swing.
void swingingRobot(Zako& z) {
    if (z.state == 0) {
        comeDown(z);
    } else if (z.state == 3) {
        const bool two = lap2();
        if (z.stateFrame % perLap(two, 30, 15) == 0) {
            soundManager.playSe<"SHOT">();
            if (!two)
                shotManager.addBullet({.image = pictureManager.handle<"DANGANO">(),
                                       .colour = 1,
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = 2,
                                       .angle = z.work[0] + 90,
                                       .fadeFrames = 5,
                                       .hitRadius = 3,
                                       .grazeRadius = 4.5});
            else
                shotManager.addBulletFan({.image = pictureManager.handle<"DANGANO">(),
                                          .colour = 1,
                                          .count = 3,
                                          .angleStep = 45,
                                          .x = z.x,
                                          .y = z.y,
                                          .speed = 2.5,
                                          .angle = z.work[0] + 45,
                                          .fadeFrames = 5,
                                          .hitRadius = 3,
                                          .grazeRadius = 4.5});
            // The angle in single precision, its sine in double, the product by 60 in single again.
            const int sign = z.param1 == 0 ? 1 : -1;
            const float angle = static_cast<float>(sign * 2 * z.stateFrame) * kDegToRadF;
            const double s = std::sin(static_cast<double>(angle));
            z.work[0] = static_cast<double>(60.0f * static_cast<float>(s));
        }
        z.stateFrame += 1;
        if (z.stateFrame == 300) {
            soundManager.playSe<"BAN">();
            shotManager.addBullet({.image = pictureManager.handle<"KOUDANR">(),
                                   .colour = 0,
                                   .additive = true,
                                   .animated = true,
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = perLap(two, 4.0, 6.0),
                                   .angle = stage::aimDegrees(z.x, z.y),
                                   .fadeFrames = 5,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25});
            z.dead = true;
        }
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 2);
        z.dead = true;
    }
}

// A wall turret climbs (A) or descends (B) its side for 224 frames, then leaves sideways (variant 0 to the
// right); it fires every 120 frames.
template <bool Climbs>
void wallTurret(Zako& z) {
    if (z.state == 0) {
        z.state = 3;
        z.stateFrame = 0;
        z.facing = 0;
        z.work[0] = 0;
    } else if (z.state == 3) {
        if (z.stateFrame % 120 == 119) {
            soundManager.playSe<"SHOT">();
            const bool two = lap2();
            const double aim = stage::aimDegrees(z.x, z.y);
            BulletFanParams f{.image = pictureManager.getHandle(Climbs ? "SYOUDANB" : "SYOUDANR"),
                              .colour = Climbs ? 5 : 0,
                              .spinSprite = true,
                              .spinSpeed = 150,
                              .x = z.x,
                              .y = z.y,
                              .fadeFrames = 10,
                              .hitRadius = 3.5,
                              .grazeRadius = 5.25};
            if (Climbs) {
                f.count = perLap(two, 6, 12);
                f.angleStep = perLap(two, 60, 30);
                f.speed = perLap(two, 1, 1.5);
                f.angle = aim - perLap(two, 30, 15);
            } else {
                f.count = perLap(two, 1, 10);
                f.angleStep = perLap(two, 0, 1);
                f.speed = 1;
                f.angle = perLap(two, aim, aim - 4);
            }
            shotManager.addBulletFan(f);
        }
        if (z.stateFrame < 224) {
            z.y += Climbs ? -2 : 2;
        } else if (z.param1 == 0) {
            z.x += 2;
            z.facing = 1;
        } else {
            z.x -= 2;
            z.facing = 2;
        }
        if (z.stateFrame > 432) z.dead = true;
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        // Twelve score items in a block 16 pixels apart: four columns of three (A), three of four (B).
        const int columns = Climbs ? 4 : 3;
        const int rows = Climbs ? 3 : 4;
        const int left = KitTruncate(z.x) - (Climbs ? 32 : 24);
        const int top = KitTruncate(z.y) - (Climbs ? 24 : 32);
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j)
                stage::dropItem(left + 16 * i, top + 16 * j, ItemScore, "SCOREITEM");
        z.dead = true;
    }
}

// Comes down untouchable, shows its orb (which then lives on, chasing the player and eating shots) and after
// 500 main frames fires the parting ring. It cannot be destroyed before its orb shows. work: 0 orb shown.
void orbCarrier(Zako& z) {
    if (z.state == 0) {
        comeDown(z);
        z.hp = 50;
    } else if (z.state == 3) {
        if (z.work[0] == 0) z.hp = 50;
        if (z.stateFrame == 30) {
            soundManager.playSe<"BVUN">();
            effectManager.addEffect(pictureManager.handle<"ENERGY">(), 2, 0, z.x, z.y, "ITEMSHOT", 0);
            z.work[0] += 1;
        }
        z.stateFrame += 1;
        if (z.stateFrame > 500) partingOrbs(z, 0);
    }
    if (z.hp <= 0) {
        stage::dropConnectPair(z);
        z.dead = true;
    }
}

constexpr EnemyKind kEnemyKinds[] = {
    {"RAPID", &stage::withHitPoints<bigRobot, 120, 16.0, 48.0>},
    {"HWINDER", &stage::withHitPoints<swingingRobot, 10, 8.0, 24.0>},
    {"WALLA", &stage::withHitPoints<wallTurret<true>, 5, 8.0, 24.0>},
    {"WALLB", &stage::withHitPoints<wallTurret<false>, 5, 8.0, 24.0>},
    {"ITEMSHOT", &stage::withHitPoints<orbCarrier, 50, 16.0, 48.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage10
