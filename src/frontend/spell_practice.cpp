// Scene 11: SPELL PRACTICE. Three steps (target and team, card slot, mode) lead to a practice run of one boss
// phase; the run comes back here in the step it left (reset keeps the cursors and the step).
#include <string>

#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/scenes.h"
#include "frontend/spellcard_table.h"

namespace {

constexpr int kRows = kSpellTargetRows;
constexpr const char* kRowLabels[kRows] = {"AREA01",   "AREA02",   "AREA03",     "AREA04",      "AREA05",
                                           "AREA06",   "AREA07",   "FINAL AREA", "BOSSCH01",    "BOSSCH02",
                                           "BOSSCH03", "BOSSCH04", "BOSSCH05",   "FINAL BOSSCH"};
constexpr const char* kHiddenName = "？？？？？？？？？？？？？？？？？？？？？";

enum Step { kChooseTarget = 0, kChooseSlot = 1, kChooseMode = 2 };
enum Mode { kLap1 = 0, kLap2 = 1, kOverdrive = 2 };

// The cursors are shared with other scenes; a value this scene cannot show reads as its first entry.
int targetRow(const MenuManager& m) {
    return m.cursor >= 0 && m.cursor < kRows ? m.cursor : 0;
}
int team(const MenuManager& m) {
    return m.subCursor == 1 ? 1 : 0;
}
int maxSlot(const MenuManager& m) {
    const int n = spellCardSlotCount(targetRow(m), team(m));
    return n > 0 ? n - 1 : 0;
}
int slotIndex(const MenuManager& m) {
    return m.cardCursor >= 0 && m.cardCursor <= maxSlot(m) ? m.cardCursor : 0;
}
const SpellCardEntry* card(const MenuManager& m, CardLap lap) {
    return findSpellCard(targetRow(m), team(m), slotIndex(m) + 1, lap);
}
bool isOverdriveSlot(const MenuManager& m) {
    return card(m, CardLap::Overdrive) != nullptr;
}
// The two slots whose phase has a card only in LAP 2.
bool isLap2OnlySlot(const MenuManager& m) {
    const SpellCardEntry* e = card(m, CardLap::Lap1);
    return e == nullptr || e->record < 0;
}
bool validRecord(int k) {
    return k >= 0 && k < kAssignedSpellRecords;
}

// Opens a track into a music channel, releasing the sound it replaces, and starts it looped.
int startChannel(int channel, const char* track, int loopMs) {
    int& h = soundManager.bgmHandle[channel];
    ReleaseImageHandle(h);
    h = OpenSoundFile(track, 3, -1);
    ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), h);
    SetSoundLoopBackTime(loopMs, h);
    soundManager.startMusic(h);
    return h;
}

// The music of a run, from the stage type's theme row: the stage theme on its first slots, the boss theme
// (or its second layer alone) on the others.
void startRunMusic(int stageType, int slot) {
    const MusicTraits& music = stageTypeDesc(stageType).traits.music;
    const MusicTheme& theme = slot <= music.practiceStageSlots ? music.stageTheme : music.bossTheme;
    if (!theme.path) return;
    const bool layer = music.practiceLayerFrom > 0 && slot >= music.practiceLayerFrom;
    startChannel(1, layer ? music.bossThemeLayer : theme.path, theme.loopMs);
    if (music.boss == ThemeResume::FloodPair) {
        // The flood's piece: its second half runs silently beside the first, so the battle can bring it in.
        const int h2 = startChannel(2, music.bossThemeLayer, theme.loopMs);
        ScaleSoundVolume(0, h2);
    }
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "BGMNAME", theme.title);
}

// The overdrive card opens once every ordinary card of the target and team has been captured in practice.
// A count that could not be read (-1, no record file) is no capture.
bool overdriveUnlocked(const MenuManager& m) {
    const RecordBlock b = ordinaryRecordBlock(targetRow(m), team(m));
    if (b.first < 0) return false;
    for (int k = b.first; k <= b.last; ++k) {
        if (m.practiceCaptures[k] < 1) return false;
    }
    return true;
}

void drawHistoryLine(const char* label, int y, std::uint32_t colour, int captures, int attempts,
                     bool commas) {
    const int f = menu::font("HISTORYFONT");
    DrawTextWithFont(390, y, label, colour, f, 0);
    statusManager.drawNumber32(500, y, colour, f, 7, captures, 1, commas, false, 0);
    DrawTextWithFont(510, y, "/", colour, f, 0);
    statusManager.drawNumber32(540, y, colour, f, 7, attempts, 1, commas, false, 0);
}

