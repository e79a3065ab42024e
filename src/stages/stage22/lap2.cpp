// Vexley's lap-2 attack programs, phases 18 to 4 (phase 3 is shared with lap 1, phase 2 is the last card's
// run), and the practice-only cards 99 and 100. Random draws stay one per statement in the order below:
// replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22::secondLap {

namespace {

// A bullet of a drum curtain above the field.
template <FixedName Key>
BulletParams drum(int colour, double x, double y, const char* kind, int phase) {
    BulletParams p = shot<Key>(colour, x, y);
    p.speed = 2;
    p.angle = 90;
    p.intParam = phase;
    p.additive = true;
    p.animated = true;
    p.killOffscreen = false;
    p.kind = kind;
    return p;
}

// A disc of `count` bullets `radius` around the boss, all flying one way.
void disc(const BossManager& b, int count, double radius, double angle, double speed) {
    for (int i = 0; i < count; ++i) {
        const double a = 360 / count * i * kDegToRad;
        BulletParams p = shot<"TYUUDANG">(3, b.x + std::cos(a) * radius, b.y + std::sin(a) * radius);
        p.angle = angle;
        p.speed = speed;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.fadeFrames = 5;
        p.hitRadius = 5;
        p.grazeRadius = 7.5;
        shotManager.addBullet(p);
    }
}

// The small form's rings of a phase 17 or 99 kind, or a card's ring laser set.
void ringLasers(const BossManager& b, int life, double speed, double turn, double offset) {
    const int image = pictureManager.handle<"SLASERR">();
    for (int i = 0; i <= 315; i += 45) {
        shotManager.addLaser(stage::ThinLine{.image = image,
                                             .intParam = life,
                                             .segmentCount = 61,
                                             .headX = b.x,
                                             .headY = b.y,
                                             .speed = speed,
                                             .angle = i + b.work[0] + offset,
                                             .turnRateStep = turn,
                                             .acceleration = -0.05,
                                             .kind = "RING"});
    }
}

// Ten "DRDOS" bullets from the boss, each heading for the drone of its number.
void reflectorVolley(const BossManager& b) {
    soundManager.playSe<"SHOT">();
    for (int i = 0; i <= 324; i += 36) {
        BulletParams p = shot<"SYOUDANPU">(7, b.x, b.y);
        p.kind = "DRDOS";
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.intParam = i;
        p.speed = 2;
        p.angle = 0;
        p.fadeFrames = 5;
        shotManager.addBullet(p);
    }
}

// One homing laser, or the fan of them (Preset: stage::NarrowBeam or stage::NarrowBeamFan, whose count and
// step the caller sets).
template <class Preset>
Preset homingSnake(const BossManager& b, int segments, double speed, double angle) {
    return {.uncancellable = true,
            .image = pictureManager.handle<"HLASERW">(),
            .colour = 9,
            .segmentCount = segments,
            .headX = b.x,
            .headY = b.y,
            .speed = speed,
            .angle = angle,
            .kind = "HOMING"};
}

}  // namespace

// Phase 18: curtains of 120 drums every 70 frames, target rings.
void start18(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 120;
    b.work[2] = 0;
}

void phase18(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f % 70 == 30) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(35 * i + b.work[2]);
            BulletParams p = b.work[3] == 0 ? drum<"KOUDANG">(3, x, -184, "DRUM", phase)
                                            : drum<"KOUDANB">(5, x, -184, "DRUMR", phase);
            p.angularVelocity = 2;
            p.scale = 60;
            shotManager.addBullet(p);
        });
    }
    if (f >= 180 && f % 180 == 119) targetMark(b);
    if (f >= 180 && f % 180 == 179) stopRing(b, 40, 9, 32, 420);
    b.phaseFrame += 1;
}

// Phase 17: the drill-down: two rings that open and close, the boss hiding, the camera closing in.
void start17(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = b.work[0] + 180;
}

