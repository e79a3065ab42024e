// Whole plays of stage type 6 in both laps as the program plays them (stages/common/story_play.h), by the
// key-trap pilot made tough: the mid-boss and the boss on their frames, the mid-boss's talk phase, the orbs
// of the key-trap card firing at the pilot's sideways sweeps (the playback feeds them the recorded rows), and
// every card of the lap tried once.
#include <algorithm>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "stages/common/story_play.h"

namespace {

class Stage06Play : public StoryPlayTest {};

TEST_P(Stage06Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int midFrame = -1, bossFrame = -1, orbShots = 0;
    bool midTalkPhase = false;
    playStage(
        6,
        [&](int) {
            if (!bossManager.present) return;
            if (bossManager.kind == "MIDDLE" && midFrame < 0) midFrame = stageManager.stageFrame;
            if (bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
            midTalkPhase |=
                bossManager.kind == "MIDDLE" && bossManager.phasesLeft == 1 && bossManager.leaving;
            if (bossManager.kind == "BOSS" && bossManager.phasesLeft == 5) {
                const int orb = pictureManager.getHandle("HITOO");
                int shots = 0;
                for (int i = 0; i < shotManager.liveBullets; ++i) shots += shotManager.bullet(i).image == orb;
                orbShots = std::max(orbShots, shots);
            }
        },
        [&] {
            for (int k : lap2() ? std::vector<int>{64, 66, 68, 70} : std::vector<int>{56, 58, 60, 62})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
        });
    EXPECT_EQ(midFrame, 1702);
    EXPECT_EQ(bossFrame, 3001);
    EXPECT_TRUE(midTalkPhase);
    EXPECT_GT(orbShots, 0);  // the orbs fired at the pilot's sideways moves
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage06Play, ::testing::Bool(), lapName);

}  // namespace
