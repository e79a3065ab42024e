// Hopsley Nubbi, stage type 11's mid-boss, and Vossa, its boss: the phase table of both laps and the
// overdrive card, and every attack program. Lap 2 keeps each lap-1 program's structure; its counts, periods
// and colours are the lap's values in the same code. Random draws stay one per statement in the order below:
// replays depend on it.
#include "core/boss.h"

#include <cmath>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/wander.h"
#include "stages/stage11/stage11.h"

namespace stage11 {

namespace {

using stage::PhaseDef;

// A cycle of still frames and moves toward the player's side, on the wander switch of work[counter] and
// work[flag] (every `togglePeriod` and every `resetPeriod` frames the move flag flips, the second also
// restarting the count).
void moveCycle(BossManager& b, int counter, int flag, int togglePeriod, int resetPeriod, double speed,
               int frames) {
    // The switch is asked before the count advances, so the first call sees the value the phase
    // start stored: 0 after zeroStart, 1 after hopStart. A program that uses this must keep both
    // chosen work slots out of its own arithmetic.
    if (stage::wanderSwitch(b, togglePeriod, resetPeriod, counter, flag)) b.wanderTowardPlayer(speed, frames);
    b.work[counter] += 1.0;
}
// The boss's: still for 239 frames, then a 60-frame drift, every 299 frames.
void wanderCycle(BossManager& b) {
    // Takes work 3 as the count and work 4 as the flag. The programs that call it keep their own
    // state in work 0 to 2; the soldering press uses 3 and 4 for its rings, so it cannot call this
    // as it stands.
    moveCycle(b, 3, 4, 241, 301, 2.0, 60);
}

// The short charge of the boss's cards at attack frame 240 (phases 7 and 5).
void chargeAt240(BossManager& b, int f) {
    // Both cards call this before they advance the frame and never loop it back, so the equality
    // holds on a single call per run of the attack.
    if (f == 240) stage::playCue(b, stage::kNonSpellCue);
}
// The long card's cue without the charged latch (phase 1 and the overdrive).
void glowAt240(BossManager& b, int f) {
    if (f != 240) return;
    // Sound, charge flag and pose are set by hand here, where chargeAt240 hands all of it to the
    // shared cue.
    soundManager.playSe<"CONB">();
    b.chargeShort = true;
    b.spriteMode = 4;
}

void track(const char* key, double x, double y, double param) {
    // The meaning of param belongs to the track kind: the parity of the column for the wheels, the
    // leg length for the squares, 0 or 1 for the side at the centre, and the across flag for the
    // rails.
    effectManager.addEffect(0, 2, 0, x, y, key, param);
}

// A saw: uncancellable, never removed off screen; the phase end clears it.
BulletParams saw(const char* kind, double x, double y) {
    // Callers fill in the motion and the kind's intParam afterwards. The non-spells lay their saws
    // at frame 120 and hold their own bullets until after 180, which matches the 60 fade frames
    // given here.
    return {.uncancellable = true,
            .image = pictureManager.handle<"SAW">(),
            .colour = 9,
            .spinSprite = true,
            .spinSpeed = 20,
            .killOffscreen = false,
            .x = x,
            .y = y,
            .fadeFrames = 60.0,
            .hitRadius = 20.0,
            .grazeRadius = 30.0,
            .kind = kind};
}

// The small white bullet of the boss's non-spells.
BulletFanParams smallWhiteFan(int count, int step, double angle) {
    // The position is read from the global manager at the moment of the call, so fans follow the
    // boss as she drifts.
    return {.image = pictureManager.handle<"SYOUDANW">(),
            .colour = 9,
            .spinSprite = true,
            .spinSpeed = 150,
            .count = count,
            .angleStep = step,
            .x = bossManager.x,
            .y = bossManager.y,
            .speed = 2.0,
            .angle = angle,
            .fadeFrames = 5.0,
            .hitRadius = 3.5,
            .grazeRadius = 5.25};
}

// ---------------------------------------------------------------------------------------------------------
// The mid-boss.

void midNonSpellStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    // The aim is taken once, here. The rings later turn by fixed amounts from it and do not follow
    // the player; the short rings start 60 degrees away from the long ones.
    b.work[0] = aimDegrees(b);
    b.work[1] = b.work[0] + 60;
}

// Rings of still bullets that later warp outward: long warps every 5 frames of 121..210, short ones in two
// bursts; each repeat of frames 120..240 turned 82.5 degrees.
void warpRings(BossManager& b, const PhaseDef&) {
    // A reference to the manager's own counter: adding to it advances the phase, and writing 120
    // to it below is what repeats the pattern.
    int& f = b.phaseFrame;
    const bool two = lap2();
    const auto warpRing = [&](const char* kind, const char* image, int colour, int count, int step,
                              double angle, double turn) {
        // The bullets get speed 0, so any travel has to come from their kind. Both ring sizes
        // close a full circle (5 x 72 and 10 x 36), and the spawn angle is the flight angle, which
        // keeps the bullets' placing and their heading in step.
        shotManager.addBulletRing({.image = pictureManager.getHandle(image),
                                   .colour = colour,
                                   .count = count,
                                   .angleStep = step,
                                   .x = b.x,
                                   .y = b.y,
                                   .speed = 0.0,
                                   .angle = angle,
                                   .fadeFrames = 5.0,
                                   .angularVelocity = turn,
                                   .hitRadius = 5.0,
                                   .grazeRadius = 7.5,
                                   .kind = kind,
                                   .spawnAngle = angle,
                                   .spawnRadius = 45.0});
    };
    // Multiples of 5 from 125 to 210 give 18 long rings per pass. Lap 2 adds a second ring at the
    // same angle, told apart only by its opposite turn.
    if (f >= 121 && f <= 210 && f % 5 == 0) {
        soundManager.playSe<"SHOT">();
        warpRing("WARPL", "DAENPI", 8, 5, 72, b.work[0], 6.0);
        if (two) warpRing("WARPL", "DAENPI", 8, 5, 72, b.work[0], -6.0);
    }
    // Two bursts of six rings, at 125 to 150 and 185 to 210. The turn has the opposite sign to the
    // long rings of the same step.
    if (((f >= 121 && f <= 150) || (f >= 181 && f <= 210)) && f % 5 == 0) {
        soundManager.playSe<"SHOT">();
        warpRing("WARPS", "DAENG", 3, 10, 36, b.work[1], -4.0);
        if (two) warpRing("WARPS", "DAENG", 3, 10, 36, b.work[1], 4.0);
    }
    // Steps the short rings once after each burst. They are 36 degrees apart, so after three
    // bursts (3 x 12) they cover the same directions again.
    if (f == 151 || f == 211) b.work[1] += 12;
    f += 1;
    if (f > 240) {
        // A pass runs from 120 to 240, 121 calls. With five arms 72 degrees apart, 82.5 shows as a
        // shift of 10.5 degrees from one pass to the next.
        b.work[0] += 82.5;
        f = 120;
    }
}

void strayStart(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    // Work 1 is the last frame of the current cycle, not a duration; strayRabbits lowers it after
    // each pass.
    b.work[1] = perLap(330.0, 225.0);
}

// Fans of weaving rabbits; each volley cycle shorter than the one before, down to frame 240 (180 in lap 2).
void strayRabbits(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    // Three volleys per cycle on both laps: 120, 150 and 180, or 120, 135 and 150 in lap 2. The
    // upper bounds 209 and 164 shut out a fourth one at 210 or 165.
    const bool volley = perLap(two, f % 30 == 0 && f >= 120 && f <= 209, f % 15 == 0 && f >= 120 && f <= 164);
    if (volley) {
        soundManager.playSe<"BELL">();
        shotManager.addBulletFan({.image = pictureManager.handle<"USAGIW">(),
                                  .colour = 9,
                                  .animated = true,
                                  .count = 5,
                                  .angleStep = 72,
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 2.0,
                                  .angle = b.work[0],
                                  .fadeFrames = 0.0,
                                  .hitRadius = 5.0,
                                  .grazeRadius = 7.5,
                                  .kind = "STRAY"});
        // Offset by 36, half the 72-degree step, so the fast yellow rabbits leave midway between
        // the slower white ones. The intParam of 1 is the other thing that sets them apart within
        // the same kind.
        shotManager.addBulletFan({.image = pictureManager.handle<"USAGIY">(),
                                  .colour = 2,
                                  .intParam = 1,
                                  .animated = true,
                                  .count = 5,
                                  .angleStep = 72,
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 4.0,
                                  .angle = b.work[0] + 36,
                                  .fadeFrames = 0.0,
                                  .hitRadius = 5.0,
                                  .grazeRadius = 7.5,
                                  .kind = "STRAY"});
        // Not a multiple of the 36 degrees between neighbouring rabbits, so the next volley leaves
        // along new lines.
        b.work[0] += 27.5;
    }
    f += 1;
    // Lap 1 ends its cycles at 330, 300, 270 and then always 240; lap 2 at 225, 210, 195 and then
    // 180. The frame returns to 120, which is itself a volley frame, so a shorter cycle only cuts
    // the pause after the third volley.
    if (f > b.work[1]) {
        if (b.work[1] > perLap(two, 240, 180)) b.work[1] -= perLap(two, 30, 15);
        f = 120;
    }
}

void hopStart(BossManager& b, const PhaseDef&) {
    // Work 0 is the offset of the left line, 1 and 2 are the count and flag of the drift, and 3 is
    // the offset of lap 2's right line. The count starts at 1 here, not at 0.
    b.work[0] = 0.0;
    b.work[1] = 1.0;
    b.work[2] = 0.0;
    if (lap2()) b.work[3] = 0.0;
}

// Lines of hopping rabbits from the left (and, in lap 2, from the right), while the mid-boss drifts toward
// the player in bursts.
void hoppingRabbits(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    // The first line comes at 150, because 120 is shut out. The frame is not looped in this
    // program, so lines keep coming every 30 frames until the phase ends.
    if (f > 120 && f % 30 == 0) {
        const auto rabbit = [](double x, double y, double angle, const char* image, int colour) {
            shotManager.addBullet({.image = pictureManager.getHandle(image),
                                   .colour = colour,
                                   .intParam = 1,
                                   .animated = true,
                                   .x = x,
                                   .y = y,
                                   .speed = 0.5,
                                   .angle = angle,
                                   .fadeFrames = 0.0,
                                   .hitRadius = 5.0,
                                   .grazeRadius = 7.5,
                                   .kind = "JUMP"});
        };
        if (!lap2()) {
            // One draw shifts the whole line, so the gaps stay 64 pixels wide but move each time:
            // a draw of 10 puts the rabbits at y 58, 122 and so on to 506.
            b.work[0] = randomInt(64);
            for (int k = 0; k < 8; ++k) rabbit(0, b.work[0] + 48 + 64 * k, 0, "USAGIW2", 9);
        } else {
            // Each side has its own draw, the left one first. The gaps of the two lines therefore
            // need not face each other, though both keep 80 pixels between rabbits.
            b.work[0] = randomInt(80);
            b.work[3] = randomInt(80);
            for (int k = 0; k < 6; ++k) {
                rabbit(0, b.work[0] + 48 + 80 * k, 0, "USAGIW2", 9);
                rabbit(448, b.work[3] + 48 + 80 * k, 180, "USAGIY", 2);
            }
        }
    }
    // Uses slots 1 and 2, not the boss's 3 and 4, because slot 3 holds the right line's offset
    // here.
    moveCycle(b, 1, 2, 121, 151, 3.0, 30);
    f += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's non-spells: saws on their tracks, plain bullets around them.

void bandStart(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = 0.0;
    // The sweep's step per fan. Its sign is flipped by sawBands, which compares it exactly with
    // this value, so the two places must be changed together.
    b.work[2] = perLap(2.0, 0.5);
}

void sawBands(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    // The saws are laid on one exact frame. The counter only climbs in this program; looping it
    // back through 120 would lay a second set on top of the first, as saws are not removed off
    // screen.
    if (f == 120) {
        soundManager.playSe<"ROTSAW">();
        for (int k = 0; k < perLap(two, 5, 15); ++k) {
            // Lap 1 sets five bands 150 apart, from y -134 to 466; lap 2 sets fifteen 50 apart,
            // from -134 to 566. The outer ones start beyond the field's edges.
            const double y0 = -134 + perLap(two, 150, 50) * k;
            track("SAWFRAME1", 48, y0, 0.0);
            BulletParams p = saw("SAW1", 224, y0);
            // Neighbouring bands get alternating parameters, 0 and 1, while acceleration and top
            // speed are the same for all.
            p.intParam = k % 2;
            p.acceleration = 0.0125;
            p.speedLimit = 3.0;
            shotManager.addBullet(p);
        }
    }
    if (!two) {
        // The window is 15 frames out of 37 and only even frames fire. As 37 is odd, the windows
        // alternate between 7 and 8 fans: 186 to 198 gives 7, 222 to 236 gives 8.
        if (f > 180 && f % 37 < 15 && f % 2 == 0) {
            soundManager.playSe<"SHOT">();
            shotManager.addBulletFan(smallWhiteFan(10, 36, b.work[1] + b.work[0]));
            b.work[1] += b.work[2];
        }
        // Unlike the shots, this has no lower bound of 180, so the sweep already reverses at 126
        // and 163, before the first fan. Raising the start frame of the shots can therefore change
        // the direction of the first sweep.
        if (f % 37 == 15) {
            // The exact comparison works because only 2 and -2 are ever stored.
            b.work[2] = b.work[2] == 2.0 ? -2.0 : 2.0;
            b.work[0] += 12;
        }
    } else {
        // Lap 2 fires on every frame of the window, but each fan turns only half a degree: a full
        // window of 30 fans sweeps 15 degrees.
        if (f > 180 && f % 60 < 30) {
            soundManager.playSe<"SHOT">();
            shotManager.addBulletFan(smallWhiteFan(10, 36, b.work[1] + b.work[0]));
            b.work[1] += b.work[2];
        }
        // Comes on the first frame after the window closes, so the direction never changes in the
        // middle of a sweep.
        if (f % 60 == 30) {
            b.work[2] = b.work[2] == 0.5 ? -0.5 : 0.5;
            b.work[0] += 27.5;
        }
    }
    wanderCycle(b);
    f += 1;
}

void zeroStart(BossManager& b, const PhaseDef&) {
    // Clears slots 0 to 5. The programs that start from here rely on it: their sweep angles,
    // direction flags and the wander count have no other starting value.
    for (int i = 0; i <= 5; ++i) b.work[i] = 0.0;
}
void cardZeroStart(BossManager& b, const PhaseDef& p) {
    // Cards also put the sprite back to mode 0 before the shared clearing.
    b.spriteMode = 0;
    zeroStart(b, p);
}

void sawWheels(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 120) {
        soundManager.playSe<"ROTSAW">();
        // Lap 1 has two columns at x 128 and 328, with five saws 200 apart; lap 2 has four columns
        // from 80 to 380, with ten saws 100 apart. Many start below the field and survive there
        // because saws are not removed off screen.
        for (int c = 0; c < perLap(two, 2, 4); ++c) {
            const double x0 = perLap(two, 128 + 200 * c, 80 + 100 * c);
            for (int j = 0; j < perLap(two, 5, 10); ++j) {
                const double y0 = -34 + perLap(two, 200, 100) * j;
                track("SAWFRAME2", x0, y0, c % 2);
                BulletParams p = saw("SAW2", x0, y0);
                p.intParam = c % 2;
                // The sign of the speed follows the same parity as the parameter given to the
                // track and the saw, so neighbouring columns run opposite ways.
                p.speed = c % 2 == 0 ? 1.0 : -1.0;
                shotManager.addBullet(p);
            }
        }
    }
    // The first volley comes at 216 in lap 1 and at 225 in lap 2, since the count must be past 180
    // and a multiple of the period.
    if (f > 180 && f % perLap(two, 36, 75) == 0) {
        soundManager.playSe<"SHOT">();
        // Layers six-armed fans 2 degrees apart into broad blades. Lap 1 makes 10 fans from 10
        // degrees before the aim to 8 past it, lap 2 makes 20 from 20 before to 18 past; i = 10 or
        // i = 20 lies exactly on the aim.
        for (int i = 0; i <= perLap(two, 18, 38); i += 2)
            shotManager.addBulletFan(smallWhiteFan(6, 60, aimDegrees(b) - perLap(two, 10, 20) + i));
    }
    wanderCycle(b);
    f += 1;
}

void sawSquares(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 120) {
        soundManager.playSe<"ROTSAW">();
        for (int k = 0; k < 5; ++k) {
            // Five nested tracks. The leg equals the distance in x from m to far: 416 - 32 = 384
            // for the outermost, 288 - 160 = 128 for the innermost. Changing one of the three
            // formulas means changing the others.
            const double m = 32 + 32 * k;
            const int leg = 384 - 64 * k;
            const double far = 416 - 32 * k;
            const bool even = k % 2 == 0;
            track("SAWFRAME3", m, m + 16, leg);
            // The leg goes in as intParam and the 90-degree turn as angular velocity. Even tracks
            // turn by +90 and odd ones by -90, so the starting angles passed below must also
            // depend on the parity.
            const auto corner = [&](double x, double y, double angle) {
                BulletParams p = saw("SAW3", x, y);
                p.angle = angle;
                p.intParam = leg;
                p.angularVelocity = even ? 90.0 : -90.0;
                p.acceleration = 0.0125;
                p.speedLimit = 1.5;
                p.scaled = true;
                p.scale = 1.25;
                shotManager.addBullet(p);
            };
            corner(m, m + 16, even ? 0 : 90);
            corner(far, far, even ? 180 : 270);
            // Lap 2 doubles the saws from two to four per track, with starting angles that fit the
            // same sense of turning.
            if (two) {
                corner(m, far, even ? 270 : 0);
                corner(far, m + 16, even ? 90 : 180);
            }
        }
        // Two tracks share the field's centre, told apart by the parameter 0 or 1; the wheels
        // below carry the same number as their side.
        track("SAWFRAME4", 224, 240, 0.0);
        track("SAWFRAME4", 224, 240, 1.0);
        const auto wheel = [](double speed, int side) {
            BulletParams p = saw("SAW4", 224, 240);
            p.speed = speed;
            p.intParam = side;
            shotManager.addBullet(p);
        };
        wheel(1.0, 0);
        wheel(-1.0, 1);
        // Adds to each side a wheel with the opposite speed, so in lap 2 both sides have one saw
        // going each way.
        if (two) {
            wheel(1.0, 1);
            wheel(-1.0, 0);
        }
    }
    // The aim is taken once, just before the fire begins. From then on the arms turn from that
    // angle whatever the player does.
    if (f == 180) b.work[0] = aimDegrees(b);
    if (f > 180 && f % 5 == 0) {
        soundManager.playSe<"SHOT">();
        // The arms are evenly spaced, so the picture repeats when the 7.5-degree steps add up to
        // one gap: 24 shots or 120 frames with two arms, 12 shots or 60 frames with four.
        shotManager.addBulletFan(
            smallWhiteFan(perLap(two, 2, 4), perLap(two, 180, 90), b.work[1] + b.work[0]));
        b.work[1] += 7.5;
    }
    wanderCycle(b);
    f += 1;
}

