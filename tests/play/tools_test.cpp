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

}  // namespace
