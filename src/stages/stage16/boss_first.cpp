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
namespace {

// The ring's spacing, the drops' period, and the fans' period, count, spacing and speed.
struct BombRings {
    int ringStep, dropEvery, fanEvery, fanCount, fanStep;
    double fanSpeed;
};
constexpr BombRings kBombRings1{60, 45, 30, 30, 12, 3.0};
constexpr BombRings kBombRings2{45, 20, 15, 36, 10, 4.0};

}  // namespace

void bombRings(BossManager& b, const PhaseDef&) {
    const BombRings& k = perLapRef(kBombRings1, kBombRings2);
    double* w = b.work;
    const int f = b.phaseFrame;
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONS">();
        b.attackCuePlayed = true;
        for (int a = 90; a < 450; a += k.ringStep) {
            // The ring in single precision, as the game has it.
            const float r = static_cast<float>(a * kDegToRad);
            effect("PANDB", 2, b.x + static_cast<double>(std::cos(r) * 96.0f),
                   b.y + static_cast<double>(std::sin(r) * 96.0f), 60.0);
        }
    }
    if (f > 150 && f < 380 && f % k.dropEvery == 0) {
        soundManager.playSe<"CONS">();
        effect("PANDB", 2, playerManager.x, playerManager.y, 120.0);
    }
    if (w[0] == 1.0 && f % k.fanEvery == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        BulletFanParams p = fanAt(pictureManager.handle<"TSUBUDANW">(), 9, b.x, b.y, k.fanCount, k.fanStep);
        p.angle = aimDegrees(b);
        p.speed = k.fanSpeed;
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
    stage::plainPose(b, p);
    b.work[0] = aimDegrees(b);
}

// Phase 14: walls of erasing balls sent out from the boss every 150 frames, each turned from the last, and
// from frame 241 bursts of random bullets at a period that swings between 3 and 7 frames. w0 the walls'
// direction, w1 the period, w2 its angle.
void dutyRatio(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 120 && f % 150 == 0) {
        soundManager.playSe<"BVUN">();
        w[0] += perLap(15.0, -18.0);
        const int image = pictureManager.handle<"ENERGY">();
        for (int i = 0; i < 360; i += perLap(60, 72)) {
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
            const int spread = perLap(30, 40);
            struct Look {
                int image, colour;
                double hit, graze;
            };
            const Look looks[3] = {{pictureManager.handle<"TSUBUDANW">(), 9, 3.0, 4.5},
                                   {pictureManager.handle<"SYOUDANY">(), 2, 3.5, 5.25},
                                   {pictureManager.handle<"WAKUDANR">(), 0, 3.5, 5.25}};
            for (int n = 0; n < 4; ++n) {
                for (const Look& l : looks) {
                    BulletParams p = shotAt(l.image, l.colour, b.x, b.y);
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
namespace {

// The still and moving balls (lap 2: large ones, uncancellable and drawn additive), the moving balls' speed,
// the offsets of a volley, its turn, and the frame the bells begin.
struct StopAndGo {
    const char* stillKey;
    const char* movingKey;
    double hitRadius, grazeRadius;
    bool large;
    double speed;
    int offsets;
    double offsetStep, turn;
    int bellsFrom;
};
constexpr StopAndGo kStopAndGo1{"TYUUDANB", "TYUUDANR", 5.0, 7.5, false, 4.0, 9, 1.5, -22.5, 120};
constexpr StopAndGo kStopAndGo2{"OODAMAB", "OODAMAR", 15.0, 22.5, true, 5.0, 4, 5.0, 22.5, 105};

}  // namespace

void stopAndGoFans(BossManager& b, const PhaseDef&) {
    const StopAndGo& k = perLapRef(kStopAndGo1, kStopAndGo2);
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f >= 90 && f % 60 == 0) {
        soundManager.playSe<"BELL">();
        BulletFanParams still = spinning(fanAt(pictureManager.getHandle(k.stillKey), 5, b.x, b.y, 6, 60));
        still.fadeFrames = 10.0;
        still.kind = "HANTEN1";
        still.hitRadius = k.hitRadius;
        still.grazeRadius = k.grazeRadius;
        still.uncancellable = k.large;
        still.additive = k.large;
        BulletFanParams moving = still;
        moving.image = pictureManager.getHandle(k.movingKey);
        moving.colour = 0;
        moving.speed = k.speed;
        moving.intParam = 1;
        for (int j = 0; j < k.offsets; ++j) {
            const double o = k.offsetStep * j;
            still.angle = w[0] + o + w[1];
            shotManager.addBulletFan(still);
            moving.angle = w[0] + 30 + o + w[1];
            shotManager.addBulletFan(moving);
            still.angle = w[0] + 30 + o + w[1];
            shotManager.addBulletFan(still);
            moving.angle = w[0] + o + w[1];
            shotManager.addBulletFan(moving);
        }
        w[1] += k.turn;
    }
    if (f >= k.bellsFrom && f % 30 == 0) soundManager.playSe<"BELL2">();
    b.phaseFrame += 1;
}

// Phase 12: rows of wall blocks rising from below (lap 2: falling from above), each row shifted 64 pixels
// from the last, and from frame 365 water falling from above the field. w0 the row's shift.
void rainyElevator(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f % 128 == 0) {
        const int image = pictureManager.handle<"WALLI">();
        for (int x0 = 32; x0 <= 544; x0 += 128)
            effect("WBLOCK", 2, w[0] * 64 + x0, perLap(496.0, -16.0), perLap(0.0, 1.0), image);
        w[0] = 1.0 - w[0];
    }
    if (f == 300) stage::shortCharge(b);
    if (f > 360 && f % 5 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"WATER">();
        BulletParams p = shotAt(pictureManager.handle<"KOUDANLB">(), 4, 0.0, -59.0);
        p.additive = true;
        p.animated = true;
        p.killOffscreen = false;
        p.speedLimit = perLap(3.5, 2.5);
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