void sawRails(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 120) {
        soundManager.playSe<"ROTSAW">();
        const auto rail = [](double x, double y, double trackX, double trackY, int across, int i) {
            // The sign goes into both the speed limit and the acceleration. They must agree, or
            // the saw would gather speed away from its limit.
            const double s = i % 2 == 0 ? 1.0 : -1.0;
            track("SAWFRAME5", trackX, trackY, across);
            BulletParams p = saw("SAW5", x, y);
            p.angle = 90.0;
            p.intParam = across;
            // One draw per rail gives each saw its own pace: a draw of 3 makes a limit of 0.8, or
            // -0.8 on an odd rail. Skipping or reordering rails would shift the later draws.
            const int draw = randomInt(5);
            p.speedLimit = (draw * 0.1 + 0.5) * s;
            p.acceleration = 0.0125 * s;
            shotManager.addBullet(p);
        };
        // Fifteen rails at y 16 to 464, then in lap 2 thirteen more at x 32 to 416. The across
        // flag of 1 marks this second set for both the track and the saw.
        for (int i = 0; i < 15; ++i) rail(224, 16 + 32 * i, 0, 16 + 32 * i, 0, i);
        if (two)
            for (int j = 0; j < 13; ++j) rail(32 + 32 * j, 240, 32 + 32 * j, 0, 1, j);
    }
    if (f > 180 && f % perLap(two, 8, 6) == 0) {
        soundManager.playSe<"SHOT">();
        // The bullets burst out at 8 and brake to 0.75, which is 29 steps of 0.25. The aim is
        // taken afresh for each fan, and with two or four even arms one always points at the
        // player.
        shotManager.addBulletFan({.image = pictureManager.handle<"TYUUDANW">(),
                                  .colour = 9,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .count = perLap(two, 2, 4),
                                  .angleStep = perLap(two, 180, 90),
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 8.0,
                                  .speedLimit = 0.75,
                                  .angle = aimDegrees(b),
                                  .fadeFrames = 5.0,
                                  .acceleration = -0.25,
                                  .hitRadius = 5.0,
                                  .grazeRadius = 7.5});
    }
    wanderCycle(b);
    f += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's cards.

