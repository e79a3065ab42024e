// The stand-in data generator against the manifest: a boot from its folder finds every key.
#include <cstdlib>
#include <sys/stat.h>

#include "frame/csv_tables.h"
#include "frame_fixture.h"

namespace {

const std::string kGenerator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";

class StandIn : public FrameTest {};

}  // namespace

TEST_F(StandIn, BootFromTheGeneratedFolderFindsEveryKey) {
    struct stat st{};
    if (::stat(kGenerator.c_str(), &st) != 0) GTEST_SKIP() << "velmora-standin is not built";
    ASSERT_EQ(std::system((kGenerator + " '" + game.root() + "' > /dev/null 2>&1").c_str()), 0);
    runFrame();  // boot
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    const std::vector<std::string> missing = missingManifestKeys();
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
    // Its text tables read back in the game's format: the talk rows, the music table, the gallery.
    TalkRow row;
    ASSERT_EQ(readTalkRow("GAMEDATA\\texts\\Talks\\Talk1-1.csv", 1, row), 1);
    EXPECT_EQ(row.side, "LEFT");
    EXPECT_TRUE(PlainFileExists(row.portrait.c_str()));
    soundManager.unlockedTracks.set();
    loadMusicTable();
    EXPECT_GT(menuManager.musicLast, 30);
    EXPECT_TRUE(PlainFileExists(menuManager.musicText[6][0].c_str()));
    loadGalleryPicture(5);
    ASSERT_FALSE(menuManager.galleryImages.empty());
    EXPECT_GT(menuManager.galleryImages[0], 0);
    EXPECT_TRUE(PlainFileExists("Config.cfg"));
}
