// The pair boss's attack programs, phases 6 to 1 of both laps and the overdrive card. The puppet cards
// (phases 3 and 99) are played with the partner: while she stands Valka waits off the field, untouchable;
// when she goes down she writes the mode, her position and the phase frame, and Valka comes down to lift and
// revive her, open to the player's shots. Random draws stay one per statement, in the order below.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/stage07/boss_programs.h"
#include "stages/stage07/partners.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using area4::lap2;

// A creeping kunai: it turns toward the side the coin chose once it wakes.
void kunai(const BossManager& b, const char* key, int colour, double x, double y, double angle,
           int intParam) {
    const double turn = perLap(1.25, 1.0);
    BulletParams p = area4::shot(key, colour, x, y);
    p.intParam = intParam;
    p.speed = 0.25;
    p.speedLimit = 4.5;
    p.acceleration = 0.0125;
    p.angle = angle;
    const bool left = b.work[2] == 0.0;
    p.turnLimit = left ? 90.0 : -90.0;
    p.angularVelocity = left ? turn : -turn;
    p.fadeFrames = 5.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.kind = "ZOMBIE";
    shotManager.addBullet(p);
}

// A random direction in radians, the product taken in single precision.
double randomRadians() {
    const int degrees = randomInt(360);
    return static_cast<double>(static_cast<float>(degrees) * kDegToRadF);
}

// The circle both phases 4 and 1 fly: radius work 0 (growing to `maxRadius`), `sense` -1 clockwise on screen.
void circle(BossManager& b, int f, double sense, double maxRadius, bool leftWhenAbove) {
    const double a = sense * 0.75 * f * kDegToRad;
    b.x = 224.0 + b.work[0] * std::cos(a);
    b.y = 240.0 + b.work[0] * std::sin(a);
    if (leftWhenAbove)
        b.spriteMode = b.y <= 240.0 ? 2 : 1;
    else
        b.spriteMode = b.y > 240.0 ? 2 : 1;
    if (b.work[0] < maxRadius) b.work[0] += 1.0;
}

// The two puppet cards' second mode, frames 0 to 241 after the partner went down: Valka waits 60 frames,
// comes to her in 60, stands open for 60 (the charge at 150), lifts her for 60, then revives her.
void comeDown(BossManager& b, int& f, bool overdrive) {
    b.invulnerable = false;
    if (f >= 61 && f <= 120) {
        b.moveTo(b.work[kFallenXWork], b.work[kFallenYWork], 60);
    } else if (f >= 121 && f <= 180) {
        b.moving = false;
        b.invulnerable = false;
        if (f == 150) {
            stage::shortCharge(b);
            b.spriteMode = 3;
        }
    } else if (f >= 181 && f <= 240) {
        b.work[kRiseWork] = 1.0;
    } else if (f == 241) {
        f = 0;
        for (int i = 0; i <= 3; ++i) b.work[i] = 0.0;
        if (overdrive) b.work[5] = 0.0;
    }
}

// The first mode: Valka flies up out of the field and waits there, untouchable.
void stayAway(BossManager& b, int f) {
    b.invulnerable = true;
    if (f < 60) {
        b.moveTo(224.0, -184.0, 60);
    } else {
        b.moving = false;
        b.invulnerable = true;
        b.x = 224.0;
        b.y = -184.0;
    }
}

void rainDrop(const char* key, int colour, double x, double speed, double hitRadius) {
    BulletParams p = area4::shot(key, colour, x, 0.0);
    p.speed = speed;
    p.angle = 90.0;
    p.fadeFrames = 0.0;
    p.hitRadius = hitRadius;
    p.grazeRadius = 7.5;
    shotManager.addBullet(p);
}

}  // namespace

