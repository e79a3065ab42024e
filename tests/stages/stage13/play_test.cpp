// Whole plays of stage type 13 in both laps as the program plays them (stages/common/story_play.h), by the
// steering pilot made tough (the focused shot under the boss; on the control swap it steers the boss over the
// held ship): the mid-boss and the boss on their frames, the jumps of the timeline, the ship held in the
// middle, every card of the lap tried once, and the slow movement back to normal after the clear.
#include <set>
#include <vector>

#include "core/boss.h"
#include "core/player.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Stage13Play : public StoryPlayTest {};

TEST_P(Stage13Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int midFrame = -1, bossFrame = -1;
    std::set<int> framesSeen;
    bool swapped = false;  // the ship held in the middle while the keys steered the boss
    playStage(
        13,
        [&](int) {
            const int sf = stageManager.stageFrame;
            framesSeen.insert(sf);
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE") midFrame = sf;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS") bossFrame = sf;
            if (bossManager.present && bossManager.kind == "BOSS" && bossManager.phasesLeft == 3 &&
                bossManager.phaseStep == 3 && bossManager.phaseFrame > 122)
                swapped = swapped || (playerManager.x == 224.0 && playerManager.y == 240.0);
        },
        [&] {
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 3), 1);
            for (int k : lap2() ? std::vector<int>{188, 190, 192, 194} : std::vector<int>{180, 182, 184, 186})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(midFrame, 861);
    EXPECT_EQ(bossFrame, 3001);
    // The second wave jumps to 801 and the wait after the third to 2821.
    EXPECT_EQ(framesSeen.count(600), 0u);
    EXPECT_EQ(framesSeen.count(2000), 0u);
    EXPECT_EQ(framesSeen.count(2821), 1u);
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(playerManager.invertSlow);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage13Play, ::testing::Bool(), lapName);

}  // namespace
