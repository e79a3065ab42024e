// Scenes 14 to 16: the boss challenge's target select, lap select and team distribution, which start a
// boss-challenge run with the team of every set stored in "SAVEDATA\BCSet.svd".
#include <cstdio>

#include "core/anglemath.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/game_manager.h"
#include "frame/save_data.h"
#include "frontend/menu_common.h"
#include "frontend/scenes.h"

namespace {

constexpr int kTargets = 6;
constexpr int kExtraTarget = 5;

struct ChallengeTarget {
    const char* title;
    std::uint64_t lap2Norm;  // LAP 1 high score needed before LAP 2 opens
    const char* story;
    const char* credit;
    const char* setKinds[10];
};

constexpr const char* kNormalSpell = "通常＋スペルカード";
constexpr const char* kSurvival = "耐久スペルカード";
constexpr const char* kLong = "長丁場スペルカード";
constexpr const char* kNormalSurvival = "通常＋耐久スペルカード";
constexpr const char* kStoryBoss = "黒幕を探す一行の前に現れたのは……？";
constexpr const char* kStoryExtra = "恐るべき力を持つ、異変の黒幕に遂に挑む！";

constexpr ChallengeTarget kTargetTable[kTargets] = {
    {"Challenge01　　 Mirelを優しく見守る影",
     30000000000ULL,
     kStoryBoss,
     "(発案：Kestrum　制作：Tollivan)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kSurvival, kLong}},
    // The contributor of this target is credited by a web address we do not carry; the line keeps its form.
    {"Challenge02　　 宇宙魔法使い現る",
     20000000000ULL,
     kStoryBoss,
     "(発案：―――　制作：―――)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kNormalSurvival, kLong}},
    {"Challenge03　　 式神の主からの挑戦状",
     30000000000ULL,
     kStoryBoss,
     "(発案：Tollivan　制作：Tollivan)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kSurvival, kSurvival}},
    {"Challenge04　　 リバースTumblewick",
     15000000000ULL,
     kStoryBoss,
     "(発案：Fennow　制作：Fennow)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kLong, kLong}},
    {"Challenge05　　 旧世界の鳥屋さん兼騒霊",
     15000000000ULL,
     kStoryBoss,
     "(発案：Tollivan　制作：Tollivan)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kNormalSpell, kLong}},
    {"ChallengeEX　　 対決！　真の黒幕！",
     10000000000000ULL,
     kStoryExtra,
     "(発案：Tollivan　制作：Tollivan)",
     {kNormalSpell, kNormalSpell, kNormalSpell, kNormalSpell, kSurvival, kNormalSpell, kNormalSpell,
      kNormalSpell, kSurvival, kLong}},
};

int flag(int index) {
    return saveDataManager.readInt(savefile::kFlags, index);
}
bool lap1Cleared(int t) {
    return flag(34 + t) == 1;
}
// The extra boss opens once LAP 1 of all five bosses is cleared.
bool extraOpen() {
    for (int t = 0; t < kExtraTarget; ++t)
        if (!lap1Cleared(t)) return false;
    return true;
}

int target(const MenuManager& m) {
    return m.cursor >= 0 && m.cursor < kTargets ? m.cursor : 0;
}
// The lap row chooses the BCSet.svd record, so it only ever holds LAP 1 or LAP 2, and LAP 2 only once open.
int lapRow(const MenuManager& m) {
    return m.subCursor == 1 && lap1Cleared(target(m)) ? 1 : 0;
}

// Reads the record of (t, lap) over bcSet (a stored team outside 0..2 reads as unassigned). Entries the file
// does not hold keep what the array had, so a record never written shows the last assignment edited.
void loadRecord(MenuManager& m, int t, int lap) {
    if (saveDataManager.createIfMissing(savefile::kBcSet)) return;
    saveDataManager.readBcSetRecord(t, lap, m.bcSet);
}

void saveRecord(const MenuManager& m, int t, int lap) {
    saveDataManager.writeBlock(savefile::kBcSet, savefile::bcSetOffset(t, lap), m.bcSet, 10);
}

void drawScore(int x, int y, std::uint32_t colour, std::uint64_t value) {
    statusManager.drawNumber64(x, y, colour, menu::font("TITLEFONT2"), 10, value, 4, true, false, 0);
}

// The team distribution's remaining counts stand at x 511, each after its team's label. A label that would
// run into its count (the teams' names are long) ends a few pixels before it instead: the count is the one
// number the screen is for.
void drawCount(const char* label, int x, int y, std::uint32_t edge, int count) {
    const int font = menu::font("PAUSEFONT");
    const menu::LabelPlace at = menu::placeLabelBefore(label, x, font, 511, 6);
    DrawTextWithFont(at.labelX, y, label, colorWhite, font, edge);
    DrawFormattedText(at.valueX, y, count < 0 ? colorRed : colorWhite, font, "%d", count);
}

}  // namespace

void menu::updateBossChallengeSelect(MenuManager& m) {
    if (menu::repeats(1) && !m.moveLock) {
        menu::se("SELECT");
        if (m.cursor <= 0) {
            m.cursor = extraOpen() ? 5 : 4;
        } else {
            --m.cursor;
        }
        m.moveLock = true;
    } else if (menu::repeats(3) && !m.moveLock) {
        menu::se("SELECT");
        if (m.cursor >= kExtraTarget) {
            m.cursor = 0;
        } else {
            ++m.cursor;
            if (m.cursor == kExtraTarget && !extraOpen()) m.cursor = 0;
        }
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        menu::se("DECIDE");
        m.frameCounter = 0;
        m.scene = BossChallengeLapSelect;
        stageManager.lap2 = false;
        m.decideLock = true;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 1;
        m.cursor = 1;  // back on the title's BOSS CHALLENGE item
        m.doorMoving = true;
        m.doorClosing = true;
        m.scene = TitleMenu;
        m.decideLock = true;
    }
}

void menu::drawBossChallengeSelect(MenuManager& m) {
    menu::drawSceneTitle("STAGE SELECT", "標的選択");
    DrawImageStretched(20, 90, 620, 420, m.ironPlateImage, 1);
    DrawImageAt(40, 120 + 30 * m.cursor, m.metalDirectionImage, 1);
    const bool extra = extraOpen();
    for (int t = 0; t < kTargets; ++t) {
        if (t == kExtraTarget && !extra) continue;
        DrawTextWithFont(75, 120 + 30 * t, kTargetTable[t].title, colorWhite, menu::font("TITLEFONT2"),
                         colorBlack);
    }
}

void menu::updateBossChallengeLapSelect(MenuManager& m) {
    const int t = target(m);
    m.subCursor = lapRow(m);
    if (menu::pressed(1) && !m.moveLock) {
        menu::se("SELECT");
        m.subCursor = m.subCursor == 0 ? 1 : m.subCursor - 1;
        if (!lap1Cleared(t)) m.subCursor = 0;
        m.moveLock = true;
    } else if (menu::pressed(3) && !m.moveLock) {
        menu::se("SELECT");
        m.subCursor = m.subCursor == 1 ? 0 : m.subCursor + 1;
        if (!lap1Cleared(t)) m.subCursor = 0;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        // Unsigned on purpose: a missing score file reads all bits set and passes every norm.
        if (m.subCursor != 0 &&
            saveDataManager.readInt64(savefile::kScore, 34 + t) < kTargetTable[t].lap2Norm) {
            menu::se("CANCEL");
            return;
        }
        menu::se("DECIDE");
        m.frameCounter = 0;
        m.decideLock = true;
        m.scene = TeamDistribution;
        stageManager.lap2 = false;
        const StageTraits& rule = stageTypeDesc(17 + t).traits;
        m.setCount = rule.challengeSets;
        m.teamAQuota = rule.teamAQuota;
        m.teamBQuota = rule.teamBQuota;
        m.teamALeft = m.teamAQuota;
        m.teamBLeft = m.teamBQuota;
        loadRecord(m, t, m.subCursor);
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 0;
        m.subCursor = 0;
        m.decideLock = true;
        m.scene = BossChallengeSelect;
    }
}

void menu::drawBossChallengeLapSelect(MenuManager& m) {
    const int t = target(m);
    const ChallengeTarget& tt = kTargetTable[t];
    const int row = lapRow(m);
    const bool cleared = lap1Cleared(t);
    const int f2 = menu::font("TITLEFONT2");
    const int fo = menu::font("OPTIONLOGO");
    menu::drawSceneTitle("LAP SELECT", "周回選択");
    DrawImageStretched(20, 90, 620, 230, m.ironPlateImage, 1);
    DrawImageStretched(20, 250, 620, 365, m.ironPlateImage, 1);
    DrawImageStretched(20, 385, 620, 465, m.ironPlateImage, 1);
    DrawImageAt(40, 160 + 30 * row, m.metalDirectionImage, 1);
    DrawTextWithFont(400, 110, "ハイスコア", colorWhite, f2, colorBlack);
    DrawTextWithFont(75, 160, "LAP 1", colorWhite, f2, PackScreenColour(128, 255, 0));
    drawScore(520, 160, PackScreenColour(128, 255, 0), m.scoreSlot[34 + t]);
    if (cleared) {
        DrawTextWithFont(75, 190, "LAP 2", colorWhite, f2, colorMagenta);
        drawScore(520, 190, colorMagenta, m.scoreSlot[40 + t]);
        DrawImageAt(175, 155, m.clearMarkImage, 1);
        if (flag(40 + t) == 1) {
            DrawImageAt(175, 185, m.clearMarkImage, 1);
        } else if (m.scoreSlot[34 + t] >= tt.lap2Norm) {
            DrawImageAt(175, 185, m.challengeMarkImage, 1);
        }
    }
    if (row == 0) {
        DrawTextWithFont(75, 265, "1周目ではノルマとなるスコアはありません。", colorYellow, f2, colorBlack);
    } else {
        DrawTextWithFont(75, 265, "このステージに挑戦するには以下のスコア、", colorWhite, f2, colorBlack);
        drawScore(370, 295, colorYellow, tt.lap2Norm);
        DrawTextWithFont(75, 325, "点を、このステージのLAP1で集める必要があります。", colorWhite, f2,
                         colorBlack);
    }
    DrawTextWithFont(75, 400, tt.story, colorWhite, fo, colorBlack);
    DrawTextWithFont(75, 430, tt.credit, colorWhite, fo, colorBlack);
}

void menu::updateTeamDistribution(MenuManager& m) {
    const int t = target(m);
    const int lap = m.subCursor == 1 ? 1 : 0;
    if (m.setCount < 1 || m.setCount > 10) m.setCount = stageTypeDesc(17 + t).traits.challengeSets;
    int givenA = 0, givenB = 0;
    for (int k = 0; k < m.setCount; ++k) {
        givenA += m.bcSet[k] == 1;
        givenB += m.bcSet[k] == 2;
    }
    m.teamALeft = m.teamAQuota - givenA;
    m.teamBLeft = m.teamBQuota - givenB;
    if (m.cardCursor < 0 || m.cardCursor >= m.setCount) m.cardCursor = 0;

    if (menu::pressed(1) && !m.moveLock) {
        menu::se("SELECT");
        m.cardCursor = m.cardCursor == 0 ? m.setCount - 1 : m.cardCursor - 1;
        m.moveLock = true;
    } else if (menu::pressed(3) && !m.moveLock) {
        menu::se("SELECT");
        m.cardCursor = m.cardCursor == m.setCount - 1 ? 0 : m.cardCursor + 1;
        m.moveLock = true;
    } else if (menu::pressed(0) && !m.moveLock) {
        menu::se("SELECT");
        m.bcSet[m.cardCursor] = m.bcSet[m.cardCursor] <= 0 ? 2 : m.bcSet[m.cardCursor] - 1;
        m.moveLock = true;
    } else if (menu::pressed(2) && !m.moveLock) {
        menu::se("SELECT");
        m.bcSet[m.cardCursor] = m.bcSet[m.cardCursor] >= 2 ? 0 : m.bcSet[m.cardCursor] + 1;
        m.moveLock = true;
    } else if (menu::pressed(4) && !m.decideLock) {
        if (m.teamALeft != 0 || m.teamBLeft != 0) {
            menu::se("CANCEL");
            return;
        }
        menu::se("DECIDE");
        stageManager.stageType = 17 + t;
        stageManager.lap2 = lap == 1;
        statusManager.challengeTotal = 100000000;
        saveDataManager.writeInt(savefile::kSystem, 0,
                                 savefile::countUp(saveDataManager.readCounter(savefile::kSystem, 0)));
        saveRecord(m, t, lap);
        for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
        stageManager.overdrive = false;
        m.cardCursor = 0;
        m.decideLock = true;
        gameManager.programState = StateSessionInit;
        m.frameCounter = 0;
        m.cursor = 0;
        m.subCursor = 0;
        playerManager.setTeam(m.bcSet[0] == 2, false);
        statusManager.totalSets = m.setCount;
    } else if (menu::pressed(5) && !m.decideLock) {
        menu::se("CANCEL");
        m.frameCounter = 0;
        m.cardCursor = 0;
        m.decideLock = true;
        m.scene = BossChallengeLapSelect;
        // An unfinished assignment is kept for the next visit.
        saveRecord(m, t, lap);
        for (std::int32_t& e : m.bcSet) e = 0;
    }
}

void menu::drawTeamDistribution(MenuManager& m) {
    const ChallengeTarget& tt = kTargetTable[target(m)];
    const int sets =
        m.setCount >= 1 && m.setCount <= 10 ? m.setCount : stageTypeDesc(17 + target(m)).traits.challengeSets;
    menu::drawSceneTitle("TEAM DISTRIBUTION", "出撃準備");
    DrawImageStretched(20, 90, 620, 460, m.ironPlateImage, 1);
    const int b = menu::pulse(m.blinkFrames, 8);
    const std::uint32_t pulseColour = PackScreenColour(b, b, b);
    DrawTextWithFont(75, 130, "各セットへ自機を割り当てよう。決まったら決定キーでボスと対決！", pulseColour,
                     menu::font("RESULTFONT"), 0);
    static constexpr const char* kSetNames[10] = {"Set01", "Set02", "Set03", "Set04", "Set05",
                                                  "Set06", "Set07", "Set08", "Set09", "Set10"};
    for (int k = 0; k < sets; ++k) {
        const std::uint32_t c = k == m.cardCursor ? pulseColour : colorGray;
        DrawTextWithFont(75, 160 + 20 * k, kSetNames[k], c, menu::font("SPFONT"), 0);
        DrawTextWithFont(150, 160 + 20 * k, tt.setKinds[k], c, menu::font("SPFONTJ"), 0);
    }
    const int talk = menu::font("TALKFONT");
    for (int k = 0; k < sets; ++k) {
        const int y = 160 + 20 * k;
        if (m.bcSet[k] == 1) {
            DrawTextWithFont(394, y, "Haverel Oruse＆Tavi", colorYellow, talk, colorRed);
        } else if (m.bcSet[k] == 2) {
            DrawTextWithFont(370, y, "Hollin Valka＆Echoway Mirel", colorGreen, talk, colorGreen);
        } else {
            DrawTextWithFont(370, y, "-------------------------", colorWhite, talk, colorBlack);
        }
    }
    drawCount("Haverel Oruse＆Taviの残り振り分け数 : ", 162, 370, colorRed, m.teamALeft);
    drawCount("Hollin Valka＆Echoway Mirelの残り振り分け数 : ", 75, 400, colorBlue, m.teamBLeft);
    SetTextureSampling(1);
    const double scale = 1.0 + 0.125 * static_cast<double>(menu::sineDegreesF(m.blinkFrames, 6));
    const int y = 167 + 20 * m.cardCursor;
    DrawImageAngled(350, y, scale, kPiF, m.cursorIconImage, 1, 0, 0);
    DrawImageAngled(516, y, scale, 0.0, m.cursorIconImage, 1, 0, 0);
    SetTextureSampling(0);
    ++m.blinkFrames;
}
