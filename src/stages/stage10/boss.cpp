// Stage type 10's battles on the phase runner: the mid-boss "Devazuzu" in three non-spells of swaying rings,
// and Stripewell Tigrane in seven phases a lap (three laser non-spells, four cards) and the overdrive card.
// Her last card waits undeclared (a full bar of 750, its clock held) before it declares and moves in; the
// first lap's third card ends twice. Random draws stay one per statement in the order below: replays depend
// on it.
#include "core/boss.h"

#include <cmath>
#include <span>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

using stage::PhaseDef;

// ---------------------------------------------------------------------------------------------------------
// The mid-boss: rings of small bullets from a circle of radius 20, aimed once at attack frame 60 and swaying
// around that aim; they speed up by 0.1 a volley to 5. work: 0 speed bonus, 1 aim, 2 sway, 3 sway phase
// (phases 3 and 2) or fire-rate toggle (phase 1), 4 sway phase (phase 1).

void midRing(const BossManager& b, const char* key, int colour, int count, int step, double angle) {
    shotManager.addBulletRing({.image = pictureManager.getHandle(key),
                               .colour = colour,
                               .count = count,
                               .angleStep = step,
                               .x = b.x,
                               .y = b.y,
                               .speed = b.work[0] + 2,
                               .angle = angle,
                               .fadeFrames = 2,
                               .hitRadius = 3,
                               .grazeRadius = 4.5,
                               .spawnAngle = angle,
                               .spawnRadius = 20});
}

void speedUp(BossManager& b) {
    if (b.work[0] < 3) b.work[0] += 0.1;
}

// Phases 3 and 2: a volley every other frame from frame 62; phase 2 adds a red ring turning the other way.
void swayingRings(BossManager& b, const PhaseDef& p) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    b.spriteMode = 6;
    if (t == 60) w[1] = aimDegrees(b);
    if (t > 60 && t % 2 == 0) {
        soundManager.playSe<"SHOT">();
        if (p.phasesLeft == 3) {
            midRing(b, "DANGANW", 9, perLap(two, 15, 18), perLap(two, 24, 20), w[1] + w[2]);
        } else {
            midRing(b, "DANGANW", 9, perLap(two, 8, 9), perLap(two, 45, 40), w[1] + w[2]);
            if (t % perLap(two, 16, 10) == 0)
                midRing(b, "DANGANR", 0, perLap(two, 8, 9), perLap(two, 45, 40), w[1] - w[2]);
        }
        speedUp(b);
        if (t > 180) {
            w[2] = perLap(two, 30 * std::sin(w[3] * kDegToRad), 30 * std::sin(-1.5 * w[3] * kDegToRad));
            w[3] += 2;
        }
    }
    b.phaseFrame += 1;
}

// Phase 1: bursts every other frame and slow streams (every 10 frames, lap 2: 5) in turn, switching every 30
// (15) frames from frame 0; blue and red rings swaying apart.
void burstRings(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    b.spriteMode = 6;
    if (t == 60) w[1] = aimDegrees(b);
    const int period = w[3] != 0 ? 2 : perLap(two, 10, 5);
    if (t > 60 && t % period == 0) {
        soundManager.playSe<"SHOT">();
        midRing(b, "DANGANB", 5, perLap(two, 8, 9), perLap(two, 45, 40), w[2] + w[1]);
        midRing(b, "DANGANR", 0, perLap(two, 8, 9), perLap(two, 45, 40), w[1] - w[2]);
        speedUp(b);
    }
    if (t > 180) {
        w[2] = perLap(two, 30 * std::sin(w[4] * kDegToRad), 37.5 * std::sin(-1.5 * w[4] * kDegToRad));
        w[4] += 1;
    }
    if (t % perLap(two, 30, 15) == 0) w[3] = w[3] == 0 ? 1 : 0;
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Lasers and rings of the boss.

struct Beam {
    const char* kind;
    const char* key;
    int colour;
    double speed, speedLimit, angle, turnLimit, turn, acceleration;
    int intParam = 0;
};

// A fan of harmful narrow beams of 20 segments from the boss.
void beamFan(const BossManager& b, const Beam& m, int count, int step) {
    shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.getHandle(m.key),
                                                 .colour = m.colour,
                                                 .intParam = m.intParam,
                                                 .count = count,
                                                 .angleStep = step,
                                                 .headX = b.x,
                                                 .headY = b.y,
                                                 .speed = m.speed,
                                                 .speedLimit = m.speedLimit,
                                                 .angle = m.angle,
                                                 .turnRateLimit = m.turnLimit,
                                                 .turnRateStep = m.turn,
                                                 .acceleration = m.acceleration,
                                                 .kind = m.kind});
}

