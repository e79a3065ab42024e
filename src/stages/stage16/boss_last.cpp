// Glowmaw Ω's last cards: the survival card of the pulling corridor (the boss off the field, a block of
// bullets in the middle, a pull that carries the player clockwise round the ring), the cannon card with its
// target marks, and the last card, whose program the overdrive card shares: star and ice fans that swell as
// they fly and broadening laser volleys, all coming faster once the boss is desperate.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage16/boss_programs.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

// ---------------------------------------------------------------------------------------------------------
// Phase 3. w0 the player's region, w1 the pull so far, w2 the region of the frame before, w3 the anchor,
// w4 the pull's speed, w5 the wave's offset.

int corridorRegion(double x, double y) {
    if (32 < x && x < 160 && 166 <= y && y < 464) return 0;
    if (32 < x && x <= 288 && 16 < y && y < 166) return 1;
    if (288 < x && x < 416 && 16 < y && y <= 314) return 2;
    if (160 <= x && x < 416 && 314 < y && y < 464) return 3;
    return -1;
}

namespace {

// The closing bombs on the border by which the player enters each region.
constexpr double kClosingBombs[4][2][2] = {
    {{160, 349}, {160, 424}},
    {{64, 166}, {128, 166}},
    {{288, 51}, {288, 126}},
    {{320, 314}, {384, 314}},
};

// The pull: up the left column, right along the top, down the right column, left along the bottom.
void gravity(BossManager& b) {
    double* w = b.work;
    PlayerManager& p = playerManager;
    const int region = corridorRegion(p.getX(), p.getY());
    if (region >= 0) {
        w[0] = region;
        if (w[0] != w[2]) {
            w[1] = 0;
            w[4] = 0;
            soundManager.playSe<"CONB">();
            for (const auto& at : kClosingBombs[region]) effect("PANDBMINIS", 2, at[0], at[1], 120.0);
        }
        const bool vertical = region == 0 || region == 2;
        if (w[1] == 0) w[3] = vertical ? p.getY() : p.getX();
        switch (region) {
            case 0:
                p.setY(w[3] - w[1]);
                break;
            case 1:
                p.setX(w[3] + w[1]);
                break;
            case 2:
                p.setY(w[3] + w[1]);
                break;
            default:
                p.setX(w[3] - w[1]);
                break;
        }
        w[1] += w[4];
        w[4] += 0.03;
    }
    w[2] = w[0];
}

BulletParams waveBullet(int image, int colour, double x, double y, double speed, double angle) {
    BulletParams p = spinning(shotAt(image, colour, x, y));
    p.speed = speed;
    p.angle = angle;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    return p;
}

}  // namespace

void corridorCard(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONB">();
        b.attackCuePlayed = true;
        for (int x = 160; x <= 288; x += 32)
            for (int y = 166; y <= 316; y += 30) effect("POWER", 2, x, y, 60.0);
    }
    if (f == 120) {
        soundManager.playSe<"UFO">();
        BulletParams p = spinning(shotAt(pictureManager.handle<"OODAMALB">(), 4, 0, 0));
        p.uncancellable = true;
        p.additive = true;
        p.fadeFrames = 30.0;
        p.hitRadius = 15.0;
        p.grazeRadius = 22.5;
        for (int x = 160; x <= 288; x += 32) {
            for (int y = 166; y <= 316; y += 30) {
                p.x = x;
                p.y = y;
                shotManager.addBullet(p);
            }
        }
    }
    if (f == 180) soundManager.playSe<"CONS">();
    if (f == 240) effect("GRAVR", 1, 0, 0, 0.0);
    if (f > 420 && f < 1020 && f % 90 == 0) {
        soundManager.playSe<"SHOT">();
        w[5] = randomInt(64);
        for (int k = 0; k < 12; ++k) {
            shotManager.addBullet(waveBullet(pictureManager.handle<"SYOUDANY">(), 2, 432, w[5] - 16 + 64 * k,
                                             perLap(1.75, 0.75), 180));
            if (two)
                shotManager.addBullet(
                    waveBullet(pictureManager.handle<"SYOUDANR">(), 0, w[5] + 64 * k, 480, 0.75, 270));
        }
    }
    if (f > perLap(1200, 1380) && f < perLap(1800, 1980) && f % 90 == 0) {
        soundManager.playSe<"SHOT">();
        w[5] = randomInt(64);
        for (int k = 0; k < 10; ++k) {
            shotManager.addBullet(
                waveBullet(pictureManager.handle<"SYOUDANB">(), 5, w[5] + 64 * k, 0, 0.75, 90));
            if (two)
                shotManager.addBullet(
                    waveBullet(pictureManager.handle<"SYOUDANG">(), 3, 16, w[5] - 16 + 64 * k, 1.25, 0));
        }
    }
    // Lap 2's fans go on to the card's end.
    if (f > perLap(2160, 2340) && (two || f < 2760) && f % perLap(90, 45) == 0) {
        soundManager.playSe<"BELL2">();
        BulletFanParams p = spinning(fanAt(pictureManager.handle<"SYOUDANW">(), 9, 224, 240, 15, 24));
        p.fadeFrames = 0.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.speed = perLap(1.5, 1.75);
        p.angle = aimDegrees(b);
        shotManager.addBulletFan(p);
        p.speed = perLap(1.0, 1.25);
        p.angle += 18;
        shotManager.addBulletFan(p);
    }
    if (f > 240) gravity(b);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2: a huge cannon shell fired straight up from below, then every 380 frames a target mark on the
