// Where a playback ends, in the game's own playback (the replay list's) and in the replay tool: a playback
// ends where its play stopped, whatever rows its file holds after that, and the tool calls a play that ends
// at another update than its recording did a difference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pause.h"
#include "core/player.h"
#include "core/status.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/replay_files.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "play/scripted_pilots.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

class PlaybackEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready()) << game.error();
        // A play that loses its lives where the ship starts (the slow row held all the way), recorded as the
        // game records it and saved into slot 1.
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        recorded = recordStillShipPlay(program);
        ASSERT_EQ(recorded.end, PlayEnd::GameOver);
        ASSERT_TRUE(copyReplayToSlot(1));
        file = readHostFile(game.path("Replay/Replay1.rpy"));
        // It ends with the frame at which the play ended, as a pause row, then the marker.
        ASSERT_GE(file.size(), 84u + 16u);
        ASSERT_EQ(file.substr(file.size() - 12), int32Words({RowPause, 1, -1}));
        ended = int32At(file, file.size() - 16);
    }

    // The game's own playback of Replay/Case.rpy, as the replay list starts it; `check` looks at the game as
    // the playback left it.
    template <typename Check>
    void playInGame(const std::string& bytes, Check check) {
        game.writeFile("Replay/Case.rpy", bytes);
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        PlaybackOptions o;
        o.frameLimit = 20000;  // some ten plays of this one, fast-forwarded
        const auto played = playBack(program, "Replay\\Case.rpy", o);
        ASSERT_TRUE(played);
        check(*played);
    }
    // A playback in the game that stopped where `as` stopped, back at the title.
    static void expectStoppedAs(const PlayRun& played, const PlayRun& as) {
        EXPECT_EQ(played.end, PlayEnd::GameOver);
        EXPECT_EQ(played.updates, as.updates);
        EXPECT_EQ(played.score, as.score);
        EXPECT_EQ(played.finalHash, as.finalHash);
        EXPECT_EQ(menuManager.scene, static_cast<std::uint32_t>(TitleMenu));
        EXPECT_FALSE(statusManager.replaying);
    }
    ReplayToolRun runTool(const std::string& bytes) {
        game.writeFile("Replay/Case.rpy", bytes);
        return runReplayTool(quoted(game.path("Replay/Case.rpy")));
    }

    StandInFolder game;
    PlayRun recorded;
    std::string file;        // the recorded replay
    std::int32_t ended = 0;  // the frame at which its play ended, as the file gives it: the frames it ran
    // The update in which it stopped, by the replay's frame numbers (from 0).
    std::int32_t stopUpdate() const { return ended - 1; }
    // The recorded replay up to its rows of frame `frame`, without them.
    std::string rowsBefore(std::int32_t frame) const {
        std::size_t end = file.size() - 16;
        while (end >= 84 + 12 && int32At(file, end - 12) >= frame) end -= 12;
        return file.substr(0, end);
    }
};

