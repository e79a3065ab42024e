// Stage type 5's bullet kinds: knives that split and bounce, the gunners' shots that burst at the edge in
// lap 2, the pulsing curtains and rings of the boss's non-spells, and the bubbles of its cards, which pop at
// the water line (or, on the overdrive card, at the line that moves with the dive depth).
#include <cmath>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/item.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

// The dive depth of the overdrive card.
double depth() {
    return bossManager.work[kDepthWork];
}

// At age 30 a knife still inside the field splits into a fan of bouncing knives across its path.
void splittingKnife(Bullet& b) {
    if (b.frame == 30 && stage::insideField(b.x, b.y)) {
        const bool two = lap2();
        BulletFanParams f = fan("KNIFEPU", 7, b.x, b.y, perLap(two, 2, 4), perLap(two, 180, 90));
        f.kind = "RKNIFEC";
        f.speed = perLap(two, 2.125, 2.5);
        f.angle = b.angle * kRadToDeg + perLap(two, 90.0, 45.0);
        f.fadeFrames = 0.0;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
    }
    b.moveStraight();
    b.frame += 1;
}

// Bounces once: a knife outside the field is put back by the overshoot on each axis it left by (a corner
// counts twice) and turns dark blue; once it has bounced it flies out.
void bouncingKnife(Bullet& b) {
    if (!stage::insideField(b.x, b.y) && b.work[0] < 1) {
        if (stage::reflectOffSideWall(b)) b.work[0] += 1;
        if (stage::reflectOffEndWall(b)) b.work[0] += 1;
        b.image = pictureManager.handle<"KNIFEDB">();
    }
    b.moveStraight();
}

// A gunner's shot flies until it leaves the wider box around the field; in lap 2 it bursts there into five
// aimed fans of five.
void gunShot(Bullet& b) {
    const bool inside = b.x >= 10 && b.x <= 438 && b.y >= -6 && b.y <= 486;
    if (!inside) {
        if (lap2()) {
            for (int i = 0; i < 5; ++i) {
                BulletFanParams f = fan("KOUDANR", 0, b.x, b.y, 5, 30);
                f.additive = true;
                f.animated = true;
                f.speed = 4 - 0.6 * i;
                f.angle = stage::aimDegrees(b.x, b.y) - 60;
                f.fadeFrames = 0.0;
                f.hitRadius = 3.5;
                f.grazeRadius = 5.25;
                shotManager.addBulletFan(f);
            }
        }
        b.dead = true;
    }
    b.moveStraight();
}

// The rings pulse as the curtains do (every bullet of a row keeps the same beat), resting 55 frames (10 in
// lap 2).
void pulseRing(Bullet& b) {
    stage::pulseStep(b, perLap(55, 10));
}

// Bubbles bounce off the side walls without limit.
void bounceSides(Bullet& b) {
    stage::reflectOffSideWall(b);
}

// A popped bubble leaves one slow bullet drifting upward at a random angle.
void popInto(const Bullet& b, const char* key, int colour, const char* kind, bool killOffscreen) {
    BulletParams p = shot(key, colour, b.x, b.y);
    p.kind = kind;
    p.killOffscreen = killOffscreen;
    p.speed = 1;
    p.angle = 180 + randomInt(180);
    p.fadeFrames = 15.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    shotManager.addBullet(p);
}

// Rises to the water line of its card (y 128) and pops there.
void bubble(Bullet& b) {
    bounceSides(b);
    if (b.y <= 128) {
        popInto(b, "TSUBUDANW", 9, "NORMAL", true);
        b.dead = true;
    }
    b.moveStraight();
}

// Winds outward around the field centre, half a degree per frame (lap 2 the other way), its radius growing
// by 0.75 until it passes 150.
void bigBubble(Bullet& b) {
    const double r = b.work[0];
    const double a = perLap(b.angle - b.frame * 0.5 * kDegToRad, b.angle + b.frame * 0.5 * kDegToRad);
    b.x = 224 + std::cos(a) * r;
    b.y = 240 + std::sin(a) * r;
    if (b.work[0] <= 150) b.work[0] += 0.75;
    b.frame += 1;
}

// The overdrive card's bubbles pop at the middle line moved by the dive depth; their fragments die above the
// field's top moved the same way.
void deepBubble(Bullet& b) {
    bounceSides(b);
    if (b.y <= 240 - depth()) {
        popInto(b, "TSUBUDANLB", 4, "NORMALOD", false);
        b.dead = true;
    }
    b.moveStraight();
    if (b.y < 16 - depth()) b.dead = true;
}

void deepNormal(Bullet& b) {
    b.moveNormal();
    if (b.y < 16 - depth()) b.dead = true;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal}, {"RKNIFEP", &splittingKnife},
    {"RKNIFEC", &bouncingKnife},    {"GUN", &gunShot},
    {"WAVE", &stage::pulseCurtain}, {"WAVE2", &pulseRing},
    {"KIHOUDAN", &bubble},          {"BIGKIHOU", &bigBubble},
    {"KIHOUDANOD", &deepBubble},    {"NORMALOD", &deepNormal},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

}  // namespace stage05
