// Cravvet's camera heads: flying copies of her head that watch the player with a sight (a cone, a beam or a
// circle). While the player is in sight a gauge fills; a full gauge (100) ends the play at once: "BAN", the
// play stopped and the field painted red. Heads also block the player's shots, and some fire bullets and
// lasers of their own. Also the talk's music cross-fade from the boss's first theme to her second.
//
// Sights, gauges and sprites are drawn on paused passes too; everything else moves only while the play runs,
// asked afresh at each step: the pass that fills a gauge stops the play, and moves no more from there on.
#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage14/objects.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

using fx::playRuns;
using fx::T;

// The single-precision full and half turns the heads wrap their angles with.
constexpr double kThreeHalfTurns = 9.42477798461914;
constexpr double kQuarterTurnWindow = 0.7853981852531433;

// The bearing to the player in radians, wrapped into [0, 2 pi).
double wrappedBearing(const Effect& e) {
    const double b = stage::aimRadians(e);
    return b < 0 ? kThreeHalfTurns - (kPi - b) : b;
}

// A full gauge stays full and stops the play.
void fullGauge(double& gauge) {
    if (gauge < 100) return;
    gauge = 100;
    soundManager.playSe<"BAN">(1.0);
    pauseManager.stop();
}

// While the gauge is full the field is red.
void redField(double gauge) {
    if (gauge == 100) DrawRectangleShape(32, 16, 416, 464, PackScreenColour(255, 0, 0), 1);
}

void sightBlend(int alpha, double seen) {
    ChooseBlendMode(KitBlendAlpha, alpha);
    if (seen == 1.0)
        SetDrawTint(255, 0, 0);
    else
        SetDrawTint(128, 255, 128);
}
void sightDone() {
    fx::resetBlend();
    fx::resetTint();
}

void gaugeText(double gauge) {
    drawCount(gauge, 100, 55);
}

// Every ordinary player shot within 30 pixels is destroyed.
void blockShots(const Effect& e) {
    for (PlayerShot& s : playerShotManager.shots) {
        if (s.behaviour == PlayerShotKind::LightH) continue;
        const double dx = s.x - e.x, dy = s.y - e.y;
        if (dx * dx + dy * dy >= 900) continue;
        soundManager.playSe<"PROTECT">(1.0);
        effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, s.x, s.y, "SHOTEFFECT", 0.0);
        s.setDead();
    }
}

void animate(Effect& e) {
    e.frame += 1;
    if (e.frame % 15 == 0) e.cell += 1;
}

// The last of a pass's moves, unless the pass filled a gauge and so stopped the play.
void blockAndAnimate(Effect& e) {
    if (!playRuns()) return;
    blockShots(e);
    animate(e);
}

// The sprite row of a direction in degrees (row 0 looks down the screen).
int rowOf(double d) {
    constexpr double kLimits[8] = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5};
    constexpr int kRows[9] = {192, 224, 0, 32, 64, 96, 128, 160, 192};
    int i = 0;
    while (i < 8 && !(d < kLimits[i])) ++i;
    return kRows[i];
}

void sprite(const Effect& e, int row) {
    int column = e.cell % 4;
    if (column == 3 && e.cell % 3 != 0) column = 1;
    DrawImageRegion(T(e.x - 17), T(e.y - 16), 32 * column, row, 32, 32, e.image, 1);
}

// The last of every pass: the sprite, the red field of a full gauge, and the end with the card.
void finish(Effect& e, int row, double gauge) {
    sprite(e, row);
    redField(gauge);
    if (!bossManager.isSpell) e.finished = true;
}

double& sharedGauge() {
    return bossManager.work[0];
}

// ---------------------------------------------------------------------------------------------------------
// The hunting heads ("HEAD1", "HEAD4"): they rise for 60 frames and from 120 glide toward the player for 180
// frames of every 241 on a sine speed curve, dropping standing bullets every third frame.

