// Delmarch Solvine's attack programs: the corner pairs and curling rings with their gears, the sniper card
// inside its box of walls, the looping lasers through the wrapping edges, the inertial walls that push the
// ship, the rotating cross with its gear ring, the field-control walls, the spirit columns, the survival card
// of holes and stars, the last card's moved hit points, and the overdrive card.
#include <cmath>
#include <initializer_list>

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

using stage::spinning;

using stage::shortCharge;

// The field cancelled into items, lasers included.
void cancelField(BossManager& b) {
    // The flag has to be up before clear() runs and down straight after it, so that it covers this
    // one clear and no later one.
    b.cancelBullets = true;
    shotManager.clear();
    b.cancelBullets = false;
}

// A sight line along an edge (the walls of phases 9 and 5): drawn thin, widened and made to hit by its kind.
void sightLine(const char* kind, int side, double x, double y, double angle, int segments) {
    // The caller's side value travels in intParam: 0 is the top edge, 1 the bottom, 2 the left, 3
    // the right. Keep that numbering the same in both phases that draw these lines, since the
    // laser kind gets no other word of which edge it stands on.
    shotManager.addLaser(stage::ThinLine{.brightR = 224,
                                         .brightG = 224,
                                         .brightB = 224,
                                         .image = pictureManager.handle<"SLASERW">(),
                                         .colour = 9,
                                         .intParam = side,
                                         .segmentCount = segments,
                                         .headX = x,
                                         .headY = y,
                                         .angle = angle,
                                         .kind = kind});
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Phase 10: pairs from the top corners narrowing on the player, curling rings, gears once she is hurt.

namespace {

// One lap's settings for phase 10. w0 is the half-angle of the first pair in degrees, and
// narrowing is what each volley takes off it. Ring count times ring step must stay 360 for a
// closed ring (20 x 18, 30 x 12).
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
// Ten volleys are fired in a cycle, so the last pair flies at w0 less nine narrowings: 30 - 9 x
// 2.8 = 4.8 degrees here, 15 - 9 x 1.4 = 2.4 in lap 2. A larger narrowing could take the
// half-angle below zero.
constexpr CornerPairs kCorners1{30, 2.8, "SYOUDANO", 1, "SYOUDANB", 5, 20,
                                18, 2.0, "SYOUDANO", 1, "GEARR",    1, 60};
constexpr CornerPairs kCorners2{15, 1.4, "SYOUDANB", 5, "SYOUDANO", 1, 30,
                                12, 2.5, "SYOUDANB", 5, "GEARB",    5, 30};

// The result must be a whole number of frames, because cornerPairs compares it for equality with a
// counter that climbs by 1. A fraction would never match and the gears would stop.
double gearInterval(const CornerPairs& k) {
    const int r = randomInt(30);
    return k.gearBase + r;
}

void cornerPair(const BossManager& b, double cx, const char* key, int colour) {
    // The gap between the two bullets is twice the half-angle, cut to a whole degree: 27.2 gives
    // 54.4 and so 54.
    BulletFanParams f = spinning(stage::fan(key, colour, cx, 16, 2, static_cast<int>(2 * b.work[2])));
    // The arc tangent gives the direction from the ship to the corner; adding 180 turns it round
    // to face the ship. Taking off the half-angle puts the first bullet on one side of her, and
    // the fan's step carries the second across to the other.
    f.angle = std::atan2(16 - playerManager.getY(), cx - playerManager.getX()) * kRadToDeg - b.work[2] + 180;
    f.speed = 3.5;
    f.fadeFrames = 10;
    f.hitRadius = 3.5;
    f.grazeRadius = 5.25;
    shotManager.addBulletFan(f);
}

}  // namespace

// Slots used by this phase: work[0] is the wait until the next gear, work[1] the ring's angle,
// work[2] the pairs' half-angle, work[3] the curl sense of the rings and work[4] the gear counter.
void cornerPairsStart(BossManager& b, const PhaseDef&) {
    const CornerPairs& k = perLapRef(kCorners1, kCorners2);
    b.work[0] = gearInterval(k);
    b.work[1] = 0;
    b.work[2] = k.w0;
}

// The counter runs to 420 and is then set back to 60, so frames 0 to 59 are a lead-in played once
// and each later cycle lasts 360 frames. The cue at 60 is reached again on every return.
void cornerPairs(BossManager& b, const PhaseDef&) {
    const CornerPairs& k = perLapRef(kCorners1, kCorners2);
    const int c = b.phaseFrame;
    if (c == 60) {
        shortCharge(b);
        b.spriteMode = 3;
    }
    // Volleys fall at 120, 135 and so on to 255. The boss becomes vulnerable with the first of
    // them, not with the cue.
    if (c >= 120 && c < 270 && c % 15 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        cornerPair(b, 32, k.leftKey, k.leftColour);
        cornerPair(b, 416, k.rightKey, k.rightColour);
        b.work[2] -= k.narrowing;
    }
    // The rings leave on the same frame as the sixth corner pair.
    if (c == 195) {
        soundManager.playSe<"SHOT">();
        b.work[1] = randomInt(360);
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
            // Five rings start from the same points and at the same angles, and are told apart by
            // turn rate alone: 0, 0.5, 1, 1.5 and 2. The first flies straight and the others peel
            // away from it. Rate and limit must carry the same sign, so both are chosen by
            // work[3].
            r.angularVelocity = (b.work[3] == 0 ? -0.5 : 0.5) * i;
            r.turnLimit = b.work[3] == 0 ? -120 : 120;
            shotManager.addBulletRing(r);
        }
    }
    // The gears keep a counter of their own, apart from phaseFrame, so they go on falling while
    // the boss is vanished and are not disturbed when the cycle rewinds. The counter stands still
    // until her hit points are down to 500.
    if (b.hp <= 500) {
        b.work[4] += 1;
        if (b.work[4] == b.work[0]) {
            const int x = randomInt(320);
            const int turns = randomInt(1);
            // With a hit radius of 30, an x from 64 to 384 keeps the whole gear between the side
            // edges at 32 and 416.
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
    // The count is raised before the switch, so its cases name the frame about to run: setting 60
    // here makes the next call play the cue.
    b.phaseFrame += 1;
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
            // The curl sense flips once a cycle, so the rings bend the other way next time.
            b.work[3] = 1 - b.work[3];
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 9: four walls close a box; the bullets wrap at its sides and re-aim.

void sniper(BossManager& b, const PhaseDef&) {
    // work[5] counts finished passes. The first pass runs from 0 to 659 and later ones from 350 to
    // 659, so the walls at 120 are drawn once. The aimed rings join from the third pass.
    const bool two = lap2();
    const char* kind = perLap("FEEDBACK", "FEEDFORWARD");
    const int c = b.phaseFrame;
    if (c == 120) {
        // Each line starts 100 units before the corner of the box, so that it runs past it: 16 -
        // 100 = -84 for the columns and 32 - 100 = -68 for the rows. Angle 90 points down the
        // screen.
        sightLine("FEEDLASER", 2, 32, -84, 90, 100);
        sightLine("FEEDLASER", 3, 416, -84, 90, 100);
        sightLine("FEEDLASER", 0, -68, 16, 0, 100);
        sightLine("FEEDLASER", 1, -68, 464, 0, 100);
    }
    // Within a pass this gives rings at 360, 480 and 600, the last together with the start of the
    // stream. The boss is made vulnerable here, so she keeps her earlier state through the first
    // two passes.
    if (b.work[5] >= 2 && c >= 350 && c % 120 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        BulletFanParams f = stage::fan("DANGANW", 9, b.x, b.y, 10, 36);
        // Ten bullets 36 degrees apart close the circle, and half a step of offset puts the ship
        // in the middle of a gap. Standing still is safe from the direct shots, though not from
        // those that come back after wrapping.
        f.angle = aim(b) + 18;
        f.speed = 2;
        f.fadeFrames = 10;
        f.hitRadius = 3.0;
        f.grazeRadius = 4.5;
        f.intParam = 1;
        f.kind = kind;
        shotManager.addBulletFan(f);
    }
    if (c == 540) shortCharge(b);
    // The stream lasts from 600 to 659: 20 shots in lap 1, where one frame in three fires, and 60
    // in lap 2.
    if (c >= 600 && (two || c % 3 == 0)) {
        soundManager.playSe<"SHOT">();
        const int spread = randomInt(12);
        BulletParams p = stage::shot("DANGANW", 9, b.x, b.y);
        // The random 0 to 12 less 6 scatters the shots up to 6 degrees either side of the ship.
        p.angle = aim(b) - 6 + spread;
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

// The first counts serve the repeated fans of the opening two stages, the later ones the single
// fans of the third. In each pair count times step is 360, so the beams are spread evenly round
// the boss.
struct LoopFans {
    int firstCount, firstStep, laterCount, laterStep;
    double speed;
    double turn;  // degrees a frame; 0: the beams fly straight
};
// Phase 8 lap 1, lap 2; phase 4 lap 1, lap 2.
constexpr LoopFans kLoop8[] = {{6, 60, 3, 120, 4.5, 0.0}, {8, 45, 4, 90, 6.0, 0.0}};
constexpr LoopFans kLoop4[] = {{5, 72, 3, 120, 4.5, 1.0}, {8, 45, 4, 90, 6.0, 1.5}};

// Phase 8 is picked out by number and any other phase gets the phase 4 table, so a third user of
// this program would need a case of its own.
const LoopFans& loopFans(const BossManager& b) {
    const LoopFans* set = b.phasesLeft == 8 ? kLoop8 : kLoop4;
    return perLapRef(set[0], set[1]);
}

// The flag first chooses the denser beam count, and last changes the image and colour. Every call
// also ends the boss's invulnerability, which is how a stage opens to damage once its cue is over.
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

// work[0] and work[1] are the on and off switches of two sets of edges. Both start off and are
// turned on at frame 60 of each stage.
void loopingLasersStart(BossManager& b, const PhaseDef& p) {
    b.spriteMode = 0;
    effectManager.addEffect(0, 2, 0, 0.0, 0.0, "AREAEDGE", 0.0);
    b.work[0] = b.work[1] = 0;
    effectManager.addEffect(0, 5, 0, b.x, b.y, "SOLVINEEFFECT", p.phasesLeft);
}

// work[3] is the stage: 0 and 1 fire repeated fans, 2 fires one sparse fan, and 3 means the last
// fan is out. Crossing 700 and then 400 hit points moves to the next stage and rewinds phaseFrame,
// so each stage replays the cue, the edge choice and the wait. At most one step is taken a call.
void loopingLasers(BossManager& b, const PhaseDef&) {
    const LoopFans& k = loopFans(b);
    if (b.phaseFrame == 0 && !b.attackCuePlayed) {
        shortCharge(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
        b.invulnerable = true;
    }
    if (b.phaseFrame == 60) {
        soundManager.playSe<"BVUN">();
        // These limits must match the ones in the stage change below. At exactly 700 the stage
        // changes and the second set of edges is chosen, so the two tests agree on the boundary.
        if (b.hp > 700) {
            b.work[0] = 1, b.work[1] = 0;
        } else if (b.hp > 400) {
            b.work[0] = 0, b.work[1] = 1;
        } else {
            b.work[0] = 1, b.work[1] = 1;
        }
    }
    // Fans come at 179, 269, 359 and so on, 90 frames apart.
    if (b.work[3] < 2 && b.phaseFrame > 120 && b.phaseFrame % 90 == 89) loopFan(b, k, true, false);
    if (b.work[3] == 2 && b.phaseFrame == 120) loopFan(b, k, false, false);
    // This fires once, since work[3] moves on to 3, a value no other test here accepts.
    if (b.hp < 200 && b.work[3] == 2) {
        loopFan(b, k, false, true);
        b.work[3] = 3;
    }
    b.work[2] += 1;
    b.phaseFrame += 1;
    // work[2] loops over 210 frames and asks for a warp at 180. After a stage change it climbs
    // level with phaseFrame, so at the first 180 the strict test on phaseFrame fails, and the
    // first warp comes at 390.
    if (b.phaseFrame > 180 && b.work[2] == 180) warpAround(b, 90, 30);
    if (b.work[2] == 210) b.work[2] = 0;
    if ((b.work[3] == 0 && b.hp <= 700) || (b.work[3] == 1 && b.hp <= 400)) {
        // Everything the new stage counts on is put back here. Clearing attackCuePlayed lets the
        // cue at frame 0 play again, and work[2] must return to 0 with phaseFrame to keep the
        // first warp late. The boss stays invulnerable until the next fan.
        b.work[3] += 1;
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
        b.moving = false;
        b.invulnerable = true;
        b.spriteMode = 0;
        b.work[2] = 0;
        b.work[0] = b.work[1] = 0;
        cancelField(b);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 7: walls of orbs that wrap at the edges, shoved fans, and pushes of the ship along the walls.

namespace {

// The numbers matter: lap 1 casts a random 0 to 3 straight to a direction, and the orbs receive
// the same value.
enum WallMotion { Up = 0, Down = 1, Left = 2, Right = 3 };

void wallOrb(double x, double y, double angle, int direction) {
    BulletParams p = spinning(stage::shot("OODAMAPU", 7, x, y));
    p.uncancellable = true;
    p.additive = true;
    p.blendValue = 0;
    p.grazeable = false;
    // The walls start partly outside the field and wrap at its edges, so an orb must not be
    // removed for being off the screen.
    p.killOffscreen = false;
    p.speed = 6;
    p.angle = angle;
    p.fadeFrames = 0;
    p.hitRadius = 15;
    p.grazeRadius = 22.5;
    p.intParam = direction;
    p.kind = "KANSEIW";
    shotManager.addBullet(p);
}

// A column wall (x 64 and 384) moving up or down, a row wall (y 48 and 432) moving left or right; the orbs
// carry the wall's direction value.
void columnWall(bool down, int direction) {
    // Eighteen orbs 32 apart reach from -48 to 496, past both the top and the bottom edge. With a
    // hit radius of 15 each orb covers 30 of the 32 units, which leaves no room for the ship to
    // slip through.
    for (int k = 0; k <= 17; ++k) {
        const double y = -48 + 32 * k;
        wallOrb(64, y, down ? 90 : 270, direction);
        wallOrb(384, y, down ? 90 : 270, direction);
    }
}
void rowWall(bool right, int direction) {
    // Sixteen orbs reach from -32 to 448, again past both side edges.
    for (int k = 0; k <= 15; ++k) {
        const double x = -32 + 32 * k;
        wallOrb(x, 48, right ? 0 : 180, direction);
        wallOrb(x, 432, right ? 0 : 180, direction);
    }
}

void shovedFan(const BossManager& b, int count, int step, double angle, double speed, double limit,
               double scale) {
    BulletFanParams f = spinning(stage::fan("TYUUDANG", 3, b.x, b.y, count, step));
    f.angle = angle;
    f.speed = speed;
    f.speedLimit = limit;
    // The bullets lose 0.02 a frame towards their limit. In lap 2 the first fan drops from 2 to
    // 1.5 and the second from 3 to 2.5, both in 25 frames.
    f.acceleration = -0.02;
    f.fadeFrames = 10;
    f.hitRadius = 5;
    f.grazeRadius = 7.5;
    // The bullets get the direction drawn for the wall, so that their kind can follow the same
    // push as the ship. In lap 2 that is the column wall's.
    f.intParam = static_cast<int>(b.work[0]);
    // In lap 2 the caller passes the row wall's direction, 0 or 1, through this field, as intParam
    // is already taken by the column wall's. It is not a size chosen for drawing.
    f.scale = scale;
    f.kind = "KANSEIS";
    shotManager.addBulletFan(f);
}

// The push weakens by 0.04 a pushed frame, never below 0.
void weaken(BossManager& b) {
    b.work[1] -= 0.04;
    if (b.work[1] < 0) b.work[1] = 0;
}

// The move is made first and the limits put on afterwards, so a push against the edge holds the
// ship there instead of carrying her out. The limits lie inside the field, whose top and bottom
// are at 16 and 464.
void pushY(double by) {
    playerManager.setY(playerManager.getY() + by);
    if (playerManager.y > 443) playerManager.y = 443;
    if (playerManager.y < 39) playerManager.y = 39;
}
void pushX(double by) {
    playerManager.setX(playerManager.getX() + by);
    if (playerManager.x > 403) playerManager.x = 403;
    if (playerManager.x < 44) playerManager.x = 44;
}

// Two walls are raised 60 frames apart, and the pushes follow in the same order: work[0] decides
// the vertical one from 360, work[4] the sideways one from 420. Value 1 means down or right.
void inertialLap2(BossManager& b, int c) {
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.work[0] = randomInt(1);
        columnWall(b.work[0] == 1, static_cast<int>(b.work[0]));
    }
    if (c == 180) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.work[4] = randomInt(1);
        rowWall(b.work[4] == 1, static_cast<int>(b.work[4]));
    }
    if (c == 240) {
        soundManager.playSe<"SHOT">();
        b.work[5] = randomInt(360);
        for (int i = 0; i < 2; ++i) shovedFan(b, 36, 12, b.work[5] + 10 * i, 2 + i, 1.5 + i, b.work[4]);
    }
    if (c == 300) shortCharge(b);
    if (c == 360) soundManager.playSe<"DON">();
    // These 61 frames move an unblocked ship by about 232 units in all, as the push falls from 5
    // to 2.6.
    if (c >= 360 && c <= 420) {
        pushY(b.work[0] == 1 ? b.work[1] : -b.work[1]);
        weaken(b);
    }
    // This second cue gives 60 frames' warning of the sideways push, as the one at 300 does for
    // the vertical push.
    if (c == 360) shortCharge(b);
    if (c == 420) {
        soundManager.playSe<"DON">();
        // Frame 420 belongs to both pushes. The vertical one above has already used the old
        // strength, and the reset must come before the sideways block so that it starts at the
        // full 5.
        b.work[1] = 5;
    }
    if (c >= 420 && c <= 480) {
        pushX(b.work[4] == 1 ? b.work[1] : -b.work[1]);
        weaken(b);
    }
}

void inertialLap1(BossManager& b, int c) {
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        // A single wall is drawn here, from all four directions, and work[0] keeps the choice
        // until the push at 360.
        b.work[0] = randomInt(3);
        const int d = static_cast<int>(b.work[0]);
        if (d == Up || d == Down)
            columnWall(d == Down, d);
        else
            rowWall(d == Right, d);
    }
    if (c == 240) {
        soundManager.playSe<"SHOT">();
        b.work[5] = randomInt(360);
        for (int i = 0; i < 2; ++i) shovedFan(b, 20, 18, b.work[5] + 12 * i, 1.5 + 0.5 * i, 1.5 + i, 0);
    }
    if (c == 300) shortCharge(b);
    if (c == 360) soundManager.playSe<"DON">();
    // One push lasts 121 frames and fades from 5 to 0.2, moving an unblocked ship by about 315
    // units. It is longer and gentler at its end than either of lap 2's.
    if (c >= 360 && c <= 480) {
        PlayerManager& p = playerManager;
        switch (static_cast<int>(b.work[0])) {
            case Up:
                p.setY(p.getY() - b.work[1]);
                break;
            case Down:
                p.setY(p.getY() + b.work[1]);
                break;
            case Left:
                p.setX(p.getX() - b.work[1]);
                break;
            default:
                p.setX(p.getX() + b.work[1]);
                break;
        }
        if (p.x > 403) p.x = 403;
        if (p.x < 44) p.x = 44;
        if (p.y > 443) p.y = 443;
        if (p.y < 39) p.y = 39;
        weaken(b);
    }
}

}  // namespace

void inertialFrameStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = 0;
    // Full strength of the push. It must be restored for each cycle, because weaken() only ever
    // lowers it.
    b.work[1] = 5;
    b.work[2] = 0;
    if (lap2()) b.work[4] = 0;
}

void inertialFrame(BossManager& b, const PhaseDef&) {
    if (lap2())
        inertialLap2(b, b.phaseFrame);
    else
        inertialLap1(b, b.phaseFrame);
    b.phaseFrame += 1;
    // The cycle restarts from 0, not from a later frame. The wall directions need no reset, as
    // they are drawn again before they are used.
    if (b.phaseFrame == 660) {
        b.phaseFrame = 0;
        b.work[1] = 5;
        b.work[2] = 0;
        b.attackCuePlayed = false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 6: a four-way cross that turns by random steps, four rings and a gear ring, then she warps.

namespace {

// Settings of phase 6 for one lap. Ring count times step, and gear count times gear step, each
// make 360. gearFirst is half of gearStep.
struct Cross {
    int volleyEvery;
    double speed;
    const char* accentKey;
    int accentColour;
    int ringCount, ringStep;
    double ringOffset;
    int gears;
    double gearFirst, gearStep;
    const char* gearKey;
    int gearColour;
};
constexpr Cross kCross1{3, 5, "SYOUDANB", 5, 30, 12, 5, 20, 9, 18, "GEARB", 5};
constexpr Cross kCross2{2, 7, "SYOUDANR", 0, 90, 4, 2.5, 90, 2, 4, "GEARR", 0};

}  // namespace

// The counter returns from 590 to 60, so the cross, the ring burst and the warp repeat every 530
// frames. work[0] is the heading of the cross, work[1] the volleys fired, work[2] the turns made,
// and work[4] the side to which the rings are staggered.
void rotatingCross(BossManager& b, const PhaseDef&) {
    const Cross& k = perLapRef(kCross1, kCross2);
    const int c = b.phaseFrame;
    if (c > 60 && c <= 316 && c % k.volleyEvery == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        // Every fourth heading is drawn in the accent bullets. work[2] changes after four volleys,
        // so the accent lasts for four volleys in a row.
        const bool accent = static_cast<int>(b.work[2]) % 4 == 3;
        for (int d = 0; d <= 270; d += 90) {
            BulletFanParams f = accent ? stage::fan(k.accentKey, k.accentColour, b.x, b.y, 4, 5)
                                       : stage::fan("TSUBUDANW", 9, b.x, b.y, 4, 5);
            f.angle = b.work[0] + d - 10;
            f.speed = k.speed;
            f.fadeFrames = 2;
            f.hitRadius = accent ? 3.5 : 3.0;
            f.grazeRadius = accent ? 5.25 : 4.5;
            shotManager.addBulletFan(f);
        }
        b.work[1] += 1;
        // The heading holds for four volleys and then jumps by 30 degrees plus a random part, so
        // it cannot be followed by moving steadily round the boss.
        if (static_cast<int>(b.work[1]) % 4 == 0) {
            const int turn = randomInt(90);
            b.work[0] += 30 + turn;
            b.work[2] += 1;
        }
    }
    if (c == 350) {
        shortCharge(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
    }
    if (c == 410) {
        soundManager.playSe<"BELL">();
        b.work[3] = randomInt(360);
        const double s = b.work[4] == 0 ? 1 : -1;
        for (int i = 0; i < 4; ++i) {
            BulletFanParams f = stage::fan("TSUBUDANW", 9, b.x, b.y, k.ringCount, k.ringStep);
            // Each ring is turned further than the one before it and is one unit faster, at speeds
            // 3 to 6. The four therefore open into a spiral, whose sense follows the sign of s.
            f.angle = b.work[3] + s * k.ringOffset * i;
            f.speed = 3 + i;
            f.fadeFrames = 5;
            f.hitRadius = 3.0;
            f.grazeRadius = 4.5;
            shotManager.addBulletFan(f);
        }
        b.work[5] = aim(b);
        for (int g = 0; g < k.gears; ++g) {
            const int waits = randomInt(1);
            BulletParams p = stage::shot(k.gearKey, k.gearColour, b.x, b.y);
            // Starting half a step off the aim leaves the ship between two gears: 9 degrees from
            // the nearest in lap 1 and 2 degrees in lap 2.
            p.angle = b.work[5] + k.gearFirst + g * k.gearStep;
            p.speed = 2;
            p.scaled = true;
            p.scale = 0.5;
            p.animated = true;
            p.intParam = waits;
            p.fadeFrames = 10;
            p.hitRadius = 30;
            p.grazeRadius = 45;
            p.kind = "GEAR2";
            shotManager.addBullet(p);
        }
    }
    b.phaseFrame += 1;
    switch (b.phaseFrame) {
        case 470:
            vanish(b);
            break;
        case 530:
            soundManager.playSe<"LVUN">();
            landAtRandom(b, 75, 60);
            break;
        // The volley and turn counts go back to 0 together so that the accent order starts afresh.
        // The rings' stagger is flipped instead of reset.
        case 590:
            b.phaseFrame = 60;
            b.work[0] = randomInt(360);
            b.work[3] = 0;
            b.work[1] = b.work[2] = 0;
            b.work[4] = 1 - b.work[4];
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 5: walls that slide in and shed lines of bullets, and rings that curl one way, then the other.

void fieldControl(BossManager& b, const PhaseDef&) {
    // The counter is never rewound in this phase, so the walls at 120 are placed once and the
    // rings below repeat for as long as it lasts.
    const int c = b.phaseFrame;
    const bool two = lap2();
    if (c == 120) {
        sightLine("ESCLASER", 0, 32, 16, 0, 60);
        sightLine("ESCLASER", 1, 32, 464, 0, 60);
        if (two) {
            sightLine("ESCLASER", 2, 32, 16, 90, 70);
            sightLine("ESCLASER", 3, 416, 16, 90, 70);
        }
    }
    if (c >= 360 && c % 120 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        b.work[1] = randomInt(360);
        // The loops make 15 rings of six bullets. k sets the speed (0.5, 1, 1.5) and turns the
        // ring by 30 degrees a step, which puts the middle wave in the gaps of the others. i sets
        // the curl, from straight to a rate of 1.
        for (int k = 0; k <= 2; ++k) {
            for (int i = 0; i <= 4; ++i) {
                BulletRingParams r =
                    spinning(stage::ring(perLap("SYOUDANB", "SYOUDANO"), perLap(5, 1), b.x, b.y, 6, 60));
                // The tint tells the rings apart and stays within a byte: red takes 128, 170 and
                // 212, and blue climbs to 230.
                r.brightR = 128 + 42 * k;
                r.brightG = 255;
                r.brightB = static_cast<int>(128 + 25.6 * i);
                r.spawnRadius = 10;
                r.spawnAngle = b.work[1] + 30 * k;
                r.angle = b.work[1] + 30 * k;
                r.speed = 0.5 + 0.5 * k;
                r.fadeFrames = 5;
                r.hitRadius = 3.5;
                r.grazeRadius = 5.25;
                r.angularVelocity = (b.work[3] == 0 ? -0.25 : 0.25) * i;
                r.turnLimit = b.work[3] == 0 ? -135 : 135;
                shotManager.addBulletRing(r);
            }
        }
        // All the rings of one burst curl the same way; the next burst goes the other.
        b.work[3] = 1 - b.work[3];
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 3: spirit columns sweeping across from both sides, then pairs crossing at the player's height, and in
// lap 2 aimed fans.

namespace {

// A sweep is perSweep steps of spacing units, one step in 10 frames: 50 frames in lap 1 and 80 in
// lap 2. offsetRange bounds the random shift between sweeps, and secondStageHp is where the
// crossing pairs join.
struct Spirits {
    double spacing;
    int perSweep, offsetRange, secondStageHp;
};
constexpr Spirits kSpirits1{90, 5, 64, 500};
constexpr Spirits kSpirits2{64, 8, 48, 600};

void spiritColumn(const char* key, int colour, double x) {
    BulletParams p = spinning(stage::shot(key, colour, x, 16));
    p.additive = true;
    p.speedLimit = 3;
    p.angle = 90;
    p.fadeFrames = 5;
    p.acceleration = 0.0125;
    p.hitRadius = 14;
    p.grazeRadius = 21;
    // A column may start beyond the side edges, for instance at x 0 with no offset, while the
    // field begins at 32. It must not be removed there.
    p.killOffscreen = false;
    p.kind = "SRT";
    shotManager.addBullet(p);
}

// The height is read from the ship when the pair is fired, so both spirits run along the line she
// was on and do not follow her.
void crossingSpirit(const char* key, int colour, double x, double angle) {
    BulletParams p = spinning(stage::shot(key, colour, x, playerManager.getY()));
    p.additive = true;
    p.speed = 1.5;
    p.angle = angle;
    p.fadeFrames = 10;
    p.hitRadius = 14;
    p.grazeRadius = 21;
    p.scaled = true;
    p.scale = 1.5;
    shotManager.addBullet(p);
}

}  // namespace

// Three attacks are stacked, not swapped: the columns never stop, the crossing pairs join at the
// first hit point limit, and in lap 2 the aimed fans join below 300. Each added attack has a latch
// (work[1], work[5]) and a counter that starts with it (work[3], work[6]).
void spiritColumns(BossManager& b, const PhaseDef&) {
    const Spirits& k = perLapRef(kSpirits1, kSpirits2);
    const int c = b.phaseFrame;
    if (c > 60 && c % 10 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        spiritColumn("SHINREIY", 2, b.work[4] + b.work[0] * k.spacing);
        // The second column mirrors the first about the centre line at 224, so the two sweeps pass
        // through each other.
        spiritColumn("SHINREIPU", 7, 448 - b.work[4] - b.work[0] * k.spacing);
        b.work[0] += 1;
        if (b.work[0] == k.perSweep) {
            b.work[0] = 0;
            b.work[4] = randomInt(k.offsetRange);
        }
    }
    b.work[2] += 1;
    // As c is the count before this frame's increment, the first time work[2] reaches 180 is
    // refused and the first warp comes 210 frames later.
    if (c > 180 && b.work[2] == 180) warpAround(b, 130, 30);
    if (b.work[2] == 210) b.work[2] = 0;
    if (b.hp < k.secondStageHp && b.work[1] == 0) {
        shortCharge(b);
        b.work[1] = 1;
    }
    if (b.work[1] == 1) {
        // The lower bound keeps out the counter's 0, which would also divide by 150. The first
        // pair therefore comes 150 frames after the cue.
        if (b.work[3] >= 60 && static_cast<int>(b.work[3]) % 150 == 0) {
            soundManager.playSe<"SHOT">();
            crossingSpirit("SHINREIR", 0, 32, 0);
            crossingSpirit("SHINREIB", 5, 416, 180);
        }
        b.work[3] += 1;
    }
    if (lap2()) {
        if (b.hp < 300 && b.work[5] == 0) {
            shortCharge(b);
            b.spriteMode = 4;
            b.work[5] = 1;
        }
        if (b.work[5] == 1) {
            // The first fan comes 60 frames after the cue, then one follows every 20 frames.
            if (b.work[6] >= 60 && static_cast<int>(b.work[6]) % 20 == 0) {
                soundManager.playSe<"SHOT">();
                BulletFanParams f = stage::fan("SYOUDANG", 3, b.x, b.y, 8, 45);
                // The turn grows by 10 degrees a fan and the bullets are 45 apart, so the gap the
                // ship stands in keeps moving and she cannot rest in it.
                f.angle = aim(b) + b.work[7];
                f.speed = 0.75;
                f.speedLimit = 1.25;
                f.fadeFrames = 5;
                // From 0.75 the fan reaches its limit of 1.25 in 80 frames.
                f.acceleration = 0.00625;
                f.hitRadius = 3.5;
                f.grazeRadius = 5.25;
                shotManager.addBulletFan(f);
                b.work[7] += 10;
            }
            b.work[6] += 1;
        }
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2: the survival card. The boss leaves; holes and stars come from fixed points in three sections.

namespace {

// Frame intervals for the three sections. The holes keep one interval; the stars use the fine
// value until frame 900 of the section and the coarse one after it. Coarse is the smaller number,
// so the stars come faster towards the end. None may be 0, since the section counter is divided by
// them.
struct Cluster {
    int holes1;
    int fine1, coarse1;
    const char* star1Key;
    int star1Colour;
    int holes2, fine2, coarse2;
    int holes3, fine3, coarse3;
};
constexpr Cluster kCluster1{120, 6, 3, "STARY", 2, 150, 30, 15, 120, 45, 30};
constexpr Cluster kCluster2{90, 4, 2, "STARW", 9, 90, 30, 15, 60, 30, 15};

enum class Hole { Blue, Red };

// A template, because the same settings go on a single bullet and on a fan. It overwrites image
// and colour, so the key and colour the callers pass to build the bullet do not decide how it
// looks. The hole's colour also goes to the bullet kind, as 0 or 1.
template <class P>
P holeOf(P p, Hole h) {
    p.image = h == Hole::Blue ? pictureManager.handle<"HOLLB">() : pictureManager.handle<"HOLLR">();
    p.colour = h == Hole::Blue ? 5 : 0;
    p.intParam = h == Hole::Blue ? 0 : 1;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 2;
    p.scaled = true;
    p.scale = 0.75;
    p.killOffscreen = false;
    p.fadeFrames = 0;
    p.hitRadius = 19.95;
    p.grazeRadius = 30;
    p.kind = "BHOLL";
    return p;
}

template <class P>
P starOf(P p) {
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 2;
    return p;
}

void holeFan(Hole h, double x, double y, int count, int step, double angle, double speed) {
    BulletFanParams f = holeOf(stage::fan("HOLLB", 5, x, y, count, step), h);
    f.angle = angle;
    f.speed = speed;
    shotManager.addBulletFan(f);
}

void fallingHole(Hole h, double x) {
    BulletParams p = holeOf(stage::shot("HOLLB", 5, x, -16), h);
    p.speed = 1.5;
    p.angle = 90;
    shotManager.addBullet(p);
}

void spiralHoles(Hole h, int count, int step, double angle, double turn) {
    BulletFanParams f = holeOf(stage::fan("HOLLB", 5, 224, 166, count, step), h);
    f.angle = angle;
    f.speedLimit = 4;
    f.acceleration = 0.0125;
    // The limit is so large that it does not end the turn in practice: at 0.4 a frame it would
    // take about 25,000 frames, against 1200 for the section. Its sign must follow the turn's.
    f.turnLimit = turn < 0 ? -9999 : 9999;
    f.angularVelocity = turn;
    shotManager.addBulletFan(f);
}

// w[0] is the section's own frame count, w[1] the random base angle and w[2] the turn added after
// each round of holes. Stars begin after frame 300 and a second, faster set of holes after 600.
void sectionOne(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes1 == 0) {
        soundManager.playSe<"BVUN">();
        // Lap 2 puts four red holes midway between four blue ones, so the circle is still eight
        // holes 45 degrees apart.
        if (two) {
            holeFan(Hole::Blue, 224, 240, 4, 90, w[1] + w[2], 1);
            holeFan(Hole::Red, 224, 240, 4, 90, w[1] + w[2] + 45, 1);
            if (w[0] > 600) {
                holeFan(Hole::Blue, 224, 240, 4, 90, w[1] + w[2], 2);
                holeFan(Hole::Red, 224, 240, 4, 90, w[1] + w[2] + 45, 2);
            }
        } else {
            holeFan(Hole::Blue, 224, 240, 8, 45, w[1] + w[2], 1);
            if (w[0] > 600) holeFan(Hole::Blue, 224, 240, 8, 45, w[1] + 2 * w[2], 2);
        }
        // Half of the 45 degrees between holes, so each slow round flies through the gaps of the
        // one before.
        w[2] += 22.5;
    }
    const int d = w[0] < 900 ? k.fine1 : k.coarse1;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"SHOT">();
        const int a = randomInt(360);
        const int s = randomInt(10);
        BulletParams p = starOf(stage::shot(k.star1Key, k.star1Colour, 224, 240));
        p.angle = a;
        p.speed = 1 + 0.1 * s;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    }
    w[0] += 1;
}

void sectionTwo(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes2 == 0) {
        soundManager.playSe<"BVUN">();
        if (two) {
            // The shift is at most 75, which keeps the four holes between 32 and 395 and so inside
            // the field.
            w[5] = randomInt(75);
            for (int i = 0; i < 4; ++i) {
                // w[1] swaps between 0 and 1 each round, and adding it to the index exchanges the
                // two colours. In lap 1 the same switch moves the row of seven from 32 to 128 at
                // its left end.
                const bool blue = (i + static_cast<int>(w[1])) % 2 == 0;
                fallingHole(blue ? Hole::Blue : Hole::Red, w[5] + 32 + 96 * i);
            }
        } else {
            for (int i = 0; i <= 6; ++i) fallingHole(Hole::Blue, (w[1] == 0 ? 32 : 128) + 48 * i);
        }
        w[1] = 1 - w[1];
    }
    const int d = w[0] < 900 ? k.fine2 : k.coarse2;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"BELL2">();
        const int off = randomInt(48);
        // Lap 2 stores the value in slot 6, because slot 5 already holds the shift of its holes.
        w[perLap(two, 5, 6)] = off;
        const int count = perLap(two, 5, 10);
        for (int j = 0; j < count; ++j) {
            BulletParams p = starOf(stage::shot(perLap(two, "BSTARY", "BSTARW"), perLap(two, 2, 9),
                                                off + 32 + perLap(two, 64, 48) * j, 16));
            p.speed = 2;
            p.angle = w[2];
            p.hitRadius = 5;
            p.grazeRadius = 7.5;
            shotManager.addBullet(p);
        }
        // The stars' heading swings to and fro by 10 degrees a row, with w[3] as the way it is
        // going. From 45 it climbs to 95, which turns it round, and comes down to -5, which turns
        // it again. The test follows the step, so both of these end values are fired once.
        if (w[3] == 0) {
            w[2] += 10;
            if (w[2] > 90) w[3] = 1;
        } else {
            w[2] -= 10;
            if (w[2] < 0) w[3] = 0;
        }
    }
    w[0] += 1;
}

void sectionThree(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes3 == 0) {
        soundManager.playSe<"BVUN">();
        const int count = perLap(two, 8, 10);
        const int step = perLap(two, 45, 36);
        spiralHoles(Hole::Blue, count, step, w[1] + w[2], -0.4);
        if (w[0] > 600) spiralHoles(perLap(two, Hole::Blue, Hole::Red), count, step, w[1] + w[2], 0.4);
        // In lap 1 this is half a step, so rounds alternate between each other's gaps. In lap 2 it
        // is a whole step, so the holes leave on the same headings every time.
        w[2] += perLap(two, 22.5, 36);
    }
    const int d = w[0] < 900 ? k.fine3 : k.coarse3;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"BELL">();
        // Both fans leave at the same angles and turn opposite ways, so their paths cross over and
        // over as they spread.
        for (int side = 0; side < 2; ++side) {
            BulletFanParams f = starOf(stage::fan(perLap(two, "BSTARR", "BSTARPI"), perLap(two, 0, 8), 224,
                                                  166, perLap(two, 10, 20), perLap(two, 36, 18)));
            f.angle = w[1] + 1.5 * w[2];
            f.speedLimit = 4;
            f.fadeFrames = 10;
            f.acceleration = 0.025;
            f.hitRadius = 5;
            f.grazeRadius = 7.5;
            f.turnLimit = side == 0 ? 9999 : -9999;
            f.angularVelocity = side == 0 ? 0.6 : -0.6;
            shotManager.addBulletFan(f);
        }
    }
    w[0] += 1;
}

}  // namespace

// Three sections of 1200 frames each, with a pause between them: 241 to 1440, 1621 to 2820 and
// 3001 to 4200. The gathering effect 60 frames before each shows where its bullets will appear.
// All three share the work slots, so these must be set again before the next section starts.
void starCluster(BossManager& b, const PhaseDef&) {
    const Cluster& k = perLapRef(kCluster1, kCluster2);
    const bool two = lap2();
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONB">();
        b.chargeLong = true;
        b.spriteMode = 4;
        b.attackCuePlayed = true;
        effectManager.addEffect(0, 1, 0, 0.0, 0.0, "DARKR", 0.0);
    }
    const int c = b.phaseFrame;
    double* w = b.work;
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        // The flash has to come before the move, as it is placed at her old position. From here on
        // the bullets come from fixed points and not from the boss.
        warpFlash(b.x, b.y, 120);
        b.x = 224;
        b.y = -9999;
    }
    if (c == 180) {
        soundManager.playSe<"CONS">();
        effectManager.addEffect(0, 2, 0, 224, 240, "POWER", 60.0);
        w[1] = randomInt(360);
    }
    if (c > 240 && c <= 1440) sectionOne(b, k, two);
    if (c == 1560) {
        soundManager.playSe<"CONS">();
        // Thirteen marks from x 32 to 416 along the top edge, where the stars of section two
        // appear.
        for (int i = 1; i <= 13; ++i) effectManager.addEffect(0, 2, 0, 32.0 * i, 16, "POWER", 60.0);
        w[0] = 0, w[1] = 0, w[2] = 45, w[3] = 0;
    }
    if (c > 1620 && c <= 2820) sectionTwo(b, k, two);
    if (c == 2940) {
        soundManager.playSe<"CONS">();
        effectManager.addEffect(0, 2, 0, 224, 166, "POWER", 60.0);
        w[0] = 0;
        w[1] = randomInt(360);
        w[2] = w[3] = 0;
    }
    if (c > 3000 && c <= 4200) sectionThree(b, k, two);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1 and the overdrive card: knife volleys while the ship's hit point is moved away from it.

namespace {

// The speeds in the tables are negative with a positive limit: a knife first flies backwards,
// stops, then comes forward. spawnRadius counts for rings alone.
struct Knife {
    const char* key;
    int colour;
    bool ring;
    double speed, limit, acceleration;
    double angularVelocity, turnLimit;
    double spawnRadius;
};

// The angle and spawn angle of a group from the volley's base w2, turn w1 and sign w5.
enum class Heading { PlusTurn, MinusTurn };
// None belongs to the fan group, which does not read this value. A ring given None would be placed
// as for MinusTurn.
enum class Spawn { None, MinusTurn, PlusTurn };

void knifeGroup(const BossManager& b, const Knife& k, int count, int step, Heading heading, Spawn spawn) {
    const double* w = b.work;
    // The sign w[5] applies to the heading but not to the spawn angle below, so from one volley to
    // the next the knives change the side they face while their places keep moving round the same
    // way.
    const double turn = w[1] * w[5];
    const double angle = heading == Heading::PlusTurn ? turn + w[2] : w[2] - turn;
    if (!k.ring) {
        BulletFanParams f = stage::fan(k.key, k.colour, b.x, b.y, count, step);
        f.uncancellable = true;
        f.angle = angle;
        f.speed = k.speed;
        f.speedLimit = k.limit;
        f.acceleration = k.acceleration;
        f.angularVelocity = k.angularVelocity;
        f.turnLimit = k.turnLimit;
        f.fadeFrames = 10;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
        return;
    }
    BulletRingParams r = stage::ring(k.key, k.colour, b.x, b.y, count, step);
    r.uncancellable = true;
    r.angle = angle;
    r.speed = k.speed;
    r.speedLimit = k.limit;
    r.acceleration = k.acceleration;
    r.angularVelocity = k.angularVelocity;
    r.turnLimit = k.turnLimit;
    r.fadeFrames = 10;
    r.hitRadius = 3.5;
    r.grazeRadius = 5.25;
    r.spawnRadius = k.spawnRadius;
    r.spawnAngle = spawn == Spawn::PlusTurn ? w[1] + w[2] : w[2] - w[1];
    shotManager.addBulletRing(r);
}

// count and step are shared by the four groups, and their product must be 360. The three sets
// below move alike and differ in count, step, images and colours.
struct KnifeSet {
    int count, step;
    Knife k1, k2, k3, k4;
};
// Time to full speed follows from the figures: the first group goes from -2 to 2 at 0.025 a frame,
// so it stands still at 80 frames and is at its limit at 160. The fourth, at 0.05, needs half of
// that.
constexpr KnifeSet kKnives1{5,
                            72,
                            {"KNIFEO", 1, false, -2, 2, 0.025, 0.4, 150, 0},
                            {"KNIFEG", 3, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                            {"KNIFEPI", 8, true, -1, 1, 0.01, -0.2, -60, 48},
                            {"KNIFELB", 4, true, -2, 2, 0.05, 0.4, 60, 64}};
constexpr KnifeSet kKnives2{6,
                            60,
                            {"KNIFEY", 2, false, -2, 2, 0.025, 0.4, 150, 0},
                            {"KNIFEW", 9, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                            {"KNIFEPU", 7, true, -1, 1, 0.01, -0.2, -60, 48},
                            {"KNIFEDB", 6, true, -2, 2, 0.05, 0.4, 60, 64}};
constexpr KnifeSet kOverdriveKnives{4,
                                    90,
                                    {"KNIFER", 0, false, -2, 2, 0.025, 0.4, 150, 0},
                                    {"KNIFEW", 9, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                                    {"KNIFEPI", 8, true, -1, 1, 0.01, -0.2, -60, 48},
                                    {"KNIFEB", 5, true, -2, 2, 0.05, 0.4, 60, 64}};

// The base angle is new each time, while w[1] grows by 17.5 a volley and is not wrapped. With w[1]
// at 17.5 and w[5] at 1, groups one and four head 17.5 degrees above the base and groups two and
// three 17.5 below. The sign and turn change after firing, so they hold for the next volley.
void knifeVolley(BossManager& b, const KnifeSet& s) {
    soundManager.playSe<"SHOT">();
    b.work[2] = randomInt(360);
    knifeGroup(b, s.k1, s.count, s.step, Heading::PlusTurn, Spawn::None);
    knifeGroup(b, s.k2, s.count, s.step, Heading::MinusTurn, Spawn::MinusTurn);
    knifeGroup(b, s.k3, s.count, s.step, Heading::MinusTurn, Spawn::PlusTurn);
    knifeGroup(b, s.k4, s.count, s.step, Heading::PlusTurn, Spawn::MinusTurn);
    b.work[1] += 17.5;
    b.work[5] = b.work[5] == 1 ? -1 : 1;
}

// The opening of both cards: the cue, and the apparatus that lasts while the phase does.
void apparatusCue(BossManager& b, double phase) {
    // Both cards call this on every frame; the flag makes it act once.
    if (b.attackCuePlayed) return;
    soundManager.playSe<"CONB">();
    b.chargeLong = true;
    b.spriteMode = 4;
    b.attackCuePlayed = true;
    effectManager.addEffect(0, 5, 0, b.x, b.y, "SOLVINEEFFECT", phase);
}

void addHitPoint(double stage, int phaseDegrees) {
    // The effect's first argument carries the point's phase in degrees and its last the stage. The
    // point is created at the ship's present position.
    effectManager.addEffect(phaseDegrees, 0, 0, playerManager.getX(), playerManager.getY(), "ATARI", stage);
}

// Counter 120: the first point, on the ship; the ship's own hit test goes off.
void firstHitPoint(BossManager& b) {
    soundManager.playSe<"BVUN">();
    b.invulnerable = false;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    addHitPoint(0, 0);
    playerManager.setHittable(false);
}

// A new stage: the field cleared, the points replaced.
void enterStage(BossManager& b, int stage, std::initializer_list<int> phases) {
    soundManager.playSe<"BVUN">();
    b.cancelBullets = true;
    shotManager.clear();
    // work[0] is both the current stage and the latch the callers test, so a stage is entered
    // once. It is set before the new points are added.
    b.work[0] = stage;
    b.cancelBullets = false;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    for (int p : phases) addHitPoint(stage, p);
}

}  // namespace

// Stages follow the hit points at 2400, 1800 and 1200, and the tests run in rising order within a
// call. Lap 1 ends at stage 3 and lap 2 has a fourth; where lap 1 shows one point, lap 2 shows two
// in stages 1 and 2.
void projection(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    apparatusCue(b, 1);
    const int c = b.phaseFrame;
    // The first volley comes at 180, which leaves 60 frames to get used to the moved hit point.
    if (c > 120 && c % (b.work[4] == 0 ? 60 : 30) == 0) knifeVolley(b, perLapRef(kKnives1, kKnives2));
    if (c == 120) firstHitPoint(b);
    if (b.hp < 2400 && b.work[0] == 0) {
        if (two)
            enterStage(b, 1, {0, 90});
        else
            enterStage(b, 1, {0});
    }
    if (b.hp < 1800 && b.work[0] == 1) {
        if (two)
            enterStage(b, 2, {0, 180});
        else
            enterStage(b, 2, {0});
    }
    if (b.hp < 1200 && b.work[0] == 2) enterStage(b, 3, {0});
    // Low time has the same effect as low hit points and may skip stages: with 29 seconds left in
    // stage 0 the last stage starts at once, and the tests above no longer match. In lap 1 stage 3
    // is often running already, and then only the volleys quicken to every 30 frames.
    if (b.hp < 600 || b.secondsLeft < 30) {
        const int last = perLap(3, 4);
        if (b.work[0] != last) enterStage(b, last, {0});
        b.work[4] = 1;
    }
    b.phaseFrame += 1;
}

// The same course as the card above but without lap differences. The number of points grows by one
// a stage, from one to five. In stages 1 to 3 their phases are spread evenly round the circle,
// while the last five sit 20 degrees apart within 80.
void overdrive(BossManager& b, const PhaseDef&) {
    apparatusCue(b, 99);
    const int c = b.phaseFrame;
    if (c > 120 && c % (b.work[4] == 1 ? 30 : 60) == 0) knifeVolley(b, kOverdriveKnives);
    if (c == 120) firstHitPoint(b);
    if (b.hp < 2400 && b.work[0] == 0) enterStage(b, 1, {0, 180});
    if (b.hp < 1800 && b.work[0] == 1) enterStage(b, 2, {0, 120, 240});
    if (b.hp < 1200 && b.work[0] == 2) enterStage(b, 3, {0, 90, 180, 270});
    if (b.hp < 600 || b.secondsLeft < 30) {
        if (b.work[0] != 4) enterStage(b, 4, {0, 20, 40, 60, 80});
        b.work[4] = 1;
    }
    b.phaseFrame += 1;
}

}  // namespace stage15
