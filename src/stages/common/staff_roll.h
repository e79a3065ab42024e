#pragma once
// The staff roll of both final areas (stage types 15 and 16), two scripted objects that each of those
// packages lists among its objects:
// - "STAFFROLL": the roll itself. It starts the staff-roll music, scrolls the ending background, brings in
// the
//   credits on a timeline of roll time (1 a pass, 8 while the skip row is held, up to 3000), fades in the
//   closing thanks from roll time 2701 and, once they are fully in, waits for the shot row. Then it fades the
//   screen and the music out over 180 passes, sets stage work[0] back to 0 (the stage script holds on 1 until
//   then, see stages/common/ending.h) and ends.
// - "STAFFNAME": one credit picture drifting down beside two turning gears, for 360 of its own frames.
// The roll ignores the pause (the ending refuses it anyway) and is never added in a replay's playback.
#include <array>

#include "core/effect.h"

namespace stage {

void staffRoll(Effect& e);
void staffName(Effect& e);

inline constexpr std::array<EffectBehaviour, 2> kStaffRollObjects{{
    {"STAFFROLL", EffectChain::Story, &staffRoll},
    {"STAFFNAME", EffectChain::Story, &staffName},
}};

// The roll times after which the credits come (one "STAFFNAME" each, two at the third).
inline constexpr int kStaffCreditTimes[] = {180, 600, 1020, 1440, 1860, 2280};
inline constexpr int kStaffRollEndTime = 3000;
// The closing thanks fade in over roll times 2701 on.
inline constexpr int kStaffClosingTime = 2700;

}  // namespace stage
