// Stage type 14's small enemies: the item carrier of the obstacle course, and Webbly Arakel as the boss's
// partner in the duo finale. The partner cannot be shot down: every hit she takes is passed on to the boss,
// and she hands over to her next form by herself when the talk ends or the boss's card starts or ends. Every
// random draw sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

// Where the partner's volleys start: her hands.
double handX(const Zako& z) {
    return z.x - 15;
}
double handY(const Zako& z) {
    return z.y - 30;
}

// The enemy's next form at its truncated position; it leaves the pool.
void handOver(Zako& z, const char* kind) {
    zakoManager.addZako(KitTruncate(z.x), KitTruncate(z.y), pictureManager.handle<"ARAKELDOT">(), 9, 0, 0, 0,
                        0, kind);
    z.dead = true;
}

// The partner's hits lower the boss's hit points instead of her own.
void passDamage(Zako& z) {
    if (z.hp < z.maxHp) {
        bossManager.hp += z.hp - z.maxHp;
        z.hp = z.maxHp;
    }
}

void powerUp(Zako& z) {
    soundManager.playSe<"CONS">();
    effectManager.addEffect(0, 2, 0, z.x, z.y, "POWER", 30.0);
    z.facing = 3;
}

void breakAway(Zako& z) {
    effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, z.x, z.y, "BOSSBREAKB", 0.0);
    z.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The item carrier: it comes down, releases its orb after 30 frames (untouchable until then), and after 500
// frames fires a ring and leaves. Shot down, it leaves one connect item.

