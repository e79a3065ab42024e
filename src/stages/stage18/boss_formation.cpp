// The ring phases (9, 7, 5 and 3, the same in both laps): four familiars circle the boss on a ring whose
// places, live mask, age and rotation the battle keeps in the boss's work values, where the familiars read
// them on the next frame. The boss fires nothing; she walks a lattice (or wanders, in phase 3). When the
// last familiar falls a new formation comes 60 frames later.
#include <algorithm>
#include <cmath>

#include "core/boss.h"
#include "core/effect.h"
#include "core/zako.h"
#include "kit/kit.h"
#include "stages/common/packed_place.h"
#include "stages/stage18/boss_programs.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

struct Formation {
    const char* kind;   // the familiars' kind
    double start[4];    // the four start angles (radius 0)
    double ringRadius;  // the full radius, reached at age 90
    bool spin;          // familiars 1 and 3 turn one way, 2 and 4 the other; else they spread evenly
    bool walks;         // the lattice walk (else the wander of phase 3)
};

constexpr Formation kFormations[4] = {
    {"SLAVE_NORMALATTACK1", {180, 270, 360, 450}, 80, false, true},
    {"SLAVE_NORMALATTACK2", {0, 90, 180, 270}, 100, true, true},
    {"SLAVE_NORMALATTACK3", {180, 270, 360, 450}, 80, false, true},
    {"SLAVE_NORMALATTACK4", {180, 270, 360, 450}, 100, false, false},
};

void spawnFormation(BossManager& b, const Formation& f) {
    b.work[0] = 15.0;
    b.work[5] = 0.0;
    for (int i = 0; i < 4; ++i) b.work[1 + i] = stage::packRingPlace(0.0, f.start[i]);
    for (int i = 1; i <= 4; ++i)
        zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y), -1, 10, -1, i, 0, 0, f.kind);
    effectManager.addEffect(-1, 3, 0, 0.0, 0.0, "WEMBRY_SLAVEPARENT", 0.0);
}

// The formation's rotation after its age.
double rotation(int kind, double age, double last) {
    switch (kind) {
        case 1:
            return (1 - std::cos(std::max(age - 60, 0.0) / 3 * kDegToRad)) * 360;
        case 2:
            return 20.0;
        case 3:
            return last + std::clamp(12 * std::sin(std::max(KitTruncate(age - 60), 0) * 0.75 * kDegToRad),
                                     -6.0, 6.0);
        default:
            return (1 - std::cos(std::max(age - 60, 0.0) / 3 * kDegToRad)) * 360 + 45;
    }
}

}  // namespace

template <int Kind>
void formationAttack(BossManager& b, const PhaseDef&) {
    const Formation& f = kFormations[Kind - 1];
    if (Kind == 4 && b.phaseFrame == 0)
        for (int i = 1; i <= 6; ++i) b.work[i] = 0.0;
    const double w = b.work[0];
    if ((w <= -60 && w > -1000) || w <= -1101)
        spawnFormation(b, f);
    else if (w <= 0)
        b.work[0] = w - 1;
    if (b.phaseFrame >= 221) b.invulnerable = false;

    bool alive[4] = {};
    int count = 0;
    if (b.work[0] >= 0) {
        const int mask = KitTruncate(b.work[0]);
        for (int i = 0; i < 4; ++i) {
            alive[i] = (mask & (1 << i)) != 0;
            count += alive[i] ? 1 : 0;
        }
    }
    stage::RingPlace places[4];
    for (int i = 0; i < 4; ++i) places[i] = stage::unpackRingPlace(b.work[1 + i]);
    if (count >= 1) {
        const double age = b.work[5];
        const double radius = f.ringRadius * std::sin(std::min(age, 90.0) * kDegToRad);
        int order = 0;
        for (int i = 0; i < 4; ++i) {
            places[i].radius = radius;
            if (!alive[i]) continue;
            ++order;
            if (f.spin)
                places[i].angle += i % 2 == 0 ? 2 : -2;
            else
                places[i].angle = (places[i].angle + 0.05 * (360 + 360.0 * (order - 1) / count)) / 1.05;
        }
        for (stage::RingPlace& p : places) {
            if (p.angle > 720)
                p.angle -= 360;
            else if (p.angle < 0)
                p.angle += 360;
        }
        if (f.walks) b.work[5] += 1;
    }
    b.work[6] = rotation(Kind, b.work[5], b.work[6]);

    if (f.walks) {
        if (b.phaseFrame >= 361 && (b.phaseFrame - 361) % 360 == 0)
            effectManager.addEffect(-1, 0, 0, 605.0, 67.0, "WEMBRY_LATTICEMOVE", 90.0);
    } else if (b.phaseFrame >= 360) {
        b.wander(1.5, 60);
    }
    for (int i = 0; i < 4; ++i) b.work[1 + i] = stage::packRingPlace(places[i].radius, places[i].angle);
    b.phaseFrame += 1;
    if (!f.walks) {
        // The boss wanders about once every 360 frames.
        if (b.phaseFrame >= 420 && !b.moving) b.phaseFrame = 60;
        b.work[5] += 1;
    }
}

template void formationAttack<1>(BossManager&, const PhaseDef&);
template void formationAttack<2>(BossManager&, const PhaseDef&);
template void formationAttack<3>(BossManager&, const PhaseDef&);
template void formationAttack<4>(BossManager&, const PhaseDef&);

}  // namespace stage18
