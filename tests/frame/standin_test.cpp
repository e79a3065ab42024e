// The stand-in data generator against the manifest: a boot from its folder finds every key; its pictures and
// movies are as large as the game draws them, and light where the game writes black text over them.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/background.h"
#include "core/stagetype.h"
#include "frame/csv_tables.h"
#include "frame_fixture.h"
#include "kit/gl/pixels.h"
#include "kit/movie/asf_header.h"
#include "stages/common/staff_roll.h"
#include "stages/stage16/stage16.h"

namespace {

const std::string kGenerator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";

class StandIn : public FrameTest {
  protected:
    void writeData() {
        struct stat st {};
        ASSERT_EQ(::stat(kGenerator.c_str(), &st), 0) << "velmora-standin is not built";
        ASSERT_EQ(std::system((kGenerator + " '" + game.root() + "' > /dev/null 2>&1").c_str()), 0);
    }
};

kit::gl::Pixels readPicture(const char* path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholePlainFile(path, bytes)) << path;
    return kit::gl::decodePng(bytes);
}

}  // namespace

TEST_F(StandIn, BootFromTheGeneratedFolderFindsEveryKey) {
    ASSERT_NO_FATAL_FAILURE(writeData());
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
    ASSERT_NO_FATAL_FAILURE(writeData());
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
        // The charge a boss gathers, added over her purple magic circle: a light ring, thick and opaque, that
        // stands out from the circle, with the middle clear for the boss.
        {"GAMEDATA/img/enemy/boss/others/Charge.png", 64, 64, Probe::Clear},
        {"GAMEDATA/img/enemy/boss/others/Charge.png", 64, 8, Probe::Bright},
        {"GAMEDATA/img/enemy/boss/others/Charge.png", 64, 8, Probe::Opaque},
        {"GAMEDATA/img/enemy/boss/others/Charge.png", 120, 64, Probe::Bright},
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

TEST_F(StandIn, EveryStageMovieCoversTheFieldFromWhereItsStageDrawsIt) {
    ASSERT_NO_FATAL_FAILURE(writeData());
    struct Use {
        std::string path;
        int x, y;
    };
    std::vector<Use> uses;
    for (int t = 1; t <= kStageTypeCount; ++t) {
        const StageBackdrop* b = stageTypeDesc(t).traits.backdrop;
        if (b && b->form == BackdropForm::Movie) uses.push_back({b->path, b->x, b->y});
    }
    ASSERT_GE(uses.size(), 9u);
    uses.push_back({stage16::kMoviePath, -100, 0});  // type 16 draws its own movie in its first look
    for (const Use& u : uses) {
        SCOPED_TRACE(u.path + " at " + std::to_string(u.x) + ", " + std::to_string(u.y));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadWholePlainFile(u.path.c_str(), bytes));
        int w = 0, h = 0;
        ASSERT_TRUE(kit::movie::asfVideoSize(bytes.data(), bytes.size(), w, h));
        EXPECT_LE(u.x, 32);
        EXPECT_LE(u.y, 16);
        EXPECT_GE(u.x + w, 416);
        EXPECT_GE(u.y + h, 464);
    }
}

TEST_F(StandIn, TheStaffRollAndEndingPicturesFitTheirScenes) {
    ASSERT_NO_FATAL_FAILURE(writeData());
    // The staff roll scrolls its backdrop up 0.24 pixels a unit of roll time: it covers the whole roll.
    const kit::gl::Pixels roll = readPicture("GameData/img/System/others/edback.png");
    EXPECT_EQ(roll.width, 640);
    EXPECT_GE(roll.height, 480 + static_cast<int>(0.24 * stage::kStaffRollEndTime));
    // The ending talk writes its two rows in black from (50, 400) and (50, 440): light under them, across.
    for (const char* path :
         {"GameData/img/System/others/zvl1-1.png", "GameData/img/System/others/zvl1-2.png",
          "GameData/img/System/others/zvl2-1.png", "GameData/img/System/others/zvl2-2.png"}) {
        SCOPED_TRACE(path);
        const kit::gl::Pixels pic = readPicture(path);
        ASSERT_EQ(pic.width, 640);
        ASSERT_EQ(pic.height, 480);
        int dark = 0;
        for (int y = 396; y < 470; ++y)
            for (int x = 40; x < 640; ++x) {
                const std::uint8_t* px = pic.at(x, y);
                dark += std::min({px[0], px[1], px[2]}) < 180 || px[3] != 255;
            }
        EXPECT_EQ(dark, 0);
        // Above the band the picture keeps its dark backdrop.
        const std::uint8_t* top = pic.at(320, 100);
        EXPECT_LT(std::max({top[0], top[1], top[2]}), 180);
    }
}

TEST_F(StandIn, BothTeamsTitlePicturesWriteTheirNamesAtOneSize) {
    // The team select draws the picture of the team under its cursor as it is, 256 x 48. Its names are
    // written in light ink over a dark edge: every line of them, in either picture, is as tall as the others,
    // and 14 pixels at least (the 5 x 7 letters at twice their size), so team B's long name reads as well as
    // team A's.
    ASSERT_NO_FATAL_FAILURE(writeData());
    std::map<std::string, std::vector<int>> heights;
    for (const char* path :
         {"GAMEDATA/img/system/title/PlayerH.png", "GAMEDATA/img/system/title/PlayerE.png"}) {
        SCOPED_TRACE(path);
        const kit::gl::Pixels pic = readPicture(path);
        ASSERT_EQ(pic.width, 256);
        ASSERT_EQ(pic.height, 48);
        int run = 0;
        for (int y = 0; y <= pic.height; ++y) {
            bool lit = false;
            for (int x = 0; y < pic.height && x < pic.width && !lit; ++x) {
                const std::uint8_t* px = pic.at(x, y);
                lit = px[3] >= 128 && px[0] + px[1] + px[2] >= 450;
            }
            if (lit) {
                ++run;
            } else if (run > 0) {
                heights[path].push_back(run);
                run = 0;
            }
        }
        EXPECT_GE(heights[path].size(), 2u) << "the short name and the full one";
    }
    const int height = heights.begin()->second.front();
    EXPECT_GE(height, 14);
    for (const auto& [path, lines] : heights)
        for (int h : lines) EXPECT_EQ(h, height) << path;
}
