// Record a scripted play of the test stage type with pauses, then play it back (fast-forwarded in parts):
// the play state hashes equal frame for frame, and a playback writes no save file.
#include <algorithm>

#include "gameplay/fixture.h"

namespace {
// The scripted input of frame f: movement, shooting, slow movement, a bomb, two pauses.
Rows scriptedRows(int f) {
    Rows r;
    if (f > 12) r = r.with(RowShot);
    const int phase = (f / 45) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 3 == 0) r = r.with(RowUp);
    if (phase == 3) r = r.with(RowDown);
    if ((f / 150) % 2 == 1) r = r.with(RowSlow);
    if (f == 400) r = r.with(RowBomb);
    return r;
}

class ReplayTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        testStageOptions.bossFrame = 200;
        testStageOptions.phase1Hp = 150;
        testStageOptions.spellHp = 200;
    }
    // Plays `frames` program frames of the script, with two pauses (each held a while, then resumed).
    void recordScript(int frames) {
        int f = 0;
        while (f < frames) {
            if (f == 120 || f == 500) {
                h->frame(Rows{RowPause});
                h->frames(30);
                h->frame(Rows{RowPause});  // resume with the pause row
                h->frames(20);
            }
            h->frame(scriptedRows(f));
            ++f;
        }
    }
};
}  // namespace

TEST_F(ReplayTest, RecordThenPlaybackHashesEqualEveryFrame) {
    start();
    h->recordHashes(true);
    recordScript(1500);
    const std::vector<std::uint64_t> recorded = h->hashes();
    ASSERT_GT(recorded.size(), 1400u);
    EXPECT_LT(h->advancedUpdates(), h->updates());  // the pauses ran updates that did not advance the play
    // Close the recording as a stage end would, and keep it in a replay slot.
    inputManager.closeReplayFile();
    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay1.rpy"));
    const std::uint64_t recordedScore = statusManager.score;

    // Play it back, fast-forwarding every other stretch of 100 frames.
    ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
    const std::size_t playStart = h->hashes().size();
    int frames = 0;
    while (h->inGameplay() && h->hashes().size() - playStart < recorded.size() && frames < 5000) {
        const bool fast = (frames / 100) % 2 == 1;
        h->frame(fast ? Rows{RowSkip} : Rows{});
        ++frames;
    }
    const std::vector<std::uint64_t> played(h->hashes().begin() + static_cast<long>(playStart),
                                            h->hashes().end());
    ASSERT_GE(played.size(), recorded.size());
    const auto diff = std::mismatch(recorded.begin(), recorded.end(), played.begin());
    EXPECT_EQ(diff.first, recorded.end()) << "first differing frame " << (diff.first - recorded.begin());
    EXPECT_GT(recordedScore, 0u);  // the script shot things: the hashes cover a real play
    EXPECT_LT(frames, static_cast<int>(recorded.size()));  // the fast-forward ran four updates a frame
}

TEST_F(ReplayTest, PlaybackWritesNoSaveFilesAndThePauseRowEndsItAtOnce) {
    testStageOptions.phase1Hp = 1;
    testStageOptions.spellHp = 1;
    start();
    h->runUntil([] { return bossManager.defeated; }, 3000, Rows{RowShot});
    ASSERT_TRUE(bossManager.defeated);
    h->frames(10);
    inputManager.closeReplayFile();
    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay2.rpy"));
    const auto spells = h->readFile(savefile::kSpells);
    const auto system = h->readFile(savefile::kSystem);
    const auto score = h->readFile(savefile::kScore);

    ASSERT_TRUE(h->startPlayback("Replay\\Replay2.rpy"));
    h->runUntil([] { return bossManager.defeated; }, 3000);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(h->readFile(savefile::kSpells), spells);  // no attempt, no capture
    // The pause row ends the playback at once and leaves the update: nothing is saved.
    h->frame(Rows{RowPause});
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 6u);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_EQ(h->readFile(savefile::kSystem), system);
    EXPECT_EQ(h->readFile(savefile::kScore), score);
    EXPECT_EQ(shotManager.liveBullets + effectManager.count(), 0);
}

TEST_F(ReplayTest, DamagedReplaysAreRefusedOrEndCleanly) {
    const unsigned char junk[10] = {1, 2, 3};
    WriteWholePlainFile("Replay/Replay3.rpy", junk, sizeof junk);
    EXPECT_FALSE(h->startPlayback("Replay\\Replay3.rpy"));
    EXPECT_FALSE(h->startPlayback("Replay\\Missing.rpy"));
    // A valid header with a truncated body plays on without input, and never hangs.
    start();
    h->frames(50, Rows{RowShot});
    inputManager.closeReplayFile();
    auto bytes = h->readFile(savefile::kReplay);
    bytes.resize(bytes.size() - 6);
    WriteWholePlainFile("Replay/Replay4.rpy", bytes.data(), bytes.size());
    ASSERT_TRUE(h->startPlayback("Replay\\Replay4.rpy"));
    h->frames(100);
    SUCCEED();
}
