// Stage type 22's bullet behaviours: drums that roll on a sine about a falling baseline and turn solid and
// faint by their phase, bullets that stand and vanish, copies that fade, clock bullets that run only while
// the boss's clock does, spirits that settle on orbits, lamps that light on the player's row or column,
// bullets that bounce off drones at the player, and mines that swell and burst. Random draws happen in pool
// order: replays depend on it.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

void normal2(Bullet& b) {
    b.moveNormal();
    if (b.x > 516 || b.x < -84 || b.y > 564 || b.y < -84) b.dead = true;
}

// The drum: a sine of the bullet's scale about a baseline that falls with its speed; solid in one half of
// its phase (the "DRUMR" in the other), faint and harmless in the rest.
void rollDrum(Bullet& b, bool reversed) {
    if (b.frame == 1) b.work[0] = b.y;
    b.speedStep();
    const double p = b.frame * b.angularVelocity * kRadToDeg + b.intParam;
    b.work[1] = p;
    b.y = std::sin(p * kDegToRad) * b.scale + b.work[0];
    b.work[0] += b.trigOf(b.angle).s * b.speed;
    const int r = static_cast<int>(p) % 360;
    const bool front = r < 91 || r > 269;
    if (front != reversed) {
        b.blendValue = 255;
        b.grazeable = true;
    } else {
        b.blendValue = 64;
        b.grazeable = false;
    }
    if (b.y > 664) b.dead = true;
    b.frame += 1;
}
void drum(Bullet& b) {
    rollDrum(b, false);
}
void drumReversed(Bullet& b) {
    rollDrum(b, true);
}

void stop(Bullet& b) {
    if (b.frame == b.intParam) {
        b.dead = true;
        effectManager.addEffect(pictureManager.handle<"BULLETEFFECT">(), 0, 0, b.x, b.y, "BULLETEFFECT",
                                static_cast<double>(b.colour));
    }
    b.frame += 1;
}

void transparent(Bullet& b) {
    if (bossManager.work[0] == 1.0 && b.blendValue >= 1) b.blendValue -= 1;
    b.speedStep();
    b.moveStraight();
}

void clockBullet(Bullet& b) {
    if (bossManager.work[0] == 1.0) b.moveNormal();
}

// A spirit flies out to its orbit's radius (intParam), then circles the field's centre.
void orbit(Bullet& b) {
    if (b.work[0] == 0) {
        b.moveStraight();
        b.work[1] += b.speed;
        if (b.work[1] >= b.intParam) {
            b.work[0] = 1;
            b.angle = std::atan2(240 - b.y, 224 - b.x) + kPi;
        }
        return;
    }
    const double a = b.angle + b.frame * b.angularVelocity;
    b.x = std::cos(a) * b.intParam + 224;
    b.y = std::sin(a) * b.intParam + 240;
    b.frame += 1;
}

void lamp(Bullet& b) {
    const double player = b.intParam == 0 ? playerManager.x : playerManager.y;
    const double own = b.intParam == 0 ? b.x : b.y;
    if (own - 32 < player && player < own + 32) {
        b.image = pictureManager.handle<"OODAMAY">();
        b.colour = 2;
        b.brightR = b.brightG = b.brightB = 255;
        if (b.work[0] == 0) soundManager.playSe<"CLICK">();
        b.work[0] = 1;
    } else {
        b.image = pictureManager.handle<"OODAMAW">();
        b.colour = 9;
        b.brightR = b.brightG = b.brightB = 160;
        b.work[0] = 0;
    }
}

// Heads for the first effect whose number is its own; within 8 pixels it turns red and at the player.
void reflector(Bullet& b) {
    if (b.work[0] == 0) {
        const double tag = static_cast<double>(b.intParam);
        const Effect* e = effectManager.findFirst([&](const Effect& r) { return r.doubleParam == tag; });
        if (e) {
            b.angle = std::atan2(e->y - b.y, e->x - b.x);
            const double dx = e->x - b.x, dy = e->y - b.y;
            if (dx * dx + dy * dy < 64) {
                soundManager.playSe<"BELL">();
                b.work[0] = 1;
                b.angle = std::atan2(playerManager.y - b.y, playerManager.x - b.x) * kRadToDeg * kDegToRad;
                b.image = pictureManager.handle<"SYOUDANR">();
                b.colour = 0;
            }
        }
    } else if (stageManager.overdrive && b.work[1] < 120) {
        // The practice-only card keeps aiming for two seconds.
        b.angle = std::atan2(playerManager.y - b.y, playerManager.x - b.x) * kRadToDeg * kDegToRad;
        b.work[1] += 1;
    }
    b.moveStraight();
}

// A mine of wait intParam: it swells and reddens for 30 frames, then bursts into a blast.
void mine(Bullet& b) {
    const int wait = b.intParam;
    if (b.frame >= wait && b.frame < wait + 30) {
        b.scale += 0.033;
        b.brightB = static_cast<int>(b.brightB - 8.5);
        b.brightG = static_cast<int>(b.brightG - 8.5);
    } else if (b.frame == wait + 30) {
        soundManager.playSe<"BAN">();
        BulletParams p;
        p.uncancellable = true;
        p.image = pictureManager.handle<"KAKUG">();
        p.colour = 3;
        p.additive = true;
        p.scaled = true;
        p.intParam = 15;
        p.killOffscreen = false;
        p.x = b.x;
        p.y = b.y;
        p.fadeFrames = 0;
        p.hitRadius = 70;
        p.grazeRadius = 105;
        p.scale = 0;
        p.kind = "BOMB";
        shotManager.addBullet(p);
        b.dead = true;
    }
    b.frame += 1;
}

// The blast grows for 15 frames, holds, shrinks from its 46th and is gone at 60.
void blast(Bullet& b) {
    if (b.work[0] == 0) {
        b.work[0] = 1;
        b.work[1] = b.intParam * 0.1 / 15;
    }
    if (b.frame < 15)
        b.scale += b.work[1];
    else if (b.frame >= 46)
        b.scale -= b.work[1];
    b.frame += 1;
    if (b.frame >= 60) b.dead = true;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal}, {"NORMAL2", &normal2}, {"DRUM", &drum},
    {"DRUMR", &drumReversed},       {"STOP", &stop},       {"TRANSPARENT", &transparent},
    {"TIME", &clockBullet},         {"RING", &orbit},      {"LAMP", &lamp},
    {"DRDOS", &reflector},          {"BOMBTYU", &mine},    {"BOMB", &blast},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

}  // namespace stage22
