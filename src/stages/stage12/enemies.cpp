// Stage type 12's small enemies: diving, aura, laser, wall-laying, knife-spraying, rapid-fire and winding
// robots, and two kinds of yin-yang orb. Every random draw sits in its own statement, in the order the
// enemies make them.
#include <cmath>
#include <string_view>

#include "core/anglemath.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// An enemy bullet at the enemy with explicit radii.
BulletParams shotAt(const Zako& z, std::string_view key, double hit, double graze) {
    BulletParams p = shapedShot(key);
    p.x = z.x;
    p.y = z.y;
    p.hitRadius = hit;
    p.grazeRadius = graze;
    return p;
}
BulletFanParams fanAt(const Zako& z, std::string_view key, double hit, double graze) {
    BulletFanParams p = shapedFan(key);
    p.x = z.x;
    p.y = z.y;
    p.hitRadius = hit;
    p.grazeRadius = graze;
    return p;
}

// ---------------------------------------------------------------------------------------------------------
// Drops.

// n score items within 15 pixels of the enemy, the y offset drawn first.
void scoreDrop(const Zako& z, int count) {
    const int image = pictureManager.handle<"SCOREITEM">();
    for (int i = 0; i < count; ++i) {
        const int r2 = randomInt(30);
        const int r1 = randomInt(30);
        itemManager.addItem(KitTruncate(z.x + r1 - 15), KitTruncate(z.y + r2 - 15), -3.0, 90.0, 0.05, 10.0,
                            ItemScore, image);
    }
}

void connectDrop(const Zako& z, bool clearField) {
    if (clearField) stage::clearBulletsToItems();
    stage::dropConnectItem(z);
}

// ---------------------------------------------------------------------------------------------------------
// The kinds.

enum class Drop : std::uint8_t { Score10, Score15, Connect, ConnectWithClear };

struct Kind {
    int hp;
    double bodyRadius, shotRadius;
    bool entry;  // a 61-frame entry (state 0) before the attack
    Drop drop;
    void (*program)(Zako&);
};

// The robots that fly down the field: 1.5 pixels a frame, gone below its bottom edge.
void sinkAndLeave(Zako& z) {
    z.y += 1.5;
    if (z.y > 480.0) z.dead = true;
}

void startAttack(Zako& z) {
    z.moving = false;
    z.stateFrame = 0;
    z.facing = 0;
    z.state = 3;
}

void rapid(Zako& z) {
    if (z.stateFrame < 60) z.work[0] = stage::aimRadians(z);
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 8, 4) == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p = shotAt(z, "DANGANR", 3.0, 4.5);
        p.speed = perLap(two, 4.0, 8.0);
        p.angle = aimDegrees(z);
        shotManager.addBullet(p);
    }
    const double step = perLap(two, 5.0, 6.0);
    z.x += std::cos(z.work[0]) * step;
    z.y += std::sin(z.work[0]) * step;
    z.stateFrame += 1;
    if (z.y > 480.0 || z.stateFrame == 180) z.dead = true;
}

void aula(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 30, 15) == 0) {
        soundManager.playSe<"LVUN">();
        BulletFanParams f = spinning(fanAt(z, "AURAY", 5.0, 7.5));
        f.fadeFrames = 10.0;
        f.kind = "AULA";
        f.count = perLap(two, 10, 15);
        f.angleStep = perLap(two, 36, 24);
        f.speed = perLap(two, 2.5, 3.0);
        f.angle = z.work[0] + z.work[1];
        shotManager.addBulletFan(f);
        f.speed = perLap(two, 1.5, 2.0);
        f.angle = z.work[0] + z.work[1] + 18.0;
        shotManager.addBulletFan(f);
        z.work[1] += perLap(two, 10.0, 5.0);
    }
    z.stateFrame += 1;
    sinkAndLeave(z);
}

