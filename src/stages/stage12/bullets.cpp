// Stage type 12's bullet and laser behaviours: the beat notes, the bouncing drum balls that fire at each
// wall and (the large ones) flash a beam across the field, the drums that circle the field, the fading
// bursts, the aura rings, the widening wall lasers, the straight beams and the square-wave snakes.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_presets.h"
#include "stages/common/laser_rules.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// Its speed limit is the boss's beat; it only ever speeds up to it.
void beat(Bullet& b) {
    b.speedLimit = bossManager.work[3];
    if (b.speed <= b.speedLimit) b.speed += b.acceleration;
    b.moveStraight();
}

// ---------------------------------------------------------------------------------------------------------
// The drum balls bounce inside this box, one wall every 96 frames.

constexpr double kBoxLeft = 64.0, kBoxRight = 384.0, kBoxTop = 48.0, kBoxBottom = 432.0;
constexpr int kBeat = 96;

enum Wall { NoWall = 0, LeftWall = 1, RightWall = 2, TopWall = 3, BottomWall = 4 };

bool outsideBox(double x, double y) {
    return x < kBoxLeft || x > kBoxRight || y < kBoxTop || y > kBoxBottom;
}

// Reflection at the box; the wall hit this frame (a corner records the later wall).
int reflect(Bullet& b) {
    int wall = NoWall;
    if (b.x < kBoxLeft) {
        stage::mirrorAtColumn(b, kBoxLeft);
        wall = LeftWall;
    } else if (b.x > kBoxRight) {
        stage::mirrorAtColumn(b, kBoxRight);
        wall = RightWall;
    }
    if (b.y < kBoxTop) {
        stage::mirrorAtRow(b, kBoxTop);
        wall = TopWall;
    } else if (b.y > kBoxBottom) {
        stage::mirrorAtRow(b, kBoxBottom);
        wall = BottomWall;
    }
    return wall;
}

// The speed that brings the ball to the next wall in one beat: the crossing is found by stepping 0.01 pixel
// at a time along the angle (the speed depends on where those steps leave the box).
double crossingSpeed(const Bullet& b) {
    const double dx = std::cos(b.angle) * 0.01;
    const double dy = std::sin(b.angle) * 0.01;
    double x = b.x, y = b.y;
    // The box's diagonal is under 600 pixels: a step that never leaves it (no direction) stops there.
    for (int i = 0; i < 100000 && !outsideBox(x, y); ++i) {
        x += dx;
        y += dy;
    }
    const double d = std::sqrt((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y));
    const double speed = d / kBeat;
    return speed < 1.0 ? 1.0 : speed;
}

// A half circle of bullets from the wall that was hit, facing into the field.
void wallFan(const Bullet& b, int wall, const char* key, int count, int angleStep, double speed) {
    BulletFanParams f = shapedFan(key);
    f.count = count;
    f.angleStep = angleStep;
    f.speed = speed;
    switch (wall) {
        case LeftWall:
            f.x = 32.0, f.y = b.y, f.angle = 270.0;
            break;
        case RightWall:
            f.x = 416.0, f.y = b.y, f.angle = 90.0;
            break;
        case TopWall:
            f.x = b.x, f.y = 16.0, f.angle = 0.0;
            break;
        default:
            f.x = b.x, f.y = 464.0, f.angle = 180.0;
            break;
    }
    shotManager.addBulletFan(f);
}

// The large ball's beam across the field along the wall's line through the ball.
void wallBeam(const Bullet& b, int wall) {
    const bool sideWall = wall == LeftWall || wall == RightWall;
    shotManager.addLaser(stage::ThinLine{.uncancellable = false,
                                         .image = pictureManager.handle<"SLASERLB">(),
                                         .colour = 4,
                                         .segmentCount = sideWall ? 60 : 70,
                                         .headX = sideWall ? 32.0 : b.x,
                                         .headY = sideWall ? b.y : 16.0,
                                         .angle = sideWall ? 0.0 : 90.0,
                                         .kind = "SETBALL"});
}

void drumBall(Bullet& b, bool large) {
    int wall = NoWall;
    if (b.frame >= kBeat) {
        wall = reflect(b);
    } else if (outsideBox(b.x, b.y)) {
        b.speed = 0.0;  // early at the wall: it waits there for the beat
    }
    if (wall != NoWall || b.work[1] == 0.0) {
        soundManager.playSe<"DON">();
        if (wall != NoWall) {
            if (large) {
                wallFan(b, wall, "KYUPU", 10, 18, 0.75);
                wallBeam(b, wall);
            } else {
                wallFan(b, wall, "KYUY", 5, 36, 1.0);
            }
        }
        b.speed = crossingSpeed(b);
        b.work[0] = 0.0;
        b.work[1] = 1.0;
        b.frame = 0;
    }
    b.moveStraight();
    b.frame += 1;
}

