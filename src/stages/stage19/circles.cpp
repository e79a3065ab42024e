// Stage type 19's magic circles, the barriers of its last card: one pair orbiting the player, firing scales
// at it, and the boss circles, each running the programme of its mode for 600 frames from its 120th in its
// colour: fans of plain bullets, and barrier bullets that stop or creep until the bell (bullets.cpp). Every
// circle stands still, neither moving nor firing, while the player bombs, is hit, is invincible or dies.
//
// Angles written k f degrees are taken in single precision (the float product of k f and the float degree
// factor) and added to the circle's phase angle in double; the order of the pool adds and sounds is the
// game's.
#include <array>
#include <cmath>
#include <string>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/stage19/boss_programs.h"
#include "stages/stage19/objects.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

using namespace fx;

// k f degrees in radians, single precision.
double turn(double kf) {
    return static_cast<double>(static_cast<float>(kf) * kDegToRadF);
}

// The bullet picture of a colour: "UROKODAN" (modes 0 to 4) or "FUDA" (5 to 9) with the colour's suffix.
int circleBulletImage(bool fuda, int colour) {
    static const std::array<std::string, 10> suffix{"R", "O", "Y", "G", "LB", "B", "DB", "PU", "PI", "W"};
    const int c = colour >= 0 && colour <= 9 ? colour : 0;
    return pictureManager.getHandle((fuda ? "FUDA" : "UROKODAN") + suffix[static_cast<std::size_t>(c)]);
}

void drawCircle(const Effect& e) {
    ChooseBlendMode(KitBlendAdd, 255);
    SetTextureSampling(1);
    DrawImageAngled(T(e.x), T(e.y), 0.5, turn(2.0 * e.frame), e.image, 1);
    resetSampling();
    resetBlend();
}

// The values in which the boss circles of lap 1, lap 2 and the practice-only card differ, by mode.
struct CircleRules {
    double hit;  // the barrier bullets' and the fans' hit radius (mode 0's fan keeps 3)
    struct {
        int stopEvery;   // a stop on every N-th count
        int middleWait;  // the middle stop's intParam is this - 10 q (the outer ones' 180 - 10 q)
    } mode0;
    struct {
        double offsetPink, offset;  // the stops' turn from the orbit: colour 8's, the others'
    } mode1;
    struct {
        double speed;
        int stepAt;  // q counts on at this count mod 12
    } mode2;
    struct {
        int every;  // a bullet every N frames
        double speed, acceleration;
    } mode3;
    double rise4;  // mode 4's radius opens as sin(rise4 f degrees)
};
constexpr CircleRules kLap1Circles{.hit = 3.0,
                                   .mode0 = {.stopEvery = 5, .middleWait = 180},
                                   .mode1 = {.offsetPink = 168, .offset = 192},
                                   .mode2 = {.speed = 3.5, .stepAt = 6},
                                   .mode3 = {.every = 4, .speed = 2.5, .acceleration = 0.005},
                                   .rise4 = 0.5};
constexpr CircleRules kLap2Circles{.hit = 3.0,
                                   .mode0 = {.stopEvery = 5, .middleWait = 240},
                                   .mode1 = {.offsetPink = 171, .offset = 189},
                                   .mode2 = {.speed = 3.0, .stepAt = 11},
                                   .mode3 = {.every = 4, .speed = 3.0, .acceleration = 0.01},
                                   .rise4 = 0.75};
constexpr CircleRules kOverdriveCircles{.hit = 2.25,
                                        .mode0 = {.stopEvery = 4, .middleWait = 240},
                                        .mode1 = {.offsetPink = 175, .offset = 185},
                                        .mode2 = {.speed = 3.0, .stepAt = 11},
                                        .mode3 = {.every = 2, .speed = 3.0, .acceleration = 0.0125},
                                        .rise4 = 0.75};
