// The replay tool's scratch folder (a folder of the temporary folder that links the game data and holds what
// the game reads of the save files): a save file far larger than what the game reads of it is copied only as
// far as the game reads it, and no run leaves its scratch folder behind, however it ends, stopped by a
// signal, crashed or short of memory; nor does a run stopped by a signal leave a trace it was writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/input_manager.h"
#include "play/headless_program.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"
#include "support/text_columns.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// A run the test leaves early (an assertion that fails) is not left running, nor stopped: killed and reaped,
// unless the test reaped it (its pid set to -1).
class ReapedOnLeaving {
  public:
    explicit ReapedOnLeaving(pid_t& pid) : pid_(pid) {}
    ~ReapedOnLeaving() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ReapedOnLeaving(const ReapedOnLeaving&) = delete;
    ReapedOnLeaving& operator=(const ReapedOnLeaving&) = delete;

  private:
    pid_t& pid_;
};

// The names in a folder.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    return out;
}

class ReplayToolScratch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready()) << game.error();
        game.writeFile("Replay/Case.rpy",
                       readHostFile(std::string(VELMORA_SOURCE_DIR) + "/tests/play/fixtures/talk-taps.rpy"));
    }
    // The tool's temporary folder: what each run leaves there shows.
    std::string tmpdir() const { return temp.root(); }
    // A replay that plays for a long time, made with the tool's options for it: the ship made tough, input
    // far ahead.
    std::string longReplay() {
        std::vector<std::int32_t> rows;
        for (std::int32_t f = 0; f <= 200000000; f += 10000) rows.insert(rows.end(), {f, RowSlow, 1});
        game.writeFile("Replay/Long.rpy", replayFile(1, rows));
        return game.path("Replay/Long.rpy");
    }
    static std::vector<std::string> longPlay(const std::string& replay) {
        return {"--tough-pilot", "--max-frames", "100000000", replay};
    }
    // Waits until `done` holds. False when the run ended first (its status in `status`, not 0) or after a
    // minute.
    static bool waitUntil(pid_t pid, int& status, const std::function<bool()>& done) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) return true;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                if (status == 0) status = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits until the run's scratch folder is made whole (the replay is copied into it, its last step).
    bool waitForScratch(pid_t pid, int& status) {
        return waitUntil(pid, status, [&] {
            for (const std::string& e : entries(tmpdir()))
                if (fs::exists(fs::path(tmpdir()) / e / "replayrun-playback.rpy")) return true;
            return false;
        });
    }

    StandInFolder game;
    TempGame temp{false};
};

// Save files of 8 GiB (sparse: they take no room), where the game reads a few entries, and a recording and a
// file the game does not keep as large: the tool plays as it plays with the files as the game writes them,
// within a gigabyte of memory, and leaves neither its scratch folder nor a change to them. (Read whole, the
// first of them ran out of memory and left the scratch folder.)
TEST_F(ReplayToolScratch, ASaveFileFarLargerThanWhatTheGameReadsIsCopiedOnlyAsFarAsItReads) {
    {
        HeadlessProgram boot(game.root());  // the save files as a first start makes them
        ASSERT_TRUE(boot.started());
    }
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const ReplayToolRun plain = runReplayTool(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    constexpr off_t kLarge = off_t{8} << 30;
    struct Grown {
        const char* name;
        std::string head;  // what the game reads of it, kept as it was
    };
    std::vector<Grown> grown;
    for (const char* name : {"Spells.svd", "Score.svd", "Flags.svd", "Replay.svd", "Notes.bin"}) {
        const std::string path = game.path(std::string("SAVEDATA/") + name);
        grown.push_back({name, readHostFile(path)});
        if (!fs::exists(path)) game.writeFile(std::string("SAVEDATA/") + name, "notes");
        ASSERT_EQ(::truncate(path.c_str(), kLarge), 0) << name;
    }
    const ReplayToolRun r = runReplayToolAfter("ulimit -v 1048576; TMPDIR=" + quoted(tmpdir()), replay);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, plain.out);
    EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
    for (const Grown& g : grown) {
        SCOPED_TRACE(g.name);
        const std::string path = game.path(std::string("SAVEDATA/") + g.name);
        EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(kLarge));
        if (g.head.empty()) continue;
        std::string head(g.head.size(), '\0');
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(f);
        EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
        std::fclose(f);
        EXPECT_EQ(head, g.head);
    }
}