void phase17(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f > 120 && f % 8 == 0) {
        soundManager.playSe<"SHOT">();
        BulletRingParams a = ring<"WAKUDANLB">(4, b.x, b.y, 10, 36);
        a.spinSprite = true;
        a.spinSpeed = 150;
        a.speed = 0.5;
        a.angle = b.work[0];
        a.fadeFrames = 10;
        a.spawnAngle = b.work[1];
        a.spawnRadius = b.work[2];
        shotManager.addBulletRing(a);
        BulletRingParams k = ring<"KNIFEPU">(7, b.x, b.y, 8, 45);
        k.speed = 0.75;
        k.angle = b.work[1];
        k.fadeFrames = 10;
        k.spawnAngle = b.work[0];
        k.spawnRadius = -b.work[2];
        shotManager.addBulletRing(k);
        b.work[2] = std::sin(f * 0.5 * kDegToRad) * 30 + 30;
        b.work[0] += 17.5;
        b.work[1] -= 12.5;
    }
    if (f == 240) chargeRelease(b);
    if (f == 330) {
        b.invulnerable = false;
        closeIn();
    }
    hideCycle(b, true);
    b.phaseFrame += 1;
}

// Phase 16: curtains of paired drums, one speeding up, one steady.
void start16(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 120;
    b.work[2] = 0;
}

void phase16(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f % 90 == 45) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(20 * i + b.work[2]);
            BulletParams p = b.work[3] == 1 ? drum<"KOUDANG">(3, x, -184, "DRUM", phase)
                                            : drum<"KOUDANB">(5, x, -184, "DRUMR", phase);
            p.angularVelocity = 2;
            p.scale = 60;
            p.speed = 0;
            p.speedLimit = 6;
            p.acceleration = 0.0375;
            shotManager.addBullet(p);
            p.speed = 2;
            p.speedLimit = 0;
            p.acceleration = 0;
            shotManager.addBullet(p);
        });
    }
    if (f >= 180 && f % 180 == 119) targetMark(b);
    if (f >= 180 && f % 180 == 179) stopRing(b, 90, 4, 75, 420);
    b.phaseFrame += 1;
}

// Phase 15: the mirror: the player held left, where copies of the right half's columns fade.
void phase15(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"UFO">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
        effectManager.addEffect(pictureManager.handle<"MOLINE">(), 5, 0, 0.0, 0.0, "MBORDER", 0.0);
        playerManager.setX(128);
        b.x = 128;
        warpFlash(128, b.y);
    }
    if (f >= 120 && playerManager.x > 208) playerManager.setX(208);
    if (f == 180) chargeRelease(b);
    if (f >= 240) {
        b.invulnerable = false;
        if (f % 80 == 0) {
            const int fade = static_cast<int>(255 - b.work[5]);
            const bool first = b.work[1] == 0;
            for (int g = first ? 42 : 234, n = first ? 406 : 214; n >= (first ? 279 : 87); g += 16, n -= 16) {
                BulletParams copy = shot<"SYOUDANY">(2, first ? g : n, -16);
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 1.25;
                copy.angle = 90;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams real = copy;
                real.x = first ? n : g;
                real.blendValue = 255;
                real.kind = "NORMAL";
                shotManager.addBullet(real);
            }
            b.work[1] = 1 - b.work[1];
            if (b.hp < 500) {
                BulletParams copy = shot<"OODAMAB">(5, playerManager.x, -16);
                copy.uncancellable = true;
                copy.additive = true;
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 0;
                copy.speedLimit = 3.5;
                copy.angle = 90;
                copy.acceleration = 0.03;
                copy.hitRadius = 15;
                copy.grazeRadius = 22.5;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams real = copy;
                real.x = 448 - playerManager.x;
                real.blendValue = 255;
                real.kind = "NORMAL";
                shotManager.addBullet(real);
            }
        }
    }
    if (f == 420) {
        soundManager.playSe<"BVUN">();
        b.work[0] = 1;
    }
    if (f > 420 && b.work[5] < 255) b.work[5] += 1;
    b.phaseFrame += 1;
}

// Phase 14: double curtains of paired drums of opposite phase.
void start14(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 90;
    b.work[2] = 0;
}

