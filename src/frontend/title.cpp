// Scene 1: the title menu, its door animation and music, and what each item loads before its scene opens.
#include <algorithm>
#include <cstdio>

#include "core/transition.h"
#include "frame/csv_tables.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"
#include "frontend/scenes.h"

namespace {

constexpr int kItems = 9;

// Unlocked once FINAL AREA is cleared in lap 1 by both teams; read from the file at every use, never cached.
// Both entries are always read, so a missing file logs its message twice per test, as it always has.
bool bossChallengeUnlocked() {
    const bool teamA = saveDataManager.readInt(savefile::kFlags, 14) == 1;
    const bool teamB = saveDataManager.readInt(savefile::kFlags, 15) == 1;
    return teamA && teamB;
}

bool titleItemSelectable(int item) {
    if (item < 0 || item >= kItems) return false;
    return item != 1 || bossChallengeUnlocked();
}

void startTitleTheme() {
    for (int ch = 0; ch < 3; ++ch) ReleaseImageHandle(soundManager.bgmHandle[ch]);
    menu::startTitleMusic();
    if (saveDataManager.readInt(savefile::kMusic, 0) != 1) saveDataManager.writeInt(savefile::kMusic, 0, 1);
}

// The 50 score slots and the two team totals, one read of "SAVEDATA\Score.svd" per slot.
void reloadScoreSlots(MenuManager& m) {
    m.teamTotal[0] = 0;
    m.teamTotal[1] = 0;
    m.grandTotal = 0;
    for (int i = 0; i < 50; ++i) {
        // A missing file logs "R3 file not found: SAVEDATA\Score.svd" and gives all bits set, summed like any
        // other value.
        m.scoreSlot[i] = saveDataManager.readInt64(savefile::kScore, i);
        m.teamTotal[i % 2] += m.scoreSlot[i];
    }
}

void loadSpellRecords(MenuManager& m, bool story, bool practice) {
    for (int j = 0; j < 600; ++j) {
        if (story) {
            const int v = saveDataManager.readCounter(savefile::kSpells, j);
            std::int32_t* records = j % 2 == 0 ? m.spellAttempts : m.spellCaptures;
            records[j / 2] = v;
        }
        if (practice) {
            const int v = saveDataManager.readCounter(savefile::kSpellsPractice, j);
            std::int32_t* records = j % 2 == 0 ? m.practiceAttempts : m.practiceCaptures;
            records[j / 2] = v;
        }
    }
}

void openGallery(MenuManager& m) {
    m.galleryStoryCount = 0;
    m.galleryChallengeCount = 0;
    for (int j = 0; j < 600; ++j) {
        const int v = saveDataManager.readCounter(savefile::kSpellsPractice, j);
        if (j % 2 == 0) {
            m.practiceAttempts[j / 2] = v;
            continue;
        }
        const int card = j / 2;
        m.practiceCaptures[card] = v;
        if (v <= 0) continue;
        if (card >= 146 && card <= 161) ++m.galleryStoryCount;
        if (std::find(menu_tables::kChallengeOverdriveCards.begin(),
                      menu_tables::kChallengeOverdriveCards.end(),
                      card) != menu_tables::kChallengeOverdriveCards.end())
            ++m.galleryChallengeCount;
    }
    // Bits are only ever added.
    for (int card = 146; card <= 161; ++card)
        if (m.practiceCaptures[card] > 0) m.galleryUnlocks |= menu_tables::galleryBitsForCard(card);
    if (m.galleryStoryCount >= 8) m.galleryUnlocks |= 1u << 21;
    if (m.galleryStoryCount >= 16) m.galleryUnlocks |= 1u << 22;
    if (m.galleryChallengeCount >= 7) m.galleryUnlocks |= 1u << 23;
}

void openMusicRoom(MenuManager& m) {
    m.cursor = 0;
    std::int32_t entries[40] = {};
    // A missing file logs "R2 file not found: SAVEDATA\Music.svd" and leaves every entry 0; a short file
    // reads 0 past its end.
    saveDataManager.readBlock(savefile::kMusic, 0, entries, 40);
    // Entry k unlocks position k + 1; entry 39 has no position of its own and is ignored.
    for (int k = 0; k + 1 < 40; ++k)
        if (entries[k] > 0) soundManager.unlockedTracks.set(k + 1);
    loadMusicTable();
    KeepRunningInBackground(1);
}

}  // namespace

