// Stage type 10's bullet kinds: besides "NORMAL", two kinds placed every frame by polar coordinates around
// the field centre (224, 240), whatever position they were spawned at: "KOUTEN" spirals out and then circles
// the centre, "SPHERE" swings along a turning diameter of the sphere whose radius the last card keeps in boss
// work 0 (read live). Any other kind is neither moved nor turned.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "stages/common/stage_common.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

// Leaves the centre at its speed and slows at its negative acceleration until it stands (the speed never goes
// below 0), then circles at that radius, one degree a frame: clockwise on screen for intParam 0. work 0: the
// radius.
void rotation(Bullet& b) {
    b.speedStep();
    if (b.speed < 0) b.speed = 0;
    const double r = b.work[0];
    // The turn so far is worked out in single precision.
    const double turn = static_cast<double>(static_cast<float>(b.frame) * kDegToRadF);
    const double phi = b.intParam == 0 ? b.angle + turn : b.angle - turn;
    b.x = 224 + std::cos(phi) * r;
    b.y = 240 + std::sin(phi) * r;
    b.frame += 1;
    b.work[0] += b.speed;
}

// Slides along a diameter of the sphere, one full swing every 1440 frames, while the diameter turns.
void sphere(Bullet& b) {
    const double s = std::sin(b.frame * 0.25 * kDegToRad);
    const double r = s * bossManager.work[kSphereWork];
    const CosSin cs = b.trigOf(b.angle);
    b.x = 224 + cs.c * r;
    b.y = 240 + cs.s * r;
    b.frame += 1;
    b.angle += b.angularVelocity;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"KOUTEN", &rotation},
    {"SPHERE", &sphere},
};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}

}  // namespace stage10
