// A whole play of stage type 11 from frame 0 to the clear in each lap, recorded with scripted input and played
// back in this process (fast-forward included) and through the shipped replay tool: the play state hashes equal
// every frame, the clear writes the lap's records, and the playback writes none.
#include <string>
#include <vector>

#include "frame/menu_state.h"
#include "stages/stage11/fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

using Stage11Play = Stage11Test;

TEST_F(Stage11Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int midFrame = -1, bossFrame = -1;
        std::vector<int> bossPhases;
        const StagePlay play = playStage(*h, {.stageType = 11, .teamB = false, .lap2 = lap2}, weavingPilot, 60000, [&] {
            if (bossManager.present) {
                if (bossManager.kind == "MIDDLE" && midFrame < 0) midFrame = stageManager.stageFrame;
                if (bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
                if (bossManager.kind == "BOSS" && (bossPhases.empty() || bossPhases.back() != bossManager.phasesLeft))
                    bossPhases.push_back(bossManager.phasesLeft);
            }
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        EXPECT_EQ(midFrame, 861);
        EXPECT_EQ(bossFrame, 3001);
        EXPECT_EQ(bossPhases, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 28 : 10;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        const int first = lap2 ? 152 : 140;
        for (int k = first; k < first + 12; k += 2) EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, first);
    }
}

}  // namespace