// A replay file of 3 GiB whose head is a whole replay (sparse: it takes no room) is refused by its size with
// the status of a damaged replay, before the tool reads it whole or copies it: it was copied whole into the
// scratch folder before it played (46 s and 3 GB written). Here the tool may write no file past 64 MiB and
// use a gigabyte of address space, and its temporary folder is left empty.
TEST_F(ReplayToolScratch, AReplayLargerThanAnyTheGameWritesIsRefusedBeforeItIsCopied) {
    const std::string replay = game.path("Replay/Case.rpy");
    ASSERT_EQ(::truncate(replay.c_str(), off_t{3} << 30), 0);
    const ReplayToolRun r = runReplayToolAfter(
        "ulimit -f 65536; ulimit -v 1048576; TMPDIR=" + quoted(tmpdir()) + " timeout 60", quoted(replay));
    EXPECT_EQ(r.exitCode, 3) << r.out;  // 6: its copy cut by the limit on what it writes; 124: the timeout
    EXPECT_NE(r.out.find("replayrun: " + replay +
                         ": damaged replay: too large to be a replay the game wrote (3221225472 bytes, "
                         "268435456 at most)"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.field("frames"), "") << r.out;
    EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
}

// However a run ends after its scratch folder is made, it removes the folder: a play to its end, a trace
// that cannot be written, the frame limit, game data the game reports damaged.
TEST_F(ReplayToolScratch, NoEndOfARunLeavesItsScratchFolder) {
    const std::string data = StandInFolder::sharedData();
    TempGame damaged(false);  // the fonts and text tables beside an archive of no game
    ASSERT_EQ(StandInFolder::linkLooseFiles(damaged.root()), "");
    std::error_code ec;
    fs::copy_file(fs::path(data) / "Config.cfg", damaged.path("Config.cfg"), ec);
    ASSERT_FALSE(ec) << ec.message();
    damaged.writeFile("GAMEDATA.dat", std::string(4096, 'x'));
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    struct Case {
        const char* what;
        std::string args;
        int exitCode;
    };
    const Case cases[] = {
        {"played to its end", replay, 0},
        {"a trace that cannot be written",
         "--trace " + quoted(game.path("no-such-folder/run.trace")) + " " + replay, 2},
        {"the frame limit", "--max-frames 50 " + replay, 4},
        {"damaged game data", "--folder " + quoted(damaged.root()) + " " + replay, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayToolRun r = runReplayToolAfter("TMPDIR=" + quoted(tmpdir()), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
    }
}

// The line a run ends with when an error of the system stops it spells the paths it names, as every other
// line of the tool does: a filesystem error's text holds them, and a game folder named with ESC ] 0 ; ... BEL
// set the terminal's title there, a line end split the line in two. Here the folder the tool is started in is
// removed first and the game folder named from it ("../NAME"): the folder is found, but no path in it can be
// made whole. The run's scratch folder goes too, where the error left it behind.
TEST_F(ReplayToolScratch, AnErrorOfTheSystemIsSaidSpeltAndLeavesNoScratchFolder) {
    struct Case {
        const char* what;
        std::string name, spelt;
    };
    const Case cases[] = {
        {"a title", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"a line end", "two\nlines", "two\\x0Alines"},
        {"a lone 0x9B",
         "c1\x9B"
         "2J",
         "c1\\x9B2J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.writeFile(c.name + "/Config.cfg", "");
        work.makeFolder(c.name + "/GAMEDATA");
        work.makeFolder("gone");
        const std::string gone = quoted(work.path("gone"));
        const ReplayToolRun r = runReplayToolAfter(
            "cd " + gone + " && rmdir " + gone + " && TMPDIR=" + quoted(tmpdir()),
            "--folder " + quoted("../" + c.name) + " " + quoted(game.path("Replay/Case.rpy")));
        // Printed escaped here too, should a test fail.
        const std::string out = ::testing::PrintToString(r.out);
        EXPECT_EQ(r.exitCode, 9) << out;
        EXPECT_FALSE(holdsControlBytes(r.out)) << out;
        EXPECT_EQ(linesOf(r.out).size(), 1u) << out;
        EXPECT_TRUE(r.out.starts_with("replayrun: cannot go on: ")) << out;
        EXPECT_NE(r.out.find("../" + c.spelt + "/"), std::string::npos) << out;
        EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
    }
}

// TMPDIR naming a file or nothing is passed over for the system's temporary folder: the scratch folder was
// made in the current folder, and where that could not be (here it is removed first) the run ended with
// status 6, "cannot make a scratch folder to play in, in  (No such file or directory)", naming no folder.
TEST_F(ReplayToolScratch, ATemporaryFolderThatIsNoFolderIsPassedOverForTheSystemsOwn) {
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const ReplayToolRun plain = runReplayTool(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    temp.writeFile("a-file", "not a folder");
    struct Case {
        const char* what;
        std::string tmpdir;
    };
    const Case cases[] = {
        {"a file", temp.path("a-file")},
        {"a folder that is not there", temp.path("missing")},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.makeFolder("gone");
        const std::string gone = quoted(work.path("gone"));
        const ReplayToolRun r =
            runReplayToolAfter("cd " + gone + " && rmdir " + gone + " && TMPDIR=" + quoted(c.tmpdir), replay);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(entries(tmpdir()), std::vector<std::string>{"a-file"});
    }
}

// Under a memory limit, however tight, the tool either does its work or says it cannot: its usage is printed
// whenever the program loads at all (its play's memory is taken when it plays, not as its statics are made:
// they once died before main with an uncaught exception), and a play ends as it ends without a limit, with
// status 9 and its message when memory runs out, or by a crash's signal in a library, never leaving its
// scratch folder behind.
TEST_F(ReplayToolScratch, UnderAnyMemoryLimitTheToolDoesItsWorkOrSaysItCannot) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "an address-sanitized tool reserves its shadow memory first and cannot start under a limit";
#endif
    const std::string replay = quoted(game.path("Replay/Case.rpy"));
    const ReplayToolRun plain = runReplayTool(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    const auto loaderFailed = [](const ReplayToolRun& r) {
        return r.exitCode == 127 && r.out.find("error while loading shared libraries") != std::string::npos;
    };
    for (int kib = 64 * 1024; kib >= 8 * 1024; kib -= 1536) {
        SCOPED_TRACE(std::to_string(kib) + " KiB");
        const std::string limit = "ulimit -c 0; ulimit -v " + std::to_string(kib) + ";";
        const ReplayToolRun help = runReplayToolAfter(limit, "--help");
        EXPECT_TRUE(help.exitCode == 0 || loaderFailed(help)) << help.exitCode << ": " << help.out;
        const ReplayToolRun r = runReplayToolAfter(limit + " TMPDIR=" + quoted(tmpdir()), replay);
        EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << r.out;
        const bool played = r.exitCode == 0 && r.out == plain.out;
        const bool outOfMemory = r.exitCode == 9 && r.out.find("out of memory") != std::string::npos;
        const bool crashed = r.exitCode == -1 || r.exitCode > 128;
        EXPECT_TRUE(played || outOfMemory || crashed || loaderFailed(r)) << r.exitCode << ": " << r.out;
        EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
    }
}

// The shipped replayrun started with `args`, its temporary folder `tmpdir`, its output thrown away.
pid_t startTool(const std::vector<std::string>& args, const std::string& tmpdir) {
    std::vector<std::string> env = {"TMPDIR=" + tmpdir};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    std::vector<std::string> argv = {replayToolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (std::string& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argp = pointers(argv), envp = pointers(env);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &files, nullptr, argp.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// A run stopped by Ctrl+C (SIGINT) or SIGTERM, or by a crash's signal, removes its scratch folder, then ends
// as the signal ends a process: in the middle of its play (a long one), and as its start-up begins (held
// there with SIGSTOP the moment its scratch folder is whole, signalled, then let go on). The game data the
// scratch folder linked is left alone.
TEST_F(ReplayToolScratch, ARunStoppedByASignalRemovesItsScratchFolderAndEndsAsTheSignalWould) {
    const std::string replay = longReplay();
    const std::string data = StandInFolder::sharedData();
    const std::size_t dataEntries = entries(data + "/GAMEDATA").size();
    ASSERT_GT(dataEntries, 0u);

    struct Case {
        const char* what;
        int signal;
        bool playing;  // let the play start before the signal (its boot takes some milliseconds)
    };
    const std::vector<std::string> play = longPlay(replay);
    const Case cases[] = {
        {"Ctrl+C in the play", SIGINT, true},
        {"SIGTERM in the play", SIGTERM, true},
        {"SIGTERM at start-up", SIGTERM, false},
        // The signals of a crash (a library's own, under a tight memory limit, among them).
        {"SIGSEGV in the play", SIGSEGV, true},
        {"SIGBUS in the play", SIGBUS, true},
        {"SIGFPE in the play", SIGFPE, true},
        {"SIGILL at start-up", SIGILL, false},
        {"SIGABRT in the play", SIGABRT, true},
    };
    // A crash's core file is not wanted here.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pid_t pid = startTool(play, tmpdir());
        ASSERT_GT(pid, 0);
        const ReapedOnLeaving reap(pid);
        int status = 0;
        const bool made = waitForScratch(pid, status);
        bool ended = !made && status != 0;
        if (made && !c.playing) {
            ::kill(pid, SIGSTOP);
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ended = !WIFSTOPPED(status);
        }
        if (made && c.playing) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ended = ended || ::waitpid(pid, &status, WNOHANG) == pid;
        if (ended) pid = -1;
        ASSERT_FALSE(ended) << "the run ended by itself, status " << status;
        ASSERT_TRUE(made);
        ::kill(pid, c.signal);
        if (!c.playing) ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
        EXPECT_EQ(entries(data + "/GAMEDATA").size(), dataEntries);
    }
}

// A signal that comes again while the first one's removal runs (timeout(1) sends its signal to the run and
// then to its process group) waits for it: here SIGTERM is sent over and over until the run has ended. (Had
// the first put the signal's own action back on entry, the next would end the tool at once, its folder left.)
TEST_F(ReplayToolScratch, ASignalSentAgainWaitsForTheFirstOnesRemoval) {
    const std::vector<std::string> play = longPlay(longReplay());
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        const pid_t pid = startTool(play, tmpdir());
        ASSERT_GT(pid, 0);
        int status = 0;
        const bool made = waitForScratch(pid, status);
        bool ended = !made && status != 0;
        for (int i = 0; i < 1000000 && !ended; ++i) {
            ::kill(pid, SIGTERM);
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        }
        if (!ended) ::kill(pid, SIGKILL);
        if (!ended) ::waitpid(pid, &status, 0);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(made);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_TRUE(entries(tmpdir()).empty()) << ::testing::PrintToString(entries(tmpdir()));
    }
}

// A run stopped by a signal as it plays with --trace leaves the file it was to write as it was, an old trace
// there whole, and nothing beside it; it ends as the signal ends a process. The trace was opened with
// fopen("w") before the play: a run stopped by Ctrl+C left an empty file where a whole trace had been (one of
// 1.97 GB lost so). The signal comes once the run has made the file it writes its trace into, right before
// its play (or has emptied the old trace, as it did then).
TEST_F(ReplayToolScratch, ARunStoppedByASignalLeavesTheTraceItWasToWriteAsItWas) {
    const std::string replay = longReplay();
    const std::string old = "velmora play trace, hash version 3\n0 an earlier play's\ncut 0\n";
    struct Case {
        const char* what;
        int signal;
    };
    const Case cases[] = {{"Ctrl+C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame traces(false);
        traces.writeFile("run.trace", old);
        std::vector<std::string> args = {"--trace", traces.path("run.trace")};
        for (const std::string& a : longPlay(replay)) args.push_back(a);
        pid_t pid = startTool(args, tmpdir());
        ASSERT_GT(pid, 0);
        const ReapedOnLeaving reap(pid);
        int status = 0;
        const bool playing = waitUntil(pid, status, [&] {
            return entries(traces.root()).size() > 1 || readHostFile(traces.path("run.trace")) != old;
        });
        if (!playing && status != 0) pid = -1;
        ASSERT_TRUE(playing) << "the run made no trace to write, status " << status;
        ::kill(pid, c.signal);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(entries(traces.root()), std::vector<std::string>{"run.trace"});
        const std::string left = readHostFile(traces.path("run.trace"));
        EXPECT_TRUE(left == old) << "the old trace is not as it was: " << left.size() << " bytes";
    }
}

}  // namespace
