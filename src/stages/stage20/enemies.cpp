// Stage type 20's small enemies, all spawned by the boss's programs: five kinds of ice block that stand,
// split when hit and crumble when their time is up, the invisible hail controller, the ice slave, and the
// falling blocks of the third card and the practice-only card. Every random draw sits in its own statement
// in the order the enemies make them: replays depend on it.
#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

bool bossDown() {
    return bossManager.hp <= 0;
}

// ---------------------------------------------------------------------------------------------------------
// Ice blocks. work[0] the life left, work[1] the split credit, work[2] the last split direction (the last
// field's blocks: frames since their last volley), work[3] the split cooldown.

enum class Breaks : std::uint8_t { Never, OnBomb, OnDeathOrBomb };

struct IceBlock {
    const char* appearance;  // the effect that shows the block for its life
    const char* child;
    Breaks breaks;
    bool volley;  // the last field's blocks fire at the player's side of the boss
};

bool breaksNow(Breaks rule) {
    const PlayerManager& p = playerManager;
    switch (rule) {
        case Breaks::OnBomb:
            return p.bombing;
        case Breaks::OnDeathOrBomb:
            return p.dying || p.bombing;
        case Breaks::Never:
            break;
    }
    return false;
}

// Two shards from 30 pixels out along the block's line from the boss, t degrees either side.
void blockVolley(Zako& z) {
    const double q = std::max(0.0, (bossManager.hp - 200) / 2300.0);
    if (z.counter < 100 && z.work[2] > 40.0 - 38.0 * q) {
        soundManager.playSe<"BELL">();
        const int a = KitTruncate(
            std::atan2(z.y - KitTruncate(bossManager.y), z.x - KitTruncate(bossManager.x)) * kRadToDeg);
        const int t = z.counter % 30;
        for (const int angle : {a + t, a - t}) {
            const float r = static_cast<float>(angle) * kDegToRadF;
            BulletParams p = iceShot<"KOORIDANB">(5, z.x + static_cast<double>(30.0f * std::cos(r)),
                                                  z.y + static_cast<double>(30.0f * std::sin(r)));
            p.speed = 0.0;
            p.speedLimit = 10.0;
            p.acceleration = 0.01;
            p.angle = angle;
            p.fadeFrames = 5.0;
            p.hitRadius = 3.0;
            p.grazeRadius = 4.5;
            p.scaled = true;
            p.scale = 1.2;
            shotManager.addBullet(p);
        }
        z.work[2] = 0.0;
    }
    z.work[2] += 1.0;
}

// A child block 30 pixels out, within 40 degrees either side of the player.
void splitOff(Zako& z, const IceBlock& k, bool first) {
    const int r = randomInt(80);
    const double a = r + (stage::aimDegrees(z.x, z.y) - 40.0);
    if (!k.volley) z.work[2] = a;
    if (first) soundManager.playSe<"ICE1">();
    zakoManager.addZako(KitTruncate(z.x + 30.0 * cosDeg(a)), KitTruncate(z.y + 30.0 * sinDeg(a)), 0, 0, 0,
                        KitTruncate(z.work[0]), 1, 0, k.child);
}

void iceBlock(Zako& z, const IceBlock& k) {
    if (z.state == 0) {
        z.bodyRadius = 16.0;
        z.shotRadius = 24.0;
        z.hp = z.maxHp = 1000;
        z.started = true;
        z.work[0] = z.param1 - 2;
        z.work[1] = z.param2;
        z.work[3] = 45.0;
        if (k.volley) z.work[2] = 0.0;
        const int n = randomInt(3);
        effectManager.addEffect(icePicture(n + 1), 7, 0, z.x, z.y, k.appearance, z.work[0]);
        z.moving = false;
        z.state = 3;
        z.counter = 0;
    } else {
        z.counter += 1;
        if (k.volley) blockVolley(z);
        if (z.work[3] == 50.0) z.work[1] = 1.0;
        if (z.work[3] > 50.0 && z.work[1] > 0.0 && z.hp + 2 < z.maxHp) {
            splitOff(z, k, true);
            if (randomInt(10) == 1) {
                soundManager.playSe<"ICE2">();
                splitOff(z, k, false);
            }
            z.work[1] -= 1.0;
            z.hp = z.maxHp;
            z.work[3] = 0.0;
        }
        z.work[3] += 1.0;
        z.work[0] -= 1.0;
    }
    if (bossDown() || z.work[0] < 0.0 || breaksNow(k.breaks)) {
        soundManager.playSe<"ZBREAK">();
        for (int i = 0; i < 4; ++i) iceCrumb(z.x, z.y, 30);
        z.dead = true;
    }
}

template <const IceBlock& Kind>
void block(Zako& z) {
    iceBlock(z, Kind);
}

