// Whole plays of stage types 7 and 8 in both laps as the program plays them (stages/common/story_play.h), by
// the centring pilot made tough: the mid-boss and the boss on their frames, and every card of the lap tried
// once.
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Area4Play : public StoryPlayTest {
  protected:
    // `cards`: the attempt indices of the lap's cards.
    void playArea4(int type, const std::vector<int>& cards) {
        int midBossFrame = -1, bossFrame = -1;
        playStage(
            type,
            [&](int) {
                if (bossManager.present && bossManager.kind == "MIDDLE" && midBossFrame < 0)
                    midBossFrame = stageManager.stageFrame;
                if (bossManager.present && bossManager.kind == "BOSS" && bossFrame < 0)
                    bossFrame = stageManager.stageFrame;
            },
            [&] {
                for (int k : cards) EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            });
        EXPECT_EQ(midBossFrame, 602);
        EXPECT_EQ(bossFrame, 3001);
        EXPECT_TRUE(bossManager.defeated);
    }
};

class Stage07Play : public Area4Play {};
class Stage08Play : public Area4Play {};

TEST_P(Stage07Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    playArea4(7, lap2() ? std::vector<int>{80, 82, 84, 86} : std::vector<int>{72, 74, 76, 78});
}

TEST_P(Stage08Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    playArea4(8, lap2() ? std::vector<int>{96, 98, 100, 102} : std::vector<int>{88, 90, 92, 94});
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage07Play, ::testing::Bool(), lapName);
INSTANTIATE_TEST_SUITE_P(BothLaps, Stage08Play, ::testing::Bool(), lapName);

}  // namespace
