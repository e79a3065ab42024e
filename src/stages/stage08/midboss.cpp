// Tavi's two attacks. The non-spell dashes round a fixed course (mirrored every other cycle) spraying
// turning scales, then throws star bursts; the card lays rings of white bullets that creep outward, dashes
// off, crosses the field spraying red rice, and pulls the trigger that turns the rings red and sends them at
// the player.
#include <cmath>
#include <span>

#include "core/boss.h"
#include "core/bullet.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/stage08/boss_programs.h"
#include "stages/stage08/stage08.h"
#include "stages/stage08/volleys.h"

namespace stage08 {

namespace {

using area4::lap2;

// One stretch of a dash course: per-frame steps (x for the first sense; the second mirrors it) and the
// pose, 0 for "by direction".
struct Dash {
    // Both ends are inclusive, and the first matching stretch wins, so stretches should not
    // overlap.
    int first, last;
    double dx, dy;
    int pose;
};
// The steps sum to zero on both axes (x: 13 x 12 - 26 x 12 + 13 x 12), so she ends where she began
// and the mirrored cycle starts from the same spot. Keep that balance when editing, or she drifts
// from cycle to cycle.
constexpr Dash kCourse1[] = {
    {121, 133, 0, -10, 2}, {134, 146, 12, 10, 0}, {147, 172, -12, 0, 0},
    {173, 185, 12, 10, 0}, {186, 198, 0, -10, 1},
};
// Also a closed course: every x and y step is paid back by frame 328.
constexpr Dash kCourse2[] = {
    {121, 133, -12, 0, 0},  {134, 146, 12, -10, 0}, {147, 159, 12, 10, 0}, {160, 185, -12, 0, 0},
    {186, 198, 12, 10, 0},  {199, 211, 12, -10, 0}, {212, 224, -12, 0, 0}, {225, 237, 0, -10, 2},
    {238, 250, -12, 10, 0}, {251, 263, 12, 10, 0},  {264, 289, 0, -10, 2}, {290, 302, 12, 10, 0},
    {303, 315, -12, 10, 0}, {316, 328, 0, -10, 2},
};

void dashStep(BossManager& b, int f, std::span<const Dash> course) {
    for (const Dash& d : course) {
        if (f < d.first || f > d.last) continue;
        // Only x is mirrored, so both senses share the same heights.
        const double dx = b.work[0] == 0.0 ? d.dx : -d.dx;
        b.x += dx;
        b.y += d.dy;
        // The direction is taken after mirroring. A vertical stretch has dx 0 and would fall to
        // pose 2, so a climb that wants pose 1 has to name it.
        b.spriteMode = d.pose != 0 ? d.pose : (dx > 0.0 ? 1 : 2);
        return;
    }
}

// A turning scale, blue one way (work 0 = 0) or red the other.
BulletParams scale(const BossManager& b, double angle, double turnLimit) {
    const bool blue = b.work[0] == 0.0;
    BulletParams p = blue ? area4::shot("UROKODANB", 5, b.x, b.y) : area4::shot("UROKODANR", 0, b.x, b.y);
    p.angle = angle;
    p.angularVelocity = blue ? 3.0 : -3.0;
    // The limit carries the same sign as the turn. The speed limit is left to the caller.
    p.turnLimit = blue ? turnLimit : -turnLimit;
    p.speed = 0.0;
    p.acceleration = 0.025;
    p.fadeFrames = 5.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    return p;
}

// The cycle's end: the cue plays again, the course mirrors.
void nextCycle(BossManager& b) {
    b.phaseFrame = 0;
    b.attackCuePlayed = false;
    // Work 2 and 3 need no reset: each is written again before its next use.
    b.work[0] = b.work[0] == 0.0 ? 1.0 : 0.0;
    b.work[1] = 0.0;
}

}  // namespace

// Work: 0 the course's sense, 1 spread, 2 aim, 3 burst angle.
void dashes(BossManager& b) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (!lap2()) {
        dashStep(b, f, kCourse1);
        // Taken once, on the frame before the first stretch, so the whole spray keeps one
        // reference angle while she moves.
        if (f == 120) w[2] = aimDegrees(b.x, b.y);
        // Multiples of 4 from 124 to 196 give 19 volleys.
        if (f >= 121 && f <= 198 && f % 4 == 0) {
            soundManager.playSe<"SHOT">();
            const double sign = w[0] == 0.0 ? 1.0 : -1.0;
            // Six scales 45 degrees apart cover 225 degrees and leave a gap of 135, which the
            // growing spread carries round.
            for (int i = 0; i <= 225; i += 45) {
                BulletParams p = scale(b, w[2] + sign * w[1] + i, 180.0);
                p.speedLimit = 1.5;
                shotManager.addBullet(p);
            }
            w[1] += 27.5;
        }
        if (f == 199) {
            b.spriteMode = 3;
            soundManager.playSe<"BELL">();
            w[3] = randomInt(360);
            starBurst(b.x, b.y, "WAKUDANY", 2, w[3], 1.0);
            // A burst's six fans of four cover the circle in 15-degree steps, so half a step puts
            // the second burst's bullets midway between the first's.
            w[3] += 7.5;
        }
        if (f == 229) {
            soundManager.playSe<"BELL">();
            starBurst(b.x, b.y, "WAKUDANO", 1, w[3], -1.0);
        }
        b.phaseFrame = f + 1;
        if (b.phaseFrame > 359) nextCycle(b);
        return;
    }
    dashStep(b, f, kCourse2);
    if (f == 120) w[2] = aimDegrees(b.x, b.y) + 180.0;  // straight away from the player
    // Multiples of 3 from 123 to 327 give 69 volleys.
    if (f >= 121 && f <= 328 && f % 3 == 0) {
        soundManager.playSe<"SHOT">();
        const bool blue = w[0] == 0.0;
        BulletFanParams fan =
            blue ? area4::fan("UROKODANB", 5, b.x, b.y, 6, 45) : area4::fan("UROKODANR", 0, b.x, b.y, 6, 45);
        fan.angle = blue ? w[2] + w[1] : w[2] - w[1];
        fan.angularVelocity = blue ? 3.0 : -3.0;
        fan.turnLimit = blue ? 270.0 : -270.0;
        fan.speed = 0.0;
        fan.acceleration = 0.025;
        fan.speedLimit = 2.0;
        fan.fadeFrames = 5.0;
        fan.hitRadius = 3.0;
        fan.grazeRadius = 4.5;
        shotManager.addBulletFan(fan);
        w[1] += 27.5;
    }
    switch (f) {
        case 329:
            b.spriteMode = 3;
            soundManager.playSe<"BELL">();
            w[3] = randomInt(360);
            starBurst(b.x, b.y, "WAKUDANY", 2, w[3], 1.0);
            // A quarter of the 15-degree step: the four bursts sit at offsets 0, 3.75, 7.5 and
            // 11.25 and interleave evenly, though their fans alternate in sense.
            w[3] += 3.75;
            break;
        case 337:
            soundManager.playSe<"BELL">();
            starBurst(b.x, b.y, "WAKUDANO", 1, w[3], -1.0);
            w[3] += 3.75;
            break;
        case 345:
            b.spriteMode = 3;
            soundManager.playSe<"BELL">();
            starBurst(b.x, b.y, "WAKUDANY", 2, w[3], 1.0);
            w[3] += 3.75;
            break;
        case 353:
            soundManager.playSe<"BELL">();
            starBurst(b.x, b.y, "WAKUDANO", 1, w[3], -1.0);
            break;
        default:
            break;
    }
    b.phaseFrame = f + 1;
    if (b.phaseFrame > 521) nextCycle(b);
}

