// Stage type 8's small enemies: area 4's wave enemies, and Tavi beside the boss in the overdrive card
// ("TAVIOD"), who cannot be shot down: from frame 120 of her cycle every hit on her is moved to the boss.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/stage08/stage08.h"
#include "stages/stage08/volleys.h"

namespace stage08 {

namespace {

// The flower rings' lap-2 speed is 1 for all three (their bullets carry intParam 1); the orbs drift for
// 300 frames.
constexpr area4::WaveRules kWaves{
    .ringLap2Base = 1.0, .ringLap2Step = 0.0, .ringIntParam = 1, .kedamaLife = 300};

}  // namespace

void starBurst(double x, double y, const char* key, int colour, double base, double sign) {
    for (int j = 0; j <= 5; ++j) {
        BulletFanParams f = area4::fan(key, colour, x, y, 4, 90);
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.speed = 6.0;
        f.acceleration = -0.5;
        f.speedLimit = 0.75 + 0.5 * j;
        f.angle = base + sign * 15.0 * j;
        f.fadeFrames = 10.0;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
    }
}

// Work: 0 the cycle's sense, 1 spread, 2 aim, 3 burst angle (never reset), 4 spiral angle, 5 its radius,
// 6 the radius clock. `marked` absorbs hits (entry and the first 120 frames); from then on they go to the
// boss.
void taviBeside(Zako& z) {
    double* w = z.work;
    if (z.state == 0) {
        if (!z.started) {
            z.setHpAndRadii(5000, 75.0, 25.0);
            stage::clearBulletsToItems();
        }
        z.stateFrame += 1;
        z.flagA = true;
        z.moveTo(224.0, 240.0, 180);
        if (z.stateFrame > 180) {
            stage::endEntryFacingFront(z);
            for (int i = 0; i <= 6; ++i) w[i] = 0.0;
        }
    } else if (z.state == 3) {
        const int n = z.stateFrame;
        if (n == 0) {
            soundManager.playSe<"CONB">();
            effectManager.addEffect(0, 2, 0, z.x, z.y, "POWER", 60.0);
            z.facing = 3;
        }
        if (n == 120) {
            z.flagA = false;
            w[2] = aimDegrees(z.x, z.y);
            w[4] = 0.0;
            w[5] = 0.0;
            w[6] = 0.0;
        }
        if (n >= 120 && n <= 344) {
            // A spiral round the field's centre whose radius swells to 295 and back.
            z.x = 224.0 + w[5] * std::cos(w[4] * kDegToRad);
            z.y = 240.0 + w[5] * std::sin(w[4] * kDegToRad);
            if (w[0] == 0.0) {
                w[4] += 9.6;
                z.facing = 2;
            } else {
                w[4] -= 9.6;
                z.facing = 1;
            }
            w[5] = 295.0 * std::sin(w[6] * kDegToRad);
            w[6] += 0.8;
            if (n % 8 == 0) {
                soundManager.playSe<"SHOT">();
                const bool first = w[0] == 0.0;
                BulletFanParams f = first ? area4::fan("UROKODANG", 3, z.x, z.y, 6, 45)
                                          : area4::fan("UROKODANY", 2, z.x, z.y, 6, 45);
                f.speed = 0.0;
                f.acceleration = 0.025;
                f.speedLimit = 1.5;
                f.angle = first ? w[2] + w[1] : w[2] - w[1];
                f.angularVelocity = first ? 3.0 : -3.0;
                f.turnLimit = first ? 180.0 : -180.0;
                f.fadeFrames = 5.0;
                f.hitRadius = 3.0;
                f.grazeRadius = 4.5;
                shotManager.addBulletFan(f);
                w[1] += 27.5;
            }
        }
        if (n == 345) {
            z.x = 224.0;
            z.y = 240.0;
            z.facing = 3;
            soundManager.playSe<"BELL">();
            starBurst(z.x, z.y, "WAKUDANPI", 8, w[3], 1.0);
            w[3] += 3.75;
        }
        if (n == 353) {
            soundManager.playSe<"BELL">();
            starBurst(z.x, z.y, "WAKUDANPU", 7, w[3], -1.0);
        }
        if (!z.flagA && z.hp < z.maxHp) {
            bossManager.hp -= z.maxHp - z.hp;
            z.hp = z.maxHp;
        }
        if (z.flagA) z.hp = 5000;
        z.stateFrame += 1;
        if (z.stateFrame > 521) {
            z.stateFrame = 0;
            w[0] = w[0] == 0.0 ? 1.0 : 0.0;
            w[1] = 0.0;
        }
    }
    if (!bossManager.isSpellCard()) {
        effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, z.x, z.y, "BOSSBREAKB", 0.0);
        z.dead = true;
        stage::clearBulletsToItems();
    }
}

namespace {

constexpr EnemyKind kTavi[] = {{"TAVIOD", &taviBeside}};
constexpr auto kEnemyKinds = area4::joinKinds(area4::kWaveKinds<kWaves>, kTavi);

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage08
