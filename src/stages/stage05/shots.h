#pragma once
// What the files of stage type 5 share: its bullet records with the stage type's defaults, the lap flag and
// the item drops.

#include "core/bullet.h"
#include "core/stage.h"
#include "stages/common/stage_common.h"

namespace stage05 {

inline bool lap2() { return stageManager.lap2; }

// One bullet as this stage type's patterns start it: white tint, cancellable, opaque, no spin, not scaled
// (scale 0), grazeable, removed off the field, no turn, speed limit and acceleration 0, kind "NORMAL". The
// caller sets speed, angle, fade-in and radii.
BulletParams shot(const char* imageKey, int colour, double x, double y);
// The same as a fan of `count` bullets `angleStep` degrees apart.
BulletFanParams fan(const char* imageKey, int colour, double x, double y, int count, int angleStep);

using stage::dropItem;

}  // namespace stage05