void carrier(Zako& z) {
    if (z.state == 0) {
        z.moveTo(z.x, 80, 60);
        z.hp = 50;
        z.stateFrame += 1;
        if (z.stateFrame > 60) stage::endEntryFacingFront(z);
    } else if (z.state == 3) {
        if (z.work[0] == 0) z.hp = 50;
        if (z.stateFrame == 30) {
            soundManager.playSe<"BVUN">();
            effectManager.addEffect(pictureManager.handle<"ENERGY">(), 2, 0, z.x, z.y, "ITEMSHOT2",
                                    static_cast<double>(z.param1));
            z.work[0] += 1;
        }
        z.stateFrame += 1;
        if (z.stateFrame > 500) {
            soundManager.playSe<"BAN">();
            const bool two = lap2();
            shotManager.addBulletFan({.image = pictureManager.handle<"OODAMAR">(),
                                      .colour = 0,
                                      .additive = true,
                                      .spinSprite = true,
                                      .spinSpeed = 150,
                                      .count = perLap(two, 20, 30),
                                      .angleStep = perLap(two, 18, 12),
                                      .x = z.x,
                                      .y = z.y,
                                      .speed = perLap(two, 6.0, 8.0),
                                      .angle = stage::aimDegrees(z.x, z.y),
                                      .fadeFrames = 5,
                                      .hitRadius = 15.0,
                                      .grazeRadius = 22.5});
            z.dead = true;
        }
    }
    if (z.hp <= 0) {
        stage::dropConnectItem(z);
        z.dead = true;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The partner during the talk before the duo finale: she flies in once the talk is past its second step.

void partnerInTalk(Zako& z) {
    if (z.state == 0) {
        z.state = 3;
        z.facing = 0;
    } else if (z.state == 3 && talkManager.talkStep > 1) {
        if (z.stateFrame < 60) z.moveTo(224, 128, 60);
        if (z.stateFrame == 60) {
            z.moving = false;
            z.facing = 0;
        }
        z.stateFrame += 1;
    }
    if (!talkManager.talking) handOver(z, "ARAKEL3");
}

// ---------------------------------------------------------------------------------------------------------
// The partner's fans: the first kind on even volleys, the second on odd ones, turning by the step one way
// and, next cycle, the other.

struct FanKind {
    const char* kind;
    bool skull;  // "SKULLDB" (else the spinning "SYOUDANDB")
    bool killOffscreen;
    double acceleration;  // negative: the fan slows down to its limit
    double hit, graze;
};

void partnerFan(Zako& z, const FanKind& k, int count, int step, double speed, double limit, double angle) {
    shotManager.addBulletFan(
        {.image = k.skull ? pictureManager.handle<"SKULLDB">() : pictureManager.handle<"SYOUDANDB">(),
         .colour = 6,
         .spinSprite = !k.skull,
         .spinSpeed = k.skull ? 0 : 150,
         .killOffscreen = k.killOffscreen,
         .count = count,
         .angleStep = step,
         .x = handX(z),
         .y = handY(z),
         .speed = speed,
         .speedLimit = limit,
         .angle = angle,
         .fadeFrames = 2,
         .acceleration = k.acceleration,
         .hitRadius = k.hit,
         .grazeRadius = k.graze,
         .kind = k.kind});
}

// After a volley: the other kind next, the offset turned on.
void nextVolley(Zako& z, double step) {
    z.work[4] = stage::flipped(z.work[4]);
    if (z.work[3] == 0)
        z.work[2] += step;
    else
        z.work[2] -= step;
}

constexpr FanKind kRiceFan{"NORMAL", false, true, -0.08, 3.5, 5.25};
constexpr FanKind kDeathFan{"DEATH", true, true, -0.08, 5.0, 7.5};
constexpr FanKind kFallingSpiders{"SPIDER2", true, false, -0.03, 5.0, 7.5};
constexpr FanKind kRiceFan4{"NORMAL", false, true, -0.05, 3.5, 5.25};
constexpr FanKind kDeathFan4{"DEATH", true, true, -0.05, 5.0, 7.5};
constexpr FanKind kChasingSpiders{"SPIDER1", true, false, -0.03, 5.0, 7.5};

// The first duo phase's normal attack: alternating fans turning one way, then the other.
void partnerFirstAttack(Zako& z) {
    if (z.state == 0) {
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            z.work[0] = kPartnerHp;
            stage::endEntryFacingFront(z);
        }
    } else if (z.state == 3) {
        const int f = z.stateFrame;
        if (f == 0) powerUp(z);
        const bool two = lap2();
        if (f >= 61 && f <= 179 && f % perLap(two, 5, 3) == 0) {
            soundManager.playSe<"SHOT">();
            const double angle = z.work[2] + z.work[1];
            const bool first = z.work[4] == 0;
            if (two)
                partnerFan(z, first ? kDeathFan : kFallingSpiders, 5, 72, 5.0, first ? 2.0 : 0.75, angle);
            else
                partnerFan(z, first ? kRiceFan : kFallingSpiders, 4, 90, 5.0, first ? 2.0 : 0.75, angle);
            nextVolley(z, perLap(two, 12.5, 7.5));
        }
        if (f == 180) z.facing = 0;
        passDamage(z);
        z.stateFrame += 1;
        if (z.stateFrame > 240) {
            z.facing = 3;
            z.stateFrame = 60;
            z.work[2] = 0;
            z.work[4] = 0;
            z.work[3] = stage::flipped(z.work[3]);
        }
    }
    if (bossManager.isSpell) handOver(z, "ARAKEL3S");
}

// ---------------------------------------------------------------------------------------------------------
// The web: ten standing rings with a gap for the player, then ropes that bounce off the field's edge. The
// overdrive form rises, then circles the field's centre.

template <bool Overdrive>
void partnerWeb(Zako& z) {
    if (z.state == 0) {
        z.stateFrame += 1;
        z.moveTo(224, 240, 180);
        if (z.stateFrame > 180) {
            z.work[0] = 0;
            stage::endEntryFacingFront(z);
        }
    } else if (z.state == 3) {
        const int f = z.stateFrame;
        if (f < 240 && f % 24 == 0) {
            soundManager.playSe<"SHOT">();
            const double turn = 90 * z.work[0];
            shotManager.addBulletRing({.brightR = Overdrive ? 255 : 192,
                                       .brightG = Overdrive ? 0 : 192,
                                       .brightB = Overdrive ? 0 : 192,
                                       .uncancellable = true,
                                       .image = Overdrive ? pictureManager.handle<"TYUUDANR">()
                                                          : pictureManager.handle<"TYUUDANPU">(),
                                       .colour = Overdrive ? 0 : 7,
                                       .spinSprite = true,
                                       .spinSpeed = 150,
                                       .count = 120,
                                       .angleStep = 3,
                                       .x = 224,
                                       .y = 240,
                                       .speed = 0,
                                       .angle = turn,
                                       .fadeFrames = 30,
                                       .hitRadius = 5.0,
                                       .grazeRadius = 7.5,
                                       .spawnAngle = turn,
                                       .spawnRadius = 56 + 16 * z.work[0]});
            z.work[0] += 1;
            if (z.work[0] == 5) z.work[0] = 11;
        }
        if (Overdrive && f >= 240 && f <= 359) z.moveTo(224, 76, 120);
        if (f == 360) {
            powerUp(z);
            if (Overdrive) z.work[3] = std::hypot(z.x - 224, z.y - 240);
        }
        if (f > 420) {
            bool fires;
            double speed;
            if (Overdrive) {
                const bool fast = bossManager.hp <= 966;
                fires = f % (fast ? 5 : 6) == 0;
                speed = fast ? 3.0 : 2.0;
            } else {
                fires = f % perLap(6, 5) == 0;
                speed = perLap(2.0, 3.0);
            }
            if (fires) {
                const double x0 = handX(z), y0 = handY(z);
                shotManager.addBullet({.image = Overdrive ? pictureManager.handle<"KOMEDANPU">()
                                                          : pictureManager.handle<"KOMEDANR">(),
                                       .colour = Overdrive ? 7 : 0,
                                       .additive = true,
                                       .killOffscreen = false,
                                       .x = x0,
                                       .y = y0,
                                       .speed = speed,
                                       .angle = stage::aimDegrees(x0, y0),
                                       .fadeFrames = 2,
                                       .hitRadius = 3.0,
                                       .grazeRadius = 4.5,
                                       .kind = "ROPE"});
            }
        }
        if (Overdrive && f >= 540) {
            const double r = z.work[3];
            const double a = (270 - z.work[4]) * kDegToRad;
            z.x = 224 + r * std::cos(a);
            z.y = 240 + r * std::sin(a);
            z.work[4] += 0.25;
        }
        passDamage(z);
        z.stateFrame += 1;
    }
    if (!bossManager.isSpell) {
        if (Overdrive || statusManager.practice)
            breakAway(z);
        else
            handOver(z, "ARAKEL4");
    }
}

// ---------------------------------------------------------------------------------------------------------
// The second duo phase's normal attack: speeding fans, then a wander, the turn reversed every cycle.

void partnerSecondAttack(Zako& z) {
    if (z.state == 0) {
        z.moveTo(320, 136, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            z.work[0] = kPartnerHp;
            stage::endEntryFacingFront(z);
        }
    } else if (z.state == 3) {
        if (z.work[5] == 0) {
            powerUp(z);
            z.work[5] = 1;
        }
        const int f = z.stateFrame;
        if (f >= 121 && f <= 179 && f % 5 == 0) {
            soundManager.playSe<"SHOT">();
            const double angle = z.work[2] + z.work[1];
            const double speed = 2 + 0.0625 * z.work[6];
            const double slowest = 1 + 0.04 * z.work[6];
            const bool first = z.work[4] == 0;
            if (lap2())
                partnerFan(z, first ? kDeathFan4 : kChasingSpiders, 12, 30, speed, first ? slowest : 2.0,
                           angle);
            else
                partnerFan(z, first ? kRiceFan4 : kChasingSpiders, 8, 45, speed, first ? slowest : 2.0,
                           angle);
            nextVolley(z, 12.5);
            z.work[6] += 2;
        }
        passDamage(z);
        z.stateFrame += 1;
        if (z.stateFrame > 300) z.wander(1.5);
        if (z.stateFrame > 330) {
            z.facing = 3;
            z.stateFrame = 120;
            z.work[2] = z.work[4] = z.work[6] = 0;
            z.work[3] = stage::flipped(z.work[3]);
        }
    }
    if (bossManager.isSpell) handOver(z, "ARAKEL4S");
}

// ---------------------------------------------------------------------------------------------------------
// The last duo card: a widening spiral of bullets that stand, then fly out (and, every other one, back).

void spiralBullet(const Zako& z, double a, double positionAngle, double r, bool firstDirection, bool flyBack,
                  int standFrames) {
    const double p = positionAngle * kDegToRad;
    shotManager.addBullet({.image = firstDirection ? pictureManager.handle<"KOORIDANR">()
                                                   : pictureManager.handle<"KOORIDANPU">(),
                           .colour = firstDirection ? 0 : 7,
                           .intParam = standFrames,
                           .killOffscreen = false,
                           .x = handX(z) + r * std::cos(p),
                           .y = handY(z) + r * std::sin(p),
                           .speed = flyBack ? 60.0 : 0.0,
                           .speedLimit = 2.0,
                           .angle = a,
                           .fadeFrames = 5,
                           .acceleration = 0.03,
                           .hitRadius = 3.0,
                           .grazeRadius = 4.5,
                           .kind = flyBack ? "MIAshotManagerA2" : "MIAshotManagerA1"});
}

void partnerSpiral(Zako& z) {
    double* w = z.work;
    if (z.state == 0) {
        z.stateFrame += 1;
        z.moveTo(128, 136, 180);
        if (z.stateFrame > 180) {
            w[0] = 0;
            stage::endEntryFacingFront(z);
            w[2] = 0;
        }
    } else if (z.state == 3) {
        const int f = z.stateFrame;
        if (f == 180) {
            w[0] = randomInt(360);
            z.facing = 3;
        }
        if (f >= 181 && f <= 539) {
            soundManager.playSe<"SHOT">();
            const bool firstDirection = w[6] == 0;
            const double a = firstDirection ? w[0] + w[1] : w[0] - w[1];
            const bool flyBack = w[4] != 0;
            const int standFrames = static_cast<int>(760 - 1.9 * w[3]);
            spiralBullet(z, a, a, w[2], firstDirection, flyBack, standFrames);
            if (lap2()) spiralBullet(z, a, a + 180, w[2], firstDirection, flyBack, standFrames);
            w[4] = stage::flipped(w[4]);
            w[1] += 7;
            w[2] += perLap(0.225, 0.45);
            w[3] += 1;
        }
        passDamage(z);
        z.stateFrame += 1;
        if (z.stateFrame > 880) z.wander(1.5);
        if (z.stateFrame > 910) {
            z.facing = 3;
            z.stateFrame = 180;
            w[1] = w[2] = w[3] = w[4] = 0;
            w[6] = stage::flipped(w[6]);
        }
    }
    if (!bossManager.isSpell) {
        breakAway(z);
        stage::clearBulletsToItems();
    }
}

// The partner's forms start with the field cleared into items (all but the first and the talk's).
template <void (*Program)(Zako&), double Body, bool ClearsField>
void partner(Zako& z) {
    if (!z.started) {
        z.setHpAndRadii(kPartnerHp, Body, Body == 0.0 ? 0.0 : 25.0);
        if (ClearsField) stage::clearBulletsToItems();
    }
    Program(z);
}

constexpr EnemyKind kEnemyKinds[] = {
    {"ITEMSHOT", &stage::withHitPoints<carrier, 50, 16.0, 48.0>},
    {"ARAKELTALK", &partner<partnerInTalk, 0.0, false>},
    {"ARAKEL3", &partner<partnerFirstAttack, 45.0, false>},
    {"ARAKEL3S", &partner<partnerWeb<false>, 75.0, true>},
    {"ARAKELOD", &partner<partnerWeb<true>, 75.0, true>},
    {"ARAKEL4", &partner<partnerSecondAttack, 45.0, true>},
    {"ARAKEL4S", &partner<partnerSpiral, 75.0, true>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage14