// A fan of big purple spinning bullets from the boss.
void orbFan(const BossManager& b, int count, int step, double speed, double limit, double acceleration,
            double angle, double turnLimit = 0, double turn = 0) {
    shotManager.addBulletFan({.image = pictureManager.handle<"TYUUDANPU">(),
                              .colour = 7,
                              .additive = true,
                              .spinSprite = true,
                              .spinSpeed = 150,
                              .count = count,
                              .angleStep = step,
                              .x = b.x,
                              .y = b.y,
                              .speed = speed,
                              .speedLimit = limit,
                              .angle = angle,
                              .turnLimit = turnLimit,
                              .fadeFrames = 15,
                              .angularVelocity = turn,
                              .acceleration = acceleration,
                              .hitRadius = 5,
                              .grazeRadius = 7.5});
}

// The cycle of a non-spell: after `wanderFrom` the boss drifts toward the player; once past `restartAfter`
// and still, the cycle (and its charge) starts again. True when it did.
bool cycle(BossManager& b, int wanderFrom, int restartAfter) {
    b.phaseFrame += 1;
    if (b.phaseFrame > wanderFrom) b.wanderTowardPlayer(1.5, 30);
    if (b.phaseFrame > restartAfter && !b.moving) {
        b.attackCuePlayed = false;
        b.phaseFrame = 0;
        return true;
    }
    return false;
}

// Phase 7: curling beams both ways, snaking beams, a ring of big bullets; a 320-frame cycle. work: 0 the
// cycle's base angle.
void curlingBeams(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"BLASER">();
        w[0] = randomInt(360);
        if (!two) {
            beamFan(b, {"BOSSN1", "HLASERY", 2, 2.5, 8, w[0], 90, 3, 0.1}, 20, 18);
        } else {
            beamFan(b, {"BOSSN1", "HLASERY", 2, 3, 8, w[0], 90, 3, 0.1}, 12, 30);
            beamFan(b, {"BOSSN1", "HLASERY", 2, 4, 8, w[0] + 18, -90, -3, 0.1}, 12, 30);
        }
    }
    if (t == 180) {
        soundManager.playSe<"BLASER">();
        const int n = perLap(two, 6, 10);
        const int step = perLap(two, 60, 36);
        const double speed = perLap(two, 3, 3.5);
        beamFan(b, {"BOSSN1-2", "HLASERR", 0, speed, 8, w[0], 0, 0, 0.1, 0}, n, step);
        beamFan(b, {"BOSSN1-2", "HLASERR", 0, speed, 8, w[0] + perLap(two, 30, 18), 0, 0, 0.1, 1}, n, step);
    }
    if (t == 210) {
        soundManager.playSe<"BLASER">();
        if (!two) {
            beamFan(b, {"BOSSN1", "HLASERY", 2, 3.5, 8, w[0] + 18, -90, -3, 0.1}, 20, 18);
        } else {
            beamFan(b, {"BOSSN1", "HLASERY", 2, 3, 8, w[0] + 18, -90, -3, 0.1}, 12, 30);
            beamFan(b, {"BOSSN1", "HLASERY", 2, 4, 8, w[0] + 18, 90, 3, 0.1}, 12, 30);
        }
    }
    if (t == 270) {
        soundManager.playSe<"SHOT">();
        if (!two) {
            const int a = randomInt(360);
            orbFan(b, 24, 15, 1, 4, 0.05, a);
        } else {
            for (int i = 0; i < 5; ++i) {
                const int a = randomInt(360);
                orbFan(b, 36, 10, 1 + 0.5 * i, 5, 0.025, a);
            }
        }
    }
    cycle(b, 299, 320);
}