void glide(Effect& e, double b) {
    double* w = e.work;
    if (w[0] < 180) {
        e.x += std::cos(b) * w[1];
        e.y += std::sin(b) * w[1];
        w[1] = 1.5 * std::sin(w[0] * kDegToRad);
    }
    if (w[0] == 240) w[0] = w[1] = 0;
    w[0] += 1;
}

void standingTrail(const Effect& e, double b) {
    soundManager.playSe<"SHOT">(0.3);
    shotManager.addBullet({.image = pictureManager.handle<"DAENR">(),
                           .colour = 0,
                           .additive = true,
                           .intParam = 150,
                           .x = e.x,
                           .y = e.y,
                           .speed = static_cast<double>(e.frame),
                           .speedLimit = 4,
                           .angle = degreesOf(b),
                           .fadeFrames = 2,
                           .acceleration = 0.05,
                           .hitRadius = 5,
                           .grazeRadius = 7.5,
                           .kind = "TIME"});
}

// The hunting gauge: +0.3 a frame in sight, -0.1 out of it. True when the player is seen.
void huntingGauge(Effect& e, bool inSight) {
    double* w = e.work;
    if (!stage::playerExposed()) w[3] = 0;
    if (inSight) {
        w[3] += 0.3;
        w[5] = 1.0;
        fullGauge(w[3]);
    } else {
        w[3] = std::max(w[3] - 0.1, 0.0);
        w[5] = 0.0;
    }
}

// The beam of a head's laser: from 10 pixels beside its centre.
void headLaser(double x, double y, double angle) {
    shotManager.addLaser(stage::WideBeam{.image = pictureManager.handle<"BLASERR">(),
                                         .headX = x,
                                         .headY = y,
                                         .speed = 8,
                                         .angle = angle,
                                         .kind = "STRAIGHT"});
}

double gunX(const Effect& e, double b, double o) {
    return e.x + 10 * std::cos((degreesOf(b) - 90 + o) * kDegToRad);
}
double gunY(const Effect& e, double b, double o) {
    return e.y + 10 * std::sin((degreesOf(b) - 90 + o) * kDegToRad);
}

}  // namespace

// "HEAD1": a searchlight cone that turns toward the player half a degree a frame; curving sprays every
// fourth frame of the first second of every three. work: 0 glide step, 1 speed, 2 facing (degrees), 3 gauge,
// 4 sight radius, 5 seen.
void searchlightHead(Effect& e) {
    double* w = e.work;
    const bool runs = playRuns();
    const bool two = lap2();
    const double b = wrappedBearing(e);
    const double t = degreesOf(b);
    if (t > 270 && w[2] < 90) w[2] += 360;
    if (t < 90 && w[2] > 270) w[2] -= 360;
    if (e.frame > 120) {
        if (runs) {
            w[2] += t > w[2] ? 0.5 : -0.5;
            huntingGauge(
                e, w[4] * w[4] > stage::squaredDistanceToPlayer(e.x, e.y) && w[2] - 45 < t && t < w[2] + 45);
        }
        sightBlend(96, w[5]);
        DrawImageAngledAbout(T(e.x), T(e.y), 192, 0, perLap(two, 0.5, 1.0), (w[2] - 90) * kDegToRad,
                             pictureManager.handle<"SEARCH">(), 1);
        sightDone();
        gaugeText(w[3]);
    }
    if (playRuns()) {
        if (e.frame < 60) {
            e.y -= 1;
            w[2] = 90;
            w[3] = 0;
            w[4] = perLap(two, 96, 192);
        }
        if (e.frame > 120) glide(e, b);
        const bool card = bossManager.isSpell;
        if (card && e.frame > 120 && e.frame % 3 == 0) standingTrail(e, b);
        const int phase = e.frame % 180;
        if (card && e.frame > 120 && phase >= 1 && phase <= 59 && e.frame % 4 == 0) {
            soundManager.playSe<"BELL">(1.0);
            const double base = degreesOf(b) + 180 - 45;
            BulletParams p{.image = pictureManager.handle<"SYOUDANDB">(),
                           .colour = 6,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .x = e.x,
                           .y = e.y,
                           .speed = 3,
                           .speedLimit = perLap(two, -1.0, -1.5),
                           .fadeFrames = 2,
                           .acceleration = -0.05,
                           .hitRadius = 3.5,
                           .grazeRadius = 5.25};
            for (int n = 0; n < perLap(two, 1, 2); ++n) {
                p.angularVelocity = randomInt(50) / 100.0 - 0.5;
                p.angle = base + randomInt(90);
                p.turnLimit = -180;
                shotManager.addBullet(p);
                p.angularVelocity = 0.5 - randomInt(50) / 100.0;
                p.angle = base + randomInt(90);
                p.turnLimit = 180;
                shotManager.addBullet(p);
            }
        }
        blockShots(e);
        animate(e);
    }
    finish(e, e.frame < 120 ? 0 : rowOf(w[2]), w[3]);
}