// One card row of the practice menu's chosen slot (row 0 LAP 1, 1 LAP 2, 2 overdrive); also decides whether
// that row may be started.
void drawPracticeSpellRow(MenuManager& m, const char* numberLabel, const char* name, int y, int row,
                          int record) {
    if (!validRecord(record) || row < kLap1 || row > kOverdrive) return;
    const int k = record;
    m.practiceRowFlag[kOverdrive] = overdriveUnlocked(m);
    const bool selected = m.page == kChooseMode && m.modeCursor == row;
    const bool captured = m.practiceCaptures[k] >= 1;
    const std::uint32_t rowColour =
        captured ? (selected ? PackScreenColour(128, 255, 255) : PackScreenColour(64, 128, 128))
                 : (selected ? colorWhite : colorGray);
    const std::uint32_t historyColour =
        captured ? (selected ? PackScreenColour(128, 255, 255) : PackScreenColour(96, 192, 192))
                 : (selected ? PackScreenColour(192, 192, 192) : colorGray);
    const int f = menu::font("SPECAFONT");
    if (row != kOverdrive) {
        // A lap card can be practised once it has been met outside practice.
        m.practiceRowFlag[row] = m.spellAttempts[k] > 0;
        DrawTextWithFont(240, y, numberLabel, rowColour, f, 0);
        DrawTextWithFont(310, y, m.spellAttempts[k] > 0 ? name : kHiddenName, rowColour, f, 0);
        drawHistoryLine("HISTORY", y + 18, historyColour, m.practiceCaptures[k], m.practiceAttempts[k],
                        false);
        const std::uint32_t gameColour = m.spellCaptures[k] > 0 ? PackScreenColour(64, 128, 128) : colorGray;
        drawHistoryLine("GAMEMODE", y + 28, gameColour, m.spellCaptures[k], m.spellAttempts[k], false);
        return;
    }
    DrawTextWithFont(240, y, numberLabel, rowColour, f, 0);
    if (m.practiceRowFlag[kOverdrive]) {
        DrawTextWithFont(310, y, m.practiceAttempts[k] > 0 ? name : "オーバードライブモード挑戦可能！",
                         rowColour, f, 0);
    } else {
        DrawTextWithFont(310, y, kHiddenName, selected ? colorWhite : colorGray, f, 0);
    }
    drawHistoryLine("HISTORY", y + 18, historyColour, m.practiceCaptures[k], m.practiceAttempts[k], true);
}

void drawCardRow(MenuManager& m, const SpellCardEntry& e, int y, int row) {
    if (!validRecord(e.record)) return;
    const std::string label = formatCardNumber(e.number);
    drawPracticeSpellRow(m, label.c_str(), e.name, y, row, e.record);
}

}  // namespace

void menu::startPracticeRun(MenuManager& m) {
    menu::se("DECIDE");
    playerManager.setTeam(team(m) == 1, false);  // movement steps and the team's radii
    const int stageType = practiceStageType(targetRow(m), team(m));
    stageManager.stageType = stageType;
    // The overdrive card is always fought with the lap-2 flag set.
    stageManager.lap2 = m.modeCursor != kLap1;
    stageManager.overdrive = m.modeCursor == kOverdrive;
    saveDataManager.writeInt(savefile::kSystem, 0,
                             savefile::countUp(saveDataManager.readCounter(savefile::kSystem, 0)));
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    m.frameCounter = 0;
    m.decideLock = true;
    statusManager.practice = true;
    gameManager.programState = StateSessionInit;
    startRunMusic(stageType, slotIndex(m) + 1);
}

void menu::updateSpellPractice(MenuManager& m) {
    if (m.page < kChooseTarget || m.page > kChooseMode) m.page = kChooseTarget;
    if (menu::pressed(1) && !m.moveLock) {
        menu::se("SELECT");
        if (m.page == kChooseTarget) {
            m.cursor = targetRow(m) == 0 ? kRows - 1 : targetRow(m) - 1;
        } else if (m.page == kChooseSlot) {
            m.cardCursor = slotIndex(m) == 0 ? maxSlot(m) : slotIndex(m) - 1;
        } else if (isOverdriveSlot(m)) {
            m.modeCursor = m.modeCursor <= kLap1 || m.modeCursor > kOverdrive ? kOverdrive : m.modeCursor - 1;
        } else if (!isLap2OnlySlot(m)) {
            m.modeCursor = m.modeCursor == kLap1 ? kLap2 : kLap1;
        }
        m.moveLock = true;
    } else if (menu::pressed(3) && !m.moveLock) {
        menu::se("SELECT");
        if (m.page == kChooseTarget) {
            m.cursor = targetRow(m) == kRows - 1 ? 0 : targetRow(m) + 1;
        } else if (m.page == kChooseSlot) {
            m.cardCursor = slotIndex(m) >= maxSlot(m) ? 0 : slotIndex(m) + 1;
        } else if (isOverdriveSlot(m)) {
            m.modeCursor = m.modeCursor >= kOverdrive || m.modeCursor < kLap1 ? kLap1 : m.modeCursor + 1;
        } else if (!isLap2OnlySlot(m)) {
            m.modeCursor = m.modeCursor == kLap1 ? kLap2 : kLap1;
        }
        m.moveLock = true;
    } else if ((menu::pressed(0) || menu::pressed(2)) && !m.moveLock) {
        // The team is chosen with the target only; in the later steps the press does nothing.
        if (m.page != kChooseTarget) return;
        menu::se("SELECT");
        m.subCursor = 1 - team(m);
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.moveLock) {
        // Kept as the game has it: this decide waits for the move lock, not the decide lock.
        if (m.page == kChooseTarget) {
            menu::se("DECIDE");
            m.page = kChooseSlot;
        } else if (m.page == kChooseSlot) {
            menu::se("DECIDE");
            m.page = kChooseMode;
            m.modeCursor = isLap2OnlySlot(m) ? kLap2 : kLap1;
        } else if (m.modeCursor >= kLap1 && m.modeCursor <= kOverdrive && m.practiceRowFlag[m.modeCursor]) {
            // The flag is the one the row draw of the previous frame left.
            startPracticeRun(m);
        } else {
            menu::se("CANCEL");
        }
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        if (m.page == kChooseTarget) {
            m.frameCounter = 1;
            m.cursor = 2;  // the title's SPELL PRACTICE item
            m.subCursor = 0;
            m.cardCursor = 0;
            m.scene = TitleMenu;
            statusManager.practice = false;
            m.modeCursor = kLap1;
        } else if (m.page == kChooseSlot) {
            m.cardCursor = 0;
            m.page = kChooseTarget;
        } else {
            m.page = kChooseSlot;
            m.modeCursor = kLap1;
        }
        m.decideLock = true;
    }
}

