#pragma once
// The wander switch of the later bosses: a counter kept in one of the boss's work values turns their
// wandering on and off, through a toggle kept in another, on two periods.
class BossManager;

namespace stage {

// t = (int) work[counter]. When t % periodA is periodA - 1 the toggle work[toggle] flips (1 when it was 0,
// else 0); then when t % periodB is periodB - 1 it flips again and the counter goes back to 1. True while the
// toggle is 1: the caller then makes this frame's wander move. The caller counts the counter on.
bool wanderSwitch(BossManager& b, int periodA, int periodB, int counter, int toggle);

}  // namespace stage
