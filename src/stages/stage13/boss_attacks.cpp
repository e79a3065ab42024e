// Tarrick Revette's attacks without a card: as mid-boss the closing rings, the alternating fans, the looping
// streams and the rising arrows; as boss the two closing rings, the four-way fans and the looping streams
// with wrapping arrows. Random draws stay one per statement in the order below: replays depend on it.
#include "core/boss.h"
#include "core/bullet.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage13/boss_programs.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

using stage::lap2;

// A work value kept as a turn direction: +step while the flag is 0, -step while it is 1.
double turnBy(double flag, double step) {
    return flag == 0.0 ? step : -step;
}

// A looping bullet ("DAENR", kind "LOOP") that wraps from the top `wraps` times.
void loopingBullet(const BossManager& b, double angle, int wraps) {
    BulletParams p = stage::shot("DAENR", 0, b.x, b.y);
    p.kind = "LOOP";
    p.intParam = wraps;
    p.speed = 3.0;
    p.fadeFrames = 4.0;
    p.hitRadius = 5.0;
    p.grazeRadius = 7.5;
    p.angle = angle;
    shotManager.addBullet(p);
}

// An arrow ("YADANR" from the sheet) that wraps at the field's edges; the angle is drawn before x.
void wrappingArrow(const char* kind, int intParam, double speed, double y, int angleBase, int angleRange,
                   bool fromRight) {
    BulletParams p = stage::shot("YADANR", 0, 0.0, y);
    p.sheetSprite = true;
    p.kind = kind;
    p.intParam = intParam;
    p.speed = speed;
    p.fadeFrames = 4.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.angle = angleBase + randomInt(angleRange);
    p.x = fromRight ? 448 - randomInt(128) : randomInt(128);
    shotManager.addBullet(p);
}

// The end of a cycle: still, plain pose, the cue again on the next attack frame.
void restartCycle(BossManager& b) {
    b.phaseFrame = 0;
    b.attackCuePlayed = false;
    b.moving = false;
    b.spriteMode = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The mid-boss.

void closingRingsStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    for (int i = 0; i <= 5; ++i) b.work[i] = 0;
    b.work[2] = 90;
}

// Eleven volleys of a red ring and a blue star closing from radius 64 onto the boss, turning one way and
// then, next cycle, the other.
void closingRings(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) {
        w[0] = aimDegrees(bossManager);
        w[5] = randomInt(360);
    }
    if (f >= 60 && f <= w[2] && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        BulletRingParams r = arrowRing(b, true, perLap(two, 24, 40), perLap(two, 15, 9));
        r.angle = r.spawnAngle = w[1] + w[0];
        r.spawnRadius = 64 - w[3];
        shotManager.addBulletRing(r);
        r = arrowRing(b, false, 5, 72);
        r.angle = r.spawnAngle = w[5] + 36 - w[1];
        r.spawnRadius = 64 - w[3];
        shotManager.addBulletRing(r);
        w[1] += turnBy(w[4], 2.5);
        w[3] += 6.4;
    }
    if (f >= w[2] + perLap(two, 60, 0)) b.wanderTowardPlayer(1.0, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > w[2] + perLap(two, 120, 60)) {
        restartCycle(b);
        w[1] = w[3] = 0;
        w[4] = stage::flipped(w[4]);
    }
}

void alternatingFansStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = b.work[5] = 0;
}

// Every 60 frames five red full circles, then five blue ones, each set turned 27.5 degrees on.
void alternatingFans(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) w[0] = aimDegrees(bossManager);
    if (f >= 60 && f % 60 < 15 && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p = arrowFan(b, true, perLap(two, 15, 24), perLap(two, 24, 15));
        p.angle = w[1] + w[0] + 27.5 * w[5];
        shotManager.addBulletFan(p);
        w[1] += 2.5;
    }
    if (f >= 60 && f % 60 >= 30 && f % 60 < 45 && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p = arrowFan(b, false, perLap(two, 15, 24), perLap(two, 24, 15));
        p.angle = w[0] - w[1] - 27.5 * w[5];
        shotManager.addBulletFan(p);
        w[1] += 2.5;
    }
    if (f % 60 == 15) w[5] += 1;
    b.phaseFrame += 1;
}

// Four streams that wrap round the field's sides, drifting apart from frame 160, then random pairs.
void loopingStreams(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f < 360 && f % 5 == 0) {
        soundManager.playSe<"SHOT">();
        if (f < 260) {
            loopingBullet(b, w[0] + 210, 1);
            loopingBullet(b, 330 - w[0], 1);
            loopingBullet(b, 240 - w[0], 1);
            loopingBullet(b, w[0] + 300, 1);
        } else {
            const int wraps = perLap(1, 2);
            for (int i = 0; i < 2; ++i) {
                loopingBullet(b, 210 + randomInt(30), wraps);
                loopingBullet(b, 330 - randomInt(30), wraps);
            }
        }
        if (f >= 160 && f < 260) w[0] += 0.75;
    }
    if (f >= 420) b.wanderTowardPlayer(1.0, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > 480) {
        b.phaseFrame = 60;
        b.spriteMode = 0;
        w[0] = 0;
    }
}