void onmyou(Zako& z) {
    if (z.state == 0) {
        z.moveAtAngle(4.0, 90.0, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            startAttack(z);
            z.work[0] = 0.0;
        }
        return;
    }
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 45, 30) == 0) {
        soundManager.playSe<"SHOT">();
        const double a = aimDegrees(z);
        BulletFanParams big =
            spinning(perLap(two, fanAt(z, "TYUUDANPI", 5.0, 7.5), fanAt(z, "OODAMAPI", 15.0, 22.5)));
        big.additive = true;
        big.count = 3;
        big.angleStep = 5;
        big.speed = perLap(two, 2.0, 3.0);
        big.angle = a - 5.0;
        shotManager.addBulletFan(big);
        BulletFanParams ring = spinning(fanAt(z, "WAKUDANPU", 3.5, 5.25));
        ring.additive = true;
        ring.count = perLap(two, 20, 30);
        ring.angleStep = perLap(two, 18, 12);
        ring.speed = perLap(two, 1.25, 1.75);
        ring.angle = perLap(two, a, a - 6.0);
        shotManager.addBulletFan(ring);
    }
    z.stateFrame += 1;
    if (z.stateFrame > 180) {
        z.y -= z.work[0];
        z.work[0] += 0.025;
    }
    // Only the attack leaves upwards: the orbs come in from above the field.
    if (z.y < 0.0) z.dead = true;
}

void laserRobot(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 30, 15) == 0) {
        soundManager.playSe<"BLASER">();
        shotManager.addLaserFan(stage::WideBeamFan{.image = pictureManager.handle<"BLASERG">(),
                                                   .colour = 3,
                                                   .segmentCount = 10,
                                                   .count = perLap(two, 8, 12),
                                                   .angleStep = perLap(two, 45, 30),
                                                   .headX = z.x,
                                                   .headY = z.y,
                                                   .speed = 8.0,
                                                   .angle = z.work[0] - z.work[1],
                                                   .kind = "STRAIGHT"});
        z.work[1] += perLap(two, 10.0, 7.0);
    }
    z.stateFrame += 1;
    sinkAndLeave(z);
}

void wall(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 45, 30) == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams f = fanAt(z, "KOUDANPI", 3.5, 5.25);
        f.additive = true;
        f.animated = true;
        f.count = 40;
        f.angleStep = 1;
        f.speed = perLap(two, 2.0, 3.0);
        f.angle = aimDegrees(z) - 20.0;
        shotManager.addBulletFan(f);
    }
    z.stateFrame += 1;
    if (z.param1 == 0) {
        z.x += 2.0;
        if (z.x > 448.0) z.dead = true;
    } else {
        z.x -= 2.0;
        if (z.x < 0.0) z.dead = true;
    }
    z.y -= z.work[0];
    z.work[0] += 0.01;
}

void blow(Zako& z) {
    if (z.y >= 300.0) z.work[1] = aimDegrees(z);
    if (z.y < 300.0) {
        const bool two = lap2();
        if (two || z.stateFrame % 2 == 0) {
            soundManager.playSe<"SHOT">();
            BulletParams p = shotAt(z, "KNIFEB", 3.5, 5.25);
            p.speed = 3.0;
            p.angle = z.work[1] + perLap(two, -90.0, -45.0) + z.work[2];
            shotManager.addBullet(p);
            z.work[2] += perLap(two, 15.0, 10.0);
        }
        z.stateFrame += 1;
        if (z.stateFrame == perLap(two, 32, 16)) {
            z.stateFrame = 0;
            z.work[2] = 0.0;
            z.work[1] = aimDegrees(z);
        }
    }
    z.y -= 1.75;
    if (z.y < 76.0) {
        z.x += z.param1 == 0 ? z.work[0] : -z.work[0];
        z.work[0] += 0.025;
    }
    if (z.y < 0.0) z.dead = true;
}

void rensya(Zako& z) {
    if (static_cast<double>(z.stateFrame) > z.work[0]) {
        soundManager.playSe<"SHOT">();
        BulletParams p = shotAt(z, "TSUBUDANPU", 3.0, 4.5);
        p.speed = perLap(3.0, 3.5);
        p.angle = aimDegrees(z);
        shotManager.addBullet(p);
        if (z.work[0] > 1.0) z.work[0] -= 1.0;
        z.stateFrame = 1;
    } else {
        z.stateFrame += 1;
    }
    sinkAndLeave(z);
}

void winder(Zako& z) {
    const bool two = lap2();
    if (z.stateFrame % perLap(two, 5, 2) == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p =
            spinning(perLap(two, shotAt(z, "TYUUDANPI", 5.0, 7.5), shotAt(z, "OODAMAPI", 15.0, 22.5)));
        p.additive = true;
        p.fadeFrames = 2.0;
        p.speed = 4.0;
        p.angle = 270.0 + z.work[0];
        shotManager.addBullet(p);
        p.angle = 270.0 - z.work[0];
        shotManager.addBullet(p);
        z.work[0] += perLap(two, 3.0, 1.5);
    }
    z.stateFrame += 1;
    sinkAndLeave(z);
}

