// Whole plays of stage type 1 in both laps as the program plays them (stages/common/story_play.h): the
// timeline holds for its waves and talks, so the boss's frame comes after more program frames than its
// stage frame.
#include "core/stage.h"
#include "core/status.h"
#include "stages/common/story_play.h"

namespace {

class Stage01Play : public StoryPlayTest {};

TEST_P(Stage01Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int bossAt = -1;
    playStage(1, [&](int frame) {
        if (bossAt < 0 && stageManager.stageFrame >= 1999) bossAt = frame;
    });
    EXPECT_GT(bossAt, 1999);
    EXPECT_GT(statusManager.playFrames, 2000);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage01Play, ::testing::Bool(), lapName);

}  // namespace