// Phase 5: beams that curl up to their limit and then back; the limits swap every cycle. work: 0 the cycle's
// base angle, 1 the side, 2 the turn of the next ring (lap 2).
void reversingBeams(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    const bool side = w[1] != 0;
    if (!two) {
        if (t == 120) {
            soundManager.playSe<"BLASER">();
            w[0] = randomInt(360);
            beamFan(b, {"BOSSN2", "HLASERY", 2, 2.5, 8, w[0], side ? 270.0 : 180.0, 3, 0.05}, 15, 24);
        }
        if (t == 210) {
            soundManager.playSe<"BLASER">();
            beamFan(b, {"BOSSN2", "HLASERY", 2, 3.5, 8, w[0] + 18, side ? -180.0 : -270.0, -3, 0.05}, 15, 24);
        }
        if (t == 270) {
            soundManager.playSe<"SHOT">();
            const int a = randomInt(360);
            orbFan(b, 18, 20, 1, 4, 0.05, a, 9999, 0.75);
        }
    } else {
        if (t == 120 || t == 180) {
            soundManager.playSe<"BLASER">();
            w[0] = randomInt(360);
            beamFan(
                b,
                {"BOSSN2", "HLASERY", 2, 2.5, 8, t == 120 ? w[0] : w[0] + 15, side ? 270.0 : 180.0, 3, 0.05},
                15, 24);
        }
        if (t == 150 || t == 210) {
            soundManager.playSe<"BLASER">();
            beamFan(b,
                    {"BOSSN2", "HLASERY", 2, 3.5, 8, t == 150 ? w[0] + 7.5 : w[0] + 22.5,
                     side ? -180.0 : -270.0, -3, 0.05},
                    15, 24);
        }
        if (t > 250 && t < 326 && t % 15 == 0) {
            soundManager.playSe<"SHOT">();
            const int a = randomInt(360);
            const bool left = w[2] == 0;
            orbFan(b, 15, 24, 1, 4, 0.05, a, left ? 9999 : -9999, left ? 0.75 : -0.75);
            w[2] = left ? 1 : 0;
        }
    }
    if (cycle(b, perLap(two, 299, 354), perLap(two, 320, 360))) w[1] = w[1] == 0 ? 1 : 0;
}