void phase14(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f % 120 == 60) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(30 * i + b.work[2]);
            BulletParams d = drum<"KOUDANG">(3, x, -284, "DRUM", phase);
            d.angularVelocity = 1.5;
            d.scale = 105;
            shotManager.addBullet(d);
            BulletParams r = drum<"KOUDANB">(5, x, -284, "DRUMR", phase);
            r.angularVelocity = 1.5;
            r.scale = 105;
            shotManager.addBullet(r);
        });
    }
    if (f >= 120 && f % 300 == 239) targetMark(b);
    if (f >= 120 && f % 300 == 299) stopRing(b, 60, 6, 48, 420);
    b.phaseFrame += 1;
}

// Phase 13: busy and idle: bells while busy with the player held, free while idle.
void start13(BossManager& b, const PhaseDef&) {
    b.work[0] = 1;
    b.spriteMode = 0;
    const int r = randomInt(180);
    b.work[1] = b.work[2] = r + 180;
    b.work[3] = b.work[4] = b.work[5] = 0;
}

void phase13(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f >= 91 && b.work[0] == 1 && f % 20 == 0) {
        soundManager.playSe<"BELL2">();
        for (int i = 0; i < 3; ++i) {
            BulletRingParams p = ring<"TYUUDANPI">(8, b.x, b.y, 8, 45);
            p.brightR = 255 - 64 * i;
            p.brightG = 255 - 32 * i;
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.speed = 0;
            p.speedLimit = i + 0.5;
            p.angle = b.work[1];
            p.fadeFrames = 8;
            p.acceleration = 0.01 * i + 0.01;
            p.hitRadius = 5;
            p.grazeRadius = 7.5;
            p.kind = "TIME";
            p.spawnAngle = b.work[2];
            p.spawnRadius = 30;
            shotManager.addBulletRing(p);
            b.work[1] += 27.5;
        }
        b.work[2] -= 17;
    }
    if (f == 209) b.spriteMode = 4;
    if (f == 210) chargeRelease(b);
    if (f == 270) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        b.work[0] = 1 - b.work[0];
        if (b.work[3] == 0) {
            effectManager.addEffect(0, 1, 0, 0.0, 0.0, "TIMEBACK", 0.0);
            b.work[3] = 1;
        }
        b.work[4] = playerManager.x;
        b.work[5] = playerManager.y;
    }
    if (f >= 210 && b.work[3] == 1 && b.work[0] == 1 && !playerManager.isDying()) {
        playerManager.setX(b.work[4]);
        playerManager.setY(b.work[5]);
    }
    b.phaseFrame = f >= 271 ? 210 : f + 1;
}

// Phase 12: curtains of 120 fast-spinning drums, tight target rings.
void start12(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 120;
    b.work[2] = 0;
}

void phase12(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f % 90 == 45) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(20 * i + b.work[2]);
            BulletParams p = b.work[3] == 0 ? drum<"KOUDANPI">(8, x, -284, "DRUM", phase)
                                            : drum<"KOUDANW">(9, x, -284, "DRUMR", phase);
            p.angularVelocity = 16;
            p.scale = 68;
            shotManager.addBullet(p);
        });
    }
    if (f >= 120 && f % 120 == 59) targetMark(b);
    if (f >= 120 && f % 120 == 119) stopRing(b, 40, 9, 24, 420);
    b.phaseFrame += 1;
}

// Phase 11: the gimbal of few degrees of freedom: the player steered on a circle, petal fans and turning
// rings of ice.
void start11(BossManager& b, const PhaseDef&) {
    b.work[0] = 90;
    b.work[1] = 125;
    b.spriteMode = 0;
    b.work[2] = 0;
    b.work[3] = stage::aim(b);
}

