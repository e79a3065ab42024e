// The play table behind every stage type's whole-play test, the replay tool's benchmark and the stage
// benchmarks: each story stage type the game has is in it, in both laps, with the team that plays it.
#include "play/round_trip.h"

#include <gtest/gtest.h>

#include "core/stagetype.h"
#include "play/game.h"

namespace {

TEST(PlayTable, HoldsEveryStoryStageTypeTheGameHasInBothLapsWithItsTeam) {
    joinGame();
    int types = 0;
    for (int t = 1; t <= kStageTypeCount; ++t) {
        const StageRoles* roles = stageRoles(t);
        if (!roles || !roles->stageScript || stageTypeDesc(t).traits.mode != StageMode::Story) continue;
        ++types;
        for (bool lap2 : {false, true}) {
            SCOPED_TRACE(std::to_string(t) + (lap2 ? " lap 2" : " lap 1"));
            const PlayCase* c = findPlayCase(t, lap2);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->teamB, t % 2 == 0);  // 2 x area - 1 for team A, 2 x area for team B
            EXPECT_EQ(c->tough, c->script != nullptr);
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(2 * types), playCases().size());
}

}  // namespace