// Colour c of the logic bombs: 0 red, 1 blue, 2 yellow, 3 green.
struct Paint {
    const char* image;
    // The bullet's own colour number, which differs from the index c: blue is c = 1 but colour 5.
    int colour;
};
// The order is a contract: the same index is given to the bands as their parameter and to the
// bullets as intParam. Reordering the entries would change the look but not which band matches.
constexpr Paint kPaints[4] = {{"SYOUDANR", 0}, {"SYOUDANB", 5}, {"SYOUDANY", 2}, {"SYOUDANG", 3}};

// Bands slide over the field; a bullet meeting a band of its own colour detonates into a blast.
void logicBombs(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    // The bound handed to the random draws, not the size of kPaints. A drawn value is used
    // directly as an index, so it must stay within the four entries.
    const int colours = perLap(two, 1, 3);
    chargeAt240(b, f);
    // The first bands come at 360. That frame is also a multiple of 2 and 60, so all three blocks
    // run on it, and their draws happen in this order: bands, single bullet, ring.
    if (f > 300 && f % 120 == 0) {
        b.work[0] = randomInt(colours);
        effectManager.addEffect(0, 1, 0, 32.0, -48.0, "COLORFULT", b.work[0]);
        // Lap 2 sends a second kind of band with a colour of its own, drawn after the first one
        // has been added.
        if (two) {
            b.work[0] = randomInt(colours);
            effectManager.addEffect(0, 1, 0, -32.0, 16.0, "COLORFULY", b.work[0]);
        }
    }
    if (f > 120 && f % 2 == 0) {
        soundManager.playSe<"SHOT">();
        b.work[0] = randomInt(colours);
        // Work 0 holds a double, so the colour is turned back into an integer before it picks the
        // paint.
        const int c = KitTruncate(b.work[0]);
        const Paint& paint = kPaints[c];
        const int angle = randomInt(360);
        const int speed = randomInt(20);
        shotManager.addBullet({.image = pictureManager.getHandle(paint.image),
                               .colour = paint.colour,
                               .spinSprite = true,
                               .spinSpeed = 150,
                               .intParam = c,
                               .x = b.x,
                               .y = b.y,
                               .speed = 1 + 0.1 * speed,
                               .angle = static_cast<double>(angle),
                               .fadeFrames = 5.0,
                               .hitRadius = 3.5,
                               .grazeRadius = 5.25,
                               .kind = "COLOR"});
    }
    if (f > 120 && f % 60 == 0) {
        soundManager.playSe<"SHOT">();
        b.work[0] = randomInt(colours);
        const int c = KitTruncate(b.work[0]);
        const Paint& paint = kPaints[c];
        // Matters only in lap 2: red and blue rings have 20 bullets 18 degrees apart, yellow and
        // green ones 24 at 15. Each pair of count and step multiplies to 360, as does lap 1's 12 x
        // 30, so the rings stay closed.
        const bool wide = !two || c < 2;
        const int angle = randomInt(360);
        shotManager.addBulletFan({.image = pictureManager.getHandle(paint.image),
                                  .colour = paint.colour,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .intParam = c,
                                  .count = perLap(two, 12, wide ? 20 : 24),
                                  .angleStep = perLap(two, 30, wide ? 18 : 15),
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 2.0,
                                  .angle = static_cast<double>(angle),
                                  .fadeFrames = 5.0,
                                  .hitRadius = 3.5,
                                  .grazeRadius = 5.25,
                                  .kind = "COLOR"});
    }
    f += 1;
}

