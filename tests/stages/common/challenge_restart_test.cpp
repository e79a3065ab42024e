// A boss challenge restarted after a set end handed the ship to the other team: by the pause menu, by the
// game-over menu and by the quick restart. The restart starts the run again on set 1's team, and its
// recording must say so, or the game's own replay check refuses the replay the player saves. Each restarted
// run is then flown to its clear by the lotus pilot made tough; the saved replay is played by the game as the
// replay list starts it and by the shipped replay tool, both to the score the run showed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/pause.h"
#include "core/player.h"
#include "core/status.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/replay_check.h"
#include "frame/replay_files.h"
#include "frame/save_data.h"
#include "play/headless_program.h"
#include "play/play_cases.h"
#include "play/round_trip.h"
#include "play/scripted_pilots.h"
#include "stages/common/challenge.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

enum class Restart { PauseMenu, GameOverMenu, Quick };

std::string restartName(const ::testing::TestParamInfo<Restart>& i) {
    switch (i.param) {
        case Restart::PauseMenu:
            return "PauseMenu";
        case Restart::GameOverMenu:
            return "GameOverMenu";
        case Restart::Quick:
            return "QuickRestart";
    }
    return "";
}

class ChallengeRestart : public ::testing::TestWithParam<Restart> {
  protected:
    void idle(int n) {
        for (int i = 0; i < n; ++i) program->frame();
    }
    // A press, then a frame with the row released.
    void press(Rows rows) {
        program->frame(rows);
        program->frame();
    }

    // Leaves the running play for the play start the way under test; the play start itself has not run yet.
    void restart() {
        switch (GetParam()) {
            case Restart::PauseMenu:
                program->frame(Rows{RowPause});
                idle(16);              // the decide lock of the pause
                press(Rows{RowUp});    // from resume up to "最初からやり直す"
                press(Rows{RowShot});  // the question starts on "いいえ"
                idle(16);
                press(Rows{RowUp});  // "はい"
                program->frame(Rows{RowShot});
                break;
            case Restart::GameOverMenu:
                statusManager.lives = 1;
                playerManager.hit = true;
                for (int i = 0; i < 300 && !pauseManager.stopped; ++i) program->frame();
                ASSERT_TRUE(pauseManager.stopped);
                idle(16);
                press(Rows{RowDown});  // "最初からやり直す"
                press(Rows{RowShot});
                idle(16);
                press(Rows{RowUp});  // "はい"
                program->frame(Rows{RowShot});
                break;
            case Restart::Quick:
                program->frame(Rows{RowPause});
                program->frame(Rows{RowLeft, RowSlow});
                break;
        }
        ASSERT_EQ(gameManager.programState, StateSessionInit);
    }

    StandInFolder game;
    std::unique_ptr<HeadlessProgram> program;
};

TEST_P(ChallengeRestart, RecordsSetOnesTeamAndItsReplayPlaysToTheScoreTheRunShowed) {
    ASSERT_TRUE(game.ready()) << game.error();
    const PlayCase* c = findPlayCase(17, false);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sets[0], 1) << "set 1 is team A's";
    ASSERT_EQ(c->sets[1], 2) << "set 2 is team B's";
    program = std::make_unique<HeadlessProgram>(game.root());
    ASSERT_TRUE(program->startChallenge(c->choice()));
    idle(120);
    // The first set ends: "PLAYERCHANGE" hands the ship to set 2's team.
    stage::changeTeamForSet(1);
    program->frame();
    ASSERT_TRUE(playerManager.teamB);

    ASSERT_NO_FATAL_FAILURE(restart());
    program->frame();  // the play start
    ASSERT_TRUE(program->inGameplay());
    EXPECT_FALSE(playerManager.teamB) << "the run starts again on set 1's team";
    EXPECT_EQ(saveDataManager.readInt(savefile::kReplay, 0), 0) << "the recording's header names team A";
    const ReplayCheck started = checkReplayFile(savefile::kReplay);
    EXPECT_TRUE(started.playable) << started.reason;

    // The restarted run, flown as the table's row flies a fresh start: it ends as that row is pinned.
    toughPilot();
    program->setHashing(HeadlessProgram::Hashing::Last);
    const int updatesBefore = program->advancedUpdates();
    int f = 0;
    while (program->inGameplay() && !pauseManager.stopped && f < 60000) program->frame(c->script(f++));
    ASSERT_FALSE(program->inGameplay()) << "the restarted run did not reach its clear";
    ASSERT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
    const std::uint64_t score = statusManager.score;
    EXPECT_EQ(program->advancedUpdates() - updatesBefore, c->pinned.updates);
    EXPECT_EQ(score, c->pinned.score);

    // Saved as the replay-save scene saves it, listed as playable and played as the replay list starts it.
    ASSERT_TRUE(copyReplayToSlot(1));
    const std::string slot = replaySlotPath(1);
    const ReplayCheck saved = checkReplayFile(slot.c_str());
    ASSERT_TRUE(saved.playable) << saved.reason;
    EXPECT_EQ(saved.header.team, 0);
    PlaybackOptions o;
    o.hashing = HeadlessProgram::Hashing::Last;
    o.tough = true;
    const std::optional<PlayRun> played = playBack(*program, slot, o);
    ASSERT_TRUE(played.has_value()) << "the game refused the saved replay";
    EXPECT_EQ(played->end, PlayEnd::Clear);
    EXPECT_EQ(played->score, score);

    // And by the replay tool, in a process of its own.
    const ReplayToolRun tool = runReplayTool("--tough-pilot '" + game.path("Replay/Replay1.rpy") + "'");
    EXPECT_EQ(tool.exitCode, 0) << tool.out;
    EXPECT_EQ(tool.field("score"), std::to_string(score)) << tool.out;
}

INSTANTIATE_TEST_SUITE_P(EachWay, ChallengeRestart,
                         ::testing::Values(Restart::PauseMenu, Restart::GameOverMenu, Restart::Quick),
                         restartName);

}  // namespace
