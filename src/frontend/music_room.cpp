// Scene 7: the music room. Two tracks have a second version that plays in step on channel 1.
#include <cstring>

#include "frame/data_files.h"
#include "frontend/menu_common.h"
#include "frontend/scenes.h"

namespace {

// Plays the chosen track on channel 0 and, for two titles, opens a second version on channel 1 at
// volume 0, so a button can swap the audible one without restarting either. The update records in
// page whether a second version is loaded and in altMode whether it is the one heard. The draw
// scrolls the list after the cursor and prints the texts of the selected row. Both look tracks up
// by title here, so a changed title loses its second version.
const char* secondVersion(const std::string& title) {
    if (title == "Acrylonitrile") return kBoss05LayerMusicPath;
    if (title == "Topology") return kBoss14LayerMusicPath;
    return nullptr;
}

void haltAndReleaseChannels() {
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    for (int ch = 0; ch < 3; ++ch) ReleaseImageHandle(soundManager.bgmHandle[ch]);
}

}  // namespace

void menu::updateMusicRoom(MenuManager& m) {
    const int volume = static_cast<int>(soundManager.bgmVolume);
    // With no unlocked track there is nothing to move over or play: only the cancel acts.
    const bool rows = m.musicLast >= 0;
    if (rows && menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        // musicLast is the index of the last row, not a count: with 13, up from row 0 lands on row
        // 13.
        m.cursor = m.cursor == 0 ? m.musicLast : m.cursor - 1;
        m.moveLock = true;
    } else if (rows && menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor >= m.musicLast ? 0 : m.cursor + 1;
        m.moveLock = true;
    } else if (rows && menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        haltAndReleaseChannels();
        // The text tables are read for rows 0 to 39 only; a cursor outside that plays row 0.
        const int row = m.cursor >= 0 && m.cursor < 40 ? m.cursor : 0;
        soundManager.bgmHandle[0] = OpenSoundFile(m.musicText[6][row].c_str(), 3, -1);
        if (const char* second = secondVersion(m.musicText[0][row])) {
            soundManager.bgmHandle[1] = OpenSoundFile(second, 3, -1);
            ScaleSoundVolume(volume, soundManager.bgmHandle[1]);
            // Both versions get the same loop-back time, so they stay in step after looping.
            SetSoundLoopBackTime(m.musicNumber[row], soundManager.bgmHandle[1]);
            soundManager.startMusic(soundManager.bgmHandle[1]);
            ScaleSoundVolume(0, soundManager.bgmHandle[1]);
            m.page = 1;
        } else {
            m.page = 0;
        }
        ScaleSoundVolume(volume, soundManager.bgmHandle[0]);
        SetSoundLoopBackTime(m.musicNumber[row], soundManager.bgmHandle[0]);
        soundManager.startMusic(soundManager.bgmHandle[0]);
        m.altMode = false;
        m.decideLock = true;
    } else if (menu::pressed(8) && !m.decideLock) {
        if (m.page != 1) return;
        // altMode is read before it flips: while false, channel 0 goes silent and channel 1 takes
        // the music volume.
        ScaleSoundVolume(m.altMode ? volume : 0, soundManager.bgmHandle[0]);
        ScaleSoundVolume(m.altMode ? 0 : volume, soundManager.bgmHandle[1]);
        m.altMode = !m.altMode;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        haltAndReleaseChannels();
        menu::startTitleMusic();
        m.decideLock = true;
        // altMode and page are shared with other scenes: the option scene reads altMode as its
        // editing flag.
        m.altMode = false;
        m.scene = TitleMenu;
        m.cursor = 5;
        m.frameCounter = 1;
        m.page = 0;
        KeepRunningInBackground(0);
        m.listScroll = 0;
    }
}

void menu::drawMusicRoom(MenuManager& m) {
    menu::drawSceneTitle("MUSIC ROOM", "エンベデッド蓄音機");
    // The scroll moves one row per draw: after a wrap from row 0 to row 20 it takes 11 draws to
    // reach 11.
    if (m.cursor >= m.listScroll + 10)
        ++m.listScroll;
    else if (m.cursor < m.listScroll)
        --m.listScroll;
    const int sf = menu::font("SPECAFONT");
    for (int n = 0;; ++n) {
        const int i = m.listScroll + n;
        const int y = 95 + 20 * n;
        // Ten rows fit, as n = 10 gives y = 295. The index is tested before the text is read.
        if (y >= 295 || i < 0 || i >= 40 || m.musicText[0][i] == "LAST") break;
        const bool here = i == m.cursor;
        DrawFormattedText(here ? 50 : 75, y, here ? colorYellow : colorWhite, sf, "No.%d　%s", i + 1,
                          m.musicText[0][i].c_str());
    }
    if (m.cursor < 0 || m.cursor >= 40) return;
    DrawFormattedText(50, 330, colorWhite, sf, "原曲 : %s", m.musicText[1][m.cursor].c_str());
    DrawFormattedText(50, 360, colorWhite, sf, "%s", m.musicText[2][m.cursor].c_str());
    DrawFormattedText(50, 390, colorWhite, sf, "%s", m.musicText[3][m.cursor].c_str());
    DrawFormattedText(50, 410, colorWhite, sf, "%s", m.musicText[4][m.cursor].c_str());
    const bool twoVersions = secondVersion(m.musicText[0][m.cursor]) != nullptr;
    DrawFormattedText(50, 430, twoVersions ? PackScreenColour(128, 255, 255) : colorWhite, sf, "%s",
                      m.musicText[5][m.cursor].c_str());
}
