// A whole play of stage type 12 from frame 0 to the clear in each lap, recorded with scripted input and
// played back, in the test and by the shipped replay tool: the play state hashes equal every frame
// (fast-forward included), the clear writes the lap's records, and the playbacks write none.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

class Stage12Play : public Stage12Test {};

TEST_F(Stage12Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int midFrame = -1, bossFrame = -1;
        std::map<int, std::map<std::string, int>> alive;  // small enemies by kind when a stage frame is first seen
        const StagePlay play = playStage(*h, {.stageType = 12, .teamB = true, .lap2 = lap2}, weavingPilot, 60000, [&] {
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE") midFrame = stageManager.stageFrame;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS") bossFrame = stageManager.stageFrame;
            const int sf = stageManager.stageFrame;
            if (!alive.count(sf)) {
                auto& kinds = alive[sf];
                for (int i = 0; i < zakoManager.liveZakos; ++i) kinds[zakoManager.zakos[i].kind] += 1;
            }
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        EXPECT_EQ(midFrame, 2501);
        EXPECT_EQ(bossFrame, 3601);
        EXPECT_EQ(alive[3601], (std::map<std::string, int>{}));
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 29 : 11;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        // The play time is saved in the clear's update, which still counts its own frame afterwards.
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        EXPECT_EQ(h->saveInt(kMusic, 5), 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{172, 174, 176, 178} : std::vector<int>{164, 166, 168, 170})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 172 : 164);
    }
}

}  // namespace
