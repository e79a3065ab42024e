// Places packed into one work value of the boss: a familiar's radius and angle to hundredths, a point to
// tenths of a pixel, and their round trips at the edges the battles reach, and beyond where the game's 32-bit
// product would have wrapped.
#include "stages/common/packed_place.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedPlace, RingPlacesRoundTripToHundredths) {
    struct Case {
        double radius, angle;
    };
    for (const Case c : {Case{0, 0}, Case{0, 180}, Case{0, 450}, Case{80, 360}, Case{100, 719.99},
                         Case{37.25, 12.5}, Case{99.99, 720}}) {
        SCOPED_TRACE(testing::Message() << c.radius << ", " << c.angle);
        const double v = stage::packRingPlace(c.radius, c.angle);
        EXPECT_DOUBLE_EQ(v, static_cast<double>(static_cast<long long>(c.radius * 100)) * 1e5 +
                                static_cast<double>(static_cast<long long>(c.angle * 100)));
        const stage::RingPlace p = stage::unpackRingPlace(v);
        EXPECT_NEAR(p.radius, c.radius, 0.01);
        EXPECT_NEAR(p.angle, c.angle, 0.01);
    }
    // The start places of a formation: angle x 100 alone.
    EXPECT_EQ(stage::packRingPlace(0, 180), 18000.0);
    EXPECT_EQ(stage::packRingPlace(0, 450), 45000.0);
    // Radius x 10^7 + angle x 100.
    EXPECT_EQ(stage::packRingPlace(100, 90), 1000009000.0);
}

TEST(PackedPlace, RingPlacesKeepTheSizeOfANegativeAngle) {
    const stage::RingPlace p = stage::unpackRingPlace(stage::packRingPlace(50, -30));
    EXPECT_NEAR(p.radius, 50, 1e-9);
    EXPECT_NEAR(p.angle, 30, 1e-6);
}

TEST(PackedPlace, PointsRoundTripToTenthsAtTheEdgesOfTheirClamp) {
    struct Case {
        double x, y;
        double wantX, wantY;
    };
    const Case cases[] = {
        {-1000, -1000, -1000, -1000},      // x + 1000 = 0
        {8999.9, 8999.9, 8999.9, 8999.9},  // x + 1000 = 9999.9: past the 32-bit product's reach
        {-2000, 12000, -1000, 8999.9},     // clamped
        {224, 48, 224, 48},
        {1147.5, 240.5, 1147.5, 240.5},  // x + 1000 above 2147.48
        {410.25, -170.75, 410.2, -170.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const double v = stage::packPoint(c.x, c.y);
        EXPECT_GE(v, 0.0);
        const stage::PackedPoint p = stage::unpackPoint(v);
        // Kept to tenths (9999.9 itself is a hair below in binary and comes back a tenth lower).
        EXPECT_NEAR(p.x, c.wantX, 0.1 + 1e-6);
        EXPECT_NEAR(p.y, c.wantY, 0.1 + 1e-6);
    }
    // Below 2147.48 the value is the game's own: (int)(10 (x + 1000)) x 100000 + (int)(10 (y + 1000)).
    EXPECT_EQ(stage::packPoint(224, 48), 12240.0 * 100000 + 10480);
}

}  // namespace
