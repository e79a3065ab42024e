// Stage type 17's objects of the challenge chain: the magic circles seen in perspective at the field's sides,
// the lotus ornament on the boss, the lotus pods that fly to the player and throw knives, the boss's
// shadows that take the player's shots for her, and the floor switches; with the team switch and the title
// cut-in every challenge shares.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/challenge.h"
#include "stages/common/stage_common.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {

using fx::T;
using stage::inCard;

// A magic circle of one side of the field: a square turned in its plane, then tilted away from the viewer.
void magicCircle(Effect& e) {
    const float s = static_cast<float>(e.work[0]);
    const float corners[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    const KitMatrix spin = BuildRotationMatrixZ(static_cast<float>(-e.frame) * kDegToRadF);
    const int side = T(e.doubleParam);
    const bool across = side == 0 || side == 3;
    KitMatrix tilt;
    if (across)
        tilt = BuildRotationMatrixX((side == 0 ? 260.0f : 80.0f) * kDegToRadF);
    else
        tilt = BuildRotationMatrixY((side == 1 ? 100.0f : 280.0f) * kDegToRadF);
    int q[8];
    for (int i = 0; i < 4; ++i) {
        KitVector v = transformVector(MakeKitVector(corners[i][0], corners[i][1], 0.0f), spin);
        v = transformVector(v, tilt);
        const double x = across ? static_cast<double>(v.x) + 224 : static_cast<double>(v.x) + e.x;
        const double y = across ? static_cast<double>(v.y) + e.y : static_cast<double>(v.y) + 240;
        q[2 * i] = T(x);
        q[2 * i + 1] = T(y);
    }
    if (fx::playRuns() && e.work[0] <= (across ? 192 : 224)) e.work[0] += 4;
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageOnQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], e.image, 1);
    fx::resetBlend();
    fx::resetSampling();
    if (inCard())
        e.finished = true;
    else if (fx::playRuns())
        e.frame += 1;
}

// The lotus ornament on the boss: three petals unfold from their middle column, then breathe. The first
// form ("LOTESSAOBJ") takes its petals from "LOTESHAOBJ2" and has three orbiting pods of its own picture.
void ornament(Effect& e, bool orbiters) {
    e.x = effectEnv.bossX();
    e.y = effectEnv.bossY();
    const int petal = orbiters ? fx::image<"LOTESHAOBJ2">() : e.image;
    const int centre = fx::image<"LOTESHAOBJ1">();
    SetTextureSampling(1);
    if (e.work[2] == 0) {
        const double w = e.work[0], v = e.work[1];
        const double open = std::sin(radians(1.5 * w));
        const double d = 90 * open;
        const double dirs[3] = {270, 270 - 120 * open, 270 + 120 * open};
        const double turns[3] = {kPi, radians(180 - 120 * open), radians(180 + 120 * open)};
        for (int k = 0; k < 3; ++k) {
            DrawImageRegionAngled(T(e.x + d * std::cos(radians(dirs[k]))),
                                  T(e.y + d * std::sin(radians(dirs[k]))), T(97 - 1.616 * w), 0, T(3.23 * w),
                                  156, w * 0.01666, turns[k], petal, 1);
        }
        if (orbiters)
            for (int a : {30, 150, 270})
                DrawImageAngled(T(e.x + 150 * std::cos(radians(a))), T(e.y + 150 * std::sin(radians(a))),
                                v * 0.0166, radians(v * 6), e.image, 1);
        DrawImageAngled(T(e.x), T(e.y), v * 0.0166, radians(v * 6), centre, 1);
        if (fx::playRuns()) {
            if (!inCard()) e.finished = true;
            e.frame += 1;
            if (e.work[0] < 60) e.work[0] += 1;
            if (e.work[0] >= 30 && e.work[1] < 60) e.work[1] += 1;
            if (e.work[1] >= 60) {
                e.work[2] = 1;
                e.frame = 0;
            }
        }
    } else {
        const double f = e.frame * 1.5;
        for (int a : {30, 150, 270}) {
            DrawImageAngledScaledXY(T(e.x + 108 * std::cos(radians(a))), T(e.y + 108 * std::sin(radians(a))),
                                    97, 97, 1.15 + 0.15 * std::sin(radians(f - 90)),
                                    0.85 + 0.15 * std::sin(radians(f + 90)), radians(a - 90), petal, 1);
        }
        if (orbiters)
            for (int a : {30, 150, 270})
                DrawImageAngled(T(e.x + 150 * std::cos(radians(a))), T(e.y + 150 * std::sin(radians(a))), 1.0,
                                radians(20 * std::sin(radians(2.0 * e.frame))), e.image, 1);
        DrawImageAngled(T(e.x), T(e.y), 1.0, 0.0, centre, 1);
        if (fx::playRuns()) e.frame += 1;
    }
    if (!inCard()) e.finished = true;
    fx::resetSampling();
}

