// Whole boss challenges of stage type 22 in both laps as the program plays them
// (stages/common/challenge_play.h), by the weaving pilot made tough: the boss on its frame after the opening
// talk, every phase of the lap from 18 to 2 fought in its set with the team the case gave it, every card of
// the lap captured or tried once, and the large form from phase 9 on.
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage22Play : public ChallengePlayTest {};

TEST_P(Stage22Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    playChallenge(
        22,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
        },
        [&] {
            for (int k = lap2() ? 454 : 434, n = 0; n < 10; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage22Play, ::testing::Bool(), lapName);

}  // namespace
