#pragma once
// The three shapes most lasers of the stage types share, as presets of the laser parameter structs
// (LaserPreset and LaserFanPreset, core/laser.h): a spawn fills one with designated initializers, in the
// plain structs' field order, and names only what differs from its preset, e.g.
//   shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"BLASERY">(), .colour = 2,
//   .segmentCount = 60,
//                                                .count = 8, .angleStep = 45, .headX = b.x, .headY = b.y,
//                                                .speed = 4, .angle = aimDegrees(b), .kind = "TRAY"});
// Each converts to LaserParams (LaserFanParams) field for field; a field not named keeps its preset's value,
// and the fields a preset leaves alone keep the plain struct's defaults (additive, grazeable unless said
// otherwise, 20 segments, beam length 256, no motion, kind "NORMAL").

#include <cstdint>

#include "core/laser.h"

namespace stage {

// The thin line that neither grazes nor hits, uncancellable: sensors, warning lines, walls and rings, which
// their kinds widen and arm later (or never). Unstacked 26-pixel strips, half width 2, radii 0.
struct ThinLineLook : LaserDefaults {
    static constexpr bool uncancellable = true;
    static constexpr bool grazeable = false;
    static constexpr std::int32_t stripWidth = 26;
    static constexpr double halfWidth = 2.0, hitRadius = 0.0, grazeRadius = 0.0;
};
using ThinLine = LaserPreset<ThinLineLook>;
using ThinLineFan = LaserFanPreset<ThinLineLook>;

// The narrow beam: homing snakes, curling and turning beams, rays. Stacked 16-pixel strips, half width 5, hit
// radius 2.5, graze radius 10.
struct NarrowBeamLook : LaserDefaults {
    static constexpr bool stacked = true;
    static constexpr double halfWidth = 5.0, hitRadius = 2.5, grazeRadius = 10.0;
};
using NarrowBeam = LaserPreset<NarrowBeamLook>;
using NarrowBeamFan = LaserFanPreset<NarrowBeamLook>;

// The wide beam: the straight beams and their fans. Stacked 16-pixel strips, half width 6, hit radius 3,
// graze radius 24.
struct WideBeamLook : LaserDefaults {
    static constexpr bool stacked = true;
    static constexpr double halfWidth = 6.0, hitRadius = 3.0, grazeRadius = 24.0;
};
using WideBeam = LaserPreset<WideBeamLook>;
using WideBeamFan = LaserFanPreset<WideBeamLook>;

}  // namespace stage
