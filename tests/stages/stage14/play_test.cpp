// Whole plays of stage type 14 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough that bombs whenever its last bomb's protection is over: the mid-boss first, the
// course, the boss, every card of the lap tried once, and the partner in the duo finale.
#include <set>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/story_play.h"

namespace {

class Stage14Play : public StoryPlayTest {};

TEST_P(Stage14Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int midFrame = -1, bossFrame = -1;
    std::set<std::string> partners;
    playStage(
        14,
        [&](int) {
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE")
                midFrame = stageManager.stageFrame;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS")
                bossFrame = stageManager.stageFrame;
            for (int i = 0; i < zakoManager.liveZakos; ++i)
                if (zakoManager.zakos[i].kind.rfind("ARAKEL", 0) == 0)
                    partners.insert(zakoManager.zakos[i].kind);
        },
        [&] {
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 9), 1);
            for (int k : lap2() ? std::vector<int>{104, 105, 106, 107, 108, 109}
                                : std::vector<int>{98, 99, 100, 101, 102, 103})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, 2 * k), 1) << k;
        });
    EXPECT_EQ(midFrame, 121);
    EXPECT_EQ(bossFrame, 11001);
    EXPECT_EQ(partners, (std::set<std::string>{"ARAKELTALK", "ARAKEL3", "ARAKEL3S", "ARAKEL4", "ARAKEL4S"}));
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage14Play, ::testing::Bool(), lapName);

}  // namespace
