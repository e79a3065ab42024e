// The spell cards of stage type 9's boss: the fire breath sweeping across from the middle of the field, the
// phoenix rain that big orbs push aside, the frog rows along the four edges with aimed rings, the fire walls
// that flare where the player lines up with them under decelerating sword fans, the overdrive card's
// falling and sweeping walls, and the last card's mountain of still bullets with its eruption and rain. The
// programs run on the phase frame (the first attack frame sees 1); random draws stay one per statement, in
// the order the cards make them.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage09/battle.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

// The phoenix over the boss: its phases left tell it when its card is over.
void phoenix(const BossManager& b, double phase) {
    soundManager.playSe<"BVUN">();
    effectManager.addEffect(-1, 5, 0, b.x, b.y, "PYRRELOBJ", phase);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Card 1: from attack frame 180 a 180-frame cycle: aim, 120 frames of sweep from 135 degrees to one side of
// the player to 135 past it on the other, 59 frames of rest; every cycle sweeps the other way. work: 0 sweep
// start, 1 sweep offset, 2 direction.

void breathSweep(BossManager& b, const stage::PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 180) {
        w[0] = w[2] == 0 ? aimDegrees(b) + 135 : aimDegrees(b) - 135;
        w[0] -= 5;
        w[0] += randomInt(10);
    }
    if (t > 180 && t <= 300 && (two || t % 2 == 0)) {
        soundManager.playSe<"SHOT">();
        auto breath = [&](const char* kind) {
            const int speed = randomInt(30);
            shotManager.addBullet({.image = pictureManager.handle<"KOUDANR">(),
                                   .colour = 0,
                                   .additive = true,
                                   .animated = true,
                                   .x = b.x,
                                   .y = b.y,
                                   .speed = speed / 10.0 + 1,
                                   .angle = w[0] + w[1],
                                   .fadeFrames = 5,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25,
                                   .scale = 0,
                                   .kind = kind});
        };
        if (!two) {
            for (int i = 0; i < 5; ++i) breath("NORMAL");
        } else {
            breath("STONE");
            breath("NORMAL");
            breath("NORMAL");
        }
        const double step = perLap(two, 4.5, 2.25);
        w[1] += w[2] == 0 ? -step : step;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 360) {
        b.phaseFrame = 180;
        w[0] = w[1] = 0;
        w[2] = 1 - w[2];
    }
}

// ---------------------------------------------------------------------------------------------------------
// Card 2: flames rain from the top from attack frame 120 on; a 600-frame cycle (frames 120 to 719) charges
// at 180 and drops big orbs from 360 that clear lanes through the rain.

void phoenixRain(BossManager& b, const stage::PhaseDef&) {
    const bool two = lap2();
    const int t = b.phaseFrame;
    if (t == 1) phoenix(b, 6);
    if (t > 120 && t % perLap(two, 7, 5) == 0) {
        for (int i = 0; i < 2; ++i) {
            const int s = randomInt(10);
            const int r = randomInt(384);
            shotManager.addBullet({.image = pictureManager.getHandle(perLap(two, "KOUDANR", "KOUDANPU")),
                                   .colour = perLap(two, 0, 7),
                                   .additive = true,
                                   .animated = true,
                                   .x = r + 32.0,
                                   .y = 8,
                                   .speed = s / 10.0 + perLap(two, 1.5, 2),
                                   .angle = 90,
                                   .fadeFrames = 10,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25,
                                   .scale = 0,
                                   .kind = "PHOENIX"});
        }
    }
    if (t == 180) {
        stage::longCharge<"CONB">(b);
        b.spriteMode = 3;
    }
    if (t > 300 && t <= 660 && t % perLap(two, 120, 60) == 0) {
        soundManager.playSe<"BVUN">();
        double angle = 90;
        if (two) angle = randomInt(25) + 75;
        const int r = randomInt(128);
        shotManager.addBullet({.image = pictureManager.getHandle(perLap(two, "OODAMAR", "OODAMAPU")),
                               .colour = perLap(two, 0, 7),
                               .additive = true,
                               .spinSprite = true,
                               .spinSpeed = 150,
                               .scaled = true,
                               .x = playerManager.getX() - 64 + r,
                               .y = 8,
                               .speed = 4,
                               .angle = angle,
                               .fadeFrames = 10,
                               .hitRadius = 15,
                               .grazeRadius = 22.5,
                               .scale = 1.5});
    }
    if (t == 661) b.spriteMode = 0;
    b.phaseFrame += 1;
    if (b.phaseFrame == 720) b.phaseFrame = 120;
}

// ---------------------------------------------------------------------------------------------------------
// Card 3: rows of frogs along all four edges at random offsets, the two sets spiralling in opposite senses in
// turn; aimed rings from attack frame 480. work: 0 and 1 the offsets, 2 the set.

