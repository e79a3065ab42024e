// Scene 8: OPTION. Volumes, the pad dead zone and the pad buttons of the five button rows.
#include <cstdio>

#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"
#include "frontend/scenes.h"

namespace {

void applyMusicVolume() {
    for (int ch = 0; ch < 3; ++ch)
        ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), soundManager.bgmHandle[ch]);
}

void saveVolumes() {
    saveDataManager.writeDouble(savefile::kConfig, 0, soundManager.bgmVolume);
    saveDataManager.writeDouble(savefile::kConfig, 1, soundManager.seVolume);
}

void saveButtons() {
    for (int i = 1; i <= 5; ++i)
        saveDataManager.writeInt(savefile::kPadConfig, i, inputManager.rowSlot[i + 3]);
}

void leaveToTitle(MenuManager& m) {
    m.scene = TitleMenu;
    m.frameCounter = 1;
    m.cursor = 7;
    saveButtons();
}

// A volume steps by 12.75 and stops at 0 and 255. A value off that grid (an edited Config.svd) is held at the
// limit rather than stepping past it.
void stepVolume(double& v, int dir) {
    v += 12.75 * dir;
    if (v > 255.0) v = 255.0;
    if (v < 0.0) v = 0.0;
}

// Up (+1) or down (-1) on the value being edited; a value at its limit changes nothing and plays nothing.
void stepValue(int row, int dir) {
    if (row == 0) {
        double& v = soundManager.bgmVolume;
        if (dir > 0 ? v < 255.0 : v > 0.0) {
            stepVolume(v, dir);
            menu::se("SELECT");
            applyMusicVolume();
        }
    } else if (row == 1) {
        double& v = soundManager.seVolume;
        if (dir > 0 ? v < 255.0 : v > 0.0) {
            stepVolume(v, dir);
            menu::se("SELECT");
        }
    } else if (row == 2) {
        // Steps of 50 that stop at 0 and 1000, also from a value off that grid read from PadConfig.svd.
        int& z = inputManager.padDeadZone;
        if (dir > 0 ? z < 1000 : z > 0) {
            z += 50 * dir;
            if (z > 1000) z = 1000;
            if (z < 0) z = 0;
            menu::se("SELECT");
            SetPadDeadZone(1, z / 1000.0);
        }
    }
}

int highestBit(int v) {
    int b = -1;
    for (int i = 0; i < 31; ++i)
        if (v & (1 << i)) b = i;
    return b;
}

}  // namespace

void menu::updateOption(MenuManager& m) {
    const bool editing = m.altMode;
    if (menu::repeats(1) && !m.moveLock) {
        if (!editing) {
            menu::se("SELECT");
            m.cursor = m.cursor == 0 ? 9 : m.cursor - 1;
        } else {
            stepValue(m.cursor, +1);
        }
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        if (!editing) {
            menu::se("SELECT");
            m.cursor = m.cursor == 9 ? 0 : m.cursor + 1;
        } else {
            stepValue(m.cursor, -1);
        }
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        m.decideLock = true;
        if (m.cursor <= 2) {
            if (!editing) {
                menu::se("DECIDE");
                m.altMode = true;
            }
        } else if (m.cursor == 8) {
            menu::se("DECIDE");
            soundManager.bgmVolume = menu_tables::kDefaultVolume;
            soundManager.seVolume = menu_tables::kDefaultVolume;
            for (int ch = 0; ch < 3; ++ch) ScaleSoundVolume(153, soundManager.bgmHandle[ch]);
            inputManager.padDeadZone = menu_tables::kDefaultDeadZone;
            SetPadDeadZone(1, 0.6);
            for (int i = 0; i < 5; ++i) inputManager.rowSlot[4 + i] = menu_tables::kDefaultPadBits[i];
            saveVolumes();
            saveDataManager.writeInt(savefile::kPadConfig, 0, inputManager.padDeadZone);
            saveButtons();
        } else if (m.cursor == 9) {
            menu::se("DECIDE");
            leaveToTitle(m);
            return;
        }
    } else if (menu::pressed(5) && !m.decideLock) {
        m.decideLock = true;
        if (m.cursor < 3 || m.cursor > 7) {
            menu::se("CANCEL");
            if (editing) {
                m.altMode = false;
                saveVolumes();
                saveDataManager.writeInt(savefile::kPadConfig, 0, inputManager.padDeadZone);
            } else {
                leaveToTitle(m);
                return;
            }
        }
    }

    // Button capture on the pad rows: the highest button held (never a direction) goes to the row; a row that
    // had it before takes this row's old button, so the five rows keep distinct buttons.
    if (m.cursor >= 3 && m.cursor <= 7 && ReadPadState(1) > 3) {
        const int state = ReadPadState(1);
        if (state != 0 && (state & 0xF) == 0) {
            const int bit = highestBit(state);
            // The input layer keeps hold counts for pad bits 0 to 15 only: a higher button is not taken.
            if (bit >= 4 && bit < 16) {
                const int row = m.cursor + 1;
                const int previous = inputManager.rowSlot[row];
                for (int r = 4; r <= 8; ++r)
                    if (r != row && inputManager.rowSlot[r] == bit) inputManager.rowSlot[r] = previous;
                inputManager.rowSlot[row] = bit;
            }
        }
    }
}

void menu::drawOption(MenuManager& m) {
    menu::drawSceneTitle("OPTION", "メンテナンス");
    DrawImageStretched(20, 80, 620, 430, m.ironPlateImage, 1);
    const int of = menu::font("OPTIONLOGO");
    for (int k = 0; k < 10; ++k) {
        const int y = 110 + 30 * k;
        const std::uint32_t colour = (m.altMode && k <= 2 && m.cursor == k) ? colorYellow : colorWhite;
        DrawTextWithFont(75, y, menu_tables::kOptionLabels[k], colour, of, 0);
        switch (k) {
            case 0:
                DrawFormattedText(350, y, colour, of, "%d %%",
                                  static_cast<int>(soundManager.bgmVolume * 0.39215686274509803));
                break;
            case 1:
                DrawFormattedText(350, y, colour, of, "%d %%",
                                  static_cast<int>(soundManager.seVolume * 0.39215686274509803));
                break;
            case 2:
                DrawFormattedText(350, y, colour, of, "%d", inputManager.padDeadZone);
                break;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
                DrawFormattedText(350, y, colour, of, "%d", inputManager.rowSlot[k + 1]);
                break;
            default:
                break;
        }
    }
    DrawImageAt(40, 110 + 30 * m.cursor, m.metalDirectionImage, 1);
}
