#pragma once
// Stage type 22: the extra boss of the boss challenge, Vexley, fought in ten sets per lap. Drum curtains
// that fade in and out as they roll, target rings, a camera that closes in on the player, a mirrored field,
// a clock that freezes the player, a gimbal that steers the player on a circle, lamps of a matrix, and, in
// her large form, ring lasers, homing snakes, orbiting drones, drills, energy balls and a last dash around
// the field.
#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "stages/common/package.h"
#include "stages/common/stage_common.h"

class BossManager;

namespace stage22 {

#include "stages/common/package_functions.inc"

// ---------------------------------------------------------------------------------------------------------
// Spawn records as the type writes them, without the fade-in of the common shot: only the picture, colour and
// place set; white, opaque, cancellable, grazeable, removed off the field, no fade-in, hit radius 3.5 and
// graze radius 5.25, scale 0, kind "NORMAL". A fan or ring is the same with its count and step.

inline BulletParams noFadeShot(int image, int colour, double x, double y) {
    BulletParams p;
    p.image = image;
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0.0;
    return p;
}
template <class Spread>
Spread spread(int image, int colour, double x, double y, int count, int angleStep) {
    Spread p;
    copyBulletFields(p, noFadeShot(image, colour, x, y));
    p.count = count;
    p.angleStep = angleStep;
    return p;
}
inline BulletFanParams noFadeFan(int image, int colour, double x, double y, int count, int angleStep) {
    return spread<BulletFanParams>(image, colour, x, y, count, angleStep);
}
inline BulletRingParams noFadeRing(int image, int colour, double x, double y, int count, int angleStep) {
    return spread<BulletRingParams>(image, colour, x, y, count, angleStep);
}

// The same with the picture's key written at the call site.
template <FixedName Key>
BulletParams noFadeShot(int colour, double x, double y) {
    return noFadeShot(pictureManager.handle<Key>(), colour, x, y);
}
template <FixedName Key>
BulletFanParams noFadeFan(int colour, double x, double y, int count, int angleStep) {
    return noFadeFan(pictureManager.handle<Key>(), colour, x, y, count, angleStep);
}
template <FixedName Key>
BulletRingParams noFadeRing(int colour, double x, double y, int count, int angleStep) {
    return noFadeRing(pictureManager.handle<Key>(), colour, x, y, count, angleStep);
}

// A picture by its key, for the tables of per-lap values: looked up only when the row is played.
using stage::picture;

// The row the battle plays for a lap and phases left (null: the battle does nothing).
const stage::PhaseDef* phaseOf(bool lap2, int phasesLeft);

}  // namespace stage22
