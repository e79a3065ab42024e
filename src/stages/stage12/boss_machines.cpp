// Drumlin Dunmara's phases 5 and 4: the thunder machine (a box of wall lasers and four bouncing balls), the
// 100-second drum survival card of lap 2 with its own end, and the rings of shell fans.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage12/boss_programs.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// The centre of the drum ring and its radius.
constexpr double kRingX = 224.0, kRingY = 240.0, kRingRadius = 150.0;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Phase 5, lap 1: the four walls of the box, then four balls, one along each diagonal in a random order.

// Its declaration hands out the four directions afresh.
void thunderDeclared(BossManager&, const PhaseDef&) {
    for (bool& u : cardState.thunderBallUsed) u = false;
}

void thunderMachine(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f > 42) b.spriteMode = 0;
    if (f == 120) wallBox();
    if (f > 180) {
        launchBall(b, {"OODAMAO", "BALL", cardState.thunderBallUsed, 3, 24, 45.0, 90.0});
        w[3] += 1.0;
    }
    wanderSwitch(b, 181, 211, 1.75, 30, false);
    f += 1;
    w[4] += 1.0;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 5, lap 2: the boss waits above the field while a ring of four, then eight drums fires stars and
// fading bursts in a random order; in the last stage the ring turns.

namespace {

// A new random order of the first `count` drums (draws of randomInt(count - 1) until a free one comes up).
void newDrumOrder(BossManager& b, int count) {
    for (bool& u : cardState.drumUsed) u = false;
    for (int& o : cardState.drumOrder) o = 0;
    for (int k = 0; k < count; ++k) {
        const int r = drawUnused(cardState.drumUsed, count - 1);
        b.work[0] = r;
        cardState.drumOrder[k] = r;
    }
    b.work[1] = b.work[2] = 0.0;
}

void drumRing(double angle) {
    soundManager.playSe<"DON">();
    BulletRingParams p = shapedRing("DRUM");
    p.colour = 1;
    p.uncancellable = true;
    p.count = 4;
    p.angleStep = 90;
    p.x = kRingX;
    p.y = kRingY;
    p.spawnAngle = angle;
    p.spawnRadius = kRingRadius;
    p.angle = angle;
    p.speed = 0.0;
    p.fadeFrames = 15.0;
    p.hitRadius = 20.0;
    p.grazeRadius = 30.0;
    p.kind = "DRUM";
    shotManager.addBulletRing(p);
}

struct Point {
    double x, y;
};

// A drum's place on the still ring, worked out in single precision as the card does.
Point stillDrum(int degrees) {
    const float t = static_cast<float>(degrees) * kDegToRadF;
    return {static_cast<double>(std::cos(t) * 150.0f + 224.0f),
            static_cast<double>(std::sin(t) * 150.0f + 240.0f)};
}

// A drum's place on the turning ring, in double precision.
Point turningDrum(double degrees) {
    const double t = degrees * kDegToRad;
    return {kRingX + kRingRadius * std::cos(t), kRingY + kRingRadius * std::sin(t)};
}

// The drum whose turn it is in the order (entry work[i] of it); work[i] then counts on.
int nextDrum(BossManager& b, int i) {
    const int k = static_cast<int>(b.work[i]);
    b.work[i] += 1.0;
    return (k >= 0 && k < 8) ? cardState.drumOrder[k] : 0;
}

void burst(Point at) {
    soundManager.playSe<"DON">();
    BulletFanParams s = spinning(shapedFan("TYUUDANW"));
    s.additive = true;
    s.count = 120;
    s.angleStep = 3;
    s.speed = 5.0;
    s.angle = 0.0;
    s.acceleration = -0.05;
    s.kind = "CHILD";
    s.x = at.x;
    s.y = at.y;
    shotManager.addBulletFan(s);
}

// A star volley: its angle is drawn before its drum is looked up.
template <class Place>
void starVolley(BossManager& b, Place place) {
    soundManager.playSe<"SHOT">();
    const int a = randomInt(360);
    const int d = nextDrum(b, 1);
    BulletFanParams s = shapedFan("KYUY");
    s.count = 45;
    s.angleStep = 8;
    s.speed = 2.0;
    const Point at = place(d);
    s.x = at.x;
    s.y = at.y;
    s.angle = a;
    shotManager.addBulletFan(s);
}

template <class Place>
void burstVolley(BossManager& b, Place place) {
    const int d = nextDrum(b, 2);
    burst(place(d));
}

bool in(int f, int from, int to) {
    return f >= from && f < to;
}

}  // namespace