void frogEdges(BossManager& b, const stage::PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 1) stage::longCharge<"CONB">(b);
    if (t > 120 && t % perLap(two, 180, 90) == 0) {
        soundManager.playSe<"BELL">();
        w[0] = randomInt(256);
        w[1] = randomInt(320);
        const bool first = w[2] == 0;
        auto frog = [&](double x, double y) {
            shotManager.addBullet({.image = pictureManager.getHandle(first ? "KOUDANR" : "KOUDANO"),
                                   .colour = first ? 0 : 1,
                                   .additive = true,
                                   .intParam = first ? 0 : 1,
                                   .animated = true,
                                   .x = x,
                                   .y = y,
                                   .speed = 0,
                                   .angle = 0,
                                   .fadeFrames = 20,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25,
                                   .scale = 0,
                                   .kind = "FROG"});
        };
        for (int i = 0; i <= 112; i += 16) {
            frog(w[0] + 32 + i, 472);
            frog(416 - w[0] - i, 8);
            frog(24, w[1] + 16 + i);
            frog(424, 464 - w[1] - i);
        }
        w[2] = 1 - w[2];
    }
    if (t == 420) {
        stage::longCharge<"CONS">(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
    }
    if (t > 480 && t % perLap(two, 60, 15) == 0) {
        soundManager.playSe<"SHOT">();
        shotManager.addBulletFan({.image = pictureManager.handle<"SYOUDANW">(),
                                  .colour = 9,
                                  .additive = true,
                                  .count = 20,
                                  .angleStep = 18,
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 0,
                                  .speedLimit = 1.5,
                                  .angle = aimDegrees(b),
                                  .fadeFrames = 20,
                                  .acceleration = 0.0125,
                                  .hitRadius = 3.5,
                                  .grazeRadius = 5.25,
                                  .scale = 0});
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Card 4 and the overdrive card: walls of faint fire that flare where the player lines up with them, and
// sword fans that turn away from one aim. work: 0 the aim, 1 fan offset, 2 fan base, 3 fan clock (counted
// from attack frame 481).

namespace {

// A wall of fire: a row of faint, harmless, uncancellable bullets.
void fireWallBullet(const char* key, int colour, int intParam, double x, double y, double angle) {
    shotManager.addBullet({.uncancellable = true,
                           .image = pictureManager.getHandle(key),
                           .colour = colour,
                           .additive = true,
                           .intParam = intParam,
                           .animated = true,
                           .blendValue = 0,
                           .grazeable = false,
                           .x = x,
                           .y = y,
                           .speed = 1.25,
                           .angle = angle,
                           .fadeFrames = 0,
                           .hitRadius = 3.5,
                           .grazeRadius = 5.25,
                           .scale = 0,
                           .kind = "FIREWALL"});
}

// A falling wall across the field (each bullet lit by the player's x).
void fallingWall(const char* key, int colour) {
    for (int x = 0; x <= 416; x += 8) fireWallBullet(key, colour, 0, x, 16, 90);
}

// A fan of four swords at right angles.
void swordFan(const BossManager& b, const char* key, int colour, double angle, double speedLimit) {
    shotManager.addBulletFan({.image = pictureManager.getHandle(key),
                              .colour = colour,
                              .count = 4,
                              .angleStep = 90,
                              .x = b.x,
                              .y = b.y,
                              .speed = 8,
                              .speedLimit = speedLimit,
                              .angle = angle,
                              .fadeFrames = 5,
                              .acceleration = -0.3,
                              .hitRadius = 3.5,
                              .grazeRadius = 5.25,
                              .scale = 0});
}

// The twelve fans of lap 2 and the overdrive card: six offsets, each at two speed limits.
void swordFans12(const BossManager& b, const char* key, int colour) {
    const double* w = b.work;
    for (int j = 0; j <= 5; ++j)
        for (int s = 0; s <= 1; ++s) swordFan(b, key, colour, w[0] - w[1] - w[2] - j, 1 + 0.5 * s);
}

}  // namespace

void fireWalls(BossManager& b, const stage::PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 1) phoenix(b, 2);
    if (t == 60) {
        stage::longCharge<"CONB">(b);
        b.spriteMode = 4;
        if (two) b.attackCuePlayed = true;
    }
    if (t > 180 && t % perLap(two, 90, 60) == 0) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FIRELINE", 0.0);
        fallingWall("KOUDANR", 0);
    }
    if (t == 420) {
        stage::longCharge<"CONS">(b);
        if (!two) w[0] = aimDegrees(b);
    }
    if (two && t == 480) w[0] = aimDegrees(b);
    if (t > 480) {
        const int c = KitTruncate(w[3]);
        if (!two) {
            if (c % 15 == 0 && c % 90 <= 45) {
                soundManager.playSe<"SHOT">();
                for (int i = 0; i <= 8; i += 2) swordFan(b, "SWORDG", 3, w[0] + w[1] + w[2] + i, 1.7);
                w[1] += 6.25;
            }
            if (c % 105 == 104) {
                w[1] = 0;
                w[2] += 35;
            }
        } else {
            if (c % 7 == 0 && c % 72 <= 42) {
                soundManager.playSe<"SHOT">();
                swordFans12(b, "SWORDLB", 4);
                w[1] += 2.0;
            }
            if (c % 72 == 71) {
                w[1] = 0;
                w[2] += 35;
            }
        }
    }
    // The boss drifts toward the player for 31 frames of every 151; the pose of attack frame 60 is put back
    // at once, outside that window.
    if (t > 180 && t % 151 > 119)
        b.wanderTowardPlayer(1.5, 30);
    else
        b.spriteMode = 0;
    if (t > 480) w[3] += 1;
    b.phaseFrame += 1;
}

