#pragma once
// The volleys stage type 8's mid-boss fires both in her own battle and beside the boss.

namespace stage08 {

// Six fans of four at 90 degrees from (x, y), fan j at base + sign x 15j, each braking to a higher speed
// than the one before (0.75 + 0.5j).
void starBurst(double x, double y, const char* key, int colour, double base, double sign);

}  // namespace stage08