// The giant saw rises from below while the player is dragged toward it.
void giantSawCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) {
        soundManager.playSe<"CONS">();
        // Thirteen marks, one every 32 pixels across the whole width, a full 60 frames before the
        // saw itself is added.
        for (int x = 32; x <= 416; x += 32) effectManager.addEffect(0, 2, 0, x, 464.0, "POWER", 60.0);
    }
    if (f == 120)
        effectManager.addEffect(pictureManager.handle<"NOKOGIRI">(), 7, 0, 224.0, 528.0, "NOKOGIRI", 0.0);
    chargeAt240(b, f);
    const PlayerManager& pl = playerManager;
    // Adds one pixel to y per frame from 301 on. The pull pauses while the player is dying, hit,
    // bombing or invincible, so those states are not disturbed by it.
    if (f > 300 && !(pl.dying || pl.hit || pl.bombing || pl.invincible))
        playerManager.setY(playerManager.getY() + 1);
    if (f > 360 && f % perLap(two, 25, 18) == 0) {
        soundManager.playSe<"SHOT">();
        // Drawn once per volley, so the five fans below share one base angle.
        b.work[0] = randomInt(360);
        for (int i = 0; i < 5; ++i) {
            const bool even = i % 2 == 0;
            // The speed limit lies below zero, so each bullet slows, stops and comes back. The
            // first fan loses 0.02 a frame and stands still after 100 steps, the last loses 0.05
            // and does so after 40, which spreads the five fans apart. Turn rate and turn limit
            // must carry the same sign.
            shotManager.addBulletFan({.image = pictureManager.handle<"TSUBUDANW">(),
                                      .colour = 9,
                                      .count = perLap(two, 6, 8),
                                      .angleStep = perLap(two, 60, 45),
                                      .x = b.x,
                                      .y = b.y,
                                      .speed = 2.0,
                                      .speedLimit = -2.0,
                                      .angle = b.work[1] + b.work[0],
                                      .turnLimit = even ? 120.0 : -120.0,
                                      .fadeFrames = 5.0,
                                      .angularVelocity = even ? 1.0 : -1.0,
                                      .acceleration = -(0.02 + 0.0075 * i),
                                      .hitRadius = 3.0,
                                      .grazeRadius = 4.5});
            // The fans of one volley are staggered by this step: in lap 1 five steps of 12 make up
            // exactly one 60-degree gap.
            const double step = perLap(two, 12.0, 7.2);
            b.work[1] += b.work[2] == 0.0 ? step : -step;
        }
        // The next volley staggers the other way, so work 1 is back where it was after every
        // second volley and does not grow with time.
        b.work[2] = stage::flipped(b.work[2]);
    }
    wanderCycle(b);
    f += 1;
}

