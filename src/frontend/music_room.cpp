// Scene 7: the music room. Two tracks have a second version that plays in step on channel 1.
#include <cstring>

#include "frontend/menu_common.h"

namespace {

const char* secondVersion(const std::string& title) {
    if (title == "Acrylonitrile") return "GameData/music/Boss05-2.ogg";
    if (title == "Topology") return "GameData/music/Boss14-2.ogg";
    return nullptr;
}

void haltAndReleaseChannels() {
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    for (int ch = 0; ch < 3; ++ch) ReleaseImageHandle(soundManager.bgmHandle[ch]);
}

}  // namespace

void MenuManager::updateMusicRoom() {
    const int volume = static_cast<int>(soundManager.bgmVolume);
    // With no unlocked track there is nothing to move over or play: only the cancel acts.
    const bool rows = musicLast >= 0;
    if (rows && menu::repeats(1) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 0 ? musicLast : cursor - 1;
        moveLock = true;
    } else if (rows && menu::repeats(3) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor >= musicLast ? 0 : cursor + 1;
        moveLock = true;
    } else if (rows && menu::pressed(4) && !decideLock) {
        menu::se("DECIDE");
        haltAndReleaseChannels();
        const int row = cursor >= 0 && cursor < 40 ? cursor : 0;
        soundManager.bgmHandle[0] = OpenSoundFile(musicText[6][row].c_str(), 3, -1);
        if (const char* second = secondVersion(musicText[0][row])) {
            soundManager.bgmHandle[1] = OpenSoundFile(second, 3, -1);
            ScaleSoundVolume(volume, soundManager.bgmHandle[1]);
            SetSoundLoopBackTime(musicNumber[row], soundManager.bgmHandle[1]);
            soundManager.startMusic(soundManager.bgmHandle[1]);
            ScaleSoundVolume(0, soundManager.bgmHandle[1]);
            page = 1;
        } else {
            page = 0;
        }
        ScaleSoundVolume(volume, soundManager.bgmHandle[0]);
        SetSoundLoopBackTime(musicNumber[row], soundManager.bgmHandle[0]);
        soundManager.startMusic(soundManager.bgmHandle[0]);
        altMode = false;
        decideLock = true;
    } else if (menu::pressed(8) && !decideLock) {
        if (page != 1) return;
        ScaleSoundVolume(altMode ? volume : 0, soundManager.bgmHandle[0]);
        ScaleSoundVolume(altMode ? 0 : volume, soundManager.bgmHandle[1]);
        altMode = !altMode;
    } else if (menu::pressed(5) && !decideLock) {
        menu::se("CANCEL");
        haltAndReleaseChannels();
        menu::startTitleMusic();
        decideLock = true;
        altMode = false;
        scene = TitleMenu;
        cursor = 5;
        frameCounter = 1;
        page = 0;
        KeepRunningInBackground(0);
        listScroll = 0;
    }
}

void MenuManager::drawMusicRoom() {
    menu::drawSceneTitle("MUSIC ROOM", "エンベデッド蓄音機");
    if (cursor >= listScroll + 10)
        ++listScroll;
    else if (cursor < listScroll)
        --listScroll;
    const int sf = menu::font("SPECAFONT");
    for (int n = 0;; ++n) {
        const int i = listScroll + n;
        const int y = 95 + 20 * n;
        if (y >= 295 || i < 0 || i >= 40 || musicText[0][i] == "LAST") break;
        const bool here = i == cursor;
        DrawFormattedText(here ? 50 : 75, y, here ? colorYellow : colorWhite, sf, "No.%d　%s", i + 1,
                          musicText[0][i].c_str());
    }
    if (cursor < 0 || cursor >= 40) return;
    DrawFormattedText(50, 330, colorWhite, sf, "原曲 : %s", musicText[1][cursor].c_str());
    DrawFormattedText(50, 360, colorWhite, sf, "%s", musicText[2][cursor].c_str());
    DrawFormattedText(50, 390, colorWhite, sf, "%s", musicText[3][cursor].c_str());
    DrawFormattedText(50, 410, colorWhite, sf, "%s", musicText[4][cursor].c_str());
    const bool twoVersions = secondVersion(musicText[0][cursor]) != nullptr;
    DrawFormattedText(50, 430, twoVersions ? PackScreenColour(128, 255, 255) : colorWhite, sf, "%s",
                      musicText[5][cursor].c_str());
}
