// Whole plays of stage type 9 in both laps as the program plays them (stages/common/story_play.h), by the
// story pilot made tough: the boss comes at 3000 without a talk, every phase, the revivals, the mid-fight
// talk and her scripted objects come, and every card of the lap is tried once.
#include <map>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/talk.h"
#include "stages/common/story_play.h"

namespace {

class Stage09Play : public StoryPlayTest {};

TEST_P(Stage09Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
    auto seen = [&](const std::string& what) {
        if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
    };
    int talkWithBoss = 0;
    playStage(
        9,
        [&](int) {
            if (bossManager.present) seen("BOSS " + std::to_string(bossManager.phasesLeft));
            if (bossManager.present && talkManager.talking) ++talkWithBoss;
            effectManager.forEach([&](const Effect& e) {
                if (e.key == "REFRAME" || e.key == "FIRERING" || e.key == "PYRRELOBJ" || e.key == "FIRELINE")
                    seen(std::string(e.key));
            });
        },
        [&] {
            for (int k : lap2() ? std::vector<int>{114, 116, 118, 120, 122}
                                : std::vector<int>{104, 106, 108, 110, 112})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(firstFrame["BOSS 10"], 3001);
    for (int p = 9; p >= 1; --p) EXPECT_EQ(firstFrame.count("BOSS " + std::to_string(p)), 1u) << p;
    for (const char* k : {"REFRAME", "FIRERING", "PYRRELOBJ", "FIRELINE"})
        EXPECT_EQ(firstFrame.count(k), 1u) << k;
    EXPECT_EQ(firstFrame.count("BOSS 99"), 0u);
    EXPECT_GT(talkWithBoss, 0);  // the talk after card 1, while she is there
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage09Play, ::testing::Bool(), lapName);

}  // namespace