BulletParams meltBullet(double x, double y, double angle, double speed, double fade) {
    // Shared by the rings and the spray, so both have the same kind and hit sizes. They differ in
    // what the caller passes: rings start at speed 0 with 60 fade frames, the spray moves at once
    // and fades in over 5.
    return {.brightR = 192,
            .brightG = 192,
            .brightB = 192,
            .image = pictureManager.handle<"SYOUDANW">(),
            .colour = 9,
            .spinSprite = true,
            .spinSpeed = 150,
            .x = x,
            .y = y,
            .speed = speed,
            .angle = angle,
            .fadeFrames = fade,
            .hitRadius = 3.5,
            .grazeRadius = 5.25,
            .kind = "MELT"};
}

// Rings of bullets round the field's centre, the press where the player stands, and a spray the press bakes.
void solderingPress(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    // The press takes the player's position at this moment. Lap 2 adds two more presses 60 frames
    // apart, each at the position the player has by then.
    if (f == 300 || (two && (f == 360 || f == 420))) {
        soundManager.playSe<"LVUN">();
        effectManager.addEffect(0, 7, 0, playerManager.getX(), playerManager.getY(), "HOTPRESS", 0.0);
    }
    if (f == 120) {
        // Frame 120 is reached again on every loop, so each round gets a new base angle and the
        // opposite sense of turning.
        b.work[0] = randomInt(360);
        b.work[4] = stage::flipped(b.work[4]);
    }
    // Lap 1 lays 7 rings, at 135 to 225, with radii from 0 to 270 in steps of 45; lap 2 lays 11,
    // at 130 to 230, from 0 to 240 in steps of 24. The first ring has radius 0, so all its bullets
    // start at the centre.
    if (f > 120 && f < 240 && f % perLap(two, 15, 10) == 0) {
        soundManager.playSe<"SHOT">();
        for (int k = 0; k < perLap(two, 10, 15); ++k) {
            // The bullet's place on the ring. Its flight angle adds work 3 to this, so bullets do
            // not simply leave along the radius. Work 6 and 7 are only scratch for the point and
            // need no clearing at the start.
            const double a = b.work[1] + b.work[0];
            b.work[6] = 224 + b.work[2] * std::cos(a * kDegToRad);
            b.work[7] = 240 + b.work[2] * std::sin(a * kDegToRad);
            const double dx = b.work[6] - playerManager.getX();
            const double dy = b.work[7] - playerManager.getY();
            // Leaves out bullets within 32 pixels of the player (32 squared is 1024). The angles
            // below still advance, so the ring keeps its spacing and only shows a gap.
            if (dx * dx + dy * dy > 1024.0) {
                BulletParams p = meltBullet(b.work[6], b.work[7], a + b.work[3], 0.0, 60.0);
                p.acceleration = 0.0025;
                p.speedLimit = 1.5;
                shotManager.addBullet(p);
            }
            b.work[1] += perLap(two, 36, 24);
            // Turns the flight direction by a further 45 degrees for each bullet; the sign follows
            // this round's flag.
            b.work[3] += b.work[4] == 0.0 ? 45 : -45;
        }
        // The base angle moves against the sense of the flight angles, so both signs have to be
        // flipped together.
        b.work[0] += b.work[4] == 0.0 ? -22.5 : 22.5;
        b.work[2] += perLap(two, 45, 24);
        // The per-bullet angles start anew for each ring, while the base angle and the radius
        // carry on to the next.
        b.work[1] = 0.0;
        b.work[3] = 0.0;
    }
    // One bullet per frame from 301 to 359, right after the first press is added. Each takes five
    // draws, in the order radius, spread, pace and the two position angles.
    if (f > 300 && f < 360) {
        soundManager.playSe<"SHOT">();
        b.work[5] = randomInt(64);
        const int spread = randomInt(perLap(two, 10, 20));
        // Taking off half the draw's bound centres the spread on the aim: in lap 1 a draw of 5
        // flies straight at the player.
        const double angle = aimDegrees(b) - perLap(two, 5, 10) + spread;
        const int pace = randomInt(perLap(two, 4, 3));
        // Lap 1 adds half a pixel to a whole draw, lap 2 a whole one: a draw of 2 gives 2.5 or 3.
        const double speed = perLap(two, pace + 0.5, pace + 1);
        const int r1 = randomInt(360);
        const int r2 = randomInt(360);
        // Two separate angles serve the two axes, so the point is not bound to a circle: with r1 =
        // 90 and r2 = 0 it lies the full work 5 away on both axes. Working in float is part of the
        // result; other precision would move the bullets slightly and could upset replays.
        const float s = std::sin(static_cast<float>(r1) * kDegToRadF);
        const float c = std::cos(static_cast<float>(r2) * kDegToRadF);
        const double y = KitTruncate(b.y) + b.work[5] * static_cast<double>(s);
        const double x = KitTruncate(b.x) + b.work[5] * static_cast<double>(c);
        shotManager.addBullet(meltBullet(x, y, angle, speed, 5.0));
    }
    f += 1;
    // The round restarts on the frame that draws a new base angle. The radius must be cleared
    // here, or the next round's rings would go on growing from the last one.
    if (f > 600) {
        f = 120;
        b.work[2] = 0.0;
    }
}