// Phase 3: four spiralling beams (lap 2: each with its opposite) every 30 frames, turned 35 degrees further
// each time, and rings of big bullets that slow down. work: 0 base angle, 1 the rotation.
void spiralBeams(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t > 60 && t % 30 == 0) {
        soundManager.playSe<"BLASER">();
        const Beam beams[] = {
            {"BOSSN3", "HLASERPU", 7, 2.5, 8, w[0] + w[1], 9999, 2, 0.25},
            {"BOSSN3", "HLASERG", 3, 2.5, 8, w[0] + 90 + w[1], -9999, -2, 0.25},
            {"BOSSN3", "HLASERPI", 8, 4, 8, w[0] + 180 + w[1], -9999, -2, 0.25},
            {"BOSSN3", "HLASERLB", 4, 4, 8, w[0] + 270 + w[1], 9999, 2, 0.25},
        };
        for (const Beam& m : beams) beamFan(b, m, perLap(two, 1, 2), perLap(two, 0, 180));
        w[1] += 35;
    }
    if (t > 60 && t % perLap(two, 120, 60) == 0) {
        soundManager.playSe<"SHOT">();
        const int a = randomInt(360);
        orbFan(b, perLap(two, 20, 45), perLap(two, 18, 8), 4, 1, -0.05, a);
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The cards.

// A still warning line (harmless, uncancellable) of `segments` segments and a strip 40 wide.
LaserParams warningLine(const char* kind, const char* key, int colour, int intParam, int segments, double x,
                        double y, double angle) {
    return stage::ThinLine{.image = pictureManager.getHandle(key),
                           .colour = colour,
                           .intParam = intParam,
                           .segmentCount = segments,
                           .stripWidth = 40,
                           .headX = x,
                           .headY = y,
                           .angle = angle,
                           .kind = kind};
}

void beamRoot(const char* key, double x, double y, double angle) {
    effectManager.addEffect(pictureManager.getHandle(key), 7, 0, x, y, "HOTOROOT", angle);
}

// The curtain beams of the third card and the overdrive: a root and its warning line, vertical (from the top
// edge at x) or horizontal (from the left edge at y).
void curtainColumn(const char* rootKey, const char* key, int colour, double x, double rootY, double root) {
    beamRoot(rootKey, x, rootY, root);
    shotManager.addLaser(warningLine("HOUTOUL2", key, colour, 0, 80, x, 16, 90));
}
void curtainRow(const char* rootKey, const char* key, int colour, double y, double rootX, double root) {
    beamRoot(rootKey, rootX, y, root);
    shotManager.addLaser(warningLine("HOUTOUL2", key, colour, 1, 80, 32, y, 0));
}
constexpr double kRootDown = 3.1415927410125732;
constexpr double kRootRight = 1.5707963705062866;

// Card 1: eight pagoda beams around the player's direction every 180 frames (blue and red in turn, each with
// its eight roots), and tiger beams every 120 frames curling back from behind. work: 0 the colour, 1 the
// turn, 2 the tigers' angle.
void pagodaAndTigers(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t > 120 && t % 180 == 0) {
        soundManager.playSe<"BVUN">();
        const double a = aimDegrees(b);
        const bool blue = w[0] == 0;
        const double first = blue ? a - 22.5 : a;
        for (int k = 0; k < 8; ++k) {
            const double bk = first + 45 * k;
            beamRoot(blue ? "HROOTB" : "HROOTR", b.x + 96 * std::cos(bk * kDegToRad),
                     b.y + 96 * std::sin(bk * kDegToRad), (bk + 90) * kDegToRad);
        }
        shotManager.addLaserFan(
            stage::ThinLineFan{.image = pictureManager.getHandle(blue ? "HOUTOUB" : "HOUTOUR"),
                               .colour = blue ? 5 : 0,
                               .intParam = blue ? 0 : 1,
                               .segmentCount = 45,
                               .stripWidth = 40,
                               .count = 8,
                               .angleStep = 45,
                               .headX = b.x,
                               .headY = b.y,
                               .angle = first,
                               .kind = "HOUTOUL"});
        w[0] = blue ? 1 : 0;
    }
    if (t > 120 && t % 120 == 0) {
        soundManager.playSe<"BLASER">();
        const double a = aimDegrees(b);
        w[2] = a + 150 + randomInt(60);
        const bool left = w[1] != 0;
        const int n = perLap(two, 3, 4);
        for (int i = 0; i < n; ++i) {
            const double speed = perLap(two, 1 + 2 * i, 1 + 1.5 * i);
            shotManager.addLaser(stage::NarrowBeam{.image = pictureManager.handle<"HLASERY">(),
                                                   .colour = 2,
                                                   .headX = b.x,
                                                   .headY = b.y,
                                                   .speed = speed,
                                                   .speedLimit = 8,
                                                   .angle = w[2],
                                                   .turnRateLimit = left ? 9999.0 : -9999.0,
                                                   .turnRateStep = left ? 3.0 : -3.0,
                                                   .acceleration = 0.05,
                                                   .kind = "TIGER"});
        }
        w[1] = left ? 0 : 1;
    }
    b.phaseFrame += 1;
}

