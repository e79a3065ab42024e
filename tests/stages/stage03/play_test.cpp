// A scripted play of stage type 3 from its first frame to the clear (the player cannot run out of lives),
// then its replay played back, fast-forwarded in stretches: the play-state hash matches every frame, and
// the playback writes no save file.
#include <algorithm>
#include <vector>

#include "kit/kit.h"
#include "stages/stage03/fixture.h"

namespace {

using namespace savefile;

// The player shoots all the time, skips the talks and keeps under the boss while it is on stage.
Rows scriptedRows() {
    Rows r{RowShot};
    if (talkManager.talking) r = r.with(RowSkip);
    if (bossManager.present) {
        if (playerManager.x < bossManager.x - 6.0) r = r.with(RowRight);
        if (playerManager.x > bossManager.x + 6.0) r = r.with(RowLeft);
    } else {
        if (playerManager.x < 200.0) r = r.with(RowRight);
        if (playerManager.x > 248.0) r = r.with(RowLeft);
    }
    return r;
}

class Stage03Play : public Stage03Test {
protected:
    // Lives enough never to end the play early; set the same way before recording and before playback.
    static void endlessLives() { statusManager.lives = 99; }
};

TEST_F(Stage03Play, ScriptedPlayToTheClearPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        h.reset();
        h = std::make_unique<PlayHarness>();
        start(lap2);
        const auto scoreBefore = h->readFile(kScore);
        endlessLives();
        h->recordHashes(true);
        int frames = 0;
        bool sawSisters = false;
        while (h->inGameplay() && frames < 60000) {
            h->frame(scriptedRows());
            sawSisters = sawSisters || (bossManager.present && bossManager.phasesLeft == 1);
            ++frames;
        }
        ASSERT_FALSE(h->inGameplay()) << "the play did not reach its end";
        EXPECT_TRUE(sawSisters);
        EXPECT_TRUE(bossManager.defeated);
        const std::vector<std::uint64_t> recorded = h->hashes();
        const int slot = lap2 ? 20 : 2;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_GT(statusManager.hiScore, 0u);
        // The play time is saved by the script, before that update's own frame is counted.
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        ASSERT_TRUE(h->copyFile(kReplay, "Replay\\Replay1.rpy"));
        // The playback starts from the hi-score the recording started from (the hash covers it).
        WriteWholePlainFile("SAVEDATA/Score.svd", scoreBefore.data(), scoreBefore.size());
        const auto score = h->readFile(kScore);
        const auto flags = h->readFile(kFlags);
        const auto system = h->readFile(kSystem);
        const auto spells = h->readFile(kSpells);

        ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
        endlessLives();
        h->recordHashes(true);
        int played = 0;
        while (h->inGameplay() && played < 60000) {
            const bool fast = (played / 300) % 2 == 1;
            h->frame(fast ? Rows{RowSkip} : Rows{});
            ++played;
        }
        const std::vector<std::uint64_t> replayed(h->hashes().begin() + static_cast<long>(recorded.size()),
                                                  h->hashes().end());
        ASSERT_EQ(replayed.size(), recorded.size());
        const auto diff = std::mismatch(recorded.begin(), recorded.end(), replayed.begin());
        EXPECT_EQ(diff.first, recorded.end()) << "first differing frame " << (diff.first - recorded.begin());
        EXPECT_LT(played, frames);  // the fast-forward ran four updates a frame
        EXPECT_EQ(h->readFile(kScore), score);
        EXPECT_EQ(h->readFile(kFlags), flags);
        EXPECT_EQ(h->readFile(kSystem), system);
        EXPECT_EQ(h->readFile(kSpells), spells);
    }
}

}  // namespace
