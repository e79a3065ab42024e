// The whole game on the headless backend, driven only by scripted keys: the opening, the title, the story
// setup, a play of stage type 1 to its game over, the replay saved into a slot, played back from the replay
// list to its end, and the title again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/replay_files.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "frontend/frontend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/program_globals.h"
#include "stages/stages.h"
#include "support/playharness.h"
#include "support/tempgame.h"

namespace {

// The front end's and the play's globals back to their start-up values before the harness boots.
struct FreshGlobals {
    FreshGlobals() { resetProgramGlobals(); }
};

class EndToEnd : public ::testing::Test {
  protected:
    EndToEnd() {
        registerStageTypes();
        installFrontEnd();
        h.kit().setWallClock(1765600000);  // the recording's seed and its date in the replay list
        game.writeWav("GameData/music/title.ogg", 100);  // a title theme the kit can open
    }
    ~EndToEnd() override {
        clearStageRoles();
        programHooks = ProgramHooks{};
    }

    // Frames with nothing held until pred() (at most limit frames); false when the limit ran out.
    bool idleUntil(const std::function<bool()>& pred, int limit) {
        return h.runUntil(pred, limit) < limit || pred();
    }
    // A fresh press of one row: one frame held, then released frames that let the move and decide locks of
    // the menus run out.
    void press(int row, int after = 16) {
        h.frame(Rows{row});
        h.frames(after);
    }

    std::string fileText(const char* gamePath) const {
        const std::vector<std::uint8_t> bytes = h.readFile(gamePath);
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string le32(std::initializer_list<std::int32_t> values) {
        std::string s;
        for (std::int32_t v : values)
            for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        return s;
    }

    FreshGlobals fresh;
    TempGame game;
    PlayHarness h{game.root()};
};

TEST_F(EndToEnd, OpeningToGameOverThenTheSavedReplayPlaysBackToTheTitle) {
    // Opening: 210 frames that read no input (decide held throughout does nothing), then the title.
    ASSERT_EQ(menuManager.scene, Opening);
    h.frames(209, Rows{RowShot});
    EXPECT_EQ(menuManager.scene, Opening);
    h.frame();
    ASSERT_EQ(menuManager.scene, TitleMenu);

    // GAME START: the door, then team, area and lap.
    h.frames(20);
    press(RowShot, 0);
    ASSERT_TRUE(idleUntil([] { return menuManager.scene == PlayerSelect; }, 70));
    h.frames(16);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, StageSelect);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, LapSelect);
    h.frame(Rows{RowShot});
    ASSERT_EQ(gameManager.programState, StateSessionInit);
    h.frame();
    ASSERT_TRUE(h.inGameplay());
    EXPECT_EQ(stageManager.stageType, 1);
    EXPECT_FALSE(stageManager.lap2);
    EXPECT_FALSE(playerManager.teamB);

    // The play: fly up into the enemies' fire with a few shots and slow stretches until the last life is
    // lost. Recording hashes the play state after every frame that advanced it.
    const std::string scoresBefore = fileText("SAVEDATA\\Score.svd");
    h.recordHashes(true);
    int played = 0;
    while (!pauseManager.stopped && played < 20000) {
        Rows rows{RowUp};
        if (played % 200 < 40) rows = rows.with(RowShot);
        if (played % 300 > 250) rows = rows.with(RowLeft).with(RowSlow);
        h.frame(rows);
        ++played;
    }
    ASSERT_TRUE(pauseManager.stopped) << "no game over in " << played << " frames";
    EXPECT_EQ(statusManager.lives, 0);
    const std::vector<std::uint64_t> recorded = h.hashes();
    const std::uint64_t recordedScore = statusManager.score;
    ASSERT_GT(recorded.size(), 600u);

    // The game-over menu: "return to the title", confirmed.
    h.frames(20);
    press(RowShot);
    press(RowUp);
    press(RowShot, 0);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    ASSERT_EQ(menuManager.scene, ReplaySavePrompt);
    const std::string replay = fileText("SAVEDATA\\Replay.svd");
    ASSERT_GT(replay.size(), 84u);
    EXPECT_EQ(replay.substr(0, 8), le32({0, 1}));  // team A, stage type 1
    EXPECT_EQ(replay.substr(replay.size() - 4), le32({-1}));