namespace {

// The entry both circling heads share: up into the field (the gauge emptied), a laugh, then a slowing
// glide outwards along the orbit angle. work[3] holds the glide's speed.
void spreadOut(Effect& e, double& gauge) {
    double* w = e.work;
    if (e.frame < 60) {
        e.y -= 1;
        w[3] = 4.5;
        gauge = 0;
    }
    if (e.frame >= 120 && e.frame <= 179) {
        if (e.frame == 120) soundManager.playSe<"LAUGH">(1.0);
        w[3] = w[3] > 0 ? w[3] - 0.05 : 0;
        e.x += std::cos(e.doubleParam) * w[3];
        e.y += std::sin(e.doubleParam) * w[3];
    }
}

}  // namespace

// "HEAD2": five (nine) heads spread out, circle the centre, fire two lasers and freeze a search beam toward
// the player for two seconds of every six; one gauge in the boss's work[0]. work: 0 orbit radius, 1 cycle
// step, 2 beam facing less 90 (degrees), 3 spread or orbit speed, 5 seen, 6 first cycle done; doubleParam
// the orbit angle.
void beamHead(Effect& e) {
    double* w = e.work;
    const bool two = lap2();
    double& gauge = sharedGauge();
    if (playRuns()) {
        const double b = stage::aimRadians(e);
        if (e.frame < 240) {
            spreadOut(e, gauge);
            if (e.frame == 210) {
                w[0] = std::hypot(e.x - 224, e.y - 240);
                w[3] = 3;
            }
        } else {
            const double s = w[1];
            if (s == 60) {
                soundManager.playSe<"BLASER">(1.0);
                w[5] = 0;
                for (double o : {0.0, 180.0}) headLaser(gunX(e, b, o), gunY(e, b, o), degreesOf(b));
            }
            if (s >= 120 && s < 180) {
                if (s == 120) soundManager.playSe<"LVUN">(1.0);
                w[3] = std::max(w[3] - 0.05, 0.0);
                e.x = 224 + std::cos(e.doubleParam) * w[0];
                e.y = 240 + std::sin(e.doubleParam) * w[0];
                e.doubleParam += w[3] * kDegToRad;
            }
            if (s >= 240 && s < 360) {
                if (s == 240) {
                    soundManager.playSe<"BVUN">(1.0);
                    w[2] = degreesOf(b) - 90;
                }
                const double t = degreesOf(b);
                if (w[2] + 90 - 45 < t && t < w[2] + 90 + 45) {
                    const double a = (w[2] + 90) * kDegToRad;
                    for (int i = 0;; ++i) {
                        const double px = e.x + 16 * i * std::cos(a);
                        const double py = e.y + 16 * i * std::sin(a);
                        if (px > 448 || px < 0 || py > 496 || py < -16) {
                            w[5] = 0;
                            break;
                        }
                        if (!stage::playerExposed()) gauge = 0;
                        const double dx = px - playerManager.x, dy = py - playerManager.y;
                        if (dx * dx + dy * dy < 625) {
                            gauge += perLap(two, 0.15, 0.075);
                            w[5] = 1.0;
                            fullGauge(gauge);
                            break;
                        }
                    }
                } else {
                    w[5] = 0;
                }
            }
            if (w[5] == 0) gauge = std::max(gauge - perLap(two, 0.01, 0.005), 0.0);
            const int step = static_cast<int>(s);
            if (bossManager.isSpell && w[6] == 1 && step % perLap(two, 90, 45) == 0) {
                soundManager.playSe<"BELL">(1.0);
                shotManager.addBulletFan({.image = pictureManager.handle<"UROKODANB">(),
                                          .colour = 5,
                                          .count = perLap(two, 6, 8),
                                          .angleStep = perLap(two, 60, 45),
                                          .x = e.x,
                                          .y = e.y,
                                          .speed = 4,
                                          .speedLimit = 1,
                                          .angle = degreesOf(b) - 22.5,
                                          .fadeFrames = 10,
                                          .acceleration = -0.2,
                                          .hitRadius = 3,
                                          .grazeRadius = 4.5,
                                          .kind = "STOPANDGO"});
            }
            w[1] += 1;
            if (w[1] == 360) {
                w[1] = 0;
                w[3] = 3;
                w[6] = 1.0;
            }
        }
        blockAndAnimate(e);
    }
    const double s = w[1];
    const bool beam = e.frame >= 240 && s >= 240 && s < 360;
    if (beam) {
        const int alpha = s < 255 ? T((s - 240) * 6.4) : (s < 345 ? 128 : T(96 - (s - 345) * 6.4));
        sightBlend(alpha, w[5]);
        DrawImageAngledAbout(T(e.x), T(e.y), 16, 0, 1.0, w[2] * kDegToRad, pictureManager.handle<"SEARCH2">(),
                             0);
        sightDone();
    }
    gaugeText(gauge);
    int row = 0;
    if (e.frame >= 210) {
        const double b = stage::aimRadians(e);
        row = beam ? rowOf(w[2] + 90) : rowOf(degreesOf(b) + (b < 0 ? 360 : 0));
    }
    finish(e, row, gauge);
}

