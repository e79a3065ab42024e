// Glowmaw Ω's phases 11 to 4: the triangle of small bombs round the field's centre, the wind card that
// pushes the player and carries a field of still bullets, the zigzag fans, the factory card with its
// blackouts, the rings of bombs, the flickering sliding lasers, the spiral arms, and the card of balls that
// set the field's border exploding.
#include <cmath>
#include <span>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/laser.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/wander.h"
#include "stages/stage16/boss_programs.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

// ---------------------------------------------------------------------------------------------------------
// Phase 11. w0 the triangle's turn, w1 (w3 in lap 2) its radius, w2 the radius's count, w4 to w6 the wander
// switch, w7 the ring's direction.

void miniBombStart(BossManager& b, const PhaseDef& p) {
    stage::plainPose(b, p);
    b.work[0] = randomInt(360);
    b.work[1] = 112;
    if (lap2()) b.work[3] = 112;
}

void miniBombs(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f % perLap(20, 10) == 0) {
        soundManager.playSe<"CONS">();
        for (int i = 0; i <= 240; i += 120) {
            const double a = perLap(i + w[0], -(i + w[0])) * kDegToRad;
            const double r = perLap(w[1], w[3]);
            effect("PANDBMINI", 2, 224 + r * std::cos(a), 240 + r * std::sin(a), 60.0);
        }
        w[0] += 10;
        w[1] = 180 + 180 * std::sin(perLap(20, 10) * w[2] * kDegToRad);
        if (two) w[3] = 180 + 180 * std::sin(20 * w[2] * kDegToRad);
        w[2] += 1;
    }
    if (f > 240 && f % perLap(35, 30) == 0) {
        soundManager.playSe<"SHOT">();
        w[7] = randomInt(360);
        shotManager.addBulletRing({.image = pictureManager.handle<"TSUBUDANW">(),
                                   .colour = 9,
                                   .count = 36,
                                   .angleStep = 10,
                                   .x = b.x,
                                   .y = b.y,
                                   .speed = perLap(1.75, 2.0),
                                   .angle = w[7],
                                   .fadeFrames = 10.0,
                                   .hitRadius = 3.0,
                                   .grazeRadius = 4.5,
                                   .spawnAngle = w[7],
                                   .spawnRadius = 15.0});
    }
    if (stage::wanderSwitch(b, 121, 151, 4, 5)) b.wanderTowardPlayer(1.75, 30);
    w[4] += 1;
    w[6] += 1;
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 10: a frame of still bullets round the field, columns of bullets the wind will carry, then from
// frame 421 the wind away from the boss pushing the player (and the wind bullets) with a swinging strength.
// w0 the wind's direction in radians, w1 its strength, w2 the columns so far, w3 the swing's count.

namespace {

// The columns' period and spacing and the bottom and spacing of their bullets; the swing's rate and the
// wind's base strength; the fans' period, count and spacing.
struct Wind {
    int columnEvery, columnSpacing, columnBottom, bulletSpacing;
    double swing, strength;
    int fanEvery, fanCount, fanStep;
};
constexpr Wind kWind1{30, 64, 528, 64, 0.5, 1.5, 75, 6, 60};
constexpr Wind kWind2{21, 48, 520, 56, 1.0, 1.75, 60, 8, 45};

}  // namespace

