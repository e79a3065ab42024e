// Whole plays of stage type 11 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough: the mid-boss and the boss on their frames, every phase of the boss in order, and
// every card of the lap tried once.
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Stage11Play : public StoryPlayTest {};

TEST_P(Stage11Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int midFrame = -1, bossFrame = -1;
    std::vector<int> bossPhases;
    playStage(
        11,
        [&](int) {
            if (!bossManager.present) return;
            if (bossManager.kind == "MIDDLE" && midFrame < 0) midFrame = stageManager.stageFrame;
            if (bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
            if (bossManager.kind == "BOSS" &&
                (bossPhases.empty() || bossPhases.back() != bossManager.phasesLeft))
                bossPhases.push_back(bossManager.phasesLeft);
        },
        [&] {
            const int first = lap2() ? 152 : 140;
            for (int k = first; k < first + 12; k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(midFrame, 861);
    EXPECT_EQ(bossFrame, 3001);
    EXPECT_EQ(bossPhases, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage11Play, ::testing::Bool(), lapName);

}  // namespace
