// The pause menu: resume, return to the title, restart, the game-over question, the quick restart, and
// what each does to the replay file and the records.
#include "gameplay/fixture.h"

namespace {
// These tests drive the menu through pauseManager, so waves are turned off and the boss is put at
// frame 100000, which leaves the stage quiet around the menu.
class PauseTest : public GameplayTest {
  protected:
    void SetUp() override {
        // The base SetUp resets testStageOptions to its defaults, so the overrides must follow it
        // or they would be lost.
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 100000;
    }
    // Leaves the menu open and ready to take a decision. A failed ASSERT here returns from this
    // helper only, and the calling test runs on.
    void pause() {
        h->frames(40);
        h->frame(Rows{RowPause});
        ASSERT_TRUE(pauseManager.paused);
        h->frames(16);  // the decide lock lasts 15 frames
    }
    // Holds the row for one frame and lets go for one, so that the next press of the same row
    // counts as a new one. Each call therefore costs two frames, which the frame counts in the
    // tests must include.
    void press(int row) {
        h->frame(Rows{row});
        h->frame();
    }
    long replaySize() const { return static_cast<long>(h->readFile(savefile::kReplay).size()); }
};
}  // namespace

TEST_F(PauseTest, ResumeFadesOutAndThePlayGoesOnWithItsRecordingKept) {
    start();
    pause();
    EXPECT_EQ(pauseManager.fade, 16);
    const int frameBefore = stageManager.stageFrame;
    press(RowShot);  // entry 0: resume
    EXPECT_TRUE(pauseManager.resuming);
    int frames = 0;
    // The limit of 40 turns a fade that never ends into a failed count below instead of a hang.
    while (pauseManager.paused && frames < 40) {
        h->frame();
        ++frames;
    }
    EXPECT_EQ(frames, 14);  // 16 to 0, one step per frame, the first two during the press
    EXPECT_GT(stageManager.stageFrame, frameBefore);
    EXPECT_TRUE(h->inGameplay());
    EXPECT_TRUE(h->fileExists(savefile::kReplay));
}

TEST_F(PauseTest, ThePauseRowAlsoResumesButTheDecideOnThePauseFrameIsLocked) {
    start();
    h->frames(40);
    // Both rows go down on the same frame: the pause takes effect, while the shot falls under the
    // decide lock and neither resumes nor opens a submenu.
    h->frame(Rows{RowPause, RowShot});
    EXPECT_TRUE(pauseManager.paused);
    EXPECT_EQ(pauseManager.menuLevel, 0);
    EXPECT_FALSE(pauseManager.resuming);
    h->frames(16);
    press(RowPause);
    EXPECT_TRUE(pauseManager.resuming);
}

TEST_F(PauseTest, CursorRepeatsEveryEightFramesWhileHeld) {
    start();
    pause();
    EXPECT_EQ(pauseManager.cursor, 0);
    h->frame(Rows{RowDown});
    EXPECT_EQ(pauseManager.cursor, 1);
    // Seven more held frames bring the hold to 8, and 8 mod 8 is 0, so the cursor stays where the
    // first frame (1 mod 8 = 1) put it.
    for (int i = 0; i < 7; ++i) h->frame(Rows{RowDown});
    EXPECT_EQ(pauseManager.cursor, 1);
    h->frame(Rows{RowDown});  // hold 9: 9 mod 8 = 1
    EXPECT_EQ(pauseManager.cursor, 2);
    h->frames(3);  // the move lock lasts 3 frames
    // The idle frames also released the row, so this is hold 1 again and moves at once. Going from
    // 2 to 0 shows that the menu has three entries.
    h->frame(Rows{RowDown});
    EXPECT_EQ(pauseManager.cursor, 0);  // wraps
    h->frames(3);
    h->frame(Rows{RowUp});
    EXPECT_EQ(pauseManager.cursor, 2);
}

TEST_F(PauseTest, ReturnToTitleSavesTheRecordAndDiscardsTheRecording) {
    start();
    statusManager.score = 4242;
    h->frame();
    pause();
    h->frame(Rows{RowDown});
    h->frame();
    press(RowShot);  // "タイトルへ戻る"
    ASSERT_EQ(pauseManager.menuLevel, 1);
    EXPECT_EQ(pauseManager.cursor, 1);  // the confirmation starts on "いいえ"
    // Opening the confirmation locks decisions again, so the tests wait 16 frames after each
    // change of menu level, as pause() does.
    h->frames(16);
    press(RowBomb);  // cancel: back to the main menu
    EXPECT_EQ(pauseManager.menuLevel, 0);
    h->frames(16);
    // One Down is enough to reach the return entry again, because cancelling put the cursor back
    // on entry 0.
    h->frame(Rows{RowDown});
    h->frame();
    press(RowShot);
    h->frames(16);
    h->frame(Rows{RowUp});
    h->frame();
    ASSERT_EQ(pauseManager.cursor, 0);
    // Read before the final press, since the value written to the system save is compared with it;
    // the frames spent in the menu must not add to it.
    const int playFrames = statusManager.playFrames;
    press(RowShot);  // "はい"
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 1u);
    EXPECT_FALSE(h->fileExists(savefile::kReplay));
    EXPECT_EQ(h->saveInt64(savefile::kScore, 0), 4242u);
    EXPECT_EQ(h->saveInt(savefile::kSystem, 1), playFrames);
    // Leaving the play has to empty the object pools; each term is a count, so a sum of 0 means
    // that all four are empty.
    EXPECT_EQ(shotManager.liveBullets + zakoManager.liveZakos + itemManager.liveItems + effectManager.count(),
              0);
}