// The field drawn magnified (and, on the overdrive, turned), with slow turning fans.
void zoomingField(BossManager& b, bool overdrive) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    glowAt240(b, f);
    // Added once, as this program never loops its frame. The overdrive differs in the effect's
    // key.
    if (f == 360) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, overdrive ? "EXTENDANDROTA" : "EXTEND", 0.0);
    }
    // The first volley comes at 90 in lap 1 and at 120 in lap 2, because 60 itself is shut out.
    if (f > 60 && f % perLap(two, 90, 60) == 0) {
        // The overdrive's entry leaves the boss invulnerable, and this is where it ends, at the
        // first volley. Moving or removing the volley would also move the moment she can be
        // damaged.
        if (overdrive) b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        b.work[0] = randomInt(360);
        const char* image = overdrive ? "TYUUDANDB" : "TYUUDANW";
        const int colour = overdrive ? 6 : 9;
        // Two closed rings of 24 x 15 degrees leave at the same angle and part by their turn: 6
        // and -3 in lap 1, 3 and -12 in lap 2. The turn limit takes its sign from the turn, giving
        // each bullet one full circle of turning.
        for (const double turn : {perLap(two, 6.0, 3.0), perLap(two, -3.0, -12.0)}) {
            shotManager.addBulletFan({.image = pictureManager.getHandle(image),
                                      .colour = colour,
                                      .additive = true,
                                      .spinSprite = true,
                                      .spinSpeed = 150,
                                      .count = 24,
                                      .angleStep = 15,
                                      .x = b.x,
                                      .y = b.y,
                                      .speed = 1.5,
                                      .angle = b.work[0],
                                      .turnLimit = turn > 0 ? 360.0 : -360.0,
                                      .fadeFrames = 10.0,
                                      .angularVelocity = turn,
                                      .hitRadius = 5.0,
                                      .grazeRadius = 7.5});
        }
    }
    // Comes first at 360, together with the zoom effect, and every 360 frames after. It is also a
    // volley frame on both laps, so the big bullets always join a pair of rings.
    if (f > 120 && f % 360 == 0) {
        soundManager.playSe<"DON">();
        // Fifteen gaps of 7 degrees span 105 in lap 1, 29 gaps of 6 span 174 in lap 2, so these
        // are wide sheets toward the player and not closed rings.
        shotManager.addBulletFan({.image = pictureManager.getHandle(overdrive ? "SHINREIPI" : "SHINREIY"),
                                  .colour = overdrive ? 8 : 2,
                                  .additive = true,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .count = perLap(two, 16, 30),
                                  .angleStep = perLap(two, 7, 6),
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = 0.5,
                                  .angle = aimDegrees(b) - perLap(two, 60, 90),
                                  .fadeFrames = 10.0,
                                  .hitRadius = 14.0,
                                  .grazeRadius = 21.0});
    }
    f += 1;
}
void extensiveFilter(BossManager& b, const PhaseDef&) {
    zoomingField(b, false);
}
void obstructionFilter(BossManager& b, const PhaseDef&) {
    // Runs the same program as the card above; the flag changes the zoom effect, the pictures and
    // colours, and lifts the invulnerability.
    zoomingField(b, true);
}

