#pragma once
// What the files of stage type 5 share: its bullet records with the stage type's defaults, the lap flag and
// the item drops.

#include "core/bullet.h"
#include "core/stage.h"
#include "stages/common/stage_common.h"

namespace stage05 {

// Bullets as this stage type's patterns start them (picture, colour and place; the caller sets speed, angle,
// fade-in and radii).
using stage::fan;
using stage::shot;

using stage::dropItem;

}  // namespace stage05
