// Stage type 8's bullet kinds beyond area 4's shared ones. Three read the boss's work values every frame:
// the white ring bullets that redden and strike while the mid-boss holds their trigger ("BLOOD"), the
// talisman seeds and the still talismans they lay, released together by the boss ("MANJILP", "MANJILC"),
// and the poison stones of the survival cards, which stand and emit harder as the boss's clock runs
// ("STONE").
#include <cmath>
#include <span>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"
#include "stages/stage08/stage08.h"

namespace stage08 {

namespace {

using area4::lap2;

using area4::bossWork;

}  // namespace

// While the boss holds the trigger the count stands at 0 and the bullet reddens (its green and blue keep
// falling, below 0 too; the draw clamps them); 30 frames after the trigger is let go it aims at the player
// and speeds up. n is the count at the start of the frame, before the trigger resets it.
void bloodRing(Bullet& b) {
    const int n = b.frame;
    if (bossWork(kBloodTriggerWork) == 1.0) {
        b.work[0] = 1.0;
        b.frame = 0;
    }
    if (b.work[0] != 1.0) {
        b.moveStraight();
        b.frame += 1;
        return;
    }
    if (n < 60) {
        b.brightG = KitTruncate(b.brightG - 3.2);
        b.brightB = KitTruncate(b.brightB - 3.2);
    }
    if (n == 30) {
        b.colour = 0;
        b.angle = std::atan2(playerManager.getY() - b.y, playerManager.getX() - b.x);
    }
    if (n > 30) b.speedStep();
    b.moveStraight();
    b.frame += 1;
}

// Flies 120 frames (turning a quarter at 60) laying still talismans every 10 frames, stops, and moves off
// by its own turn and speed once the boss releases it.
void talismanSeed(Bullet& b) {
    const int n = b.frame;
    const bool two = lap2();
    if (n == 1) b.work[1] = 0.0;
    if (n <= 120) b.moveStraight();
    if (n == 60) b.angle += perLap(two, 90.0, -90.0) * kDegToRad;
    if (n < 120 && n % 10 == 0) {
        struct Turn {
            double rate, limit;
        };
        constexpr Turn kLap1[] = {{1, 90}, {1, 180}, {-1, -90}, {-1, -180}};
        constexpr Turn kLap2[] = {{1, 90},   {1, 180},   {1, 270},   {1, 360},
                                  {-1, -90}, {-1, -180}, {-1, -270}, {-1, -360}};
        const std::span<const Turn> turns =
            perLap(two, std::span<const Turn>(kLap1), std::span<const Turn>(kLap2));
        for (const Turn& t : turns) {
            BulletParams p = area4::shot(perLap(two, "FUDAB", "FUDAR"), perLap(two, 5, 0), b.x, b.y);
            p.additive = true;
            p.speed = 0.0;
            p.speedLimit = 1.5;
            p.acceleration = perLap(two, 0.125, 0.25);
            p.angle = b.angle * kRadToDeg;
            p.angularVelocity = t.rate;
            p.turnLimit = t.limit;
            p.fadeFrames = 0.0;
            p.hitRadius = 3.0;
            p.grazeRadius = 4.5;
            p.kind = "MANJILC";
            shotManager.addBullet(p);
        }
    }
    if (n == 120) b.speed = 0.0;
    if (bossWork(kReleaseWork) == 1.0) b.work[1] = 1.0;
    if (b.work[1] == 1.0) b.moveNormal();
    b.frame += 1;
}

// Still until released; once released it keeps moving even after the boss lets go.
void talisman(Bullet& b) {
    if (bossWork(kReleaseWork) == 1.0) b.work[1] = 1.0;
    if (b.work[1] == 1.0) b.moveNormal();
}

namespace {

// The stones' children are additive, spin, and are grazeable and removed off the field.
BulletParams stoneChild(const char* key, double x, double y) {
    BulletParams p = area4::shot(key, 7, x, y);
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.fadeFrames = 5.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    return p;
}

}  // namespace

// Brakes into place while the boss's clock is 0, then stands and poisons the field: drops every 30 frames,
// every 15 from 600, fans every 120 from 1200, aimed drops in the second half of every 120 from 2400.
void poisonStone(Bullet& b) {
    const double w = bossWork(kStoneClockWork);
    b.work[0] = w;
    const int n = b.frame;
    if (w == 0.0) {
        b.speedStep();
        b.moveStraight();
    } else {
        if (n % (w < 600.0 ? 30 : 15) == 0) {
            BulletParams p = stoneChild("SYOUDANPU", b.x, b.y);
            p.speed = 1.0;
            p.angle = randomInt(360);
            shotManager.addBullet(p);
        }
        if (w >= 1200.0 && n % 120 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams f = area4::fan("TYUUDANPU", 7, b.x, b.y, 8, 45);
            f.additive = true;
            f.spinSprite = true;
            f.spinSpeed = 150;
            f.speed = 1.5;
            f.angle = randomInt(360);
            f.fadeFrames = 5.0;
            f.hitRadius = 5.0;
            f.grazeRadius = 7.5;
            shotManager.addBulletFan(f);
        }
        if (w >= 2400.0 && n % 120 >= 60 && n % perLap(20, 10) == 0) {
            soundManager.playSe<"BELL">();
            b.work[1] = static_cast<double>(static_cast<float>(randomInt(360)) * kDegToRadF);
            b.work[2] = randomInt(45);
            BulletParams p = stoneChild("WAKUDANPU", b.x + b.work[2] * std::cos(b.work[1]),
                                        b.y + b.work[2] * std::sin(b.work[1]));
            p.speed = 1.25;
            p.angle = aimDegrees(b.x, b.y);
            shotManager.addBullet(p);
        }
    }
    b.frame += 1;
}

namespace {

constexpr BulletKind kOwnBulletKinds[] = {
    {"BLOOD", &bloodRing},
    {"MANJILP", &talismanSeed},
    {"MANJILC", &talisman},
    {"STONE", &poisonStone},
};
constexpr auto kBulletKinds = area4::joinKinds(area4::kSharedBulletKinds, kOwnBulletKinds);

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return {};
}  // it fires no lasers

}  // namespace stage08
