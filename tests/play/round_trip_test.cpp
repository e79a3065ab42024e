// The play table behind every stage type's whole-play test, the replay tool's benchmark and the stage
// benchmarks: each story stage type the game has is in it, in both laps, with the team that plays it.
#include "play/round_trip.h"

#include <gtest/gtest.h>

#include "core/stagetype.h"
#include "play/game.h"

namespace {

TEST(PlayTable, HoldsEveryStageTypeTheGameHasInBothLapsWithItsTeams) {
    joinGame();
    int types = 0;
    for (int t = 1; t <= kStageTypeCount; ++t) {
        const StageRoles* roles = stageRoles(t);
        const StageTraits& traits = stageTypeDesc(t).traits;
        if (!roles || !roles->stageScript || traits.mode == StageMode::None) continue;
        ++types;
        for (bool lap2 : {false, true}) {
            SCOPED_TRACE(std::to_string(t) + (lap2 ? " lap 2" : " lap 1"));
            const PlayCase* c = findPlayCase(t, lap2);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tough, c->script != nullptr);
            if (traits.isStory()) {
                EXPECT_EQ(c->teamB, t % 2 == 0);  // 2 x area - 1 for team A, 2 x area for team B
                continue;
            }
            // A boss challenge: a team for every set it is fought in, none past them; the first set's flies
            // first.
            for (int k = 0; k < 10; ++k) {
                const int team = c->sets[static_cast<std::size_t>(k)];
                if (k < traits.challengeSets)
                    EXPECT_TRUE(team == 1 || team == 2) << k;
                else
                    EXPECT_EQ(team, 0) << k;
            }
            EXPECT_EQ(c->teamB, c->sets[0] == 2);
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(2 * types), playCases().size());
}

}  // namespace
