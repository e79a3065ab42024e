// Vexley's lap-1 attack programs, phases 18 to 4 (phase 3 is shared with lap 2, phase 2 is the last card's
// run). Random draws stay one per statement in the order below: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22::firstLap {

namespace {

// A bullet of a drum curtain at the top of the field (below it the curtain rolls in).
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

// A flower of single bullets: `count` around the boss `radius` away, all flying one way.
void flower(const BossManager& b, int count, int stepDegrees, double radius, double angle, double speed) {
    for (int m = 0; m < count; ++m) {
        BulletParams p = shot<"SYOUDANG">(3, b.x + std::cos(stepDegrees * m * kDegToRad) * radius,
                                          b.y + std::sin(stepDegrees * m * kDegToRad) * radius);
        p.angle = angle;
        p.speed = speed;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.fadeFrames = 5;
        shotManager.addBullet(p);
    }
}

}  // namespace

// Phase 18: curtains of 60 drums, target rings.
void start18(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 60;
    b.work[2] = 0;
}

void phase18(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 90 == 45) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(40 * i + b.work[2]);
            BulletParams p = b.work[3] == 0 ? drum<"KOUDANG">(3, x, -184, "DRUM", phase)
                                            : drum<"KOUDANB">(5, x, -184, "DRUMR", phase);
            p.angularVelocity = 2;
            p.scale = 60;
            shotManager.addBullet(p);
        });
    }
    if (c >= 180 && c % 180 == 119) targetMark(b);
    if (c >= 180 && c % 180 == 179) stopRing(b, 40, 9, 32, 240);
    b.phaseFrame += 1;
}

// Phase 17: rings that open and close from the boss, which hides and comes back; then the camera closes in.
void start17(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = b.work[0] + 180;
}

void phase17(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c > 120 && c % 15 == 0) {
        soundManager.playSe<"SHOT">();
        BulletRingParams a = ring<"SYOUDANG">(3, b.x, b.y, 8, 45);
        a.spinSprite = true;
        a.spinSpeed = 150;
        a.speed = 0.5;
        a.angle = b.work[0];
        a.fadeFrames = 10;
        a.spawnAngle = b.work[1];
        a.spawnRadius = b.work[2];
        shotManager.addBulletRing(a);
        BulletRingParams k = ring<"KNIFEY">(2, b.x, b.y, 6, 60);
        k.speed = 0.75;
        k.angle = b.work[1];
        k.fadeFrames = 10;
        k.spawnAngle = b.work[0];
        k.spawnRadius = -b.work[2];
        shotManager.addBulletRing(k);
        b.work[2] = std::sin(c * 0.5 * kDegToRad) * 30 + 30;
        b.work[0] += 12;
        b.work[1] -= 6;
    }
    if (c == 240) chargeRelease(b);
    if (c == 330) {
        b.invulnerable = false;
        closeIn();
    }
    hideCycle(b, true);
    b.phaseFrame += 1;
}

// Phase 16: curtains of 120 drums that speed up, wider target rings.
void start16(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 120;
    b.work[2] = 0;
}

void phase16(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 60 == 30) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(20 * i + b.work[2]);
            BulletParams p = b.work[3] == 1 ? drum<"KOUDANG">(3, x, -184, "DRUM", phase)
                                            : drum<"KOUDANB">(5, x, -184, "DRUMR", phase);
            p.speed = 0;
            p.acceleration = 0.0375;
            p.speedLimit = 6;
            p.angularVelocity = 2;
            p.scale = 60;
            shotManager.addBullet(p);
        });
    }
    if (c >= 180 && c % 180 == 119) targetMark(b);
    if (c >= 180 && c % 180 == 179) stopRing(b, 90, 4, 75, 240);
    b.phaseFrame += 1;
}

