// The remembered cosine and sine must be libm's for the very argument asked, whatever was asked before:
// replays depend on every bit.
#include "core/trigmemo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/anglemath.h"

namespace {

// Called through pointers the compiler cannot see through, so the reference is the separate sin and cos of
// libm (not a merged sincos).
double (*volatile libCos)(double) = static_cast<double (*)(double)>(std::cos);
double (*volatile libSin)(double) = static_cast<double (*)(double)>(std::sin);

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

void expectLibm(double a) {
    const CosSin cs = cosSinOf(a);
    EXPECT_EQ(bitsOf(cs.c), bitsOf(libCos(a))) << "cos of " << a;
    EXPECT_EQ(bitsOf(cs.s), bitsOf(libSin(a))) << "sin of " << a;
}

TEST(TrigMemo, AnswersAreLibmsForEveryArgumentAndOrderOfAsking) {
    std::vector<double> args = {0.0,
                                -0.0,
                                90.0,
                                kHalfPi,
                                kPi,
                                -kPi,
                                1e300,
                                -1e-310,
                                4.94e-324,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    // Every direction an effect draws, and enough other arguments that slots are taken over many times.
    for (int d = 0; d < 360; ++d) args.push_back(radiansOfFloat(static_cast<float>(d)));
    for (int i = 0; i < 5000; ++i) args.push_back(i * 0.0123456789 - 30.0);
    for (int pass = 0; pass < 3; ++pass) {  // first asks, repeats, and repeats after the slots were retaken
        for (double a : args) expectLibm(a);
        for (auto it = args.rbegin(); it != args.rend(); ++it) expectLibm(*it);
    }
    // A NaN argument gives libm's NaN, and never stands for another argument.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(cosSinOf(nan).c));
    EXPECT_TRUE(std::isnan(cosSinOf(nan).s));
    expectLibm(0.0);
}

// Two arguments that differ in the last bit are two arguments.
TEST(TrigMemo, NeighbouringArgumentsAreNotConfused) {
    const double a = 2.0943951606750490;
    const double b = std::nextafter(a, 10.0);
    for (int i = 0; i < 4; ++i) {
        expectLibm(a);
        expectLibm(b);
    }
}

}  // namespace
