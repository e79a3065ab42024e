// Whole plays of stage type 2 in both laps as the program plays them (stages/common/story_play.h): the
// play goes through the whirlpool card, every card of the lap is tried once, and the boss theme is unlocked
// in the music room.
#include "core/boss.h"
#include "core/stage.h"
#include "stages/common/story_play.h"

namespace {

class Stage02Play : public StoryPlayTest {};

TEST_P(Stage02Play, PlayReachesTheClearAndItsReplayPlaysBackUpdateForUpdate) {
    int whirlpoolFrames = 0;
    playStage(
        2,
        [&](int) {
            const BossManager& b = bossManager;
            if (b.present && b.kind == "BOSS" && b.phasesLeft == (lap2() ? 2 : 1)) ++whirlpoolFrames;
        },
        [&] {
            for (const int card : lap2() ? std::vector<int>{7, 8, 9} : std::vector<int>{5, 6})
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, 2 * card), 1) << "card " << card;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 3), 1);
        });
    EXPECT_GT(whirlpoolFrames, 100);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage02Play, ::testing::Bool(), lapName);

}  // namespace
