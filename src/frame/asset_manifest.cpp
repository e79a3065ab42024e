#include "frame/asset_manifest.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "frame/asset_tables.h"
#include "frame/csv_tables.h"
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

// The files that failed to load, each as it lies in the data (dataFileName).
std::vector<std::string> failedLoads;

void noteFailure(const char* path) {
    std::string name = dataFileName(path);
    for (const std::string& p : failedLoads)
        if (p == name) return;
    failedLoads.push_back(std::move(name));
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

// The files of the data of a kind the game reads that a read may refuse for their size ("GAMEDATA/" and
// the path below, "/" between folders), each once; nothing of a file is read. From the archive's index,
// every entry an open does not read (past its kind's limit, or damaged) and every text table, which the game
// reads as a plain file; from the folder on disk (walked without following a link to a folder, which may lead
// out of the data or round in a loop), every file past its kind's limit. Any other open reads a file within
// its limit.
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

std::string dataFileName(const std::string& path) {
    // A text table is read as a plain file; anything else as the file source opens it.
    if (GameDataKindOf(path) != GameDataKind::TextTable &&
        &CurrentStreamFunctions() == &kitdata::ArchiveStreamFunctions()) {
        std::string packed = kitdata::StreamFileArchiveName(path.c_str());
        if (!packed.empty()) return packed;
    }
    return GamePathAsFound(path);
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

std::string damagedGameDataMessage(MessageCopy copy) {
    // The archive that stands for the data folder, under the extension start-up chose.
    const UnreadableArchive unreadable = unreadableGameArchive(CurrentArchiveExtension());
    // The screen is measured only for a box that is shown.
    if (!unreadable.name.empty()) {
        const std::string where = gameFolderText(copy);
        const BoxRoom room = copy == MessageCopy::Box ? screenBoxRoom() : BoxRoom{};
        // Beside the folder, what failed to load from it is counted in the same message.
        if (gameDataFolderPresent())
            return unreadableArchiveMessage(unreadable, where, failedLoads, copy, room);
        const std::string text = unreadableArchiveMessage(unreadable, false, where);
        return copy == MessageCopy::Box ? fitToBox(text, room, where) : text;
    }
    if (failedLoads.empty()) return {};
    // Without the archive and the data folder nothing could load: that is start-up's own case.
    std::string ext = CurrentArchiveExtension();
    if (ext.empty()) ext = kitdata::kDefaultArchiveExtension;
    if (!PlainFileExists(("GAMEDATA." + ext).c_str()) && !gameDataFolderPresent()) return {};
    return failedLoadsMessage(failedLoads, copy, copy == MessageCopy::Box ? screenBoxRoom() : BoxRoom{});
}

void reportDamagedGameData() {
    const std::string box = damagedGameDataMessage(MessageCopy::Box);
    if (box.empty()) return;
    // On the terminal too, where every file is named and a name can be copied from.
    const std::string terminal = damagedGameDataMessage(MessageCopy::Terminal);
    ShowMessageBox(box.c_str(), kErrorCaption, KitBoxOk, KitIconWarning, terminal.c_str());
}

namespace {

// The movie notes said this run: a stage loads its movie at each play.
std::set<std::string> movieNotesSaid;

// One line on the screen and the terminal alike, under the movie's name in the data (two spellings of one
// file are one name) spelt as the terminal spells a name; once a run for each name and each kind of note.
void sayOfMovieOnce(const char* path, const char* lead, const char* what) {
    const std::string note = std::string(lead) + ": " +
                             shownFileName(dataFileName(path), MessageCopy::Terminal) + " (" + what + ")\n";
    if (movieNotesSaid.insert(note).second) PrintScreenLog(note.c_str());
}

}  // namespace

void sayUnopenedMovie(const char* path) {
    sayOfMovieOnce(path, "ムービー読込失敗", "missing or damaged; the game goes on without it");
}

void sayDamagedMovie(const char* path) {
    sayOfMovieOnce(path, "ムービー破損", "damaged frames; the game draws what it can");
}

void forgetSaidMovies() {
    movieNotesSaid.clear();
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

    // Every other file is opened later: the text tables (the talks in the middle of a play), the music,
    // movies, models and shaders, and what the game opens by names from the data itself (a talk table's
    // portraits, the gallery's pictures, a model's textures). One past its kind's limit is damaged data that
    // every read refuses, where an open would only fail in the middle of a scene, so the boot finds each in
    // the data itself, told from its size, or its archive entry's, none of it read, and names it with the
    // rest, in the order of the names. A file already named is not named again.
    std::vector<std::string> pastLimits;
    for (const std::string& path : dataFilesToCheck())
        if (pastItsLimit(path)) pastLimits.push_back(dataFileName(path));
    std::sort(pastLimits.begin(), pastLimits.end());
    std::unordered_set<std::string> named(failedLoads.begin(), failedLoads.end());
    for (std::string& name : pastLimits)
        if (named.insert(name).second) failedLoads.push_back(std::move(name));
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