// ---------------------------------------------------------------------------------------------------------
// The phase table.

constexpr stage::Radii kWideBody{45.0, 25.0};
constexpr stage::CutIn kNubbi{.key = "NUBBIPIC"};
constexpr stage::CutIn kVossa{.key = "VOSSAPIC"};
constexpr stage::CutIn kOverdrivePortrait{.file = kOverdriveCutIn};

// The mid-boss's non-spell: its wide body, the usual non-spell cue.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .seconds = 40,
                                  .radii = kWideBody,
                                  .cue = stage::kNonSpellCue,
                                  .end = &stage::endNonSpell};
// The mid-boss's cards: 800 points and 70 seconds, their own bar only in spell practice, Nubbi's cut-in.
constexpr stage::Row kMidCard{.kind = "MIDDLE",
                              .hp = 800,
                              .seconds = 70,
                              .bar = stage::kCardBarInPractice,
                              .cutIn = kNubbi,
                              .end = &stage::endCard};
// Vossa's non-spells: 40 seconds, the later ones passing the bonus on, the work values cleared at the start.
constexpr stage::Row kNonSpell{.seconds = 40,
                               .bonus = stage::kBonusUnchanged,
                               .start = &zeroStart,
                               .cue = stage::nonSpellCue(3),
                               .end = &stage::endNonSpell};
// Vossa's cards: 70 seconds, their own bar only in spell practice, her cut-in.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kVossa,
                           .start = &cardZeroStart,
                           .end = &stage::endCard};

// Half as long as the boss's opening; both also wait for the talk.
constexpr stage::Counted kMidOpening{.frames = 30, .waitsForTalk = true};
constexpr stage::Counted kOpening{.frames = 60, .waitsForTalk = true};
// A later non-spell brings her over 90 frames to (224, 166), or to the field's centre.
constexpr stage::Counted kHighEntry{.frames = 90, .move = {224, 166, 90}};
// Frames and move time are equal, so the entry lasts as long as the move. The saw squares need
// this place: their inner wheels are laid around the same point, 224, 240.
constexpr stage::Counted kCentreEntry{.frames = 90, .move = {224, 240, 90}};
// The mid-boss's last card waits (its timer held, a full bar of 750) before it is declared; in spell practice
// only 30 frames, and only there does it move in.
constexpr stage::Waiting kHopWait{
    .frames = 180,
    .move = {.x = 224, .y = 136, .frames = 180, .practiceOnly = true},
    .wait = {.frames = 180, .hp = 750, .practiceFrames = 30, .movesAfter = true}};

// Lap 2's stray rabbits: the non-spell's sound with the long charge.
constexpr stage::AttackCue kStrayCueLap2 = stage::shortSoundCardCue(3);
// Given by the rabbit card that ends the mid-boss fight on both laps. The count is written
// separately and must match the number of entries.
constexpr stage::Drops kLifeAndBomb{.items = {{ItemLife, 320, 180}, {ItemBomb, 128, 180}}, .itemCount = 2};

