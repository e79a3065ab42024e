// Whole plays of stage type 12 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough: the mid-boss and the boss on their frames with the field empty of small enemies
// when the boss comes, the boss's theme heard, and every card of the lap tried once.
#include <map>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/story_play.h"

namespace {

class Stage12Play : public StoryPlayTest {};

TEST_P(Stage12Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int midFrame = -1, bossFrame = -1;
    std::map<int, std::map<std::string, int>>
        alive;  // small enemies by kind when a stage frame is first seen
    playStage(
        12,
        [&](int) {
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE")
                midFrame = stageManager.stageFrame;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS")
                bossFrame = stageManager.stageFrame;
            const int sf = stageManager.stageFrame;
            if (alive.count(sf)) return;
            auto& kinds = alive[sf];
            for (int i = 0; i < zakoManager.liveZakos; ++i) kinds[zakoManager.zakos[i].kind] += 1;
        },
        [&] {
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 5), 1);
            for (int k : lap2() ? std::vector<int>{172, 174, 176, 178} : std::vector<int>{164, 166, 168, 170})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(midFrame, 2501);
    EXPECT_EQ(bossFrame, 3601);
    EXPECT_EQ(alive[3601], (std::map<std::string, int>{}));
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage12Play, ::testing::Bool(), lapName);

}  // namespace
