// Pellam's programs of sets 1 to 4: the cloud and the stone blocks, the orb rings and the flocks, the spiral
// and the note rings, the laser fans and the dance. Each reads c = phaseFrame and advances it at its end.
#include <cmath>
#include <cstdlib>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage21/boss_programs.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

namespace {

// A small block flung from the boss along a direction given in whole degrees (its picture argument).
void throwBlock(const BossManager& b, double degrees) {
    // The picture argument takes an int, so the fraction of the angle is cut off toward zero:
    // 112.9 flies as 112. Callers add offsets without wrapping, so the value may pass 360 or fall
    // below 0.
    effectManager.addEffect(static_cast<int>(degrees), 2, 0, b.x, b.y, "POBLOCK2", 32.0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Set 1.

void cloud(BossManager& b, const PhaseDef& p) {
    const int c = b.phaseFrame;
    // The first batch comes just after frame 60, and perLap gives lap 2 the shorter gap of 2
    // frames against 3, so half as many bullets again.
    if (c > 60 && c % perLap(3, 2) == 0) {
        soundManager.playSe<"SHOT">();
        for (int i = 0; i < 10; ++i) {
            // The offsets centre the box on the middle of the field: 1344 / 2 - 432 = 240 here and
            // 1152 / 2 - 352 = 224 for x. The box reaches far past the field's edges, so bullets
            // are also born outside it. y is drawn before x; swapping the two would change what a
            // given random sequence produces.
            const int y = randomInt(1344) - 432;
            const int x = randomInt(1152) - 352;
            BulletParams s = stage::shot("SYOUDANW", 9, x, y);
            s.kind = "KOUTEN";
            s.spinSprite = true;
            s.spinSpeed = 150;
            s.intParam = 180;
            s.killOffscreen = false;
            s.fadeFrames = 60.0;
            s.hitRadius = 3.5;
            s.grazeRadius = 5.25;
            shotManager.addBullet(s);
        }
    }
    if (c > 180) nonSpellFloat(b, p.phasesLeft);
    b.phaseFrame = c + 1;
}

// One long cycle driven by exact frame numbers: wall blocks at 120, a ring of eight at 600, then a
// part that differs by lap, then a restart. W1 holds the ring's direction; W2 and W3 hold a wait
// and its length in lap 1, but a locked aim and a sweep angle in lap 2. Both readings rely on the
// zeros written at the restart.
void stoneBlocks(BossManager& b, const PhaseDef&) {
    const bool l2 = lap2();
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        const double half = perLap(64.0, 75.0);
        const int wall = pictureManager.handle<"WALLI">();
        // The two blocks enter above the field, 112 to either side of its middle line at x = 224.
        effectManager.addEffect(wall, 2, 0, 112.0, -80.0, "POBLOCK1", half);
        effectManager.addEffect(wall, 2, 0, 336.0, -80.0, "POBLOCK1", half);
    }
    if (c == 240 || c == 540) {
        b.invulnerable = false;
        stage::shortCharge(b);
    }
    // W0 works as a flag: up at 500, down at 599, up again at 720. Lap 1 lowers it at 1379, one
    // frame before its second ring; lap 2 leaves it up until the restart clears it.
    if (c == 500) w[0] = 1.0;
    if (c == 599) w[0] = 0.0;
    // The second ring is for lap 1 alone, since lap 2's cycle has already restarted at 1260.
    if (c == 600 || (!l2 && c == 1380)) {
        soundManager.playSe<"LVUN">();
        // The aim is taken once so that the eight blocks keep even 45 degree gaps. Lap 1's 18
        // degrees puts the player inside a gap, 18 from one block's line and 27 from the next; lap
        // 2 sends one block straight at her.
        w[1] = aimDegrees(b) + perLap(18, 0);
        for (int i = 0; i <= 315; i += 45) throwBlock(b, i + w[1]);
    }
    if (c == 720 || (!l2 && c == 1500)) {
        w[0] = 1.0;
        // This is the first wait of the pairs below, so it must be set before frame 840. The same
        // write at 1500 fires nothing, as the pairs' window has closed by then.
        if (!l2) w[3] = 90;
    }
    if (!l2) {
        // Pairs at the player and away from her, each gap 10 frames shorter: W2 starts again at 1.
        if (840 <= c && c <= 1260) {
            // W2 is 0 at frame 840 and gains 1 a frame, so the first pair leaves at 930. The waits
            // of 80, 70, 60, 50, 40 and 30 then give 1010, 1080, 1140, 1190, 1230 and 1260. The
            // last falls on the window's final frame, so shortening the window by even one frame
            // would lose it. Comparing doubles for equality works because both hold whole numbers.
            if (w[2] == w[3]) {
                soundManager.playSe<"LVUN">();
                throwBlock(b, aimDegrees(b));
                throwBlock(b, aimDegrees(b) + 180);
                w[3] -= 10;
                // Starting from 1 counts the frame just fired, which makes the next gap exactly W3
                // frames; starting from 0 would make it one longer.
                w[2] = 1;
            } else {
                w[2] += 1;
            }
        }
        if (c == 1379) w[0] = 0.0;
    } else {
        // Each sweep locks its aim at its start, so moving afterwards doesn't bend it. This has to
        // run before the throws below, because the first block of each sweep leaves on this same
        // frame.
        if (c == 840 || c == 1020) {
            w[2] = aimDegrees(b);
            w[3] = 0;
        }
        // Seven blocks, at 840, 855 and so on to 930, sweep from 45 degrees on one side of the
        // locked aim to 45 - 150 = -105 on the other.
        if (840 <= c && c <= 930 && c % 15 == 0) {
            soundManager.playSe<"LVUN">();
            throwBlock(b, w[2] + 45 - w[3]);
            w[3] += 25;
        }
        // The mirror of the first sweep around a fresh aim: seven blocks from -45 to +105 degrees.
        if (1020 <= c && c <= 1110 && c % 15 == 0) {
            soundManager.playSe<"LVUN">();
            throwBlock(b, w[2] - 45 + w[3]);
            w[3] += 25;
        }
        // The sweep angle left over from 1110 is cleared one frame before the first pair at 1136.
        // W2 keeps the aim taken at 1020.
        if (c == 1135) w[3] = 0;
        if (1135 <= c && c <= 1192 && c % 8 == 0) {
            soundManager.playSe<"LVUN">();
            // Eight pairs, from 1136 to 1192, start 45 degrees either side of the direction away
            // from the player. They cross between the second pair (160 and 200 degrees from the
            // aim) and the third (185 and 175), and end 50 degrees either side of the aim, at W3 =
            // 175.
            throwBlock(b, w[2] + 180 - 45 + w[3]);
            throwBlock(b, w[2] + 180 + 45 - w[3]);
            w[3] += 25;
        }
    }
    b.phaseFrame = c + 1;
    // The card starts its cycle over: new wall blocks at 120, and so on.
    if (b.phaseFrame == perLap(1610, 1260)) {
        // This overrides the advance just made, so the next call sees 0; the last frame played is
        // 1609 in lap 1 and 1259 in lap 2. Clearing W0 to W3 lowers lap 2's flag and lets lap 1's
        // wait count from 0 again.
        b.phaseFrame = 0;
        for (int i = 0; i <= 3; ++i) w[i] = 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Set 2.

void orbRings(BossManager& b, const PhaseDef& p) {
    double* w = b.work;
    const int c = b.phaseFrame;
    // Frame 60 itself is excluded, so the first volley comes at 120.
    if (c > 60 && c % 60 == 0) {
        soundManager.playSe<"SHOT">();
        // Count times step is 360 in both laps (6 x 60, 10 x 36), so the fan closes into a full
        // ring with one orb aimed at the player.
        BulletFanParams f = stage::fan("OODAMAY", 2, b.x, b.y, perLap(6, 10), perLap(60, 36));
        f.kind = "KOUTEN2";
        f.additive = true;
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.intParam = 600;
        f.killOffscreen = false;
        f.speed = 1.0;
        f.angle = aimDegrees(b);
        f.fadeFrames = 10.0;
        f.hitRadius = 15.0;
        f.grazeRadius = 22.5;
        shotManager.addBulletFan(f);
        // Every second volley adds a faster, denser ring. It reuses f, so kind, spin, radii and
        // the other fields not set again here carry over from the first ring; a change to those
        // above changes both. Count and step must be changed together to keep 360 (8 x 45, 12 x
        // 30).
        if (w[5] == 1.0) {
            f.image = pictureManager.handle<"OODAMAPU">();
            f.colour = 7;
            f.count = perLap(8, 12);
            f.angleStep = perLap(45, 30);
            f.speed = 2.0;
            f.angle = aimDegrees(b);
            shotManager.addBulletFan(f);
        }
        w[5] = 1 - w[5];
    }
    // The float comes after the shots, so a volley starts from the boss's place before this
    // frame's move.
    if (c > 180) nonSpellFloat(b, p.phasesLeft);
    b.phaseFrame = c + 1;
}

namespace {

// A fan of looping birds; the speed limit is their turn rate.
BulletFanParams flock(const BossManager& b, int count, int angleStep, double angle, double turnRate) {
    // Turn limit and acceleration are left to the caller: flocks sets both, while flockPairs keeps
    // what stage::fan gives.
    BulletFanParams f = stage::fan("BIRDB", 5, b.x, b.y, count, angleStep);
    f.kind = "FLOCK";
    f.uncancellable = true;
    f.additive = true;
    f.scaled = true;
    f.scale = 1.5;
    f.animated = true;
    f.killOffscreen = false;
    f.speed = 1.5;
    f.speedLimit = turnRate;
    f.angle = angle;
    f.fadeFrames = 30.0;
    f.hitRadius = 3.5;
    f.grazeRadius = 5.25;
    return f;
}

}  // namespace

// A full ring of ten birds every 120 frames, with the loop sense in W2 flipping each time.
void flocks(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c >= 120 && c % 120 == 0) {
        soundManager.playSe<"BELL2">();
        BulletFanParams f = flock(b, 10, 36, w[0], w[2] == 0.0 ? 0.03 : -0.03);
        f.turnLimit = 90.0;
        f.acceleration = 0.03;
        shotManager.addBulletFan(f);
        // The birds stand 36 degrees apart, so a step of 27.5 shifts the ring by 8.5 degrees
        // backward against its old spokes, and volleys don't fall on the same lines.
        w[0] += 27.5;
        w[2] = 1 - w[2];
    }
    if (c == 240) b.invulnerable = false;
    b.phaseFrame = c + 1;
}

// Two three-way fans every 20 frames, turning against each other: W0 runs forward and W3 backward
// by the same W1, with opposite loop senses. An aimed ring of twelve is laid over them every 60
// frames.
void flockPairs(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c >= 120 && c % 20 == 0) {
        soundManager.playSe<"BELL2">();
        // The loop sense flips after every eight volleys.
        const double s = w[2] < 8 ? 0.03 : -0.03;
        shotManager.addBulletFan(flock(b, 3, 120, w[0], s));
        shotManager.addBulletFan(flock(b, 3, 120, w[3], -s));
        // The step is the W1 worked out at the end of the previous frame, so the volley at 120
        // uses the value of frame 119.
        w[0] += w[1];
        w[3] -= w[1];
        w[2] += 1;
        // W2 counts 0 to 7 for one sense and 8 to 15 for the other; at 20 frames a volley, the
        // whole pattern of senses takes 320 frames.
        if (w[2] == 16) w[2] = 0;
    }
    if (c > 60 && c % 60 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams f = stage::fan("FIREB", 5, b.x, b.y, 12, 30);
        f.animated = true;
        f.speed = 1.0;
        f.speedLimit = 8.0;
        f.angle = aimDegrees(b);
        f.fadeFrames = 10.0;
        f.acceleration = 0.125;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
    }
    if (c == 240) b.invulnerable = false;
    // The step swings between 0 and 10 degrees over 960 frames: 10 at c = 240, 0 at c = 720. Near
    // 0 successive volleys almost line up; near 10 they spread apart. It is never negative, so W0
    // and W3 don't turn back.
    w[1] = 5 + 5 * std::sin(c * 0.375 * kDegToRad);
    b.phaseFrame = c + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set 3.

void spiral(BossManager& b, const PhaseDef& p) {
    const bool l2 = lap2();
    double* w = b.work;
    const int c = b.phaseFrame;
    // The aim is taken only once, ahead of the first volley at 90. From there the spiral turns by
    // its own steps and doesn't follow the player.
    if (c == 60) w[7] = aimDegrees(b);
    if (c > 60 && c % 45 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams f = stage::fan("TYUUDANO", 1, b.x, b.y, 6, 60);
        f.kind = "KOUTEN2";
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.intParam = 600;
        f.killOffscreen = false;
        f.speed = 1.5;
        f.angle = w[7];
        f.turnLimit = 360.0;
        f.angularVelocity = perLap(0.25, 0.375);
        f.fadeFrames = 10.0;
        f.hitRadius = 5.0;
        f.grazeRadius = 7.5;
        shotManager.addBulletFan(f);
        f.image = pictureManager.handle<"TYUUDANPI">();
        f.colour = 8;
        // The second fan leaves along the same six directions but turns the other way. The limit
        // and the rate must change sign together; negating the rate already in f keeps the lap's
        // value without repeating it.
        f.turnLimit = -360.0;
        f.angularVelocity = -f.angularVelocity;
        shotManager.addBulletFan(f);
        w[5] = 1 - w[5];
        // Half the 60 degree spacing, so each volley fills the gaps of the one before and every
        // second one returns to the same spokes.
        w[7] += 30;
    }
    if (l2 && c >= 60 && c % 60 == 0) {
        soundManager.playSe<"BELL2">();
        // W6 picks the half of the field, and the birds alternate between the two. x is drawn from
        // 32 up or from 224 up, each 192 wide, and y from the upper part down to the middle at
        // 240.
        const bool left = w[6] == 0.0;
        const int y = 240 - randomInt(224);
        const int x = left ? randomInt(192) + 32 : randomInt(192) + 224;
        BulletParams s = stage::shot("BIRDB", 5, x, y);
        s.kind = "BIRD";
        s.uncancellable = true;
        s.animated = true;
        s.speed = 0.0;
        s.speedLimit = 6.0;
        s.angle = 270.0;
        // Birds start heading up (270) and turn 90 degrees toward the other half: those on the
        // left to 360, which is right, those on the right to 180, which is left. Limit and rate
        // need the same sign; at 0.5 degrees a frame the turn takes 180 frames.
        s.turnLimit = left ? 90.0 : -90.0;
        s.angularVelocity = left ? 0.5 : -0.5;
        s.fadeFrames = 30.0;
        s.acceleration = 0.03;
        s.hitRadius = 3.5;
        s.grazeRadius = 5.25;
        shotManager.addBullet(s);
        w[6] = 1 - w[6];
    }
    if (c > 180) nonSpellFloat(b, p.phasesLeft);
    b.phaseFrame = c + 1;
}

// One ring every 3 frames, alternating between two colours that mirror each other. The mirror
// comes from negating both the start angle and the flight angle built on W0.
void noteRings(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c == 1) b.invulnerable = false;
    if (c >= 120 && c % 3 == 0) {
        soundManager.playSe<"BELL2">();
        // The ring's circle breathes in and out through the boss.
        const double t = 75 * std::sin(c * 0.75 * kDegToRad);
        const bool first = w[4] == 0.0;
        // The zero count and step only fill the arguments; both are set below, since they are the
        // same for either colour.
        BulletRingParams r = first ? stage::ring(perLap("ONPR", "ONPG"), perLap(0, 3), b.x, b.y, 0, 0)
                                   : stage::ring(perLap("ONPB", "ONPY"), perLap(5, 2), b.x, b.y, 0, 0);
        r.kind = "PSOUND2";
        r.additive = true;
        r.sheetSprite = true;
        r.animated = true;
        r.count = perLap(8, 10);
        r.angleStep = perLap(45, 36);
        r.speed = 5.0;
        r.speedLimit = 2.0;
        // The flight angle is 45 degrees off the spawn angle, so notes leave slanted to the circle
        // rather than straight out. The sign of the slant follows the colour.
        r.angle = first ? w[0] + 45 : -w[0] - 45;
        r.turnLimit = perLap(0.275, 0.0875);
        r.fadeFrames = 5.0;
        r.angularVelocity = 20.0;
        r.acceleration = 0.03;
        r.hitRadius = 3.5;
        r.grazeRadius = 5.25;
        r.spawnAngle = first ? w[0] : -w[0];
        // t runs through 75 at c = 120, 0 at 240 and -75 at 360. A negative radius puts each note
        // on the opposite side of the boss while its flight angle stays as it was.
        r.spawnRadius = t;
        shotManager.addBulletRing(r);
        // W0 moves after each ring, so rings of one colour are two steps apart: 55 degrees in lap
        // 1, which is 10 past the 45 degree spacing, and -59.6 in lap 2.
        w[0] += perLap(27.5, -29.8);
        w[4] = 1 - w[4];
    }
    b.phaseFrame = c + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set 4.

namespace {

// A fan of lasers carried along with the boss.
LaserFanParams orbitLasers(const BossManager& b, int image, int colour, int segments, double speed,
                           double angle) {
    // Six beams 60 degrees apart make a full circle from the boss's place at the time of the call.
    // Designated initialisers must keep the order in which the struct declares its fields.
    return stage::WideBeamFan{.uncancellable = true,
                              .image = image,
                              .colour = colour,
                              .segmentCount = segments,
                              .count = 6,
                              .angleStep = 60,
                              .headX = b.x,
                              .headY = b.y,
                              .speed = speed,
                              .angle = angle,
                              .kind = "KOUTEN"};
}

}  // namespace

void laserFans(BossManager& b, const PhaseDef& p) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c > 60 && c % 60 == 0) {
        soundManager.playSe<"BLASER">();
        shotManager.addLaserFan(
            orbitLasers(b, pictureManager.handle<"BLASERLB">(), 4, 50, 4.0, aimDegrees(b) + w[7]));
        // The second, faster fan stands 40 degrees ahead of the first, which with 60 degree
        // spacing also means 20 behind its next beam, so the two don't overlap.
        shotManager.addLaserFan(
            orbitLasers(b, pictureManager.handle<"BLASERG">(), 3, 50, 6.0, aimDegrees(b) + w[7] + 40));
        // After three volleys the offset reaches 60, a whole spacing, and the fans stand to the
        // player as they did at first.
        w[7] += 20;
    }
    if (c > 180) nonSpellFloat(b, p.phasesLeft);
    b.phaseFrame = c + 1;
}

void spiralLasers(BossManager& b, const PhaseDef& p) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c > 60 && c % 90 == 0) {
        soundManager.playSe<"BLASER">();
        // The angle is W7 alone, without aim. The fields set below turn the shared straight fan
        // into a curving one, including a different kind from the one orbitLasers gives.
        LaserFanParams l = orbitLasers(b, pictureManager.handle<"HLASERDB">(), 4, 30, 3.5, w[7]);
        l.turnRateLimit = 540.0;
        l.turnRateStep = 1.4;
        l.acceleration = 0.06;
        l.kind = "KOUTEN2";
        shotManager.addLaserFan(l);
        // Slightly under a sixth of the spacing: six volleys add 59.76 degrees, so the pattern
        // comes back 0.24 short of the old spokes and drifts slowly.
        w[7] += 9.96;
    }
    if (c > 180) nonSpellFloat(b, p.phasesLeft);
    b.phaseFrame = c + 1;
}

