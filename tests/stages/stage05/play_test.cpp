// Whole plays of stage type 5 in both laps as the program plays them (stages/common/story_play.h), by the
// flood pilot made tough: every battle and phase comes, the mid-bosses on their frames, each card with its
// flood, the air never runs out, and every card of the lap is tried once.
#include <map>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Stage05Play : public StoryPlayTest {};

TEST_P(Stage05Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
    auto seen = [&](const std::string& what) {
        if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
    };
    playStage(
        5,
        [&](int) {
            if (bossManager.present) seen(bossManager.kind + " " + std::to_string(bossManager.phasesLeft));
            effectManager.forEach([&](const Effect& e) {
                if (e.key.substr(0, 5) == "FLOOD") seen(std::string(e.key));
            });
        },
        [&] {
            EXPECT_FALSE(pauseManager.stopped) << "the air ran out";
            for (int k : lap2() ? std::vector<int>{50, 52, 54} : std::vector<int>{44, 46, 48})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(firstFrame["MIDDLE1 1"], 122);
    EXPECT_EQ(firstFrame["MIDDLE2 1"], 3442);
    EXPECT_EQ(firstFrame["BOSS 5"], 6801);
    for (const char* k : {"BOSS 4", "BOSS 3", "BOSS 2", "BOSS 1", "FLOODSP1", "FLOODSP2", "FLOODSP3"})
        EXPECT_EQ(firstFrame.count(k), 1u) << k;
    EXPECT_EQ(firstFrame["FLOODSP1"], 6840);  // the script waits there for the boss
    EXPECT_EQ(firstFrame.count("FLOODSP2OD"), 0u);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage05Play, ::testing::Bool(), lapName);

}  // namespace
