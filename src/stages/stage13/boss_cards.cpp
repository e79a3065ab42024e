// Tarrick Revette's cards: the turn-over (the field's bullets glide to their mirrored points), the inverted
// slow movement (and the overdrive card on the same program), the control swap (the keys steer the boss
// while the ship is held in the middle) and the final turn (the field's picture turned over as her hit
// points fall). Random draws stay one per statement in the order below: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/input_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage13/boss_programs.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

using stage::lap2;

// The short charge that opens a card's cycle, with the attack latch set.
void latchedCharge(BossManager& b) {
    stage::shortCharge(b);
    b.attackCuePlayed = true;
}

// The field flashes colour-inverted for 16 frames.
void flashInverted() {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "HANTEN", 0.0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The turn-over (phase 7).

void turnOverStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = b.work[2] = b.work[3] = 0;
}

namespace {
// A ring that falls inwards through its centre (negative speed limit and acceleration).
void fallingRing(const BossManager& b, double x, double y) {
    const bool two = lap2();
    BulletRingParams r = stage::ring("TYUUDANY", 2, x, y, 30, 12);
    r.spinSprite = true;
    r.spinSpeed = 150;
    r.kind = "HANTEN";
    r.intParam = 180;
    r.killOffscreen = false;
    r.speed = 0.0;
    r.speedLimit = perLap(two, -2.0, -3.0);
    r.acceleration = perLap(two, -0.0125, -0.025);
    r.hitRadius = 5.0;
    r.grazeRadius = 7.5;
    r.angle = r.spawnAngle = b.work[3];
    r.spawnRadius = perLap(two, 75, 96);
    shotManager.addBulletRing(r);
}
}  // namespace

// Arrow fans from a point swinging about the boss; rings that fall through the player's mirrored point; and
// the turn-over, 90 frames in which the "HANTEN" bullets glide to their mirrored points (lap 2: twice a
// cycle).
void turnOver(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 240 || (two && f == 420)) {
        latchedCharge(b);
        b.spriteMode = 3;
    }
    if (f > 90 && f % perLap(two, 10, 6) == 0 && w[0] == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p = stage::fan("YADANPI", 8, b.x + w[2] * std::cos(w[1] * kDegToRad),
                                       b.y + w[2] * std::sin(w[1] * kDegToRad), 10, 36);
        p.sheetSprite = true;
        p.kind = "HANTEN";
        p.speed = 4.0;
        p.speedLimit = 1.5;
        p.acceleration = -0.125;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        p.angle = randomInt(360);
        shotManager.addBulletFan(p);
        w[1] += perLap(two, 12.5, 6.75);
    }
    // The swing in single precision.
    w[2] = static_cast<double>(96.0f * std::sin(static_cast<float>(3 * f) * kDegToRadF));
    if (f == 270) {
        soundManager.playSe<"BAN">();
        w[3] = randomInt(360);
        const double px = playerManager.x, py = playerManager.y;
        fallingRing(b, 448 - px, 480 - py);
        if (two) {
            fallingRing(b, b.getX(), b.getY());
            fallingRing(b, px, 480 - py);
        }
    }
    if (f == 300 || (two && f == 480)) {
        soundManager.playSe<"BVUN">();
        w[0] = 1.0;
    }
    if (f == 390 || (two && f == 570))
        w[0] = 0;
    else if (f > perLap(two, 450, 630))
        b.wanderTowardPlayer(1.5, 60);
    b.phaseFrame += 1;
    if (b.phaseFrame > perLap(two, 510, 690)) {
        b.phaseFrame = 91;
        b.spriteMode = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The inverted slow movement (phase 5 and the overdrive card 99).

namespace {

struct SlowCard {
    int period, flipAt;  // the charge at multiples of the period from 300 on, the flip flipAt frames later
    bool from300;        // the first charge at 300 itself (else only after it)
    const char* arrowKey;
    int arrowColour, arrowCount, arrowStep;
    double turnStep;
    const char* burstKey;
    int burstColour, burstCount, burstStep, burstPeriod;
};
constexpr SlowCard kSlowLap1{360, 90, false, "HANTENR", 0, 8, 45, 0.5, "TYUUDANB", 5, 40, 9, 180};
constexpr SlowCard kSlowLap2{150, 75, true, "HANTENR", 0, 8, 45, 0.5, "TYUUDANB", 5, 45, 8, 75};
constexpr SlowCard kSlowOverdrive{60, 30, true, "HANTENB", 5, 10, 36, 0.33, "TYUUDANY", 2, 45, 8, 30};

const SlowCard& slowCardOf(const PhaseDef& p) {
    if (p.phasesLeft == 99) return kSlowOverdrive;
    return perLapRef(p.lap2, kSlowLap1, kSlowLap2);
}

bool atCycle(int f, const SlowCard& c, int offset) {
    return (c.from300 ? f >= 300 : f > 300) && f % c.period == offset;
}

}  // namespace

void invertedSlowStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = 0;
}

