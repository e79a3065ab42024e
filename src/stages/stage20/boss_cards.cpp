// Glacette's spell cards: the hail (phase 7), the ice slave (5), the wall of falling blocks (3), the
// swinging icicles (2), the field of ice blocks (1) and the avalanche of the practice-only card. Random
// draws stay one per statement in the order below: replays depend on it.
#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage20/boss_programs.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

// Takes the names as ordinary arguments, unlike playSe<"...">, because hail picks its second sound
// by lap at run time.
void sounds(const char* first, const char* second) {
    soundManager.playSe(first);
    soundManager.playSe(second);
}

// Phase 7's hailstone from the bottom edge, almost straight up.
void hailstone(bool lap) {
    // Draws in the order angle, speed, x. Straight up is 270 degrees, so 265 plus the draw leans a
    // few degrees to either side.
    const int da = randomInt(10);
    const double angle = 265 + da;
    const int ds = randomInt(perLap(lap, 200, 100));
    // Lap 1 draws from 200 and lap 2 from 100, so speeds start at 0.5 and reach about 2.5 or 1.5.
    // Only lap 1's stones then gain 0.01 a frame.
    const double speed = 0.5 + ds * 0.01;
    const int dx = randomInt(400);
    BulletParams p = iceShot<"KOORIDANB">(5, 32 + dx, 479.0);
    p.angle = angle;
    p.speed = speed;
    p.speedLimit = perLap(lap, 10.0, 0.0);
    p.acceleration = perLap(lap, 0.01, 0.0);
    p.fadeFrames = 15.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    shotManager.addBullet(p);
}

// An aimed pair from a random point within `half` pixels of the boss (whole pixels).
void pairNearBoss(const BossManager& b, int half, double twist, const PairLook& look) {
    const int rx = randomInt(2 * half);
    // The point is cut to whole pixels before the angle is taken, so the aim is exact from where
    // the pair really starts. The x offset is drawn first here, the reverse of iceCrumb.
    const int px = KitTruncate(b.x - half + rx);
    const int ry = randomInt(2 * half);
    const int py = KitTruncate(b.y - half + ry);
    const double a = std::atan2(playerManager.y - py, playerManager.x - px) * kRadToDeg;
    aimedPair(px, py, a + twist, {}, look);
}

// A point at radius r and angle a (degrees) from (x, y), in single precision as the game has it.
double alongX(double x, int a, float r) {
    // Cosine and product stay in float and are widened only for the sum. Working in double
    // throughout could shift a truncated block position by a pixel.
    return x + static_cast<double>(std::cos(static_cast<float>(a) * kDegToRadF) * r);
}
double alongY(double y, int a, float r) {
    return y + static_cast<double>(std::sin(static_cast<float>(a) * kDegToRadF) * r);
}

// The last card's field: eight blocks around the boss, then six groups of three further out.
void lastField(const BossManager& b) {
    const auto add = [&](int a, float r) {
        zakoManager.addZako(KitTruncate(alongX(b.x, a, r)), KitTruncate(alongY(b.y, a, r)), 0, 0, 0, 150, 2,
                            0, "IceEnemyLast");
    };
    for (int a = 0; a <= 315; a += 45) add(a, 30.0f);
    // For s = 20 the blocks stand at 40 and 20 degrees on radius 80 and at 30 degrees on radius
    // 120, a triangle pointing outwards. The field comes to 8 + 18 = 26 blocks.
    for (int s = 20; s <= 320; s += 60) {
        add(s + 20, 80.0f);
        add(s, 80.0f);
        add(s + 10, 120.0f);
    }
}

// The card's own falling blocks across the boss's x +- 300 (or -300 .. 270 for the practice-only card).
void fallingRow(const BossManager& b, int step, int last, const char* kind) {
    const int image = pictureManager.handle<"ICE1">();
    // The end is included: step 60 to 240 gives ten blocks, step 30 to 270 gives twenty. Each uses
    // one draw and plays the sound once.
    for (int k = -300; k <= last; k += step) {
        soundManager.playSe<"LVUN">();
        const int dy = randomInt(20);
        zakoManager.addZako(KitTruncate(b.x + k), 16 + dy, image, 7, 7, 3, 3, 0, kind);
    }
}