// A replay whose play dies earlier than it did when it was recorded (one of another build, or a damaged one)
// holds rows after its play stopped. They never drive the game-over menu: here the end of a recorded game
// over is replaced by rows that pick "restart" on that menu (which played the replay again and again), or
// "return to the title" (which ended at the save-the-replay question that follows only a player's own play).
// The playback ends where its play stopped, back to the title, as after the recorded game over; the tool ends
// there too and calls the rows past it a difference.
TEST_F(PlaybackEnd, RowsAfterThePlayStoppedNeverDriveTheGameOverMenu) {
    const std::string body = file.substr(0, file.size() - 16);
    const std::int32_t e = ended;
    struct Case {
        const char* what;
        std::vector<std::int32_t> rows;
    };
    // The menu opens on "return to the title"; a decide asks to confirm with "no" chosen, up picks "yes".
    const Case cases[] = {
        {"restart", {e, RowDown, 1, e + 20, RowShot, 1, e + 21, RowUp, 1, e + 40, RowShot, 1}},
        {"return to the title", {e, RowShot, 1, e + 1, RowUp, 1, e + 20, RowShot, 1}},
        {"a quick restart", {e, RowLeft, 1, e, RowSlow, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string replay = body + int32Words(c.rows);
        playInGame(replay, [&](const PlayRun& played) { expectStoppedAs(played, recorded); });
        const ReplayToolRun r = runTool(replay);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(r.field("end"), "game over before the end of its recording") << r.out;
        EXPECT_EQ(r.field("frames"), std::to_string(recorded.updates)) << r.out;
        EXPECT_EQ(r.field("hash"), hex64(recorded.finalHash.combined())) << r.out;
        const std::int32_t last = c.rows[c.rows.size() - 3];
        EXPECT_NE(r.out.find("the play ended at update " + std::to_string(stopUpdate()) +
                             ", but its recording has input at update " + std::to_string(last)),
                  std::string::npos)
            << r.out;
    }
}

// The recording writes the update at which its play ended. A play that ends at another differs from its
// recording (exit 1, both updates named): here the end frame of a recorded game over is moved later, so the
// play dies before it, or a frame earlier (the rows of that frame dropped), so the play is still in play past
// it. Where it is, the play ends as recorded.
TEST_F(PlaybackEnd, APlayThatEndsAtAnotherUpdateThanItsRecordingDiffers) {
    struct Case {
        std::int32_t endFrame;
        int exitCode;
        const char* end;
        std::string message;
    };
    const std::string stop = std::to_string(stopUpdate());
    const Case cases[] = {
        {ended, 0, "game over", ""},
        {ended + 100, 1, "game over before the end of its recording",
         "the play ended at update " + stop + ", before update " + std::to_string(stopUpdate() + 100) +
             ", where its recording ended"},
        {ended - 1, 1, "past the end of its recording",
         "the play is still in play at update " + stop + ", past update " + std::to_string(stopUpdate() - 1) +
             ", where its recording ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endFrame);
        // The end frame stands alone in its frame, as the recording writes it.
        const ReplayToolRun r = runTool(rowsBefore(c.endFrame) + int32Words({c.endFrame, RowPause, 1, -1}));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(r.field("end"), c.end) << r.out;
        if (!c.message.empty()) {
            EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        }
        if (c.endFrame >= ended) {
            EXPECT_EQ(r.field("frames"), std::to_string(recorded.updates)) << r.out;
            EXPECT_EQ(r.field("hash"), hex64(recorded.finalHash.combined())) << r.out;
        }
    }
}

// A play stopped by its stage's script, recorded as the game records it and saved as the game saves it: stage
// type 14's row flown by the weaving pilot, which does not bomb (the row's pilot bombs on, which spares it),
// until a lethal touch ends the play with lives to spare. The game-over menu's "return to the title" writes
// the end frame and the marker, and the replay goes into a slot. It plays back to its game over, in the game
// and in the tool, where its recording ended.
TEST_F(PlaybackEnd, AStopByTheStageScriptPlaysBackToItsGameOver) {
    PlayRun stopped;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        program.setHashing(HeadlessProgram::Hashing::Every);
        ASSERT_TRUE(program.startPlay(findPlayCase(14, false)->choice()));
        int frames = 0;
        while (program.inGameplay() && !pauseManager.stopped && frames < 20000) {
            program.frame(weavingPilot(frames));
            ++frames;
        }
        ASSERT_TRUE(program.inGameplay());
        ASSERT_TRUE(pauseManager.stopped) << "no stop in " << frames << " frames";
        // Not the last life lost: that stop leaves the ship dying with none left.
        ASSERT_GT(statusManager.lives, 0);
        ASSERT_FALSE(playerManager.dying);
        stopped.updates = program.advancedUpdates();
        stopped.replayFrames = inputManager.replayFrame;
        stopped.score = statusManager.score;
        stopped.finalHash = program.lastHash();
        // The game-over menu: "return to the title", confirmed; then the replay saved into slot 3.
        for (int i = 0; i < 20; ++i) program.frame();
        for (Rows rows : {Rows{RowShot}, Rows{RowUp}, Rows{RowShot}}) {
            program.frame(rows);
            for (int i = 0; i < 16; ++i) program.frame();
        }
        ASSERT_EQ(menuManager.scene, static_cast<std::uint32_t>(ReplaySavePrompt));
        ASSERT_TRUE(copyReplayToSlot(3));
    }
    const std::string replay = readHostFile(game.path("Replay/Replay3.rpy"));
    ASSERT_GE(replay.size(), 84u + 16u);
    ASSERT_EQ(replay.substr(replay.size() - 12), int32Words({RowPause, 1, -1}));
    EXPECT_EQ(int32At(replay, replay.size() - 16), stopped.replayFrames);
    playInGame(replay, [&](const PlayRun& played) { expectStoppedAs(played, stopped); });
    const ReplayToolRun r = runTool(replay);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.field("end"), "game over") << r.out;
    EXPECT_EQ(r.field("frames"), std::to_string(stopped.updates)) << r.out;
    EXPECT_EQ(r.field("hash"), hex64(stopped.finalHash.combined())) << r.out;
}

}  // namespace

// A replay whose recording stopped (its end frame written) but whose play is cleared differs from it too:
// here a recorded clear with an end frame and marker after its rows.
TEST_F(PlaybackEnd, AClearWhereItsRecordingStoppedDiffers) {
    PlayRun clear;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        clear = recordPlay(program, *findPlayCase(1, false));
        ASSERT_EQ(clear.end, PlayEnd::Clear);
        ASSERT_TRUE(copyReplayToSlot(2));
    }
    const std::string cleared = readHostFile(game.path("Replay/Replay2.rpy"));
    const std::int32_t stoppedAt = clear.replayFrames + 50;
    const ReplayToolRun r = runTool(cleared + int32Words({stoppedAt, RowPause, 1, -1}));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(r.field("end"), "clear where its recording stopped") << r.out;
    EXPECT_EQ(r.field("frames"), std::to_string(clear.updates)) << r.out;
    EXPECT_NE(r.out.find("the play was cleared at update " + std::to_string(clear.replayFrames - 1) +
                         ", where its recording stopped at update " + std::to_string(stoppedAt - 1)),
              std::string::npos)
        << r.out;
    // As recorded, it plays to its clear.
    const ReplayToolRun plain = runTool(cleared);
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_EQ(plain.field("end"), "clear") << plain.out;
}
