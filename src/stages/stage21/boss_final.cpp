// Pellam's final cards (the giant birds) and the practice-only card (rings that close in on the middle of
// the field). Each reads c = phaseFrame and advances it at its end.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage21/boss_programs.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

namespace {

// A giant bird of the final cards, drawn with the bird picture scaled up.
BulletParams giantBird(const char* kind, double x, double y, double angle) {
    BulletParams s = stage::shot("BIRDR", 0, x, y);
    s.kind = kind;
    s.uncancellable = true;
    s.additive = true;
    s.scaled = true;
    s.scale = perLap(2.5, 3.25);
    s.animated = true;
    s.angle = angle;
    s.fadeFrames = 5.0;
    s.hitRadius = 3.5;
    s.grazeRadius = 5.25;
    return s;
}

}  // namespace

void giantBirds(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    // The burst: sixty birds alternately into the upper left and upper right, turning until they head up.
    if (180 <= c && c < 300 && c % 2 == 0) {
        soundManager.playSe<"BELL2">();
        double turn = 0.0;
        if (w[6] == 0.0) {
            w[0] = randomInt(90) + 180;
            turn = randomInt(5) / 10.0 + 0.5;
        } else {
            w[0] = randomInt(90) + 270;
            turn = -(randomInt(5) / 10.0 + 0.5);
        }
        BulletParams s = giantBird("NORMAL", b.x, b.y, w[0]);
        s.speed = 0.0;
        s.speedLimit = 8.0;
        s.turnLimit = 270 - w[0];
        s.angularVelocity = turn;
        s.acceleration = 0.08;
        shotManager.addBullet(s);
        w[6] = 1 - w[6];
    }
    if (c >= 420) {
        b.invulnerable = false;
        const double px = playerManager.getX();
        const double py = playerManager.getY();
        if (c % 600 == 0) {
            soundManager.playSe<"LVUN">();
            effectManager.addEffect(pictureManager.handle<"TARGET">(), 3, 0, px, py, "TARGETSNIPE", 120.0);
        }
        if (c % 600 == 60) {
            // The homing bird, from the top of the field at the player.
            w[0] = randomInt(304) + 72;
            BulletParams s = giantBird("ROCK1", w[0], -24, std::atan2(py + 24, px - w[0]) * kRadToDeg);
            s.intParam = 1;
            s.killOffscreen = false;
            s.speed = 8.0;
            s.fadeFrames = 0.0;
            shotManager.addBullet(s);
        }
        const bool timeShort = b.secondsLeft <= 30;
        if (hpBelowPercent(b, 80) || timeShort) {
            const int period = hpBelowPercent(b, 60) || timeShort ? 350 : 500;
            if (c % period == 0) {
                // A side bird with a block sliding in beside it; a speed limit other than 0 marks one from
                // the left.
                w[0] = randomInt(144) + perLap(116, 136);
                const bool left = w[1] == 0.0;
                w[2] = left ? randomInt(30) + 345 : randomInt(30) + 165;
                BulletParams s = giantBird("ROCK2", left ? -8.0 : 456.0, w[0], w[2]);
                s.intParam = perLap(40, 52);
                s.killOffscreen = false;
                s.speed = 2.5;
                s.speedLimit = left ? 1.0 : 0.0;
                shotManager.addBullet(s);
                const double blockX = left ? perLap(-8.0, -20.0) : perLap(456.0, 468.0);
                effectManager.addEffect(pictureManager.handle<"WALLI">(), 2, 0, blockX, w[0], "POBLOCK3",
                                        w[2]);
                w[1] = 1 - w[1];
            }
        }
        if (hpBelowPercent(b, 40) || timeShort) {
            const int period = timeShort               ? perLap(10, 5)
                               : hpBelowPercent(b, 20) ? perLap(20, 15)
                                                       : perLap(45, 30);
            if (c % period == 0) {
                soundManager.playSe<"BELL2">();
                BulletFanParams f = stage::fan(perLap("ONPW", "ONPPU"), perLap(9, 7), b.x, b.y, perLap(3, 5),
                                               perLap(120, 72));
                f.kind = "PSOUND2";
                f.additive = true;
                f.sheetSprite = true;
                f.animated = true;
                f.speed = 5.0;
                f.speedLimit = 2.0;
                f.angle = w[4] == 0.0 ? w[3] : -w[3];
                f.turnLimit = 0.375;
                f.fadeFrames = 5.0;
                f.angularVelocity = 20.0;
                f.acceleration = 0.03;
                f.hitRadius = 3.5;
                f.grazeRadius = 5.25;
                shotManager.addBulletFan(f);
            }
            // The fan's angle turns on every active frame, fired or not.
            w[3] += perLap(7.5, -7.5);
            w[4] = 1 - w[4];
        }
    }
    if (c >= 480 && c % 240 < 60) b.wander(1.5, 60);
    b.phaseFrame = c + 1;
}

