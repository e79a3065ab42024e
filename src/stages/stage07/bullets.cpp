// Stage type 7's bullet and laser kinds beyond area 4's shared ones. Two of them read the boss's work values
// every frame, which is how the mid-boss's sound pictures act on her bullets: "MUSIcalcManager" never
// crosses the edges of the band and "MUSIC" rattles inside the echo frame or is thrown off it. The boss's
// creeping kunai ("ZOMBIE"), the slowing orbs that re-aim ("AULA"), the walls that fade around the circling
// boss ("WALL"), Mirel's echo rings that return once from far outside the field ("ECHO"), and the curving
// beams ("TAO"). Every bounce rings the bell.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using area4::bossWork;

// Reflections at a line, with the bell.
void reflectAtRow(Bullet& b, double h) {
    stage::mirrorAtRow(b, h);
    soundManager.playSe<"BELL">();
}
void reflectAtColumn(Bullet& b, double v) {
    stage::mirrorAtColumn(b, v);
    soundManager.playSe<"BELL">();
}

}  // namespace

// The band's edges: T = trunc(boss work 0), B = trunc(boss work 1). Side 0 above, 1 inside, 2 below.
void bandBullet(Bullet& b) {
    const int top = KitTruncate(bossWork(kBandTopWork));
    const int bottom = KitTruncate(bossWork(kBandBottomWork));
    if (b.work[1] == 0.0 || bossWork(kBandRestartWork) == 1.0) {
        b.work[0] = b.y < top ? 0.0 : (b.y < bottom ? 1.0 : 2.0);
        b.work[1] = 1.0;
    }
    if (b.work[0] == 0.0) {
        if (b.y > top) reflectAtRow(b, top);
    } else if (b.work[0] == 1.0) {
        if (b.y < top)
            reflectAtRow(b, top);
        else if (b.y > bottom)
            reflectAtRow(b, bottom);
    } else if (b.work[0] == 2.0) {
        if (b.y < bottom) reflectAtRow(b, bottom);
    }
    b.speedStep();
    b.moveStraight();
    b.frame += 1;
}

// The echo frame around the field's centre. Its x extent comes from the picture's half height and its y
// extent from the half width, the other way round from the picture the card draws: kept as the game has it.
// Places: 1 inside, 2 left, 3 right, 4 above, 5 below.
void echoFrameBullet(Bullet& b) {
    const double hx = bossWork(kEchoHalfHeightWork);
    const double hy = bossWork(kEchoHalfWidthWork);
    const int left = KitTruncate(224.0 - hx - 10.0);
    const int right = KitTruncate(224.0 + hx + 10.0);
    const int top = KitTruncate(240.0 - hy + 20.0);
    const int bottom = KitTruncate(240.0 + hy - 30.0);
    if (bossWork(kCycleRestartWork) == 1.0) b.work[3] = 0.0;
    if (b.work[3] == 0.0) {
        if (left < b.x && b.x < right && top < b.y && b.y < bottom)
            b.work[2] = 1.0;
        else if (b.x <= left)
            b.work[2] = 2.0;
        else if (b.x >= right)
            b.work[2] = 3.0;
        else if (b.y <= top)
            b.work[2] = 4.0;
        else
            b.work[2] = 5.0;
        b.work[3] += 1.0;
    }
    // Thrown straight away from the edge it touches, at 2.5.
    auto thrown = [&b](double angle) {
        b.angle = angle;
        b.speed = 2.5;
        b.work[0] += 1.0;
        soundManager.playSe<"BELL">();
    };
    switch (static_cast<int>(b.work[2])) {
        case 1:
            if (b.x <= left) {
                reflectAtColumn(b, left);
                b.work[0] += 1.0;
            } else if (b.x >= right) {
                reflectAtColumn(b, right);
                b.work[0] += 1.0;
            }
            if (b.y <= top) {
                reflectAtRow(b, top);
                b.work[0] += 1.0;
            } else if (b.y >= bottom) {
                reflectAtRow(b, bottom);
                b.work[0] += 1.0;
            }
            break;
        case 2:
            if (b.x >= left) {
                if (top <= b.y && b.y <= bottom) {
                    b.x = 2.0 * left - b.x;
                    thrown(kPi);
                } else {
                    b.work[2] = b.y >= top ? 5.0 : 4.0;
                }
            }
            break;
        case 3:
            if (b.x <= right) {
                if (top <= b.y && b.y <= bottom) {
                    b.x = 2.0 * right - b.x;
                    thrown(0.0);
                } else {
                    b.work[2] = b.y >= top ? 5.0 : 4.0;
                }
            }
            break;
        case 4:
            if (b.y >= top) {
                if (left <= b.x && b.x <= right) {
                    b.y = 2.0 * top - b.y;
                    thrown(kThreeHalfPi);
                } else {
                    b.work[2] = b.x >= left ? 3.0 : 2.0;
                }
            }
            break;
        case 5:
            if (b.y <= bottom + 10) {
                if (left <= b.x && b.x <= right) {
                    b.y = 2.0 * (bottom + 10) - b.y;
                    thrown(kHalfPi);
                } else {
                    b.work[2] = b.x >= left ? 3.0 : 2.0;
                }
            }
            break;
        default:
            break;
    }
    // The field's walls, once: a corner counts twice.
    if (b.work[4] == 0.0) {
        for (bool (*wall)(Bullet&) : {&stage::reflectOffSideWall, &stage::reflectOffEndWall}) {
            if (!wall(b)) continue;
            soundManager.playSe<"BELL">();
            b.work[4] += 1.0;
        }
    }
    b.moveStraight();
    b.frame += 1;
}

