#include "frame/menu_state.h"

#include "frame/program.h"
#include "frame/save_data.h"
#include "kit/kit.h"

MenuManager menuManager;

void MenuManager::reset() {
    scene = 0;
    frontFrame = 0;
    cursor = 0;
    target = 0;
    decideLock = false;
    decideLockFrames = 0;
    moveLock = false;
    moveLockFrames = 0;
    doorFrames = 0;
    doorClosing = false;
    if (programHooks.frontEndReset) programHooks.frontEndReset();

    // A missing Score.svd leaves the old slots.
    if (!saveDataManager.exists(savefile::kScore)) return;
    scoreTotalEven = 0;
    scoreTotalOdd = 0;
    for (int i = 0; i < 50; ++i) {
        scoreSlot[i] = saveDataManager.readInt64(savefile::kScore, i);
        if (i % 2 == 0)
            scoreTotalEven += scoreSlot[i];
        else
            scoreTotalOdd += scoreSlot[i];
    }
}

void MenuManager::loadLogoImages() {
    logoImages[0] = LoadImageFile("GAMEDATA/img/system/title/clogoa.png", 0);
    logoImages[1] = LoadImageFile("GAMEDATA/img/system/title/clogob.png", 0);
}

void MenuManager::loadTitleImages() {
    titleImages[0] = LoadImageFile("GAMEDATA/img/back/title/back.png", 0);
    titleImages[1] = LoadImageFile("GAMEDATA/img/system/title/titlelogo.png", 0);
    titleImages[2] = LoadImageFile("GAMEDATA/img/system/title/triicon.png", 0);
}

void MenuManager::loadPlateImages() {
    plateImages[0] = LoadImageFile("GAMEDATA/img/system/title/IronPlate.png", 0);
    plateImages[1] = LoadImageFile("GAMEDATA/img/system/title/MetalDerec.png", 0);
    plateImages[2] = LoadImageFile("GAMEDATA/img/system/title/Clear.png", 0);
    plateImages[3] = LoadImageFile("GAMEDATA/img/system/title/Challenge.png", 0);
}
