// Stage type 18's bullet behaviours. Its bullets travel along their angle plus their turn, and the turn and
// speed stop at their limits a step late. The familiars' stars re-aim, curl or rain back down; the cards'
// stars fall into black holes, lens out and home in, stand still and set off; the last cards' elements
// bounce or circle guide points, the bubble sheets sweep the field scattering stars between invisible
// bubbles. Random draws are made in pool order on the bullets' own updates: replays depend on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

constexpr double kHalfTurn10 = 3.141592654;
constexpr double kTurn10 = 6.283185308;

using stage::halted;

// The turn and speed move towards their limits; one that has passed its limit is put onto it a frame later.
// Each step is a choice of two values, both always taken, so the pool's mix of turning and still bullets
// costs no mispredicted branches.
inline void turnAndSpeed(Bullet& b) {
    const double turned = b.turned, turnLimit = b.turnLimit, av = b.angularVelocity;
    const double nextTurn = turned + av;
    const double turnedAfter = av < 0 ? (turned >= turnLimit ? nextTurn : turnLimit)
                                      : (av > 0 ? (turnLimit >= turned ? nextTurn : turnLimit) : turned);
    b.turned = turnedAfter;
    const double speed = b.speed, speedLimit = b.speedLimit, acc = b.acceleration;
    const double nextSpeed = speed + acc;
    const double speedAfter = acc < 0 ? (speed >= speedLimit ? nextSpeed : speedLimit)
                                      : (acc > 0 ? (speedLimit >= speed ? nextSpeed : speedLimit) : speed);
    b.speed = speedAfter;
}
// The type's move step: turn, speed, then along the heading (angle + turn).
void move(Bullet& b) {
    turnAndSpeed(b);
    b.moveAlong(b.angle + b.turned, b.speed);
}

