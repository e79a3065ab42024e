// Drumlin Dunmara's phases 8 to 6: rotating shell fans, the drum card (two drums taking turns and a beat of
// notes whose tempo follows the hit points in lap 1 and a 12-second cycle in lap 2) and shells with a note
// ring.
#include <cmath>
#include <initializer_list>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage12/boss_programs.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// Three volleys 5 frames apart in every period of m counts of work[6].
bool shellVolley(const BossManager& b, int m) {
    const int c = static_cast<int>(b.work[6]) % m;
    return c == 5 || c == 10 || c == 15;
}

struct Spread {
    double speed, angleOffset;
};

// Fans of one shell picture from the boss, one per (speed, angle offset) pair.
void spreadFans(const BossManager& b, const char* key, int count, int angleStep, double base,
                std::initializer_list<Spread> spreads) {
    BulletFanParams f = fanAtBoss(b, key);
    f.count = count;
    f.angleStep = angleStep;
    for (const Spread& s : spreads) {
        f.speed = s.speed;
        f.angle = base + s.angleOffset;
        shotManager.addBulletFan(f);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Phase 8: five fans of eight rice shells, three volleys a period, each turned 10 degrees on.

void shellFans(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f > 60) {
        // work[6] counts on for the whole phase: the base angle is drawn once, after three (lap 2: six)
        // volleys at base 0.
        if (w[6] == 48.0) w[1] = randomInt(360);
        if (shellVolley(b, perLap(48, 24))) {
            soundManager.playSe<"SHOT">();
            spreadFans(b, "KOMEDANPI", 8, 45, w[1] + w[2],
                       {{2.0, 0.0}, {1.85, -2.0}, {1.85, 2.0}, {1.7, -4.0}, {1.7, 4.0}});
            w[2] += 10.0;
        }
        wanderSwitch(b, 121, 151, 1.75, 30, false);
        w[4] += 1.0;
        w[6] += 1.0;
    }
    f += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 7, the drum card.

Tempo drumTempoLap1(int hp) {
    if (hp > 800) return {48, 12, 0.0};
    if (hp > 400) return {24, 24, 2.0};
    return {12, 48, 3.0};
}

Tempo drumTempoLap2(int f) {
    const int m = f % 720;
    if (m < 180) return {24, 6, 1.0};
    if (m < 360) return {12, 12, 2.0};
    if (m < 540) return {6, 24, 3.0};
    return {12, 12, 2.0};
}

void drumCardStart(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    w[0] = w[1] = 0.0;
    w[2] = w[3] = 1.0;
    w[4] = 0.0;
    w[5] = randomInt(360);
    w[6] = w[7] = 0.0;
}

namespace {

// The note start speed of lap 2 drifts by the part of the cycle.
void driftStartSpeed(BossManager& b, int f) {
    double& s = b.work[2];
    const int m = f % 720;
    if (m < 180) {
        if (s >= 1.0) s -= 0.0125;
    } else if (m < 360) {
        if (s <= 2.0) s += 0.0125;
    } else if (m < 540) {
        if (s <= 3.0) s += 0.0125;
    } else {
        if (s >= 2.0) s -= 0.0125;
    }
}

void drumShot(const BossManager& b) {
    soundManager.playSe<"SHOT">();
    const bool right = b.work[1] != 0.0;
    const double sx = right ? b.x + 96.0 : b.x - 96.0;
    const double sy = b.y - 60.0;
    double angle = angleToward(playerManager.x, playerManager.y, sx, sy);
    if (right) angle -= 6.0;
    BulletFanParams f = shapedFan(right ? "KYUB" : "KYUR");
    f.count = perLap(20, 24);
    f.angleStep = perLap(18, 15);
    f.speed = 3.0;
    f.fadeFrames = 10.0;
    f.x = sx;
    f.y = sy;
    f.angle = angle;
    shotManager.addBulletFan(f);
}

void beatNotes(const BossManager& b) {
    soundManager.playSe<"BELL2">();
    BulletFanParams f = fanAtBoss(b, perLap("ONPB", "ONPR"));
    f.sheetSprite = true;
    f.animated = true;
    f.count = perLap(12, 15);
    f.angleStep = perLap(30, 24);
    f.speed = b.work[2];
    f.speedLimit = b.work[3];
    f.acceleration = 0.0125;
    f.angle = b.work[5] + b.work[6];
    f.kind = "BEAT";
    shotManager.addBulletFan(f);
}

}  // namespace

void drumCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f == 42) b.spriteMode = 0;
    if (f == 120) {
        soundManager.playSe<"DON">();
        BulletParams d = shapedShot("DRUM");
        d.colour = 1;
        d.uncancellable = true;
        d.speed = 0.0;
        d.angle = 270.0;
        d.fadeFrames = 30.0;
        d.hitRadius = 20.0;
        d.grazeRadius = 30.0;
        d.y = b.y - 60.0;
        d.x = b.x - 96.0;
        shotManager.addBullet(d);
        d.x = b.x + 96.0;
        shotManager.addBullet(d);
    }
    if (f >= 181) {
        b.invulnerable = false;
        const Tempo t = perLap(drumTempoLap1(b.hp), drumTempoLap2(f));
        w[0] = t.drumPeriod;
        w[4] = t.beatPeriod;
        if (t.speedLimit > 0.0) w[3] = t.speedLimit;
        if (lap2()) driftStartSpeed(b, f);
        if (f % t.drumPeriod == 0) {
            drumShot(b);
            w[1] = w[1] == 0.0 ? 1.0 : 0.0;
        }
        if (f % t.beatPeriod == 0) {
            beatNotes(b);
            w[6] -= 17.5;
        }
        if (!lap2() && w[3] >= w[2]) w[2] += 0.0125;
    }
    f += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 6: three fans of ten shells, and a ring of 40 notes with one aimed at the player.

void shellsAndNotes(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f > 60) {
        if (shellVolley(b, perLap(48, 24))) {
            soundManager.playSe<"SHOT">();
            spreadFans(b, "KOMEDANPU", 10, 36, w[2], {{2.0, 0.0}, {1.95, -1.0}, {1.95, 1.0}});
            w[2] += 10.0;
        }
        if (static_cast<int>(w[6]) % 48 == 30) {
            soundManager.playSe<"BELL">();
            BulletFanParams n = fanAtBoss(b, perLap("ONPR", "ONPY"));
            n.sheetSprite = true;
            n.animated = true;
            n.count = 40;
            n.angleStep = 9;
            n.speed = 3.0;
            n.angle = aimDegrees(bossManager);
            if (lap2()) {
                n.scaled = true;
                n.scale = 2.0;
            }
            shotManager.addBulletFan(n);
        }
        wanderSwitch(b, 121, 151, 1.75, 30, false);
        w[4] += 1.0;
        w[6] += 1.0;
    }
    f += 1;
}

}  // namespace stage12
