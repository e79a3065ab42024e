// Scenes 2 to 4: PLAYER SELECT, STAGE SELECT and LAP SELECT, which start a story play.
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"
#include "frontend/scenes.h"

namespace {

// Save flags and score slots interleave the teams, so this result is added to an even base index:
// even entries are team A, odd ones team B.
int team() {
    return playerManager.teamB ? 1 : 0;
}
int flag(int index) {
    return saveDataManager.readInt(savefile::kFlags, index);
}
// Area a can be chosen when it is the first or the one before it was cleared in lap 1 (any value but 0).
bool areaSelectable(int a) {
    // Area 3 of team B, for example, looks at flag 2 * 2 + 1 = 5, the lap 1 flag of area 2.
    return a == 0 || flag(2 * (a - 1) + team()) != 0;
}
// Entries 14 and 15 are the lap 1 flags of area 7, the last one, so each team opens LAP 2 for
// itself.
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

// Cursor 0 stands for team A and 1 for team B. A move returns at once, so a move and a decision
// are not handled in the same call.
void menu::updatePlayerSelect(MenuManager& m) {
    if (menu::pressed(2) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? 1 : m.cursor - 1;
        m.moveLock = true;
        return;
    }
    if (menu::pressed(0) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 1 ? 0 : m.cursor + 1;
        m.moveLock = true;
        return;
    }
    if (menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        playerManager.setTeam(m.cursor == 1, false);
        m.frameCounter = 0;
        m.scene = StageSelect;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        // Starting at 1 skips the FADEOUT and DOOR transitions that drawTitleMenu adds at 0.
        m.frameCounter = 1;
        m.scene = TitleMenu;
        m.doorMoving = true;
        // With doorClosing set, updateTitleMenu only stops the door when it has run; otherwise
        // cursor 0 would lead straight back to this scene.
        m.doorClosing = true;
    } else {
        // Without this return the lines below would reset the cursor on each idle frame and no
        // selection could last.
        return;
    }
    m.decideLock = true;
    // The team must already be stored by setTeam, since the cursor now starts over as an area or
    // title item.
    m.cursor = 0;
}

void menu::drawPlayerSelect(MenuManager& m) {
    drawPanelTitle("PLAYER SELECT", "搭乗者選択");
    DrawImageStretched(344, 320, 580, 410, m.ironPlateImage, 1);
    DrawTextWithFont(360, 340, "自機によって選べる", colorWhite, menu::font("TITLEFONT2"), colorRed);
    DrawTextWithFont(360, 370, "ステージが変わります", colorWhite, menu::font("TITLEFONT2"), colorRed);
}

void menu::updateStageSelect(MenuManager& m) {
    if (menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        // Going up from area 0 enters at 8 and steps down to the last open area: with areas 0 to 2
        // cleared it stops at 3.
        m.cursor = m.cursor == 0 ? 8 : m.cursor - 1;
        // Cursor 8 tests FINAL AREA's own clear flag, as the game always has; it then becomes 7.
        while (!areaSelectable(m.cursor) && m.cursor > 0) --m.cursor;
        if (m.cursor == 8) m.cursor = 7;
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        // The area being left decides whether the next one is open, so its index is kept before
        // the cursor moves. Leaving an uncleared area, or area 7, wraps to 0.
        const int old = m.cursor;
        ++m.cursor;
        if (flag(2 * old + team()) == 0 || m.cursor == 8) m.cursor = 0;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        m.frameCounter = 0;
        m.scene = LapSelect;
        // updateLapSelect only ever sets lap2 to true, so an earlier LAP 2 choice has to be
        // cleared here. The cursor is left alone because it carries the chosen area into that
        // scene.
        stageManager.lap2 = false;
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 0;
        // Puts the player select cursor back on the team chosen before.
        m.cursor = team();
        transitionManager.addTransition(0, 0, 0, 1, 0, "CharP");
        m.scene = PlayerSelect;
        m.decideLock = true;
    }
}

void menu::drawStageSelect(MenuManager& m) {
    drawPanelTitle("STAGE SELECT", "空域選択");
    DrawImageStretched(20, 90, 620, 420, m.ironPlateImage, 1);
    DrawImageAt(40, 120 + 30 * m.cursor, m.metalDirectionImage, 1);
    for (int a = 0; a < menu_tables::kAreas; ++a) {
        // A skipped area leaves its row empty; the others keep their own height, so the arrow at
        // 120 + 30 * cursor still lines up.
        if (a > 0 && flag(2 * (a - 1) + team()) != 1) continue;
        DrawTextWithFont(75, 120 + 30 * a, menu_tables::kAreaNames[team()][a], colorWhite,
                         menu::font("TITLEFONT2"), colorBlack, 0);
    }
}

// Here m.cursor holds the area chosen before and stays fixed, while m.subCursor picks the lap: 0
// for LAP 1, 1 for LAP 2.
void menu::updateLapSelect(MenuManager& m) {
    if (menu::pressed(1) && !m.moveLock) {
        menu::se("SELECT");
        m.subCursor = m.subCursor == 0 ? 1 : m.subCursor - 1;
        // While LAP 2 is closed this undoes the move: 0 goes to 1 and back to 0, and the clamp
        // below catches the -1 reached from 1.
        if (!lap2Open()) --m.subCursor;
        if (m.subCursor < 0) m.subCursor = 0;
        m.moveLock = true;
    } else if (menu::pressed(3) && !m.moveLock) {
        menu::se("SELECT");
        m.subCursor = m.subCursor == 1 ? 0 : m.subCursor + 1;
        if (!lap2Open()) --m.subCursor;
        if (m.subCursor < 0) m.subCursor = 0;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        const int a = m.cursor;
        // A total equal to the norm is enough. A refusal returns before anything is written, so it
        // neither counts as a started game nor changes the stage.
        if (m.subCursor == 1 && m.teamTotal[team()] < menu_tables::kLap2Norms[a]) {
            menu::se("CANCEL");
            return;
        }
        menu::se("DECIDE");
        // Same numbering as practiceStageType for the story rows: area 3 of team B gives 8.
        stageManager.stageType = 2 * a + 1 + team();
        stageManager.level = a < 2 ? 0 : 1;
        if (m.subCursor == 1) {
            // Has to follow the assignment by area above, which it overrides for LAP 2.
            stageManager.level = 5;
            stageManager.lap2 = true;
        }
        // Entry 0 is the count the title menu loads into gamesStarted for the result archive.
        saveDataManager.writeInt(savefile::kSystem, 0,
                                 savefile::countUp(saveDataManager.readCounter(savefile::kSystem, 0)));
        stageManager.overdrive = false;
        for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
        gameManager.programState = StateSessionInit;
        m.frameCounter = 0;
        // The area may be dropped now, as stageType already holds it together with the team.
        m.cursor = 0;
        m.subCursor = 0;
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 0;
        m.subCursor = 0;
        // m.cursor is kept, so the stage list reopens on the same area.
        m.scene = StageSelect;
        m.decideLock = true;
    }
}

void menu::drawLapSelect(MenuManager& m) {
    // The area indexes the score slots, norms and story lines below, so a cursor outside the table
    // falls back to area 0.
    const int a = m.cursor >= 0 && m.cursor < menu_tables::kAreas ? m.cursor : 0;
    const int t = team();
    const int f2 = menu::font("TITLEFONT2");
    drawPanelTitle("LAP SELECT", "周回選択");
    DrawImageStretched(20, 90, 620, 230, m.ironPlateImage, 1);
    DrawImageStretched(20, 250, 620, 365, m.ironPlateImage, 1);
    DrawImageStretched(20, 385, 620, 465, m.ironPlateImage, 1);
    DrawImageAt(40, 160 + 30 * m.subCursor, m.metalDirectionImage, 1);
    DrawTextWithFont(400, 110, "ハイスコア", colorWhite, f2, colorBlack);
    DrawTextWithFont(75, 160, "LAP 1", colorWhite, f2, PackScreenColour(128, 255, 0));
    drawScore(520, 160, PackScreenColour(128, 255, 0), m.scoreSlot[2 * a + t]);
    if (lap2Open()) {
        DrawTextWithFont(75, 190, "LAP 2", colorWhite, f2, colorMagenta);
        // LAP 2 scores and clear flags both sit 18 entries after those of LAP 1: area 7 of team B
        // uses 15 and 33.
        drawScore(520, 190, colorMagenta, m.scoreSlot[2 * a + 18 + t]);
    }
    if (flag(2 * a + t) == 1) DrawImageAt(175, 155, m.clearMarkImage, 1);
    // The clear mark takes precedence; the challenge mark shares its place and appears only while
    // LAP 2 is uncleared and the team total reaches the norm.
    if (flag(2 * a + 18 + t) == 1)
        DrawImageAt(175, 185, m.clearMarkImage, 1);
    else if (m.teamTotal[t] >= menu_tables::kLap2Norms[a])
        DrawImageAt(175, 185, m.challengeMarkImage, 1);
    if (m.subCursor == 0) {
        DrawTextWithFont(75, 265, "1周目ではノルマとなるスコアはありません。", colorYellow, f2, colorBlack);
    } else {
        DrawTextWithFont(75, 265, "このステージに挑戦するには以下のスコア、", colorWhite, f2, colorBlack);
        // Drawn at height 295, between the sentence halves at 265 and 325, so the three calls read
        // as one text.
        statusManager.drawNumber64(370, 295, colorYellow, f2, 10, menu_tables::kLap2Norms[a], 4, true, false,
                                   0);
        DrawTextWithFont(75, 325, "点を、このチームで集める必要があります。", colorWhite, f2, colorBlack);
    }
    const int fo = menu::font("OPTIONLOGO");
    DrawTextWithFont(75, 400, menu_tables::kStoryLines[t][a][0], colorWhite, fo, colorBlack);
    DrawTextWithFont(75, 430, menu_tables::kStoryLines[t][a][1], colorWhite, fo, colorBlack);
}