void drum(Bullet& b) {
    if (b.work[0] == 0.0) {
        b.work[1] = b.angle;
        b.work[0] = 1.0;
    }
    b.angle = kThreeHalfPi;  // the sprite faces up
    if (bossManager.work[3] == 1.0) {
        b.x = 224.0 + 150.0 * std::cos(b.work[1] + b.work[2]);
        b.y = 240.0 + 150.0 * std::sin(b.work[1] + b.work[2]);
        b.work[2] += 0.004363323096185923;
    }
}

void child(Bullet& b) {
    b.speedStep();
    b.moveStraight();
    b.blendValue -= 4;
    if (b.blendValue <= 64) b.grazeable = false;
    if (b.blendValue <= 0) b.dead = true;
}

void aura(Bullet& b) {
    if (b.work[3] == 0.0) {
        effectManager.addEffect(pictureManager.handle<"AURAWAKU">(), 0, 0, b.x, b.y, "AURAWAKU",
                                static_cast<double>(b.id));
        b.scaled = true;
        b.work[3] = 1.0;
    }
    b.moveStraight();
    // The pulse is worked out in single precision.
    const float a = static_cast<float>(b.frame) * 18.0f * kDegToRadF;
    b.scale = 0.875 + 0.075 * static_cast<double>(std::sin(a));
    b.frame += 1;
    if (b.frame % 6 == 0)
        effectManager.addEffect(pictureManager.handle<"AURASPARK">(), 2, 0, b.x, b.y, "AURASPARK",
                                static_cast<double>(b.id));
}

// ---------------------------------------------------------------------------------------------------------
// Lasers.

// Frames 31 to 44 the beam widens; it becomes harmful at frame 40.
void widen(Laser& l) {
    if (l.frame > 30 && l.frame < 45) {
        stage::widenSegments(l, 0.6, 0.3, 1.5);
        if (l.frame == 40) l.grazeable = true;
        l.updateSegmentCorners();
    }
}

void setLaser(Laser& l) {
    if (l.frame == 1) l.updateSegmentCorners();
    widen(l);
    l.frame += 1;
}

void ballBeam(Laser& l) {
    if (l.frame == 1) l.updateSegmentCorners();
    if (l.frame == 30) soundManager.playSe<"SLASER">();
    widen(l);
    if (l.frame >= 60) {
        // The fade would pass 0 on the last frame; nothing is drawn then anyway.
        l.alpha = l.alpha > 17 ? l.alpha - 17 : 0;
        l.grazeable = false;
    }
    if (l.frame == 75) l.dead = true;
    l.frame += 1;
}

// Gone once its head is more than 88 pixels beside the field or 104 above or below it.
void straight(Laser& l) {
    stage::leadBeam(l);
    LaserSegment* h = l.head();
    if (h && h->speed >= h->speedLimit) h->speed += h->acceleration;
    l.frame += 1;
    if (h && (h->x > 536.0 || h->x < -88.0 || h->y > 584.0 || h->y < -104.0)) l.dead = true;
}

bool rhythmMoves(int f) {
    return (f >= 0 && f <= 23) || (f >= 48 && f <= 71) || (f >= 96 && f <= 119) || (f >= 144 && f <= 215);
}

// On the beat it runs as a leading beam; between the beats it stands still.
void rhythm(Laser& l) {
    if (l.frame == 216) l.frame = 0;
    if (rhythmMoves(l.frame)) {
        stage::leadBeam(l);
    } else {
        l.updateSegmentCorners();
    }
    LaserSegment* h = l.head();
    const int f = l.frame;
    if (f == 48 || f == 96 || f == 144 || f == 168 || f == 192) {
        soundManager.playSe<"LVUN">();
        const int m = static_cast<int>(l.work[5]) % 4;
        const bool plus = (m == 0 || m == 3) == (l.intParam == 0);
        if (h) h->angle += plus ? kHalfPi : -kHalfPi;
        l.work[5] += 1.0;
        if (f == 192 && h) h->speed = 10.0;
    }
    l.frame += 1;
    l.work[6] += 1.0;
    if (l.work[6] > 216.0) {
        const int image = pictureManager.handle<"BULLETEFFECT">();
        for (const LaserSegment& s : l.segments) {
            if (s.index % 3 != 0) continue;
            effectManager.addEffect(image, 0, 0, static_cast<double>(KitTruncate(s.x)),
                                    static_cast<double>(KitTruncate(s.y)), "BULLETEFFECT",
                                    static_cast<double>(s.colour));
        }
        l.dead = true;
    }
}

// The large ball and the small one.
void ball(Bullet& b) {
    drumBall(b, false);
}
void largeBall(Bullet& b) {
    drumBall(b, true);
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"BEAT", &beat},
    {"BALL", &ball},
    {"BALLO", &largeBall},
    {"DRUM", &drum},
    {"CHILD", &child},
    {"AULA", &aura},
};
constexpr LaserKind kLaserKinds[] = {
    {"SET", &setLaser}, {"SETBALL", &ballBeam}, {"STRAIGHT", &straight}, {"RHYTHM", &rhythm}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage12
