// A whole play of stage type 1 on the headless backend, from frame 0 to the clear, by an invincible test
// player that shoots all the time; its recorded replay plays back with the same play-state hash every
// update, fast-forward included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/boss.h"
#include "core/stagetype.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "stages/stage01/stage01.h"
#include "support/playharness.h"

namespace {

using namespace savefile;

// Keeps the player untouchable: bullets and bodies pass through it, so the play always reaches the clear.
void invinciblePlayer(const char* step) {
    if (std::strcmp(step, "gauge") == 0) {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }
}

// The test player's input on program frame f: shooting, drifting left and right under the boss; the shot
// row is let go one frame in 40 so that each new press moves a talk on.
Rows pilot(int f) {
    Rows r;
    if (f % 40 != 0) r = r.with(RowShot);
    const int phase = (f / 90) % 4;
    if (phase == 1) r = r.with(RowLeft);
    if (phase == 3) r = r.with(RowRight);
    if ((f / 200) % 2 == 1) r = r.with(RowSlow);
    return r;
}

class Stage01Play : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        registerGenericEffects();
        stage01::registerPackage();
        gameplayTraceHook = &invinciblePlayer;
    }
    void TearDown() override {
        gameplayTraceHook = nullptr;
        clearStageRoles();
    }
};

TEST_F(Stage01Play, RecordedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        PlayHarness h;
        ASSERT_TRUE(h.startPlay({.stageType = 1, .lap2 = lap2}));
        h.recordHashes(true);
        int f = 0;
        int bossAt = -1;
        while (h.inGameplay() && f < 20000) {
            h.frame(pilot(f));
            if (bossAt < 0 && stageManager.stageFrame >= 1999) bossAt = f;
            ++f;
        }
        ASSERT_FALSE(h.inGameplay()) << "stage frame " << stageManager.stageFrame;
        EXPECT_EQ(menuManager.scene, ReplaySavePrompt);
        EXPECT_GT(bossAt, 1999);
        // The clear: hi-score (the score itself, the first play in this folder), cleared flag and play time.
        const int slot = lap2 ? 18 : 0;
        EXPECT_GT(statusManager.score, 0u);
        EXPECT_EQ(h.saveInt64(kScore, slot), statusManager.score);
        EXPECT_EQ(h.saveInt(kFlags, slot), 1);
        EXPECT_EQ(h.saveInt(kFlags, lap2 ? 0 : 18), 0);
        // Saved by the script, before the update counts its own last frame.
        EXPECT_EQ(h.saveInt(kSystem, 1) + 1, statusManager.playFrames);
        EXPECT_GT(statusManager.playFrames, 2000);
        const std::vector<std::uint64_t> recorded = h.hashes();
        // Forget what the clear wrote: the playback must write none of it back. (The hi-score goes back to
        // what the recording started from, since the play reads it at its start.)
        saveDataManager.writeInt(kFlags, slot, 0);
        saveDataManager.writeInt64(kScore, slot, 0u);
        saveDataManager.writeInt(kSystem, 1, 7);
        const auto spells = h.readFile(kSpells);

        ASSERT_TRUE(h.copyFile(kReplay, "Replay\\Replay1.rpy"));
        ASSERT_TRUE(h.startPlayback("Replay\\Replay1.rpy"));
        h.recordHashes(true);
        int frames = 0;
        while (h.inGameplay() && frames < 20000) {
            const bool fast = (frames / 200) % 2 == 1;
            h.frame(fast ? Rows{RowSkip} : Rows{});
            ++frames;
        }
        // The harness keeps one list of hashes: the playback's follow the recording's.
        const std::vector<std::uint64_t> played(h.hashes().begin() + recorded.size(), h.hashes().end());
        ASSERT_EQ(played.size(), recorded.size());
        const auto diff = std::mismatch(recorded.begin(), recorded.end(), played.begin());
        EXPECT_EQ(diff.first, recorded.end()) << "first differing update " << (diff.first - recorded.begin());
        EXPECT_EQ(menuManager.scene, ReplayList);
        EXPECT_EQ(h.saveInt(kFlags, slot), 0);
        EXPECT_EQ(h.saveInt64(kScore, slot), 0u);
        EXPECT_EQ(h.saveInt(kSystem, 1), 7);
        EXPECT_EQ(h.readFile(kSpells), spells);
    }
}

}  // namespace