// Card 2, lap 1: two white fans spiral out from the centre into rings circling both ways; beams every 120
// frames break on them. work: 0 the fans' angle.
void raysAndRings(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int t = b.phaseFrame;
    auto whiteFan = [&b](double speed, double angle, int side) {
        shotManager.addBulletFan({.uncancellable = true,
                                  .image = pictureManager.handle<"TYUUDANW">(),
                                  .colour = 9,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .intParam = side,
                                  .count = 8,
                                  .angleStep = 45,
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = speed,
                                  .speedLimit = 0,
                                  .angle = angle,
                                  .fadeFrames = 10,
                                  .acceleration = -0.05,
                                  .hitRadius = 5,
                                  .grazeRadius = 7.5,
                                  .kind = "KOUTEN"});
    };
    if (t == 120) {
        soundManager.playSe<"SHOT">();
        w[0] = randomInt(360);
        whiteFan(3.5, w[0], 0);
    }
    if (t == 150) {
        soundManager.playSe<"SHOT">();
        w[0] = randomInt(360);
        whiteFan(2.5, w[0] + 10, 1);
    }
    if (t > 180 && t % 120 == 0) {
        soundManager.playSe<"BLASER">();
        shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"BLASERY">(),
                                                     .colour = 2,
                                                     .segmentCount = 60,
                                                     .count = 8,
                                                     .angleStep = 45,
                                                     .headX = b.x,
                                                     .headY = b.y,
                                                     .speed = 4,
                                                     .angle = aimDegrees(b),
                                                     .kind = "TRAY"});
    }
    b.phaseFrame += 1;
}

// Card 2, lap 2: two still orbs beside the boss, moving and still borders, and fans of beams from the boss
// and the orbs that bend at the borders. work: 0 base aim, 1 spread of the side fans, 2 the borders' swing.
void bendingRays(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t >= 120) w[kBorderWork] = static_cast<double>(std::sin(static_cast<float>(t) * kDegToRadF) * 84.0f);
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        for (double x : {b.x - 96, b.x + 96})
            shotManager.addBullet({.uncancellable = true,
                                   .image = pictureManager.handle<"SHINREIW">(),
                                   .colour = 9,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .x = x,
                                   .y = b.y,
                                   .speed = 0,
                                   .speedLimit = 0,
                                   .angle = 0,
                                   .fadeFrames = 30,
                                   .hitRadius = 14,
                                   .grazeRadius = 21});
        effectManager.addEffect(0, 8, 0, 0.0, 128.0, "BORDOR", 0);
        effectManager.addEffect(0, 8, 0, 0.0, 352.0, "BORDOR", 0);
        effectManager.addEffect(0, 8, 0, 0.0, 128.0, "BORDOR", 1);
        effectManager.addEffect(0, 8, 0, 0.0, 352.0, "BORDOR", 1);
        effectManager.addEffect(0, 8, 0, 0.0, 128.0, "BORDORFIXED", 0);
        effectManager.addEffect(0, 8, 0, 0.0, 352.0, "BORDORFIXED", 0);
        w[0] = aimDegrees(b);
    }
    if (t > 180 && t % 90 == 0) {
        soundManager.playSe<"BLASER">();
        auto beamFan = [&b](double x, double angle) {
            shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"BLASERY">(),
                                                         .colour = 2,
                                                         .segmentCount = 30,
                                                         .count = 4,
                                                         .angleStep = 90,
                                                         .headX = x,
                                                         .headY = b.y,
                                                         .speed = 4.5,
                                                         .angle = angle,
                                                         .kind = "WRAY"});
        };
        beamFan(b.x, aimDegrees(b));
        beamFan(b.x - 96, w[0] + w[1]);
        beamFan(b.x + 96, w[0] - w[1]);
        w[1] += 27.5;
    }
    b.phaseFrame += 1;
}

