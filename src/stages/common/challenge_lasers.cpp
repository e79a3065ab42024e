// The boss challenge's laser kinds. The frames at which a laser widens, hurts and fires are part of every
// replay, as are the bullets a line fires in the overdrive card.
#include "stages/common/challenge_lasers.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/stage.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"

namespace stage {

namespace {

constexpr double kHalfTurn = 3.1415927410125732;

// The head's turn and speed change of a turning curve: each goes on while it has not passed its limit.
void turnAndAccelerate(LaserSegment& h) {
    const bool turns = h.turnRateStep < 0 ? h.turnRate >= h.turnRateLimit : h.turnRate <= h.turnRateLimit;
    if (turns) {
        h.angle += h.turnRateStep;
        h.turnRate += h.turnRateStep;
    }
    const bool speeds = h.acceleration < 0 ? h.speed >= h.speedLimit : h.speed <= h.speedLimit;
    if (speeds) h.speed += h.acceleration;
}

// Steps 2 to 4 of the offset curve on the head: the turn and speed move towards their limits and stop there;
// the head flies along its angle offset by its turn.
void offsetSteps(LaserSegment& head) {
    LaserSegment* h = &head;
    if (h->turnRateStep < 0) {
        if (h->turnRate >= h->turnRateLimit)
            h->turnRate += h->turnRateStep;
        else
            h->turnRate = h->turnRateLimit;
    } else if (h->turnRateStep > 0) {
        if (h->turnRate <= h->turnRateLimit)
            h->turnRate += h->turnRateStep;
        else
            h->turnRate = h->turnRateLimit;
    }
    if (h->acceleration < 0) {
        if (h->speed >= h->speedLimit)
            h->speed += h->acceleration;
        else
            h->speed = h->speedLimit;
    } else if (h->acceleration > 0) {
        if (h->speed <= h->speedLimit)
            h->speed += h->acceleration;
        else
            h->speed = h->speedLimit;
    }
    h->x += std::cos(h->angle + h->turnRate) * h->speed;
    h->y += std::sin(h->angle + h->turnRate) * h->speed;
}

// One frame of the offset curve's motion.
void offsetCurveMotion(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    LaserSegment* h = l.head();
    if (!h) return;
    offsetSteps(*h);
}

bool tailOffField(const Laser& l) {
    if (l.segments.empty()) return false;
    const LaserSegment& t = l.segments.back();
    return t.x < 0 || t.x > 448 || t.y < -16 || t.y > 496;
}

struct SetClock {
    int sound;                             // "SLASER"
    int widenFrom, widenTo, harmfulAt;     // widening frames (inclusive), harmful from
    int narrowFrom, narrowTo, harmlessAt;  // narrowing frames (inclusive), harmless from
    int deadAt;
    double widenHalf, widenHit, widenGraze;
    double narrowHalf, narrowHit, narrowGraze;
};

void setLaser(Laser& l, const SetClock& c) {
    const int f = l.frame;
    if (f == 1) l.updateSegmentCorners();
    if (f == c.sound) soundManager.playSe<"SLASER">();
    if (f >= c.widenFrom && f <= c.widenTo) {
        widenSegments(l, c.widenHalf, c.widenHit, c.widenGraze);
        if (f == c.harmfulAt) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (f >= c.narrowFrom && f <= c.narrowTo) {
        widenSegments(l, -c.narrowHalf, -c.narrowHit, -c.narrowGraze);
        if (f == c.harmlessAt) l.grazeable = false;
        l.updateSegmentCorners();
    }
    if (f == c.deadAt) l.dead = true;
    l.frame += 1;
}

constexpr SetClock kLongSet{120, 121, 149, 140, 211, 239, 220, 240, 0.2, 0.1, 0.5, 0.2, 0.1, 0.5};
// The short beam narrows its hit radius by 0.2 a frame where it widened it by 0.3: kept as the game has it
// (the radius it ends with is never used again).
constexpr SetClock kShortSet{15, 16, 29, 29, 61, 74, 61, 75, 0.4, 0.3, 1.0, 0.4, 0.2, 1.0};

// The lotus whose number is `index`: its position, when there is one.
bool findLotus(double index, bool lastMatch, double& x, double& y) {
    bool found = false;
    effectManager.forEach([&](const Effect& e) {
        if ((found && !lastMatch) || e.key != "LOTESSAHASU" || e.doubleParam != index) return;
        x = e.x;
        y = e.y;
        found = true;
    });
    return found;
}

// Two bullets from the segment, across it either way, slowly speeding up.
void lineBullets(const LaserSegment& s) {
    for (double turn : {90.0, -90.0}) {
        BulletParams p = shot("KOORIDANPI", 8, s.x, s.y);
        p.angle = s.angle * 57.295780181884766 + turn;
        p.speed = 0.0;
        p.speedLimit = 0.5;
        p.acceleration = 0.005;
        p.fadeFrames = 5.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBullet(p);
    }
}

// The line between its end point B (headX, headY) and its start A (work 6, 7), rebuilt, and its clock.
void stretchLine(Laser& l) {
    const double ax = l.work[6], ay = l.work[7];
    const double bx = l.headX, by = l.headY;
    l.work[5] = std::hypot(bx - ax, by - ay);
    l.angle = std::atan2(by - ay, bx - ax) + kHalfTurn;
    l.work[8] = l.work[5] / l.segmentCount;
    const double c = std::cos(l.angle), s = std::sin(l.angle);
    int i = 0;
    for (LaserSegment& seg : l.segments) {
        seg.x = bx + c * l.work[8] * i;
        seg.y = by + s * l.work[8] * i;
        seg.angle = l.angle;
        ++i;
    }
    const int f = l.frame;
    if (f == 15) soundManager.playSe<"SLASER">();
    if (f >= 16 && f <= 29) {
        widenSegments(l, 0.4, 0.3, 1.0);
        if (f == 29) l.grazeable = true;
    }
    if (f >= 30) {
        if (stageManager.lap2 && !stageManager.overdrive && f % 60 == 0) {
            soundManager.playSe<"CLICK">();
            const bool on = !l.additive;
            l.additive = on;
            l.grazeable = on;
        }
        if (stageManager.overdrive && f >= 180 && f % 180 == 0) {
            soundManager.playSe<"BELL">();
            for (const LaserSegment& seg : l.segments)
                if (seg.index % 4 == 0) lineBullets(seg);
        }
    }
    l.updateSegmentCorners();
    l.frame += 1;
}

void orbit(Laser& l, bool turning, int life) {
    if (l.frame == 1) {
        l.updateSegmentCorners();
        if (const LaserSegment* h = l.head()) {
            l.work[9] = h->x;
            l.work[10] = h->y;
        }
    }
    for (LaserSegment& s : l.segments) {
        s.x += l.work[7];
        s.y += l.work[8];
    }
    l.followHead();
    if (LaserSegment* h = l.head()) {
        if (turning) {
            // The speed limit and acceleration are the turn rate's limit and step, in radians as given.
            if (h->speedLimit < 0) {
                if (h->turnRate >= h->turnRateLimit) {
                    h->angle += h->turnRateStep;
                    h->turnRate += h->turnRateStep;
                }
                if (h->turnRateStep > h->speedLimit) h->turnRateStep += h->acceleration;
            } else {
                if (h->turnRate <= h->turnRateLimit) {
                    h->angle += h->turnRateStep;
                    h->turnRate += h->turnRateStep;
                }
                if (h->turnRateStep < h->speedLimit) h->turnRateStep += h->acceleration;
            }
        }
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
    }
    l.work[5] = l.work[9] - bossManager.getX();
    l.work[6] = l.work[10] - bossManager.getY();
    for (LaserSegment& s : l.segments) {
        s.x -= l.work[5];
        s.y -= l.work[6];
    }
    l.work[7] = l.work[5];
    l.work[8] = l.work[6];
    l.updateSegmentCorners();
    l.frame += 1;
    if (l.frame > life) l.dead = true;
}

}  // namespace

void challengeStraightLaser(Laser& l) {
    straightBeam(l, 180);
}

void turningCurveLaser(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    if (LaserSegment* h = l.head()) {
        turnAndAccelerate(*h);
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
    }
    l.frame += 1;
    if (l.frame > 180) l.dead = true;
}

void offsetCurveLaser(Laser& l) {
    offsetCurveMotion(l);
    l.frame += 1;
    if (l.frame > 180) l.dead = true;
}

void longSetLaser(Laser& l) {
    setLaser(l, kLongSet);
}

void shortSetLaser(Laser& l) {
    setLaser(l, kShortSet);
}

void lotusLine(Laser& l) {
    if (l.work[10] == 0) {
        l.work[11] = l.headX;
        l.work[10] = 1;
    }
    effectManager.forEach([&](const Effect& e) {
        if (e.key != "LOTESSAHASU") return;
        if (e.doubleParam == l.work[11]) {
            l.headX = e.x;
            l.headY = e.y;
        } else if (e.doubleParam == l.intParam) {
            l.work[6] = e.x;
            l.work[7] = e.y;
        }
    });
    stretchLine(l);
}

void lotusLineFixed(Laser& l) {
    if (l.work[10] == 0) {
        l.work[11] = l.headX;
        l.work[10] = 1;
        struct Point {
            double x, y;
        };
        constexpr Point kCorners[] = {{32, 16}, {416, 16}, {32, 464}, {416, 464}};
        const int fixed = KitTruncate(l.headY);
        if (fixed == 0) {
            l.work[6] = bossManager.getX();
            l.work[7] = bossManager.getY();
        } else if (fixed >= 1 && fixed <= 4) {
            l.work[6] = kCorners[fixed - 1].x;
            l.work[7] = kCorners[fixed - 1].y;
        }
    }
    double x = 0.0, y = 0.0;
    if (findLotus(l.work[11], false, x, y)) {
        l.headX = x;
        l.headY = y;
    }
    stretchLine(l);
}

void cosmicShowerLaser(Laser& l) {
    offsetCurveMotion(l);
    l.frame += 1;
    if (l.frame > 300 || tailOffField(l)) l.dead = true;
}

void starElementLaser(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    if (LaserSegment* h = l.head()) {
        if (l.work[10] == 0) {
            l.work[5] = h->speed;
            l.work[10] = 1;
        }
        if (l.frame == l.intParam) {
            h->speed = 0.0;
            h->turnRateStep = 0.0;
            h->acceleration = 0.05;
            h->speedLimit = 4.0;
        }
    }
    if (LaserSegment* h = l.head()) offsetSteps(*h);
    l.frame += 1;
    if (l.frame > 300) l.dead = true;
}

void lotusBubbleLaser(Laser& l) {
    offsetCurveMotion(l);
    l.frame += 1;
    if (l.frame > 600 || tailOffField(l)) l.dead = true;
}

void orbitLaser(Laser& l) {
    orbit(l, false, 240);
}

void turningOrbitLaser(Laser& l) {
    orbit(l, true, 600);
}

}  // namespace stage
