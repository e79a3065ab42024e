// Delmarch Solvine's middle phases: the inertial walls that push the ship (phase 7), the rotating cross with
// its gear ring (6), the field-control walls (5) and the spirit columns (3).
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

using stage::shortCharge;
using stage::spinning;

// ---------------------------------------------------------------------------------------------------------
// Phase 7: walls of orbs that wrap at the edges, shoved fans, and pushes of the ship along the walls.

namespace {

enum WallMotion { Up = 0, Down = 1, Left = 2, Right = 3 };

// The walls begin outside the field, at y -48 for columns and x -32 for rows, so the orbs need
// killOffscreen off to last.
void wallOrb(double x, double y, double angle, int direction) {
    BulletParams p = spinning(stage::shot("OODAMAPU", 7, x, y));
    p.uncancellable = true;
    p.additive = true;
    p.blendValue = 0;
    p.grazeable = false;
    p.killOffscreen = false;
    p.speed = 6;
    p.angle = angle;
    p.fadeFrames = 0;
    p.hitRadius = 15;
    p.grazeRadius = 22.5;
    p.intParam = direction;
    p.kind = "KANSEIW";
    shotManager.addBullet(p);
}

// A column wall (x 64 and 384) moving up or down, a row wall (y 48 and 432) moving left or right; the orbs
// carry the wall's direction value.
void columnWall(bool down, int direction) {
    for (int k = 0; k <= 17; ++k) {
        const double y = -48 + 32 * k;
        wallOrb(64, y, down ? 90 : 270, direction);
        wallOrb(384, y, down ? 90 : 270, direction);
    }
}
void rowWall(bool right, int direction) {
    for (int k = 0; k <= 15; ++k) {
        const double x = -32 + 32 * k;
        wallOrb(x, 48, right ? 0 : 180, direction);
        wallOrb(x, 432, right ? 0 : 180, direction);
    }
}

// intParam takes work[0], and scale takes the row direction work[4] in lap 2 or 0 in lap 1, so a
// lap 2 fan carries both wall directions. Its inner fan slows from 2 to 1.5, which takes 25 steps
// of 0.02.
void shovedFan(const BossManager& b, int count, int step, double angle, double speed, double limit,
               double scale) {
    BulletFanParams f = spinning(stage::fan("TYUUDANG", 3, b.x, b.y, count, step));
    f.angle = angle;
    f.speed = speed;
    f.speedLimit = limit;
    f.acceleration = -0.02;
    f.fadeFrames = 10;
    f.hitRadius = 5;
    f.grazeRadius = 7.5;
    f.intParam = static_cast<int>(b.work[0]);
    f.scale = scale;
    f.kind = "KANSEIS";
    shotManager.addBulletFan(f);
}

// The push weakens by 0.04 a pushed frame, never below 0.
void weaken(BossManager& b) {
    b.work[1] -= 0.04;
    if (b.work[1] < 0) b.work[1] = 0;
}

void pushY(double by) {
    playerManager.setY(playerManager.getY() + by);
    if (playerManager.y > 443) playerManager.y = 443;
    if (playerManager.y < 39) playerManager.y = 39;
}
void pushX(double by) {
    playerManager.setX(playerManager.getX() + by);
    if (playerManager.x > 403) playerManager.x = 403;
    if (playerManager.x < 44) playerManager.x = 44;
}

// One column wall and one row wall, then a push along each in turn. work[0] and work[4] hold the
// directions as 0 or 1, where 1 is down or right, so the row orbs carry 0 or 1 here and not the
// enum's 2 or 3.
void inertialLap2(BossManager& b, int c) {
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.work[0] = randomInt(1);
        columnWall(b.work[0] == 1, static_cast<int>(b.work[0]));
    }
    if (c == 180) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.work[4] = randomInt(1);
        rowWall(b.work[4] == 1, static_cast<int>(b.work[4]));
    }
    if (c == 240) {
        soundManager.playSe<"SHOT">();
        b.work[5] = randomInt(360);
        for (int i = 0; i < 2; ++i) shovedFan(b, 36, 12, b.work[5] + 10 * i, 2 + i, 1.5 + i, b.work[4]);
    }
    if (c == 300) shortCharge(b);
    if (c == 360) soundManager.playSe<"DON">();
    if (c >= 360 && c <= 420) {
        pushY(b.work[0] == 1 ? b.work[1] : -b.work[1]);
        weaken(b);
    }
    if (c == 360) shortCharge(b);
    // The order matters at frame 420: the last vertical push uses the weakened value, then the
    // strength goes back to 5, then the first sideways push uses it in the same frame.
    if (c == 420) {
        soundManager.playSe<"DON">();
        b.work[1] = 5;
    }
    if (c >= 420 && c <= 480) {
        pushX(b.work[4] == 1 ? b.work[1] : -b.work[1]);
        weaken(b);
    }
}

