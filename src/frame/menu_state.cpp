/*
 * Returns the front end to its opening scene, rebuilds the score table and team totals from the
 * score file, and loads the title pictures. All of it works on one shared object, whose image
 * handles reset leaves alone. Boot calls reset before the asset manifest loads the pictures.
 */
#include "frame/menu_state.h"

#include <cstdio>

#include "frame/program.h"
#include "frame/save_data.h"
#include "kit/kit.h"

MenuManager menuManager;

void MenuManager::reset() {
    decideLockFrames = 0;
    decideLock = false;
    moveLockFrames = 0;
    moveLock = false;
    altMode = false;
    scene = Opening;
    frameCounter = 0;
    doorFrames = 0;
    doorMoving = false;
    doorClosing = false;
    listScroll = 0;
    practiceRowFlag[0] = practiceRowFlag[1] = false;
    blinkFrames = 0;
    // Runs ahead of the file read, so a failed open cannot skip it; the hook still sees the old
    // scores.
    if (programHooks.frontEndReset) programHooks.frontEndReset();

    // The whole table in one read (slots past the end of a short file read 0); a missing Score.svd leaves the
    // score fields as they were.
    std::FILE* f = OpenSaveFile(savefile::kScore, "rb");
    if (!f) return;
    unsigned char bytes[8 * 50] = {};
    (void)std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // Cleared because the loop below accumulates: a second reset would otherwise double the
    // totals.
    teamTotal[0] = teamTotal[1] = 0;
    grandTotal = 0;
    for (int i = 0; i < 50; ++i) {
        std::uint64_t v = 0;
        // Low byte first, whatever the host's byte order: bytes 1, 2, then zeros give 1 + 2 * 256
        // = 513.
        for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(bytes[8 * i + k]) << (8 * k);
        scoreSlot[i] = v;
        teamTotal[i % 2] += scoreSlot[i];
    }
}

void MenuManager::loadLogoImages() {
    circleLogoImage = LoadImageFile("GAMEDATA/img/system/title/clogoa.png", 0);
    circleTextImage = LoadImageFile("GAMEDATA/img/system/title/clogob.png", 0);
}

void MenuManager::loadTitleImages() {
    backgroundImage = LoadImageFile("GAMEDATA/img/back/title/back.png", 0);
    titleLogoImage = LoadImageFile("GAMEDATA/img/system/title/titlelogo.png", 0);
    cursorIconImage = LoadImageFile("GAMEDATA/img/system/title/triicon.png", 0);
}

void MenuManager::loadPlateImages() {
    ironPlateImage = LoadImageFile("GAMEDATA/img/system/title/IronPlate.png", 0);
    metalDirectionImage = LoadImageFile("GAMEDATA/img/system/title/MetalDerec.png", 0);
    clearMarkImage = LoadImageFile("GAMEDATA/img/system/title/Clear.png", 0);
    challengeMarkImage = LoadImageFile("GAMEDATA/img/system/title/Challenge.png", 0);
}