constexpr IceBlock kIceEnemy{"ICEENEMY", "IceEnemy2", Breaks::Never, false};
constexpr IceBlock kIceEnemy2{"ICEENEMY2", "IceEnemy2", Breaks::OnBomb, false};
constexpr IceBlock kIceEnemyEx{"ICEENEMY", "IceEnemyEx2", Breaks::Never, false};
constexpr IceBlock kIceEnemyEx2{"ICEENEMY_EX", "IceEnemyEx2", Breaks::OnDeathOrBomb, false};
constexpr IceBlock kIceEnemyLast{"ICEENEMY", "IceEnemy2", Breaks::Never, true};

// ---------------------------------------------------------------------------------------------------------
// The waiting step of the controller, the slave and the falling blocks: 31 updates, then active.
bool waited(Zako& z) {
    z.counter += 1;
    if (z.counter <= 30) return false;
    z.moving = false;
    z.state = 3;
    z.counter = 0;
    return true;
}

// The hail controller: follows the boss while it waits, then rises along its launch angle to the top and
// falls, carrying the two rings it fired on its first active update. work[7] is its index, which the
// rings' stones look for.
void hailController(Zako& z) {
    if (z.state == 0) {
        if (!z.started) {
            z.hp = z.maxHp = 1000;
            z.bodyRadius = z.shotRadius = 0.0;
            z.started = true;
        }
        waited(z);
        z.work[0] = 0.0;
        const double s = perLap(0.5 * z.param1, static_cast<double>(7 * z.param1));
        z.work[1] = 6000.0 * std::sin(s) + 27000.0;
        z.work[2] = KitTruncate(bossManager.y);
        z.work[3] = KitTruncate(bossManager.x);
        z.work[6] = randomInt(360);
        z.work[7] = z.param2;
    } else {
        z.counter += 1;
        if (z.work[0] == 0.0) {
            const double d = z.work[1] * 0.01;
            z.work[2] += 3.0 * sinDeg(d);
            z.work[3] += 3.0 * cosDeg(d);
            z.y = z.work[2];
            z.x = z.work[3];
            if (z.y < 16.0) {
                z.work[0] = 1.0;
                soundManager.playSe<"BELL">();
            }
        } else if (z.work[0] == 1.0) {
            z.work[2] += 2.0;
            z.y = z.work[2];
        }
        if (z.counter == 1) {
            z.work[4] = 60.0;
            for (const auto& [e, speed] : {std::pair{60.0, 2.0}, std::pair{30.0, 1.0}}) {
                for (int i = 0; i < 6; ++i) {
                    BulletParams p = iceShot<"KOORIDANDB">(6, z.x, z.y);
                    p.angle = i * 60 + z.work[6] + e;
                    p.speed = speed;
                    p.speedLimit = 0.0;
                    p.acceleration = 0.0;
                    p.fadeFrames = 10.0;
                    p.hitRadius = 3.0;
                    p.grazeRadius = 4.5;
                    p.scaled = true;
                    p.scale = speed * 0.5 + 0.7;
                    p.spinSprite = true;
                    p.spinSpeed = 3;
                    p.intParam = KitTruncate(z.work[7]);
                    p.kind = "SPELL1_1";
                    shotManager.addBullet(p);
                }
            }
        }
    }
    if (bossManager.phasesLeft != 7 || z.work[7] == 0.0 || bossDown() || z.y > 514.0) z.dead = true;
}

// The ice slave: every 800 updates it eases to 40 below the player over 250 updates and back under the
// boss 400 updates later, firing rings from its edge every 40 updates.
void startMove(Zako& z, double tx, double ty) {
    soundManager.playSe<"LVUN">();
    z.work[3] = 0.0;
    z.work[2] = 1.0;
    z.work[5] = z.x;
    z.work[6] = z.y;
    z.work[0] = tx - z.x;
    z.work[1] = ty - z.y;
}

