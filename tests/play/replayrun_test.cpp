// The shipped replay tool: a game-over replay recorded as the program runs plays to its end marker with the
// recording's updates, score and hash; a trace check names the first differing update and part; damaged
// replays, stage types the game does not have and folders without the game are refused with a message and
// their own exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/stagetype.h"
#include "frame/input_manager.h"
#include "frame/replay_files.h"
#include "kit/kit.h"
#include "play/game.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"

namespace {

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// A replay of stage type `type` as the game writes it: the 80 written header bytes (team A, lap 1, seed 1,
// `header` changing words by index), entry 20, then the body's words.
std::string replayFile(int type, std::vector<std::int32_t> body,
                       std::vector<std::pair<int, int>> header = {}) {
    std::vector<std::int32_t> v(21, 0);
    v[1] = type;
    v[4] = 1;
    for (auto [at, value] : header) v[static_cast<std::size_t>(at)] = value;
    v.insert(v.end(), body.begin(), body.end());
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
}
// One (frame, row, hold) triple.
std::string replayBytes(int type, int row) {
    return replayFile(type, {0, row, 1});
}

// A stage type the game has no script for, or 0 once every type is in.
int unbuiltStageType() {
    joinGame();
    for (int t = 1; t <= kStageTypeCount; ++t)
        if (!stageRoles(t)->stageScript) return t;
    return 0;
}

class ReplayTool : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.ready()) << game.error(); }
    StandInFolder game;
};

TEST_F(ReplayTool, GameOverReplayPlaysToItsEndMarkerAsTheGameRecordedIt) {
    PlayRun recorded;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        // The ship stays where it starts until its lives are gone. The slow row is held all the way: a frame
        // with nothing held leaves nothing in the file, and a playback reads the end marker as soon as the
        // frame after the last recorded triple (kept as the game has it).
        RecordOptions o;
        o.input = [](int) { return Rows{RowSlow}; };
        recorded = recordPlay(program, *findPlayCase(1, false), o);
        ASSERT_EQ(recorded.end, PlayEnd::GameOver);
        ASSERT_TRUE(copyReplayToSlot(1));
        // The game's own playback ends at the marker with the same state.
        const auto played = playBack(program, replaySlotPath(1));
        ASSERT_TRUE(played);
        EXPECT_EQ(played->end, PlayEnd::GameOver);
        EXPECT_EQ(played->finalHash, recorded.finalHash);
        EXPECT_FALSE(firstDesync(recorded.hashes, played->hashes));
    }
    const ReplayToolRun r = runReplayTool(quoted(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.field("end"), "game over") << r.out;
    EXPECT_EQ(r.field("frames"), std::to_string(recorded.updates)) << r.out;
    EXPECT_EQ(r.field("score"), std::to_string(recorded.score)) << r.out;
    EXPECT_EQ(r.field("hash"), hex64(recorded.finalHash.combined())) << r.out;

    // A trace of the run checks out against itself; a trace with one part changed names the update and part.
    const std::string trace = game.path("trace.txt");
    ASSERT_EQ(
        runReplayTool("--trace " + quoted(trace) + " " + quoted(game.path("Replay/Replay1.rpy"))).exitCode,
        0);
    EXPECT_EQ(
        runReplayTool("--check " + quoted(trace) + " " + quoted(game.path("Replay/Replay1.rpy"))).exitCode,
        0);
    std::ifstream in(trace);
    std::stringstream lines;
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        // Line 0 names the hash version; line 301 is update 300, its last part the replay frame.
        if (i == 301) line[line.size() - 1] = line.back() == '0' ? '1' : '0';
        lines << line << '\n';
    }
    in.close();
    std::ofstream(trace) << lines.str();
    const ReplayToolRun c =
        runReplayTool("--check " + quoted(trace) + " " + quoted(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(c.exitCode, 1) << c.out;
    EXPECT_NE(c.out.find("first difference at update 300 in replay frame"), std::string::npos) << c.out;
}

// A trace names the hash version it was written with, and a check hashes as that version did: a trace from
// before traces named theirs (version 1, no first line) still checks, and one of a version this build does
// not know is refused, saying so.
TEST_F(ReplayTool, ChecksATraceUnderTheHashVersionItWasWrittenWith) {
    std::vector<PlayStateHash> v1;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        RecordOptions o;
        o.input = [](int) { return Rows{RowSlow}; };
        ASSERT_EQ(recordPlay(program, *findPlayCase(1, false), o).end, PlayEnd::GameOver);
        ASSERT_TRUE(copyReplayToSlot(1));
        PlaybackOptions p;
        p.hashVersion = 1;
        const auto played = playBack(program, replaySlotPath(1), p);
        ASSERT_TRUE(played);
        v1 = played->hashes;
        PlaybackOptions current;
        const auto again = playBack(program, replaySlotPath(1), current);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->hashes.size(), v1.size());
        EXPECT_NE(again->hashes.back(), v1.back());  // the same play, other values
    }
    const std::string replay = quoted(game.path("Replay/Replay1.rpy"));
    const std::string trace = game.path("v1.trace");
    ASSERT_TRUE(writePlayTrace(trace, v1, 1));
    std::ifstream in(trace);
    std::string header, rest, line;
    std::getline(in, header);
    EXPECT_EQ(header, "velmora play trace, hash version 1");
    while (std::getline(in, line)) rest += line + '\n';
    in.close();
    for (const std::string& text : {header + '\n' + rest, rest}) {  // named, and as written before
        std::ofstream(trace) << text;
        const ReplayToolRun r = runReplayTool("--check " + quoted(trace) + " " + replay);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.field("hash-version"), "1") << r.out;
        EXPECT_NE(r.out.find("matches"), std::string::npos) << r.out;
    }
    std::ofstream(trace) << "velmora play trace, hash version 9\n" << rest;
    const ReplayToolRun future = runReplayTool("--check " + quoted(trace) + " " + replay);
    EXPECT_EQ(future.exitCode, 2) << future.out;
    EXPECT_NE(future.out.find("the trace is of hash version 9; this build reads versions 1 to " +
                              std::to_string(kPlayHashVersion)),
              std::string::npos)
        << future.out;
    // Without --check only the final state is hashed, under the current version.
    const ReplayToolRun plain = runReplayTool(replay);
    EXPECT_EQ(plain.field("hash-version"), std::to_string(kPlayHashVersion)) << plain.out;
}

