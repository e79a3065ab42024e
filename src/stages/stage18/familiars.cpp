// Stage type 18's small enemies: the boss's four familiars. Each reads its place on the ring from the boss's
// work values (written by the battle on the frame before: the small enemies run before the boss), fires its
// star volleys and its kind's second attack on a clock of its own, and clears its bit of the formation's
// live mask when it is shot down, so that the battle can send the next formation.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/packed_place.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

// The outward direction from the boss's truncated position, in degrees.
double outward(const Zako& z) {
    return std::atan2(z.y - bossYi(), z.x - bossXi()) * kRadToDeg;
}

BulletParams familiarStar(const char* key, int colour, const Zako& z, double speed, double angle) {
    BulletParams p = star(key, colour, z.x, z.y);
    p.speed = speed;
    p.angle = angle;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    return p;
}

// Lines of stars that slow down, 5 x 2 (lap 2: 7 x 3), outwards.
void starVolley(const Zako& z, int kind) {
    soundManager.playSe<"SHOT">();
    const int n = perLap(5, 7), k = perLap(2, 3);
    const double a = outward(z) + (kind == 4 ? 30 : 0);
    const FamiliarLook& look = familiarLook(z.param1);
    for (int d = 0; d < n; ++d) {
        for (int t = 0; t < k; ++t) {
            BulletParams p = t % 2 == 0
                                 ? familiarStar(look.secondStar, look.secondColour, z, 5.0 - 0.3 * t, 0.0)
                                 : familiarStar(look.firstStar, look.firstColour, z, 5.0 - 0.3 * t, 0.0);
            p.angle = a + d * 360.0 / n;
            p.speedLimit = 1.5 - 0.3 * t;
            p.acceleration = -0.1;
            shotManager.addBullet(p);
        }
    }
}

// Stars that stop and re-aim at the player turned by their direction's angle.
void reaimingStars(const Zako& z) {
    soundManager.playSe<"SHOT">();
    const int n = perLap(6, 8);
    const double a = outward(z);
    for (int d = 0; d < n; ++d) {
        for (int j = 0; j < 2; ++j) {
            const double s = 4.5 - 2 * j;
            BulletParams p = familiarStar("STARY", 2, z, s, a + d * 360.0 / n);
            p.intParam = KitTruncate(d * 360.0 / n);
            p.acceleration = s / -30;
            p.kind = "WEMBRY_NORMALATTACK1A";
            shotManager.addBullet(p);
        }
    }
}

// Stars that stop and curl a quarter turn, the sense flipped at every wrap of the familiar's clock.
void curlingStars(Zako& z) {
    soundManager.playSe<"SHOT">();
    const int n = perLap(5, 8);
    const double a = outward(z);
    for (int d = 0; d < n; ++d) {
        const double s = 4.5 - 2 * (KitTruncate(z.work[1]) % 2);
        BulletParams p = familiarStar("STARY", 2, z, s, a + d * 360.0 / n);
        p.intParam = KitTruncate(z.work[0]);
        p.acceleration = s / -30;
        p.kind = "WEMBRY_NORMALATTACK2A";
        shotManager.addBullet(p);
    }
    z.work[1] += 1;
}

// The number of 7-pixel segments the beam outwards needs to leave the field: the first step outside, or 0
// when the 84 steps tried stay inside (a beam of no segments: kept, it lives its clock doing nothing).
int beamSegments(double x, double y, double theta) {
    for (int k = 1; 7 * k < 595; ++k) {
        const double px = x + 7 * k * std::cos(theta), py = y + 7 * k * std::sin(theta);
        if (!(px > 0 && px < 448 && py > -16 && py < 496)) return k;
    }
    return 0;
}

void outwardBeam(const Zako& z) {
    soundManager.playSe<"SHOT">();
    const double theta = std::atan2(z.y - bossYi(), z.x - bossXi());
    shotManager.addLaser(stage::ThinLine{.uncancellable = false,
                                         .image = pictureManager.handle<"SLASERY">(),
                                         .colour = 2,
                                         .segmentCount = beamSegments(z.x, z.y, theta),
                                         .headX = z.x,
                                         .headY = z.y,
                                         .angle = theta * kRadToDeg,
                                         .halfWidth = 0.5,
                                         .kind = "SET"});
}

// A star shot straight up; it comes back down at random (its behaviour).
void risingStar(const Zako& z) {
    soundManager.playSe<"SHOT">();
    BulletParams p = familiarStar(perLap("STARY", "BSTARY"), 2, z, 5.0, -90.0);
    p.hitRadius = perLap(3.5, 5.0);
    p.grazeRadius = 1.5 * p.hitRadius;
    p.scale = 1.0;
    p.killOffscreen = false;
    p.kind = "WEMBRY_NORMALATTACK3A";
    shotManager.addBullet(p);
}

void secondAttack(Zako& z, int kind, int f) {
    const int t = f - 270;
    switch (kind) {
        case 1:
            if (t % 6 == 0) reaimingStars(z);
            break;
        case 2:
            if (t % perLap(7, 5) == 0) curlingStars(z);
            break;
        case 3:
            if (t % perLap(6, 3) == 0) outwardBeam(z);
            break;
        default:
            if (t % perLap(4, 3) == 0) risingStar(z);
            break;
    }
}

template <int Kind>
void familiar(Zako& z) {
    BossManager& boss = bossManager;
    const int i = z.param1;
    const int mask = KitTruncate(boss.getWork(0));
    const int bit = KitTruncate(std::pow(2.0, i - 1));
    const stage::RingPlace place = stage::unpackRingPlace(boss.getWork(i));
    const double theta = (place.angle + boss.getWork(6)) * kDegToRad;
    z.x = bossXi() + place.radius * std::cos(theta);
    z.y = bossYi() + place.radius * std::sin(theta);
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(Kind == 4 ? 200 : 150, 28.8, 32.0);
        z.moving = false;
        z.state = 3;
        z.counter = 0;
        if (Kind == 2) z.work[0] = 1.0;
    } else if (z.state == 3) {
        int f = z.counter;
        if (f >= 60 && f <= 179 && (f - 60) % 8 == 0) starVolley(z, Kind);
        if (f >= 270 && f <= 389) secondAttack(z, Kind, f);
        if (f >= (Kind == 4 ? 600 : 510)) {
            f = 59;
            if (Kind == 2) {
                z.work[0] = -z.work[0];
                z.work[1] = 0.0;
            }
        }
        z.counter = f + 1;
    }
    if (z.hp < 1) {
        z.hp = 0;
        effectManager.addEffect(pictureManager.getHandle(familiarLook(i).breaks[0]), 8, 0, z.x, z.y,
                                "ZAKOBREAK", 0.0);
        boss.setWork(0, static_cast<double>(mask - bit));
        z.dead = true;
    }
}

constexpr EnemyKind kEnemies[] = {
    {"SLAVE_NORMALATTACK1", &familiar<1>},
    {"SLAVE_NORMALATTACK2", &familiar<2>},
    {"SLAVE_NORMALATTACK3", &familiar<3>},
    {"SLAVE_NORMALATTACK4", &familiar<4>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemies;
}

}  // namespace stage18
