// Stage type 4's bullet and laser kinds. The boss's balls publish their positions in the boss's work values
// and the rabbit rings circle around them; the bullet pass runs before the boss battle, so the battle sees
// the positions of this frame and the bullets those of the frame before. No kind draws random numbers.
#include <cmath>
#include <string>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/stage04/stage04.h"

namespace stage04 {

namespace {

// Single-precision angles widened to double, as the game adds them.
constexpr double kQuarterPi = 0.7853981852531433;

using stage::limitedSpeedStep;

// Bit `bit` of the pattern set: the turn subtracts, clear: it adds.
double signedTurn(int pattern, int bit, double amount) {
    return ((pattern >> bit) & 1) ? -amount : amount;
}

// The sunflower's arrowheads turn 45 degrees at fixed ages, each colour its own way.
void tree(Bullet& b) {
    const int f = b.frame;
    const int p = b.intParam;
    limitedSpeedStep(b);
    if (!lap2()) {
        if (p >= 0 && p <= 3) {
            if (f == 60) b.angle += signedTurn(p, 1, kQuarterPi);
            if (f == 90) b.angle += signedTurn(p, 0, kQuarterPi);
        }
    } else if (p >= 0 && p <= 7) {
        if (f == 60) b.angle += signedTurn(p, 2, kQuarterPi);
        if (f == 75) b.angle += signedTurn(p, 1, kQuarterPi);
        if (f == 90) b.angle += signedTurn(p, 0, kQuarterPi);
    }
    b.moveStraight();
    b.frame += 1;
}

// A side-step: a quarter turn with 5 more speed, then the turn back with the speed taken off again.
void slidePair(Bullet& b, int f, int start, int end, int kind) {
    const double turn = kind == 0 ? kHalfPi : -kHalfPi;
    if (f == start) {
        b.angle += turn;
        b.speed += 5.0;
    } else if (f == end) {
        b.angle -= turn;
        b.speed -= 5.0;
    }
}

void slide(Bullet& b) {
    const int f = b.frame;
    const int p = b.intParam;
    if (!lap2()) {
        if (p >= 0 && p <= 3) {
            slidePair(b, f, 30, 40, (p >> 1) & 1);
            // Pattern 3 starts its second step one frame late; kept, the fur balls' walls depend on it.
            slidePair(b, f, p == 3 ? 56 : 55, 65, p & 1);
        }
    } else if (p >= 0 && p <= 7) {
        slidePair(b, f, 30, 35, (p >> 2) & 1);
        slidePair(b, f, 50, 55, (p >> 1) & 1);
        slidePair(b, f, 70, 75, p & 1);
    }
    b.moveStraight();
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The water ball bursts into walls of knives along the edge it leaves by.

struct KnifeWall {
    const char* image;
    int colour;
    int lines;
    double x0, y0, dx, dy;  // first line and the step between lines
    int perLine;
    double speed0, speedStep;
    double angle;
};
constexpr KnifeWall kLeft{"KNIFEPI", 8, 11, 32, 16, 0, 43, 20, 0.5, 0.3, 0};
constexpr KnifeWall kRight{"KNIFEPI", 8, 11, 416, 16, 0, 43, 20, 0.5, 0.3, 180};
constexpr KnifeWall kTop1{"KNIFEG", 3, 3, 32, 16, 192, 0, 50, 1.5, 0.05, 90};
constexpr KnifeWall kTop2{"KNIFEPI", 8, 11, 32, 16, 43, 0, 20, 0.5, 0.3, 90};
constexpr KnifeWall kBottom1{"KNIFEG", 3, 3, 32, 464, 192, 0, 50, 1.5, 0.05, 270};
constexpr KnifeWall kBottom2{"KNIFEPI", 8, 11, 32, 464, 43, 0, 20, 0.5, 0.3, 270};

void knifeWall(const KnifeWall& w) {
    BulletParams p;
    p.image = pictureManager.getHandle(w.image);
    p.colour = w.colour;
    p.spinSprite = true;
    p.spinSpeed = 10;
    p.angle = w.angle;
    p.fadeFrames = 60.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0.0;
    for (int j = 0; j < w.lines; ++j) {
        p.x = w.x0 + w.dx * j;
        p.y = w.y0 + w.dy * j;
        for (int i = 0; i < w.perLine; ++i) {
            p.speed = w.speed0 + w.speedStep * i;
            shotManager.addBullet(p);
        }
    }
}

void waterBall(Bullet& b) {
    limitedSpeedStep(b);
    b.moveStraight();
    const double x = b.x, y = b.y;
    if (!(x < -32.0 || x > 480.0 || y < -48.0 || y > 528.0)) {
        b.frame += 1;
        return;
    }
    soundManager.playSe<"DON">();
    const bool two = lap2();
    if (x < -32.0) {
        knifeWall(kLeft);
    } else if (x > 480.0) {
        knifeWall(kRight);
    }
    if (y < -48.0) {
        knifeWall(perLapRef(two, kTop1, kTop2));
    } else if (y > 528.0) {
        knifeWall(perLapRef(two, kBottom1, kBottom2));
    }
    b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's kinds.

void jump(Bullet& b) {
    if (b.work[1] == 0.0) {
        b.work[0] = b.y;
        b.work[1] = 1.0;
        b.work[2] = b.angle;
        // 135 radians, not degrees: only the picture turns (the hop uses work[2]). Kept on purpose; the
        // drawing of recorded plays depends on it.
        if (b.angle == 0.0) b.angle += 135.0;
    }
    const int f = b.frame;
    if (f < 30) {
        b.x += std::cos(b.work[2]) * b.speed;
        // The hop's height in single precision, as the game computes it.
        const float a = static_cast<float>(6 * f) * kDegToRadF;
        const float h = std::sin(a) * 60.0f;
        b.y = b.work[0] - static_cast<double>(h);
    }
    b.frame += 1;
    if (b.frame == 60) b.frame = 0;
}

void reflectLuna(Bullet& b) {
    BossManager& boss = bossManager;
    const bool ballA = b.intParam == 0;
    int bounces = 0;
    // A bounce off the ball's box (64..384, 48..432): the bell, and the ball stops, mirrored back in.
    auto bounce = [&](void (*mirror)(Bullet&, double), double line) {
        soundManager.playSe<"BELL">();
        mirror(b, line);
        b.speed = 0.0;
        ++bounces;
    };
    if (b.x < 64.0)
        bounce(&stage::mirrorAtColumn, 64.0);
    else if (b.x > 384.0)
        bounce(&stage::mirrorAtColumn, 384.0);
    if (b.y < 48.0)
        bounce(&stage::mirrorAtRow, 48.0);
    else if (b.y > 432.0)
        bounce(&stage::mirrorAtRow, 432.0);
    if (lap2()) {
        double& flag = boss.work[ballA ? 5 : 6];
        for (int i = 0; i < bounces; ++i) flag = stage::flipped(flag);
    }
    limitedSpeedStep(b);
    b.moveStraight();
    boss.work[ballA ? 3 : 0] = b.x;
    boss.work[ballA ? 4 : 1] = b.y;
}

constexpr const char* kRabbitPairs[][2] = {
    {"USAGIW", "USAGIW2"}, {"USAGIW2", "USAGIW"}, {"USAGIY", "USAGIY2"}, {"USAGIY2", "USAGIY"}};

// The other picture of a rabbit, for the swap at a bounce in lap 2; other pictures stay.
int swappedRabbit(int image) {
    for (const auto& pair : kRabbitPairs)
        if (image == pictureManager.getHandle(pair[0])) return pictureManager.getHandle(pair[1]);
    return image;
}

void rabbit(Bullet& b) {
    const BossManager& boss = bossManager;
    const bool ballA = b.scale == 0.0;
    const double cx = ballA ? boss.work[3] : boss.work[0];
    const double cy = ballA ? boss.work[4] : boss.work[1];
    const double flag = ballA ? boss.work[5] : boss.work[6];
    if (lap2()) {
        if (b.work[0] != flag) {
            b.angularVelocity = -b.angularVelocity;
            b.image = swappedRabbit(b.image);
        }
        b.work[0] = flag;
    }
    if (b.frame == 1) {
        b.work[1] = b.angle - b.angularVelocity;
        b.angle = (b.angle + kThreeHalfPi) - b.angularVelocity;
    } else {
        b.work[1] = b.work[1] - b.angularVelocity;
        b.angle = b.angle - b.angularVelocity;
    }
    b.x = cx + b.intParam * std::cos(b.work[1]);
    b.y = cy + b.intParam * std::sin(b.work[1]);
    if (b.frame == 1) b.frame = 2;
}

void poiful(Bullet& b) {
    if (static_cast<double>(b.intParam) > b.work[0]) {
        if (stage::reflectOffSideWall(b)) b.work[0] += 1.0;
        if (stage::reflectOffEndWall(b)) b.work[0] += 1.0;
    }
    b.angle += b.angularVelocity;
    b.moveStraight();
}

// Moons circle (224, 136); their radius rests, then breathes out (or in) over 59 frames.
void moon(Bullet& b) {
    const int n = b.intParam;
    const int f = b.frame;
    if (n < f && f <= n + 30) {
        b.work[0] += b.work[1];
        b.work[1] += b.acceleration;
    }
    if (f > n + 30) {
        b.work[0] += b.work[1];
        b.work[1] -= b.acceleration;
    }
    b.angle += b.angularVelocity;
    const CosSin cs = b.trigOf(b.angle);
    b.x = 224.0 + cs.c * (b.scale + b.work[0]);
    b.y = 136.0 + cs.s * (b.scale + b.work[0]);
    b.frame += 1;
    if (b.frame == n + 60) {
        b.frame = 0;
        b.work[1] = 0.0;
    }
    if (b.work[0] > 500.0 || b.work[0] < -1200.0) b.dead = true;
}

// Beams that bounce off the field's edges while they may, then turn once toward the boss and fly on.
void rabbitLaser(Laser& l) {
    LaserSegment* head = l.head();
    if (!head) {
        // A beam without segments has nothing to move: it only counts its frames.
        l.frame += 1;
        return;
    }
    l.updateSegmentCorners();
    l.followHead();
    head = l.head();
    head->x += std::cos(head->angle) * head->speed;
    head->y += std::sin(head->angle) * head->speed;
    if (static_cast<double>(l.intParam) > l.work[5]) {
        if (head->x < 32.0) {
            head->x = 64.0 - head->x;
            head->angle = kPi - head->angle;
            l.work[5] += 1.0;
        } else if (head->x > 416.0) {
            head->x = 832.0 - head->x;
            head->angle = kPi - head->angle;
            l.work[5] += 1.0;
        }
        if (head->y < 16.0) {
            head->y = 32.0 - head->y;
            head->angle = kTwoPi - head->angle;
            l.work[5] += 1.0;
        } else if (head->y > 464.0) {
            head->y = 928.0 - head->y;
            head->angle = kTwoPi - head->angle;
            l.work[5] += 1.0;
        }
        head->angle += head->turnRateStep;
    } else if (l.work[6] == 0.0) {
        head->angle = std::atan2(bossManager.getY() - head->y, bossManager.getX() - head->x);
        l.work[6] += 1.0;
    }
    l.frame += 1;
    if (head->x < -128.0 || head->x > 576.0 || head->y < -144.0 || head->y > 624.0) l.dead = true;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"TREE", &tree},
    {"SLIDE", &slide},
    {"SPRASH", &waterBall},
    {"JUMP", &jump},
    {"REFLECTLUNA", &reflectLuna},
    {"RABBIT", &rabbit},
    {"POIFUL", &poiful},
    {"MOON", &moon},
};
constexpr LaserKind kLaserKinds[] = {{"RABBITLASER", &rabbitLaser}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage04