// Card 3: curtains of beams, a column or a row in turn (lap 2: both each cycle, over a wider range), one per
// wander cycle. work: 0 the position, 1 the turn (lap 1).
void curtains(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    if (b.phaseFrame == 120) {
        soundManager.playSe<"BVUN">();
        if (lap2()) {
            w[0] = 64 + randomInt(320);
            curtainColumn("HROOTY", "HOUTOUY", 2, w[0], 102, kRootDown);
            w[0] = 48 + randomInt(384);
            curtainRow("HROOTY", "HOUTOUY", 2, w[0], 118, kRootRight);
        } else if (w[1] == 0) {
            w[0] = 128 + randomInt(192);
            curtainColumn("HROOTY", "HOUTOUY", 2, w[0], 102, kRootDown);
        } else {
            w[0] = 112 + randomInt(256);
            curtainRow("HROOTY", "HOUTOUY", 2, w[0], 118, kRootRight);
        }
        if (!lap2()) w[1] = w[1] == 0 ? 1 : 0;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 419) b.wanderTowardPlayer(1.5, 30);
    if (b.phaseFrame > 430 && !b.moving) b.phaseFrame = 120;
}

// The last card: the sphere grows around the field centre and sheds rings of big bullets from its surface;
// fans of bullets and beams swing along its turning diameters; in lap 2 it breathes from frame 901. work: 0
// radius, 1 beams' base angle, 2 ring angle, 3 aim, 4 fan rotation, 5 fan turn, 6 breath, 7 beam volleys.
void sphereCard(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    b.invulnerable = false;
    if (t > 119 && t < 180) w[kSphereWork] += perLap(two, 3.7, 2.8);
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SPHERE", 0);
    }
    if (t == 150) stage::longCharge<"CONS">(b);
    if (t > 240 && t % 2 == 0) {
        w[2] = randomInt(360);
        shotManager.addBulletRing({.image = pictureManager.handle<"SHINREIPI">(),
                                   .colour = 8,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .count = 40,
                                   .angleStep = 9,
                                   .x = 224,
                                   .y = 240,
                                   .speed = 6,
                                   .angle = w[2],
                                   .fadeFrames = 1,
                                   .hitRadius = 14,
                                   .grazeRadius = 21,
                                   .spawnAngle = w[2],
                                   .spawnRadius = w[kSphereWork] + 10});
    }
    if (t == 240) w[3] = aimDegrees(b);
    if (t > 240 && t < 841 && t % 60 == 0) {
        soundManager.playSe<"SHOT">();
        shotManager.addBulletFan({.uncancellable = true,
                                  .image = pictureManager.handle<"WAKUDANPI">(),
                                  .colour = 8,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .count = perLap(two, 6, 10),
                                  .angleStep = perLap(two, 60, 36),
                                  .x = 224,
                                  .y = 240,
                                  .speed = 1.5,
                                  .angle = w[3] + w[4],
                                  .fadeFrames = 10,
                                  .angularVelocity = w[5] == 0 ? 0.2 : -0.2,
                                  .hitRadius = 3.5,
                                  .grazeRadius = 5.25,
                                  .kind = "SPHERE"});
        w[4] += 17.5;
        w[5] = w[5] == 0 ? 1 : 0;
    }
    if (t == 540) w[1] = randomInt(360);
    if (t > 539 && t < 750 && t % 120 == 0) {
        soundManager.playSe<"BLASER">();
        const bool first = w[7] == 0;
        shotManager.addLaserFan(
            stage::NarrowBeamFan{.uncancellable = true,
                                 .image = pictureManager.getHandle(perLap(two, "HLASERG", "HLASERLB")),
                                 .colour = perLap(two, 3, 4),
                                 .segmentCount = 30,
                                 .count = perLap(two, 3, 4),
                                 .angleStep = perLap(two, 120, 90),
                                 .headX = 224,
                                 .headY = 240,
                                 .speed = 1,
                                 .speedLimit = 3,
                                 .angle = first ? w[1] : w[1] + perLap(two, 60, 45),
                                 .turnRateStep = first ? 0.5 : -0.5,
                                 .acceleration = 0.025,
                                 .kind = "SPHERE"});
        w[7] += 1;
    }
    if (two && t > 900) {
        w[kSphereWork] = 168 + 50 * std::sin(w[6] * kDegToRad);
        w[6] += 1;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 1079) b.wanderTowardPlayer(1.5, 30);
    if (b.phaseFrame > 1090 && !b.moving) b.phaseFrame = 900;
}

