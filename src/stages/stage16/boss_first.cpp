// Glowmaw Ω's phases 15 to 12: the bomb rings and aimed fans, the duty-ratio card with its rotating walls of
// erasing balls, the stop-and-go fans, and the rainy-elevator card with its scrolling wall blocks and falling
// water.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage16/boss_programs.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

// Phase 15: a 511-frame cycle. The first is bombs alone (a ring around the boss, then drops on the player);
// from the second on aimed fans join, and the boss wanders from frame 450. w0: 1 from the second cycle on.
void bombRings(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONS">();
        b.attackCuePlayed = true;
        for (int a = 90; a < 450; a += two ? 45 : 60) {
            // The ring in single precision, as the game has it.
            const float r = static_cast<float>(a * kDegToRad);
            effect("PANDB", 2, b.x + static_cast<double>(std::cos(r) * 96.0f),
                   b.y + static_cast<double>(std::sin(r) * 96.0f), 60.0);
        }
    }
    if (f > 150 && f < 380 && f % (two ? 20 : 45) == 0) {
        soundManager.playSe<"CONS">();
        effect("PANDB", 2, playerManager.x, playerManager.y, 120.0);
    }
    if (w[0] == 1.0 && f % (two ? 15 : 30) == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        BulletFanParams p =
            fanAt(pictureManager.handle<"TSUBUDANW">(), 9, b.x, b.y, two ? 36 : 30, two ? 10 : 12);
        p.angle = aim(b);
        p.speed = two ? 4.0 : 3.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
    if (f >= 450) b.wanderTowardPlayer(1.0, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > 510) {
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
        b.moving = false;
        w[0] = 1.0;
    }
}

void dutyStart(BossManager& b, const PhaseDef& p) {
    frontPose(b, p);
    b.work[0] = aim(b);
}

// Phase 14: walls of erasing balls sent out from the boss every 150 frames, each turned from the last, and
// from frame 241 bursts of random bullets at a period that swings between 3 and 7 frames. w0 the walls'
// direction, w1 the period, w2 its angle.
void dutyRatio(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 120 && f % 150 == 0) {
        soundManager.playSe<"BVUN">();
        w[0] += two ? -18.0 : 15.0;
        const int image = pictureManager.handle<"ENERGY">();
        for (int i = 0; i < 360; i += two ? 72 : 60) {
            const double a = (w[0] + i) * kDegToRad;
            effect("WALLSHOT", 2, b.x + 96 * std::cos(a), b.y + 96 * std::sin(a), w[0] + i, image);
        }
    }
    if (f > 240) {
        w[1] = 5 + 2 * std::sin(w[2] * kDegToRad);
        w[2] += 1;
        if (f % static_cast<int>(w[1]) == 0) {
            soundManager.playSe<"SHOT">();
            b.invulnerable = false;
            const int spread = two ? 40 : 30;
            struct Look {
                int image, colour;
                double hit, graze;
            };
            const Look looks[3] = {{pictureManager.handle<"TSUBUDANW">(), 9, 3.0, 4.5},
                                   {pictureManager.handle<"SYOUDANY">(), 2, 3.5, 5.25},
                                   {pictureManager.handle<"WAKUDANR">(), 0, 3.5, 5.25}};
            for (int n = 0; n < 4; ++n) {
                for (const Look& l : looks) {
                    BulletParams p = bullet(l.image, l.colour, b.x, b.y);
                    p.angle = randomInt(360);
                    const int tenths = randomInt(spread);
                    p.speed = 2 + tenths / 10.0;
                    p.hitRadius = l.hit;
                    p.grazeRadius = l.graze;
                    shotManager.addBullet(p);
                }
            }
        }
    }
    b.phaseFrame += 1;
}

// Phase 13: every 60 frames from 120, fans of still and moving bullets that swap every 30 frames. w0 the
// start direction, w1 the turn so far.
void stopAndGoFans(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f >= 90 && f % 60 == 0) {
        soundManager.playSe<"BELL">();
        BulletFanParams still =
            spinning(fanAt(two ? pictureManager.handle<"OODAMAB">() : pictureManager.handle<"TYUUDANB">(), 5,
                           b.x, b.y, 6, 60));
        still.fadeFrames = 10.0;
        still.kind = "HANTEN1";
        still.hitRadius = two ? 15.0 : 5.0;
        still.grazeRadius = two ? 22.5 : 7.5;
        still.uncancellable = two;
        still.additive = two;
        BulletFanParams moving = still;
        moving.image = two ? pictureManager.handle<"OODAMAR">() : pictureManager.handle<"TYUUDANR">();
        moving.colour = 0;
        moving.speed = two ? 5.0 : 4.0;
        moving.intParam = 1;
        const int offsets = two ? 4 : 9;
        for (int j = 0; j < offsets; ++j) {
            const double o = two ? 5.0 * j : 1.5 * j;
            still.angle = w[0] + o + w[1];
            shotManager.addBulletFan(still);
            moving.angle = w[0] + 30 + o + w[1];
            shotManager.addBulletFan(moving);
            still.angle = w[0] + 30 + o + w[1];
            shotManager.addBulletFan(still);
            moving.angle = w[0] + o + w[1];
            shotManager.addBulletFan(moving);
        }
        w[1] += two ? 22.5 : -22.5;
    }
    if (f >= (two ? 105 : 120) && f % 30 == 0) soundManager.playSe<"BELL2">();
    b.phaseFrame += 1;
}

// Phase 12: rows of wall blocks rising from below (lap 2: falling from above), each row shifted 64 pixels
// from the last, and from frame 365 water falling from above the field. w0 the row's shift.
void rainyElevator(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f % 128 == 0) {
        const int image = pictureManager.handle<"WALLI">();
        for (int x0 = 32; x0 <= 544; x0 += 128)
            effect("WBLOCK", 2, w[0] * 64 + x0, two ? -16.0 : 496.0, two ? 1.0 : 0.0, image);
        w[0] = 1.0 - w[0];
    }
    if (f == 300) {
        soundManager.playSe<"CONS">();
        b.chargeShort = true;
    }
    if (f > 360 && f % 5 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"WATER">();
        BulletParams p = bullet(pictureManager.handle<"KOUDANLB">(), 4, 0.0, -59.0);
        p.additive = true;
        p.animated = true;
        p.killOffscreen = false;
        p.speedLimit = two ? 2.5 : 3.5;
        p.acceleration = 0.03;
        p.fadeFrames = 0.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.kind = "WATERFALL";
        for (int n = 0; n < 2; ++n) {
            for (int i = 0; i < 2; ++i) {
                p.angle = 45 + randomInt(90);
                p.x = 32 + randomInt(384);
                p.intParam = i;
                shotManager.addBullet(p);
            }
        }
    }
    // The wander switch the card carries never turns on (its tests meet no count): the boss keeps its place.
    w[4] += 1;
    w[6] += 1;
    b.phaseFrame += 1;
}

}  // namespace stage16
