// The data step of the run command (scripts/standin-data.sh, run by scripts/run-game.sh) against game
// folders: a player's data is never overwritten, deleted or added to; an empty folder gets stand-in data
// packed into a GAMEDATA.dat that the game's own reader opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kitdata/archive_reader.h"
#include "support/tempgame.h"

namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes, by relative path.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_directory()) {
            files[rel + "/"] = "";
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        files[rel] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Runs the data step on the folder (its output is not shown); its exit status.
int runDataStep(const std::string& folder) {
    const std::string cmd = std::string("bash '") + VELMORA_SOURCE_DIR + "/scripts/standin-data.sh' '" +
                            VELMORA_BINARY_DIR + "' '" + folder + "' > /dev/null 2>&1";
    const int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

}  // namespace

TEST(RunCommandDataStep, LeavesAPlayersGameDataExactlyAsItIs) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
    };
    const Case cases[] = {
        {"a GAMEDATA.dat", {{"GAMEDATA.dat", noise(300000, 1)}, {"Config.cfg", "2.0\n2.0\n1\n0\n"}}},
        {"a GAMEDATA.dat in small letters", {{"gamedata.dat", noise(5000, 2)}}},
        {"a GAMEDATA folder",
         {{"GameData/img/system/bullets/shot01.png", noise(700, 3)},
          {"GameData/font/ipagp.ttf", noise(900, 4)}}},
        {"both, with save files",
         {{"GAMEDATA.dat", noise(4000, 5)},
          {"GAMEDATA/texts/Music.csv", "1,\"a\"\r\n"},
          {"SAVEDATA/Score.svd", noise(400, 6)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame folder;
        for (const auto& [path, bytes] : c.files) folder.writeFile(path, bytes);
        const auto before = snapshot(folder.root());
        EXPECT_NE(runDataStep(folder.root()), 0);  // refused, with a message
        EXPECT_EQ(snapshot(folder.root()), before);
    }
}

TEST(RunCommandDataStep, FillsAnEmptyFolderWithPackedStandInDataOnce) {
    TempGame folder;
    ASSERT_EQ(runDataStep(folder.root()), 0);
    ASSERT_TRUE(folder.exists("GAMEDATA/standin.stamp"));
    ASSERT_TRUE(folder.exists("GAMEDATA.dat"));
    ASSERT_TRUE(folder.exists("Config.cfg"));

    // The archive opens through the game's own reader and holds the folder's pictures as they are.
    kitdata::Archive archive;
    ASSERT_EQ(kitdata::OpenArchiveFile(archive, folder.path("GAMEDATA.dat"), std::nullopt), 0);
    kitdata::ArchiveStream stream;
    ASSERT_EQ(kitdata::OpenArchiveStream(stream, archive, "img/system/stgframe/frameimg.png"), 0);
    std::string packed;
    char buf[4096];
    while (const std::uint64_t n = kitdata::ReadArchiveStream(stream, buf, sizeof buf)) packed.append(buf, n);
    kitdata::CloseArchiveStream(stream);
    EXPECT_EQ(packed, folder.readFile("GAMEDATA/img/system/stgframe/frameimg.png"));

    // A second run finds the data up to date and leaves the folder as it is, the save files too.
    folder.writeFile("SAVEDATA/Score.svd", noise(400, 7));
    const auto before = snapshot(folder.root());
    EXPECT_EQ(runDataStep(folder.root()), 0);
    EXPECT_EQ(snapshot(folder.root()), before);
}