// Phase 6, against Prunia's picture: kunai appear around the boss, at random over the top of the field, in
// side columns, and (lap 2) around the player; each creeps, then turns and speeds up.
// Work: 0 distance, 1 direction, 2 turn side, 4 column height.
void creepingKunai(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    int f = b.phaseFrame;
    if (f >= 151 && f <= 270) {
        w[0] = randomInt(100);
        w[1] = randomRadians();
        w[2] = randomInt(1);
        soundManager.playSe<"SHOT">();
        const double x = b.x + std::cos(w[1]) * w[0];
        const double y = b.y + std::sin(w[1]) * w[0];
        const double angle = randomInt(360);
        kunai(b, "KUNAIDANR", 0, x, y, angle, 0);
    }
    if (f >= 271 && f <= 330) {
        w[2] = randomInt(1);
        soundManager.playSe<"SHOT">();
        const double angle = randomInt(360);
        const double y = 16 + randomInt(96);
        const double x = 32 + randomInt(384);
        kunai(b, "KUNAIDANPU", 7, x, y, angle, 0);
    }
    if (f >= 331 && f <= 450 && f % perLap(two, 3, 2) == 0) {
        w[2] = randomInt(1);
        soundManager.playSe<"SHOT">();
        const double a1 = randomInt(360);
        const double y1 = w[4] + randomInt(64);
        const double x1 = 32 + randomInt(64);
        kunai(b, "KUNAIDANB", 5, x1, y1, a1, 0);
        const double a2 = randomInt(360);
        const double y2 = w[4] + randomInt(64);
        const double x2 = 416 - randomInt(64);
        kunai(b, "KUNAIDANB", 5, x2, y2, a2, 0);
        w[4] += perLap(two, 9.6, 6.4);
    }
    if (two && f >= 451 && f <= 570 && f % 2 == 0) {
        w[0] = 64 + randomInt(100);
        w[1] = randomRadians();
        w[2] = randomInt(1);
        soundManager.playSe<"SHOT">();
        const double x = playerManager.getX() + std::cos(w[1]) * w[0];
        const double y = playerManager.getY() + std::sin(w[1]) * w[0];
        const double angle = randomInt(360);
        kunai(b, "KUNAIDANY", 2, x, y, angle, 1);
    }
    f += 1;
    if (f == perLap(two, 570, 690)) {
        f = 150;
        w[4] = 16.0;
    }
    b.phaseFrame = f;
}

// Phase 5, Prunia shielding: Valka rests 105 frames and crosses the field in 60, in cycles of 165, and
// throws rings of slowing orbs. Work: 0 ring angle, 1 side of the next crossing, 2 frames at her post.
void auraRaid(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f <= 120) {
        b.moveTo(77.0, perLap(two, 166.0, 240.0), 120);
        b.invulnerable = true;
    } else {
        b.invulnerable = false;
        const int c = static_cast<int>(w[2]) % 165;
        if (c < 105) {
            if (c == 0) w[1] = w[1] == 0.0 ? 1.0 : 0.0;
            b.spriteMode = 0;
            b.moving = false;
            b.invulnerable = false;
        } else {
            b.moveTo(w[1] == 0.0 ? 371.0 : 77.0, b.y, 60);
        }
        w[2] += 1.0;
    }
    if (f > 180 && f % perLap(two, 120, 60) == 0) {
        soundManager.playSe<"BVUN">();
        w[0] = randomInt(360);
        auraRing(b.x, b.y, w[0], 30, 12, 3.5, perLap(two, -0.03125, -0.06));
    }
    b.phaseFrame = f + 1;
}

// Phase 4: Valka circles the centre; knife fans, and walls from the top and the left that fade around her.
// Work: 0 circle radius, 1 which wall comes next.
void circlingWalls(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f >= 121) {
        if (f == 121) soundManager.playSe<"BVUN">();
        circle(b, f, -1.0, 90.0, true);
    }
    if (f > 240 && f % perLap(two, 75, 15) == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams fan = area4::fan("KNIFEB", 5, b.x, b.y, perLap(two, 3, 5), 60);
        fan.speed = perLap(two, 3.0, 5.0);
        fan.angle = aimDegrees(b) - perLap(two, 60.0, 120.0);
        fan.fadeFrames = 5.0;
        fan.hitRadius = 3.5;
        fan.grazeRadius = 5.25;
        shotManager.addBulletFan(fan);
    }
    if (f > 180 && f % 120 == 0) {
        const bool rows = w[1] == 0.0;
        const int n = rows ? 50 : 60;
        for (int k = 0; k < n; ++k) {
            BulletParams p = area4::shot("TYUUDANO", 1, rows ? 32 + 8 * k : 16, rows ? 0 : 16 + 8 * k);
            p.brightR = p.brightG = p.brightB = 192;
            p.uncancellable = true;
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.speed = perLap(two, 1.0, 4.0);
            p.angle = rows ? 90.0 : 0.0;
            p.fadeFrames = 0.0;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.kind = "WALL";
            shotManager.addBullet(p);
        }
        w[1] = rows ? 1.0 : 0.0;
    }
    b.phaseFrame = f + 1;
}

// Phase 3, the puppet: while Prunia stands, Valka waits off the field and rain falls in 100-frame bursts.
// Work: 0 mode, 1 and 2 where the puppet fell, 3 rise signal, 4 the rain's speed step.
void puppetRain(BossManager& b) {
    double* w = b.work;
    int f = b.phaseFrame;
    if (w[kModeWork] == 0.0) {
        stayAway(b, f);
        if (f > 200) {
            if (f % 200 < 100) {
                w[4] = 0.0;
            } else if (f % 10 == 0) {
                constexpr int kLap1[] = {-15, 81, 177, 273, 369};
                constexpr int kLap2[] = {-15, 49, 113, 177, 241, 305, 369};
                const bool two = lap2();
                const int n = perLap(two, 5, 7);
                for (int k = 0; k < n; ++k) {
                    const int i = perLap(two, kLap1, kLap2)[k];
                    const double x = i + randomInt(30);
                    rainDrop("DAENB", 5, x, 1.5 + 0.25 * w[4], 5.0);
                }
                w[4] += 1.0;
            }
        }
    } else {
        comeDown(b, f, false);
    }
    b.phaseFrame = f + 1;
}

