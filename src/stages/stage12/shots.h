#pragma once
// The bullets of stage type 12 before a pattern fills in its own values, shaped by their key: the picture by
// key, the colour index by the key's suffix, the hit and graze radii by the shape, no sprite spin, fade-in 5
// frames.
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "stages/common/stage_common.h"

namespace stage12 {

BulletParams shapedShot(std::string_view key);
BulletFanParams shapedFan(std::string_view key);
BulletRingParams shapedRing(std::string_view key);
// A fan that starts at the boss.
BulletFanParams fanAtBoss(const BossManager& b, const char* key);

// The sprite turns by its own spin, 150 degrees a frame.
using stage::spinning;

}  // namespace stage12
