// Whole boss challenges of stage type 17 in both laps as the program plays them
// (stages/common/challenge_play.h), by the lotus pilot made tough: every set flown by its team, every card
// of the lap tried once and, the boss beaten, the lap's records.
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage17Play : public ChallengePlayTest {};

TEST_P(Stage17Play, EverySetIsFlownAndTheReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    playChallenge(
        17,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
        },
        [&] {
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 27), 1);
            const int first = lap2() ? 334 : 324;
            for (int k = first; k < first + 10; k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage17Play, ::testing::Bool(), lapName);

}  // namespace