// Creeps at its first speed for 180 frames, then turns up to its limit and speeds up.
void creeper(Bullet& b) {
    if (b.frame == 180 && b.intParam == 1) soundManager.playSe<"BELL">();
    if (b.frame >= 181) {
        b.turnStep();
        b.speedStep();
    }
    b.moveStraight();
    b.frame += 1;
}

// Slows to a stop, waits, then (intParam 0) aims near the player and speeds up again. Its halo marker and the
// random offset share work 3: a draw of 0 leaves the marker clear, so the next frame adds a second halo and
// makes the offset 1. Kept: replays depend on it.
void auraOrb(Bullet& b) {
    if (b.work[3] == 0.0) {
        effectManager.addEffect(pictureManager.handle<"AURAWAKU">(), 0, 0, b.x, b.y, "AURAWAKU",
                                static_cast<double>(b.id));
        b.scaled = true;
        b.work[3] += 1.0;
    }
    if (b.work[0] == 0.0) {
        if (b.speed > 0.0) b.speed += b.acceleration;
        if (b.speed <= 0.0) {
            b.work[0] = 1.0;
            b.speed = 0.0;
        }
    }
    if (b.work[0] != 0.0) b.work[1] += 1.0;
    if (b.work[1] > 15.0) {
        if (b.work[1] == 16.0) {
            b.work[2] = aimDegrees(b.x, b.y);
            b.work[3] = randomInt(30);
        }
        if (b.intParam == 0) b.angle = (b.work[2] - 15.0 + b.work[3]) * kDegToRad;
        if (b.speed <= 3.5) b.speed += 0.025;
    }
    b.moveStraight();
    // The pulse, in single precision: every 20 frames.
    const float pulse = std::sin(static_cast<float>(18 * b.frame) * kDegToRadF);
    b.scale = static_cast<double>(0.875f + 0.075f * pulse);
    b.frame += 1;
    if (b.frame % 6 == 0)
        effectManager.addEffect(pictureManager.handle<"AURASPARK">(), 2, 0, b.x, b.y, "AURASPARK",
                                static_cast<double>(b.id));
}

// Fades out and stops hitting within 112 pixels of the boss, fades back in beyond. The blend value moves by
// truncated steps of 8.5 and may end past 0 or 255; the draw clamps it.
void wallBullet(Bullet& b) {
    const double dy = b.y - bossManager.getY();
    const double dx = b.x - bossManager.getX();
    if (dy * dy + dx * dx >= 12544.0) {
        if (b.blendValue > 192) b.grazeable = true;
        if (b.blendValue < 255) b.blendValue = KitTruncate(b.blendValue + 8.5);
    } else {
        if (b.blendValue < 192) b.grazeable = false;
        if (b.blendValue > 0) b.blendValue = KitTruncate(b.blendValue - 8.5);
    }
    b.speedStep();
    b.moveStraight();
}

// Flies out, bounces once far outside the field as a large orb, and is gone at its next bounce.
void echoReturn(Bullet& b) {
    if (b.work[1] > 60.0) {
        bool bounced = false;
        auto bounce = [&b, &bounced] {
            b.work[0] += 1.0;
            bounced = true;
            if (b.work[0] == 1.0) {
                b.image = pictureManager.handle<"OODAMAG">();
                b.colour = 3;
                b.hitRadius = 11.25;
                b.grazeRadius = 22.5;
                b.additive = true;
            }
        };
        if (b.x < -368.0) {
            reflectAtColumn(b, -368.0);
            bounce();
        } else if (b.x > 816.0) {
            reflectAtColumn(b, 816.0);
            bounce();
        }
        if (b.y < -384.0) {
            reflectAtRow(b, -384.0);
            bounce();
        } else if (b.y > 864.0) {
            reflectAtRow(b, 864.0);
            bounce();
        }
        if (bounced) b.work[1] = 0.0;
    }
    b.moveStraight();
    b.frame += 1;
    b.work[1] += 1.0;
    if (b.work[0] > b.intParam) b.dead = true;
}

namespace {

constexpr BulletKind kOwnBulletKinds[] = {
    {"MUSIcalcManager", &bandBullet},
    {"MUSIC", &echoFrameBullet},
    {"ZOMBIE", &creeper},
    {"AULA", &auraOrb},
    {"WALL", &wallBullet},
    {"ECHO", &echoReturn},
};
constexpr auto kBulletKinds = area4::joinKinds(area4::kSharedBulletKinds, kOwnBulletKinds);
constexpr LaserKind kLaserKinds[] = {{"TAO", &stage::turningBeamFor<180>}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage07
