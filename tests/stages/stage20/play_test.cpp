// Whole boss challenges of stage type 20 in both laps as the program plays them
// (stages/common/challenge_play.h), by the weaving pilot made tough: the boss on its frame, every phase of
// the lap fought in its set with the team the case gave it, every card of the lap tried once, and the
// blocks of each card gone with it.
#include <set>
#include <vector>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage20Play : public ChallengePlayTest {};

TEST_P(Stage20Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    bool spellBlocksOutsideCards = false;
    playChallenge(
        20,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
            if (bossManager.present && bossManager.phaseDeclared && !bossManager.isSpell) {
                for (int i = 0; i < zakoManager.liveZakos; ++i) {
                    const std::string& k = zakoManager.zakos[i].kind;
                    if ((k == "SPELL3" || k == "SPELLOD") && zakoManager.zakos[i].state == 3)
                        spellBlocksOutsideCards = true;
                }
            }
        },
        [&] {
            for (int k = lap2() ? 400 : 390, n = 0; n < 5; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 30), 1);
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(spellBlocksOutsideCards);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage20Play, ::testing::Bool(), lapName);

}  // namespace