// Arrows rising from both sides of the field at the boss's height, wrapping once from the top.
void risingArrows(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f > 60 && f % perLap(7, 4) == 0) {
        soundManager.playSe<"SHOT">();
        wrappingArrow("LOOPAM", 1, 0.75, b.y, 210, 120, false);
        wrappingArrow("LOOPAM", 1, 0.75, b.y, 210, 120, true);
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's non-spells.

void twoRingsStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    for (double& w : b.work) w = 0;
    b.work[2] = 90;
}

// Eleven red rings closing onto the boss, then eleven blue ones turning the other way; phase 6's blue rings
// fly sheared from where they start.
void twoRings(BossManager& b, const PhaseDef& p) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    const bool sixth = p.phasesLeft == 6;
    if (f == 60) w[0] = aimDegrees(bossManager);
    if (f >= 60 && f <= w[2] && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        BulletRingParams r = arrowRing(b, true, perLap(two, 24, 30), perLap(two, 15, 12));
        r.angle = r.spawnAngle = w[1] + w[0];
        r.spawnRadius = 64 - w[3];
        shotManager.addBulletRing(r);
        w[1] += turnBy(w[4], 2.5);
        w[3] += 6.4;
    }
    if (f >= w[2] + 15 && f <= w[2] + 45 && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        const int count = perLap(two, sixth ? 15 : 24, 30);
        const int step = perLap(two, sixth ? 24 : 15, 12);
        BulletRingParams r = arrowRing(b, false, count, step);
        r.speed = sixth ? perLap(two, 4.0, 4.5) : perLap(two, 2.5, 3.0);
        r.acceleration = sixth ? -0.1 : -0.05;
        r.spawnAngle = w[6] + w[0];
        r.angle = sixth ? w[0] - 6 - w[6] : w[6] + w[0];
        r.spawnRadius = 64 - w[7];
        shotManager.addBulletRing(r);
        w[6] -= turnBy(w[4], 2.5);
        w[7] += 6.4;
    }
    if (f >= w[2] + perLap(two, 105, 45)) b.wanderTowardPlayer(1.0, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > w[2] + perLap(two, 165, 105)) {
        restartCycle(b);
        w[1] = w[3] = w[6] = w[7] = 0;
        w[4] = stage::flipped(w[4]);
    }
}

void fourWayFansStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = b.work[5] = 0;
}

// Four fans a volley, red and blue, turning both ways from the one aim of the phase.
void fourWayFans(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) w[0] = aimDegrees(bossManager);
    if (f >= 60 && f % perLap(two, 24, 20) == 0) {
        soundManager.playSe<"SHOT">();
        const double fast = perLap(two, 3.0, 3.25), slow = perLap(two, 2.5, 2.75);
        struct Fan {
            bool red;
            double speed, angle;
        };
        const Fan fans[] = {
            {true, fast, w[1] + w[0] + 27.5 * w[5]},
            {false, slow, w[0] - w[1] - 27.5 * w[5]},
            {true, slow, w[1] + w[0] - 27.5 * w[5]},
            {false, fast, w[0] - w[1] + 27.5 * w[5]},
        };
        for (const Fan& s : fans) {
            BulletFanParams p = arrowFan(b, s.red, perLap(two, 15, 30), perLap(two, 24, 12));
            p.speed = s.speed;
            p.speedLimit = perLap(two, 0.5, 0.75);
            p.angle = s.angle;
            shotManager.addBulletFan(p);
        }
        w[1] += perLap(two, 6.75, 2.5);
        w[5] += 1;
    }
    b.phaseFrame += 1;
}

// Looping streams closing in, then random ones, with arrows that wrap five times from both sides.
void wrappingArrows(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f > 60 && f < 300 && f % 5 == 0) {
        soundManager.playSe<"SHOT">();
        if (f < 150) {
            loopingBullet(b, w[0] + 240, 1);
            loopingBullet(b, 300 - w[0], 1);
        } else {
            loopingBullet(b, 240 + randomInt(60), 1);
            if (two) loopingBullet(b, 300 - randomInt(60), 1);
        }
        if (f >= 120 && f < 150) w[0] += 5;
    }
    if (f > 60 && f < 300 && f % perLap(two, 10, 5) == 0) {
        soundManager.playSe<"SHOT">();
        wrappingArrow("LOOPAB", 0, 0.5, 136, 240, 60, false);
        wrappingArrow("LOOPAB", 0, 0.5, 136, 240, 60, true);
    }
    if (f >= 420) b.wanderTowardPlayer(1.0, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > 480) {
        b.phaseFrame = 60;
        w[0] = 0;
        b.spriteMode = 0;
    }
}

}  // namespace stage13
