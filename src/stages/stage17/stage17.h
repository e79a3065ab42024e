#pragma once
// Stage type 17: the first boss challenge, Lotessa Amberlin, fought in five sets per lap. Rice-grain
// ellipses from her magic circles, flying storehouses that carry bowls away, talisman rings, lotus pods
// joined by lines, a survival card of rain, stars and suns above the field, and a last card fought against
// six shadows of her that regroup when the player steps on a switch.
#include "stages/common/package.h"

namespace stage17 {

#include "stages/common/package_functions.inc"

// The battle's own numbers that its objects and tests share.
inline constexpr double kEntryX = 224.0;

// A position computed in single precision from whole degrees: r x cos(deg) (or sin) on float values, the
// sum with the centre formed in float and widened.
double singleX(double centre, double radius, int degrees);
double singleY(double centre, double radius, int degrees);

}  // namespace stage17
