// Every shipped tool answers --help with its usage (status 0, nothing written) and refuses an option it does
// not know with its usage and status 2, rather than taking it for a folder or a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"
#include "support/text_columns.h"
#include "support/tool_limits.h"

namespace {
namespace fs = std::filesystem;

TEST(Tools, AnswerHelpWithTheirUsageAndRefuseOptionsTheyDoNotKnow) {
    struct Tool {
        const char* path;     // under build/tools
        const char* unknown;  // a command line with an option the tool does not know
    };
    const Tool tools[] = {
        {"replayrun/replayrun", "--fast Replay1.rpy"},
        {"standin/velmora-standin", "--quick"},
        {"standin/velmora-standin", "game --forse"},
        {"archive/velmora-archive", "pack --level GAMEDATA.dat"},
        {"archive/velmora-archive", "pack GAMEDATA GAMEDATA.dat --fast"},
        {"modelgen/velmora-modelgen", "cube --size"},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.path);
        TempGame folder(false);
        for (const char* help : {"--help", "-h"}) {
            const ReplayToolRun h = runBuiltTool(folder.root(), t.path, help);
            EXPECT_EQ(h.exitCode, 0) << h.out;
            EXPECT_NE(h.out.find("usage:"), std::string::npos) << h.out;
        }
        const ReplayToolRun u = runBuiltTool(folder.root(), t.path, t.unknown);
        EXPECT_EQ(u.exitCode, 2) << u.out;
        EXPECT_NE(u.out.find("usage:"), std::string::npos) << u.out;
        // Nothing was made of the arguments: no folder or file named after them.
        EXPECT_TRUE(std::filesystem::is_empty(folder.root())) << u.out;
    }
}

// The stand-in generator that cannot make every file names them and fails, and leaves its data marked as a
// run cut short, so the next run makes them: it exited 0 and marked the data finished, the next run called it
// up to date and the files stayed missing, listed only in GAMEDATA/standin-missing.txt. Here a folder stands
// where a shader goes.
TEST(Tools, StandInThatCannotMakeEveryFileSaysWhichFailsAndMakesThemNextRun) {
    const std::string cutShort = "velmora stand-in data (being written)";
    TempGame folder(false);
    folder.writeFile("GAMEDATA/standin.stamp", cutShort);  // as a run cut short leaves it
    folder.makeFolder("GAMEDATA/shader/Ripple.pso");
    const std::string args = quoted(folder.root());
    const ReplayToolRun failed = runBuiltTool(folder.root(), "standin/velmora-standin", args);
    EXPECT_EQ(failed.exitCode, 1) << failed.out;
    EXPECT_NE(failed.out.find("velmora-standin: 1 file could not be made in " + folder.root() +
                              " (listed in GAMEDATA/standin-missing.txt); the next run makes it again:\n"
                              "  GAMEDATA/shader/Ripple.pso (not made: Is a directory)\n"),
              std::string::npos)
        << failed.out;
    EXPECT_EQ(folder.readFile("GAMEDATA/standin.stamp"), cutShort);
    EXPECT_NE(folder.readFile("GAMEDATA/standin-missing.txt")
                  .find("GAMEDATA/shader/Ripple.pso (not made: Is a directory)"),
              std::string::npos);
    EXPECT_FALSE(folder.readFile("GAMEDATA/shader/Mosaic.pso").empty());

    std::filesystem::remove_all(folder.path("GAMEDATA/shader/Ripple.pso"));
    const ReplayToolRun again = runBuiltTool(folder.root(), "standin/velmora-standin", args);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.out.find("up to date"), std::string::npos) << again.out;
    EXPECT_FALSE(folder.readFile("GAMEDATA/shader/Ripple.pso").empty());
    const std::string stamp = folder.readFile("GAMEDATA/standin.stamp");
    EXPECT_TRUE(stamp.starts_with("velmora stand-in data ") && stamp != cutShort) << stamp;
    const ReplayToolRun upToDate = runBuiltTool(folder.root(), "standin/velmora-standin", args);
    EXPECT_EQ(upToDate.exitCode, 0) << upToDate.out;
    EXPECT_NE(upToDate.out.find("is up to date"), std::string::npos) << upToDate.out;
}

// The stand-in data as a run that had room writes it: the shared data's files, less the mark of the tests.
std::map<std::string, std::string> cleanStandInData() {
    std::map<std::string, std::string> files = filesIn(StandInFolder::sharedData());
    files.erase(".written");
    return files;
}