    // Save it: "はい", then slot 1.
    h.frames(16);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, ReplaySave);
    EXPECT_EQ(menuManager.replayLine[0], "--/--/--　--:--　------　-----　------");
    press(RowShot);
    EXPECT_EQ(fileText(".\\Replay\\Replay1.rpy"), replay);
    const KitLocalTime t = ReadLocalTime(1765600000);
    char when[64];
    std::snprintf(when, sizeof when, "%d/%02d/%02d　%02d:%02d", t.year - 100, t.month, t.day, t.hour,
                  t.minute);
    const std::string line = std::string(when) + "　TEAM-A　LAP-1　STAGE1";
    EXPECT_EQ(menuManager.replayLine[0], line);
    press(RowBomb);
    ASSERT_EQ(menuManager.scene, StageSelect);
    EXPECT_FALSE(h.fileExists("SAVEDATA\\Replay.svd"));

    // Back out to the title, down to REPLAY (BOSS CHALLENGE is still locked), and pick slot 1.
    press(RowBomb);
    ASSERT_EQ(menuManager.scene, PlayerSelect);
    press(RowBomb);
    ASSERT_TRUE(idleUntil([] { return menuManager.scene == TitleMenu; }, 80));
    h.frames(80);
    for (int i = 0; i < 3; ++i) press(RowDown, 4);
    ASSERT_EQ(menuManager.cursor, 4);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, ReplayList);
    EXPECT_EQ(menuManager.replayLine[0], line);
    // The hi-score on show is the player's best, which the recorded play has just raised: the playback starts
    // from the same best as the recording so that the whole play state compares.
    EXPECT_NE(fileText("SAVEDATA\\Score.svd"), scoresBefore);
    WriteWholePlainFile("SAVEDATA\\Score.svd", scoresBefore.data(), scoresBefore.size());
    const std::string scores = fileText("SAVEDATA\\Score.svd");
    const std::string system = fileText("SAVEDATA\\System.svd");
    h.kit().setRecording(true);
    h.frame(Rows{RowShot});
    ASSERT_EQ(gameManager.programState, StateSessionInit);
    h.frame();
    ASSERT_TRUE(h.inGameplay());
    ASSERT_TRUE(statusManager.replaying);

    // The playback, fast-forwarded for a stretch, runs to the game-over marker: every frame the same play
    // state as recorded, then the title.
    const std::size_t start = h.hashes().size();
    int frames = 0;
    while (h.inGameplay() && frames < 20000) {
        h.frame(frames >= 100 && frames < 300 ? Rows{RowSkip} : Rows{});
        ++frames;
    }
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_FALSE(statusManager.replaying);
    // Every recorded frame played as recorded, the one that lost the last life too (it stops the play, so it
    // has no hash of its own); the marker ends the playback in the next frame's input step, where the live
    // play ended (200 fast-forwarded frames ran four each).
    EXPECT_EQ(frames, static_cast<int>(recorded.size()) + 2 - 200 * 3);
    const std::vector<std::uint64_t> playedBack(h.hashes().begin() + static_cast<long>(start),
                                                h.hashes().end());
    ASSERT_EQ(playedBack.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(playedBack[i], recorded[i]) << "frame " << i;
    EXPECT_EQ(statusManager.score, recordedScore);
    // A playback never writes the player's records.
    EXPECT_EQ(fileText("SAVEDATA\\Score.svd"), scores);
    EXPECT_EQ(fileText("SAVEDATA\\System.svd"), system);

    // The title again, with its music, and its menu answers.
    h.kit().clearRecord();
    h.frames(30);
    bool titleMusic = false;
    for (const std::string& op : h.kit().recordOf({"OpenSoundFile"}))
        titleMusic |= op.find("title.ogg") != std::string::npos;
    EXPECT_TRUE(titleMusic);
    press(RowShot, 0);
    EXPECT_TRUE(menuManager.doorMoving);
}

}  // namespace