void ornamentWithPods(Effect& e) {
    ornament(e, true);
}
void ornamentPetals(Effect& e) {
    ornament(e, false);
}

// The knives a flying pod throws: eight around it.
void knives(const Effect& e, const char* imageKey, int colour, double speed, double angle) {
    BulletFanParams f = stage::fan(imageKey, colour, e.x, e.y, 8, 45);
    f.speed = speed;
    f.angle = angle;
    f.fadeFrames = 5;
    f.hitRadius = 3.5;
    f.grazeRadius = 5.25;
    shotManager.addBulletFan(f);
}

// A lotus pod: it waits where it was put until the battle sends it (work 1 = 1, target in work 3 and 4),
// flies there in 60 frames, then throws knives until its count reaches the limit, and waits again.
void lotusPod(Effect& e) {
    SetTextureSampling(1);
    if (e.work[0] < 60)
        DrawImageAngled(T(e.x), T(e.y), e.work[0] * 0.0166, radians(e.work[0] * 6), e.image, 1);
    else
        DrawImageAngled(T(e.x), T(e.y), 1.0, radians(20 * std::sin(radians(2.0 * e.frame))), e.image, 1);
    fx::resetSampling();
    const bool overdrive = stageManager.isOverdrive();
    if (fx::playRuns() && e.work[1] == 1) {
        const double p = e.work[2];
        const double limit = overdrive ? 500 : 900;
        if (p >= 60 && p < 120) {
            if (e.work[5] == 0) {
                soundManager.playSe<"LVUN">();
                e.work[6] = e.x;
                e.work[7] = e.y;
                e.work[5] = 1;
            }
            const double a = std::atan2(e.work[4] - e.work[7], e.work[3] - e.work[6]);
            const double d = std::hypot(e.work[3] - e.work[6], e.work[4] - e.work[7]);
            const double s = std::sin(radians((p - 60) * 90 / 60));
            e.x = T(s * d * std::cos(a) + e.work[6]);
            e.y = T(s * d * std::sin(a) + e.work[7]);
        }
        if (p >= 120 && p < limit) {
            const int n = static_cast<int>(p);
            if (!stageManager.isLap2()) {
                if (n % 45 == 0) {
                    soundManager.playSe<"SHOT">();
                    knives(e, "KNIFEY", 2, 1.0, p * 27.5);
                }
            } else if (!overdrive) {
                if (n % 30 == 0) knives(e, "KNIFER", 0, 1.25, 2 * p);
            } else {
                const bool low = bossManager.getHp() < bossManager.maxHp / 4.0;
                if (n % (low ? 20 : 30) == 0) knives(e, "KNIFELB", 4, 1.25, 2 * p);
            }
        }
        if (p >= limit) {
            e.work[1] = e.work[2] = 0;
            e.work[5] = 0;
        }
        e.work[2] += 1;
    }
    if (fx::playRuns()) {
        if (e.work[0] < 60) e.work[0] += 1;
        e.frame += 1;
    }
    if (!inCard()) e.finished = true;
}

