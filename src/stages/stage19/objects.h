#pragma once
// What stage type 19's objects (objects.cpp, circles.cpp) share with each other and with its tests.
#include <cstdint>

#include "core/effect.h"

namespace stage19 {

// The 3-D view of the thrown objects: a 60-degree perspective centred on the field, clipping at 0.01 and
// 2000, the camera 500 in front of the field's centre.
void setThrowingCamera();
// A thrown object gives back its model (when the record leaves the pool, or when it bursts or ends early).
void releaseThrownModel(Effect& e);

// The magic circles (circles.cpp): "UMBRETTEMAGIC1" orbits the player; the boss circles of lap 1
// ("UMBRETTEMAGIC2"), lap 2 ("UMBRETTEMAGIC3") and the practice-only card ("UMBRETTEMAGICOD") orbit the boss,
// each running the programme of its mode (its x at the add) in its colour (its y).
enum class CircleSet : std::uint8_t { Lap1, Lap2, Overdrive };
void playerCircle(Effect& e);
template <CircleSet Set>
void bossCircle(Effect& e);
extern template void bossCircle<CircleSet::Lap1>(Effect&);
extern template void bossCircle<CircleSet::Lap2>(Effect&);
extern template void bossCircle<CircleSet::Overdrive>(Effect&);

}  // namespace stage19
