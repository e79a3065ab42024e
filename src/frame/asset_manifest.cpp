#include "frame/asset_manifest.h"

#include <filesystem>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "frame/asset_tables.h"
#include "frame/csv_tables.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program_hooks.h"
#include "frame/sound_manager.h"
#include "kit/data_limits.h"
#include "kit/kit.h"
#include "kitdata/archive_reader.h"
#include "kitdata/file_layer.h"

AssetHandOver assetHandOver;

namespace {

std::vector<std::string> failedLoads;

void noteFailure(const char* path) {
    for (const std::string& p : failedLoads)
        if (p == path) return;
    failedLoads.emplace_back(path);
}

// LoadImageFile, noting a picture that fails.
int loadPicture(const char* path) {
    const int h = LoadImageFile(path, 0);
    if (h <= 0) noteFailure(path);
    return h;
}

constexpr const char* kMarkerSheet = "GameData/img/player/others/atari.png";
constexpr const char* kHandOverPaths[] = {
    "GameData/img/System/stgframe/frameimg.png",    "GameData/img/System/stgframe/frame_star.png",
    "GameData/img/System/stgframe/frame_heart.png", "GameData/img/System/item/item03.png",
    "GameData/img/System/stgframe/STGLine.png",     "GameData/img/System/others/gear.png",
    "GameData/img/enemy/boss/talk/talkframe.png",
};
constexpr const char* kFrontEndPaths[] = {
    "GAMEDATA/img/system/title/clogoa.png",     "GAMEDATA/img/system/title/clogob.png",
    "GAMEDATA/img/back/title/back.png",         "GAMEDATA/img/system/title/titlelogo.png",
    "GAMEDATA/img/system/title/triicon.png",    "GAMEDATA/img/system/title/IronPlate.png",
    "GAMEDATA/img/system/title/MetalDerec.png", "GAMEDATA/img/system/title/Clear.png",
    "GAMEDATA/img/system/title/Challenge.png",
};
// Cells inverted after registration; they get a private copy of their sheet so the shared sheet (yellow
// stars, red big stars) stays as it is.
constexpr std::string_view kInvertedCells[] = {"INVSTARY", "INVBSTARR"};

template <typename F>
void forEachColourCell(F&& f) {
    for (const ColourSheet& s : kColourSheets) {
        std::string_view rest = s.suffixes;
        int i = 0;
        while (!rest.empty()) {
            const std::size_t sp = rest.find(' ');
            const std::string_view suffix = rest.substr(0, sp);
            const int x = s.column ? 0 : i * s.w;
            const int y = s.column ? i * s.h : 0;
            f(std::string(s.stem) + std::string(suffix), s.sheet, x, y, s.w, s.h);
            ++i;
            if (sp == std::string_view::npos) break;
            rest = rest.substr(sp + 1);
        }
    }
    for (const CellEntry& c : kManifestCells) f(std::string(c.key), c.sheet, c.x, c.y, c.w, c.h);
}

void label(int handle, const std::string& key) {
    if (handle > 0) LabelKitHandle(handle, key.c_str());
}

// The data folder as the game names it; the archive that stands for it bears its name (GAMEDATA.dat).
constexpr const char* kDataFolder = "GAMEDATA";

// The files of the data of a kind the game reads that a read may refuse for their size, each as the game
// names it ("GAMEDATA/" and its path below, "/" between folders), sorted and each once; nothing of a file is
// read. From the archive's index, every entry an open does not read (past its kind's limit, or damaged) and
// every text table, which the game reads as a plain file; from the folder on disk (walked without following a
// link to a folder, which may lead out of the data or round in a loop), every file past its kind's limit.
// Any other open reads a file within its limit.
std::set<std::string> dataFilesToCheck() {
    std::set<std::string> out;
    for (kitdata::ArchiveFolderFile& file : kitdata::ListArchiveFolderFiles(kDataFolder)) {
        const GameDataKind kind = GameDataKindOf(file.path);
        if (kind == GameDataKind::TextTable || (kind != GameDataKind::None && !file.read))
            out.insert(std::move(file.path));
    }
    // A name with a backslash in it is no name the game can give: it reads one as a separator.
    auto wanted = [](std::string_view name) {
        return GameDataKindOf(name) != GameDataKind::None && name.find('\\') == std::string_view::npos;
    };
    for (const PlainFolderFile& file : ListPlainFolderFiles(kDataFolder, wanted))
        if (file.size > GameDataSizeLimit(file.path)) out.insert(std::string(kDataFolder) + "/" + file.path);
    return out;
}

// A path of the data as the game's lookups see it: letters in one case, one "/" between the parts (the game
// names a file "GameData\movie\1-8.mv1" or "GAMEDATA//shader//Ripple.pso").
std::string foldedPath(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

// True when a read of the file as the game reads its kind refuses it for its size: a text table as a plain
// file, as every text table is read, anything else through the file source.
bool pastItsLimit(const std::string& path) {
    if (GameDataKindOf(path) == GameDataKind::TextTable) return textTableTooLarge(path.c_str());
    return AssetFilePastItsLimit(path.c_str());
}

}  // namespace

std::vector<ManifestCell> manifestCells() {
    std::vector<ManifestCell> out;
    forEachColourCell([&](std::string key, const char* sheet, int x, int y, int w, int h) {
        out.push_back({std::move(key), sheet, x, y, w, h});
    });
    return out;
}

std::vector<std::string> manifestImagePaths() {
    std::vector<std::string> out;
    auto add = [&](const char* p) {
        for (const std::string& q : out)
            if (q == p) return;
        out.emplace_back(p);
    };
    for (const char* p : kFrontEndPaths) add(p);
    for (const ImageEntry& e : kManifestImages) add(e.path);
    for (const ColourSheet& s : kColourSheets) add(s.sheet);
    for (const CellEntry& c : kManifestCells) add(c.sheet);
    add(kMarkerSheet);
    for (const char* p : kHandOverPaths) add(p);
    return out;
}

std::vector<std::string> missingManifestKeys() {
    std::vector<std::string> out;
    for (const FontEntry& f : kManifestFonts)
        if (gameManager.getFontHandle(f.key) <= 0) out.emplace_back(f.key);
    for (const ImageEntry& e : kManifestImages)
        if (pictureManager.getHandle(e.key) <= 0) out.emplace_back(e.key);
    for (const ManifestCell& c : manifestCells())
        if (pictureManager.getHandle(c.key) <= 0) out.push_back(c.key);
    for (const SoundEntry& s : kManifestSounds)
        if (soundManager.getSoundHandle(s.key) <= 0) out.emplace_back(s.key);
    return out;
}

const std::vector<std::string>& failedManifestFiles() {
    return failedLoads;
}

UnreadableArchive unreadableGameArchive(const std::string& extension) {
    const std::string name =
        "GAMEDATA." + (extension.empty() ? std::string(kitdata::kDefaultArchiveExtension) : extension);
    // Opened as Config.cfg is, without waiting and a regular file only: something under the name that is not
    // a file it can read is told apart from nothing there, and from a file that is not an archive.
    std::string none;
    switch (ReadPlainFileHead(name.c_str(), 0, none)) {
        case PlainFileRead::Missing:
            return {};
        case PlainFileRead::Unreadable:
            return {name, true};
        case PlainFileRead::Read:
            break;
    }
    kitdata::Archive archive;
    if (kitdata::OpenArchiveFile(archive, ResolveGamePath(name)) == 0) return {};
    return {name, false};
}

bool gameDataFolderPresent() {
    std::error_code ec;
    return std::filesystem::is_directory(ResolveGamePath("GAMEDATA"), ec);
}

std::string damagedGameDataMessage() {
    // The archive that stands for the data folder, under the extension start-up chose.
    const UnreadableArchive unreadable = unreadableGameArchive(CurrentArchiveExtension());
    if (!unreadable.name.empty())
        return unreadableArchiveMessage(unreadable, gameDataFolderPresent(), gameFolderText());
    if (failedLoads.empty()) return {};
    // Without the archive and the data folder nothing could load: that is start-up's own case.
    std::string ext = CurrentArchiveExtension();
    if (ext.empty()) ext = kitdata::kDefaultArchiveExtension;
    if (!PlainFileExists(("GAMEDATA." + ext).c_str()) && !gameDataFolderPresent()) return {};
    return failedLoadsMessage(failedLoads.front(), failedLoads.size() - 1);
}

void reportDamagedGameData() {
    const std::string message = damagedGameDataMessage();
    if (!message.empty()) ShowMessageBox(message.c_str(), kErrorCaption, KitBoxOk, KitIconWarning);
}

void GameManager::loadAssets() {
    // The manifest reads hundreds of files from a few folders and writes none: each folder is checked once.
    const GamePathLookups lookups;
    failedLoads.clear();
    menuManager.loadLogoImages();
    menuManager.loadTitleImages();
    menuManager.loadPlateImages();
    const int frontEnd[] = {
        menuManager.circleLogoImage,     menuManager.circleTextImage, menuManager.backgroundImage,
        menuManager.titleLogoImage,      menuManager.cursorIconImage, menuManager.ironPlateImage,
        menuManager.metalDirectionImage, menuManager.clearMarkImage,  menuManager.challengeMarkImage};
    static_assert(std::size(frontEnd) == std::size(kFrontEndPaths));
    for (std::size_t i = 0; i < std::size(frontEnd); ++i)
        if (frontEnd[i] <= 0) noteFailure(kFrontEndPaths[i]);

    for (const FontEntry& f : kManifestFonts) {
        const int h = CreateFontToHandle(f.face, f.size, f.thickness, f.fontType, f.charSet, f.edgeSize,
                                         f.italic ? 1 : 0, -1);
        addFontHandle(h, f.key);
    }

    for (const ImageEntry& e : kManifestImages) {
        const int h = loadPicture(e.path);
        pictureManager.addHandle(h, e.key);
        label(h, e.key);
    }

    // Each sheet is decoded once and its cells carved from it; the sheet itself is not registered.
    std::unordered_map<std::string, int> sheets;
    auto sheetHandle = [&](const char* path) {
        auto it = sheets.find(path);
        if (it != sheets.end()) return it->second;
        const int h = loadPicture(path);
        sheets.emplace(path, h);
        return h;
    };
    forEachColourCell([&](const std::string& key, const char* sheet, int x, int y, int w, int h) {
        bool inverted = false;
        for (std::string_view k : kInvertedCells) inverted = inverted || key == k;
        const int source = inverted ? loadPicture(sheet) : sheetHandle(sheet);
        const int cell = CarveSubImage(x, y, w, h, source);
        pictureManager.addHandle(cell, key);
        label(cell, key);
    });
    for (std::string_view k : kInvertedCells) FilterImage(pictureManager.getHandle(k), KitFilterInvert);

    assetHandOver.teamACarved = false;
    for (const SoundEntry& s : kManifestSounds) {
        soundManager.loadSound(s.path, s.key);
        if (soundManager.getSoundHandle(s.key) <= 0) noteFailure(s.path);
    }

    const int atari = loadPicture(kMarkerSheet);
    assetHandOver.markerImages[0] = CarveSubImage(0, 0, 48, 48, atari);
    assetHandOver.markerImages[1] = CarveSubImage(48, 0, 48, 48, atari);
    assetHandOver.frameImage = loadPicture(kHandOverPaths[0]);
    assetHandOver.starImage = loadPicture(kHandOverPaths[1]);
    assetHandOver.heartImage = loadPicture(kHandOverPaths[2]);
    assetHandOver.itemImage = loadPicture(kHandOverPaths[3]);
    assetHandOver.lineImage = loadPicture(kHandOverPaths[4]);
    assetHandOver.gearImage = loadPicture(kHandOverPaths[5]);
    assetHandOver.talkFrameImage = loadPicture(kHandOverPaths[6]);
    if (programHooks.handOverImages) programHooks.handOverImages();

    // The text tables are read later (the talks in the middle of a play), and a missing one simply shows
    // nothing; one too large to be a table is damaged data that every read refuses, so the boot names it
    // with the rest. Its size tells, and nothing of it is read.
    for (const char* table : kTextTablePaths)
        if (textTableTooLarge(table)) noteFailure(table);
    // So are the music, movies, models and shaders, opened later still, in the middle of a play where one
    // would only fail to open: told from the file's size, or its archive entry's, none of it read.
    const std::span<const char* const> opened[] = {kMusicPaths, kMoviePaths, kModelPaths, kShaderPaths};
    for (const std::span<const char* const> kind : opened)
        for (const char* path : kind)
            if (AssetFilePastItsLimit(path)) noteFailure(path);
    // And every other file of the data: the game opens more by names from the data itself (a talk table's
    // portraits, the gallery's pictures, a model's textures) or in the middle of a scene, and an open would
    // only refuse it there. A file already named, under any spelling, is not named again.
    std::unordered_set<std::string> seen;
    for (const std::string& path : failedLoads) seen.insert(foldedPath(path));
    for (const std::string& path : dataFilesToCheck())
        if (seen.insert(foldedPath(path)).second && pastItsLimit(path)) failedLoads.push_back(path);
}

void loadTeamSprites() {
    const PlaySettings play = currentPlaySettings();
    if (!play.teamB) {
        assetHandOver.teamDots[0] = pictureManager.getHandle("TAVIDP");
        assetHandOver.teamDots[1] = pictureManager.getHandle("ORUSEDP");
        // The option and pair cells are the same at every team-A play start: carved once and kept, where the
        // original carved four new handles per play and never released them.
        int* carved = assetHandOver.teamACells;
        if (!assetHandOver.teamACarved) {
            const int option = pictureManager.getHandle("OPTIONPRC");
            const int pair = pictureManager.getHandle("ORUSETAVIDP");
            carved[0] = CarveSubImage(0, 0, 16, 16, option);
            carved[1] = CarveSubImage(16, 0, 16, 16, option);
            carved[2] = CarveSubImage(75, 0, 75, 75, pair);
            carved[3] = CarveSubImage(0, 0, 75, 75, pair);
            assetHandOver.teamACarved = true;
        }
        for (int i = 0; i < 4; ++i) assetHandOver.teamSprites[i] = carved[i];
    } else {
        assetHandOver.teamDots[0] = pictureManager.getHandle("MIRELDP");
        assetHandOver.teamDots[1] = pictureManager.getHandle("VALKADP");
    }
    if (programHooks.applyTeamSprites) programHooks.applyTeamSprites(play.teamB);
}
