#include <algorithm>
#include <map>
#include <set>

#include "frame/asset_tables.h"
#include "frame_fixture.h"

namespace {

class Manifest : public FrameTest {
  protected:
    // Every picture of the manifest, each just large enough for its cells, and every sound.
    void writeStandInData() {
        std::map<std::string, std::pair<int, int>> size;
        for (const ManifestCell& c : manifestCells()) {
            auto& s = size[c.sheet];
            s.first = std::max(s.first, c.x + c.w);
            s.second = std::max(s.second, c.y + c.h);
        }
        size["GameData/img/player/others/atari.png"] = {96, 48};
        for (const std::string& p : manifestImagePaths()) {
            auto it = size.find(p);
            game.writePng(p, it == size.end() ? 8 : it->second.first,
                          it == size.end() ? 8 : it->second.second);
        }
        for (const SoundEntry& s : kManifestSounds) game.writeWav(s.path, 20);
    }
};

}  // namespace

TEST(Registry, MissingKeysAndFirstRegistration) {
    PictureManager pm;
    EXPECT_EQ(pm.getHandle("TSUBUDANR"), 0);
    EXPECT_TRUE(pm.pictures.contains("TSUBUDANR"));  // the lookup left an entry
    EXPECT_EQ(pm.getHandle("TSUBUDANR"), 0);
    pm.addHandle(5, "TSUBUDANR");  // the entry made by the lookup keeps its 0: the first one stays
    EXPECT_EQ(pm.getHandle("TSUBUDANR"), 0);
    pm.addHandle(5, "KEY");
    pm.addHandle(9, "KEY");
    EXPECT_EQ(pm.getHandle("KEY"), 5);
    EXPECT_EQ(pm.getHandle("key"), 0);
    const std::string stem = "KE";
    EXPECT_EQ(pm.getHandle(stem + "Y"), 5);  // keys built at run time find the same entry
}

TEST(ManifestTables, CountsAndUniqueKeys) {
    EXPECT_EQ(std::size(kManifestFonts), 27u);
    EXPECT_EQ(std::size(kManifestImages), 155u);
    EXPECT_EQ(std::size(kManifestSounds), 47u);
    const std::vector<ManifestCell> cells = manifestCells();
    EXPECT_EQ(cells.size(), 382u);
    std::set<std::string> sheets, keys;
    for (const ManifestCell& c : cells) {
        sheets.insert(c.sheet);
        keys.insert(c.key);
    }
    EXPECT_EQ(sheets.size(), 49u);
    for (const ImageEntry& e : kManifestImages) keys.insert(e.key);
    EXPECT_EQ(keys.size(), 537u);
    auto cell = [&](const std::string& key) {
        for (const ManifestCell& c : cells)
            if (c.key == key) return c;
        return ManifestCell{};
    };
    // Yellow is the second cell of the ice sheet; pink and purple swap on the note sheet.
    EXPECT_EQ(cell("KOORIDANY").x, 10);
    EXPECT_EQ(cell("KOORIDANY").sheet, "GAMEDATA/img/system/bullets/shot09.png");
    EXPECT_EQ(cell("ONPPI").y, 224);
    EXPECT_EQ(cell("ONPPU").y, 256);
    EXPECT_EQ(cell("FIREPU").y, 140);
    EXPECT_EQ(cell("HROOTW").y, 1728);
    EXPECT_EQ(cell("INVBSTARR").w, 35);
    EXPECT_EQ(cell("HitemManagerAWARI").h, 192);
}

TEST_F(Manifest, BootRegistersEveryKeyFromTheData) {
    hb().setRecording(true);
    writeStandInData();
    gameManager.loadAssets();
    EXPECT_EQ(pictureManager.pictures.size(), 537u);
    EXPECT_EQ(gameManager.fonts.size(), 27u);
    EXPECT_EQ(soundManager.sounds.size(), 47u);
    for (const ImageEntry& e : kManifestImages) EXPECT_GT(pictureManager.getHandle(e.key), 0) << e.key;
    for (const ManifestCell& c : manifestCells()) {
        const int h = pictureManager.getHandle(c.key);
        ASSERT_GT(h, 0) << c.key;
        int w = 0, hh = 0;
        ASSERT_EQ(ReadImageSize(h, &w, &hh), 0);
        EXPECT_EQ(w, c.w) << c.key;
        EXPECT_EQ(hh, c.h) << c.key;
    }
    for (const SoundEntry& s : kManifestSounds) EXPECT_GT(soundManager.getSoundHandle(s.key), 0) << s.key;
    EXPECT_EQ(pictureManager.pictures.size(), 537u);  // nothing looked up that was not registered
    for (int h :
         {menuManager.circleLogoImage, menuManager.circleTextImage, menuManager.backgroundImage,
          menuManager.titleLogoImage, menuManager.cursorIconImage, menuManager.ironPlateImage,
          menuManager.metalDirectionImage, menuManager.clearMarkImage, menuManager.challengeMarkImage})
        EXPECT_GT(h, 0);
    EXPECT_GT(assetHandOver.markerImages[1], 0);
    EXPECT_GT(assetHandOver.talkFrameImage, 0);

    // Each sheet is decoded once (plus the private copies of the two inverted cells), not once per cell.
    int sheetLoads = 0;
    for (const std::string& t : hb().recordOf({"LoadImageFile"}))
        sheetLoads += t.find("shot14.png") != std::string::npos || t.find("shot15.png") != std::string::npos;
    EXPECT_EQ(sheetLoads, 4);
}