template <CircleSet Set>
constexpr const CircleRules& circleRules() {
    if constexpr (Set == CircleSet::Lap1)
        return kLap1Circles;
    else if constexpr (Set == CircleSet::Lap2)
        return kLap2Circles;
    else
        return kOverdriveCircles;
}

// What a boss circle fires with, as its programme gives it.
struct Circle {
    Effect& e;
    const CircleRules& rules;
    int mode, colour;

    BulletParams single(const char* kind, double angle, double speed, double limit, double acceleration,
                        int intParam) const {
        BulletParams p;
        p.image = circleBulletImage(mode >= 5, colour);
        p.colour = colour;
        p.x = e.x;
        p.y = e.y;
        p.scale = 0.0;
        p.kind = kind;
        p.uncancellable = true;
        p.intParam = intParam;
        p.angle = angle;
        p.speed = speed;
        p.speedLimit = limit;
        p.acceleration = acceleration;
        p.fadeFrames = 5.0;
        p.hitRadius = rules.hit;
        p.grazeRadius = 4.5;
        return p;
    }
    void stop(double angle, double speed, double limit, double acceleration, int intParam) const {
        soundManager.playSe<"SHOT">();
        shotManager.addBullet(single("KEKKAISTOP", angle, speed, limit, acceleration, intParam));
    }
    void acc(double angle, double speed, double limit, double acceleration, int intParam) const {
        soundManager.playSe<"SHOT">();
        shotManager.addBullet(single("KEKKAIACC", angle, speed, limit, acceleration, intParam));
    }
    BulletFanParams fanAt(int count, int step) const {
        BulletFanParams p;
        p.colour = colour;
        p.x = e.x;
        p.y = e.y;
        p.scale = 0.0;
        p.count = count;
        p.angleStep = step;
        return p;
    }
    // A pair of barrier bullets half a turn apart.
    void pair(const char* kind, double angle, double speed, double limit, double acceleration,
              int intParam) const {
        soundManager.playSe<"SHOT">();
        const BulletParams s = single(kind, angle, speed, limit, acceleration, intParam);
        BulletFanParams p = fanAt(2, 180);
        p.image = s.image;
        p.kind = s.kind;
        p.uncancellable = true;
        p.intParam = intParam;
        p.angle = angle;
        p.speed = speed;
        p.speedLimit = limit;
        p.acceleration = acceleration;
        p.fadeFrames = 5.0;
        p.hitRadius = rules.hit;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
    // The plain fan from a - 45 degrees.
    void fan(int count, int step, double aDegrees, double fanHit) const {
        BulletFanParams p = fanAt(count, step);
        p.image = circleBulletImage(mode >= 5, colour);
        p.speed = 1.0;
        p.angle = aDegrees - 45;
        p.fadeFrames = 5.0;
        p.hitRadius = fanHit;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
};

// The orbit angle of a mode at frame f (radians).
double orbit(int mode, int colour, int f, double phi) {
    switch (mode) {
        case 0:
            return turn(2.0 * f) + phi;
        case 1:
            return phi - turn(2.0 * f);
        case 2:
            return (colour == 0 ? 1.0 : -1.0) * turn(2.0 * f) + phi;
        case 3:
            return (colour == 1 ? 1.0 : -1.0) * turn(2.0 * f) + phi;
        case 4:
            return 0.75 * f * kDegToRad + phi;
        case 5:
            return phi - turn(6.0 * f);
        case 6:
            return turn(f) + phi;
        case 7:
            return (colour == 2 ? -1.0 : 1.0) * turn(f) + phi;
        case 8:
            return turn(0.5 * f) + phi;
        default:
            return phi - turn(2.0 * f);
    }
}

// One frame of a mode's bullets (120 <= f < 720). w: 1 m, 2 q.
void fire(const Circle& k, int f, double a) {
    Effect& e = k.e;
    double& m = e.work[1];
    double& q = e.work[2];
    const CircleRules& r = k.rules;
    const int c = k.colour;
    const double ad = a * kRadToDeg;
    const int mi = static_cast<int>(m);
    switch (k.mode) {
        case 0:
            if (f % 2 == 0) k.fan(3, 45, ad, 3.0);
            if (mi % 60 < 30 && mi % r.mode0.stopEvery == 0) {
                const int first = static_cast<int>(180 - 10 * q);
                k.stop(ad + 135, 1.125, 3.0, 0.01, first);
                k.stop(ad + 225, 1.125, 3.0, 0.01, first);
                k.stop(ad + 180, 1.125, 3.0, 0.01, static_cast<int>(r.mode0.middleWait - 10 * q));
            }
            if (mi % 60 == 59) q += 1;
            m += 1;
            break;
        case 1:
            if (f % 2 == 0) k.fan(3, 45, ad, r.hit);
            if (f % 3 == 0) {
                const double off = c == 8 ? r.mode1.offsetPink : r.mode1.offset;
                k.stop(ad + off, 0.0125 * q + 0.01, 3.0, 0.01, 60);
                q += 1;
            }
            break;
        case 2:
            if (f % 3 == 0) k.fan(2, 90, ad, r.hit);
            if (mi % 12 < 6 && mi % 2 == 0) {
                const double s = sinDeg(5 * q);
                k.acc(ad + 180 + 90 * s, r.mode2.speed, 2.0, 0.01, static_cast<int>(40 * s - 50));
            }
            if (mi % 12 == r.mode2.stepAt) q += 1;
            m += 1;
            break;
        case 3: {
            if (f % 4 == 0) k.fan(2, 90, ad, r.hit);
            if (f % r.mode3.every == 0) {
                const double step = c == 1 ? 20 : -12.5;
                const double sign = c == 1 ? 1.0 : -1.0;
                k.acc(q * step + ad + 90, r.mode3.speed, 2.0, r.mode3.acceleration,
                      static_cast<int>(50 * sinDeg(step * q) * sign - 75));
                q += 1;
            }
            break;
        }
        case 4:
            if (f % 3 == 0) k.fan(3, 45, ad, r.hit);
            if (f % 3 == 0) {
                soundManager.playSe<"SHOT">();
                BulletParams p =
                    k.single("KEKKAISTOP",
                             std::atan2(playerManager.getY() - e.y, playerManager.getX() - e.x) * kRadToDeg,
                             1 + 0.75 * sinDeg(2 * q), 0.375, 0.005, 90);
                p.uncancellable = false;
                p.brightR = p.brightG = p.brightB = static_cast<int>(224 + 31 * sinDeg(6 * q));
                shotManager.addBullet(p);
                q += 1;
            }
            break;
        case 5:
            if (f % 4 == 0) k.fan(2, 90, ad, r.hit);
            if (f % 2 == 0) {
                k.pair("KEKKAIACC", q, 2.0, 0.5, 0.02, -50);
                q += 1;
            }
            break;
        case 6:
            if (f % 4 == 0) k.fan(2, 90, ad, r.hit);
            if (f % 4 == 0) {
                const double s = sinDeg(20 * q);
                k.acc(c == 1 ? q : -q, c == 1 ? 2 + s : 2 - s, 0.75, c == 1 ? 0.02 : 0.005, -50);
                q += 2;
            }
            break;
        case 7:
            if (f % 4 == 0) k.fan(2, 90, ad, r.hit);
            if (f % 5 == 0) {
                const double at = std::atan2(240 - e.y, 224 - e.x) * kRadToDeg;
                k.pair("KEKKAISTOP", at, 1.5 + 0.5 * sinDeg(10 * m), 3 - q, 0.03 - 0.01 * q, 15);
                q += 0.5;
                if (q >= 3) q = 0;
            }
            break;
        case 8:
            if (f % 4 == 0) k.fan(2, 90, ad, r.hit);
            if (f % 5 == 0) {
                k.stop(c == 0 ? ad - 180 : ad, 1.0, 2.0, 0.01, 30);
                q += 10;
            }
            break;
        default:
            if (f % 5 == 0) k.fan(2, 90, ad, r.hit);
            if (f % 2 == 0) {
                k.pair("KEKKAIACC", q, 2.0, 0.2, 0.01, -50);
                q += 27.5;
            }
            break;
    }
    if (k.mode >= 5) m += 1;
}

// The orbit radius of a mode at frame f. w: 0 r, 4 u.
void radius(const Circle& k, int f) {
    double& r = k.e.work[0];
    double& u = k.e.work[4];
    const int c = k.colour;
    const double grow = std::sin(turn(0.75 * f));
    if (f < 120) {
        if (k.mode == 4)
            r = 150 * std::sin(turn(k.rules.rise4 * f));
        else if (k.mode == 7)
            r = (c == 2 ? 180 : 120) * grow;
        else if (k.mode == 8)
            r = (c == 0 ? 180 : 120) * grow;
        else
            r = 180 * grow;
        return;
    }
    if (k.mode == 8) {
        r = (c == 1 ? 180 : 120) + 30 * sinDeg(3.0 * u);  // a term of the counter: double precision
        u += 1;
    } else if (k.mode == 9) {
        r -= 0.6;
        u += 1;
    }
}

}  // namespace

void playerCircle(Effect& e) {
    if (playRuns()) {
        const double theta = turn(e.frame) + e.doubleParam;
        e.x = playerManager.getX() + e.work[0] * std::cos(theta);
        e.y = playerManager.getY() + e.work[0] * std::sin(theta);
        if (!playerRecovering()) {
            double& m = e.work[1];
            const int mi = static_cast<int>(m);
            if (e.frame >= 150 && mi % 60 < 30 && mi % 5 == 0) {
                soundManager.playSe<"SHOT">();
                BulletParams p = stage::shot("UROKODANPU", 7, e.x, e.y);
                p.speed = 1.0;
                p.angle = theta * kRadToDeg + 180;
                p.fadeFrames = 5.0;
                p.hitRadius = 3.0;
                p.grazeRadius = 4.5;
                shotManager.addBullet(p);
                if (stage::lap2()) {
                    p.angle = theta * kRadToDeg;
                    p.speed = 0.5;
                    shotManager.addBullet(p);
                }
            }
            if (e.frame > 149) m += 1;
            e.frame += 1;
            if (e.frame < 120) e.work[0] = 120 * std::sin(turn(0.75 * e.frame));
        }
    }
    drawCircle(e);
    if (!bossManager.isSpell) e.finished = true;
}

template <CircleSet Set>
void bossCircle(Effect& e) {
    // Its first pass takes its mode and colour from the place it was added at.
    if (e.work[7] == 0.0) {
        e.work[6] = e.x;
        e.work[5] = e.y;
        e.work[7] = 1.0;
    }
    if (playRuns() && !playerRecovering()) {
        const int f = e.frame;
        const Circle k{e, circleRules<Set>(), static_cast<int>(e.work[6]), static_cast<int>(e.work[5])};
        const double a = orbit(k.mode, k.colour, f, e.doubleParam);
        if (f >= 120 && f < 720) fire(k, f, a);
        radius(k, f);
        if (f == 720) e.finished = true;
        e.x = bossManager.getX() + e.work[0] * std::cos(a);
        e.y = bossManager.getY() + e.work[0] * std::sin(a);
        e.frame += 1;
    }
    drawCircle(e);
    if (!bossManager.isSpell) e.finished = true;
}

template void bossCircle<CircleSet::Lap1>(Effect&);
template void bossCircle<CircleSet::Lap2>(Effect&);
template void bossCircle<CircleSet::Overdrive>(Effect&);

}  // namespace stage19