// c mod n = 1; never true for n = 0, which only a boss far below 0 hit points would give.
bool modIsOne(int c, int n) {
    // The zero test has to come first, since && then skips the remainder, which is undefined for a
    // divisor of 0.
    return n != 0 && c % n == 1;
}

}  // namespace

void hail(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap = lap2();
    if (c > 120 && c % perLap(lap, 14, 11) == 0) {
        soundManager.playSe<"BELL">();
        // Hands over the current frame and a running number from work[0], which goes up by one
        // with each block, so successive blocks can be told apart.
        zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y), -1, -1, -1, c, KitTruncate(b.work[0]), 0,
                            "SPELL1_1");
        b.work[0] += 1.0;
    }
    if (c > 90 && c % perLap(lap, 8, 15) == 0) hailstone(lap);
    if (c > 90) {
        if (c % 15 == 0) soundManager.playSe<"BELL2">();
        if (!lap && c % 200 == 150) drift(50.0);
        if (c % 400 == 100) chargeCue(b, 0);
    }
    // Follows the charge cue by 50 frames: cue at 100, 500, 900, ring at 150, 550, 950. Move both
    // together to keep the warning.
    if (c > 120 && c % 400 == 150) {
        sounds("LVUN", perLap(lap, "BELL2", "ICE2"));
        iceRing(b);
    }
    b.phaseFrame += 1;
}

void iceSlave(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (b.hp <= b.maxHp * 0.5 && c % 40 == 0) {
        const bool lap = lap2();
        if (!lap) soundManager.playSe<"BELL2">();
        // Lap 1: three speeds on each line; lap 2: five lines 1.5 degrees apart at one speed.
        const int first = perLap(lap, 0, -2), last = 2;
        for (int j = 0; j <= 336; j += 24) {
            for (int i = first; i <= last; ++i) {
                // The volleys come 40 frames apart, so the lines turn by 60 degrees between them.
                // As they stand 24 degrees apart, each volley falls midway between the previous
                // one's lines.
                b.work[7] = perLap(lap, c * 1.5 + j, c * 1.5 + j + 1.5 * i);
                BulletParams p =
                    iceShot<"FIREB">(6, b.x + 30.0 * cosDeg(b.work[7]), b.y + 30.0 * sinDeg(b.work[7]));
                p.angle = b.work[7];
                p.speed = perLap(lap, 2.0 + 0.1 * i, 2.0);
                p.speedLimit = 4.0;
                p.acceleration = 0.01;
                p.fadeFrames = 5.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                p.animated = true;
                shotManager.addBullet(p);
            }
        }
    }
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y + 30.0), pictureManager.handle<"ICE1">(), 7, 7,
                            150, 2, 0, "SPELL2");
    }
    if (c > 90 && c % 600 == 0) chargeCue(b, 0);
    // Frame 50 also matches the remainder, and c > 120 keeps it out, so the first ring comes at
    // 650, after the cue at 600.
    if (c > 120 && c % 600 == 50) {
        sounds("LVUN", "ICE2");
        iceRing(b);
    }
    b.phaseFrame += 1;
}

void iceWall(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 150 == 100) drift(50.0);
    if (c > 50 && (c % 120 == 0 || c % 120 == 60 || c % 120 == 90)) fireballCurtain(b, perLap(50, 40));
    // On these frames the curtain above has already made its draws; swapping the two lines would
    // change replays.
    if (c > 50 && c % 120 == 0) fallingRow(b, 60, 240, "SPELL3");
    if (c > 90 && c % 400 == 0) chargeCue(b, 0);
    if (c > 120 && c % 400 == 50) {
        sounds("LVUN", "ICE2");
        iceRing(b);
    }
    b.phaseFrame += 1;
}

void twistStart(BossManager& b, const PhaseDef&) {
    // The start value must not be 0: icicleSwing only flips its sign, so a 0 would stay 0 and take
    // the twist out of every pair.
    if (lap2()) b.work[0] = -1.0;
}