// One wall out of four, then a push the same way; work[0] holds the enum value for both. The
// pushes add up to 314.6 before clamping, against a range of 359 across and 404 down, so the ship
// can be carried over most of the field.
void inertialLap1(BossManager& b, int c) {
    if (c == 120) {
        b.invulnerable = false;
        soundManager.playSe<"UFO">();
        b.work[0] = randomInt(3);
        const int d = static_cast<int>(b.work[0]);
        if (d == Up || d == Down)
            columnWall(d == Down, d);
        else
            rowWall(d == Right, d);
    }
    if (c == 240) {
        soundManager.playSe<"SHOT">();
        b.work[5] = randomInt(360);
        for (int i = 0; i < 2; ++i) shovedFan(b, 20, 18, b.work[5] + 12 * i, 1.5 + 0.5 * i, 1.5 + i, 0);
    }
    if (c == 300) shortCharge(b);
    if (c == 360) soundManager.playSe<"DON">();
    if (c >= 360 && c <= 480) {
        PlayerManager& p = playerManager;
        switch (static_cast<int>(b.work[0])) {
            case Up:
                p.setY(p.getY() - b.work[1]);
                break;
            case Down:
                p.setY(p.getY() + b.work[1]);
                break;
            case Left:
                p.setX(p.getX() - b.work[1]);
                break;
            default:
                p.setX(p.getX() + b.work[1]);
                break;
        }
        if (p.x > 403) p.x = 403;
        if (p.x < 44) p.x = 44;
        if (p.y > 443) p.y = 443;
        if (p.y < 39) p.y = 39;
        weaken(b);
    }
}

}  // namespace

void inertialFrameStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = 0;
    b.work[1] = 5;
    b.work[2] = 0;
    if (lap2()) b.work[4] = 0;
}