// Work: 0 ring spread, 1 ring base angle, 2 the blood trigger, 3 the rings' spawn radius, 4 the dash's step,
// 5 the side of this cycle's flight.
void bloodRings(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    // Read once at the top, so the flip at the cycle's end cannot affect the rest of this frame.
    const bool left = w[5] == 0.0;
    if (f == 60) w[1] = randomInt(360);
    // 13 volleys in lap 1 and 37 in lap 2, counting both end frames.
    if (f >= 60 && f <= 240 && f % perLap(two, 15, 5) == 0) {
        soundManager.playSe<"SHOT">();
        const struct {
            // The two rings turn opposite ways from the base angle, one spawning ever wider while
            // the other closes in; their radii meet at 30.
            double speed, angle, radius;
        } rings[] = {{perLap(two, 0.1, 0.12), w[1] + w[0], w[3]},
                     {perLap(two, 0.2, 0.24), w[1] - w[0], 60.0 - w[3]}};
        for (const auto& r : rings) {
            BulletRingParams p = area4::ring("SYOUDANW", 9, b.x, b.y, 5, 72);
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.acceleration = 0.0125;
            p.speedLimit = 2.0;
            p.speed = r.speed;
            p.angle = r.angle;
            p.spawnAngle = r.angle;
            p.spawnRadius = r.radius;
            p.fadeFrames = 5.0;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            // Bullets of this kind read the boss's work 2, so that slot must stay 0 until the
            // rings are meant to turn.
            p.kind = "BLOOD";
            shotManager.addBulletRing(p);
        }
        w[0] += 27.5;
        b.spriteMode = 4;
        // Both steps take the radius from 0 to about 60 by the last volley: 12 x 5 in lap 1, 36 x
        // 1.6667 in lap 2.
        w[3] += perLap(two, 5.0, 1.6667);
    }
    if (f == 300) stage::longCharge<"CONS">(b);
    if (f >= 361 && f <= 390) {
        b.spriteMode = left ? 2 : 1;
        b.x += left ? -w[4] : w[4];
        // The step must enter the dash nonzero, since multiplying cannot grow a zero. From 1 it
        // adds up to over 3000 pixels in 30 frames, carrying her far off the field.
        w[4] *= 1.25;
    }
    // Absolute placement discards the overshoot; she re-enters from the side she left by.
    if (f == 435) {
        b.x = left ? -118.0 : 566.0;
        b.y = 80.0;
    }
    if (f >= 436 && f <= 495) {
        b.x += left ? 11.8 : -11.8;
        b.spriteMode = left ? 1 : 2;
        // Fires only inside the field. From the left she is at 35.4 on frame 448 and 413 on frame
        // 480, which gives 7 volleys in lap 1 and 17 in lap 2.
        if (b.x > 32.0 && b.x < 416.0 && f % perLap(two, 5, 2) == 0) {
            soundManager.playSe<"BELL">();
            for (int k = 0; k < 10; ++k) {
                // Each draw has its own statement, so the order is fixed; swapping them changes
                // which bullet gets which number.
                const int a1 = randomInt(60);
                const int s1 = randomInt(15);
                const int a2 = randomInt(60);
                const int s2 = randomInt(15);
                // Two opposite cones, based at 60 and 240 degrees.
                for (const auto& [angle, speed] : {std::pair{a1 + 60, s1}, std::pair{a2 + 240, s2}}) {
                    BulletParams p = area4::shot("KOMEDANR", 0, b.x, b.y);
                    p.brightG = 0;
                    p.brightB = 0;
                    p.speedLimit = 3.0;
                    p.acceleration = -0.0125;
                    p.angle = angle;
                    // Dividing by 10.0 keeps the tenths: a draw of 7 gives 1.2.
                    p.speed = speed / 10.0 + 0.5;
                    p.fadeFrames = 5.0;
                    p.hitRadius = 3.0;
                    p.grazeRadius = 4.5;
                    shotManager.addBullet(p);
                }
            }
        }
    }
    // Runs after the crossing step of the same frame and overrides it, so the return starts from
    // exactly this point on the far side.
    if (f == 495) {
        b.x = left ? 566.0 : -118.0;
        b.y = 240.0;
    }
    if (f >= 496 && f <= 525) {
        b.moveAtAngle(14.0, left ? 180.0 : 0.0, 30);
        b.spriteMode = left ? 2 : 1;
    }
    if (f == 525) {
        // Stays set through frame 639, giving the rings over a hundred frames in which to see it.
        w[kBloodTriggerWork] = 1.0;
        b.spriteMode = 0;
    }
    b.phaseFrame = f + 1;
    if (b.phaseFrame == 640) {
        b.phaseFrame = 0;
        // Kept out of the clearing loop because the dash needs a starting step of 1.
        w[4] = 1.0;
        for (int i = 0; i <= 3; ++i) w[i] = 0.0;  // lifts the trigger
        w[5] = left ? 1.0 : 0.0;
    }
}

}  // namespace stage08
