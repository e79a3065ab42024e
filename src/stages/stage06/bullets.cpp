// Stage type 6's bullet and laser kinds: bouncing, waiting and warping bullets, the rabbits that scatter at
// the cage, the three star kinds of the boss's non-spells, the orbs that fire while the player holds a key,
// the arm bullets that ride on the boss, and the grid lasers of the last card. Only the orbs read the input
// rows (replays reproduce them); no kind draws random numbers.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/stage06/stage06.h"

namespace stage06 {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Plain kinds.

// Bounces off the walls intParam times; a corner counts twice in one frame, even past the limit.
void reflect(Bullet& b) {
    if (b.work[0] < b.intParam) {
        if (stage::reflectOffSideWall(b)) b.work[0] += 1.0;
        if (stage::reflectOffEndWall(b)) b.work[0] += 1.0;
    }
    b.moveStraight();
    b.frame += 1;
}

// Stands still while its age is at most intParam, then moves as "NORMAL".
void stopGo(Bullet& b) {
    if (b.frame > b.intParam) b.moveNormal();
    b.frame += 1;
}

// Still, but from age 125 to 150 it jumps 15 pixels every 5 frames, each jump turned by its angular
// velocity more than the one before; every 150 frames it does it again.
void warp(Bullet& b) {
    if (b.frame == 1) b.work[1] = 15.0;
    if (b.frame > 122 && b.frame % 5 == 0) {
        b.work[0] += b.angularVelocity;
        b.x += std::cos(b.angle + b.work[0]) * b.work[1];
        b.y += std::sin(b.angle + b.work[0]) * b.work[1];
    }
    b.frame += 1;
    if (b.frame == 152) {
        b.frame = 2;
        b.work[1] = 15.0;
    }
}

// Heads for the field's centre; at the cage it rings and turns into a small red bullet that slows and bends
// away.
void rabbit(Bullet& b) {
    if (b.work[0] == 0.0) {
        b.angle = std::atan2(240.0 - b.y, 224.0 - b.x);
        b.work[0] = 1.0;
    }
    b.speedStep();
    if (b.work[1] == 0.0) {
        const double reach = b.hitRadius + 32.0;
        if ((b.x - 224.0) * (b.x - 224.0) + (b.y - 240.0) * (b.y - 240.0) <= reach * reach) {
            soundManager.playSe<"BELL">();
            b.work[1] = 1.0;
            b.image = pictureManager.handle<"KOUDANR">();
            b.hitRadius = 3.5;
            b.grazeRadius = 5.25;
            b.acceleration = -0.05;
            b.colour = 0;
            b.speedLimit = 1.25;
            b.additive = true;
            b.animated = true;
        }
    } else {
        b.turnStep();
    }
    b.moveStraight();
}

// ---------------------------------------------------------------------------------------------------------
// The stars of the boss's non-spells.

// A star that bounced or wrapped stops and turns yellow the first time, red after that. `spin` is the
// sprite's current angle, not its speed: only the picture's turn jumps.
void recolourStar(Bullet& b) {
    if (b.work[0] == 1.0) {
        b.image = pictureManager.handle<"BSTARY">();
        b.colour = 2;
        b.speedLimit = 1.25;
        b.spin = 4.0;
    } else {
        b.image = pictureManager.handle<"BSTARR">();
        b.colour = 0;
        b.speedLimit = 1.5;
        b.spin = 8.0;
    }
    b.speed = 0.0;
    b.work[1] = 0.0;
}

// Reflects off the walls, at most intParam times, and only after 60 frames of flight.
void bouncingStar(Bullet& b) {
    b.speedStep();
    if (b.work[0] < b.intParam && b.work[1] > 60.0) {
        if (stage::reflectOffSideWall(b)) {
            b.work[0] += 1.0;
            recolourStar(b);
        }
        if (stage::reflectOffEndWall(b)) {
            b.work[0] += 1.0;
            recolourStar(b);
        }
    }
    b.moveStraight();
    b.frame += 1;
    b.work[1] += 1.0;
}

// Two stars 90 degrees apart from the wall a bursting star left through.
void burstAt(const Bullet& b, double angle) {
    struct Star {
        const char* image;
        int colour, spinSpeed;
    };
    static constexpr Star kStars[3] = {{"STARB", 5, 2}, {"STARY", 2, 4}, {"STARR", 0, 8}};
    const Star& s = kStars[b.intParam == 0 ? 0 : b.intParam == 1 ? 1 : 2];
    shotManager.addBulletFan({.image = pictureManager.getHandle(s.image),
                              .colour = s.colour,
                              .spinSprite = true,
                              .spinSpeed = s.spinSpeed,
                              .count = 2,
                              .angleStep = 90,
                              .x = b.x,
                              .y = b.y,
                              .speed = 0.0,
                              .speedLimit = perLap(0.75, 1.5),
                              .angle = angle,
                              .fadeFrames = 5.0,
                              .acceleration = 0.025,
                              .hitRadius = 3.5,
                              .grazeRadius = 5.25});
}

// Bursts at whichever wall it passes; through a corner it bursts twice.
void burstingStar(Bullet& b) {
    b.speedStep();
    if (b.x < stage::kWallLeft) {
        burstAt(b, -45.0);
        b.dead = true;
    } else if (b.x > stage::kWallRight) {
        burstAt(b, 135.0);
        b.dead = true;
    }
    if (b.y < stage::kWallTop) {
        burstAt(b, 45.0);
        b.dead = true;
    } else if (b.y > stage::kWallBottom) {
        burstAt(b, 225.0);
        b.dead = true;
    }
    b.moveStraight();
    b.frame += 1;
}

// Wraps from one side to the other (never top to bottom), at most intParam times, after 60 frames of flight.
void wrappingStar(Bullet& b) {
    b.speedStep();
    if (b.work[0] < b.intParam && b.work[1] > 60.0 && (b.x < 16.0 || b.x > 432.0)) {
        b.x = b.x < 16.0 ? 432.0 : 16.0;
        b.work[0] += 1.0;
        recolourStar(b);
    }
    b.moveStraight();
    b.frame += 1;
    b.work[1] += 1.0;
}

// ---------------------------------------------------------------------------------------------------------
// The key-trap orbs: they fire at the player while the row they watch is held.

// An orb's aimed shot: one bullet, or a fan of three 5 degrees apart starting 5 degrees before the aim.
void orbShot(const Bullet& b, const char* image, int colour, int count, double speed) {
    const double aim = angleToward(b.x, b.y, playerManager.getX(), playerManager.getY());
    shotManager.addBulletFan({.image = pictureManager.getHandle(image),
                              .colour = colour,
                              .animated = true,
                              .count = count,
                              .angleStep = 5,
                              .x = b.x,
                              .y = b.y,
                              .speed = speed,
                              .angle = count == 1 ? aim : aim - 5.0,
                              .fadeFrames = 5.0,
                              .hitRadius = 3.5,
                              .grazeRadius = 5.25});
}

// While the row is held: the lit picture and a shot on every period-th held frame (the sound even when the
// live-bullet cap holds the bullets back); released: the dark picture and the count back to 0.
template <FixedName Lit, FixedName Dark, class Fire>
void watchRow(Bullet& b, int row, int period, Fire&& fire) {
    if (stage::held(row)) {
        b.image = pictureManager.handle<Lit>();
        if (static_cast<int>(b.work[0]) % period == 0) {
            soundManager.playSe<"SHOT">();
            fire();
        }
        b.work[0] += 1.0;
    } else {
        b.image = pictureManager.handle<Dark>();
        b.work[0] = 0.0;
    }
}

// A still orb watching the left key (intParam 3) or the right key (4).
void keyOrb(Bullet& b) {
    const int row = b.intParam == 3 ? 0 : b.intParam == 4 ? 2 : -1;
    if (b.frame >= 121 && row >= 0) {
        const bool two = lap2();
        watchRow<"OODAMAR", "OODAMAG">(b, row, perLap(two, 60, 30), [&] {
            if (shotManager.liveBullets >= perLap(two, 400, 600)) return;
            if (two)
                orbShot(b, "HITOO", 1, 3, 3.25);
            else
                orbShot(b, "HITOO", 1, 1, 1.0);
        });
    }
    b.frame += 1;
}

// An orb travelling the rectangle x 64..384, y 48..432 (intParam: 1 right, 2 left, 3 up, 4 down) and watching
// the key of its row: up along the top, down along the bottom, left going up the left side, right going down
// the right side.
void circlingOrb(Bullet& b) {
    switch (b.intParam) {
        case 1:
            b.x += 2.0;
            if (b.x > 384.0) {
                b.x = 384.0;
                b.intParam = 4;
            }
            break;
        case 2:
            b.x -= 2.0;
            if (b.x < 64.0) {
                b.x = 64.0;
                b.intParam = 3;
            }
            break;
        case 3:
            b.y -= 2.0;
            if (b.y < 48.0) {
                b.y = 48.0;
                b.intParam = 1;
            }
            break;
        case 4:
            b.y += 2.0;
            if (b.y > 432.0) {
                b.y = 432.0;
                b.intParam = 2;
            }
            break;
        default:
            break;
    }
    static constexpr int kRowOfDirection[5] = {-1, 1, 3, 0, 2};
    const int row = b.intParam >= 1 && b.intParam <= 4 ? kRowOfDirection[b.intParam] : -1;
    if (b.frame >= 121 && row >= 0) {
        watchRow<"OODAMAW", "OODAMAY">(b, row, 30, [&] {
            if (shotManager.liveBullets < 1500) orbShot(b, "HITOW", 9, 3, 2.0);
        });
    }
    b.frame += 1;
}

// Rides an arm from the boss: the arm grows by intParam a frame and swings by a wobble of rate `speed`; the
// bullet leaves when the arm reaches 464.
void arm(Bullet& b) {
    const CosSin cs = b.trigOf(b.angle);
    b.x = bossManager.getX() + cs.c * b.work[0];
    b.y = bossManager.getY() + cs.s * b.work[0];
    b.angle += 0.01 * std::sin(b.speed * b.work[1] * kDegToRad);
    b.work[1] += 1.0;
    b.work[0] += b.intParam;
    // At or past 464: an arm that grows by a step that does not divide 464 still ends.
    if (b.work[0] >= 464.0) b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The grid lasers of the last card: a thin line from creation, opened from frame 121, harmful from 140,
// swollen in bands of 32 segments from 211, sliding back and forth along itself from 330 ("DLASERY" also
// sways sideways).

template <class Each>
void eachSegment(Laser& l, Each&& each) {
    for (LaserSegment& s : l.segments) each(s);
}

void gridLaser(Laser& l, bool sways) {
    const int f = l.frame;
    if (f == 1) l.updateSegmentCorners();
    if (f == 120) soundManager.playSe<"SLASER">();
    if (f >= 121 && f <= 149) {
        eachSegment(l, [](LaserSegment& s) {
            s.halfWidth += 0.8;
            s.hitRadius += 0.4;
            s.grazeRadius += 1.5;
        });
        if (f == 140) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (f == 210) soundManager.playSe<"LVUN">();
    if (f >= 211 && f <= 269) {
        // The swell's two counters run on from segment to segment and from frame to frame.
        double& rise = l.work[6];
        double& fall = l.work[7];
        eachSegment(l, [&](LaserSegment& s) {
            const int m = s.index % 32;
            if (m >= 9 && m <= 16) {
                fall = 0.0;
                rise += 1.0;
                s.halfWidth += 0.125 * rise;
                s.hitRadius += 0.0625 * rise;
                s.grazeRadius += 0.25 * rise;
            } else if (m >= 17 && m <= 24) {
                rise = 0.0;
                s.halfWidth += 1.0;
                s.hitRadius += 0.5;
                s.grazeRadius += 2.0;
            } else if (m >= 25) {
                fall += 1.0;
                s.halfWidth += 1.0 - 0.125 * fall;
                s.hitRadius += 0.5 - 0.0625 * fall;
                s.grazeRadius += 2.0 - 0.25 * fall;
            }
        });
        l.updateSegmentCorners();
    }
    if (f >= 330) {
        const double t = l.work[9];
        const double along = l.intParam != 0 ? -l.work[5] : l.work[5];
        eachSegment(l, [&](LaserSegment& s) {
            s.x += std::cos(l.angle) * along;
            s.y += std::sin(l.angle) * along;
        });
        if (!sways) {
            l.work[5] = 2 * std::sin(0.5 * t * kDegToRad);
            l.work[9] += 1.0;
            l.updateSegmentCorners();
        } else {
            l.work[5] = 1.25 * std::sin(0.5 * t * kDegToRad);
            const double side = l.work[8];
            eachSegment(l, [&](LaserSegment& s) { s.x += side; });
            l.work[8] = 0.75 * std::sin(-0.5 * t * kDegToRad);
            l.updateSegmentCorners();
            l.work[9] += 1.0;
        }
    }
    l.frame += 1;
}

void gridLaserStill(Laser& l) {
    gridLaser(l, false);
}
void gridLaserSway(Laser& l) {
    gridLaser(l, true);
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"REFLECT", &reflect},
    {"STOPGO", &stopGo},
    {"WARP", &warp},
    {"RABBIT", &rabbit},
    {"STPOIFUL", &bouncingStar},
    {"BUPOIFUL", &burstingStar},
    {"LOPOIFUL", &wrappingStar},
    {"TOROI", &keyOrb},
    {"TOROI2", &circlingOrb},
    {"HANDLE", &arm},
};
constexpr LaserKind kLaserKinds[] = {{"DLASER", &gridLaserStill}, {"DLASERY", &gridLaserSway}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage06
