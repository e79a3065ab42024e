// Whole plays of stage type 15 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough: the waves, the mid-boss with the connect chain saved and restored, the flash and
// the jump, the boss and every card of the lap, the ending talk and the staff roll, then the replay question;
// the playback leaves the talk and the roll out and goes back to the replay list.
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "frame/save_data.h"
#include "stages/common/story_play.h"

namespace {

class Stage15Play : public StoryPlayTest {};

TEST_P(Stage15Play, PlayReachesTheReplayQuestionThroughTheEndingAndItsReplayPlaysBack) {
    int midFrame = -1, bossFrame = -1, rollFrame = -1;
    bool switched = false;
    playStage(
        15,
        [&](int) {
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE")
                midFrame = stageManager.stageFrame;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS")
                bossFrame = stageManager.stageFrame;
            if (rollFrame < 0 &&
                effectManager.findFirst([](const Effect& e) { return e.key == "STAFFROLL"; }))
                rollFrame = stageManager.stageFrame;
            if (stageManager.backgroundSwitched) switched = true;
        },
        [&] {
            // The stage theme, the boss theme, the ending theme and the staff roll's theme.
            for (int track : {22, 23, 25, 26})
                EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, track), 1) << track;
            const int first = lap2() ? 119 : 110;
            for (int k : {first, first + 1, first + 2})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, 2 * k), 1) << k;
            const int boss = lap2() ? 122 : 113;
            for (int k = boss; k < boss + 6; ++k)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, 2 * k), 1) << k;
        });
    EXPECT_EQ(midFrame, 1501);
    EXPECT_EQ(bossFrame, 3001);
    EXPECT_EQ(rollFrame, 3404);
    EXPECT_TRUE(switched);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage15Play, ::testing::Bool(), lapName);

}  // namespace