TEST_F(Manifest, MissingFilesRegisterFailureAndBootGoesOn) {
    gameManager.loadAssets();
    EXPECT_EQ(pictureManager.pictures.size(), 537u);
    EXPECT_EQ(pictureManager.getHandle("TAVIPIC"), -1);
    EXPECT_EQ(soundManager.getSoundHandle("SELECT"), -1);
}

// Start-up's word on damaged data: one message naming the file, and boot goes on to the front end either way.
TEST_F(Manifest, StartUpNamesDamagedDataInOneMessageAndGoesOn) {
    ChooseArchiveExtension("dat");
    hb().setRecording(true);
    auto boot = [&]() -> std::vector<std::string> {
        resetFrameGlobals();
        hb().clearRecord();
        gameManager.programState = StateBoot;
        runFrame();
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        return hb().recordOf({"ShowMessageBox"});
    };
    // Neither the archive nor the folder: start-up's own case, not this message.
    EXPECT_TRUE(boot().empty());

    writeStandInData();
    EXPECT_TRUE(boot().empty());

    std::remove(game.path("GAMEDATA/img/player/char/tavi01.png").c_str());
    std::vector<std::string> shown = boot();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "ShowMessageBox(\"ゲームのデータ GAMEDATA/img/player/char/tavi01.png を読み込めません。\n"
              "ファイルが無いか、壊れています。\n\nGAMEDATA/img/player/char/tavi01.png cannot be loaded: "
              "missing or damaged.\nThe game goes on without it.\", \"エラー\", 0, 48, 1)");
    EXPECT_EQ(pictureManager.getHandle("TAVIPIC"), -1);

    std::remove(game.path(kManifestSounds[0].path).c_str());
    shown = boot();
    ASSERT_EQ(shown.size(), 1u);
    // Both named, one a line.
    EXPECT_NE(
        shown[0].find("ゲームのデータ 2 件を読み込めません。ファイルが無いか、壊れています。\n2 files of the "
                      "game's data cannot be loaded: missing or damaged.\n\nGAMEDATA/img/player/char/"
                      "tavi01.png\n" +
                      dataFileName(kManifestSounds[0].path) + "\n\nThe game goes on without them."),
        std::string::npos)
        << shown[0];

    // An archive that cannot be read is named first, whatever else failed to load; what the folder beside it
    // did not give either is counted and named in the same message.
    game.writeFile("GAMEDATA.dat", std::string("DX\x08\x00", 4) + std::string(100, '\x11'));
    shown = boot();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0],
        "ShowMessageBox(\"GAMEDATA.dat を読み込めません。ファイルが壊れているか、ゲームのデータではありませ"
        "ん。\nGAMEDATA フォルダからもゲームのデータ 2 件を読み込めません。ファイルが無いか、壊れています。"
        "\n\nGAMEDATA.dat cannot be read: it is damaged or not the game's data.\nNor can 2 files of the "
        "game's data be loaded from the GAMEDATA folder: missing or damaged.\n\nGAMEDATA/img/player/char/"
        "tavi01.png\n" +
            dataFileName(kManifestSounds[0].path) +
            "\n\nThe game goes on with what it can load from the GAMEDATA folder.\", \"エラー\", 0, 48, 1)");
    // With the folder whole, the archive alone.
    writeStandInData();
    shown = boot();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0],
        "ShowMessageBox(\"GAMEDATA.dat を読み込めません。ファイルが壊れているか、ゲームのデータではありませ"
        "ん。\n\nGAMEDATA.dat cannot be read: it is damaged or not the game's data.\nThe game goes on "
        "with what it can load from the GAMEDATA folder.\", \"エラー\", 0, 48, 1)");
}