void menu::drawSpellPractice(MenuManager& m) {
    if (m.frameCounter == 0) {
        // Back from a run: open the door and show the counts of the card just fought.
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
        for (int i = 0; i < kSpellRecordFileInts; ++i) {
            const int v = saveDataManager.readCounter(savefile::kSpellsPractice, i);
            std::int32_t* records = i % 2 == 0 ? m.practiceAttempts : m.practiceCaptures;
            records[i / 2] = v;
        }
    }
    const bool teamB = team(m) == 1;
    SetTextureSampling(1);
    SetDrawTint(128, 128, 128);
    DrawImageAngled(370, 240, 0.75, 0.0, pictureManager.getHandle(teamB ? "MIRELPIC" : "TAVIPIC"), 1, 0, 0);
    DrawImageAngled(500, 290, 0.75, 0.0, pictureManager.getHandle(teamB ? "VALKAPIC" : "ORUSEPIC"), 1, 0, 0);
    SetDrawTint(254, 254, 254);  // the game's "unchanged" tint
    SetTextureSampling(0);
    DrawTextWithFont(430, 380, teamB ? "Hollin Valka＆Echoway Mirel" : "Haverel Oruse＆Tavi", colorWhite,
                     menu::font("SPFONTJ"), PackScreenColour(155, 155, 155));
    menu::drawSceneTitle("SPELL PRACTICE", "個別訓練");
    const int v = menu::pulse(m.blinkFrames, 10);
    const std::uint32_t pulseColour = PackScreenColour(v, v, v);
    ++m.blinkFrames;
    const int sp = menu::font("SPFONT");
    const int step = m.page >= kChooseTarget && m.page <= kChooseMode ? m.page : kChooseTarget;
    if (step == kChooseTarget) {
        for (int r = 0; r < kRows; ++r)
            DrawTextWithFont(50, 120 + 20 * r, kRowLabels[r], r == targetRow(m) ? pulseColour : colorGray, sp,
                             0);
        DrawTextWithFont(390, 416, "左右キーでチームを変更", PackScreenColour(255, 128, 128),
                         menu::font("SPFONTJ"), 0);
        ++m.frameCounter;
        return;
    }
    DrawTextWithFont(50, 120, kRowLabels[targetRow(m)], colorWhite, sp, 0);
    const int s = slotIndex(m);
    if (step == kChooseSlot) {
        for (int i = 0; i <= maxSlot(m); ++i) {
            const std::string label = "SPELLCARD " + std::to_string(i + 1);
            DrawTextWithFont(75, 150 + 20 * i, label.c_str(), i == s ? pulseColour : colorGray, sp, 0);
        }
    } else {
        const std::string label = "SPELLCARD " + std::to_string(s + 1);
        DrawTextWithFont(75, 150, label.c_str(), colorWhite, sp, 0);
    }
    const bool od = isOverdriveSlot(m);
    auto modeColour = [&](int mode) {
        return step == kChooseMode && m.modeCursor == mode ? colorWhite : PackScreenColour(192, 192, 192);
    };
    DrawTextWithFont(260, 190, "LAP 1", modeColour(kLap1), sp, 0);
    DrawTextWithFont(260, 235, "LAP 2", modeColour(kLap2), sp, 0);
    if (od) DrawTextWithFont(260, 280, "OVERDRIVE", modeColour(kOverdrive), sp, 0);
    if (isLap2OnlySlot(m)) {
        DrawTextWithFont(240, 170, "Nothing ...", colorGray, menu::font("SPECAFONT"), 0);
    } else {
        drawCardRow(m, *card(m, CardLap::Lap1), 170, kLap1);
    }
    if (const SpellCardEntry* e = card(m, CardLap::Lap2)) drawCardRow(m, *e, 215, kLap2);
    if (od) drawCardRow(m, *card(m, CardLap::Overdrive), 260, kOverdrive);
    ++m.frameCounter;
}
