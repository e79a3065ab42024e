// Delmarch Solvine's first phases: the corner pairs and curling rings with their gears (phase 10), the sniper
// card inside its box of walls (9), and the looping lasers through the wrapping edges (8 and 4).
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

using stage::shortCharge;
using stage::spinning;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Phase 10: pairs from the top corners narrowing on the player, curling rings, gears once she is hurt.

namespace {

// Tuning for one lap. w0 is the half-opening of the first pair in degrees, and narrowing is taken
// off after each of the ten volleys: lap 1 goes from 30 to 4.8 at the last volley, lap 2 from 15
// to 2.4. ringCount times ringStep is 360 in both laps, which closes the rings.
struct CornerPairs {
    double w0, narrowing;
    const char* leftKey;
    int leftColour;
    const char* rightKey;
    int rightColour;
    int ringCount, ringStep;
    double ringSpeed;
    const char* ringKey;
    int ringColour;
    const char* gearKey;
    int gearColour;
    int gearBase;
};
constexpr CornerPairs kCorners1{30, 2.8, "SYOUDANO", 1, "SYOUDANB", 5, 20,
                                18, 2.0, "SYOUDANO", 1, "GEARR",    1, 60};
constexpr CornerPairs kCorners2{15, 1.4, "SYOUDANB", 5, "SYOUDANO", 1, 30,
                                12, 2.5, "SYOUDANB", 5, "GEARB",    5, 30};

double gearInterval(const CornerPairs& k) {
    const int r = randomInt(30);
    return k.gearBase + r;
}

// atan2 gives the direction from the player to the corner; adding 180 turns it towards her, and
// taking off work[2] moves the first shot to one side. The step of 2 * work[2] puts the other shot
// on the far side. The cast drops the fraction: an opening of 27.2 gives a step of 54, so the pair
// lies at -27.2 and +26.8.
void cornerPair(const BossManager& b, double cx, const char* key, int colour) {
    BulletFanParams f = spinning(stage::fan(key, colour, cx, 16, 2, static_cast<int>(2 * b.work[2])));
    f.angle = std::atan2(16 - playerManager.getY(), cx - playerManager.getX()) * kRadToDeg - b.work[2] + 180;
    f.speed = 3.5;
    f.fadeFrames = 10;
    f.hitRadius = 3.5;
    f.grazeRadius = 5.25;
    shotManager.addBulletFan(f);
}

}  // namespace

void cornerPairsStart(BossManager& b, const PhaseDef&) {
    const CornerPairs& k = perLapRef(kCorners1, kCorners2);
    b.work[0] = gearInterval(k);
    b.work[1] = 0;
    b.work[2] = k.w0;
}