// The card names are the spell-card table's, so that practice, play and the records show one name.
constexpr const char* kStrayRabbits = "逃符「ストレイラビッツ」";
// Used by the phase 5 rows of both laps, which differ in bonus and record number but not in name.
constexpr const char* kThrillingSaw = "工具「ハラハラのこぎり」";
// Used by the phase 1 rows of both laps. The overdrive row runs the same zooming program under a
// name of its own.
constexpr const char* kExtensiveFilter = "暈符「エクステンシブフィルタ」";

// clang-format off
constexpr PhaseDef kPhases[] = {
    stage::row(kMidNonSpell, {.phase = 3, .hp = 700, .intro = kMidOpening, .start = &midNonSpellStart,
                              .attack = &warpRings}),
    stage::row(kMidCard, {.phase = 2, .bonus = 8000000, .name = kStrayRabbits, .record = 70,
                          .intro = stage::cardEntry(136), .start = &strayStart, .cue = stage::cardCue(3),
                          .attack = &strayRabbits}),
    stage::row(kMidCard, {.phase = 1, .bonus = 8200000, .name = "兎符「野生の白兎」", .record = 71,
                          .intro = kHopWait, .start = &hopStart, .cue = stage::cardCue(4),
                          .attack = &hoppingRabbits, .end = &stage::endLastCard, .drops = kLifeAndBomb}),
    stage::row(kNonSpell, {.phase = 8, .hp = 700, .bonus = 0, .intro = kOpening, .start = &bandStart,
                           .attack = &sawBands}),
    stage::row(kCard, {.phase = 7, .hp = 900, .bonus = 8400000, .name = "兵器「二値論理爆弾」", .record = 72,
                       .intro = stage::cardEntry(240), .attack = &logicBombs}),
    stage::row(kNonSpell, {.phase = 6, .hp = 700, .intro = kHighEntry, .attack = &sawWheels}),
    stage::row(kCard, {.phase = 5, .hp = 1100, .bonus = 8600000, .name = kThrillingSaw, .record = 73,
                       .intro = stage::cardEntry(112), .attack = &giantSawCard}),
    stage::row(kNonSpell, {.phase = 4, .hp = 700, .intro = kCentreEntry, .attack = &sawSquares}),
    // The soldering press ends twice: the baked, uncancellable bullets go too.
    stage::row(kCard, {.phase = 3, .hp = 1100, .bonus = 8800000, .name = "工具「弾幕接着熱鏝」", .record = 74,
                       .intro = stage::cardEntry(136), .cue = stage::cardCue(4), .attack = &solderingPress,
                       .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.phase = 2, .hp = 800, .intro = kHighEntry, .attack = &sawRails}),
    stage::row(kCard, {.phase = 1, .hp = 1200, .bonus = 9000000, .name = kExtensiveFilter, .record = 75,
                       .intro = stage::cardEntry(240), .start = &stage::plainPoseCounterCleared,
                       .attack = &extensiveFilter, .end = &stage::endLastCard}),

    stage::row(kMidNonSpell, {.lap2 = true, .phase = 3, .hp = 1000, .intro = kMidOpening,
                              .start = &midNonSpellStart, .attack = &warpRings}),
    stage::row(kMidCard, {.lap2 = true, .phase = 2, .bonus = 10000000, .name = kStrayRabbits, .record = 76,
                          .intro = stage::cardEntry(136), .start = &strayStart, .cue = kStrayCueLap2,
                          .attack = &strayRabbits}),
    // The same bonus as lap 1's, as the game has it.
    stage::row(kMidCard, {.lap2 = true, .phase = 1, .bonus = 8200000,
                          .name = "兎符「ワイルドラビットカーペット」", .record = 77, .intro = kHopWait,
                          .start = &hopStart, .cue = stage::cardCue(4), .attack = &hoppingRabbits,
                          .end = &stage::endLastCard, .drops = kLifeAndBomb}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .hp = 700, .bonus = 0, .intro = kOpening,
                           .start = &bandStart, .attack = &sawBands}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .hp = 900, .bonus = 10400000,
                       .name = "兵器「カラフルロジックボム」", .record = 78, .intro = stage::cardEntry(240),
                       .attack = &logicBombs}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 700, .intro = kHighEntry, .attack = &sawWheels}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 1100, .bonus = 10600000, .name = kThrillingSaw,
                       .record = 79, .intro = stage::cardEntry(112), .attack = &giantSawCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 700, .intro = kCentreEntry,
                           .attack = &sawSquares}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 1100, .bonus = 10800000,
                       .name = "熱符「ソルダリングアイロン」", .record = 80, .intro = stage::cardEntry(136),
                       .cue = stage::cardCue(4), .attack = &solderingPress, .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 800, .intro = kHighEntry, .attack = &sawRails}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1000, .bonus = 11000000, .name = kExtensiveFilter,
                       .record = 81, .intro = stage::cardEntry(240), .start = &stage::plainPoseCounterCleared,
                       .attack = &extensiveFilter, .end = &stage::endLastCard}),
    // The overdrive card (spell practice only).
    stage::row({.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                .bar = stage::kCardBarAlways, .name = "「オブストラクションフィルタ」", .record = 156,
                .cutIn = kOverdrivePortrait, .intro = stage::cardEntryStaysInvulnerable(240),
                .start = &stage::plainPoseCounterCleared, .attack = &obstructionFilter,
                .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    // A view of a constant array that lives as long as the program, so callers may keep it.
    return kPhases;
}

void bossBattle(BossManager& b) {
    // Runs on the same array that phaseTable hands out, so whoever reads the table sees the values
    // that are played.
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage11
