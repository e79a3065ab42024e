// A whole play of stage type 5 in each lap from frame 0 to the clear, recorded with scripted input and
// played back, in the test and by the shipped replay tool: the play state hashes equal every frame
// (fast-forward included), the clear writes the lap's records, and the playbacks write none.
#include <map>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "stage05_fixture.h"
#include "support/stage05_pilot.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

using Stage05Play = Stage05Test;

TEST_F(Stage05Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        if (lap2)
            useRealDraw({"KALVODOT"}, {"WATER", "BABBLE", "DEFENSE", "CANNON", "CANNONL", "WLINE"});
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
        auto seen = [&](const std::string& what) {
            if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
        };
        const StagePlay play = playStage(*h, {.stageType = 5, .lap2 = lap2}, stage05::pilot, 60000, [&] {
            if (bossManager.present) seen(bossManager.kind + " " + std::to_string(bossManager.phasesLeft));
            effectManager.forEach([&](const Effect& e) {
                if (e.key.substr(0, 5) == "FLOOD") seen(std::string(e.key));
            });
            return !pauseManager.stopped;
        });
        ASSERT_FALSE(pauseManager.stopped) << "the air ran out at stage frame " << stageManager.stageFrame
                                           << " (phase " << bossManager.phasesLeft << ", attack frame "
                                           << bossManager.phaseFrame << ")";
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        // Every battle and every phase came, the mid-bosses on their frames, each card with its flood.
        EXPECT_EQ(firstFrame["MIDDLE1 1"], 122);
        EXPECT_EQ(firstFrame["MIDDLE2 1"], 3442);
        EXPECT_EQ(firstFrame["BOSS 5"], 6801);
        for (const char* k : {"BOSS 4", "BOSS 3", "BOSS 2", "BOSS 1", "FLOODSP1", "FLOODSP2", "FLOODSP3"})
            EXPECT_EQ(firstFrame.count(k), 1u) << k;
        EXPECT_EQ(firstFrame["FLOODSP1"], 6840);  // the script waits there for the boss
        EXPECT_EQ(firstFrame.count("FLOODSP2OD"), 0u);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 22 : 4;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{50, 52, 54} : std::vector<int>{44, 46, 48})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 50 : 44);
    }
}

}  // namespace