// One loop runs from phaseFrame 60 to 419. The gears run on a counter of their own, so they keep
// falling through the vanish and across loops.
void cornerPairs(BossManager& b, const PhaseDef&) {
    const CornerPairs& k = perLapRef(kCorners1, kCorners2);
    const int c = b.phaseFrame;
    if (c == 60) {
        shortCharge(b);
        b.spriteMode = 3;
    }
    if (c >= 120 && c < 270 && c % 15 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        cornerPair(b, 32, k.leftKey, k.leftColour);
        cornerPair(b, 416, k.rightKey, k.rightColour);
        b.work[2] -= k.narrowing;
    }
    if (c == 195) {
        soundManager.playSe<"SHOT">();
        b.work[1] = randomInt(360);
        // The five rings leave on the same angle and part only by their curl: i = 0 flies
        // straight, i = 4 turns by 2. work[3] picks the side, and the turn limit carries the same
        // sign as the velocity.
        for (int i = 0; i < 5; ++i) {
            BulletRingParams r =
                spinning(stage::ring(k.ringKey, k.ringColour, b.x, b.y, k.ringCount, k.ringStep));
            r.spawnRadius = 43;
            r.spawnAngle = b.work[1];
            r.angle = b.work[1];
            r.speed = k.ringSpeed;
            r.fadeFrames = 10;
            r.hitRadius = 3.5;
            r.grazeRadius = 5.25;
            r.angularVelocity = (b.work[3] == 0 ? -0.5 : 0.5) * i;
            r.turnLimit = b.work[3] == 0 ? -120 : 120;
            shotManager.addBulletRing(r);
        }
    }
    if (b.hp <= 500) {
        b.work[4] += 1;
        // An equality test works because the delay and the counter are both whole numbers. The
        // counter must restart with the new delay, or it could already be past it and never match.
        if (b.work[4] == b.work[0]) {
            const int x = randomInt(320);
            const int turns = randomInt(1);
            BulletParams g = stage::shot(k.gearKey, k.gearColour, 64 + x, -16);
            g.speed = 2;
            g.angle = 90;
            g.scaled = true;
            g.scale = 0.5;
            g.animated = true;
            g.intParam = turns;
            g.fadeFrames = 0;
            g.hitRadius = 30;
            g.grazeRadius = 45;
            g.kind = "GEAR";
            shotManager.addBullet(g);
            b.work[0] = gearInterval(k);
            b.work[4] = 0;
        }
    }
    b.phaseFrame += 1;
    // The cases see the counter after the increment, so case 300 runs in the call that began with
    // 299. Going back to 60 makes the next call charge again. The opening must return to w0, since
    // ten volleys have brought it down to 2 in lap 1.
    switch (b.phaseFrame) {
        case 300:
            vanish(b);
            break;
        case 360:
            soundManager.playSe<"LVUN">();
            landAtRandom(b, 75, 60);
            break;
        case 420:
            b.work[1] = 0;
            b.work[2] = k.w0;
            b.phaseFrame = 60;
            b.work[3] = 1 - b.work[3];
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 9: four walls close a box; the bullets wrap at its sides and re-aim.

void sniper(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    const char* kind = perLap("FEEDBACK", "FEEDFORWARD");
    const int c = b.phaseFrame;
    // Each line starts 100 outside the box along its own axis: 16 - 100 = -84 for the sides, 32 -
    // 100 = -68 for top and bottom. Later passes restart at 350, so the walls are laid once.
    if (c == 120) {
        sightLine("FEEDLASER", 2, 32, -84, 90, 100);
        sightLine("FEEDLASER", 3, 416, -84, 90, 100);
        sightLine("FEEDLASER", 0, -68, 16, 0, 100);
        sightLine("FEEDLASER", 1, -68, 464, 0, 100);
    }
    // From the third pass on, fans come at 360, 480 and 600. The 18 added to the aim is half the
    // step of 36, so the player stands in a gap.
    if (b.work[5] >= 2 && c >= 350 && c % 120 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        BulletFanParams f = stage::fan("DANGANW", 9, b.x, b.y, 10, 36);
        f.angle = aimDegrees(b) + 18;
        f.speed = 2;
        f.fadeFrames = 10;
        f.hitRadius = 3.0;
        f.grazeRadius = 4.5;
        f.intParam = 1;
        f.kind = kind;
        shotManager.addBulletFan(f);
    }
    if (c == 540) shortCharge(b);
    // The stream lasts 60 frames: a shot every frame in lap 2, 20 shots in lap 1. The -6 centres
    // the spread of 12 on the player.
    if (c >= 600 && (two || c % 3 == 0)) {
        soundManager.playSe<"SHOT">();
        const int spread = randomInt(12);
        BulletParams p = stage::shot("DANGANW", 9, b.x, b.y);
        p.angle = aimDegrees(b) - 6 + spread;
        p.speed = 2;
        p.fadeFrames = 10;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        p.intParam = 1;
        p.kind = kind;
        shotManager.addBullet(p);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 660) {
        b.phaseFrame = 350;
        b.work[5] += 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phases 8 and 4: fans of looping lasers through the edges the hit points make active, in three stages.

namespace {

// Each count times its step is 360, so a fan goes all the way round. The first pair serves stages
// 0 and 1, the later pair stage 2 and the last fan.
struct LoopFans {
    int firstCount, firstStep, laterCount, laterStep;
    double speed;
    double turn;  // degrees a frame; 0: the beams fly straight
};
// Phase 8 lap 1, lap 2; phase 4 lap 1, lap 2.
constexpr LoopFans kLoop8[] = {{6, 60, 3, 120, 4.5, 0.0}, {8, 45, 4, 90, 6.0, 0.0}};
constexpr LoopFans kLoop4[] = {{5, 72, 3, 120, 4.5, 1.0}, {8, 45, 4, 90, 6.0, 1.5}};

const LoopFans& loopFans(const BossManager& b) {
    const LoopFans* set = b.phasesLeft == 8 ? kLoop8 : kLoop4;
    return perLapRef(set[0], set[1]);
}

// Fires a full circle of lasers from a random base between 30 and 60 degrees. work[4] gives the
// turn its sign and flips only after the beams are made, so successive turning fans bend opposite
// ways.
void loopFan(BossManager& b, const LoopFans& k, bool first, bool last) {
    b.invulnerable = false;
    soundManager.playSe<"BLASER">();
    const int a = randomInt(30);
    shotManager.addLaserFan(stage::NarrowBeamFan{
        .uncancellable = true,
        .image = last ? pictureManager.handle<"HLASERO">() : pictureManager.handle<"HLASERG">(),
        .colour = last ? 1 : 3,
        .segmentCount = 35,
        .count = first ? k.firstCount : k.laterCount,
        .angleStep = first ? k.firstStep : k.laterStep,
        .headX = b.x,
        .headY = b.y,
        .speed = k.speed,
        .angle = 30.0 + a,
        .turnRateStep = b.work[4] == 0 ? k.turn : -k.turn,
        .kind = "SLOOP"});
    // The turning fans alternate their sense; the last fan keeps it.
    if (k.turn != 0.0 && !last) b.work[4] = 1 - b.work[4];
}

}  // namespace

void loopingLasersStart(BossManager& b, const PhaseDef& p) {
    b.spriteMode = 0;
    effectManager.addEffect(0, 2, 0, 0.0, 0.0, "AREAEDGE", 0.0);
    b.work[0] = b.work[1] = 0;
    effectManager.addEffect(0, 5, 0, b.x, b.y, "SOLVINEEFFECT", p.phasesLeft);
}

// work[3] is the stage: 0 and 1 repeat their fans, 2 fires one, and 3 follows the last fan.
// work[2] is a separate clock for the warps.
void loopingLasers(BossManager& b, const PhaseDef&) {
    const LoopFans& k = loopFans(b);
    if (b.phaseFrame == 0 && !b.attackCuePlayed) {
        shortCharge(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
        b.invulnerable = true;
    }
    // The limits match those of the stage change below, so stage 0 turns on the first edge switch,
    // stage 1 the second and stage 2 both.
    if (b.phaseFrame == 60) {
        soundManager.playSe<"BVUN">();
        if (b.hp > 700) {
            b.work[0] = 1, b.work[1] = 0;
        } else if (b.hp > 400) {
            b.work[0] = 0, b.work[1] = 1;
        } else {
            b.work[0] = 1, b.work[1] = 1;
        }
    }
    if (b.work[3] < 2 && b.phaseFrame > 120 && b.phaseFrame % 90 == 89) loopFan(b, k, true, false);
    if (b.work[3] == 2 && b.phaseFrame == 120) loopFan(b, k, false, false);
    // Moving to 3 keeps this from firing every frame. If hit points are under 200 before frame 120
    // of stage 2, this fan comes at once and the one at 120 is skipped.
    if (b.hp < 200 && b.work[3] == 2) {
        loopFan(b, k, false, true);
        b.work[3] = 3;
    }
    b.work[2] += 1;
    b.phaseFrame += 1;
    // After a stage change both clocks start at 0, so when work[2] first reaches 180 phaseFrame is
    // also 180 and the strict test holds the warp back. work[2] restarts at 210, and the first
    // warp comes at 390, then every 210 frames.
    if (b.phaseFrame > 180 && b.work[2] == 180) warpAround(b, 90, 30);
    if (b.work[2] == 210) b.work[2] = 0;
    // One call moves one stage at most; a fall past both limits is caught up on the next call.
    // Clearing the cue flag along with the counter is what replays the charge.
    if ((b.work[3] == 0 && b.hp <= 700) || (b.work[3] == 1 && b.hp <= 400)) {
        b.work[3] += 1;
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
        b.moving = false;
        b.invulnerable = true;
        b.spriteMode = 0;
        b.work[2] = 0;
        b.work[0] = b.work[1] = 0;
        b.cancelField();
    }
}

}  // namespace stage15