// Phase 15: the field split at x 208; the player held left, where copies of the right half's bullets fade.
void phase15(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 120) {
        soundManager.playSe<"UFO">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
        effectManager.addEffect(pictureManager.handle<"MOLINE">(), 5, 0, 0.0, 0.0, "MBORDER", 0.0);
        playerManager.setX(128);
        b.x = 128;
        warpFlash(128, 136);
    }
    if (c >= 120 && playerManager.x > 208) playerManager.setX(208);
    if (c == 180) chargeRelease(b);
    if (c >= 240) {
        b.invulnerable = false;
        if (c % 90 == 0) {
            const int fade = static_cast<int>(255 - b.work[5]);
            for (int k = 0; k < 8; ++k) {
                const double x = b.work[1] == 0 ? 234 + 16 * k : 406 - 16 * k;
                BulletParams copy = shot<"SYOUDANW">(9, x - 192, -16);
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 1.25;
                copy.angle = 90;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams real = copy;
                real.x = x;
                real.blendValue = 255;
                real.kind = "NORMAL";
                shotManager.addBullet(real);
            }
            b.work[1] = 1 - b.work[1];
            if (b.hp < 500) {
                BulletParams copy = shot<"OODAMAR">(0, playerManager.x, -16);
                copy.uncancellable = true;
                copy.additive = true;
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 0;
                copy.acceleration = 0.03;
                copy.speedLimit = 3.5;
                copy.angle = 90;
                copy.hitRadius = 15;
                copy.grazeRadius = 22.5;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams real = copy;
                real.x = playerManager.x + 192;
                real.blendValue = 255;
                real.kind = "NORMAL";
                shotManager.addBullet(real);
            }
        }
    }
    if (c == 420) {
        soundManager.playSe<"BVUN">();
        b.work[0] = 1;
    }
    if (c >= 421 && b.work[5] < 255) b.work[5] += 1;
    b.phaseFrame += 1;
}

// Phase 14: double curtains of large and small drums.
void start14(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 90;
    b.work[2] = 0;
}

void phase14(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 240 == 0) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(b.work[2] + 30 * i);
            const bool wide = b.work[3] == 1;
            BulletParams d = drum<"KOUDANW">(9, x, -284, "DRUM", phase);
            d.angularVelocity = wide ? 1.5 : 3;
            d.scale = wide ? 150 : 60;
            shotManager.addBullet(d);
            BulletParams r = drum<"KOUDANPI">(8, x, -284, "DRUMR", phase);
            r.angularVelocity = wide ? 3 : 1.5;
            r.scale = wide ? 60 : 150;
            shotManager.addBullet(r);
        });
    }
    if (c >= 120 && c % 300 == 239) targetMark(b);
    if (c >= 120 && c % 300 == 299) stopRing(b, 60, 6, 48, 240);
    b.phaseFrame += 1;
}

// Phase 13: a round-robin clock: by turns the player is free or frozen where the turn found it, while the
// bells ring.
void start13(BossManager& b, const PhaseDef&) {
    b.work[0] = 1;
    b.spriteMode = 0;
    const int r = randomInt(180);
    b.work[1] = b.work[2] = r + 180;
    b.work[3] = b.work[4] = b.work[5] = 0;
}

void phase13(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c >= 91 && b.work[0] == 1 && c % 38 == 0) {
        soundManager.playSe<"BELL2">();
        for (int k = 0; k < 3; ++k) {
            BulletRingParams p = ring<"TYUUDANLB">(4, b.x, b.y, 8, 45);
            p.spawnAngle = b.work[2];
            p.spawnRadius = 30;
            p.kind = "TIME";
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.speed = 0;
            p.speedLimit = 0.5 * k + 0.5;
            p.acceleration = 0.01 * k + 0.02;
            p.fadeFrames = 8;
            p.hitRadius = 5;
            p.grazeRadius = 7.5;
            p.angle = b.work[1];
            p.brightR = 255 - 64 * k;
            p.brightG = 255 - 32 * k;
            shotManager.addBulletRing(p);
            b.work[1] += 27.5;
        }
        b.work[2] -= 17.5;
    }
    if (c == 209) b.spriteMode = 4;
    if (c == 210) chargeRelease(b);
    if (c == 270) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        b.work[0] = 1 - b.work[0];
        if (b.work[3] == 0) effectManager.addEffect(0, 1, 0, 0.0, 0.0, "TIMEBACK", 0.0);
        b.work[3] = 1;
        b.work[4] = playerManager.x;
        b.work[5] = playerManager.y;
    }
    if (c >= 210 && b.work[3] == 1 && b.work[0] == 1 && !playerManager.isDying()) {
        playerManager.setX(b.work[4]);
        playerManager.setY(b.work[5]);
    }
    b.phaseFrame = c >= 330 ? 210 : c + 1;
}