// The bullet sparks out where it is (whole pixels), unless the game stands still, and is gone.
void fadeOut(Bullet& b) {
    if (!halted()) bulletSpark(KitTruncate(b.x), KitTruncate(b.y), b.colour);
    b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The familiars' and the first cards' kinds.

void normal(Bullet& b) {
    move(b);
}

void reaiming(Bullet& b) {
    move(b);
    if (b.frame == 90) {
        soundManager.playSe<"BELL">();
        b.angle = stage::aimRadians(b) + static_cast<double>(static_cast<float>(b.intParam) * kDegToRadF);
        b.angularVelocity = 0.0;
        b.speed = 0.0;
        b.acceleration = 0.1;
        b.speedLimit = 7.0;
    }
    b.frame += 1;
}

void curling(Bullet& b) {
    move(b);
    if (b.frame == 90) {
        soundManager.playSe<"BELL">();
        b.angularVelocity = static_cast<double>(static_cast<float>(b.intParam) * kDegToRadF);
        b.turnLimit = static_cast<double>(static_cast<float>(b.intParam) * 1.5707963705062866f);
        b.speed = 0.0;
        b.acceleration = 0.04;
        b.speedLimit = 2.0;
    }
    b.frame += 1;
}

void raining(Bullet& b) {
    if (b.frame == 120) {
        b.x = randomInt(384) + 32;
        b.y = 0.0;
        b.speed = randomInt(200) / 100.0 + 1.0;
        b.angle = (randomInt(5) + 90 - 2.5) * kDegToRad;
        b.angularVelocity = 0.0;
        b.acceleration = 0.0;
        b.turned = 0.0;
        soundManager.playSe<"BELL">();
        b.killOffscreen = true;
    }
    move(b);
    b.frame += 1;
}

void showerStar(Bullet& b) {
    move(b);
    if (stage::squaredDistance(b.x, b.y, 224, 240) > 110224) b.dead = true;
}

void spark(Bullet& b) {
    move(b);
    if (b.x <= -224 || b.x >= 672 || b.y <= -240 || b.y >= 720) b.dead = true;
}

// The black hole grows to its full size over the frames its speed holds, and stays.
void blackHole(Bullet& b) {
    if (b.speed >= b.frame)
        b.scale = 1.5 * std::sin(b.frame / b.speed * 90 * kDegToRad);
    else
        b.scale = 1.5;
    b.frame += 1;
}

void inhaled(Bullet& b) {
    move(b);
    if (stage::squaredDistance(b.x, b.y, 224, 240) <= 10000) b.dead = true;
}

// Drifts out to a stop, waits 60 frames, then speeds at where the player was.
void lens(Bullet& b) {
    if (b.speed <= 0 && b.work[5] == 0) {
        if (b.work[0] >= 60) {
            b.angle = stage::aimRadiansThroughDegrees(b);
            b.speed = 0.0;
            b.angularVelocity = 0.0;
            b.acceleration = std::fabs(b.acceleration);
            b.speedLimit = 1.0;
            b.work[5] = 1;
        }
        b.work[0] += 1;
    } else {
        turnAndSpeed(b);
    }
    b.moveAlong(b.angle + b.turned, b.speed);
}

// Stands still until its intParam frame, then sets off along its stored course, turned by its own angle.
void standThenGo(Bullet& b) {
    if (b.work[5] == 0) {
        b.work[5] = 1;
        b.work[0] = b.speedLimit;
        b.work[1] = b.acceleration;
        b.work[2] = b.angle;
        b.work[3] = b.angularVelocity;
        b.speed = 0.0;
        b.acceleration = 0.0;
    }
    if (b.frame == b.intParam) {
        b.speedLimit = b.work[0];
        b.acceleration = b.work[1];
        b.speed = 0.0;
        b.angle = b.work[2];
        b.angularVelocity = b.work[3];
        b.turned = b.work[2];
    }
    move(b);
    b.frame += 1;
}

// Flies in from outside the field; removed off the field once it has been inside.
void flyIn(Bullet& b) {
    move(b);
    if (b.x >= 32 && b.x <= 416 && b.y >= 16 && b.y <= 464) b.killOffscreen = true;
    if (b.x <= -168 || b.x >= 616 || b.y <= -184 || b.y >= 664) b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The last cards' kinds.

void rememberBoss(Bullet& b) {
    b.work[3] = KitTruncate(bossManager.x);
    b.work[4] = KitTruncate(bossManager.y);
}

// Bounces off the walls while it has bounces left (a harmless ghost until the first), or, without
// killOffscreen, shrinks into where the boss stood.
void consequent(Bullet& b) {
    if (b.work[5] == 0) {
        b.work[5] = 1;
        rememberBoss(b);
    }
    move(b);
    if (b.killOffscreen) {
        if (b.intParam > b.work[2]) {
            if (!(b.x >= 32 && b.x <= 416 && b.y >= 16 && b.y <= 464)) soundManager.playSe<"BELL">();
            if (b.x < 32) {
                b.x = 64 - b.x;
                b.angle = kHalfTurn10 - b.angle;
                b.work[2] += 1;
            }
            if (b.x > 416) {
                b.x = 832 - b.x;
                b.angle = kHalfTurn10 - b.angle;
                b.work[2] += 1;
            }
            if (b.y < 16) {
                b.y = 32 - b.y;
                b.angle = kTurn10 - b.angle;
                b.work[2] += 1;
            }
            if (b.y > 464) {
                b.y = 928 - b.y;
                b.angle = kTurn10 - b.angle;
                b.work[2] += 1;
            }
        }
        const bool bounced = b.work[2] >= 1;
        b.blendValue = bounced ? 255 : 128;
        b.grazeable = bounced;
        b.uncancellable = !bounced;
    } else {
        b.scaled = true;
        b.scale = std::max(0.0, 32.5 - b.frame * 0.1) / 32.5;
        if (stage::squaredDistance(b.x, b.y, b.work[3], b.work[4]) <= 900) {
            bulletSpark(b.x, b.y, b.colour);
            b.dead = true;
        }
    }
    b.frame += 1;
}

// Circles a guide point that flies the bullet's course, 2 degrees a frame; the phase in degrees rides in
// `scale`. Without killOffscreen the circle shrinks and the bullet ends where the boss stood.
void antecedent(Bullet& b) {
    if (b.work[5] == 0) {
        b.work[5] = 1;
        b.work[0] = b.x;
        b.work[1] = b.y;
        rememberBoss(b);
    }
    turnAndSpeed(b);
    b.work[0] += std::cos(b.angle + b.turned) * b.speed;
    b.work[1] += std::sin(b.angle + b.turned) * b.speed;
    const double r = std::trunc(b.killOffscreen ? 20.0 : std::max(0.0, 20 - b.frame * 0.1));
    const double phi = (2 * b.frame + b.scale) * kDegToRad + b.angle;
    b.x = b.work[0] + std::cos(phi) * r;
    b.y = b.work[1] + std::sin(phi) * r;
    if (!b.killOffscreen && stage::squaredDistance(b.x, b.y, b.work[3], b.work[4]) <= 900) {
        bulletSpark(b.x, b.y, b.colour);
        b.dead = true;
    }
    b.frame += 1;
}

// Grows to twice its size over 15 frames, fades out from frame 45 and is gone at 75.
void unionBurst(Bullet& b) {
    b.scale = 2.0 * std::min(b.frame, 15) / 15;
    const int c = std::clamp(b.frame, 45, 75);
    b.blendValue = KitTruncate((1 - (c - 45) / 30.0) * 255);
    if (b.frame > 45) b.grazeable = false;
    if (b.frame == 75) b.dead = true;
    b.frame += 1;
}

// Bursts into stars at the first wall it reaches, at the wall, mirrored.
void powerShot(Bullet& b) {
    move(b);
    double hx = 0.0, hy = 0.0, heading = 0.0;
    if (b.work[2] < 1) {
        if (b.x < 32) {
            b.work[2] += 1;
            hx = 32;
            hy = b.y;
            heading = kHalfTurn10 - b.angle;
        }
        if (b.x > 416) {
            b.work[2] += 1;
            hx = 416;
            hy = b.y;
            heading = kHalfTurn10 - b.angle;
        }
        if (b.y < 16) {
            b.work[2] += 1;
            hx = b.x;
            hy = 16;
            heading = kTurn10 - b.angle;
        }
        if (b.y > 464) {
            b.work[2] += 1;
            hx = b.x;
            hy = 464;
            heading = kTurn10 - b.angle;
        }
    }
    if (b.work[2] >= 1 && b.work[0] == 0) {
        soundManager.playSe<"BELL">();
        struct Group {
            const char* key;
            int count;
            double spread, hit;
            int spin;
        };
        static constexpr Group kGroups[3] = {
            {"OODAMAY", 1, 0, 15, 15}, {"BSTARY", 3, 3, 5, 4}, {"STARY", 3, 2, 3.5, 4}};
        for (int j = 0; j < 3; ++j) {
            const Group& g = kGroups[j];
            const double s = 1.5 - 0.2 * j + (j == 0 ? 0.1 : 0.0);
            for (int i = 0; i < g.count; ++i) {
                BulletParams p = stage::shot(g.key, 2, hx, hy);
                p.additive = true;
                p.spinSprite = true;
                p.spinSpeed = g.spin;
                p.speed = s;
                p.angle = heading * kRadToDeg + (i - (g.count - 1) / 2) * g.spread;
                p.hitRadius = g.hit;
                p.grazeRadius = 1.5 * g.hit;
                shotManager.addBullet(p);
            }
        }
        b.work[0] += 1;
    }
}

// A star of a bubble sheet: it drifts, stops at frame 60 (sheets 11 and 12 then set off slowly along the
// course the sheet stored in their turn limit; the others are pushed away from the boss) and fades out.
void bubbleStar(Bullet& b) {
    int life = 0;
    switch (b.intParam) {
        case 11:
        case 12:
            life = 180;
            if (b.frame == 60) {
                b.speed = 0.0;
                b.angle = b.turnLimit;
                b.speedLimit = randomInt(b.intParam == 11 ? 80 : 50) / 100.0;
                b.acceleration = b.speedLimit / 60;
            }
            break;
        case 21:
        case 22:
        case 23:
        case 24:
            life = b.intParam <= 22 ? 180 : 120;
            if (b.frame == 60) {
                b.acceleration = 0.0;
                b.speed = 0.0;
            }
            break;
        default:
            break;
    }
    move(b);
    if (b.intParam >= 21 && b.intParam <= 24) {
        const double a = std::atan2(b.y - KitTruncate(bossManager.y), b.x - KitTruncate(bossManager.x)) *
                         kRadToDeg * kDegToRad;
        b.x += std::cos(a);
        b.y += std::sin(a);
    }
    if (b.frame >= life) fadeOut(b);
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The bubble sheet.

struct Sheet {
    int attempts;
    double spacing, halfWidth;
    const char* key;
    int colour;
    double speedFactor;
};

const Sheet* sheetOf(int intParam) {
    static constexpr Sheet kSheets[6] = {
        {12, 80, 12, "STARB", 5, 0.7}, {12, 30, 6, "STARR", 0, 0.3},  {6, 80, 12, "STARB", 5, 0.7},
        {6, 30, 6, "STARR", 0, 0.3},   {6, 60, 10, "STARPU", 7, 0.7}, {6, 80, 12, "STARG", 3, 0.7},
    };
    switch (intParam) {
        case 11:
            return &kSheets[0];
        case 12:
            return &kSheets[1];
        case 21:
            return &kSheets[2];
        case 22:
            return &kSheets[3];
        case 23:
            return &kSheets[4];
        case 24:
            return &kSheets[5];
        default:
            return nullptr;
    }
}

// The sheet's placement: its rotation, its origin near a corner of the field and its phase.
void placeSheet(Bullet& b) {
    double turn = 0, dx = 0, dy = 0;
    switch (b.intParam) {
        case 11:
        case 21:
            turn = -30;
            break;
        case 12:
        case 22:
            turn = 30;
            dx = 448;
            break;
        case 23:
            turn = 210;
            dy = 480;
            break;
        case 24:
            turn = 150;
            dx = 448;
            dy = 480;
            break;
        default:
            return;
    }
    b.work[0] = randomInt(200) / 10.0 - 10 + turn;
    b.work[1] = randomInt(128) - 64 + dx;
    b.work[2] = randomInt(128) - 64 + dy;
    b.work[3] = randomInt(100);
}

struct Bubble {
    double x, y, r;
};

void bubbleSheet(Bullet& b) {
    if (b.work[5] == 0) {
        b.blendValue = 0;
        b.uncancellable = true;
        b.killOffscreen = false;
        b.grazeable = false;
        placeSheet(b);
        b.work[5] = 1;
    }
    const Sheet* sheet = sheetOf(b.intParam);
    const int k = sheet ? sheet->attempts : 12;
    const double d = sheet ? sheet->spacing : 100;
    const double w = sheet ? sheet->halfWidth : 6;
    // The lattice is rebuilt every update (its radii are drawn anew); the buffer only saves the allocation.
    static std::vector<Bubble> lattice;
    const int n = 2 * static_cast<int>(std::ceil((300 - d) / (2 * d))) + 1;
    const int m = static_cast<int>(std::ceil((600 - d) / (std::sqrt(3.0) * 0.5 * d))) + 1;
    lattice.clear();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            const double half = (n - 1) / 2;
            Bubble p;
            if (j % 2 == 0) {
                p.x = (i - half) * 2 * d;
                p.y = (j / 2) * 2 * std::sqrt(3.0) * d;
            } else {
                p.x = (i - half + 0.5) * 2 * d;
                p.y = (j / 2 + 0.5) * 2 * std::sqrt(3.0) * d;
            }
            p.r = ((randomInt(100) / 100.0 * 0.1) * 2 + 0.8 - 0.1) * d;
            lattice.push_back(p);
        }
    }
    const double front = b.frame * 3;
    const int spread = 2 * KitTruncate(w * 10);
    const double rho = b.work[0] * kDegToRad;
    double best = 4 * d * d;
    int bi = -1, bj = -1;
    for (int attempt = 0; attempt < k; ++attempt) {
        const double u = randomInt(6000) / 10.0 - 300;
        const double v = randomInt(spread) / 10.0 + front - w;
        bool inBubble = false;
        for (int i = 0; i < n && !inBubble; ++i) {
            for (int j = 0; j < m; ++j) {
                const Bubble& p = lattice[static_cast<std::size_t>(i * m + j)];
                const double e = (u - p.x) * (u - p.x) + (v - p.y) * (v - p.y);
                if (e <= best) {
                    best = e;
                    bi = i;
                    bj = j;
                }
                if (p.r * p.r >= e) {
                    inBubble = true;
                    break;
                }
            }
        }
        if (inBubble || bi < 0 || bj < 0 || !sheet) continue;
        const double X = std::cos(rho) * u + b.work[1] - std::sin(rho) * v;
        const double Y = std::sin(rho) * u + b.work[2] + std::cos(rho) * v;
        const double px = X - playerManager.x, py = Y - playerManager.y;
        if (!(px * px + py * py >= 4096 && X >= 0 && X <= 448 && Y >= -16 && Y <= 496)) continue;
        soundManager.playSe<"SHOT">();
        const Bubble& nearest = lattice[static_cast<std::size_t>(bi * m + bj)];
        const double a1 = std::atan2(nearest.y - v, nearest.x - u) * kRadToDeg;
        const double c = std::cos((v + u) / 200 * kHalfTurn10 + b.work[3]);
        const double s = std::sin((v - u) / 200 * kHalfTurn10 - b.work[3]);
        const double a2 = std::atan2(s, c) * kRadToDeg;
        const double q = std::sqrt(c * c + s * s) * sheet->speedFactor;
        BulletParams p = star(sheet->key, sheet->colour, X, Y);
        p.scale = 1.0;
        p.intParam = b.intParam;
        p.speed = q;
        p.angle = a2 + b.work[0];
        p.turnLimit = a1 + b.work[0];
        p.fadeFrames = 10.0;
        p.acceleration = q / -60;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        p.kind = "WEMBRY_BUBBLE_FADE";
        shotManager.addBullet(p);
    }
    if (front > w + 600) b.dead = true;
    if (b.frame >= 230) b.dead = true;
    b.frame += 1;
}

// The practice-only card's stars: gone once they leave (or enter) the circle of boss work value 0.
void finite(Bullet& b) {
    move(b);
    const double r = bossManager.getWork(0);
    if (stage::squaredDistance(b.x, b.y, KitTruncate(bossManager.x), KitTruncate(bossManager.y)) >= r * r)
        fadeOut(b);
}

void infinite(Bullet& b) {
    move(b);
    const double r = bossManager.getWork(0);
    if (stage::squaredDistance(b.x, b.y, KitTruncate(bossManager.x), KitTruncate(bossManager.y)) <= r * r)
        fadeOut(b);
    if (b.x <= 0 || b.x >= 448 || b.y <= -16 || b.y >= 496) b.dead = true;
}

constexpr BulletKind kBullets[] = {
    {"NORMAL", &normal},
    {"WEMBRY_NORMALATTACK1A", &reaiming},
    {"WEMBRY_NORMALATTACK2A", &curling},
    {"WEMBRY_NORMALATTACK3A", &raining},
    {"SPELL1A", &showerStar},
    {"WEMBRY_SPARK", &spark},
    {"WEMBRY_BLACKHOLE", &blackHole},
    {"WEMBRY_BLACKHOLE_INHALED", &inhaled},
    {"WEMBRY_BLACKHOLE_LENS", &lens},
    {"WEMBRY_STARELEMENT_B1", &standThenGo},
    {"WEMBRY_STARELEMENT_C1", &flyIn},
    {"WEMBRY_QUORRENDEL_CONSEQUENT_ELEMENT", &consequent},
    {"WEMBRY_QUORRENDEL_ANTECEDENT_ELEMENT", &antecedent},
    {"WEMBRY_QUORRENDEL_UNION", &unionBurst},
    {"WEMBRY_QUORRENDEL_POWER", &powerShot},
    {"WEMBRY_BUBBLE_FADE", &bubbleStar},
    {"WEMBRY_BUBBLE_SHEET", &bubbleSheet},
    {"WEMBRY_NONSTANDARD_FINITE", &finite},
    {"WEMBRY_NONSTANDARD_INFINITE", &infinite},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBullets;
}

}  // namespace stage18
