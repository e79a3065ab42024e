/*
 * Decides on each call whether a boss wanders, from state in its work values.
 */
#include "stages/common/wander.h"

#include "core/boss.h"
#include "stages/common/stage_common.h"

namespace stage {

bool wanderSwitch(BossManager& b, int periodA, int periodB, int counter, int toggle) {
    const int t = static_cast<int>(b.work[counter]);
    if (t % periodA == periodA - 1) b.work[toggle] = flipped(b.work[toggle]);
    if (t % periodB == periodB - 1) {
        // With periods 60 and 120, t = 119 flips twice, so 0 stays 0.
        b.work[toggle] = flipped(b.work[toggle]);
        b.work[counter] = 1.0;
    }
    return b.work[toggle] == 1.0;
}

}  // namespace stage