void windCard(BossManager& b, const PhaseDef&) {
    const Wind& k = perLapRef(kWind1, kWind2);
    double* w = b.work;
    w[0] = aimDegrees(b) * kDegToRad;
    const int f = b.phaseFrame;
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONB">();
        b.chargeShort = true;
        b.attackCuePlayed = true;
        for (int e = 48; e <= 432; e += 32) {
            effect("POWER", 2, e - 16, 464, 60.0);
            effect("POWER", 2, e - 16, 16, 60.0);
            effect("POWER", 2, 64, e, 60.0);
            effect("POWER", 2, 384, e, 60.0);
        }
    }
    if (f == 120) {
        soundManager.playSe<"BVUN">();
        BulletParams p = spinning(shotAt(pictureManager.handle<"OODAMAG">(), 3, 0, 0));
        p.uncancellable = true;
        p.additive = true;
        p.fadeFrames = 30.0;
        p.hitRadius = 15.0;
        p.grazeRadius = 22.5;
        for (int e = 32; e <= 480; e += 32) {
            const double at[4][2] = {{32.0, e - 16.0}, {416.0, e - 16.0}, {1.0 * e, 16.0}, {1.0 * e, 454.0}};
            for (const auto& xy : at) {
                p.x = xy[0];
                p.y = xy[1];
                shotManager.addBullet(p);
            }
        }
    }
    if (f >= 120 && f <= 300 && f % k.columnEvery == 0) {
        soundManager.playSe<"BELL">();
        BulletParams p =
            spinning(shotAt(pictureManager.handle<"SYOUDANG">(), 3, 32 + k.columnSpacing * w[2], 0));
        p.uncancellable = true;
        p.killOffscreen = false;
        p.fadeFrames = 60.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.kind = "WIND";
        for (int y = 16; y < k.columnBottom; y += k.bulletSpacing) {
            p.y = y;
            shotManager.addBullet(p);
        }
        w[2] += 1;
    }
    if (f == 360) stage::longCharge<"CONS">(b);
    if (f == 420) soundManager.playSe<"WIND">();
    if (f > 420) {
        PlayerManager& pl = playerManager;
        w[1] = std::sin(w[3] * k.swing * kDegToRad) * 10 / 10 + k.strength;
        pl.setX(pl.getX() + std::cos(w[0]) * w[1]);
        pl.setY(pl.getY() + std::sin(w[0]) * w[1]);
        if (pl.getX() > 403) pl.setX(403);
        if (pl.getX() < 44) pl.setX(44);
        if (pl.getY() > 443) pl.setY(443);
        if (pl.getY() < 39) pl.setY(39);
        w[3] += 1;
    }
    if (f == 600) {
        b.invulnerable = false;
        stage::longCharge<"CONS">(b);
    }
    if (f > 660 && f % k.fanEvery == 0) {
        soundManager.playSe<"LVUN">();
        BulletFanParams p =
            spinning(fanAt(pictureManager.handle<"OODAMAR">(), 0, b.x, b.y, k.fanCount, k.fanStep));
        p.additive = true;
        p.speed = 1.5;
        p.angle = aimDegrees(b);
        p.fadeFrames = 10.0;
        p.hitRadius = 15.0;
        p.grazeRadius = 22.5;
        shotManager.addBulletFan(p);
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 9: pairs of zigzag fans every 30 frames from 90. w0 the start direction, w1 the turn so far.

namespace {

// The two fans' balls (lap 2: large ones, drawn additive), their count, spacing and speed, the second fan's
// offset, and the turn of a volley.
struct Zigzag {
    const char* firstKey;
    const char* secondKey;
    double hitRadius, grazeRadius;
    bool large;
    int count, step;
    double speed, secondOffset, turn;
};
constexpr Zigzag kZigzag1{"TYUUDANG", "TYUUDANY", 5.0, 7.5, false, 12, 30, 2.0, 15.0, 9.5};
constexpr Zigzag kZigzag2{"OODAMAG", "OODAMAY", 15.0, 22.5, true, 8, 45, 2.5, 22.5, 14.0};

}  // namespace

void zigzagFans(BossManager& b, const PhaseDef&) {
    const Zigzag& k = perLapRef(kZigzag1, kZigzag2);
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f >= 90 && f % 30 == 0) {
        soundManager.playSe<"BELL">();
        BulletFanParams p =
            spinning(fanAt(pictureManager.getHandle(k.firstKey), 3, b.x, b.y, k.count, k.step));
        p.additive = k.large;
        p.speed = k.speed;
        p.fadeFrames = 10.0;
        p.hitRadius = k.hitRadius;
        p.grazeRadius = k.grazeRadius;
        p.kind = "HANTEN2";
        p.angle = w[1] + w[0];
        shotManager.addBulletFan(p);
        p.image = pictureManager.getHandle(k.secondKey);
        p.colour = 2;
        p.intParam = 1;
        p.angle = w[1] + w[0] + k.secondOffset;
        shotManager.addBulletFan(p);
        w[1] += k.turn;
    }
    if (f >= 120 && f % 30 == 0) soundManager.playSe<"BELL2">();
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 8: swords laid along a curve round the boss every second frame, the field blacked out now and then.
// w0 the curve's parameter (degrees).

void factoryStart(BossManager& b, const PhaseDef& p) {
    stage::plainPose(b, p);
    b.work[0] = randomInt(360);
    b.work[1] = 0;
}

namespace {

void sword(const BossManager& b, int image, int colour, double v, double size) {
    const double r = v * kDegToRad;
    const double third = 0.6666666666666666 * r;
    BulletParams p = shotAt(image, colour, b.x + size * (2 * std::cos(r) + 5 * std::cos(third)),
                            b.y + size * (2 * std::sin(r) - 5 * std::sin(third)));
    p.spinSprite = true;
    p.spinSpeed = 2;
    p.speedLimit = 1.0;
    p.acceleration = 0.00625;
    p.angle = v;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    shotManager.addBullet(p);
}

}  // namespace

void factory(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f % perLap(180, 150) == 0) effect("FACTORYB", 8, 0, 0, 90.0);
    if (f > 120 && f % 2 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        const double v = w[0];
        sword(b, pictureManager.handle<"SWORDY">(), 2, v, 20.0);
        if (two) sword(b, pictureManager.handle<"SWORDLB">(), 4, v + 36, 10.0);
        w[0] += 17.5;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 7: rings of bombs of four sizes and colours in turn, and slow fans from frame 420. w0 the ring's
// turn, w1 its size (0 to 3), w7 the fans' direction.

void bombCircleStart(BossManager& b, const PhaseDef& p) {
    stage::plainPose(b, p);
    b.work[0] = 0;
    b.work[1] = 0;
    b.work[7] = randomInt(360);
}

void bombCircles(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f > 60 && f % perLap(90, 75) == 0) {
        soundManager.playSe<"CONS">();
        w[0] = randomInt(360);
        const double n = 2 * w[1] + 8;
        const double radius = 80 * w[1] + 10;
        for (int i = 0; i < n; ++i) {
            const double a = ((360 / n) * i + w[0]) * kDegToRad;
            effect("PANDB", 2, b.x + radius * std::cos(a), b.y + radius * std::sin(a), 60.0,
                   static_cast<int>(w[1]));
        }
        w[1] += 1;
        if (w[1] == 4) w[1] = 0;
    }
    if (f > 360 && f % perLap(60, 45) == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        BulletFanParams p =
            spinning(fanAt(pictureManager.handle<"SYOUDANW">(), 9, b.x, b.y, perLap(30, 36), perLap(12, 10)));
        p.speed = 0.75;
        p.angle = w[7];
        p.fadeFrames = 10.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBulletFan(p);
        w[7] += perLap(-3.0, 3.0);
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 6: the wings, pairs of lasers sliding across the field that blink at a drawn period, and ellipses of
// bullets round the boss. w0 the ellipse's aim.

namespace {

LaserParams slidingLaser(int image, int colour, int segments, double x, double angle, double slide,
                         int period) {
    return {.uncancellable = true,
            .image = image,
            .colour = colour,
            .intParam = period,
            .segmentCount = segments,
            .stripWidth = 26,
            .headX = x,
            .speed = 0.5,
            .angle = angle,
            .turnRateStep = slide,
            .halfWidth = 10.0,
            .hitRadius = 5.0,
            .grazeRadius = 20.0,
            .kind = "FRICKER"};
}

}  // namespace

namespace {

// The arrows' period, picture and colour, their count, and the steps of their headings and their places on
// the ellipse.
struct Flicker {
    int every;
    const char* arrowKey;
    int arrowColour, count;
    double travel, place;
};
constexpr Flicker kFlicker1{45, "YADANG", 3, 40, 27, 9};
constexpr Flicker kFlicker2{36, "YADANW", 9, 60, 36, 6};

}  // namespace

void flickerCard(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    const Flicker& k = perLapRef(kFlicker1, kFlicker2);
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f == 60) {
        soundManager.playSe<"BVUN">();
        effect("OMEGAEFFECT", 3, 0, 0, 6.0);
    }
    if (f > 90 && f % 150 == 0) {
        // Both blink periods are drawn first, the first laser's then the second's.
        const int first = two ? 30 + randomInt(10) : 45 + randomInt(45);
        const int second = two ? 30 + randomInt(10) : 45 + randomInt(45);
        shotManager.addLaser(slidingLaser(pictureManager.handle<"SLASERPI">(), 8, 69, 16, 90, 0, first));
        if (two)
            shotManager.addLaser(
                slidingLaser(pictureManager.handle<"SLASERY">(), 2, 69, 432, 90, 180, second));
        else
            shotManager.addLaser(slidingLaser(pictureManager.handle<"SLASERY">(), 2, 60, 16, 0, 90, second));
    }
    if (f > 390 && f % k.every == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        w[0] = aimDegrees(b);
        BulletParams p = shotAt(pictureManager.getHandle(k.arrowKey), k.arrowColour, 0, 0);
        p.sheetSprite = true;
        p.speed = 1.0;
        p.turnLimit = 5.0;
        p.fadeFrames = 10.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        for (int i = 0; i < k.count; ++i) {
            const double t = k.travel * i, pl = k.place * i;
            const double a = (pl + w[0]) * kDegToRad;
            p.x = b.x + 96 * std::cos(a);
            p.y = b.y + 32 * std::sin(a);
            p.angle = t + w[0];
            shotManager.addBullet(p);
        }
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 5: rings of spiral arms every 30 frames from 90. w0 their turn.
void spiralArms(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f >= 90 && f % 30 == 0) {
        soundManager.playSe<"BELL">();
        BulletRingParams p{.image = pictureManager.getHandle(perLap("TYUUDANLB", "OODAMALB")),
                           .colour = 4,
                           .additive = two,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .intParam = -1,
                           .killOffscreen = false,
                           .count = 8,
                           .angleStep = 45,
                           .x = b.x,
                           .y = b.y,
                           .fadeFrames = 10.0,
                           .hitRadius = perLap(5.0, 15.0),
                           .grazeRadius = perLap(7.5, 22.5),
                           .kind = "HANTEN3"};
        constexpr double kRadiiLap1[] = {0, 16, 32, 48};
        constexpr double kRadiiLap2[] = {0, 32};
        const std::span<const double> radii =
            perLap(std::span<const double>(kRadiiLap1), std::span<const double>(kRadiiLap2));
        for (const double d : {0.0, 3.0, 6.0}) {
            for (const double r : radii) {
                p.angle = p.spawnAngle = w[0] + d;
                p.spawnRadius = r;
                shotManager.addBulletRing(p);
            }
        }
        w[0] += 17.5;
    }
    if (f >= 120 && f % 30 == 0) soundManager.playSe<"BELL2">();
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 4: the wings, and from frame 179 a ball every 300 (lap 2: 180) frames, down to the right and the
// left in turn, that sets the border exploding where it strikes. w0 which side comes next.

void evacuationCard(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    if (b.phaseFrame == 120) {
        soundManager.playSe<"BVUN">();
        effect("OMEGAEFFECT", 3, 0, 0, 4.0);
    }
    if (!two && b.phaseFrame == 179) b.phaseFrame = 299;
    const int f = b.phaseFrame;
    if (f % perLap(300, 180) == perLap(299, 179)) {
        b.invulnerable = false;
        const int spread = randomInt(10);
        const double direction = w[0] == 0 ? 30 + spread : 150 - spread;
        effect("WALLPRE", 2, b.x, b.y, direction, pictureManager.handle<"ENERGY">());
        w[0] = 1 - w[0];
    }
    b.phaseFrame += 1;
}

}  // namespace stage16
