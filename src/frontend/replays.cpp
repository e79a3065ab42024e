// Scenes 6, 9 and 10: the replay list, the replay-save question after a play, and saving into a slot.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/replay_check.h"
#include "frame/replay_files.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/replay_list.h"
#include "frontend/scenes.h"

namespace {

// Lists 25 replay slots, starts a playable one, and after a play asks whether to keep the
// recording and copies it into slots. The scenes share a cursor of 0 to 24 that stands for slots 1
// to 25, and draw from the lines buildReplayList stored, so that must run before a list is shown
// and again after a copy. Answering no, or cancelling the save list, deletes the current
// recording, restarts the title music and goes to the scene the play came from.
void appendTwoDigits(std::string& line, int v) {
    if (v < 10) line += "0";
    line += std::to_string(v);
}

// The scene a play returns to after its replay question: the boss-challenge target select or STAGE SELECT.
FrontEndScene sceneAfterPlay() {
    return currentTraits().isChallenge() ? BossChallengeSelect : StageSelect;
}

}  // namespace

std::string replayListLine(const char* path) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) return "--/--/--　--:--　------　-----　------";
    std::fclose(f);
    const ReplayCheck check = checkReplayFile(path);
    const ReplayHeader& h = check.header;
    std::string line = "--/--/--　--:--";
    if (check.headerRead) {
        line = std::to_string(h.date[0]);
        line += "/";
        appendTwoDigits(line, h.date[1]);
        line += "/";
        appendTwoDigits(line, h.date[2]);
        line += "　";
        appendTwoDigits(line, h.date[3]);
        line += ":";
        appendTwoDigits(line, h.date[4]);
    }
    // A file the game could not have written is listed as such and never played (the play start logs why).
    if (!check.playable) return line + "　UNPLAYABLE REPLAY";
    line += h.team != 0 ? "　TEAM-B　" : "　TEAM-A　";
    line += h.lap != 0 ? "LAP-2　STAGE" : "LAP-1　STAGE";
    // The stream's default floating format: a whole number prints without a decimal point.
    std::ostringstream stage;
    // Two stage types share one stage number: 5 gives 2.5 and rounds up to 3, and 6 gives 3 as
    // well.
    stage << std::ceil(h.stageType * 0.5);
    line += stage.str();
    return line;
}

// Opens and checks the files of all slots, so it runs when a list is needed, not on each draw.
void menu::buildReplayList(MenuManager& m) {
    for (int n = 1; n <= 25; ++n) m.replayLine[n - 1] = replayListLine(replaySlotPath(n).c_str());
}

void menu::updateReplayList(MenuManager& m) {
    // In this scene a set move lock holds back decide and cancel as well as movement.
    if (m.moveLock) return;
    if (menu::repeats(1)) {
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? 24 : m.cursor - 1;
        m.moveLock = true;
    } else if (menu::repeats(3)) {
        menu::se("SELECT");
        m.cursor = m.cursor == 24 ? 0 : m.cursor + 1;
        m.moveLock = true;
    } else if (menu::pressed(4)) {
        const std::string path = replaySlotPath(m.cursor + 1);
        std::FILE* f = OpenSaveFile(path.c_str(), "rb");
        if (!f) {
            menu::se("CANCEL");
            return;
        }
        std::fclose(f);
        // The file is checked again here because the stored line dates from when the list was
        // built. A refused file leaves the scene as it was, with the reason logged.
        const ReplayCheck check = checkReplayFile(path.c_str());
        if (!check.playable) {
            PrintScreenLog(("リプレイファイル読込失敗: " + check.reason + "\n").c_str());
            menu::se("CANCEL");
            return;
        }
        menu::se("DECIDE");
        // The path and the replaying flag are set along with the state change that begins the
        // session.
        m.replayPath = path;
        for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
        statusManager.replaying = true;
        gameManager.programState = StateSessionInit;
    } else if (menu::pressed(5)) {
        menu::se("CANCEL");
        m.frameCounter = 1;
        m.cursor = 4;
        m.decideLock = true;
        m.scene = TitleMenu;
    }
}

namespace {

void drawReplayRows(const MenuManager& m, const char* title, const char* subtitle) {
    menu::drawSceneTitle(title, subtitle);
    const int rf = menu::font("RESULTFONT");
    for (int i = 0; i < 25; ++i) {
        const int y = 90 + 15 * i;
        const std::uint32_t colour = i == m.cursor ? colorYellow : colorWhite;
        DrawFormattedText(75, y, colour, rf, "No.%d", i + 1);
        DrawFormattedText(150, y, colour, rf, "%s", m.replayLine[i].c_str());
    }
}

}  // namespace

void menu::drawReplayList(MenuManager& m) {
    drawReplayRows(m, "REPLAY", "ログチェック");
}
void menu::drawReplaySave(MenuManager& m) {
    drawReplayRows(m, "REPLAY SAVE", "ログ記録");
}

// There is no cancel branch: the question is left only by deciding yes or no.
void menu::updateReplaySavePrompt(MenuManager& m) {
    if (menu::pressed(1) && !m.moveLock) {
        m.cursor = m.cursor == 0 ? 1 : m.cursor - 1;
        menu::se("SELECT");
        m.moveLock = true;
    } else if (menu::pressed(3) && !m.moveLock) {
        m.cursor = m.cursor == 1 ? 0 : m.cursor + 1;
        menu::se("SELECT");
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        if (m.cursor == 0) {
            // The save list draws stored lines, so they are refreshed before the scene changes.
            // The title music is not started on this path; cancelling the save list does that.
            buildReplayList(m);
            m.scene = ReplaySave;
        } else {
            deleteCurrentReplay();
            menu::startTitleMusic();
            m.scene = sceneAfterPlay();
        }
        m.frameCounter = 1;
        m.cursor = 0;
        m.decideLock = true;
    }
}

void menu::drawReplaySavePrompt(MenuManager& m) {
    if (m.frameCounter == 0) {
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    }
    const int mf = menu::font("MENULOGO");
    DrawTextWithFont(75, 50, "リプレイを保存しますか？", colorWhite, mf, colorBlue);
    DrawTextWithFont(m.cursor == 0 ? 75 : 125, 200, "はい", m.cursor == 0 ? colorYellow : colorGray, mf,
                     colorBlue);
    DrawTextWithFont(m.cursor == 1 ? 75 : 125, 300, "いいえ", m.cursor == 1 ? colorYellow : colorGray, mf,
                     colorBlue);
    // The counter wraps to 1, not 0, because 0 would add the opening transitions again.
    if (++m.frameCounter >= 20000000) m.frameCounter = 1;
}

void menu::updateReplaySave(MenuManager& m) {
    if (menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? 24 : m.cursor - 1;
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 24 ? 0 : m.cursor + 1;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        menu::se("EXTEND");
        // The scene stays open after a copy, so the same recording can go into further slots until
        // cancel deletes it.
        copyReplayToSlot(m.cursor + 1);
        buildReplayList(m);
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        deleteCurrentReplay();
        menu::startTitleMusic();
        m.frameCounter = 1;
        m.cursor = 0;
        m.scene = sceneAfterPlay();
        m.decideLock = true;
    }
}