void phase11(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"UFO">();
        placeOnGimbal(b);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "VEXLEYRING", 0.0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    }
    if (f > 120) steerGimbal(b);
    if (f == 180) chargeRelease(b);
    if (f >= 240) {
        const int c = f % 180;
        if (c < 60 && f % 4 == 0) {
            b.invulnerable = false;
            soundManager.playSe<"BELL2">();
            b.work[6] = std::sin(f * 1.75 * kDegToRad) * (b.work[5] == 0 ? -0.6 : 0.6);
            BulletFanParams p = fan<"UROKODANLB">(4, b.x, b.y, 10, 36);
            p.speed = 1.5;
            p.angle = b.work[7];
            p.turnLimit = b.work[6] > 0 ? 9999 : -9999;
            p.fadeFrames = 5;
            p.angularVelocity = b.work[6];
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            shotManager.addBulletFan(p);
            b.work[7] += b.work[5] == 0 ? -2 : 2;
        }
        if (c == 61) b.work[5] = 1 - b.work[5];
    }
    if (f >= 420 && f % 120 < 60 && f % 4 == 0) {
        soundManager.playSe<"SHOT">();
        for (int i = 0; i < 3; ++i) {
            BulletRingParams p = ring<"KOORIDANPU">(7, b.x, b.y, 10, 36);
            p.spinSprite = true;
            p.spinSpeed = 4;
            p.speed = 0;
            p.speedLimit = 8;
            p.angle = 3.5 * i + (b.work[3] - 3.5);
            p.turnLimit = b.work[4] == 0 ? 9999 : -9999;
            p.angularVelocity = b.work[4] == 0 ? 1.175 : -1.175;
            p.fadeFrames = 5;
            p.acceleration = 0.015;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            p.spawnAngle = b.work[3];
            p.spawnRadius = 55;
            shotManager.addBulletRing(p);
        }
    }
    if (f >= 420 && f % 120 == 61) {
        b.work[4] = 1 - b.work[4];
        b.work[3] = stage::aim(b);
    }
    b.phaseFrame += 1;
}

// Phase 10: the matrix, with streams of scales once the player is gone from sight.
void start10(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[3] = stage::aim(b) + 60;
}

void phase10(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 60) {
        playerManager.shotEnabled = false;
        effectManager.addEffect(0, 5, 0, 0.0, 0.0, "MATRIXSWITCH", 0.0);
    }
    if (f == 120) lamps();
    if (f >= 180 && f <= 540 && f % 90 == 60) {
        soundManager.playSe<"BELL">();
        for (int i = 0; i <= 2; i += 2) {
            BulletFanParams p = fan<"DANGANPU">(7, b.x, b.y, 3, 120);
            p.killOffscreen = false;
            p.speed = 3;
            p.speedLimit = 1;
            p.fadeFrames = 5;
            p.acceleration = -0.04;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            p.angle = b.work[3] + 180 + i;
            p.turnLimit = 9999;
            p.angularVelocity = 0.5;
            shotManager.addBulletFan(p);
            p.angle = 180 - b.work[3] + i;
            p.turnLimit = -9999;
            p.angularVelocity = -0.5;
            shotManager.addBulletFan(p);
        }
        b.work[3] += 22.5;
    }
    if (f == 420) {
        soundManager.playSe<"UFO">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 30.0);
        playerManager.visible = false;
    }
    const auto stream = [&](BulletFanParams p, double turn) {
        soundManager.playSe<"SHOT">();
        p.speed = 0;
        p.speedLimit = 4;
        p.angle = b.work[0];
        p.fadeFrames = 5;
        p.acceleration = 0.01;
        p.hitRadius = 1.7999999999999998;
        p.grazeRadius = 2.6999999999999997;
        shotManager.addBulletFan(p);
        b.work[0] += turn;
    };
    if (f >= 315 && f <= 740) stream(fan<"UROKODANW">(9, b.x, b.y, 2, 180), -1);
    if (f >= 800 && f <= 1200) stream(fan<"UROKODANPU">(7, b.x, b.y, 1, 360), 2);
    if (f >= 1260) stream(fan<"UROKODANR">(0, b.x, b.y, 1, 360), -5);
    b.phaseFrame += 1;
}

// Phase 9: the talk that brings the large form, then three discs of three rings, every 230 frames.
void start9(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aim(b);
    b.bodyRadius = 250;
    b.shotRadius = 188;
}

void phase9(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f >= 240 && f <= 350 && f % 10 == 0) {
        soundManager.playSe<"BELL2">();
        for (int a = 0; a <= 240; a += 120)
            for (int j = 0; j < 3; ++j) disc(b, 20 + 10 * j, 13 * (j + 1), a + b.work[0], 1 + 1.5 * j);
        b.work[0] -= 27.5;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 470) b.phaseFrame = 240;
}

