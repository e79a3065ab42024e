// Drumlin Dunmara's last card, phase 1: lightning bullets from the corners of the field that fly anywhere but
// towards the safe rod (still in lap 1, circling in lap 2); and the overdrive card 99: the box of wall lasers
// with eight large balls that flash beams across the field.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/stage.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage12/boss_programs.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

constexpr double kRodRadius = 75.0;
constexpr double kSafeHalfSide = 96.0;

// The glow lines that open a cycle: along the bottom, the top and two verticals.
void glowLines() {
    for (int e = 48; e <= 432; e += 32) {
        effectManager.addEffect(0, 2, 0, e - 16, 464.0, "POWER", 60.0);
        effectManager.addEffect(0, 2, 0, e - 16, 16.0, "POWER", 60.0);
        effectManager.addEffect(0, 2, 0, 64.0, e, "POWER", 60.0);
        effectManager.addEffect(0, 2, 0, 384.0, e, "POWER", 60.0);
    }
}

void placeRod(double* w) {
    w[1] = 224.0 + kRodRadius * std::cos(w[7]);
    w[2] = 240.0 + kRodRadius * std::sin(w[7]);
}

bool nearRod(const double* w, double x, double y) {
    return w[1] - kSafeHalfSide < x && x < w[1] + kSafeHalfSide && w[2] - kSafeHalfSide < y &&
           y < w[2] + kSafeHalfSide;
}

// The spawn regions: upper left, lower right, lower left, and lower left once more (the upper right never
// gets a bullet; kept, the random stream of recorded plays depends on it).
enum class Corner { UpperLeft, LowerRight, LowerLeft };
constexpr Corner kCorners[4] = {Corner::UpperLeft, Corner::LowerRight, Corner::LowerLeft, Corner::LowerLeft};

// x is drawn first, then y.
void drawPoint(Corner c, int widthX, int widthY, double& x, double& y) {
    switch (c) {
        case Corner::UpperLeft:
            x = 32 + randomInt(widthX);
            y = 16 + randomInt(widthY);
            break;
        case Corner::LowerRight:
            x = 416 - randomInt(widthX);
            y = 464 - randomInt(widthY);
            break;
        case Corner::LowerLeft:
            x = 32 + randomInt(widthX);
            y = 464 - randomInt(widthY);
            break;
    }
}

void bolt(BossManager& b, Corner c) {
    double* w = b.work;
    const int wx = static_cast<int>(w[5]), wy = static_cast<int>(w[6]);
    double x = 0.0, y = 0.0;
    drawPoint(c, wx, wy, x, y);
    // The regions always reach past the rod's square, so a free point comes up.
    while (nearRod(w, x, y)) drawPoint(c, wx, wy, x, y);
    w[3] = x;
    w[4] = y;
    const int a = randomInt(330);
    BulletParams p = shapedShot("KYUY");
    p.uncancellable = true;
    p.x = x;
    p.y = y;
    p.speed = 2.0;
    p.angle = angleToward(x, y, w[1], w[2]) + 15.0 + a;
    shotManager.addBullet(p);
}

}  // namespace

void lightningStart(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    w[0] = 45.0;
    w[5] = w[6] = 32.0;
    b.spriteMode = 0;
}

void lightningCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f == 60) {
        stage::shortCharge(b);
        b.spriteMode = 5;
        glowLines();
    }
    if (f == 102) b.spriteMode = 0;
    if (f == 120) {
        const int r = randomInt(360);
        w[7] = radiansOfFloat(static_cast<float>(r));
        placeRod(w);
    }
    if (lap2() && f > 120) {
        placeRod(w);
        w[7] += 0.010471975430846214;  // 0.6 degrees a frame
    }
    if (f > 120 && f % static_cast<int>(w[0]) == 0) {
        soundManager.playSe<"SHOT">();
        const int rounds = perLap(10, 20);
        for (int n = 0; n < rounds; ++n)
            for (const Corner c : kCorners) bolt(b, c);
        if (w[5] < 384.0) w[5] += 15.0;
        if (w[6] < 448.0) w[6] += 20.0;
        if (w[0] > 2.0) w[0] -= 1.0;
    }
    f += 1;
    if (w[0] <= 2.0) {
        w[0] = 45.0;
        f = 0;
        w[5] = w[6] = 32.0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Card 99.

void overdriveStart(BossManager&, const PhaseDef&) {
    for (bool& u : cardState.overdriveBallUsed) u = false;
}

void overdriveBox(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f > 42) b.spriteMode = 0;
    if (f == 120) wallBox();
    if (f > 180) {
        b.invulnerable = false;
        launchBall(b, {"OODAMADB", "BALLO", cardState.overdriveBallUsed, 7, 12, 17.5, 22.5});
        w[3] += 1.0;
    }
    f += 1;
}

}  // namespace stage12
