// Whole plays of stage type 3 in both laps as the program plays them (stages/common/story_play.h): the
// sisters' joint cards come last, and the clear follows their defeat.
#include "core/boss.h"
#include "stages/common/story_play.h"

namespace {

class Stage03Play : public StoryPlayTest {};

TEST_P(Stage03Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    bool sawSisters = false;
    playStage(3,
              [&](int) { sawSisters = sawSisters || (bossManager.present && bossManager.phasesLeft == 1); });
    EXPECT_TRUE(sawSisters);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage03Play, ::testing::Bool(), lapName);

}  // namespace
