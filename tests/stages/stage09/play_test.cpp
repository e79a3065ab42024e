// A whole play of stage type 9 in each lap from frame 0 to the clear, recorded with scripted input and played
// back, in the test and by the shipped replay tool: the play state hashes equal every frame (fast-forward
// included), the clear writes the lap's records, and the playbacks write none. The play meets every phase of
// the boss, her revivals, the mid-fight talk and her scripted objects.
#include <map>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "stages/stage09/fixture.h"
#include "support/stage_play.h"
#include "support/story_pilot.h"

namespace {

using namespace savefile;

using Stage09Play = Stage09Test;

TEST_F(Stage09Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        if (lap2)
            useRealDraw({"PYRRELDOT"},
                        {"FIRERING", "SPELLFRAME", "PYRRELOBJ1", "PYRRELOBJ2", "PYRRELOBJ3", "PYRRELOBJ4"});
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
        auto seen = [&](const std::string& what) {
            if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
        };
        int talkWithBoss = 0;
        const StagePlay play = playStage(*h, {.stageType = 9, .lap2 = lap2}, storyPilot, 60000, [&] {
            if (bossManager.present) seen("BOSS " + std::to_string(bossManager.phasesLeft));
            if (bossManager.present && talkManager.talking) ++talkWithBoss;
            effectManager.forEach([&](const Effect& e) {
                if (e.key == "REFRAME" || e.key == "FIRERING" || e.key == "PYRRELOBJ" || e.key == "FIRELINE")
                    seen(std::string(e.key));
            });
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        // The boss comes at 3000 without a talk; every phase, the revivals and the objects came.
        EXPECT_EQ(firstFrame["BOSS 10"], 3001);
        for (int p = 9; p >= 1; --p) EXPECT_EQ(firstFrame.count("BOSS " + std::to_string(p)), 1u) << p;
        for (const char* k : {"REFRAME", "FIRERING", "PYRRELOBJ", "FIRELINE"}) EXPECT_EQ(firstFrame.count(k), 1u) << k;
        EXPECT_EQ(firstFrame.count("BOSS 99"), 0u);
        EXPECT_GT(talkWithBoss, 0);  // the talk after card 1, while she is there
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 26 : 8;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{114, 116, 118, 120, 122} : std::vector<int>{104, 106, 108, 110, 112})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 114 : 104);
    }
}

}  // namespace
