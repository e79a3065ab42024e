// Whole boss challenges of stage type 19 in both laps as the program plays them
// (stages/common/challenge_play.h), by the centring pilot made tough: the boss on its frame, every phase of
// the lap fought in its set with the team the case gave it, every card of the lap tried once, the survival
// cards run out by their time, the view back to the kit's defaults after the thrown objects, and the last
// card ending with the boss hidden and beaten (it leaves the last set standing: no set down after it).
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "frame/save_data.h"
#include "kit/backend.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage19Play : public ChallengePlayTest {};

TEST_P(Stage19Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    bool sawThrowingView = false, hiddenAtTheEnd = false;
    playChallenge(
        19,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
            if (bossManager.present && bossManager.phasesLeft == 2 && CurrentKitCamera().centreX == 224.0f)
                sawThrowingView = true;
            if (bossManager.present && bossManager.phasesLeft == 1) hiddenAtTheEnd = bossManager.hidden;
        },
        [&] {
            for (int k = lap2() ? 378 : 368, n = 0; n < 5; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 29), 1);
            EXPECT_EQ(CurrentKitCamera().centreX, 320.0f);
        },
        1);
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(sawThrowingView);
    EXPECT_TRUE(hiddenAtTheEnd);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage19Play, ::testing::Bool(), lapName);

}  // namespace