// A shadow of the boss: the player's shots that come within 60 pixels hurt the boss through it. It ends when
// the formation it belongs to is replaced (boss work 0 changes) or the card is over.
void bossShadow(Effect& e) {
    BossManager& b = bossManager;
    if (e.work[0] == 0) {
        e.work[1] = b.getWork(0);
        e.work[0] = 1;
    }
    if (fx::playRuns()) {
        for (PlayerShot& s : playerShotManager.shots) {
            const double dx = s.x - e.x, dy = s.y - e.y;
            if (dx * dx + dy * dy >= 3600) continue;
            soundManager.playSe(b.hp < b.maxHp * 0.2 ? "DAMAGEA" : "DAMAGEB");
            if (!b.invulnerable) {
                b.hp -= s.damage;
                if (b.hp < 1)
                    effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, 224, 240,
                                            "BOSSBREAKB", 0.0);
            }
            statusManager.score += 10;
            if (s.behaviour == PlayerShotKind::Light || s.behaviour == PlayerShotKind::LightH) {
                const int image = pictureManager.handle<"LEFFECT">();
                for (int i = 0; i < 20; ++i)
                    effectManager.addEffect(image, 0, 0, T(e.x), T(e.y), "SHOTLIGHT", 0.0);
            } else {
                effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, T(e.x), T(e.y),
                                        "SHOTEFFECT", 0.0);
            }
            s.setDead();
        }
    }
    if (e.frame < 30) ChooseBlendMode(KitBlendAlpha, T(e.frame * 8.5));
    int cell = static_cast<int>(e.work[2]) % 4;
    if (cell == 3 && static_cast<int>(e.work[2]) % 3 != 0) {
        cell = 1;
        e.work[4] += 1;
    }
    SetTextureSampling(1);
    DrawImageRegion(T(e.x - 43), T(e.y - 43 + 7.5 * std::sin(radians(2.0 * e.frame))), 86 * cell, 0, 86, 86,
                    e.image, 1);
    fx::resetSampling();
    if (fx::playRuns()) {
        e.frame += 1;
        if (e.frame % 15 == 0) e.work[2] += 1;
    }
    fx::resetBlend();
    if (!inCard() || b.getWork(0) != e.work[1]) e.finished = true;
}

// A floor switch: stepping on it tells the boss (work 1 = 1) once per contact.
void floorSwitch(Effect& e) {
    const double dx = playerManager.x - e.x, dy = playerManager.y - e.y;
    if (dx > -48 && dx < 48 && dy > -48 && dy < 48) {
        SetDrawTint(255, 255, 0);
        if (e.work[0] == 0) {
            soundManager.playSe<"CLICK">();
            bossManager.setWork(1, 1.0);
            e.work[0] += 1;
        }
    } else {
        e.work[0] = 0;
    }
    if (e.frame < 30) ChooseBlendMode(KitBlendAlpha, T(e.frame * 8.5));
    SetTextureSampling(1);
    DrawImageAngled(T(e.x), T(e.y), 0.27, 0.0, e.image, 1);
    fx::resetSampling();
    fx::resetBlend();
    fx::resetTint();
    if (fx::playRuns()) e.frame += 1;
    if (!inCard()) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    stage::kPlayerChangeObject,
    stage::kChallengeCutInObject,
    {"LOTESHACIRCLE", EffectChain::Challenge, &magicCircle},
    {"LOTESSAOBJ", EffectChain::Challenge, &ornamentWithPods},
    {"LOTESSAOBJ2", EffectChain::Challenge, &ornamentPetals},
    {"LOTESSAHASU", EffectChain::Challenge, &lotusPod},
    {"BSHADOW", EffectChain::Challenge, &bossShadow},
    {"BSWITCH", EffectChain::Challenge, &floorSwitch},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage17
