// Scenes 2 to 4: PLAYER SELECT, STAGE SELECT and LAP SELECT, which start a story play.
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"

namespace {

int team() {
    return playerManager.teamB ? 1 : 0;
}
int flag(int index) {
    return saveDataManager.readInt(savefile::kFlags, index);
}
// Area a can be chosen when it is the first or the one before it was cleared in lap 1 (any value but 0).
bool areaSelectable(int a) {
    return a == 0 || flag(2 * (a - 1) + team()) != 0;
}
bool lap2Open() {
    return flag(14 + team()) == 1;
}

void drawPanelTitle(const char* title, const char* subtitle) {
    menu::drawSceneTitle(title, subtitle);
}

void drawScore(int x, int y, std::uint32_t colour, std::uint64_t value) {
    statusManager.drawNumber64(x, y, colour, menu::font("TITLEFONT2"), 10, value, 4, true, false, 0);
}

}  // namespace

void MenuManager::updatePlayerSelect() {
    if (menu::pressed(2) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 0 ? 1 : cursor - 1;
        moveLock = true;
        return;
    }
    if (menu::pressed(0) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 1 ? 0 : cursor + 1;
        moveLock = true;
        return;
    }
    if (menu::pressed(4) && !decideLock) {
        menu::se("DECIDE");
        playerManager.setTeam(cursor == 1, false);
        frameCounter = 0;
        scene = StageSelect;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        frameCounter = 1;
        scene = TitleMenu;
        doorMoving = true;
        doorClosing = true;
    } else {
        return;
    }
    decideLock = true;
    cursor = 0;
}

void MenuManager::drawPlayerSelect() {
    drawPanelTitle("PLAYER SELECT", "搭乗者選択");
    DrawImageStretched(344, 320, 580, 410, ironPlateImage, 1);
    DrawTextWithFont(360, 340, "自機によって選べる", colorWhite, menu::font("TITLEFONT2"), colorRed);
    DrawTextWithFont(360, 370, "ステージが変わります", colorWhite, menu::font("TITLEFONT2"), colorRed);
}

void MenuManager::updateStageSelect() {
    if (menu::repeats(1) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 0 ? 8 : cursor - 1;
        // Cursor 8 tests FINAL AREA's own clear flag, as the game always has; it then becomes 7.
        while (!areaSelectable(cursor) && cursor > 0) --cursor;
        if (cursor == 8) cursor = 7;
        moveLock = true;
    } else if (menu::repeats(3) && !moveLock) {
        menu::se("SELECT");
        const int old = cursor;
        ++cursor;
        if (flag(2 * old + team()) == 0 || cursor == 8) cursor = 0;
        moveLock = true;
    } else if (menu::pressed(4) && !decideLock) {
        menu::se("DECIDE");
        frameCounter = 0;
        scene = LapSelect;
        stageManager.lap2 = false;
        decideLock = true;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        frameCounter = 0;
        cursor = team();
        transitionManager.addTransition(0, 0, 0, 1, 0, "CharP");
        scene = PlayerSelect;
        decideLock = true;
    }
}

void MenuManager::drawStageSelect() {
    drawPanelTitle("STAGE SELECT", "空域選択");
    DrawImageStretched(20, 90, 620, 420, ironPlateImage, 1);
    DrawImageAt(40, 120 + 30 * cursor, metalDirectionImage, 1);
    for (int a = 0; a < menu_tables::kAreas; ++a) {
        if (a > 0 && flag(2 * (a - 1) + team()) != 1) continue;
        DrawTextWithFont(75, 120 + 30 * a, menu_tables::kAreaNames[team()][a], colorWhite,
                         menu::font("TITLEFONT2"), colorBlack, 0);
    }
}

void MenuManager::updateLapSelect() {
    if (menu::pressed(1) && !moveLock) {
        menu::se("SELECT");
        subCursor = subCursor == 0 ? 1 : subCursor - 1;
        if (!lap2Open()) --subCursor;
        if (subCursor < 0) subCursor = 0;
        moveLock = true;
    } else if (menu::pressed(3) && !moveLock) {
        menu::se("SELECT");
        subCursor = subCursor == 1 ? 0 : subCursor + 1;
        if (!lap2Open()) --subCursor;
        if (subCursor < 0) subCursor = 0;
        moveLock = true;
    } else if (menu::pressed(4) && !decideLock) {
        const int a = cursor;
        if (subCursor == 1 && teamTotal[team()] < menu_tables::kLap2Norms[a]) {
            menu::se("CANCEL");
            return;
        }
        menu::se("DECIDE");
        stageManager.stageType = 2 * a + 1 + team();
        stageManager.level = a < 2 ? 0 : 1;
        if (subCursor == 1) {
            stageManager.level = 5;
            stageManager.lap2 = true;
        }
        saveDataManager.writeInt(savefile::kSystem, 0,
                                 savefile::countUp(saveDataManager.readCounter(savefile::kSystem, 0)));
        stageManager.overdrive = false;
        for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
        gameManager.programState = StateSessionInit;
        frameCounter = 0;
        cursor = 0;
        subCursor = 0;
        decideLock = true;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        frameCounter = 0;
        subCursor = 0;
        scene = StageSelect;
        decideLock = true;
    }
}

void MenuManager::drawLapSelect() {
    const int a = cursor >= 0 && cursor < menu_tables::kAreas ? cursor : 0;
    const int t = team();
    const int f2 = menu::font("TITLEFONT2");
    drawPanelTitle("LAP SELECT", "周回選択");
    DrawImageStretched(20, 90, 620, 230, ironPlateImage, 1);
    DrawImageStretched(20, 250, 620, 365, ironPlateImage, 1);
    DrawImageStretched(20, 385, 620, 465, ironPlateImage, 1);
    DrawImageAt(40, 160 + 30 * subCursor, metalDirectionImage, 1);
    DrawTextWithFont(400, 110, "ハイスコア", colorWhite, f2, colorBlack);
    DrawTextWithFont(75, 160, "LAP 1", colorWhite, f2, PackScreenColour(128, 255, 0));
    drawScore(520, 160, PackScreenColour(128, 255, 0), scoreSlot[2 * a + t]);
    if (lap2Open()) {
        DrawTextWithFont(75, 190, "LAP 2", colorWhite, f2, colorMagenta);
        drawScore(520, 190, colorMagenta, scoreSlot[2 * a + 18 + t]);
    }
    if (flag(2 * a + t) == 1) DrawImageAt(175, 155, clearMarkImage, 1);
    if (flag(2 * a + 18 + t) == 1)
        DrawImageAt(175, 185, clearMarkImage, 1);
    else if (teamTotal[t] >= menu_tables::kLap2Norms[a])
        DrawImageAt(175, 185, challengeMarkImage, 1);
    if (subCursor == 0) {
        DrawTextWithFont(75, 265, "1周目ではノルマとなるスコアはありません。", colorYellow, f2, colorBlack);
    } else {
        DrawTextWithFont(75, 265, "このステージに挑戦するには以下のスコア、", colorWhite, f2, colorBlack);
        statusManager.drawNumber64(370, 295, colorYellow, f2, 10, menu_tables::kLap2Norms[a], 4, true, false,
                                   0);
        DrawTextWithFont(75, 325, "点を、このチームで集める必要があります。", colorWhite, f2, colorBlack);
    }
    const int fo = menu::font("OPTIONLOGO");
    DrawTextWithFont(75, 400, menu_tables::kStoryLines[t][a][0], colorWhite, fo, colorBlack);
    DrawTextWithFont(75, 430, menu_tables::kStoryLines[t][a][1], colorWhite, fo, colorBlack);
}
