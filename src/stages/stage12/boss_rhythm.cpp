// Drumlin Dunmara's phases 3 and 2: the rhythm card (fans of square-wave lightning snakes and curling note
// fans, the turning senses alternating) and triple shell rings with an aimed note ring.
#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage12/boss_programs.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// A fan of "RHYTHM" snakes from (x, y); intParam picks the turning sense.
void snakes(double x, double y, int count, int angleStep, double angle, int sense) {
    shotManager.addLaserFan(stage::NarrowBeamFan{.uncancellable = true,
                                                 .image = pictureManager.handle<"HLASERY">(),
                                                 .colour = 2,
                                                 .intParam = sense,
                                                 .segmentCount = 40,
                                                 .count = count,
                                                 .angleStep = angleStep,
                                                 .headX = x,
                                                 .headY = y,
                                                 .speed = 5.5,
                                                 .angle = angle,
                                                 .kind = "RHYTHM"});
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Phase 3: each cycle a new aim and random laser angle; the note fans turn 27.5 degrees a volley.

void rhythmCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    if (f >= 120) {
        if (f == 120) {
            w[3] = aimDegrees(bossManager);
            soundManager.playSe<"BLASER">();
            w[0] = randomInt(360);
            if (two) {
                snakes(b.x - 96.0, b.y, 5, 72, w[0], w[4] == 0.0 ? 1 : 0);
                snakes(b.x + 96.0, b.y, 5, 72, w[0] + 36.0, w[4] != 0.0 ? 1 : 0);
            } else {
                snakes(b.x, b.y, 10, 36, w[0], w[4] != 0.0 ? 1 : 0);
            }
            w[4] = stage::flipped(w[4]);
        }
        if (f % perLap(two, 48, 24) == 0) {
            soundManager.playSe<"BELL2">();
            BulletFanParams n = shapedFan("ONPG");
            n.sheetSprite = true;
            n.animated = true;
            n.x = b.x;
            n.y = b.y;
            n.count = perLap(two, 20, 24);
            n.angleStep = perLap(two, 18, 15);
            n.speed = 4.0;
            n.speedLimit = 1.5;
            n.angle = w[3];
            n.acceleration = -0.03;
            n.fadeFrames = 5.0;
            const bool left = w[2] == 0.0;
            n.turnLimit = left ? -135.0 : 135.0;
            n.angularVelocity = left ? -0.6 : 0.6;
            shotManager.addBulletFan(n);
            w[2] = stage::flipped(w[2]);
            w[3] += 27.5;
        }
    }
    f += 1;
    // The next set of lasers: lap 1 once the boss has wandered and stopped, lap 2 every 181 frames.
    if (!two) {
        if (f >= 269) b.wanderTowardPlayer(1.5, 30);
        if (f > 299 && !b.moving) f = 119;
    } else if (f > 299) {
        f = 119;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2: a fresh random base angle every frame, triple shell rings on the listed counts of a 193-frame
// cycle, and a note ring with the player's direction between two notes.

void tripleShells(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    if (f > 60) {
        w[0] = 1.0;
        w[1] = randomInt(360);
        static constexpr int kVolleys[] = {0, 36, 41, 46, 61, 97, 132, 137, 142, 157};
        bool volley = false;
        for (int v : kVolleys) volley = volley || w[6] == v;
        if (volley) {
            soundManager.playSe<"SHOT">();
            BulletFanParams s = shapedFan("KOMEDANR");
            s.x = b.x;
            s.y = b.y;
            s.count = perLap(two, 20, 30);
            s.angleStep = perLap(two, 18, 12);
            s.speed = perLap(two, 2.5, 3.5);
            s.angle = w[1];
            shotManager.addBulletFan(s);
            s.speed = perLap(two, 2.4, 3.3);
            s.angle = w[1] - 1.5;
            shotManager.addBulletFan(s);
            s.angle = w[1] + 1.5;
            shotManager.addBulletFan(s);
        }
        if (w[6] == 180.0) {
            soundManager.playSe<"BELL">();
            BulletFanParams n = shapedFan("ONPW");
            n.sheetSprite = true;
            n.animated = true;
            n.x = b.x;
            n.y = b.y;
            n.count = perLap(two, 40, 60);
            n.angleStep = perLap(two, 9, 6);
            n.speed = 1.0;
            n.angle = aimDegrees(bossManager) - 4.5;
            shotManager.addBulletFan(n);
        }
        wanderSwitch(b, 121, 151, 1.75, 30, false);
        w[4] += 1.0;
        w[6] += 1.0;
        if (w[6] == 193.0) w[6] = 0.0;
    }
    f += 1;
}

}  // namespace stage12