// The overdrive card: untouchable until its first walls (attack frame 240), then a falling wall and a wall
// sweeping from the right every 60 frames; dense red sword fans from frame 481. It never moves.
void scorchingWalls(BossManager& b, const stage::PhaseDef&) {
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 1) phoenix(b, 99);
    if (t == 60) {
        stage::longCharge<"CONB">(b);
        b.attackCuePlayed = true;
        b.spriteMode = 4;
    }
    if (t > 180 && t % 60 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FIRELINE", 0.0);
        effectManager.addEffect(0, 8, 0, 448.0, 0.0, "FIRELINE2", 0.0);
        fallingWall("KOUDANO", 1);
        for (int y = -16; y <= 488; y += 8) fireWallBullet("KOUDANPU", 7, 1, 416, y, 180);
    }
    if (t == 420) stage::longCharge<"CONS">(b);
    if (t == 480) w[0] = aimDegrees(b);
    if (t > 480) {
        const int c = KitTruncate(w[3]);
        if (c % 4 == 0 && c % 30 <= 15) {
            soundManager.playSe<"SHOT">();
            swordFans12(b, "SWORDR", 0);
            w[1] += 2.0;
        }
        if (c % 72 == 71) {
            w[1] = 0;
            w[2] += 35;
        }
        w[3] += 1;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The last card: a mountain drawn once in still bullets at attack frame 120 (a snow cap over its middle),
// lava erupting from the crater from frame 241, faster once the boss is down to 500 hit points, and a thin
// white rain from the top.

namespace {

// The ridge height of column x: a double hump in the middle, falling off to the sides.
double ridgeHeight(double u) {
    const double a = u < 0 ? -u : u;
    return a <= 1 ? u * u * u * u - u * u + 6 : 12 / (a + 1);
}

void stillBullet(const char* key, int colour, int tint, double x, double y) {
    shotManager.addBullet({.brightR = tint,
                           .brightG = tint,
                           .uncancellable = true,
                           .image = pictureManager.getHandle(key),
                           .colour = colour,
                           .additive = true,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .x = x,
                           .y = y,
                           .speed = 0,
                           .angle = 0,
                           .fadeFrames = 30,
                           .hitRadius = 3.5,
                           .grazeRadius = 5.25,
                           .scale = 0});
}

}  // namespace

void mountain(BossManager& b, const stage::PhaseDef&) {
    const bool two = lap2();
    const int t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"BELL">();
        for (int x = 32; x <= 414; x += 2) {
            const double u = (x - 224) / 40.0;
            const double a = u < 0 ? -u : u;
            stillBullet("SYOUDANB", 5, 128, x, 464 - 50 * ridgeHeight(u) - 60);
            if (a <= 1.5)
                stillBullet("SYOUDANW", 9, 255, x, 464 - 50 * (0.5 * std::cos(4 * u) + 3.5) - 30 - 60);
        }
    }
    const int period = perLap(two, b.hp > 500 ? 10 : 5, b.hp > 500 ? 5 : 3);
    if (t > 240 && t % period == 0) {
        soundManager.playSe<"SHOT">();
        for (int i = 0; i < 2; ++i) {
            const int a = randomInt(90);
            const int s = randomInt(3);
            const int r = randomInt(60);
            shotManager.addBullet({.image = pictureManager.handle<"KOUDANR">(),
                                   .colour = 0,
                                   .additive = true,
                                   .animated = true,
                                   .x = 194.0 + r,
                                   .y = 105,
                                   .speed = 2.0 + s,
                                   .angle = 225.0 + a,
                                   .fadeFrames = 30,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25,
                                   .scale = 0,
                                   .kind = "GRAVITY"});
        }
    }
    if (perLap(two, t > 360 && t % 3 == 0, t % 2 == 0)) {
        const int a = randomInt(20);
        const int r = randomInt(416);
        shotManager.addBullet({.image = pictureManager.handle<"TSUBUDANW">(),
                               .colour = 9,
                               .x = static_cast<double>(r),
                               .y = 8,
                               .speed = 1.5,
                               .angle = 80.0 + a,
                               .fadeFrames = 0,
                               .hitRadius = 3,
                               .grazeRadius = 4.5,
                               .scale = 0});
    }
    b.phaseFrame += 1;
}

}  // namespace stage09