void iceSlave(Zako& z) {
    if (z.state == 0) {
        if (!z.started) {
            z.bodyRadius = z.shotRadius = 30.0;
            z.hp = z.maxHp = 1000;
            z.started = true;
        }
        waited(z);
        return;
    }
    const int c = z.counter;
    if (c % 800 == 10) startMove(z, playerManager.x, playerManager.y + 40.0);
    if (c % 800 == 410) startMove(z, KitTruncate(bossManager.x), KitTruncate(bossManager.y + 30.0));
    if (z.work[2] == 1.0) {
        z.work[3] += 1.0;
        const double f = 0.5 - 0.5 * cosDeg(z.work[3] / 250.0 * 180.0);
        z.work[4] = f;
        z.x = z.work[5] + z.work[0] * f;
        z.y = z.work[6] + z.work[1] * f;
        if (z.work[3] >= 250.0) z.work[2] = 0.0;
    }
    if (c > 200 && c % 40 == 0) {
        soundManager.playSe<"SHOT">();
        const int n = perLap(2, 4);
        for (int j = 0; j <= 336; j += 24) {
            for (int i = -n; i < n; ++i) {
                z.work[7] = (c + j) + 1.5 * i;
                BulletParams p =
                    iceShot<"KOORIDANDB">(6, z.x + 30.0 * cosDeg(z.work[7]), z.y + 30.0 * sinDeg(z.work[7]));
                p.angle = z.work[7];
                p.speed = 2.0;
                p.speedLimit = 0.0;
                p.acceleration = 0.0;
                p.fadeFrames = 10.0;
                p.hitRadius = 3.0;
                p.grazeRadius = 4.5;
                shotManager.addBullet(p);
            }
        }
    }
    z.counter += 1;
    if (bossDown()) z.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// Falling blocks: they fall 3 pixels a frame; 5 hit points of damage break them open, and a broken block
// crumbles and fires aimed pairs for `keep` frames. The practice-only card's blocks that land burst into a
// ring instead. work[1] broken, work[2] landed (the third card's blocks keep the last aim point there).

int keepFrames() {
    return perLap(27, 90);
}

void fallingStart(Zako& z) {
    if (!z.started) {
        z.bodyRadius = z.shotRadius = 20.0;
        z.hp = z.maxHp = 105;
        z.started = true;
    }
    z.counter += 1;
    z.scale = 0.6;
    if (z.counter > 30) {
        z.moving = false;
        z.state = 3;
        z.counter = 0;
        z.work[6] = randomInt(10) * 0.1;
        z.work[1] = 0.0;
    }
}

void breakOpen(Zako& z) {
    z.counter = 0;
    z.hp = z.maxHp = 100;
    z.bodyRadius = z.shotRadius = 0.0;
    z.started = true;
    soundManager.playSe<"ZBREAK">();
}

void crumbleAndShoot(Zako& z) {
    z.scale = 0.0;
    if (z.counter % 3 == 0) iceCrumb(z.x, z.y, 15);
    if (z.counter % 9 == 0) {
        soundManager.playSe<"SHOT">();
        const int rx = randomInt(40);
        z.work[2] = z.x - 20.0 + rx;
        const int ry = randomInt(40);
        z.work[3] = z.y - 20.0 + ry;
        z.work[4] = stage::aimDegrees(z.work[2], z.work[3]);
        aimedPair(z.work[2], z.work[3], z.work[4]);
    }
    if (z.counter >= keepFrames()) z.dead = true;
}

// The end of every active update of a falling block.
void fallingEnd(Zako& z) {
    z.counter += 1;
    if (bossDown() || !bossManager.isSpell || z.y > 514.0) z.dead = true;
}

void fallingBlock(Zako& z) {
    if (z.state == 0) {
        fallingStart(z);
        return;
    }
    if (z.work[1] == 0.0) {
        z.y += 3.0;
        if (z.hp <= 100) {
            z.work[1] = 1.0;
            breakOpen(z);
        }
    } else if (z.work[1] == 1.0) {
        crumbleAndShoot(z);
    }
    fallingEnd(z);
}

// 60 pairs over 330 degrees from the landing point, the first 10 degrees past the boss's direction.
void landingBurst(Zako& z) {
    z.scale = 0.0;
    iceCrumb(z.x, z.y, 15);
    soundManager.playSe<"SHOT">();
    const double b =
        std::atan2(KitTruncate(bossManager.y) - z.y, KitTruncate(bossManager.x) - z.x) * kRadToDeg + 10.0;
    const PairMotion motion{.speed = 4.0, .speedLimit = 10.0, .acceleration = 0.01, .fadeFrames = 10.0};
    const PairLook look{
        .glow = &picture<"KOUDANLB">, .glowColour = 4, .shard = &picture<"KOORIDANLB">, .shardColour = 4};
    for (int i = 0; i < 60; ++i) aimedPair(z.x, z.y, b + 5.5 * i, motion, look);
    z.dead = true;
}

void fallingBlockOverdrive(Zako& z) {
    if (z.state == 0) {
        fallingStart(z);
        return;
    }
    if (z.work[1] == 0.0 && z.work[2] == 0.0) {
        z.y += 3.0;
        if (z.hp <= 100 || z.y > 464.0) {
            breakOpen(z);
            if (z.y > 464.0)
                z.work[2] = 1.0;
            else
                z.work[1] = 1.0;
        }
    } else if (z.work[1] == 1.0) {
        crumbleAndShoot(z);
    } else if (z.work[2] == 1.0) {
        landingBurst(z);
    }
    fallingEnd(z);
}

constexpr EnemyKind kEnemies[] = {
    {"IceEnemy", &block<kIceEnemy>},
    {"IceEnemy2", &block<kIceEnemy2>},
    {"IceEnemyEx", &block<kIceEnemyEx>},
    {"IceEnemyEx2", &block<kIceEnemyEx2>},
    {"IceEnemyLast", &block<kIceEnemyLast>},
    {"SPELL1_1", &hailController},
    {"SPELL2", &iceSlave},
    {"SPELL3", &fallingBlock},
    {"SPELLOD", &fallingBlockOverdrive},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemies;
}

}  // namespace stage20