// Phase 2: aimed fans in 100-frame bursts, faster and unbroken once PRUNIA3 has broken.
// Work: 0 fast mode (set by the partner), 1 random offset, 2 the fan's speed step.
void pairFans(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    auto fire = [&b, w, two] {
        w[1] = randomInt(20);
        BulletFanParams fan = area4::fan("DAENB", 5, b.x, b.y, perLap(two, 5, 10), perLap(two, 30, 27));
        fan.speed = 1.5 + 0.25 * w[2];
        fan.angle = aimDegrees(b) - perLap(two, 60.0, 135.0) - 10.0 + w[1];
        fan.fadeFrames = 0.0;
        fan.hitRadius = 5.0;
        fan.grazeRadius = 7.5;
        shotManager.addBulletFan(fan);
        w[2] += 1.0;
    };
    if (f > 200) {
        if (w[0] == 0.0) {
            if (f % 200 < 100)
                w[2] = 0.0;
            else if (f % 10 == 0)
                fire();
        } else if (f % perLap(two, 5, 3) == 0) {
            if (w[2] == 10.0) w[2] = 0.0;
            fire();
        }
    }
    b.phaseFrame = f + 1;
}

// Phase 1: Valka circles the centre (PRUNIA4 opposite) and throws curving beams; lap 2 adds orb rings.
// Work: 0 circle radius, 1 base angle of the beams, 2 which way fan A turns, 3 (lap 2) ring angle.
void taoCircle(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f >= 121) {
        if (f == 121) soundManager.playSe<"BVUN">();
        circle(b, f, perLap(two, -1.0, 1.0), 180.0, !two);
    }
    if (f > 360 && f % 120 == 0) {
        w[1] = randomInt(360);
        soundManager.playSe<"BLASER">();
        bossTaoFans(b.x, b.y, w[1], two, w[2] == 0.0);
        w[2] = w[2] == 0.0 ? 1.0 : 0.0;
        if (two) {
            w[3] = randomInt(360);
            auraRing(b.x, b.y, w[3], 6, 60, 2.0, -0.05);
        }
    }
    b.phaseFrame = f + 1;
}

// The overdrive card: the puppet card with a pink rain whose columns drift, and, while Valka is down,
// knife fans and random ice on every frame. Work as phase 3, and 5 frames of the second mode, 6 the drift's
// direction, 7 its offset.
void overdrive(BossManager& b) {
    double* w = b.work;
    int f = b.phaseFrame;
    if (w[kModeWork] == 0.0) {
        stayAway(b, f);
        if (f > 200) {
            if (f % 200 == 100) w[6] = 1.0 - w[6];
            if (f % 200 < 100) {
                w[4] = 0.0;
                w[7] = 0.0;
            } else if (f % 5 == 0) {
                for (int i = 0; i <= 384; i += 64) {
                    const double x = i + w[7] - 15 + randomInt(20);
                    rainDrop("DAENPI", 8, x, 1.5 + 0.125 * w[4], 3.75);
                }
                w[4] += 1.0;
                w[7] += w[6] == 0.0 ? 2.0 : -2.0;
            }
        }
    } else {
        comeDown(b, f, true);
        // These run on every frame that began with Valka down, the one that revives Prunia included.
        if (static_cast<int>(w[5]) % 2 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams fan = area4::fan("KNIFEDB", 6, b.x, b.y, 17, 10);
            fan.speed = 4.0;
            fan.angle = aimDegrees(b) - 80.0;
            fan.fadeFrames = 5.0;
            fan.hitRadius = 2.625;
            fan.grazeRadius = 5.25;
            shotManager.addBulletFan(fan);
        }
        for (const auto& [key, colour] : {std::pair{"KOORIDANG", 3}, std::pair{"KOORIDANLB", 4}}) {
            BulletParams p = area4::shot(key, colour, b.x, b.y);
            p.angle = randomInt(360);
            p.speed = 2 + randomInt(10) / 10.0;
            p.fadeFrames = 5.0;
            p.hitRadius = 2.25;
            p.grazeRadius = 4.5;
            shotManager.addBullet(p);
        }
        w[5] += 1.0;
    }
    b.phaseFrame = f + 1;
}

}  // namespace stage07
