// Stage type 10's laser kinds: the boss's curling non-spell beams, the still warning lines that flare into
// beams and burst into bullets, the curving tiger beams, the beams that break on white bullets (they walk the
// bullet pool) or bend at the moving borders, the curtains of parallel beams, and the beams that swing along
// the sphere of the last card. Every kind advances its frame once per call.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

bool overdrive() {
    return stageManager.overdrive;
}
// The head turns by k times its rate while it has not passed its turn limit.
void boundedTurn(LaserSegment& h, double k = 1.0) {
    if ((h.turnRateStep >= 0 && h.turnRate <= h.turnRateLimit) ||
        (h.turnRateStep < 0 && h.turnRate >= h.turnRateLimit)) {
        h.angle += k * h.turnRateStep;
        h.turnRate += k * h.turnRateStep;
    }
}

// Speeds up (or slows) toward its limit.
void speedRule(LaserSegment& h) {
    if ((h.acceleration >= 0 && h.speed <= h.speedLimit) || (h.acceleration < 0 && h.speed >= h.speedLimit))
        h.speed += h.acceleration;
}

void moveHead(LaserSegment& h) {
    h.x += std::cos(h.angle) * h.speed;
    h.y += std::sin(h.angle) * h.speed;
}

void rebuildAndFollow(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
}

void lifeEnd(Laser& l, int frames) {
    l.frame += 1;
    if (l.frame > frames) l.dead = true;
}

// A still bullet where a beam burst, gathering speed along its angle.
void burstBullet(const LaserSegment& s, const char* key, int colour, double angle, double fade, double limit,
                 double acceleration) {
    shotManager.addBullet({.image = pictureManager.getHandle(key),
                           .colour = colour,
                           .additive = true,
                           .animated = true,
                           .x = s.x,
                           .y = s.y,
                           .speed = 0,
                           .speedLimit = limit,
                           .angle = angle,
                           .fadeFrames = fade,
                           .acceleration = acceleration,
                           .hitRadius = 3.5,
                           .grazeRadius = 5.25});
}

// ---------------------------------------------------------------------------------------------------------

// Turns 87 degrees between frames 31 and 59, then speeds up; 180 frames.
void curlingBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        if (l.frame >= 31 && l.frame <= 59) boundedTurn(*h);
        if (l.frame > 60) speedRule(*h);
        moveHead(*h);
    }
    lifeEnd(l, 180);
}

// Snakes along its angle with a growing wiggle until frame 81, then flies straight and speeds up; 180 frames.
// work: 5 the wiggle's growth, 6 the wiggle (degrees).
void snakingBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        if (l.frame < 82) {
            const double w = l.intParam == 0 ? 10 - l.work[5] : l.work[5];
            l.work[6] = 45 * std::sin(w * l.frame * kDegToRad);
            l.work[5] += 0.061;
        } else {
            speedRule(*h);
        }
        const double a = l.work[6] * kDegToRad + h->angle;
        h->x += std::cos(a) * h->speed;
        h->y += std::sin(a) * h->speed;
    }
    lifeEnd(l, 180);
}

// Turns up to its limit, speeds up briefly, then keeps curling and slows without bound into reverse; 240
// frames.
void reversingBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        if (l.frame < 60) {
            boundedTurn(*h);
        } else if (l.frame == 60 || l.frame > 82) {
            h->angle += 0.75 * h->turnRateStep;
            h->speed -= 3 * h->acceleration;
        } else {
            speedRule(*h);
        }
        moveHead(*h);
    }
    lifeEnd(l, 240);
}

// Curls for its first 59 frames, speeds up from frame 46; 180 frames.
void spiralBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        if (l.frame > 45) speedRule(*h);
        if (l.frame < 60) h->angle += h->turnRateStep;
        moveHead(*h);
    }
    lifeEnd(l, 180);
}

// A still warning line that fattens into a harmful beam (frames 61 to 89) and bursts into bullets at frame
// 210: every 9th segment (lap 2: every 4th). work: 5 the burst's angle, 6 its turn per bullet.
void pagodaBeam(Laser& l) {
    if (l.frame == 1) l.updateSegmentCorners();
    if (l.frame > 60 && l.frame < 90) {
        stage::widenSegments(l, 0.75, 0.375, 1.875);
        if (l.frame == 80) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (l.frame == 210) {
        l.work[5] = randomInt(360);
        soundManager.playSe<"BELL">();
        const int every = perLap(9, 4);
        for (const LaserSegment& s : l.segments) {
            if (s.index % every != 0) continue;
            if (l.intParam == 0)
                burstBullet(s, "KOUDANB", 5, l.work[5] + l.work[6], 10, 1.5, 0.025);
            else
                burstBullet(s, "KOUDANR", 0, l.work[5] - l.work[6], 10, 1.5, 0.025);
            l.work[6] += 17.5;
        }
        l.dead = true;
    }
    l.frame += 1;
}

// Curves at its rate until frame 14, half again as fast until 44, half as fast after; 180 frames.
void tigerBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        boundedTurn(*h, l.frame <= 14 ? 1.0 : (l.frame <= 44 ? 1.5 : 0.5));
        speedRule(*h);
        moveHead(*h);
    }
    lifeEnd(l, 180);
}

