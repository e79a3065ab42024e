// Whole boss challenges of stage type 18 in both laps as the program plays them
// (stages/common/challenge_play.h), by the weaving pilot made tough: the boss on its frame, every phase of
// the lap fought in its set with the team the case gave it, every card of the lap tried once, and no
// familiar outliving its non-spell.
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage18Play : public ChallengePlayTest {};

TEST_P(Stage18Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    bool familiarsInCards = false;
    bool formations = false;
    playChallenge(
        18,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
            if (bossManager.present && bossManager.isSpell && zakoManager.liveZakos > 0)
                familiarsInCards = true;
            if (zakoManager.liveZakos == 4) formations = true;
        },
        [&] {
            for (int k = lap2() ? 356 : 346, n = 0; n < 5; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 28), 1);
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(familiarsInCards);
    EXPECT_TRUE(formations);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage18Play, ::testing::Bool(), lapName);

}  // namespace