// The overdrive card: a beam on the player's column or row every 90 frames, pink columns and yellow rows in
// turn, their roots by the top, the left, the bottom and the right edge in turn. It cannot be hurt until its
// first beam.
void rapidCurtains(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    const double px = playerManager.getX();
    const double py = playerManager.getY();
    if (t == 120) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        curtainColumn("HROOTPI", "HOUTOUPI", 8, px, 102, kRootDown);
    }
    if (t == 210) {
        soundManager.playSe<"BVUN">();
        curtainRow("HROOTY", "HOUTOUY", 2, py, 118, kRootRight);
    }
    if (t == 300) {
        soundManager.playSe<"BVUN">();
        curtainColumn("HROOTPI", "HOUTOUPI", 8, px, 378, 0);
    }
    if (t == 390) {
        soundManager.playSe<"BVUN">();
        curtainRow("HROOTY", "HOUTOUY", 2, py, 330, 4.71238899230957);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 430) b.phaseFrame = 70;
}

// ---------------------------------------------------------------------------------------------------------
// The phase table.

constexpr stage::Radii kMidRadii{45, 100};
constexpr stage::CutIn kPortrait{.key = "TIGRANEPIC"};

// The last phase explodes and leaves 40 score items around (164..284, 180..300), a life and a connect item,
// after everything else of its end.
constexpr stage::Drops kMidBossDrops{.scatter = {40, 120, 164, 180},
                                     .items = {{ItemLife, 224, 210}, {ItemConnect, 224, 150}},
                                     .itemCount = 2,
                                     .afterExplosion = true};

// The mid-boss's phases: 600 points and 40 seconds on its own bar, in its wandering pose through the intros
// and the plain pose through the attacks.
constexpr stage::Row kMidPhase{.kind = "MIDDLE",
                               .hp = 600,
                               .seconds = 40,
                               .bar = stage::kMidBossBar,
                               .radii = kMidRadii,
                               .start = &stage::plainPose,
                               .end = &stage::endNonSpell};
// The non-spells: 900 points; the later ones pass the bonus on.
constexpr stage::Row kNonSpell{.hp = 900,
                               .seconds = 40,
                               .bonus = stage::kBonusUnchanged,
                               .cue = stage::nonSpellCue(3),
                               .end = &stage::endNonSpell};
// Cards 1 to 3: 70 seconds, their own bar only in spell practice, her cut-in.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .cue = stage::cardCue(4),
                           .end = &stage::endCard};
// The last card: undeclared with a full bar of 750 and its clock held for 180 frames (30 in practice, where
// she starts off the field), then declared, moving in over 120 frames before the attack.
constexpr stage::Row kLastCard{
    .hp = 1875,
    .seconds = 70,
    .bar = stage::kCardBarAlways,
    .cutIn = kPortrait,
    .intro = stage::Waiting{.frames = 120,
                            .move = {224, 136, 120},
                            .wait = {.frames = 180, .hp = 750, .practiceFrames = 30, .movesAfter = true}},
    .cue = stage::cardCue(4),
    .attack = &sphereCard,
    .end = &stage::endLastCard};

constexpr stage::Counted kMidEntry{
    .frames = 60, .move = {224, 136, 60}, .place = {224, -200}, .beat = &stage::midBossPose};