TEST_F(ReplayTool, RefusesWhatItCannotPlayWithAMessageAndItsOwnStatus) {
    struct Case {
        const char* what;
        std::string file;    // written under the folder's Replay folder
        std::string folder;  // --folder, when given
        int exitCode;
        const char* message;
    };
    TempGame empty(false);
    const int unbuilt = unbuiltStageType();
    const std::string unbuiltMessage =
        "stage type " + std::to_string(unbuilt) + " is not in this build of the game";
    // Each class the game's replay check refuses, with its reason.
    const Case cases[] = {
        {"short file", std::string(20, '\0'), "", 3,
         "damaged replay: shorter than a replay header (20 bytes)"},
        {"row 12", replayBytes(1, 12), "", 3, "row 12 at byte 84 (0 to 8 expected)"},
        {"stage type 23", replayBytes(23, 4), "", 3, "stage type 23 in the header (1 to 22 expected)"},
        {"team 2", replayFile(1, {0, 4, 1}, {{0, 2}}), "", 3, "team 2 in the header (0 or 1 expected)"},
        {"lap 2", replayFile(1, {0, 4, 1}, {{2, 2}}), "", 3, "lap 2 in the header (0 or 1 expected)"},
        {"a challenge set fought by team 3", replayFile(17, {0, 4, 1}, {{10, 1}, {11, 3}}), "", 3,
         "boss-challenge set 2 fought by team 3 (1 or 2 expected)"},
        {"rows out of order", replayFile(1, {0, 4, 1, 0, 2, 1}), "", 3,
         "row 2 of frame 0 at byte 96 after row 4 (each row once, in order)"},
        {"a row twice", replayFile(1, {0, 4, 1, 0, 4, 1}), "", 3, "row 4 of frame 0 at byte 96 after row 4"},
        {"frames going back", replayFile(1, {5, 4, 1, 3, 4, 1}), "", 3, "frame 3 at byte 96 after frame 5"},
        {"hold 0", replayFile(1, {0, 4, 0}), "", 3, "hold 0 at byte 84 (1 or more expected)"},
        {"a stage type not built", replayBytes(unbuilt, 4), "", 5, unbuiltMessage.c_str()},
        {"no game data", replayBytes(1, 4), empty.root(), 6, "not a game folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exitCode == 5 && unbuilt == 0) continue;
        game.writeFile("Replay/Case.rpy", c.file);
        const std::string folder = c.folder.empty() ? "" : "--folder " + quoted(c.folder) + " ";
        const ReplayToolRun r = runReplayTool(folder + quoted(game.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    const ReplayToolRun missing = runReplayTool(quoted(game.path("Replay/Missing.rpy")));
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.out.find("damaged replay: cannot be opened"), std::string::npos) << missing.out;
    EXPECT_EQ(runReplayTool("").exitCode, 2);
}

// Replays the game can write play, even one that recorded no row (80 bytes); a body cut inside a triple plays
// its rows before the cut and ends there, as the game's playback ends it. Without an end marker, a play that
// ends in a game over has no input left to leave the game-over menu: the tool stops there and says so with
// its own status.
TEST_F(ReplayTool, AReplayWhoseInputRunsOutAtTheGameOverMenuEndsWithItsOwnStatus) {
    game.writeFile("Replay/Case.rpy", replayFile(1, {}).substr(0, 80));
    const ReplayToolRun r = runReplayTool(quoted(game.path("Replay/Case.rpy")));
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_EQ(r.field("end"), "end of input at the game-over menu") << r.out;
    EXPECT_NE(r.out.find("the input ran out before the play ended (at the game-over menu"), std::string::npos)
        << r.out;
    EXPECT_NE(r.field("frames"), "0") << r.out;

    std::string cut = replayFile(1, {0, 3, 1, 1, 3});
    cut.resize(cut.size() - 2);
    game.writeFile("Replay/Case.rpy", cut);
    const ReplayToolRun c = runReplayTool(quoted(game.path("Replay/Case.rpy")));
    EXPECT_EQ(c.exitCode, 0) << c.out;
    EXPECT_NE(c.field("frames"), "0") << c.out;
}

}  // namespace
