// Whole plays of stage type 4 in both laps as the program plays them (stages/common/story_play.h): what
// lives when the timeline reaches its frames (its waits let nothing through before the field is empty, and
// the frames after 1480 are skipped), the boss's frame, and every card of the lap tried once.
#include <map>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/story_play.h"

namespace {

class Stage04Play : public StoryPlayTest {};

TEST_P(Stage04Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::map<int, std::map<std::string, int>>
        alive;  // small enemies by kind when a stage frame is first seen
    playStage(
        4,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            const int sf = stageManager.stageFrame;
            if (alive.count(sf)) return;
            auto& kinds = alive[sf];
            for (int i = 0; i < zakoManager.liveZakos; ++i) kinds[zakoManager.zakos[i].kind] += 1;
        },
        [&] {
            for (int k : lap2() ? std::vector<int>{38, 40, 42} : std::vector<int>{32, 34, 36})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(bossFrame, 2231);
    using Kinds = std::map<std::string, int>;
    EXPECT_EQ(alive[111], (Kinds{{"TREE", 1}}));
    EXPECT_EQ(alive[1301], (Kinds{{"SPRASH", 2}}));
    // The second sunflower comes while wave D's last fairies are still rising; only fairies of wave A live
    // when it ends (each leaves 200 frames after it came).
    EXPECT_EQ(alive[961]["TREE"], 1);
    EXPECT_EQ(alive[961].size(), alive[961].count("UFAIRY") + 1);
    EXPECT_EQ(alive[201].size(), 1u);
    EXPECT_GT(alive[201]["UFAIRY"], 0);
    EXPECT_EQ(alive.count(1500), 0u);
    EXPECT_EQ(alive[2231], Kinds{});
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage04Play, ::testing::Bool(), lapName);

}  // namespace