constexpr stage::Counted kMidIntro{.frames = 60, .beat = &stage::midBossPose};
constexpr stage::Counted kOpening{.frames = 60, .waitsForTalk = true};
constexpr stage::Counted kAfterCard{.frames = 90, .move = {224, 166, 90}};

// The card names are the spell-card table's, so that practice, play and the records show one name.
constexpr const char* kPermeatingPurge = "浄符「浸透する瀰漫粛清」";

// clang-format off
constexpr PhaseDef kPhases[] = {
    stage::row(kMidPhase, {.phase = 3, .intro = kMidEntry, .attack = &swayingRings}),
    stage::row(kMidPhase, {.phase = 2, .intro = kMidIntro, .attack = &swayingRings}),
    stage::row(kMidPhase, {.phase = 1, .intro = kMidIntro, .attack = &burstRings, .end = &stage::endExplosion,
                           .drops = kMidBossDrops}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 3, .intro = kMidEntry, .attack = &swayingRings}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 2, .intro = kMidIntro, .attack = &swayingRings}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 1, .intro = kMidIntro, .attack = &burstRings,
                           .end = &stage::endExplosion, .drops = kMidBossDrops}),

    stage::row(kNonSpell, {.phase = 7, .bonus = 0, .intro = kOpening, .attack = &curlingBeams}),
    stage::row(kCard, {.phase = 6, .hp = 1000, .bonus = 5200000, .name = "光符「宝塔を以て竜虎相打つ」",
                       .record = 62, .intro = stage::cardEntry(240), .attack = &pagodaAndTigers}),
    stage::row(kNonSpell, {.phase = 5, .intro = kAfterCard, .attack = &reversingBeams}),
    stage::row(kCard, {.phase = 4, .hp = 1000, .bonus = 5400000, .name = "粒光「レイ・ディスパーション」",
                       .record = 63, .intro = stage::cardEntry(240), .attack = &raysAndRings}),
    stage::row(kNonSpell, {.phase = 3, .intro = kAfterCard, .start = &stage::randomDirection,
                           .attack = &spiralBeams}),
    stage::row(kCard, {.phase = 2, .hp = 1250, .bonus = 5750000, .name = kPermeatingPurge, .record = 64,
                       .intro = stage::cardEntry(136), .attack = &curtains, .end = &stage::endCardTwice}),
    stage::row(kLastCard, {.phase = 1, .bonus = 6000000, .name = "「法力天球体」", .record = 65}),

    stage::row(kNonSpell, {.lap2 = true, .phase = 7, .seconds = 99, .bonus = 0, .intro = kOpening,
                           .attack = &curlingBeams}),
    stage::row(kCard, {.lap2 = true, .phase = 6, .hp = 1000, .bonus = 7200000,
                       .name = "眩符「為虎添翼と成す宝塔」", .record = 66, .intro = stage::cardEntry(240),
                       .attack = &pagodaAndTigers}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .intro = kAfterCard, .attack = &reversingBeams}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 1000, .bonus = 7400000,
                       .name = "波光「レイ・リフラクション」", .record = 67, .intro = stage::cardEntry(240),
                       .attack = &bendingRays}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .intro = kAfterCard, .start = &stage::randomDirection,
                           .attack = &spiralBeams}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 1250, .bonus = 7750000, .name = kPermeatingPurge,
                       .record = 68, .intro = stage::cardEntry(136), .attack = &curtains}),
    stage::row(kLastCard, {.lap2 = true, .phase = 1, .bonus = 8000000,
                           .name = "「ピュリフィケイションオーブ」", .record = 69}),
    // The overdrive card (spell practice only); it stays untouchable until its first beam.
    stage::row({.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                .bar = stage::kCardBarAlways, .name = "「ラピッドプレスティージ」", .record = 155,
                .cutIn = stage::CutIn{.file = kOverdriveCutIn},
                .intro = stage::cardEntryStaysInvulnerable(136),
                .cue = stage::cardCue(4), .attack = &rapidCurtains, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage10