// Phase 8: the collapse: pairs of ring-laser rings that turn one way, then the other.
void start8(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = 1;
}

void phase8(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"LVUN">();
        ringLasers(b, 210, 4.5, b.work[1] * 1.25, 0);
    }
    if (f == 150) {
        soundManager.playSe<"LVUN">();
        ringLasers(b, 180, 6, b.work[1] * -1.4, 22.5);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 450) {
        b.phaseFrame = 120;
        b.work[0] = randomInt(360);
        b.work[1] = -b.work[1];
    }
}

// Phase 7: four discs aimed around the player, rings of scales turning by turns, the boss creeping on.
void start7(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aim(b);
    b.work[1] = randomInt(360);
}

void phase7(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f >= 180) {
        if (f % 180 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g <= 270; g += 90) {
                const double a = stage::aim(b) + g;
                disc(b, 60, 60, a, 1.25);
            }
        }
        if (f % 180 < 120 && f % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletRingParams p = ring<"UROKODANY">(2, b.x, b.y, 10, 36);
            p.scaled = true;
            p.scale = 1.5;
            p.speed = 0;
            p.speedLimit = 4;
            p.angle = b.work[1];
            p.fadeFrames = 5;
            p.acceleration = 0.05;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            p.spawnAngle = b.work[1];
            p.spawnRadius = 75;
            shotManager.addBulletRing(p);
            b.work[1] += b.work[2] == 0 ? 27.5 : -27.5;
        }
        if (f % 180 == 120) b.work[2] = 1 - b.work[2];
        b.work[0] = std::atan2(playerManager.y - b.y, playerManager.x - b.x);
        b.x += std::cos(b.work[0]) * 0.8;
        b.y += std::sin(b.work[0]) * 0.8;
    }
    b.phaseFrame += 1;
}

// Phase 6: drones, five homing snakes and volleys that reflect off the drones at the player.
void phase6(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 30) drones("DDOS_KOGATAKI", 176, 0.5, 0);
    if (f == 90) {
        soundManager.playSe<"SLASER">();
        stage::NarrowBeamFan fan = homingSnake<stage::NarrowBeamFan>(b, 26, 4, 0);
        fan.count = 5;
        fan.angleStep = 72;
        shotManager.addLaserFan(fan);
        drones("DDOS_KOGATAKI", 208, -0.5, 36);
    }
    if (f > 120 && f <= 180) b.moveToThenPulse(224, 76, 60);
    if (f >= 240 && f % 120 == 0) reflectorVolley(b);
    b.phaseFrame += 1;
}

// Phase 5: drones that fire pairs, the ellipse of drones, discs and rings.
void start5(BossManager& b, const PhaseDef&) {
    b.work[1] = stage::aim(b);
}

void phase5(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f < 60) b.moveToThenPulse(224, 240, 60);
    if (f == 60) drones("N_KOGATAKI1", 176, -0.25, 36);
    if (f >= 120 && f <= 150) b.moveToThenPulse(224, 128, 30);
    if (f == 151) drones("N_KOGATAKI2", b.x, b.y, 0);
    if (f >= 210) {
        if (f % 360 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g <= 288; g += 72) {
                for (int i = 0; i < 30; ++i) {
                    BulletParams p = shot<"TYUUDANG">(3, b.x + std::cos(12 * i * kDegToRad) * 24,
                                                      b.y + std::sin(12 * i * kDegToRad) * 24);
                    p.angle = stage::aim(b) + g;
                    p.speed = 0.5;
                    p.additive = true;
                    p.spinSprite = true;
                    p.spinSpeed = 150;
                    p.fadeFrames = 5;
                    p.hitRadius = 5;
                    p.grazeRadius = 7.5;
                    shotManager.addBullet(p);
                }
            }
        }
        if (f % 240 == 120) {
            soundManager.playSe<"SHOT">();
            for (int r = 30; r <= 90; r += 15) {
                BulletRingParams p = ring<"DANGANY">(2, b.x, b.y, 40, 9);
                p.speed = 0;
                p.speedLimit = 3;
                p.angle = b.work[1];
                p.fadeFrames = 10;
                p.acceleration = 0.025;
                p.hitRadius = 3;
                p.grazeRadius = 4.5;
                p.spawnAngle = b.work[1];
                p.spawnRadius = r;
                shotManager.addBulletRing(p);
            }
            b.work[1] -= 27.5;
        }
    }
    b.phaseFrame += 1;
}

