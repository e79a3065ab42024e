// A whole play of stage type 6 from frame 0 to the clear in each lap, recorded with scripted input and played
// back, in the test and by the shipped replay tool: the play state hashes equal every frame (fast-forward
// included), the clear writes the lap's records, and the playbacks write none. The pilot's sideways moves during the key-trap card make its orbs fire, so the
// playback must feed the orbs the recorded rows.
#include <algorithm>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "stages/stage06/fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

// The scripted pilot: always shooting, skipping the talks, weaving before the boss and following the boss's x
// during the fight, sweeping from side to side while the key-trap orbs watch. Its choices read the play state; the
// replay keeps them.
Rows pilot(int f) {
    if (!talkManager.talking && bossManager.present && bossManager.kind == "BOSS" && bossManager.phasesLeft == 5) {
        // The key-trap card: sideways sweeps, so that each column of orbs takes its turn.
        return Rows{RowShot}.with((f / 45) % 2 == 0 ? RowLeft : RowRight);
    }
    return weavingPilot(f);
}

using Stage06Play = Stage06Test;

TEST_F(Stage06Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    h->registerImages({"HITOO"});
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        if (lap2) useRealDraw({"NUBBIDOT", "LUNESSADOT"});
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int midFrame = -1, bossFrame = -1, orbShots = 0;
        bool midTalkPhase = false;
        const int hitoo = pictureManager.getHandle("HITOO");
        const StagePlay play = playStage(*h, {.stageType = 6, .teamB = true, .lap2 = lap2}, pilot, 60000, [&] {
            if (bossManager.present) {
                if (bossManager.kind == "MIDDLE" && midFrame < 0) midFrame = stageManager.stageFrame;
                if (bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
                midTalkPhase |= bossManager.kind == "MIDDLE" && bossManager.phasesLeft == 1 && bossManager.leaving;
                if (bossManager.kind == "BOSS" && bossManager.phasesLeft == 5) {
                    int shots = 0;
                    for (int i = 0; i < shotManager.liveBullets; ++i) shots += shotManager.bullet(i).image == hitoo;
                    orbShots = std::max(orbShots, shots);
                }
            }
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        EXPECT_EQ(midFrame, 1702);
        EXPECT_EQ(bossFrame, 3001);
        EXPECT_TRUE(midTalkPhase);
        EXPECT_GT(orbShots, 0);  // the orbs fired at the pilot's sideways moves
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 23 : 5;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{64, 66, 68, 70} : std::vector<int>{56, 58, 60, 62})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 64 : 56);
    }
}

}  // namespace