// Its declaration forgets the last order of the drums and keeps the bonus whole for the card's time.
void survivalDeclared(BossManager& b, const PhaseDef&) {
    for (bool& u : cardState.drumUsed) u = false;
    for (int& o : cardState.drumOrder) o = 0;
    b.bonusFrozen = true;
}

void drumMaster(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f == 60) drumRing(45.0);
    if (f == 1080) {
        f = 2040;  // the frames 1081 to 2039 never come
    } else if (f == 120) {
        newDrumOrder(b, 4);
    }
    const auto fourDrums = [](int d) { return stillDrum(90 * d + 45); };
    const auto eightDrums = [](int d) { return stillDrum(45 * (d + 2)); };
    if (in(f, 120, 600) && f % 120 == 0) starVolley(b, fourDrums);
    if (in(f, 600, 1080) && f % 120 == 0) burstVolley(b, fourDrums);
    if (f == 2040) drumRing(90.0);
    if (f == 2100 || f == 3636) newDrumOrder(b, 8);
    if ((in(f, 2100, 2868) || in(f, 3636, 4404)) && f % 96 == 0) starVolley(b, eightDrums);
    if ((in(f, 2868, 3636) || in(f, 4404, 5172)) && f % 96 == 0) burstVolley(b, eightDrums);
    if (f == 5172) {
        soundManager.playSe<"BVUN">();
        w[3] = 1.0;  // the drums turn about the centre from now on
    }
    if (f > 5172) w[4] += 0.25;
    if (f == 5232 || f == 6000) newDrumOrder(b, 8);
    const double turned = w[4];
    const auto turnedDrums = [turned](int d) { return turningDrum(45.0 * d + turned + 90.0); };
    if ((in(f, 5232, 5616) || in(f, 6000, 6384)) && f % 48 == 0) starVolley(b, turnedDrums);
    if ((in(f, 5616, 6000) || in(f, 6384, 6768)) && f % 48 == 0) burstVolley(b, turnedDrums);
    f += 1;
}

// The survival card ends only by its time, with its own capture, records and items.
void survivalEnd(BossManager& b, const PhaseDef&) {
    stage::captureSurvivalCard(b, 175, kRingX, kRingY);
    b.isSpell = false;
    if (statusManager.practice) {
        soundManager.playSe<"BFBREAK">();
        effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, kRingX, kRingY, "BOSSBREAKB",
                                0.0);
        b.present = false;
        b.defeated = true;
        b.addConnectBonusToScore();
    } else {
        soundManager.playSe<"BBREAK">();
        b.resetPhase();
        b.addConnectBonusToScore();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 4: nine fans of ten shells (a ring and its four pairs of slower neighbours), each volley turned on.

void shellFanRings(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    const int p = perLap(two, 96, 48), q = perLap(two, 24, 12), r = perLap(two, 72, 36);
    if (f >= p) {
        if (f == p) w[1] = randomInt(360);
        const int m = f % p;
        if (m == 0 || m == q || m == r) {
            soundManager.playSe<"SHOT">();
            BulletFanParams s = shapedFan("KOMEDANLB");
            s.x = b.x;
            s.y = b.y;
            s.count = 10;
            s.angleStep = 36;
            s.speed = 2.0;
            const double a = w[1] + w[2];
            s.angle = a;
            shotManager.addBulletFan(s);
            for (int i = 0; i <= 3; ++i) {
                s.speed = 1.9 - 0.1 * i;
                s.angle = a - (i + 1);
                shotManager.addBulletFan(s);
                s.angle = a + (i + 1);
                shotManager.addBulletFan(s);
            }
            w[2] += 27.5;
        }
        wanderSwitch(b, 121, 151, 1.75, 30, false);
        w[4] += 1.0;
    }
    f += 1;
}

}  // namespace stage12
