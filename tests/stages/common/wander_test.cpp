// The wander switch of the later bosses: which frames of a phase the boss wanders on, for the periods and
// work values the stage types give it; the switch counted on by the caller each frame, as the phases do.
#include "stages/common/wander.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/boss.h"

namespace {

// The runs of frames (first, last) on which the switch said "wander", over `frames` frames from a fresh
// phase.
std::vector<std::pair<int, int>> wanderRuns(int periodA, int periodB, int counter, int toggle, int frames) {
    BossManager b;
    for (double& w : b.work) w = 0.0;
    std::vector<std::pair<int, int>> runs;
    for (int n = 0; n < frames; ++n) {
        if (stage::wanderSwitch(b, periodA, periodB, counter, toggle)) {
            if (!runs.empty() && runs.back().second == n - 1)
                runs.back().second = n;
            else
                runs.push_back({n, n});
        }
        b.work[counter] += 1.0;
    }
    return runs;
}

TEST(WanderSwitch, WandersThirtyFramesOfEachCycleAndStartsTheCounterAgainAtOne) {
    using Runs = std::vector<std::pair<int, int>>;
    struct Case {
        int a, b, counter, toggle, frames;
        Runs runs;
    };
    const Case cases[] = {
        // A mid-boss's (61, 91): on at count 60, off at 90, counted again from 1.
        {61, 91, 4, 5, 300, {{60, 89}, {149, 178}, {238, 267}}},
        // A boss non-spell's (121, 151).
        {121, 151, 4, 5, 300, {{120, 149}, {269, 298}}},
        // Other work values hold the counter and the toggle (181, 211).
        {181, 211, 1, 2, 420, {{180, 209}, {389, 418}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(wanderRuns(c.a, c.b, c.counter, c.toggle, c.frames), c.runs);
    }
}

TEST(WanderSwitch, BothPeriodsOnOneCountFlipTwiceAndOnlyRestartTheCounter) {
    BossManager b;
    for (double& w : b.work) w = 0.0;
    b.work[4] = 5.0;  // 5 % 3 == 2 and 5 % 6 == 5
    EXPECT_FALSE(stage::wanderSwitch(b, 3, 6, 4, 5));
    EXPECT_EQ(b.work[5], 0.0);
    EXPECT_EQ(b.work[4], 1.0);
    b.work[5] = 1.0;
    b.work[4] = 5.0;
    EXPECT_TRUE(stage::wanderSwitch(b, 3, 6, 4, 5));
    EXPECT_EQ(b.work[4], 1.0);
    EXPECT_EQ(b.work[0], 0.0);  // no other work value is touched
}

}  // namespace
