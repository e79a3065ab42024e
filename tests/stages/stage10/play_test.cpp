// Whole plays of stage type 10 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough: the mid-boss and the boss on their frames, every phase of both, the orbs, the
// curtains and the sphere, and every card of the lap tried once.
#include <map>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Stage10Play : public StoryPlayTest {};

TEST_P(Stage10Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
    auto seen = [&](const std::string& what) {
        if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
    };
    playStage(
        10,
        [&](int) {
            if (bossManager.present) seen(bossManager.kind + " " + std::to_string(bossManager.phasesLeft));
            effectManager.forEach([&](const Effect& e) {
                if (e.key == "ITEMSHOT" || e.key == "HOTOROOT" || e.key == "SPHERE") seen(std::string(e.key));
            });
            for (int i = 0; i < shotManager.liveLasers; ++i) {
                const std::string& k = shotManager.laser(i).kind;
                if (k == "HCHILD" || k == "TRAY" || k == "WRAY") seen(k);
            }
        },
        [&] {
            for (int k : lap2() ? std::vector<int>{132, 134, 136, 138} : std::vector<int>{124, 126, 128, 130})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    // The mid-boss at 920, the boss at 3000; every phase and the objects came.
    EXPECT_EQ(firstFrame["MIDDLE 3"], 921);
    EXPECT_EQ(firstFrame["BOSS 7"], 3001);
    for (int p = 6; p >= 1; --p) EXPECT_EQ(firstFrame.count("BOSS " + std::to_string(p)), 1u) << p;
    for (const char* k :
         {"MIDDLE 2", "MIDDLE 1", "ITEMSHOT", "HOTOROOT", "SPHERE", "HCHILD", lap2() ? "WRAY" : "TRAY"})
        EXPECT_EQ(firstFrame.count(k), 1u) << k;
    EXPECT_EQ(firstFrame.count("BOSS 99"), 0u);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage10Play, ::testing::Bool(), lapName);

}  // namespace