namespace {

// The swell of the dance's rings: r x sin(0.75 c degrees).
double swell(int c, double r) {
    // The full swing takes 480 frames: r at c = 120, 0 at 240, -r at 360. A negative result places
    // a ring's bullets on the far side of the boss.
    return r * std::sin(c * 0.75 * kDegToRad);
}

// A ring of notes that winds out around the boss, uncancellable and kept until the card ends.
BulletRingParams windingRing(const BossManager& b, const char* image, int colour, int count, int angleStep,
                             double speed, double angle, double spawnRadius) {
    BulletRingParams r = stage::ring(image, colour, b.x, b.y, count, angleStep);
    r.kind = "KOUTEN2";
    r.uncancellable = true;
    r.killOffscreen = false;
    r.speed = speed;
    r.angle = angle;
    r.fadeFrames = 5.0;
    r.hitRadius = 3.0;
    r.grazeRadius = 4.5;
    // Spawn and flight angle are the same, so bullets fly straight out from the centre while the
    // radius is positive, and start across it and pass back through while it is negative.
    r.spawnAngle = angle;
    r.spawnRadius = spawnRadius;
    return r;
}

}  // namespace

// W0 alternates between placing a marker and starting the dash to it; W1 and W2 hold the target,
// W3 says a dash is under way and W4 counts its frames. The ring patterns run on their own clocks
// beside this and depend on the boss's position only for where they start.
void dash(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c > 60 && c % 56 == 0) {
        if (w[0] == 0.0) {
            soundManager.playSe<"LVUN">();
            w[1] = playerManager.getX();
            w[2] = playerManager.getY();
            effectManager.addEffect(pictureManager.handle<"TARGET">(), 3, 0, w[1], w[2], "TARGETTIME", 56.0);
        } else {
            // The dash begins in this same call, through the test below. The first marker falls at
            // 112, the first dash runs from 168 to 223, and the next marker comes at 224, so a
            // target isn't overwritten while she is still moving to it.
            w[3] = 1.0;
            soundManager.playSe<"BBREAK">();
        }
        w[0] = 1 - w[0];
    }
    if (w[3] == 1.0) {
        // The dash to where the marker fell, 56 frames.
        b.moveTo(w[1], w[2], 56);
        w[4] += 1;
        if (w[4] == 56) {
            w[3] = w[4] = 0;
            // On the last dash frame two rings of six leave from where she stands, with the same
            // start angles but opposite turns. The 18 degrees keep the player off the direct line
            // of a bullet.
            BulletFanParams f = stage::fan("WAKUDANB", 5, b.x, b.y, 6, 60);
            f.spinSprite = true;
            f.spinSpeed = 150;
            f.speed = 2.5;
            f.speedLimit = -1.5;
            f.angle = aimDegrees(b) + 18;
            f.turnLimit = 90.0;
            f.fadeFrames = 5.0;
            f.angularVelocity = 1.0;
            f.acceleration = -0.03;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
            f.image = pictureManager.handle<"WAKUDANY">();
            f.colour = 2;
            f.angle = aimDegrees(b) + 18;
            f.turnLimit = -90.0;
            f.angularVelocity = -1.0;
            shotManager.addBulletFan(f);
        }
    }
    if (c > 120) {
        b.invulnerable = false;
        if (c % 28 == 0) {
            soundManager.playSe<"BELL2">(0.875);
            BulletRingParams r = windingRing(b, "ONPW", 9, 4, 90, 1.5, aimDegrees(b) + 18, swell(c, 36));
            r.additive = true;
            r.sheetSprite = true;
            r.animated = true;
            r.hitRadius = 3.5;
            r.grazeRadius = 5.25;
            shotManager.addBulletRing(r);
        }
        // Since 56 is a multiple of 8, this fires at remainders 32, 40 and 48: three rings in the
        // second half of each 56 frames. The health tests add up, so below 30 percent the three
        // patterns run together.
        if (hpBelowFraction(b, 0.6) && c % 56 >= 28 && c % 8 == 0) {
            soundManager.playSe<"SHOT">(0.875);
            BulletRingParams r = windingRing(b, "KYUPI", 8, 2, 180, 1.0, w[5], swell(c, 24));
            r.additive = true;
            shotManager.addBulletRing(r);
            w[5] -= 4;
        }
        if (hpBelowFraction(b, 0.3) && c % 56 == 0) {
            soundManager.playSe<"WATER">(0.875);
            BulletRingParams r = windingRing(b, "MIZUDANLB", 4, 5, 72, 1.0, aimDegrees(b), swell(c, 48));
            r.turnLimit = 360.0;
            r.angularVelocity = 0.1;
            shotManager.addBulletRing(r);
            // The same ring again with its turn reversed, so the two share their starting points
            // and part from there.
            r.turnLimit = -360.0;
            r.angularVelocity = -0.1;
            shotManager.addBulletRing(r);
        }
    }
    b.phaseFrame = c + 1;
}