// The names of two lists of files that are not in both with the same bytes.
std::string namesThatDiffer(const std::map<std::string, std::string>& a,
                            const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (b.count(name) == 0 || b.at(name) != bytes) names += " " + name;
    for (const auto& [name, bytes] : b)
        if (a.count(name) == 0) names += " " + name;
    return names;
}

// A file the generator cannot write whole is named with the system's reason, with every other such file, and
// none of them is left under its name; the run fails with status 1 and the next run with room makes them,
// leaving the folder as a run that had room does. A small file that met a full disk failed only at its close,
// which was never judged: it was left empty and not named (Config.cfg and the two shaders), and the next run
// called the data finished with Config.cfg still empty, as it writes that file only where none is. A file
// whose bytes the disk lost after every write went through, said only by its fsync, was left under its name
// and the data called finished. The list of what is missing is named where it could be written, and finished
// data holds none. The writes fail past the largest file the tool may write (a file size limit, which it
// takes as an error, not a signal that ends it), and on a small file system that fills up (a tmpfs mount,
// which only root may make), given room afterwards; the fsync or the close of one file fails through a
// library loaded into the tool.
TEST(Tools, StandInThatCannotWriteFilesWholeNamesEachAndMakesThemNextRun) {
    const std::string cutShort = "velmora stand-in data (being written)";
    const std::string missingList = "GAMEDATA/standin-missing.txt";
    const std::map<std::string, std::string> clean = cleanStandInData();
    ASSERT_TRUE(clean.count("Config.cfg") && clean.count("GAMEDATA/standin.stamp"));
    EXPECT_EQ(clean.count(missingList), 0u) << "a run that made every file keeps a list of none";
    struct Case {
        const char* what;
        std::size_t largestFile;  // bytes the tool may write into a file (prlimit); 0: no limit
        std::size_t fileSystem;   // the game folder a tmpfs of this many bytes; 0: none
        const char* failingCall;  // "fsync" or "close" fails on `only` alone; nullptr: none
        const char* only;         // the one file that fails, where a call fails
        const char* reason;       // the system's, with which each file is named
    };
    const Case cases[] = {
        {"files past the largest file it may write", 600, 0, nullptr, nullptr, "File too large"},
        {"a file system that fills up", 0, 8 << 20, nullptr, nullptr, "No space left on device"},
        {"a shader whose fsync fails", 0, 0, "fsync", "GAMEDATA/shader/Ripple.pso", "Input/output error"},
        {"Config.cfg whose close fails", 0, 0, "close", "Config.cfg", "Input/output error"},
    };
    const std::string tool = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame folder(false);
        std::optional<SmallFileSystem> mounted;
        if (c.fileSystem != 0) {
            mounted.emplace(folder.root(), c.fileSystem);
            if (!mounted->error().empty()) {
                notRun += std::string(notRun.empty() ? "" : "; ") + c.what + ": " + mounted->error();
                continue;
            }
        }
        const std::string args = quoted(folder.root());
        ReplayToolRun failed;
        if (c.largestFile != 0) {
            failed = runReplayToolAt(
                "prlimit", "--fsize=" + std::to_string(c.largestFile) + " " + quoted(tool) + " " + args);
        } else if (c.failingCall) {
            failed = runReplayToolAt(
                "/usr/bin/env",
                "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + quoted(VELMORA_FAILING_SYNCS) +
                    " VELMORA_FAILING_SYNC_PATH=" + quoted(std::string("*/") + c.only) +
                    " VELMORA_FAILING_SYNC_CALL=" + c.failingCall + " " + quoted(tool) + " " + args);
        } else {
            failed = runReplayToolAt(tool, args);
        }
        EXPECT_EQ(failed.exitCode, 1) << failed.out;

        // The files named, one a line after the line that counts them.
        std::set<std::string> named, reasons;
        std::string namedLines;
        for (const std::string& line : linesOf(failed.out)) {
            if (!line.starts_with("  ")) continue;
            namedLines += line.substr(2) + "\n";
            const std::size_t why = line.rfind(" (");
            ASSERT_NE(why, std::string::npos) << line;
            reasons.insert(line.substr(why));
            named.insert(line.substr(2, why - 2));
        }
        EXPECT_FALSE(named.empty()) << failed.out;
        EXPECT_EQ(reasons, std::set<std::string>{" (not made: " + std::string(c.reason) + ")"}) << failed.out;
        // Each file is whole or named, and a file named is not there at all.
        const std::map<std::string, std::string> left = filesIn(folder.root());
        std::string notNamed, namedButThere, larger;
        for (const auto& [path, bytes] : clean) {
            if (path == "GAMEDATA/standin.stamp") continue;
            if (named.count(path) != 0 && left.count(path) != 0) namedButThere += " " + path;
            if (named.count(path) == 0 && (left.count(path) == 0 || left.at(path) != bytes))
                notNamed += " " + path;
            if (bytes.size() > c.largestFile) larger += " " + path;
        }
        EXPECT_EQ(notNamed, "") << "files not whole and not named";
        EXPECT_EQ(namedButThere, "") << "files named and left under their names";
        for (const std::string& path : named)
            EXPECT_EQ(clean.count(path), 1u) << path << " is no file of the data";
        if (c.largestFile != 0) {
            std::string namedFiles;
            for (const std::string& path : named) namedFiles += " " + path;
            EXPECT_EQ(namedFiles, larger) << "the files named are those past the largest file";
        }
        if (c.only) {
            EXPECT_EQ(named, std::set<std::string>{c.only}) << "the file named is the one that failed";
        }
        std::string others;
        for (const auto& [path, bytes] : left)
            if (clean.count(path) == 0 && path != missingList) others += " " + path;
        EXPECT_EQ(others, "") << "files that are no part of the data";
        EXPECT_EQ(folder.readFile("GAMEDATA/standin.stamp"), cutShort);
        // The list is named where it was written, and lists what was named.
        const bool listed = left.count(missingList) != 0;
        const bool one = named.size() == 1;
        EXPECT_NE(failed.out.find("velmora-standin: " + std::to_string(named.size()) +
                                  (one ? " file" : " files") + " could not be made in " + folder.root() +
                                  (listed ? " (listed in GAMEDATA/standin-missing.txt)" : "") +
                                  "; the next run makes " + (one ? "it" : "them") + " again:\n"),
                  std::string::npos)
            << failed.out;
        if (listed) {
            EXPECT_EQ(left.at(missingList), "Files the stand-in generator could not make:\n" + namedLines);
        }

        if (mounted) {
            ASSERT_TRUE(mounted->grow(std::size_t{1} << 30)) << mounted->error();
        }
        const ReplayToolRun again = runReplayToolAt(tool, args);
        EXPECT_EQ(again.exitCode, 0) << again.out;
        EXPECT_EQ(namesThatDiffer(filesIn(folder.root()), clean), "")
            << "files not as a run that had room leaves them";
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run, only root may mount a file system: " << notRun;
}