// Arrow fans that turn back and forth in windows of 180 frames every 300, bursts, and from frame 300 on the
// slow movement turned over (with the inverted flash) between the charges.
void invertedSlow(BossManager& b, const PhaseDef& p) {
    const SlowCard& c = slowCardOf(p);
    double* w = b.work;
    const int f = b.phaseFrame;
    if (atCycle(f, c, 0)) latchedCharge(b);
    if (atCycle(f, c, c.flipAt)) {
        soundManager.playSe<"BVUN">();
        playerManager.setInvertSlow(!playerManager.invertSlow);
        flashInverted();
    }
    if (f % 300 == 0) w[0] = aimDegrees(bossManager);
    if (f % 300 == 181) w[4] = stage::flipped(w[4]);
    if (f >= 60 && f % 300 <= 180) {
        soundManager.playSe<"SHOT">();
        BulletFanParams a = stage::fan(c.arrowKey, c.arrowColour, b.x, b.y, c.arrowCount, c.arrowStep);
        a.kind = "REVERSE";
        a.intParam = 45;
        a.speed = 3.0;
        a.speedLimit = 2.0;
        a.acceleration = -0.03;
        a.fadeFrames = 2.0;
        a.hitRadius = 3.0;
        a.grazeRadius = 4.5;
        a.angle = w[1] + w[0];
        shotManager.addBulletFan(a);
        if (w[4] == 0)
            w[1] += c.turnStep;
        else
            w[1] -= c.turnStep;
    }
    if (f >= 60 && f % c.burstPeriod == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams s = stage::fan(c.burstKey, c.burstColour, b.x, b.y, c.burstCount, c.burstStep);
        s.speed = 3.0;
        s.speedLimit = 1.0;
        s.acceleration = -0.03;
        s.hitRadius = 5.0;
        s.grazeRadius = 7.5;
        s.angle = randomInt(360);
        shotManager.addBulletFan(s);
    }
    b.phaseFrame += 1;
}

// The slow movement goes back to normal first, by capture or by time-out.
void invertedSlowEnd(BossManager& b, const PhaseDef& p) {
    playerManager.setInvertSlow(false);
    stage::endCard(b, p);
}

// ---------------------------------------------------------------------------------------------------------
// The control swap (phase 3).

void controlSwapStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = 0;
    b.work[1] = aimDegrees(bossManager);
    b.work[2] = 0;
}

using stage::held;

// From frame 121 the keys move the boss 2 pixels a frame within x 64..384, y 48..432, and the ship is put
// back at the field's centre every frame; three-way fans from frame 421 and bursts of aimed fans from 541.
void controlSwap(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 120) {
        soundManager.playSe<"BVUN">();
        flashInverted();
    }
    if (f > 120) {
        b.spriteMode = 0;
        if (held(0)) {
            b.x -= 2;
            b.spriteMode = 2;
        }
        if (held(2)) {
            b.x += 2;
            b.spriteMode = 1;
        }
        if (held(1)) b.y -= 2;
        if (held(3)) b.y += 2;
        if (b.x > 384)
            b.x = 384;
        else if (b.x < 64)
            b.x = 64;
        if (b.y < 48)
            b.y = 48;
        else if (b.y > 432)
            b.y = 432;
        playerManager.setX(224);
        playerManager.setY(240);
        if (f == 360) stage::longCharge<"CONS">(b);
        if (f == 420) w[2] = aimDegrees(bossManager);
        if (f > 420 && f % 5 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = stage::fan("TYUUDANLB", 4, b.x, b.y, 3, 120);
            p.additive = true;
            p.speed = 2.0;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.angle = w[2] + 60 + w[0];
            shotManager.addBulletFan(p);
            w[0] += perLap(two, -1.5, 2.0);
        }
        if (f % 180 == 0) w[1] = aimDegrees(bossManager);
        if (f > 540) {
            const int k = static_cast<int>(w[5]);
            if (k % 180 < 90 && k % perLap(two, 15, 8) == 0) {
                soundManager.playSe<"SHOT">();
                BulletFanParams p =
                    stage::fan("TYUUDANR", 0, b.x, b.y, perLap(two, 9, 10), perLap(two, 40, 36));
                p.additive = true;
                p.speed = 3.0;
                p.speedLimit = 1.0;
                p.acceleration = -0.025;
                p.hitRadius = 5.0;
                p.grazeRadius = 7.5;
                p.angle = w[1] - 18;
                shotManager.addBulletFan(p);
            }
            w[5] += 1;
        }
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The final turn (phase 1).

void finalTurnStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    for (int i = 0; i <= 5; ++i) b.work[i] = 0;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "TURN", 0.0);
}

namespace {
// A bullet of the rain: the angle drawn first, then the speed.
void rainDrop(double x, double y, int angleBase) {
    BulletParams p = stage::shot("KOUDANPU", 7, x, y);
    p.additive = true;
    p.animated = true;
    p.fadeFrames = 3.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.angle = angleBase + randomInt(30);
    p.speed = 0.5 + 0.1 * randomInt(5);
    shotManager.addBullet(p);
}
}  // namespace

// A rain from the top and both side edges that moves along them volley by volley; below 1400 hit points the
// picture starts turning left to right, below 700 (at least a cycle later) top to bottom as well.
void finalTurn(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) {
        if (b.hp < 1400 && w[3] == 0) {
            stage::shortCharge(b);
            w[3] = 1;
        }
        if (b.hp < 700 && w[3] == 2) {
            stage::shortCharge(b);
            w[3] = 3;
        }
    }
    if (f == 120) {
        if (b.hp < 1400 && w[3] == 1) {
            soundManager.playSe<"BVUN">();
            w[0] = 1.0;
            w[3] = 2;
        }
        if (b.hp < 700 && w[3] == 3) {
            soundManager.playSe<"BVUN">();
            w[1] = 1.0;
            w[3] = 4;
        }
    }
    if (f > 60 && f % perLap(two, 20, 15) == 0) {
        soundManager.playSe<"SHOT">();
        rainDrop(32 + perLap(two, 64, 48) * w[4], 16, 75);
        rainDrop(32, 16 + perLap(two, 60, 56) * w[4], -15);
        rainDrop(416, 16 + perLap(two, 60, 56) * w[4], 165);
        w[4] += 1;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 180) {
        b.phaseFrame = 0;
        w[4] = 0;
    }
}

}  // namespace stage13
