#include "stages/stage12/shots.h"

#include "core/boss.h"
#include "stages/common/stage_common.h"

namespace stage12 {

namespace {

struct Radii {
    double hit, graze;
};

// Radii by the shape at the start of the key; other shapes keep what the pattern sets.
bool radiiOf(std::string_view key, Radii& out) {
    struct Shape {
        std::string_view stem;
        Radii r;
    };
    static constexpr Shape kShapes[] = {
        {"DANGAN", {3.0, 4.5}},  {"KOMEDAN", {3.0, 4.5}},  {"KYU", {3.0, 4.5}},     {"KOORIDAN", {3.0, 4.5}},
        {"KOUDAN", {3.5, 5.25}}, {"SYOUDAN", {3.5, 5.25}}, {"TYUUDAN", {5.0, 7.5}}, {"ONP", {3.5, 5.25}},
    };
    for (const Shape& s : kShapes) {
        if (key.substr(0, s.stem.size()) == s.stem) {
            out = s.r;
            return true;
        }
    }
    return false;
}

template <class P>
P shaped(P p, std::string_view key) {
    Radii r{};
    if (radiiOf(key, r)) {
        p.hitRadius = r.hit;
        p.grazeRadius = r.graze;
    }
    p.spinSprite = false;
    p.spinSpeed = 0;
    return p;
}

}  // namespace

BulletParams shapedShot(std::string_view key) {
    return shaped(stage::bulletOf(key), key);
}
BulletFanParams shapedFan(std::string_view key) {
    return shaped(stage::fanOf(key), key);
}
BulletRingParams shapedRing(std::string_view key) {
    return shaped(stage::ringOf(key), key);
}
BulletFanParams fanAtBoss(const BossManager& b, const char* key) {
    BulletFanParams f = shapedFan(key);
    f.x = b.x;
    f.y = b.y;
    return f;
}

}  // namespace stage12