// A folder the generator may not write in is said once, with the system's reason, before anything is made,
// and the run fails with status 1: it generated every file (12 s), printed 1,010 lines, none saying why, and
// blamed the movies on a missing WMV encoder. Nothing in the folder changes. The folder is the game folder,
// or its GAMEDATA folder holding the data of an earlier run (the game folder beside it writable).
TEST(Tools, StandInSaysOnceWhyAFolderItMayNotWriteInCannotBeWritten) {
    struct Case {
        const char* what;
        const char* locked;  // in the work folder, left without the right to write in it
        bool earlierData;    // the game folder holds an earlier run's data
    };
    const Case cases[] = {
        {"the game folder", "Game", false},
        {"its GAMEDATA folder", "Game/GAMEDATA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.makeFolder("Game");
        if (c.earlierData) {
            work.writeFile("Game/GAMEDATA/standin.stamp", "velmora stand-in data (being written)");
            work.writeFile("Game/GAMEDATA/shader/Ripple.pso", "an earlier run's");
        }
        const UnprivilegedTool tool(work, "standin/velmora-standin");
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(work.path("Game"))) {
            tool.own(e.path().string());
            ASSERT_EQ(::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644), 0);
        }
        tool.own(work.path("Game"));
        const std::map<std::string, std::string> before = filesIn(work.path("Game"));
        ASSERT_EQ(::chmod(work.path(c.locked).c_str(), 0555), 0);
        const ReplayToolRun r = tool.run(quoted(work.path("Game")));
        ASSERT_EQ(::chmod(work.path(c.locked).c_str(), 0755), 0);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(linesOf(r.out), std::vector<std::string>{"velmora-standin: cannot write in " +
                                                           work.path(c.locked) + ": Permission denied"});
        EXPECT_EQ(namesThatDiffer(filesIn(work.path("Game")), before), "");
    }
}

}  // namespace