// Phase 12: curtains of 120 fast-rolling drums, tight target rings.
void start12(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = 120;
    b.work[2] = 0;
}

void phase12(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 90 == 45) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(20 * i + b.work[2]);
            BulletParams p = b.work[3] == 1 ? drum<"KOUDANW">(9, x, -284, "DRUMR", phase)
                                            : drum<"KOUDANPI">(8, x, -284, "DRUM", phase);
            p.angularVelocity = 8;
            p.scale = 60;
            shotManager.addBullet(p);
        });
    }
    if (c >= 120 && c % 120 == 59) targetMark(b);
    if (c >= 120 && c % 120 == 119) stopRing(b, 40, 9, 24, 240);
    b.phaseFrame += 1;
}

// Phase 11: the player on the gimbal around the centre, guide rings, eight orbiting spirits, petal fans.
void start11(BossManager& b, const PhaseDef&) {
    b.work[0] = 90;
    b.work[1] = 125;
    b.spriteMode = 0;
    b.work[2] = 0;
}

void phase11(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 120) {
        soundManager.playSe<"UFO">();
        placeOnGimbal(b);
        for (int r = 32; r <= 256; r += 32) effectManager.addEffect(0, 8, 0, r, 0.0, "VEXLEYRING", 1.0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "VEXLEYRING", 0.0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    }
    if (c > 120) steerGimbal(b);
    if (c == 180) chargeRelease(b);
    if (c == 240) {
        soundManager.playSe<"SHOT">();
        for (int k = 0; k < 8; ++k) {
            BulletFanParams p = fan<"SHINREIW">(9, b.x, b.y, 1, 360);
            p.kind = "RING";
            p.uncancellable = true;
            p.additive = true;
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.scaled = true;
            p.scale = 1.5;
            p.intParam = 32 * (k + 1);
            p.killOffscreen = false;
            p.speed = 1;
            p.angle = 45 * k + stage::aim(b);
            p.angularVelocity = k % 2 == 0 ? 1 : -1;
            p.fadeFrames = 5;
            p.hitRadius = 14;
            p.grazeRadius = 21;
            shotManager.addBulletFan(p);
        }
    }
    if (c >= 420 && c % 180 < 60 && c % 4 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL2">();
        b.work[6] = std::sin(c * 1.75 * kDegToRad) * (b.work[5] == 0 ? -0.6 : 0.6);
        BulletFanParams p = fan<"UROKODANLB">(4, b.x, b.y, 10, 36);
        p.speed = 1.5;
        p.angle = b.work[7];
        p.angularVelocity = b.work[6];
        p.turnLimit = b.work[6] > 0 ? 9999 : -9999;
        p.fadeFrames = 5;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
        b.work[7] += b.work[5] == 0 ? -2 : 2;
    }
    if (c >= 420 && c % 180 == 61) b.work[5] = 1 - b.work[5];
    b.phaseFrame += 1;
}