// From frame 181 the boss circles the middle of the field at angle W0 and radius W2, with W1 as
// her speed in degrees a frame. W3 and W4 are the angles of the two steady streams. Shots come
// before the move, so they leave from the previous frame's place.
void circleDance(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    if (c == 1) {
        b.invulnerable = false;
        // A ring through the player and the path the boss circles on.
        effectManager.addEffect(0, 3, 0, 224.0, 240.0, "PELLAMRING", 0.0);
        effectManager.addEffect(0, 3, 0, 224.0, 240.0, "PELLAMRING", 1.0);
    }
    if (c > 120) {
        if (c % 7 == 0) {
            soundManager.playSe<"BELL2">();
            BulletFanParams f = stage::fan("ONPW", 9, b.x, b.y, 3, 120);
            f.kind = "KOUTEN2";
            f.additive = true;
            f.sheetSprite = true;
            f.animated = true;
            f.killOffscreen = false;
            f.speed = 1.5;
            f.speedLimit = 3.0;
            f.angle = w[3];
            f.fadeFrames = 5.0;
            f.acceleration = 0.02;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
            // Sixteen volleys of 7.5 degrees make 120, the spacing of the three arms, so the
            // stream returns to its spokes after 112 frames.
            w[3] += 7.5;
        }
        if (hpBelowFraction(b, 0.6) && c % 14 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams f = stage::fan("KYUPI", 8, b.x, b.y, 3, 120);
            f.kind = "KOUTEN2";
            f.additive = true;
            f.killOffscreen = false;
            f.speed = 1.5;
            f.speedLimit = 3.0;
            f.angle = w[4];
            f.fadeFrames = 5.0;
            f.acceleration = 0.02;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
            // Twice the step at half the rate: this stream turns as fast as the first but the
            // other way, and also closes after 8 volleys, or 112 frames.
            w[4] -= 15;
        }
        if (hpBelowFraction(b, 0.3) && c % 28 == 0) {
            soundManager.playSe<"BELL">();
            BulletFanParams f = stage::fan("MIZUDANPI", 8, b.x, b.y, 10, 36);
            f.speed = 4.0;
            f.speedLimit = 1.0;
            // The ring of ten is turned at random rather than aimed, so its gaps can't be learned
            // from where the player stands.
            f.angle = randomInt(360);
            f.fadeFrames = 5.0;
            f.acceleration = -0.05;
            f.hitRadius = 3.0;
            f.grazeRadius = 4.5;
            shotManager.addBulletFan(f);
        }
    }
    if (c > 180) {
        b.invulnerable = false;
        // The place is set outright from angle and radius, replacing wherever she was before; with
        // W2 at 0 she starts in the middle.
        b.x = 224 + std::cos(w[0] * kDegToRad) * w[2];
        b.y = 240 + std::sin(w[0] * kDegToRad) * w[2];
        // This adds the speed worked out one frame earlier. That speed goes through a full swing
        // in 120 frames, 1 at c = 210 and 0 at c = 270, averaging half a degree, so a whole circle
        // takes about 720 frames.
        w[0] += w[1];
        // The circling speed swings between 0 and 1 degree a frame, in single precision.
        w[1] = 0.5 + 0.5 * static_cast<double>(std::sin(static_cast<float>(c - 180) * kDegToRadF * 3.0f));
        // The radius follows the player's distance from the middle.
        const double d = std::hypot(224 - playerManager.getX(), 240 - playerManager.getY());
        // The radius moves by 0.75 on each frame and has no resting state: level with a distance
        // of 100 it goes to 100.75 and then back. The limited step keeps her from jumping when the
        // player moves quickly.
        if (w[2] > d)
            w[2] -= 0.75;
        else
            w[2] += 0.75;
        // From 0 to 180 degrees the cosine falls, so she is moving left and gets mode 2; on the
        // other half she moves right and gets mode 1.
        b.spriteMode = std::abs(static_cast<int>(w[0])) % 360 < 180 ? 2 : 1;
    }
    b.phaseFrame = c + 1;
}

}  // namespace stage21