// Flies straight; each segment that touches a white bullet (colour 9, closer than 3 pixels) is gone and
// leaves a small yellow bullet in a random direction there, once. 120 frames. work: 9 the random direction.
void breakingBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) moveHead(*h);
    // The walk re-reads the pool's size: the yellow bullets are appended while it runs.
    for (std::size_t k = 0; k < l.segments.size(); ++k) {
        if (l.segments[k].hidden) continue;
        for (int j = 0; j < shotManager.liveBullets; ++j) {
            const Bullet& b = shotManager.bullet(j);
            if (b.colour != 9) continue;
            const double dx = b.x - l.segments[k].x;
            const double dy = b.y - l.segments[k].y;
            if (dx * dx + dy * dy >= 9) continue;
            soundManager.playSe<"BELL">();
            l.segments[k].hidden = true;
            l.work[9] = randomInt(360);
            const double bx = b.x;
            const double by = b.y;
            shotManager.addBullet({.image = pictureManager.handle<"SYOUDANY">(),
                                   .colour = 2,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .x = bx,
                                   .y = by,
                                   .speed = 1.25,
                                   .angle = l.work[9],
                                   .fadeFrames = 3,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25});
            break;
        }
    }
    lifeEnd(l, 120);
}

// Flies straight and bends 45 degrees once at each pair of borders: the moving ones (boss work 2, read at
// each test), their mirror images and the fixed ones at y 128 and 352; only while its head is over the field.
// work: 5, 6, 7 each pair passed.
void bendingBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        moveHead(*h);
        if (h->x >= 32 && h->x <= 416) {
            constexpr double kBend = 0.7853981852531433;
            const double* bw = bossManager.work;
            if (l.work[5] == 0 && (h->y <= bw[kBorderWork] + 128 || h->y >= 352 - bw[kBorderWork])) {
                soundManager.playSe<"LVUN">();
                h->angle += kBend;
                l.work[5] += 1;
            }
            if (l.work[6] == 0 && (h->y <= 128 - bw[kBorderWork] || h->y >= bw[kBorderWork] + 352)) {
                soundManager.playSe<"LVUN">();
                h->angle -= kBend;
                l.work[6] += 1;
            }
            if (l.work[7] == 0 && (h->y <= 128 || h->y >= 352)) {
                soundManager.playSe<"LVUN">();
                if (l.work[5] == 1)
                    h->angle -= kBend;
                else
                    h->angle += kBend;
                l.work[7] += 1;
            }
        }
    }
    lifeEnd(l, 120);
}

// One beam of a curtain: still, thin and harmless as it comes.
void curtainBeam(const char* key, int colour, int intParam, int segments, double x, double y, double angle) {
    shotManager.addLaser(stage::ThinLine{.uncancellable = false,
                                         .image = pictureManager.getHandle(key),
                                         .colour = colour,
                                         .intParam = intParam,
                                         .segmentCount = segments,
                                         .headX = x,
                                         .headY = y,
                                         .angle = angle,
                                         .kind = "HCHILD"});
}