namespace {

// The turn-rate table of a wave, read by the wave counter W2.
struct Turns {
    double t[4];
};
constexpr Turns kSlowTurns{{1.5, -1.5, -1.5, 1.5}};
constexpr Turns kFastTurns{{2.5, -2.5, -2.5, 2.5}};
constexpr Turns kFinalTurns{{0.5, -0.5, -0.5, 0.5}};

// A ring of "ETEM" bullets on the circle of radius 350 about the middle of the field, starting at W0.
BulletRingParams closingRing(const BossManager& b, const char* image, int colour, int count, int angleStep,
                             const Turns& turns) {
    BulletRingParams r = stage::ring(image, colour, 224, 240, count, angleStep);
    r.kind = "ETEM";
    r.uncancellable = true;
    r.additive = true;
    r.spinSprite = true;
    r.spinSpeed = 150;
    r.killOffscreen = false;
    r.fadeFrames = 0.0;
    r.angle = b.work[0];
    r.turnLimit = turns.t[static_cast<int>(b.work[2])];
    r.spawnAngle = b.work[0];
    r.spawnRadius = 350;
    return r;
}

// After every wave firing: the turn sense flips and the table moves on.
void nextWave(BossManager& b) {
    b.work[1] = 1 - b.work[1];
    b.work[2] += 1;
    if (b.work[2] == 4) b.work[2] = 0;
}

}  // namespace

void etem(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int c = b.phaseFrame;
    const bool firstSense = w[1] == 0.0;
    const bool waveA = 90 <= c && c < 690 && c % 90 == 0;
    const bool waveB = 690 <= c && c <= 1290 && c % 75 == 0;
    if (waveA || waveB) {
        soundManager.playSe<"BELL2">();
        w[0] = randomInt(360);
        BulletRingParams r = waveA ? closingRing(b, "TYUUDANB", 5, 24, 15, kSlowTurns)
                                   : closingRing(b, "TYUUDANR", 0, 20, 15, kSlowTurns);
        r.intParam = 32;
        r.speed = waveA ? 1.0 : 0.0;
        r.speedLimit = waveA ? 0.0 : 4.0;
        r.angularVelocity = firstSense ? -0.5 : 0.5;
        r.acceleration = waveA ? 0.0 : 0.01;
        r.hitRadius = 5.0;
        r.grazeRadius = 7.5;
        shotManager.addBulletRing(r);
        nextWave(b);
    }
    const bool waveC = 1500 <= c && c < 2100 && c % 180 == 0;
    const bool waveD = 2100 <= c && c < 2700 && c % 180 == 0;
    if (waveC || waveD) {
        soundManager.playSe<"BELL2">();
        BulletRingParams r = waveC ? closingRing(b, "OODAMAB", 5, 40, 8, kSlowTurns)
                                   : closingRing(b, "OODAMAR", 0, 40, 8, kFastTurns);
        r.intParam = 20;
        r.speed = 0.75;
        r.angularVelocity = firstSense ? -2.0 : 2.0;
        r.hitRadius = 15.0;
        r.grazeRadius = 22.5;
        shotManager.addBulletRing(r);
        w[0] = w[0] - 90 + randomInt(180);
        nextWave(b);
    }
    if (c >= 3000 && c % 5 == 0) {
        soundManager.playSe<"BELL2">();
        const double v = firstSense ? -0.25 : 0.25;
        BulletRingParams r = closingRing(b, "WAKUDANB", 5, 2, 180, kFinalTurns);
        r.intParam = 32;
        r.speed = randomInt(25) * 0.01 + 0.5;
        r.angularVelocity = v;
        r.hitRadius = 3.5;
        r.grazeRadius = 5.25;
        shotManager.addBulletRing(r);
        if (c >= 3600) {
            r.image = pictureManager.handle<"WAKUDANR">();
            r.colour = 0;
            r.angularVelocity = -v;
            r.speed = randomInt(25) * 0.01 + 0.5;
            shotManager.addBulletRing(r);
        }
        w[0] += 5;
        nextWave(b);
    }
    b.phaseFrame = c + 1;
}

}  // namespace stage21