// player and a shell steered by w0 (the aim taken at the mark, lap 2 taken 180 frames later while the mark
// follows the player).

namespace {

void fireCannon(const BossManager& b, int intParam, double angle) {
    BulletParams p = shotAt(pictureManager.getHandle(perLap("KAKUB", "KAKUG")), perLap(5, 3), b.x, b.y);
    p.uncancellable = true;
    p.additive = true;
    p.scaled = true;
    p.scale = 0.0;
    p.intParam = intParam;
    p.speed = 20.0;
    p.angle = angle;
    p.fadeFrames = 0.0;
    p.hitRadius = 70.0;
    p.grazeRadius = 105.0;
    p.kind = "CANON";
    shotManager.addBullet(p);
}

}  // namespace

void cannonCard(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    const int f = b.phaseFrame;
    const int target = pictureManager.handle<"TARGET">();
    if (f == 60) {
        soundManager.playSe<"LVUN">();
        effect("TARGETTIME", 3, 224, 81, 240.0, target);
    }
    if (f == 120) {
        stage::longCharge<"CONB">(b);
        fireCannon(b, 1, 270.0);
    }
    if (f >= 400 && f < 460) {
        b.invulnerable = false;
        b.moveTo(224, 240, 60);
    }
    if (f == 520) {
        soundManager.playSe<"LVUN">();
        if (two) {
            effect("TARGETSNIPE", 3, playerManager.getX(), playerManager.getY(), 240.0, target);
        } else {
            effect("TARGETTIME", 3, playerManager.getX(), playerManager.getY(), 240.0, target);
            b.work[0] = aimDegrees(b);
        }
    }
    if (f == 580) {
        stage::longCharge<"CONB">(b);
        fireCannon(b, 0, 0.0);
    }
    if (two && f == 700) b.work[0] = aimDegrees(b);
    b.phaseFrame += 1;
    if (b.phaseFrame == 900) b.phaseFrame = 520;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1 and the overdrive card. w0 the star fans' direction, w1 the ice fans', w2 the curl of the next
// curling volley, w4 the desperation flag.

namespace {

struct LastValues {
    int starPeriod, desperateStarPeriod;
    const char* star;
    int starColour, starCount, starStep;
    double starSpeed, starHit, starGraze;
    int starGrowth;
    double starTurn;
    int icePeriod, desperateIcePeriod;
    const char* ice;
    int iceColour, iceCount, iceStep;
    double iceSpeed, iceHit, iceGraze;
    int iceGrowth;
    double iceTurn;
    int laserPeriod;
    const char* laser;
    int laserColour;
    int straightCount, straightStep;
    // The curling volley: fans of curlCount x curlStep at aim + curlOffset (with the curl c), and for the
    // two-fan volleys a second at aim + secondOffset (with -c).
    int curlCount, curlStep;
    double curlOffset;
    bool secondFan;
    double secondOffset;
};

constexpr LastValues kLap1{
    30,  23, "STARY", 2,   8, 45,    2,   2.625,     5.25, 3, 17.5, 6, 4,  "KOORIDANPU", 7,     3,
    120, 1,  2.25,    4.5, 1, -12.5, 120, "HLASERW", 9,    6, 60,   6, 60, 30,           false, 0};
constexpr LastValues kLap2{30,  23,        "STARR",     0, 8,  45,  2,  2.625, 5.25, 4,   -17.5,
                           6,   4,         "KOORIDANY", 2, 3,  120, 1,  2.25,  4.5,  2,   12.5,
                           120, "HLASERW", 9,           8, 45, 4,   90, 22.5,  true, 67.5};
constexpr LastValues kOverdrive{20, 15,         "STARPU",    7,  6,  60,  1,   1.75, 5.25, 3, -22.5,
                                5,  4,          "KOORIDANW", 9,  2,  180, 0.5, 1.5,  4.5,  1, 17.5,
                                90, "HLASERDB", 6,           10, 36, 6,   60,  15,   true, 45};

const LastValues& lastValues(const BossManager& b) {
    if (b.phasesLeft == 99) return kOverdrive;
    return perLapRef(kLap1, kLap2);
}

void laserFan(const BossManager& b, const LastValues& v, int count, int step, double angle, double curl) {
    shotManager.addLaserFan({.uncancellable = true,
                             .image = pictureManager.getHandle(v.laser),
                             .colour = v.laserColour,
                             .intParam = 3,
                             .segmentCount = 40,
                             .stacked = true,
                             .count = count,
                             .angleStep = step,
                             .headX = b.x,
                             .headY = b.y,
                             .speed = 4.5,
                             .angle = angle,
                             .turnRateStep = curl,
                             .halfWidth = 0.0,
                             .hitRadius = 0.0,
                             .grazeRadius = 0.0,
                             .kind = "EXTEND"});
}

}  // namespace

void lastStart(BossManager& b, const PhaseDef& p) {
    stage::plainPose(b, p);
    b.work[0] = 0;
}

void lastCard(BossManager& b, const PhaseDef&) {
    const LastValues& v = lastValues(b);
    const bool overdrive = b.phasesLeft == 99;
    double* w = b.work;
    const int f = b.phaseFrame;
    if (!b.attackCuePlayed) {
        stage::longCharge<"CONB">(b);
        b.attackCuePlayed = true;
        w[0] = w[1] = overdrive ? aimDegrees(b) : randomInt(360);
    }
    if (f == 90) {
        soundManager.playSe<"BVUN">();
        effect("OMEGAEFFECT", 3, 0, 0, b.phasesLeft);
    }
    const bool desperate = w[4] != 0;
    if (f > 120 && f % (desperate ? v.desperateStarPeriod : v.starPeriod) == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        BulletFanParams p =
            fanAt(pictureManager.getHandle(v.star), v.starColour, b.x, b.y, v.starCount, v.starStep);
        p.uncancellable = true;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 2;
        p.scaled = true;
        p.scale = 0.0;
        p.intParam = v.starGrowth;
        p.killOffscreen = false;
        p.speed = v.starSpeed;
        p.angle = w[0];
        p.fadeFrames = 0.0;
        p.hitRadius = v.starHit;
        p.grazeRadius = v.starGraze;
        p.kind = "EXTEND";
        shotManager.addBulletFan(p);
        w[0] += v.starTurn;
    }
    if ((w[4] == 1 || b.hp < 3000) && f > 120 && f % (desperate ? v.desperateIcePeriod : v.icePeriod) == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p =
            fanAt(pictureManager.getHandle(v.ice), v.iceColour, b.x, b.y, v.iceCount, v.iceStep);
        p.uncancellable = true;
        p.scaled = true;
        p.scale = 0.0;
        p.intParam = v.iceGrowth;
        p.killOffscreen = false;
        p.speed = v.iceSpeed;
        p.angle = w[1];
        p.fadeFrames = 0.0;
        p.hitRadius = v.iceHit;
        p.grazeRadius = v.iceGraze;
        p.kind = "EXTEND";
        shotManager.addBulletFan(p);
        w[1] += v.iceTurn;
    }
    if ((w[4] == 1 || b.hp < 2250) && f > 120 && f % v.laserPeriod == 0) {
        soundManager.playSe<"BLASER">();
        if (w[4] != 1 && b.hp >= 1500) {
            laserFan(b, v, v.straightCount, v.straightStep, aimDegrees(b), 0.0);
        } else {
            const double c = w[2] == 0 ? 1.25 : -1.25;
            laserFan(b, v, v.curlCount, v.curlStep, aimDegrees(b) + v.curlOffset, c);
            if (v.secondFan) laserFan(b, v, v.curlCount, v.curlStep, aimDegrees(b) + v.secondOffset, -c);
            w[2] = 1 - w[2];
        }
        w[1] -= 5;
    }
    if (b.hp < 750 || b.secondsLeft <= 30) w[4] = 1;
    b.phaseFrame += 1;
}

}  // namespace stage16
