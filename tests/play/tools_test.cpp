// Every shipped tool answers --help with its usage (status 0, nothing written) and refuses an option it does
// not know with its usage and status 2, rather than taking it for a folder or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/replay_tool.h"
#include "support/tempgame.h"

namespace {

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
                              "  GAMEDATA/shader/Ripple.pso (not made)\n"),
              std::string::npos)
        << failed.out;
    EXPECT_EQ(folder.readFile("GAMEDATA/standin.stamp"), cutShort);
    EXPECT_NE(folder.readFile("GAMEDATA/standin-missing.txt").find("GAMEDATA/shader/Ripple.pso (not made)"),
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

}  // namespace
