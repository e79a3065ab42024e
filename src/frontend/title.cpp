// Scene 1: the title menu, its door animation and music, and what each item loads before its scene opens.
#include <algorithm>
#include <cstdio>

#include "core/transition.h"
#include "frame/csv_tables.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/menu_tables.h"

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
    // A missing file logs "R2 file not found\n" and leaves every entry 0; a short file reads 0 past its end.
    saveDataManager.readBlock(savefile::kMusic, 0, entries, 40);
    // Entry k unlocks position k + 1; entry 39 has no position of its own and is ignored.
    for (int k = 0; k + 1 < 40; ++k)
        if (entries[k] > 0) soundManager.unlockedTracks.set(k + 1);
    loadMusicTable();
    KeepRunningInBackground(1);
}

}  // namespace

void MenuManager::updateTitleMenu() {
    // Returns to the title keep the cursor of the scene left (a replay's end keeps the replay list's row):
    // one that stands on no item, or on a locked BOSS CHALLENGE, starts on GAME START, so a locked entry is
    // never entered.
    if (!titleItemSelectable(cursor)) cursor = 0;
    if (doorMoving) {
        if (doorFrames < 64) {
            ++doorFrames;
            decideLock = true;
            return;
        }
        if (!doorClosing) {
            if (cursor == 0) {
                scene = PlayerSelect;
                transitionManager.addTransition(0, 0, 0, 1, 0, "CharP");
            } else if (cursor == 1) {
                scene = BossChallengeSelect;
            }
            frameCounter = 0;
            cursor = 0;
        }
        doorMoving = false;
        doorFrames = 0;
        decideLock = true;
        return;
    }
    if (frameCounter == 1) startTitleTheme();

    if (menu::repeats(1) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == 0 ? kItems - 1 : cursor - 1;
        if (cursor == 1 && !bossChallengeUnlocked()) cursor = 0;
        moveLock = true;
    } else if (menu::repeats(3) && !moveLock) {
        menu::se("SELECT");
        cursor = cursor == kItems - 1 ? 0 : cursor + 1;
        if (cursor == 1 && !bossChallengeUnlocked()) cursor = 2;
        moveLock = true;
    } else if (menu::pressed(4) && !decideLock) {
        menu::se("DECIDE");
        switch (cursor) {
            case 0:
            case 1:
                reloadScoreSlots();
                doorMoving = true;
                doorClosing = false;
                return;
            case 2:
                scene = SpellPractice;
                loadSpellRecords(*this, true, true);
                break;
            case 3:
                scene = ResultArchive;
                reloadScoreSlots();
                grandTotal = teamTotal[0] + teamTotal[1];
                loadSpellRecords(*this, true, false);
                gamesStarted = saveDataManager.readCounter(savefile::kSystem, 0);
                totalPlayFrames = saveDataManager.readCounter(savefile::kSystem, 1);
                break;
            case 4:
                scene = ReplayList;
                buildReplayList();
                break;
            case 5:
                scene = MusicRoom;
                openMusicRoom(*this);
                break;
            case 6:
                scene = Gallery;
                openGallery(*this);
                break;
            case 7:
                scene = Option;
                break;
            case 8:
                gameManager.quit = true;
                break;
            default:
                break;
        }
        if (cursor != 2) frameCounter = 0;
        cursor = 0;
        blinkFrames = 0;
        decideLock = true;
    }
}

void MenuManager::drawTitleMenu() {
    if (frameCounter == 0) {
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    }
    const int f = frameCounter;
    const int w = static_cast<int>(std::min(6.4 * f, 384.0));
    const int h = static_cast<int>(std::min(3.07 * f, 184.0));
    DrawImageRegion(128, 40, 0, 0, w, h, titleLogoImage, 1, 0, 0);

    const int p = menu::pulse(blinkFrames, 10);
    const bool bcOpen = bossChallengeUnlocked();
    for (int item = 0; item < kItems; ++item) {
        std::uint32_t colour = colorGray;
        std::uint32_t edge = PackScreenColour(128, 0, 0);
        if (item == cursor) {
            colour = PackScreenColour(p, p, p);
            edge = PackScreenColour(p, 0, 0);
        } else if (item == 1 && !bcOpen) {
            colour = PackScreenColour(64, 64, 64);
            edge = PackScreenColour(64, 0, 0);
        }
        DrawTextWithFont(360, 250 + 25 * item, menu_tables::kTitleItems[item], colour, menu::font("MENULOGO"),
                         edge, 0);
    }
    if (++frameCounter >= 20000000) frameCounter = 1;
    ++blinkFrames;
}