TEST_F(PauseTest, RestartStartsANewPlayWithANewRecording) {
    start();
    h->frames(60);
    pause();
    h->frame(Rows{RowUp});  // wraps from 0 to "最初からやり直す"
    h->frame();
    press(RowShot);
    h->frames(16);
    h->frame(Rows{RowUp});
    h->frame();
    // A bare frame instead of press(): the release frame in press() would already run the session
    // init and hide the state checked next.
    h->frame(Rows{RowShot});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    h->frame();
    EXPECT_EQ(gameManager.programState, StateGameplay);
    EXPECT_EQ(stageManager.stageFrame, 0);
    EXPECT_FALSE(pauseManager.paused);
    EXPECT_LE(replaySize(), 84);  // a fresh recording: header only
}

TEST_F(PauseTest, GameOverQuestionKeepsTheRecordingWithTwoMarkers) {
    start();
    h->frames(40);
    // With one life left, this hit ends the play. By the counts in PlayerTest that takes 9 frames
    // to the miss and 61 more to the stop, well within the limit of 200.
    statusManager.lives = 1;
    playerManager.hit = true;
    h->runUntil([] { return pauseManager.stopped; }, 200);
    ASSERT_TRUE(pauseManager.stopped);
    h->frames(16);
    press(RowPause);  // ignored while stopped
    EXPECT_FALSE(pauseManager.resuming);
    press(RowShot);  // "タイトルへ戻る"
    h->frames(16);
    h->frame(Rows{RowUp});
    h->frame();
    press(RowShot);  // "はい"
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 9u);  // the save-the-replay question
    const auto bytes = h->readFile(savefile::kReplay);
    // 84 header bytes plus two markers of 4 bytes make 92, the least a file with both can hold.
    ASSERT_GE(bytes.size(), 92u);
    int markers = 0;
    // Walks the body in 4-byte words from the end of the header and counts those that are all
    // 0xFF. PlayerTest finds one marker while the game-over menu is still open; the second is
    // there once the menu has been left.
    for (std::size_t i = 84; i + 4 <= bytes.size(); i += 4) {
        markers += bytes[i] == 0xFF && bytes[i + 1] == 0xFF && bytes[i + 2] == 0xFF && bytes[i + 3] == 0xFF;
    }
    EXPECT_EQ(markers, 2);
}

TEST_F(PauseTest, QuickRestartActsOncePerCallAndDeletesTheRecording) {
    start();
    h->frames(40);
    h->frame(Rows{RowPause});
    ASSERT_TRUE(pauseManager.paused);
    // Sent on the frame right after the pause, inside the decide lock: the quick restart waits for
    // neither the lock nor a confirmation.
    h->frame(Rows{}, true);  // R key
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    h->frame();
    EXPECT_EQ(gameManager.programState, StateGameplay);
    EXPECT_LE(replaySize(), 84);
    // Left plus slow does the same, also while the resume fades out.
    h->frames(40);
    h->frame(Rows{RowPause});
    h->frames(16);
    h->frame(Rows{RowShot});
    ASSERT_TRUE(pauseManager.resuming);
    // The fade needs 16 frames to run out, so one frame after the decision the game is still
    // paused and resuming.
    h->frame(Rows{RowLeft, RowSlow});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
}

TEST_F(PauseTest, PracticeDefaultsAndMusicKeepsPlaying) {
    h->registerSounds({"PAUSE"});
    start(false, true);
    EXPECT_EQ(pauseManager.cursor, 1);
    h->frames(5);
    // Matches the 40 frames that pause() lets pass before it presses the pause row.
    stageManager.stageFrame = 40;  // no practice timeline here to advance it
    // Drops the earlier calls from the record, so the sound list and the HaltSound check cover the
    // pause frame alone.
    h->kit().clearRecord();
    h->frame(Rows{RowPause});
    ASSERT_TRUE(pauseManager.paused);
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"PAUSE"}));
    EXPECT_TRUE(h->kit().recordOf({"HaltSound"}).empty());
    EXPECT_EQ(pauseManager.cursor, 1);
    h->frames(16);
    // The cursor already rests on entry 1 in practice, so no Down is needed first.
    press(RowShot);  // entry 1 in practice: return
    EXPECT_EQ(pauseManager.menuLevel, 1);
    EXPECT_EQ(pauseManager.cursor, 0);  // "はい" first
    h->frames(16);
    press(RowShot);
    EXPECT_EQ(menuManager.scene, 11u);
    EXPECT_EQ(h->saveInt(savefile::kSystem, 1), statusManager.playFrames);
}
