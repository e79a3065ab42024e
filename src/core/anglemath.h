#pragma once
// The game's angle constants and conversions, bit for bit as the game computes them: replays and scores
// depend on every one. Most are single-precision values widened to double (pi / 180 rounded to float, and so
// on); a few places write pi to ten digits or in full double precision, and keep doing so.
#include <cmath>

// Degrees to radians: pi / 180 rounded to single precision, widened.
inline constexpr double kDegToRad = 0.01745329238474369;
// The same factor in single precision, for the expressions the game computes in float.
inline constexpr float kDegToRadF = 0.017453292f;
// Radians to degrees: 180 / pi rounded to single precision, widened.
inline constexpr double kRadToDeg = 57.295780181884766;

// pi and its multiples rounded to single precision, widened.
inline constexpr double kPi = 3.1415927410125732;
inline constexpr double kHalfPi = 1.5707963705062866;
inline constexpr double kThreeHalfPi = 4.71238899230957;
inline constexpr double kTwoPi = 6.2831854820251465;
// pi in single precision, for float expressions.
inline constexpr float kPiF = 3.1415927f;

// pi, pi / 2 and 3 pi / 2 written to ten digits (the lasers' corner geometry and the boss aura's pulse).
inline constexpr double kPi10 = 3.141592654;
inline constexpr double kHalfPi10 = 1.570796327;
inline constexpr double kThreeHalfPi10 = 4.712388981;
// pi in full double precision (the player's shot directions).
inline constexpr double kPiDouble = 3.141592653589793;

// The conversions as the game writes them: degrees times the widened factor, radians times the widened one.
inline double radians(double degrees) {
    return degrees * kDegToRad;
}
inline double degreesOf(double radians) {
    return radians * kRadToDeg;
}
inline double sinDeg(double degrees) {
    return std::sin(degrees * kDegToRad);
}
inline double cosDeg(double degrees) {
    return std::cos(degrees * kDegToRad);
}
// A whole number of degrees turned to radians in single precision, then widened.
inline double radiansOfFloat(float degrees) {
    return static_cast<double>(degrees * kDegToRadF);
}
// The direction from (fromX, fromY) to (toX, toY) in degrees: atan2 in double, times the widened factor.
inline double angleToward(double fromX, double fromY, double toX, double toY) {
    return std::atan2(toY - fromY, toX - fromX) * kRadToDeg;
}