// "HEAD3": three (four) heads circle the centre of the field, each sweeping a cone to and fro; one gauge in
// the boss's work[0]. work: 0 orbit radius, 1 sweep direction, 2 facing (radians), 3 spread speed, 4 sight
// radius, 5 seen; doubleParam the orbit angle.
void sweepingHead(Effect& e) {
    double* w = e.work;
    const bool two = lap2();
    const bool overdrive = stageManager.overdrive;
    double& gauge = sharedGauge();
    if (playRuns()) {
        if (e.frame < 240) {
            spreadOut(e, gauge);
            if (e.frame == 210) {
                w[0] = std::hypot(e.x - 224, e.y - 240);
                w[2] = static_cast<double>(static_cast<float>(randomInt(360)) * kDegToRadF);
                w[1] = randomInt(1);
                w[4] = two && !overdrive ? 192 : 96;
            }
        } else {
            if (e.frame == 240) soundManager.playSe<"BVUN">(1.0);
            e.x = 224 + std::cos(e.doubleParam) * w[0];
            e.y = 240 + std::sin(e.doubleParam) * w[0];
            e.doubleParam += perLap(two, -0.008726646192371845, 0.008726646192371845);
            const double b = wrappedBearing(e);
            if (w[2] < 0) w[2] += kTwoPi;
            if (w[2] > kTwoPi) w[2] -= kTwoPi;
            const double sweep = perLap(two, kDegToRad, 0.026179938577115536);
            w[2] += w[1] == 0 ? sweep : -sweep;
            if (!stage::playerExposed()) gauge = 0;
            if (w[4] * w[4] > stage::squaredDistanceToPlayer(e.x, e.y) && w[2] - kQuarterTurnWindow < b &&
                b < w[2] + kQuarterTurnWindow) {
                gauge += 0.4;
                w[5] = 1.0;
                fullGauge(gauge);
            } else {
                gauge = std::max(gauge - perLap(two, 0.016, 0.0125), 0.0);
                w[5] = 0;
            }
        }
        blockAndAnimate(e);
    }
    if (e.frame > 240) {
        sightBlend(96, w[5]);
        DrawImageAngledAbout(T(e.x), T(e.y), 192, 0, two && !overdrive ? 1.0 : 0.5, w[2] - kHalfPi,
                             pictureManager.handle<"SEARCH">(), 1);
        sightDone();
        gaugeText(gauge);
    }
    finish(e, e.frame < 210 ? 0 : rowOf(degreesOf(w[2])), gauge);
}