void icicleSwing(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 60) {
        sounds("LVUN", "ICE2");
        for (int k = 0; k <= 7; ++k) {
            zakoManager.addZako(224 + 30 * k, 36, 0, 0, 0, 10000, 2, 0, "IceEnemyEx");
            zakoManager.addZako(224 - 30 * k, 36, 0, 0, 0, 10000, 2, 0, "IceEnemyEx");
        }
    }
    if (c >= 120) {
        const int t = c - 120;
        // Sideways the swing takes 720 frames, up and down 360. At t = 0 she is at (224, 140), at
        // t = 180 at (404, 220), so she is lowest at both ends.
        b.x = 224.0 + 180.0 * sinDeg(0.5 * t);
        b.y = static_cast<double>(180.0f - 40.0f * std::cos(static_cast<float>(t) * kDegToRadF));
        // This cosine has the sign of her sideways speed: above 0.2 she moves right, below -0.2
        // left, and in between she is turning and takes pose 0.
        const double facing = cosDeg(0.5 * t);
        b.spriteMode = facing < -0.2 ? 2 : (facing > 0.2 ? 1 : 0);
    }
    if (!lap2()) {
        // Shots quicken as she is hurt: at 1000 hit points n is 9, at 500 it is 7, below 250 it is
        // 5. The clamp keeps n at 5 or more, so c % n cannot divide by zero.
        const int n = std::max(0, KitTruncate(b.hp * 4.0 / 1000.0)) + 5;
        if (c >= 120 && c % n == 0) {
            soundManager.playSe<"SHOT">();
            pairNearBoss(b, 20, 0.0, {});
        }
    } else {
        if (c >= 120 && c % 2 == 0) {
            soundManager.playSe<"SHOT">();
            // The twist opens from 0 to 118 degrees over 120 frames, then starts again, with
            // successive pairs on opposite sides of the aim.
            pairNearBoss(b, 30, (c % 120) * b.work[0], {});
            b.work[0] = -b.work[0];
        }
        if (c >= 120 && c % 5 == 0) pairNearBoss(b, 30, 0.0, {.glow = &picture<"KOUDANB">, .glowColour = 5});
    }
    if (c > 90 && c % 400 == 100) {
        soundManager.playSe<"CONB">();
        b.chargeShort = true;
        b.attackCuePlayed = true;
    }
    if (c > 120 && c % 400 == 150) {
        sounds("LVUN", "ICE2");
        iceRing(b);
    }
    b.phaseFrame += 1;
}

void iceField(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap = lap2();
    // The divisors repeat the hit points of the phase table's two rows and must change with them.
    // The clamp holds q at 0 once hit points fall below zero.
    const double q = std::max(0.0, b.hp / perLap(lap, 1800.0, 2500.0));
    // work[0] counts frames since the last volley. At full health lap 1 fires every 18 frames and
    // lap 2 every 20; near zero that becomes every 3 frames and every frame.
    if (b.work[0] > perLap(lap, q * 15.0 + 2.0, q * 19.0)) {
        soundManager.playSe<"BELL2">();
        const int a0 = randomInt(360);
        const double s = randomInt(200) * 0.01;
        const PairMotion motion{
            .speed = s, .speedLimit = 10.0, .acceleration = 0.05 - 0.04 * q, .fadeFrames = 5.0};
        for (int k = 0; k <= 5; ++k) {
            const int a = a0 + 60 * k;
            aimedPair(alongX(b.x, a, 30.0f), alongY(b.y, a, 30.0f), a, motion, {.glow = &picture<"KOUDANB">});
        }
        b.work[0] = 0.0;
    }
    if (c > 90 && c % 400 == 100) chargeCue(b, 0);
    if (c > 120 && c % 400 == 150) {
        sounds("LVUN", "ICE2");
        lastField(b);
    }
    b.work[0] += 1.0;
    b.phaseFrame += 1;
}

void avalanche(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c % 150 == 100) drift(50.0);
    const int damage = 1000 - b.hp;
    // With no damage u is 120 and v is 360; at 500 damage they are 90 and 270. Since v stays about
    // three times u, roughly every third curtain gives way to a row of blocks.
    const int u = KitTruncate(120 - 0.06 * damage);
    const int v = KitTruncate(360 - 0.18 * damage);
    if (modIsOne(c, u) && !modIsOne(c, v)) fireballCurtain(b, 40);
    if (modIsOne(c, v)) fallingRow(b, 30, 270, "SPELLOD");
    if (c > 90 && c % 400 == 0) chargeCue(b, 0);
    if (c > 120 && c % 400 == 50) {
        sounds("LVUN", "ICE2");
        iceRing(b);
    }
    b.phaseFrame += 1;
}

}  // namespace stage20