// A still warning line that spawns the first two beams of a curtain beside it (frame 120, or 60 in the
// overdrive card), flares and narrows again and ends. intParam 0: a vertical line.
void curtainLine(Laser& l) {
    const bool od = overdrive();
    const int t = od ? 60 : 120;
    if (l.frame == 1) l.updateSegmentCorners();
    if (l.frame == t) {
        soundManager.playSe<"SLASER">();
        const bool yellow = l.image == pictureManager.handle<"HOUTOUY">();
        const char* key = yellow ? "SLASERY" : "SLASERPI";
        const int colour = yellow ? 2 : 8;
        if (l.intParam == 0) {
            curtainBeam(key, colour, 0, 80, l.headX - 32, l.headY, 90);
            curtainBeam(key, colour, 1, 80, l.headX + 32, l.headY, 90);
        } else {
            curtainBeam(key, colour, 2, 60, l.headX, l.headY - 32, 0);
            curtainBeam(key, colour, 3, 60, l.headX, l.headY + 32, 0);
        }
    }
    if (!od) {
        if (l.frame >= 61 && l.frame <= 89) {
            stage::widenSegments(l, 0.75, 0.375, 1.875);
            if (l.frame == 80) l.grazeable = true;
            l.updateSegmentCorners();
        }
        if (l.frame >= 211 && l.frame <= 239) {
            stage::widenSegments(l, -0.75, -0.375, -1.875);
            if (l.frame == 220) l.grazeable = false;
            l.updateSegmentCorners();
        }
        if (l.frame == 240) l.dead = true;
    } else {
        if (l.frame >= 31 && l.frame <= 44) {
            stage::widenSegments(l, 1.5, 0.75, 3.75);
            if (l.frame == 40) l.grazeable = true;
            l.updateSegmentCorners();
        }
        if (l.frame >= 121 && l.frame <= 134) {
            stage::widenSegments(l, -1.5, -0.75, -3.75);
            if (l.frame == 130) l.grazeable = false;
            l.updateSegmentCorners();
        }
        if (l.frame == 135) l.dead = true;
    }
    l.frame += 1;
}

// A beam of the curtain: it spawns the next one 32 pixels further out (while that stays on the field),
// flares and bursts into bullets. intParam: 0 left, 1 right, 2 up, 3 down. work: 5 the burst's angle, 6 its
// turn per bullet.
void curtain(Laser& l) {
    const bool od = overdrive();
    if (l.frame == 1) l.updateSegmentCorners();
    if (l.frame == (od ? 2 : 5)) {
        const bool yellow = l.image == pictureManager.handle<"SLASERY">();
        const char* key = yellow ? "SLASERY" : "SLASERPI";
        const int colour = yellow ? 2 : 8;
        switch (l.intParam) {
            case 0:
                if (l.headX - 32 >= 32) curtainBeam(key, colour, 0, 80, l.headX - 32, l.headY, 90);
                break;
            case 1:
                if (l.headX + 32 <= 416) curtainBeam(key, colour, 1, 80, l.headX + 32, l.headY, 90);
                break;
            case 2:
                if (l.headY - 32 >= 16) curtainBeam(key, colour, 2, 80, l.headX, l.headY - 32, 0);
                break;
            case 3:
                if (l.headY + 32 <= 464) curtainBeam(key, colour, 3, 80, l.headX, l.headY + 32, 0);
                break;
            default:
                break;
        }
    }
    const int flareFrom = od ? 16 : 31;
    const int flareTo = od ? 22 : 44;
    if (l.frame >= flareFrom && l.frame <= flareTo) {
        if (od)
            stage::widenSegments(l, 1.2, 0.6, 3);
        else
            stage::widenSegments(l, 0.6, 0.3, 1.5);
        if (l.frame == (od ? 21 : 40)) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (l.frame == (od ? 55 : 90)) {
        l.work[5] = randomInt(360);
        soundManager.playSe<"BELL">();
        const bool yellow = l.image == pictureManager.handle<"SLASERY">();
        const int every = od ? 10 : 8;
        for (const LaserSegment& s : l.segments) {
            if (s.index % every != 0) continue;
            burstBullet(s, yellow ? "KOUDANG" : "KOUDANO", yellow ? 3 : 1, l.work[5] + l.work[6], 5, 0.5,
                        0.0075);
            l.work[6] += od ? 27.5 : 17.5;
        }
        l.dead = true;
    }
    l.frame += 1;
}

// Its head swings along a turning diameter of the sphere (radius boss work 0, read live), drawing a rose; it
// never ends by itself.
void sphereBeam(Laser& l) {
    rebuildAndFollow(l);
    if (LaserSegment* h = l.head()) {
        const float s = std::sin(static_cast<float>(l.frame) * kDegToRadF);
        const double r = static_cast<double>(s) * bossManager.getWork(kSphereWork);
        h->x = 224 + r * std::cos(h->angle);
        h->y = 240 + r * std::sin(h->angle);
        h->angle += h->turnRateStep;
    }
    l.frame += 1;
}

constexpr LaserKind kLaserKinds[] = {
    {"BOSSN1", &curlingBeam}, {"BOSSN1-2", &snakingBeam}, {"BOSSN2", &reversingBeam},
    {"BOSSN3", &spiralBeam},  {"HOUTOUL", &pagodaBeam},   {"TIGER", &tigerBeam},
    {"TRAY", &breakingBeam},  {"WRAY", &bendingBeam},     {"HOUTOUL2", &curtainLine},
    {"HCHILD", &curtain},     {"SPHERE", &sphereBeam},
};

}  // namespace

std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage10