void menu::updateTitleMenu(MenuManager& m) {
    // Returns to the title keep the cursor of the scene left (a replay's end keeps the replay list's row):
    // one that stands on no item, or on a locked BOSS CHALLENGE, starts on GAME START, so a locked entry is
    // never entered.
    if (!titleItemSelectable(m.cursor)) m.cursor = 0;
    if (m.doorMoving) {
        if (m.doorFrames < 64) {
            ++m.doorFrames;
            m.decideLock = true;
            return;
        }
        if (!m.doorClosing) {
            if (m.cursor == 0) {
                m.scene = PlayerSelect;
                transitionManager.addTransition(0, 0, 0, 1, 0, "CharP");
            } else if (m.cursor == 1) {
                m.scene = BossChallengeSelect;
            }
            m.frameCounter = 0;
            m.cursor = 0;
        }
        m.doorMoving = false;
        m.doorFrames = 0;
        m.decideLock = true;
        return;
    }
    if (m.frameCounter == 1) startTitleTheme();

    if (menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == 0 ? kItems - 1 : m.cursor - 1;
        if (m.cursor == 1 && !bossChallengeUnlocked()) m.cursor = 0;
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        m.cursor = m.cursor == kItems - 1 ? 0 : m.cursor + 1;
        if (m.cursor == 1 && !bossChallengeUnlocked()) m.cursor = 2;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        switch (m.cursor) {
            case 0:
            case 1:
                reloadScoreSlots(m);
                m.doorMoving = true;
                m.doorClosing = false;
                return;
            case 2:
                m.scene = SpellPractice;
                loadSpellRecords(m, true, true);
                break;
            case 3:
                m.scene = ResultArchive;
                reloadScoreSlots(m);
                m.grandTotal = m.teamTotal[0] + m.teamTotal[1];
                loadSpellRecords(m, true, false);
                m.gamesStarted = saveDataManager.readCounter(savefile::kSystem, 0);
                m.totalPlayFrames = saveDataManager.readCounter(savefile::kSystem, 1);
                break;
            case 4:
                m.scene = ReplayList;
                buildReplayList(m);
                break;
            case 5:
                m.scene = MusicRoom;
                openMusicRoom(m);
                break;
            case 6:
                m.scene = Gallery;
                openGallery(m);
                break;
            case 7:
                m.scene = Option;
                break;
            case 8:
                gameManager.quit = true;
                break;
            default:
                break;
        }
        if (m.cursor != 2) m.frameCounter = 0;
        m.cursor = 0;
        m.blinkFrames = 0;
        m.decideLock = true;
    }
}

void menu::drawTitleMenu(MenuManager& m) {
    if (m.frameCounter == 0) {
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    }
    const int f = m.frameCounter;
    const int w = static_cast<int>(std::min(6.4 * f, 384.0));
    const int h = static_cast<int>(std::min(3.07 * f, 184.0));
    DrawImageRegion(128, 40, 0, 0, w, h, m.titleLogoImage, 1, 0, 0);

    const int p = menu::pulse(m.blinkFrames, 10);
    const bool bcOpen = bossChallengeUnlocked();
    for (int item = 0; item < kItems; ++item) {
        std::uint32_t colour = colorGray;
        std::uint32_t edge = PackScreenColour(128, 0, 0);
        if (item == m.cursor) {
            colour = PackScreenColour(p, p, p);
            edge = PackScreenColour(p, 0, 0);
        } else if (item == 1 && !bcOpen) {
            colour = PackScreenColour(64, 64, 64);
            edge = PackScreenColour(64, 0, 0);
        }
        DrawTextWithFont(360, 250 + 25 * item, menu_tables::kTitleItems[item], colour, menu::font("MENULOGO"),
                         edge, 0);
    }
    if (++m.frameCounter >= 20000000) m.frameCounter = 1;
    ++m.blinkFrames;
}
