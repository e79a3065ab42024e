#pragma once
// Stage type 22: the extra boss of the boss challenge, Vexley, fought in ten sets per lap. Drum curtains
// that fade in and out as they roll, target rings, a camera that closes in on the player, a mirrored field,
// a clock that freezes the player, a gimbal that steers the player on a circle, lamps of a matrix, and, in
// her large form, ring lasers, homing snakes, orbiting drones, drills, energy balls and a last dash around
// the field.
#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "stages/common/package.h"

class BossManager;

namespace stage22 {

#include "stages/common/package_functions.inc"

// ---------------------------------------------------------------------------------------------------------
// Spawn records as the type writes them: only the picture, colour and place set; white, opaque, cancellable,
// grazeable, removed off the field, no fade-in, hit radius 3.5 and graze radius 5.25, scale 0, kind
// "NORMAL".

template <FixedName Key>
BulletParams shot(int colour, double x, double y) {
    BulletParams p;
    p.image = pictureManager.handle<Key>();
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0.0;
    return p;
}
template <FixedName Key>
BulletFanParams fan(int colour, double x, double y, int count, int angleStep) {
    BulletFanParams p;
    p.image = pictureManager.handle<Key>();
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.count = count;
    p.angleStep = angleStep;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0.0;
    return p;
}
template <FixedName Key>
BulletRingParams ring(int colour, double x, double y, int count, int angleStep) {
    BulletRingParams p;
    p.image = pictureManager.handle<Key>();
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.count = count;
    p.angleStep = angleStep;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.scale = 0.0;
    return p;
}

// The row the battle plays for a lap and phases left (null: the battle does nothing).
const stage::PhaseDef* phaseOf(bool lap2, int phasesLeft);

}  // namespace stage22