// Phase 10: the matrix. The player stops firing, then vanishes; lamps light on its row and column.
void phase10(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 60) {
        playerManager.shotEnabled = false;
        effectManager.addEffect(0, 5, 0, 0.0, 0.0, "MATRIXSWITCH", 0.0);
    }
    if (c == 120) lamps();
    if (c >= 180 && c <= 720 && c % 180 == 60) {
        soundManager.playSe<"BELL">();
        for (int j = 0; j <= 2; j += 2) {
            BulletFanParams p = fan<"DANGANPU">(7, b.x, b.y, 3, 120);
            p.killOffscreen = false;
            p.speed = 3;
            p.acceleration = -0.04;
            p.speedLimit = 1;
            p.fadeFrames = 5;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            p.angle = b.work[0] + 180 + j;
            p.angularVelocity = 0.5;
            p.turnLimit = 9999;
            shotManager.addBulletFan(p);
            p.angle = 180 - b.work[0] + j;
            p.angularVelocity = -0.5;
            p.turnLimit = -9999;
            shotManager.addBulletFan(p);
        }
        b.work[0] += 22.5;
    }
    if (c == 480) {
        soundManager.playSe<"UFO">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 30.0);
        playerManager.visible = false;
    }
    if (c >= 780) {
        soundManager.playSe<"SHOT">();
        BulletParams p = shot<"UROKODANW">(9, b.x, b.y);
        p.speed = 0;
        p.acceleration = 0.01;
        p.speedLimit = 4;
        p.angle = b.work[0];
        p.fadeFrames = 5;
        p.hitRadius = 1.7999999999999998;
        p.grazeRadius = 2.6999999999999997;
        shotManager.addBullet(p);
        b.work[0] -= 1;
    }
    b.phaseFrame += 1;
}

// Phase 9: the talk that brings the large form, then three flowers of three rings, every 230 frames.
void start9(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aim(b);
    b.work[1] = 120;
    b.work[2] = 0;
    b.bodyRadius = 250;
    b.shotRadius = 188;
}

void phase9(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c >= 240 && c <= 350 && c % 10 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL2">();
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 3; ++k) {
                const int n = 20 + 10 * k;
                const double radius = 13 * (k + 1);
                for (int m = 0; m < n; ++m) {
                    const double a = m * 360 / n * kDegToRad;
                    BulletParams p =
                        shot<"SYOUDANG">(3, b.x + std::cos(a) * radius, b.y + std::sin(a) * radius);
                    p.angle = b.work[0] + 120 * g;
                    p.speed = 1 + 1.5 * k;
                    p.additive = true;
                    p.spinSprite = true;
                    p.spinSpeed = 150;
                    p.fadeFrames = 5;
                    shotManager.addBullet(p);
                }
            }
        b.work[0] += 27.5;
    }
    b.phaseFrame = c == 469 ? 240 : c + 1;
}

// Phase 8: rings of ring lasers that glide out and burst.

namespace {

void laserRing(const BossManager& b, int life, double speed, double turn) {
    const int image = pictureManager.handle<"SLASERB">();
    for (int k = 0; k < 6; ++k) {
        shotManager.addLaser({.uncancellable = true,
                              .image = image,
                              .colour = 5,
                              .additive = true,
                              .intParam = life,
                              .grazeable = false,
                              .segmentCount = 61,
                              .stacked = false,
                              .stripWidth = 26,
                              .beamLength = 256,
                              .headX = b.x,
                              .headY = b.y,
                              .speed = speed,
                              .speedLimit = 0,
                              .angle = 60 * k + b.work[0] + turn,
                              .turnRateLimit = 0,
                              .turnRateStep = 0,
                              .acceleration = -0.05,
                              .halfWidth = 2,
                              .hitRadius = 0,
                              .grazeRadius = 0,
                              .kind = "RING"});
    }
}

}  // namespace

void phase8(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"LVUN">();
        laserRing(b, 210, 4.5, 0);
    }
    if (c == 150) {
        soundManager.playSe<"LVUN">();
        laserRing(b, 180, 5.5, 30);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 450) {
        b.phaseFrame = 120;
        b.work[0] = randomInt(360);
    }
}

// Phase 7: four flowers aimed around the player, rings of scales, the boss creeping towards the player.
void start7(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aim(b);
    b.work[1] = randomInt(360);
}