// "HEAD4": a circular alarm zone around a head that hunts the player, dropping standing bullets and, from
// frame 180, firing lasers every six seconds. work: 0 glide step, 1 speed, 2 laser cycle, 3 gauge, 4 sight
// radius, 5 seen.
void alarmHead(Effect& e) {
    double* w = e.work;
    const bool runs = playRuns();
    const bool two = lap2();
    const double b = wrappedBearing(e);
    if (e.frame > 120) {
        if (runs) huntingGauge(e, w[4] * w[4] > stage::squaredDistanceToPlayer(e.x, e.y));
        sightBlend(96, w[5]);
        PaintCircle(T(e.x), T(e.y), perLap(two, 64, 96), fx::white(), 1, 1);
        sightDone();
        gaugeText(w[3]);
    }
    if (playRuns()) {
        if (e.frame < 60) {
            e.y -= 1;
            w[3] = 0;
            w[4] = perLap(two, 64, 96);
        }
        if (e.frame > 120) glide(e, b);
        const bool card = bossManager.isSpell;
        if (card && e.frame > 120 && e.frame % 3 == 0) standingTrail(e, b);
        if (card && e.frame > 180) {
            if (w[2] == 60) {
                soundManager.playSe<"CONS">(1.0);
                effectManager.addEffect(0, 2, 0, e.x, e.y, "POWER", 30.0);
            }
            if (w[2] == 120) {
                soundManager.playSe<"BLASER">(1.0);
                for (int k = 0; k < 2; ++k) {
                    const double o = k == 0 ? 0.0 : 180.0;
                    const double px = gunX(e, b, o), py = gunY(e, b, o);
                    if (!two) {
                        headLaser(px, py, degreesOf(b));
                    } else {
                        const double toPlayer = stage::aimDegrees(px, py);
                        headLaser(px, py, toPlayer);
                        headLaser(px, py, k == 0 ? toPlayer - 30 : toPlayer + 30);
                    }
                }
            }
            w[2] += 1;
            if (w[2] > 360) w[2] = 0;
        }
        blockShots(e);
        animate(e);
    }
    finish(e, e.frame < 120 ? 0 : rowOf(degreesOf(b)), w[3]);
}

// "BGMCHANGE": over 120 frames channel 1 fades out while channel 2 fades in. work: 1 channel 1's volume,
// 2 channel 2's, 3 the step.
void musicCrossFade(Effect& e) {
    double* w = e.work;
    const double volume = soundManager.getBgmVolume();
    if (e.frame == 0) {
        w[2] = 0;
        w[1] = volume;
        w[3] = volume / 120;
    }
    if (!playRuns()) return;
    w[2] = std::min(w[2] + w[3], volume);
    w[1] = std::max(w[1] - w[3], 0.0);
    soundManager.setBgmChannelVolume(1, T(w[1]));
    soundManager.setBgmChannelVolume(2, T(w[2]));
    e.frame += 1;
    if (e.frame == 120) e.finished = true;
}

}  // namespace stage14
