#pragma once
// Two whole numbers kept in one work value of the boss, high x 100000 + low: how the challenge battles hand
// places to their familiars and objects through the boss's work reals (a familiar's radius and angle in
// hundredths, a point's x + 1000 and y + 1000 in tenths). The product is taken in 64 bits: the game's 32-bit
// one overflows once high passes 21474, which a point's clamp allows; where it did not overflow the value is
// the same.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/kit.h"

namespace stage {

inline double packPair(std::int64_t high, std::int64_t low) {
    return static_cast<double>(high * 100000 + low);
}

// v / 100000 split into its floor and what lies above it.
struct PackedPair {
    double whole;
    double fraction;
};
inline PackedPair unpackPair(double v) {
    const double q = v / 100000;
    const double whole = std::floor(q);
    return {whole, q - whole};
}

// A place on a ring about the boss: radius in pixels, angle in degrees (kept to hundredths; a negative value
// is stored as its size).
struct RingPlace {
    double radius = 0.0, angle = 0.0;
};
inline double packRingPlace(double radius, double angle) {
    const std::int64_t r = KitTruncate(radius * 100);
    const std::int64_t a = KitTruncate(angle * 100);
    return packPair(r < 0 ? -r : r, a < 0 ? -a : a);
}
inline RingPlace unpackRingPlace(double v) {
    const PackedPair p = unpackPair(v);
    return {p.whole / 100, p.fraction * 1000};
}

// A point of the screen, kept to tenths of a pixel within -1000 .. 8999.9 on both axes.
struct PackedPoint {
    double x = 0.0, y = 0.0;
};
inline double packPoint(double x, double y) {
    const double u = std::clamp(x + 1000, 0.0, 9999.9);
    const double v = std::clamp(y + 1000, 0.0, 9999.9);
    return packPair(KitTruncate(10 * u), KitTruncate(10 * v));
}
inline PackedPoint unpackPoint(double v) {
    const PackedPair p = unpackPair(v);
    return {p.whole / 10 - 1000, p.fraction * 10000 - 1000};
}

}  // namespace stage
