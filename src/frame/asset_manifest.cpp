#include "frame/asset_manifest.h"

#include <string_view>
#include <unordered_map>

#include "frame/asset_tables.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

AssetHandOver assetHandOver;

namespace {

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
// Cells inverted after registration; they get a private copy of their sheet so the shared sheet (yellow stars,
// red big stars) stays as it is.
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

void GameManager::loadAssets() {
    menuManager.loadLogoImages();
    menuManager.loadTitleImages();
    menuManager.loadPlateImages();

    for (const FontEntry& f : kManifestFonts) {
        const int h = CreateFontToHandle(f.face, f.size, f.thickness, f.fontType, f.charSet, f.edgeSize,
                                         f.italic ? 1 : 0, -1);
        addFontHandle(h, f.key);
    }

    for (const ImageEntry& e : kManifestImages) {
        const int h = LoadImageFile(e.path, 0);
        pictureManager.addHandle(h, e.key);
        label(h, e.key);
    }

    // Each sheet is decoded once and its cells carved from it; the sheet itself is not registered.
    std::unordered_map<std::string, int> sheets;
    auto sheetHandle = [&](const char* path) {
        auto it = sheets.find(path);
        if (it != sheets.end()) return it->second;
        const int h = LoadImageFile(path, 0);
        sheets.emplace(path, h);
        return h;
    };
    forEachColourCell([&](const std::string& key, const char* sheet, int x, int y, int w, int h) {
        bool inverted = false;
        for (std::string_view k : kInvertedCells) inverted = inverted || key == k;
        const int source = inverted ? LoadImageFile(sheet, 0) : sheetHandle(sheet);
        const int cell = CarveSubImage(x, y, w, h, source);
        pictureManager.addHandle(cell, key);
        label(cell, key);
    });
    for (std::string_view k : kInvertedCells) FilterImage(pictureManager.getHandle(k), KitFilterInvert);

    assetHandOver.teamACarved = false;
    for (const SoundEntry& s : kManifestSounds) soundManager.loadSound(s.path, s.key);

    const int atari = LoadImageFile(kMarkerSheet, 0);
    assetHandOver.markerImages[0] = CarveSubImage(0, 0, 48, 48, atari);
    assetHandOver.markerImages[1] = CarveSubImage(48, 0, 48, 48, atari);
    assetHandOver.frameImage = LoadImageFile(kHandOverPaths[0], 0);
    assetHandOver.starImage = LoadImageFile(kHandOverPaths[1], 0);
    assetHandOver.heartImage = LoadImageFile(kHandOverPaths[2], 0);
    assetHandOver.itemImage = LoadImageFile(kHandOverPaths[3], 0);
    assetHandOver.lineImage = LoadImageFile(kHandOverPaths[4], 0);
    assetHandOver.gearImage = LoadImageFile(kHandOverPaths[5], 0);
    assetHandOver.talkFrameImage = LoadImageFile(kHandOverPaths[6], 0);
    if (programHooks.handOverImages) programHooks.handOverImages();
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