void onmyouSwoop(Zako& z) {
    const double side = z.param1 == 0 ? 1.0 : -1.0;
    if (z.state == 0) {
        z.stateFrame += 1;
        const double w = z.work[0];
        z.x += side * (3.0 - w);
        z.y += 4.0 - 2.0 * w;
        z.work[0] += 0.025;
        if (z.stateFrame > 60) {
            startAttack(z);
            z.work[0] = 0.0;
        }
        return;
    }
    if (z.stateFrame == 1) {
        soundManager.playSe<"SHOT">();
        const bool two = lap2();
        BulletFanParams f = fanAt(z, "FUDAW", 3.0, 4.5);
        f.additive = true;
        f.count = perLap(two, 4, 8);
        f.angleStep = perLap(two, 10, 5);
        const double a = aimDegrees(z);
        for (const double speed : {1.0, 1.5, 2.0, 2.5, 3.0}) {
            f.speed = speed;
            f.angle = perLap(two, a - 15.0, a - 17.5);
            shotManager.addBulletFan(f);
        }
    }
    z.stateFrame += 1;
    if (z.stateFrame > 60) {
        z.x += side * z.work[0];
        z.y -= z.work[1];
        z.work[1] += 0.0175;
        z.work[0] += 0.05;
    }
    if (z.y < 0.0) z.dead = true;
}

constexpr Kind kRapid{10, 8.0, 48.0, false, Drop::Score10, &rapid};
constexpr Kind kAura{120, 16.0, 48.0, false, Drop::ConnectWithClear, &aula};
constexpr Kind kOrb{20, 8.0, 24.0, true, Drop::Score10, &onmyou};
constexpr Kind kLaserRobot{120, 16.0, 48.0, false, Drop::ConnectWithClear, &laserRobot};
constexpr Kind kWall{55, 16.0, 48.0, false, Drop::ConnectWithClear, &wall};
constexpr Kind kBlow{30, 8.0, 48.0, false, Drop::Connect, &blow};
constexpr Kind kRensya{10, 8.0, 48.0, false, Drop::Score10, &rensya};
constexpr Kind kWinder{120, 16.0, 48.0, false, Drop::Connect, &winder};
constexpr Kind kSwoopingOrb{12, 8.0, 24.0, true, Drop::Score15, &onmyouSwoop};

// The first call's set-up: hit points, radii and the kind's own starting values (with their draws).
void setUp(Zako& z, const Kind& k) {
    z.setHpAndRadii(k.hp, k.bodyRadius, k.shotRadius);
    if (k.program == &aula || k.program == &laserRobot) {
        z.work[0] = randomInt(360);
        z.work[1] = 0.0;
    } else if (k.program == &rensya) {
        z.work[0] = 20.0;
    }
}

void dropOf(const Zako& z, Drop d) {
    switch (d) {
        case Drop::Score10:
            scoreDrop(z, 10);
            break;
        case Drop::Score15:
            scoreDrop(z, 15);
            break;
        case Drop::Connect:
            connectDrop(z, false);
            break;
        case Drop::ConnectWithClear:
            connectDrop(z, true);
            break;
    }
}

// One frame of an enemy of kind k: the set-up on its first call (the kinds without an entry begin their
// attack on the next call), its program, and the death test with its drop in every state.
template <const Kind& K>
void frameOf(Zako& z) {
    bool runProgram = true;
    if (z.state == 0 && !z.started) {
        setUp(z, K);
        if (!K.entry) {
            startAttack(z);
            runProgram = false;
        }
    }
    if (runProgram) K.program(z);
    if (z.hp <= 0) {
        dropOf(z, K.drop);
        z.dead = true;
    }
}

constexpr EnemyKind kEnemyKinds[] = {
    {"RAPID", &frameOf<kRapid>},      {"AULA", &frameOf<kAura>},     {"ONMYOU", &frameOf<kOrb>},
    {"LASER", &frameOf<kLaserRobot>}, {"WALL", &frameOf<kWall>},     {"BLOW", &frameOf<kBlow>},
    {"RENSYA", &frameOf<kRensya>},    {"WINDER", &frameOf<kWinder>}, {"ONMYOUH", &frameOf<kSwoopingOrb>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}
std::span<const EffectBehaviour> objects() {
    return {};
}  // it has no scripted objects

}  // namespace stage12