void phase7(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c >= 180) {
        b.invulnerable = false;
        if (c % 180 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g < 4; ++g) flower(b, 40, 9, 36, stage::aim(b) + 90 * g, 1.25);
        }
        if (c % 180 < 120 && c % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletRingParams p = ring<"UROKODANY">(2, b.x, b.y, 10, 36);
            p.spawnAngle = b.work[1];
            p.spawnRadius = 75;
            p.angle = b.work[1];
            p.scaled = true;
            p.scale = 1.5;
            p.speed = 0;
            p.acceleration = 0.05;
            p.speedLimit = 4;
            p.fadeFrames = 5;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            shotManager.addBulletRing(p);
            b.work[1] -= 27.5;
        }
        const double d = std::atan2(playerManager.y - b.y, playerManager.x - b.x) * kRadToDeg * kDegToRad;
        b.work[0] = d;
        b.x += std::cos(d) * 0.4;
        b.y += std::sin(d) * 0.4;
    }
    b.phaseFrame += 1;
}

// Phase 6: drones around the centre and five homing snakes; the boss moves up.
void phase6(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 30) drones("DDOS_KOGATAKI", 176, 0.5, 0);
    if (c == 90) {
        soundManager.playSe<"SLASER">();
        shotManager.addLaserFan({.uncancellable = true,
                                 .image = pictureManager.handle<"HLASERW">(),
                                 .colour = 9,
                                 .additive = true,
                                 .intParam = 0,
                                 .grazeable = true,
                                 .segmentCount = 26,
                                 .stacked = true,
                                 .stripWidth = 16,
                                 .beamLength = 256,
                                 .count = 5,
                                 .angleStep = 72,
                                 .headX = b.x,
                                 .headY = b.y,
                                 .speed = 3,
                                 .speedLimit = 0,
                                 .angle = 0,
                                 .turnRateLimit = 0,
                                 .turnRateStep = 0,
                                 .acceleration = 0,
                                 .halfWidth = 5,
                                 .hitRadius = 2.5,
                                 .grazeRadius = 10,
                                 .kind = "HOMING"});
        drones("DDOS_KOGATAKI", 208, -0.5, 36);
    }
    if (c >= 121 && c <= 180) {
        b.invulnerable = false;
        b.moveToThenPulse(224, 76, 60);
    }
    b.phaseFrame += 1;
}

// Phase 5: drones that fire pairs, a tilting ellipse of drones around the boss, flowers and rings.
void start5(BossManager& b, const PhaseDef&) {
    b.work[1] = stage::aim(b);
}

void phase5(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c < 60) b.moveToThenPulse(224, 240, 60);
    if (c == 60) drones("N_KOGATAKI1", 176, -0.25, 36);
    if (c >= 120 && c <= 150) b.moveToThenPulse(224, 128, 30);
    if (c == 151) drones("N_KOGATAKI2", b.x, b.y, 0);
    if (c >= 210) {
        b.invulnerable = false;
        if (c % 360 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g < 5; ++g) flower(b, 30, 12, 24, stage::aim(b) + 72 * g, 0.5);
        }
        if (c % 240 == 120) {
            soundManager.playSe<"SHOT">();
            for (int r = 30; r <= 90; r += 15) {
                BulletRingParams p = ring<"DANGANY">(2, b.x, b.y, 20, 18);
                p.spawnRadius = r;
                p.spawnAngle = b.work[1];
                p.angle = b.work[1];
                p.speed = 0;
                p.acceleration = 0.025;
                p.speedLimit = 1.5;
                p.fadeFrames = 10;
                p.hitRadius = 3;
                p.grazeRadius = 4.5;
                shotManager.addBulletRing(p);
            }
            b.work[1] -= 27.5;
        }
    }
    b.phaseFrame += 1;
}

// Phase 4: five drones on a tilting ellipse drag drills across the field.
void phase4(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 30) {
        const int image = pictureManager.handle<"KOGATAKI64">();
        for (int k = 0; k < 5; ++k)
            effectManager.addEffect(image, 8, 0, b.x, b.y, "SD_KOGATAKI", static_cast<double>(k));
    }
    if (c == 180) b.invulnerable = false;
    b.phaseFrame += 1;
}

}  // namespace stage22::firstLap
