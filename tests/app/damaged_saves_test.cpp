// A player's save folder and replays damaged every way the readers know (values the game never writes, files
// cut short, odd lengths, noise): the real game starts on them, shows the title, and opens every front-end
// screen that reads them (spell practice, the result archive, the replay list and a refused replay in it, the
// music room, the gallery), and not one byte of the player's files changes on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "support/standin_game.h"

namespace {

namespace fs = std::filesystem;

std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// A replay header as the game writes it but for the values given: team, stage type, lap, then the sets.
std::string replayHeader(std::int32_t team, std::int32_t type, std::int32_t lap, std::int32_t set0) {
    return Le32Bytes({team, type, lap, 1, 12345, 26, 3, 7, 9, 5, set0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// Every file below the game's save and replay folders with its bytes.
std::map<std::string, std::string> playerFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const char* folder : {"SAVEDATA", "Replay"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            files[fs::relative(e.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

class DamagedSaves : public StandInGameTest {
  protected:
    void writeDamagedFiles() {
        constexpr std::int32_t kMax = 2147483647;
        game.makeFolder("SAVEDATA");
        game.makeFolder("Replay");
        game.writeFile("SAVEDATA/PadConfig.svd", Le32Bytes({-600, 99, -1, 1 << 20, 16, -kMax - 1}));
        game.writeFile("SAVEDATA/Config.svd", std::string("\0\0\0\0\0\0\xf8\x7f\0\0\0\0\0\0\xf0\xff", 16));
        game.writeFile("SAVEDATA/Score.svd", noise(13, 1));  // not a whole slot
        game.writeFile("SAVEDATA/Flags.svd", Le32Bytes({-5, 99, kMax, 1}) + "\x01");
        game.writeFile("SAVEDATA/System.svd", Le32Bytes({kMax, -1}));
        game.writeFile("SAVEDATA/Spells.svd", noise(2401, 2));
        game.writeFile("SAVEDATA/SpellsSP.svd", Le32Bytes({-kMax - 1, kMax, -3, 7}));
        // The title track is unlocked (the title writes it otherwise, as it does on a first start).
        game.writeFile("SAVEDATA/Music.svd", Le32Bytes({1}) + noise(73, 3));
        game.writeFile("SAVEDATA/BCSet.svd", Le32Bytes({3, -1, 2, kMax}));
        game.writeFile("Replay/Replay1.rpy", replayHeader(0, 3, 2, 0));   // a lap of 2
        game.writeFile("Replay/Replay2.rpy", replayHeader(1, 17, 0, 5));  // a set no team menu gives
        game.writeFile("Replay/Replay3.rpy",
                       replayHeader(0, 3, 0, 0).substr(0, 30));  // cut inside the header
        game.writeFile("Replay/Replay4.rpy", noise(5000, 4));
        game.writeFile("Replay/Replay5.rpy",
                       replayHeader(0, 1, 0, 0) + Le32Bytes({0, 0, 4, 1, 0, 4, 1}));  // a row twice
    }

    // The title's cursor moved down to an item and the item opened.
    void open(int item, FrontEndScene scene) {
        ASSERT_EQ(menuManager.scene, TitleMenu);
        for (int i = 0; i < 9 && menuManager.cursor != item; ++i) press(RowDown);
        ASSERT_EQ(menuManager.cursor, item);
        press(RowShot);
        ASSERT_EQ(menuManager.scene, scene);
    }

    // A title item opened, shown for a while and left again.
    void visit(int item, FrontEndScene scene) {
        SCOPED_TRACE(scene);
        ASSERT_NO_FATAL_FAILURE(open(item, scene));
        ASSERT_EQ(menuManager.scene, scene);
        frames(40);
        for (int i = 0; i < 4 && menuManager.scene != TitleMenu; ++i) press(RowBomb);
        frames(40);
        ASSERT_EQ(menuManager.scene, TitleMenu);
    }
};

}  // namespace

TEST_F(DamagedSaves, StartUpAndTheFrontEndReadThemAndNeverWriteOverThem) {
    std::map<std::string, std::string> before;
    ASSERT_NO_FATAL_FAILURE(startGame(true, [&] {
        writeDamagedFiles();
        before = playerFiles(game.root());
    }));
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 0;
    frames(120);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);

    ASSERT_NO_FATAL_FAILURE(visit(2, SpellPractice));
    ASSERT_NO_FATAL_FAILURE(visit(3, ResultArchive));
    ASSERT_NO_FATAL_FAILURE(visit(5, MusicRoom));
    ASSERT_NO_FATAL_FAILURE(visit(6, Gallery));

    // The replay list: each damaged slot is refused, and the player stays in the list.
    ASSERT_NO_FATAL_FAILURE(open(4, ReplayList));
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot + 1);
        ASSERT_EQ(menuManager.cursor, slot);
        press(RowShot);
        frames(10);
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        EXPECT_EQ(menuManager.scene, ReplayList);
        press(RowDown);
    }

    const std::map<std::string, std::string> after = playerFiles(game.root());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [rel, bytes] : before) {
        SCOPED_TRACE(rel);
        ASSERT_TRUE(after.contains(rel));
        EXPECT_TRUE(after.at(rel) == bytes);
    }
}
