// The stand-in data generator against the manifest: a boot from its folder finds every key.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "frame/csv_tables.h"
#include "frame_fixture.h"
#include "kit/gl/pixels.h"

namespace {

const std::string kGenerator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";

class StandIn : public FrameTest {};

}  // namespace

TEST_F(StandIn, BootFromTheGeneratedFolderFindsEveryKey) {
    struct stat st {};
    ASSERT_EQ(::stat(kGenerator.c_str(), &st), 0) << "velmora-standin is not built";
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

TEST_F(StandIn, PicturesLeaveTheFieldClearAndDrawSpritesOnClearGround) {
    // The frame covers the screen but for a hole over the play field; a sprite's cell is clear around the
    // sprite and bright in its middle, in the colour its key names; the cursor and the item do not hide what
    // lies beside them.
    struct stat st {};
    ASSERT_EQ(::stat(kGenerator.c_str(), &st), 0) << "velmora-standin is not built";
    ASSERT_EQ(std::system((kGenerator + " '" + game.root() + "' > /dev/null 2>&1").c_str()), 0);
    struct Probe {
        const char* path;
        int x, y;
        enum { Clear, Opaque, Bright, Red, Blue } expect;
    };
    const Probe probes[] = {
        {"GameData/img/System/stgframe/frameimg.png", 224, 240, Probe::Clear},  // the field's middle
        {"GameData/img/System/stgframe/frameimg.png", 32, 16, Probe::Clear},    // its corners
        {"GameData/img/System/stgframe/frameimg.png", 415, 463, Probe::Clear},
        {"GameData/img/System/stgframe/frameimg.png", 31, 240, Probe::Opaque},  // just beside it
        {"GameData/img/System/stgframe/frameimg.png", 416, 240, Probe::Opaque},
        {"GameData/img/System/stgframe/frameimg.png", 530, 300, Probe::Opaque},  // the HUD's panel
        {"GAMEDATA/img/system/bullets/shot02.png", 0, 0, Probe::Clear},  // SYOUDANR: corner and middle
        {"GAMEDATA/img/system/bullets/shot02.png", 11, 11, Probe::Bright},
        {"GAMEDATA/img/system/bullets/shot02.png", 11, 3, Probe::Red},
        {"GAMEDATA/img/system/bullets/shot02.png", 5 * 22 + 11, 3, Probe::Blue},  // SYOUDANB
        {"GAMEDATA/img/enemy/zako/dots/enemy.png", 0, 0, Probe::Clear},           // ZAKOBLUE's first cell
        {"GAMEDATA/img/system/title/triicon.png", 23, 0, Probe::Clear},
        {"GAMEDATA/img/system/item/item03.png", 8, 8, Probe::Opaque},
        {"GAMEDATA/img/system/item/item03.png", 0, 0, Probe::Clear},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.path) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadWholePlainFile(p.path, bytes));
        const kit::gl::Pixels pic = kit::gl::decodePng(bytes);
        ASSERT_LT(p.x, pic.width);
        ASSERT_LT(p.y, pic.height);
        const std::uint8_t* px = pic.at(p.x, p.y);
        switch (p.expect) {
            case Probe::Clear:
                EXPECT_EQ(px[3], 0);
                break;
            case Probe::Opaque:
                EXPECT_EQ(px[3], 255);
                break;
            case Probe::Bright:
                EXPECT_GE(std::min({px[0], px[1], px[2]}), 200);
                break;
            case Probe::Red:
                EXPECT_GT(px[0], 2 * std::max(px[1], px[2]));
                break;
            case Probe::Blue:
                EXPECT_GT(px[2], 2 * std::max(px[0], px[1]));
                break;
        }
    }
    // The sheets hold every cell the manifest carves from them: no cell reaches past its picture.
    std::map<std::string, kit::gl::Pixels> sheets;
    for (const ManifestCell& c : manifestCells()) {
        if (!sheets.count(c.sheet)) {
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(ReadWholePlainFile(c.sheet.c_str(), bytes)) << c.sheet;
            sheets[c.sheet] = kit::gl::decodePng(bytes);
        }
        EXPECT_LE(c.x + c.w, sheets[c.sheet].width) << c.key;
        EXPECT_LE(c.y + c.h, sheets[c.sheet].height) << c.key;
    }
}
