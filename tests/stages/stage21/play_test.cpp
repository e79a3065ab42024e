// Whole boss challenges of stage type 21 in both laps as the program plays them
// (stages/common/challenge_play.h), by the weaving pilot made tough: the boss on its frame, every phase of
// the lap fought in its set with the team the case gave it, every card of the lap tried once, and the
// blocks of each card gone with it.
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage21Play : public ChallengePlayTest {};

TEST_P(Stage21Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    bool blocksOutsideCards = false;
    playChallenge(
        21,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
            if (bossManager.present && bossManager.phaseDeclared && !bossManager.isSpell &&
                bossManager.phaseStep == 3) {
                effectManager.forEach([&](const Effect& e) {
                    if (e.key == "POBLOCK1" || e.key == "POBLOCK2" || e.key == "POBLOCK3")
                        blocksOutsideCards = true;
                });
            }
        },
        [&] {
            for (int k = lap2() ? 422 : 412, n = 0; n < 5; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 31), 1);
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(blocksOutsideCards);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage21Play, ::testing::Bool(), lapName);

}  // namespace