// Phase 4: the spinning devastator, carried by its drones.
void phase4(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 30) {
        const int image = pictureManager.handle<"KOGATAKI64">();
        for (int k = 0; k < 5; ++k)
            effectManager.addEffect(image, 8, 0, b.x, b.y, "SD_KOGATAKI", static_cast<double>(k));
    }
    b.phaseFrame += 1;
}

// Practice-only card 99: a harder drill-down that grows denser as the boss weakens.
void start99(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = stage::aim(b);
}

void phase99(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 240) chargeRelease(b);
    if (f == 330) {
        b.invulnerable = false;
        closeIn();
    }
    if (f >= 120) {
        if (f % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = b.hp > 2500   ? fan<"SYOUDANW">(9, b.x, b.y, 5, 72)
                                : b.hp > 1000 ? fan<"TYUUDANW">(9, b.x, b.y, 5, 72)
                                              : fan<"OODAMAW">(9, b.x, b.y, 5, 72);
            if (b.hp <= 2500) {
                p.hitRadius = b.hp > 1000 ? 5 : 15;
                p.grazeRadius = b.hp > 1000 ? 7.5 : 22.5;
            }
            if (b.hp <= 1000) p.additive = true;
            p.uncancellable = true;
            p.speed = 3;
            p.speedLimit = 1;
            p.angle = b.work[0];
            p.acceleration = -0.05;
            shotManager.addBulletFan(p);
            b.work[0] += 27.5;
        }
        const int burst = b.hp > 3500 ? 30 : b.hp > 2000 ? 60 : 90;
        if (f % 180 >= burst) {
            b.work[2] = 0;
        } else if (f % 2 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = fan<"KUNAIDANW">(9, b.x, b.y, 5, 72);
            p.uncancellable = true;
            p.brightR = static_cast<int>(255 - 130.0 / burst * b.work[2]);
            p.brightG = static_cast<int>(255 - 65.0 / burst * b.work[2]);
            p.speed = 0.25;
            p.angle = b.work[1];
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            shotManager.addBulletFan(p);
            b.work[2] += 1;
        }
        b.work[1] += 0.5;
        if (f % 360 == 180) {
            soundManager.playSe<"BLASER">();
            shotManager.addLaserFan(stage::NarrowBeamFan{.uncancellable = true,
                                                         .image = pictureManager.handle<"HLASERDB">(),
                                                         .colour = 6,
                                                         .segmentCount = 30,
                                                         .count = 5,
                                                         .angleStep = 72,
                                                         .headX = b.x,
                                                         .headY = b.y,
                                                         .speed = b.hp > 3000   ? 4.0
                                                                  : b.hp > 1500 ? 6.0
                                                                                : 8.0,
                                                         .angle = stage::aim(b),
                                                         .kind = "STRAIGHT"});
        }
    }
    hideCycle(b, false);
    b.phaseFrame += 1;
}

// Practice-only card 100: the distributed reflection with one homing snake.
void phase100(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 30) drones("DDOS_KOGATAKI", 176, 0.5, 0);
    if (f == 90) {
        soundManager.playSe<"SLASER">();
        shotManager.addLaser(homingSnake<stage::NarrowBeam>(b, 30, 6, 270));
        drones("DDOS_KOGATAKI", 208, -0.5, 36);
    }
    if (f > 120 && f <= 180) b.moveToThenPulse(224, 76, 60);
    if (f >= 240 && f % 120 == 0) {
        b.invulnerable = false;
        reflectorVolley(b);
    }
    b.phaseFrame += 1;
}

}  // namespace stage22::secondLap