void inertialFrame(BossManager& b, const PhaseDef&) {
    if (lap2())
        inertialLap2(b, b.phaseFrame);
    else
        inertialLap1(b, b.phaseFrame);
    b.phaseFrame += 1;
    // Walls, fans and pushes all start anew from frame 0. work[1] must go back to 5, or the next
    // push would begin with the strength the last one left.
    if (b.phaseFrame == 660) {
        b.phaseFrame = 0;
        b.work[1] = 5;
        b.work[2] = 0;
        b.attackCuePlayed = false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 6: a four-way cross that turns by random steps, four rings and a gear ring, then she warps.

namespace {

// gears times gearStep and ringCount times ringStep are both 360. gearFirst is half of gearStep, 9
// of 18 and 2 of 4, which leaves the aimed line in the gap between two gears.
struct Cross {
    int volleyEvery;
    double speed;
    const char* accentKey;
    int accentColour;
    int ringCount, ringStep;
    double ringOffset;
    int gears;
    double gearFirst, gearStep;
    const char* gearKey;
    int gearColour;
};
constexpr Cross kCross1{3, 5, "SYOUDANB", 5, 30, 12, 5, 20, 9, 18, "GEARB", 5};
constexpr Cross kCross2{2, 7, "SYOUDANR", 0, 90, 4, 2.5, 90, 2, 4, "GEARR", 0};

}  // namespace

// work[0] is the angle of the arms, work[1] counts volleys, work[2] counts turns and work[4] picks
// the side the rings lean to. Lap 1 fires 85 volleys a loop, from 63 to 315, and so turns 21
// times; lap 2 fires 128 and turns 32 times.
void rotatingCross(BossManager& b, const PhaseDef&) {
    const Cross& k = perLapRef(kCross1, kCross2);
    const int c = b.phaseFrame;
    if (c > 60 && c <= 316 && c % k.volleyEvery == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        const bool accent = static_cast<int>(b.work[2]) % 4 == 3;
        for (int d = 0; d <= 270; d += 90) {
            BulletFanParams f = accent ? stage::fan(k.accentKey, k.accentColour, b.x, b.y, 4, 5)
                                       : stage::fan("TSUBUDANW", 9, b.x, b.y, 4, 5);
            f.angle = b.work[0] + d - 10;
            f.speed = k.speed;
            f.fadeFrames = 2;
            f.hitRadius = accent ? 3.5 : 3.0;
            f.grazeRadius = accent ? 5.25 : 4.5;
            shotManager.addBulletFan(f);
        }
        b.work[1] += 1;
        // The cross holds its angle for four volleys, then turns by at least 30. The arms are 90
        // apart, so a turn of exactly 90 would bring the cross back onto itself.
        if (static_cast<int>(b.work[1]) % 4 == 0) {
            const int turn = randomInt(90);
            b.work[0] += 30 + turn;
            b.work[2] += 1;
        }
    }
    if (c == 350) {
        shortCharge(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
    }
    if (c == 410) {
        soundManager.playSe<"BELL">();
        b.work[3] = randomInt(360);
        const double s = b.work[4] == 0 ? 1 : -1;
        // The rings leave at speeds 3 to 6, each turned by ringOffset from the one before: 0, 5,
        // 10 and 15 degrees in lap 1. The faster ones therefore lean to one side, which changes
        // every loop.
        for (int i = 0; i < 4; ++i) {
            BulletFanParams f = stage::fan("TSUBUDANW", 9, b.x, b.y, k.ringCount, k.ringStep);
            f.angle = b.work[3] + s * k.ringOffset * i;
            f.speed = 3 + i;
            f.fadeFrames = 5;
            f.hitRadius = 3.0;
            f.grazeRadius = 4.5;
            shotManager.addBulletFan(f);
        }
        b.work[5] = aimDegrees(b);
        for (int g = 0; g < k.gears; ++g) {
            const int waits = randomInt(1);
            BulletParams p = stage::shot(k.gearKey, k.gearColour, b.x, b.y);
            p.angle = b.work[5] + k.gearFirst + g * k.gearStep;
            p.speed = 2;
            p.scaled = true;
            p.scale = 0.5;
            p.animated = true;
            p.intParam = waits;
            p.fadeFrames = 10;
            p.hitRadius = 30;
            p.grazeRadius = 45;
            p.kind = "GEAR2";
            shotManager.addBullet(p);
        }
    }
    b.phaseFrame += 1;
    // The counter is tested after the increment. The volleys need more than 60, so they start one
    // frame after the return to 60. The turn count goes back to 0 so that the accent again falls
    // on the fourth position of the cross.
    switch (b.phaseFrame) {
        case 470:
            vanish(b);
            break;
        case 530:
            soundManager.playSe<"LVUN">();
            landAtRandom(b, 75, 60);
            break;
        case 590:
            b.phaseFrame = 60;
            b.work[0] = randomInt(360);
            b.work[3] = 0;
            b.work[1] = b.work[2] = 0;
            b.work[4] = 1 - b.work[4];
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 5: walls that slide in and shed lines of bullets, and rings that curl one way, then the other.

void fieldControl(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool two = lap2();
    // phaseFrame only grows in this function, so the lines are laid once. Lap 2 closes the sides
    // at x 32 and 416 as well.
    if (c == 120) {
        sightLine("ESCLASER", 0, 32, 16, 0, 60);
        sightLine("ESCLASER", 1, 32, 464, 0, 60);
        if (two) {
            sightLine("ESCLASER", 2, 32, 16, 90, 70);
            sightLine("ESCLASER", 3, 416, 16, 90, 70);
        }
    }
    if (c >= 360 && c % 120 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        b.work[1] = randomInt(360);
        // Fifteen rings of six. k gives the speed, 0.5 to 1.5, and a rotation of 30, half the
        // step, so k = 0 and k = 2 share their lines and k = 1 lies between. i gives the curl,
        // from straight at 0 to a rate of 1 at i = 4. The tint follows both: red is 128, 170 or
        // 212 by k, blue runs from 128 to 230 by i.
        for (int k = 0; k <= 2; ++k) {
            for (int i = 0; i <= 4; ++i) {
                BulletRingParams r =
                    spinning(stage::ring(perLap("SYOUDANB", "SYOUDANO"), perLap(5, 1), b.x, b.y, 6, 60));
                r.brightR = 128 + 42 * k;
                r.brightG = 255;
                r.brightB = static_cast<int>(128 + 25.6 * i);
                r.spawnRadius = 10;
                r.spawnAngle = b.work[1] + 30 * k;
                r.angle = b.work[1] + 30 * k;
                r.speed = 0.5 + 0.5 * k;
                r.fadeFrames = 5;
                r.hitRadius = 3.5;
                r.grazeRadius = 5.25;
                r.angularVelocity = (b.work[3] == 0 ? -0.25 : 0.25) * i;
                r.turnLimit = b.work[3] == 0 ? -135 : 135;
                shotManager.addBulletRing(r);
            }
        }
        b.work[3] = 1 - b.work[3];
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 3: spirit columns sweeping across from both sides, then pairs crossing at the player's height, and in
// lap 2 aimed fans.

namespace {

struct Spirits {
    double spacing;
    int perSweep, offsetRange, secondStageHp;
};
constexpr Spirits kSpirits1{90, 5, 64, 500};
constexpr Spirits kSpirits2{64, 8, 48, 600};

void spiritColumn(const char* key, int colour, double x) {
    BulletParams p = spinning(stage::shot(key, colour, x, 16));
    p.additive = true;
    p.speedLimit = 3;
    p.angle = 90;
    p.fadeFrames = 5;
    p.acceleration = 0.0125;
    p.hitRadius = 14;
    p.grazeRadius = 21;
    p.killOffscreen = false;
    p.kind = "SRT";
    shotManager.addBullet(p);
}

void crossingSpirit(const char* key, int colour, double x, double angle) {
    BulletParams p = spinning(stage::shot(key, colour, x, playerManager.getY()));
    p.additive = true;
    p.speed = 1.5;
    p.angle = angle;
    p.fadeFrames = 10;
    p.hitRadius = 14;
    p.grazeRadius = 21;
    p.scaled = true;
    p.scale = 1.5;
    shotManager.addBullet(p);
}

}  // namespace

// The stages add up: the columns go on while the later attacks join them. work[1] and work[5]
// switch on the crossing pairs and the aimed fans, each with its own clock in work[3] and work[6],
// so their timing does not depend on phaseFrame.
void spiritColumns(BossManager& b, const PhaseDef&) {
    const Spirits& k = perLapRef(kSpirits1, kSpirits2);
    const int c = b.phaseFrame;
    if (c > 60 && c % 10 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        // The two columns mirror each other about x 224, as 448 is twice that. With an offset of 0
        // the first pair stands at 0 and 448, outside the field, which is why spiritColumn turns
        // killOffscreen off.
        spiritColumn("SHINREIY", 2, b.work[4] + b.work[0] * k.spacing);
        spiritColumn("SHINREIPU", 7, 448 - b.work[4] - b.work[0] * k.spacing);
        b.work[0] += 1;
        if (b.work[0] == k.perSweep) {
            b.work[0] = 0;
            b.work[4] = randomInt(k.offsetRange);
        }
    }
    b.work[2] += 1;
    // If both clocks start at 0, work[2] first reaches 180 while c is 179, so no warp comes then.
    // It restarts after 210, and the first warp falls at c = 389.
    if (c > 180 && b.work[2] == 180) warpAround(b, 130, 30);
    if (b.work[2] == 210) b.work[2] = 0;
    if (b.hp < k.secondStageHp && b.work[1] == 0) {
        shortCharge(b);
        b.work[1] = 1;
    }
    if (b.work[1] == 1) {
        // The lower bound keeps the clock's starting 0 from firing, since 0 also divides by 150.
        // The first pair comes at 150.
        if (b.work[3] >= 60 && static_cast<int>(b.work[3]) % 150 == 0) {
            soundManager.playSe<"SHOT">();
            crossingSpirit("SHINREIR", 0, 32, 0);
            crossingSpirit("SHINREIB", 5, 416, 180);
        }
        b.work[3] += 1;
    }
    if (lap2()) {
        if (b.hp < 300 && b.work[5] == 0) {
            shortCharge(b);
            b.spriteMode = 4;
            b.work[5] = 1;
        }
        if (b.work[5] == 1) {
            if (b.work[6] >= 60 && static_cast<int>(b.work[6]) % 20 == 0) {
                soundManager.playSe<"SHOT">();
                BulletFanParams f = stage::fan("SYOUDANG", 3, b.x, b.y, 8, 45);
                // Each volley turns the fan 10 further from the aim. After nine volleys the 90
                // gained is two steps of 45, so an arm points at the player again.
                f.angle = aimDegrees(b) + b.work[7];
                f.speed = 0.75;
                f.speedLimit = 1.25;
                f.fadeFrames = 5;
                f.acceleration = 0.00625;
                f.hitRadius = 3.5;
                f.grazeRadius = 5.25;
                shotManager.addBulletFan(f);
                b.work[7] += 10;
            }
            b.work[6] += 1;
        }
    }
    b.phaseFrame += 1;
}

}  // namespace stage15
