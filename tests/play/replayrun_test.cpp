// The shipped replay tool: a game-over replay recorded as the program runs plays to its end marker with the
// recording's updates, score and hash; a trace check names the first differing update and part; damaged
// replays, stage types the game does not have and folders without the game are refused with a message and
// their own exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "frame/input_manager.h"
#include "frame/replay_files.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "support/odd_files.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"
#include "support/text_columns.h"
#include "support/tool_limits.h"

namespace {

// One (frame, row, hold) triple.
std::string replayBytes(int type, int row) {
    return replayFile(type, {0, row, 1});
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
        recorded = recordStillShipPlay(program);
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

    // A run stopped by the frame limit still gives the verdict on what it played.
    const ReplayToolRun early = runReplayTool("--max-frames 50 --check " + quoted(trace) + " " +
                                              quoted(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(early.exitCode, 4) << early.out;
    EXPECT_NE(early.out.find("matches " + trace + " as far as it played"), std::string::npos) << early.out;
    const ReplayToolRun late = runReplayTool("--max-frames 200 --check " + quoted(trace) + " " +
                                             quoted(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(late.exitCode, 1) << late.out;
    EXPECT_NE(late.out.find("first difference at update 300"), std::string::npos) << late.out;
}

// Ten seconds of shots, then no key at all until the last life is lost: the file's last row comes long before
// the game over, and the playback still ends on the live score and state, in the game and in the tool.
TEST_F(ReplayTool, AnIdleEndPlaysBackToTheLiveEnd) {
    PlayRun recorded;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        RecordOptions o;
        o.input = [](int frame) { return frame < 600 ? Rows{RowShot} : Rows{}; };
        recorded = recordPlay(program, *findPlayCase(1, false), o);
        ASSERT_EQ(recorded.end, PlayEnd::GameOver);
        ASSERT_GT(recorded.updates, 1200);
        ASSERT_TRUE(copyReplayToSlot(1));
        const auto played = playBack(program, replaySlotPath(1));
        ASSERT_TRUE(played);
        EXPECT_EQ(played->end, PlayEnd::GameOver);
        EXPECT_EQ(played->score, recorded.score);
        EXPECT_EQ(played->finalHash, recorded.finalHash);
        EXPECT_FALSE(firstDesync(recorded.hashes, played->hashes));
    }
    const ReplayToolRun r = runReplayTool(quoted(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.field("end"), "game over") << r.out;
    EXPECT_EQ(r.field("frames"), std::to_string(recorded.updates)) << r.out;
    EXPECT_EQ(r.field("score"), std::to_string(recorded.score)) << r.out;
    EXPECT_EQ(r.field("hash"), hex64(recorded.finalHash.combined())) << r.out;
}

// A trace names the hash version it was written with, and a check hashes as that version did: a trace of each
// earlier version still checks, one from before traces named theirs (version 1, no first line) too, and one
// of a version this build does not know is refused, saying so.
TEST_F(ReplayTool, ChecksATraceUnderTheHashVersionItWasWrittenWith) {
    std::vector<std::vector<PlayStateHash>> byVersion(kPlayHashVersion + 1);
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        ASSERT_EQ(recordStillShipPlay(program).end, PlayEnd::GameOver);
        ASSERT_TRUE(copyReplayToSlot(1));
        for (int version = 1; version <= kPlayHashVersion; ++version) {
            PlaybackOptions p;
            p.hashVersion = version;
            const auto played = playBack(program, replaySlotPath(1), p);
            ASSERT_TRUE(played);
            byVersion[version] = played->hashes;
            ASSERT_EQ(byVersion[version].size(), byVersion[1].size());
            for (int before = 1; before < version; ++before)  // the same play, other values
                EXPECT_NE(byVersion[version].back(), byVersion[before].back()) << version << " " << before;
        }
    }
    const std::string replay = quoted(game.path("Replay/Replay1.rpy"));
    const std::string trace = game.path("old.trace");
    std::string rest;
    for (int version = 1; version < kPlayHashVersion; ++version) {
        SCOPED_TRACE("hash version " + std::to_string(version));
        ASSERT_TRUE(writePlayTrace(trace, byVersion[version], version));
        std::ifstream in(trace);
        std::string header, line;
        std::getline(in, header);
        EXPECT_EQ(header, "velmora play trace, hash version " + std::to_string(version));
        rest.clear();
        while (std::getline(in, line)) rest += line + '\n';
        in.close();
        std::vector<std::string> texts = {header + '\n' + rest};  // named
        if (version == 1) texts.push_back(rest);                  // as written before traces named theirs
        for (const std::string& text : texts) {
            std::ofstream(trace) << text;
            const ReplayToolRun r = runReplayTool("--check " + quoted(trace) + " " + replay);
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_EQ(r.field("hash-version"), std::to_string(version)) << r.out;
            EXPECT_NE(r.out.find("matches"), std::string::npos) << r.out;
        }
    }
    std::ofstream(trace) << "velmora play trace, hash version 9\n" << rest;
    const ReplayToolRun future = runReplayTool("--check " + quoted(trace) + " " + replay);
    EXPECT_EQ(future.exitCode, 2) << future.out;
    EXPECT_NE(future.out.find("the trace is of hash version 9; this build reads versions 1 to " +
                              std::to_string(kPlayHashVersion)),
              std::string::npos)
        << future.out;
    // Without --check only the final state is hashed, under the current version; a trace is written under it.
    const ReplayToolRun plain = runReplayTool(replay);
    EXPECT_EQ(plain.field("hash-version"), std::to_string(kPlayHashVersion)) << plain.out;
    const ReplayToolRun traced = runReplayTool("--trace " + quoted(trace) + " " + replay);
    EXPECT_EQ(traced.exitCode, 0) << traced.out;
    std::ifstream written(trace);
    std::string header;
    std::getline(written, header);
    EXPECT_EQ(header, "velmora play trace, hash version " + std::to_string(kPlayHashVersion));
}

// A trace that cannot be written is said with the system's reason before the play, with status 2 and no end
// line, as every status that comes before a play is: the whole replay was played, its end printed, and only
// then was the trace found not to be writable.
TEST_F(ReplayTool, ATraceThatCannotBeWrittenIsSaidBeforeThePlay) {
    game.writeFile("Replay/Case.rpy",
                   readHostFile(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy"));
    struct Case {
        const char* what;
        std::string trace;
        const char* reason;
    };
    const Case cases[] = {
        {"in a folder that is not there", game.path("no-such-folder/run.trace"), "No such file or directory"},
        {"a folder in its place", game.path("Replay"), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayToolRun r =
            runReplayTool("--trace " + quoted(c.trace) + " " + quoted(game.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_EQ(linesOf(r.out), std::vector<std::string>{"replayrun: " + c.trace +
                                                           ": cannot write the trace: " + c.reason});
    }
}

// A trace that cannot be written whole (a write past the largest file the tool may write, a file system that
// fills up) is said with the system's reason and status 2, with none of the play's figures, and leaves the
// old trace in its place as it was, with nothing beside it; a run with room puts the whole new trace in its
// place, keeping its mode. The trace was written into the old one after the figures were printed: the old
// trace was lost, a part of the new one left in its place, and the figures came before the error. The file
// system is a tmpfs mount, which only root may make.
TEST_F(ReplayTool, ATraceThatCannotBeWrittenWholeIsSaidWithoutFiguresAndLeavesTheOldOne) {
    game.writeFile("Replay/Case.rpy",  // its trace takes some 3.6 MB, its copy to play 160 KB
                   readHostFile(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy"));
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const std::string old = "velmora play trace, hash version 3\n0 an earlier play's\ncut 0\n";
    struct Case {
        const char* what;
        std::size_t largestFile;  // bytes the tool may write into a file (prlimit); 0: no limit
        std::size_t fileSystem;   // the trace's folder a tmpfs of this many bytes; 0: none
        const char* reason;
    };
    const Case cases[] = {
        {"past the largest file it may write", 1 << 20, 0, "File too large"},
        {"on a file system that fills up", 0, 1 << 20, "No space left on device"},
    };
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame traces(false);
        std::optional<SmallFileSystem> mounted;
        if (c.fileSystem != 0) {
            mounted.emplace(traces.root(), c.fileSystem);
            if (!mounted->error().empty()) {
                notRun += std::string(notRun.empty() ? "" : "; ") + c.what + ": " + mounted->error();
                continue;
            }
        }
        const std::string trace = traces.path("run.trace");
        traces.writeFile("run.trace", old);
        ASSERT_EQ(::chmod(trace.c_str(), 0604), 0);
        const std::string args = "--trace " + quoted(trace) + " " + replay;
        const ReplayToolRun failed =
            c.largestFile != 0 ? runReplayToolAfter("prlimit --fsize=" + std::to_string(c.largestFile), args)
                               : runReplayTool(args);
        EXPECT_EQ(failed.exitCode, 2) << failed.out;
        EXPECT_EQ(linesOf(failed.out),
                  std::vector<std::string>{"replayrun: " + trace + ": cannot write the trace: " + c.reason});
        EXPECT_EQ(namesIn(traces.root()), std::vector<std::string>{"run.trace"});
        const std::string left = readHostFile(trace);
        EXPECT_TRUE(left == old) << "the old trace is not as it was: " << left.size() << " bytes";

        if (mounted) {
            ASSERT_TRUE(mounted->grow(std::size_t{1} << 30)) << mounted->error();
        }
        const ReplayToolRun written = runReplayTool(args);
        EXPECT_EQ(written.exitCode, 0) << written.out;
        EXPECT_EQ(written.field("end"), "game over") << written.out;
        EXPECT_EQ(namesIn(traces.root()), std::vector<std::string>{"run.trace"});
        EXPECT_TRUE(readHostFile(trace).starts_with("velmora play trace, hash version " +
                                                    std::to_string(kPlayHashVersion) + "\n0 "));
        struct stat st {};
        ASSERT_EQ(::stat(trace.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run, only root may mount a file system: " << notRun;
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
    // Each class the game's replay check refuses, with its reason.
    const Case cases[] = {
        {"short file", std::string(20, '\0'), "", 3,
         "damaged replay: shorter than a replay header (20 bytes)"},
        {"row 12", replayBytes(1, 12), "", 3, "row 12 at byte 84 (0 to 8 expected)"},
        {"stage type 23", replayBytes(23, 4), "", 3, "stage type 23 in the header (1 to 22 expected)"},
        {"team 2", replayFile(1, {0, 4, 1}, {{0, 2}}), "", 3,
         "team value 2 in the header (0 for team A or 1 for team B expected)"},
        {"lap 2", replayFile(1, {0, 4, 1}, {{2, 2}}), "", 3,
         "lap value 2 in the header (0 for LAP 1 or 1 for LAP 2 expected)"},
        {"a challenge set given a team value of 3", replayFile(17, {0, 4, 1}, {{10, 1}, {11, 3}}), "", 3,
         "boss-challenge set 2 holds team value 3 (1 for team A or 2 for team B expected)"},
        {"a challenge whose header team is not the first set's",
         replayFile(17, {0, 4, 1}, {{0, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 2}, {14, 2}}), "", 3,
         "team B in the header, where boss-challenge set 1 is fought by team A (the run starts with set 1's "
         "team)"},
        {"rows out of order", replayFile(1, {0, 4, 1, 0, 2, 1}), "", 3,
         "row 2 of frame 0 at byte 96 after row 4 (each row once, in order)"},
        {"a row twice", replayFile(1, {0, 4, 1, 0, 4, 1}), "", 3, "row 4 of frame 0 at byte 96 after row 4"},
        {"frames going back", replayFile(1, {5, 4, 1, 3, 4, 1}), "", 3, "frame 3 at byte 96 after frame 5"},
        {"hold 0", replayFile(1, {0, 4, 0}), "", 3, "hold 0 at byte 84 (1 or more expected)"},
        {"no game data", replayBytes(1, 4), empty.root(), 6, "not a game folder"},
        // A folder whose name would set the terminal's title, spelt.
        {"no game data in a folder named with control bytes", replayBytes(1, 4), empty.path("\x1B]0;t\x07"),
         6, "/\\x1B]0;t\\x07: not a game folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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

    // A slot that is not a file is opened as the game opens it, that is not at all: a named pipe is not
    // waited on, and nothing is read from a device, a folder or a socket (the game's REPLAY list shows such a
    // slot empty).
    namespace fs = std::filesystem;
    for (OddFile kind : {OddFile::NamedPipe, OddFile::Folder, OddFile::LinkToDevice, OddFile::Socket}) {
        SCOPED_TRACE(oddFileName(kind));
        const std::string slot = game.path("Replay/Replay1.rpy");
        std::error_code ec;
        fs::remove_all(slot, ec);
        ASSERT_EQ(makeOddFile(kind, slot), "");
        const ReplayToolRun r = runReplayToolAfter("timeout 30", quoted(slot));
        EXPECT_EQ(r.exitCode, 3) << r.out;  // 124: still waiting when timeout stopped it
        EXPECT_NE(r.out.find("damaged replay: cannot be opened"), std::string::npos) << r.out;
        fs::remove_all(slot, ec);
    }
}

// Replays play from the 80 bytes of their written header on (the recording fills the header's last entry
// with zeros, so a play that recorded no row leaves 84 bytes, the case below); a body cut inside a triple
// plays its rows before the cut and ends there, as the game's playback ends it. Without an end marker, a play
// that ends in a game over after its last input was never seen to stop by its recording: the tool says so
// with its own status (stage type 3 loses its lives without input within a minute).
TEST_F(ReplayTool, AReplayWhoseInputRunsOutAtTheGameOverMenuEndsWithItsOwnStatus) {
    game.writeFile("Replay/Case.rpy", replayFile(3, {}).substr(0, 80));
    const ReplayToolRun r = runReplayTool(quoted(game.path("Replay/Case.rpy")));
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_EQ(r.field("end"), "end of input at the game-over menu") << r.out;
    EXPECT_NE(r.out.find("the input ran out before the play ended (at the game-over menu"), std::string::npos)
        << r.out;
    EXPECT_NE(r.field("frames"), "0") << r.out;

    // The game plays a body cut inside a triple as far as its last whole one; the tool calls it damaged.
    std::string cut = replayFile(1, {0, 3, 1, 1, 3});
    cut.resize(cut.size() - 2);
    game.writeFile("Replay/Case.rpy", cut);
    const ReplayToolRun c = runReplayTool(quoted(game.path("Replay/Case.rpy")));
    EXPECT_EQ(c.exitCode, 3) << c.out;
    EXPECT_NE(c.out.find("damaged replay: the body ends inside a triple"), std::string::npos) << c.out;
}

// A replay without any input (the 84 bytes of its header) has run out of input from its start: a minute of
// play later the tool stops with the status of input that ran out, whether the play would have ended later
// (stage type 1 loses its last life after more than a minute) or never (the extra boss). A boss challenge
// prints its own score, the one its HUD shows, on a line of its own; a story play has none.
TEST_F(ReplayTool, AReplayWithoutInputRunsAMinuteFromItsStart) {
    struct Case {
        int type;
        std::vector<std::pair<int, int>> header;
        const char* challengeScore;
    };
    const Case cases[] = {
        {1, {}, ""},
        {22,
         {{10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 1}, {15, 2}, {16, 1}, {17, 2}, {18, 1}, {19, 2}},
         "100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string file = replayFile(c.type, {}, c.header);
        ASSERT_EQ(file.size(), 84u);
        game.writeFile("Replay/Case.rpy", file);
        const ReplayToolRun r = runReplayTool(quoted(game.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 7) << r.out;
        EXPECT_EQ(r.field("end"), "end of input") << r.out;
        EXPECT_EQ(r.field("frames"), "3600") << r.out;
        EXPECT_NE(
            r.out.find("the input ran out before the play ended (a minute of play, with no input at all)"),
            std::string::npos)
            << r.out;
        EXPECT_FALSE(r.field("score").empty()) << r.out;  // the score line keeps its place
        EXPECT_EQ(r.field("challenge-score"), c.challengeScore) << r.out;
    }
}

// A pad setting the option screen never writes (every row on bit 0, the skip row on the pause row's button)
// neither ends a fast-forwarded playback nor makes it a clear: the game reads such rows as their defaults,
// and the tool plays with the default buttons whatever the folder holds. A playback the pause row ends is
// left, never cleared.
TEST_F(ReplayTool, APadSettingTheGameNeverWritesLeavesThePlaybackAsItIs) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    game.writeFile("Replay/Case.rpy", bytes.str());
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const ReplayToolRun plain = runReplayTool(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    ASSERT_EQ(plain.field("end"), "game over") << plain.out;
    const auto words = [](std::vector<std::int32_t> v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    };
    const std::string pads[] = {std::string(24, '\0'), words({600, 5, 4, 11, 7, 7})};
    for (const std::string& pad : pads) {
        SCOPED_TRACE(::testing::PrintToString(pad));
        game.writeFile("SAVEDATA/PadConfig.svd", pad);
        const ReplayToolRun r = runReplayTool(replay);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out, plain.out);
        // The game's own playback, fast-forwarded by the skip row all the way.
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        const auto played = playBack(program, "Replay\\Case.rpy");
        ASSERT_TRUE(played);
        EXPECT_EQ(played->end, PlayEnd::GameOver);
        EXPECT_EQ(r.field("frames"), std::to_string(played->updates));
        EXPECT_EQ(r.field("hash"), hex64(played->finalHash.combined()));
    }
    // The pause button held on the pad ends the playback at once: back to the replay list, but no clear.
    HeadlessProgram program(game.root());
    ASSERT_TRUE(program.started());
    PlaybackOptions o;
    o.eachFrame = [&program](int frame) { program.kit().setPad(1, frame >= 100 ? 1 << 7 : 0); };
    const auto left = playBack(program, "Replay\\Case.rpy", o);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->end, PlayEnd::Left);
    EXPECT_LT(left->updates, 500);
    EXPECT_STREQ(playEndName(left->end), "left");
}

// Every file and folder under root with its size and contents' hash, in order: what a run must leave alone.
std::string folderState(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string line = fs::relative(it->path(), root, ec).string();
        if (it->is_symlink(ec)) {
            it.disable_recursion_pending();
            line += " -> " + fs::read_symlink(it->path(), ec).string();
        } else if (it->is_regular_file(ec)) {
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            line += " " + std::to_string(std::hash<std::string>{}(bytes.str()));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Plays recorded in a real window on the stand-in data (tests/play/fixtures, recorded by an older build,
// before the recording wrote the frame at which a play ended): a game over after a talk tapped through,
// and two plays whose last seconds before the game over held no key. Each plays to its game over and the live
// score, in the replay list's playback and in the tool, and the tool writes nothing into the folder.
TEST_F(ReplayTool, PlaysRecordedInAWindowPlayBackToTheirLiveEnd) {
    struct Case {
        const char* file;
        std::uint64_t liveScore;
    };
    const Case cases[] = {
        {"talk-taps.rpy", 216925},
        {"idle-tail-1.rpy", 811292},
        {"idle-tail-2.rpy", 1342020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/" + c.file,
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty());
        game.writeFile(std::string("Replay/") + c.file, bytes.str());
        {
            HeadlessProgram program(game.root());
            ASSERT_TRUE(program.started());
            const auto played = playBack(program, std::string("Replay\\") + c.file);
            ASSERT_TRUE(played);
            EXPECT_EQ(played->end, PlayEnd::GameOver);
            EXPECT_EQ(played->score, c.liveScore);
        }
        const std::string before = folderState(game.root());
        const ReplayToolRun r = runReplayTool(quoted(game.path(std::string("Replay/") + c.file)));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.field("end"), "game over") << r.out;
        EXPECT_EQ(r.field("score"), std::to_string(c.liveScore)) << r.out;
        EXPECT_EQ(folderState(game.root()), before);
    }
}

// A folder whose game data the game itself reports damaged or incomplete is refused with the game's message:
// an archive cut short, of random bytes, with a bad magic, or missing, beside the fonts and text tables.
TEST_F(ReplayTool, RefusesADamagedOrIncompleteGameFolderWithTheGamesMessage) {
    namespace fs = std::filesystem;
    const std::string data = StandInFolder::sharedData();
    std::string archive;
    {
        TempGame packed(false);
        const std::string cmd = std::string(VELMORA_BINARY_DIR) + "/tools/archive/velmora-archive pack '" +
                                data + "/GAMEDATA' '" + packed.path("GAMEDATA.dat") + "' --quiet";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(packed.path("GAMEDATA.dat"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        archive = bytes.str();
    }
    ASSERT_GT(archive.size(), 1000u);
    std::string random(archive.size(), '\0');
    std::uint32_t x = 12345;
    for (char& ch : random) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    std::string badMagic = archive;
    badMagic[0] = static_cast<char>(badMagic[0] ^ 0x5a);
    struct Case {
        const char* what;
        std::string archive;  // empty: none
        bool folder = true;   // the GAMEDATA folder of fonts and text tables beside it
    };
    const Case cases[] = {
        {"cut short", archive.substr(0, archive.size() / 2)},
        {"random bytes", random},
        {"a bad magic", badMagic},
        {"missing", ""},
        {"whole, but without the GAMEDATA folder of fonts and text tables", archive, false},
    };
    game.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame folder(false);
        if (c.folder) {
            ASSERT_EQ(StandInFolder::linkLooseFiles(folder.root()), "");
        }
        std::error_code ec;
        fs::copy_file(fs::path(data) / "Config.cfg", folder.path("Config.cfg"), ec);
        ASSERT_FALSE(ec) << ec.message();
        if (!c.archive.empty()) folder.writeFile("GAMEDATA.dat", c.archive);
        const std::string before = folderState(folder.root());
        const ReplayToolRun r =
            runReplayTool("--folder " + quoted(folder.root()) + " " + quoted(game.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 6) << r.out;
        EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
        EXPECT_EQ(r.field("frames"), "") << r.out;
        EXPECT_EQ(folderState(folder.root()), before);
        // The messages name the folder checked, never the scratch folder played in.
        EXPECT_EQ(r.out.find((fs::temp_directory_path() / "replayrun-").string()), std::string::npos)
            << r.out;
        if (!c.folder) {
            EXPECT_NE(r.out.find("could not be loaded from\n" + folder.root() + "."), std::string::npos)
                << r.out;
        }
    }
}

// A "Config.cfg" that is not a file the game can read (a named pipe no one writes into, a link to a device
// that never ends, a folder, a link to nothing) ends the run within seconds with the game's own message,
// where its start-up once waited for ever on the pipe and read the device until memory ran out, and a link
// to nothing was "not a game folder".
TEST_F(ReplayTool, AConfigFileThatIsNotAPlainFileEndsTheRunWithTheGamesMessage) {
    namespace fs = std::filesystem;
    const std::string data = StandInFolder::sharedData();
    game.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    for (OddFile kind :
         {OddFile::NamedPipe, OddFile::LinkToDevice, OddFile::Folder, OddFile::LinkToNothing}) {
        SCOPED_TRACE(oddFileName(kind));
        TempGame folder(false);
        std::error_code ec;
        fs::create_directory_symlink(fs::path(data) / "GAMEDATA", folder.path("GAMEDATA"), ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_EQ(makeOddFile(kind, folder.path("Config.cfg")), "");
        const ReplayToolRun r = runReplayToolAfter(
            "timeout 60", "--folder " + quoted(folder.root()) + " " + quoted(game.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 6) << r.out;  // 124: still waiting when timeout stopped it
        EXPECT_NE(r.out.find("The configuration file cannot be read: Config.cfg in\n" + folder.root()),
                  std::string::npos)
            << r.out;
    }
}

// A save file the game cannot read (a link to nothing, a folder in its place; for a player without the
// right, a file it may not read or a SAVEDATA folder it may not list) reads in the tool as the game reads it:
// the play goes on as the game's own playback in the same folder plays it, and the folder is left as it was.
TEST_F(ReplayTool, ASaveFileTheGameCannotReadReadsAsTheGameReadsIt) {
    namespace fs = std::filesystem;
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    game.writeFile("Replay/Case.rpy", bytes.str());
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const std::string saves = game.path("SAVEDATA");
    std::error_code ec;
    const auto freshSaves = [&] {
        fs::remove_all(saves, ec);
        HeadlessProgram boot(game.root());  // the save files as a first start makes them
        return boot.started();
    };
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const std::string& path)> make;  // in place of the file
    };
    const Case cases[] = {
        {"a link to nothing", "System.svd",
         [&](const std::string& path) { fs::create_symlink(game.path("nothing"), path, ec); }},
        {"a folder", "Score.svd", [&](const std::string& path) { fs::create_directory(path, ec); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(freshSaves());
        fs::remove(saves + "/" + c.file, ec);
        c.make(saves + "/" + c.file);
        ASSERT_FALSE(ec) << ec.message();
        const std::string before = folderState(game.root());
        const ReplayToolRun r = runReplayTool(replay);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(folderState(game.root()), before);
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        const auto played = playBack(program, "Replay\\Case.rpy");
        ASSERT_TRUE(played);
        EXPECT_EQ(r.field("end"), "game over") << r.out;
        EXPECT_EQ(r.field("frames"), std::to_string(played->updates)) << r.out;
        EXPECT_EQ(r.field("hash"), hex64(played->finalHash.combined())) << r.out;
    }

    // What a player without the right cannot read: root reads every file, so as root the tool runs as an
    // unprivileged user, on a folder made theirs.
    ASSERT_TRUE(freshSaves());
    std::string as;
    if (::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        ASSERT_EQ(::chmod(game.root().c_str(), 0755), 0);  // mkdtemp's folder is its owner's alone
        for (const auto& e : fs::recursive_directory_iterator(saves))
            ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(saves.c_str(), kNobody, kNobody), 0);
        as = "--reuid=65534 --regid=65534 --clear-groups '" + std::string(VELMORA_BINARY_DIR) +
             "/tools/replayrun/replayrun' ";
    }
    const auto run = [&] {
        return as.empty() ? runReplayTool(replay) : runReplayToolAt("/usr/bin/setpriv", as + replay);
    };
    const ReplayToolRun readable = run();
    if (readable.exitCode != 0 && !as.empty()) {
        GTEST_SKIP() << "the unprivileged user cannot run the tool here: " << readable.out;
    }
    ASSERT_EQ(readable.exitCode, 0) << readable.out;
    // An empty Score.svd and one that cannot be read both give a hi-score of 0: the play is the same.
    ASSERT_EQ(::chmod((saves + "/Score.svd").c_str(), 0200), 0);
    const ReplayToolRun unreadable = run();
    EXPECT_EQ(unreadable.exitCode, 0) << unreadable.out;
    EXPECT_EQ(unreadable.out, readable.out);
    ASSERT_EQ(::chmod((saves + "/Score.svd").c_str(), 0600), 0);
    // Its save files found by their names, as the game finds them in a folder it may not list.
    ASSERT_EQ(::chmod(saves.c_str(), 0300), 0);
    const ReplayToolRun unlisted = run();
    ASSERT_EQ(::chmod(saves.c_str(), 0755), 0);
    EXPECT_EQ(unlisted.exitCode, 0) << unlisted.out;
    EXPECT_EQ(unlisted.out, readable.out);
}

// A GAMEDATA.dat that is not a file the game can read ends the run with the game's own message, which names
// it and the kinds, with or without the fonts and text tables of a GAMEDATA folder beside it; a link to
// nothing there is the game's to name too, not "not a game folder".
TEST_F(ReplayTool, AGameArchiveThatIsNotAFileEndsTheRunWithTheGamesMessage) {
    namespace fs = std::filesystem;
    const std::string data = StandInFolder::sharedData();
    game.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    for (OddFile kind :
         {OddFile::NamedPipe, OddFile::LinkToDevice, OddFile::Folder, OddFile::LinkToNothing}) {
        for (bool looseFiles : {false, true}) {
            SCOPED_TRACE(std::string(oddFileName(kind)) +
                         (looseFiles ? " beside the fonts and text tables" : ""));
            TempGame folder(false);
            if (looseFiles) {
                ASSERT_EQ(StandInFolder::linkLooseFiles(folder.root()), "");
            }
            std::error_code ec;
            fs::copy_file(fs::path(data) / "Config.cfg", folder.path("Config.cfg"), ec);
            ASSERT_FALSE(ec) << ec.message();
            ASSERT_EQ(makeOddFile(kind, folder.path("GAMEDATA.dat")), "");
            const ReplayToolRun r =
                runReplayToolAfter("timeout 60", "--folder " + quoted(folder.root()) + " " +
                                                     quoted(game.path("Replay/Case.rpy")));
            EXPECT_EQ(r.exitCode, 6) << r.out;
            EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("GAMEDATA.dat cannot be read: GAMEDATA.dat in\n" + folder.root() +
                                 "\nis not a file the game can read"),
                      std::string::npos)
                << r.out;
        }
    }
}

// The game finds the files of its folder in any letter case, Config.cfg and GAMEDATA among them, and plays
// from a folder whose files are spelt so; the tool finds them by the game's own lookup and plays it as the
// game does, where it refused it, "not a game folder" (status 6). An archive so spelt is the game's to read:
// one of no game is named in the game's message.
TEST_F(ReplayTool, AGameFolderWhoseFilesAreSpeltInAnotherLetterCaseIsPlayed) {
    namespace fs = std::filesystem;
    const std::string data = StandInFolder::sharedData();
    game.writeFile("Replay/Case.rpy",
                   readHostFile(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy"));
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const ReplayToolRun plain = runReplayTool(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    struct Case {
        const char* what;
        const char* config;
        const char* dataFolder;  // the shared GAMEDATA, linked under this name
        const char* archive;     // bytes of no archive under this name, where there is no folder
    };
    const Case cases[] = {
        {"in lower case", "config.cfg", "gamedata", nullptr},
        {"in upper and mixed case", "CONFIG.CFG", "GameData", nullptr},
        {"an archive in mixed case", "Config.CFG", nullptr, "gamedata.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame folder(false);
        std::error_code ec;
        fs::copy_file(fs::path(data) / "Config.cfg", folder.path(c.config), ec);
        ASSERT_FALSE(ec) << ec.message();
        if (c.dataFolder)
            fs::create_directory_symlink(fs::path(data) / "GAMEDATA", folder.path(c.dataFolder), ec);
        ASSERT_FALSE(ec) << ec.message();
        if (c.archive) folder.writeFile(c.archive, std::string(4096, 'x'));
        const ReplayToolRun r = runReplayTool("--folder " + quoted(folder.root()) + " " + replay);
        EXPECT_EQ(r.out.find("not a game folder"), std::string::npos) << r.out;
        if (c.archive) {
            EXPECT_EQ(r.exitCode, 6) << r.out;
            EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_EQ(r.out, plain.out);
        }
    }
}

}  // namespace
