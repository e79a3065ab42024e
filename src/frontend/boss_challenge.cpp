// Scenes 14 to 16: the boss challenge's target select, lap select and team distribution, which start a
// boss-challenge run with the team of every set stored in "SAVEDATA\BCSet.svd".
#include <algorithm>
#include <cmath>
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

// The team distribution's plate, the gap it keeps between texts, and its cursor's largest scale.
constexpr int kPlateLeft = 20, kPlateRight = 620;
constexpr int kGap = 6;
constexpr double kCursorScaleMax = 1.125;

constexpr const char* kTeamAName = "Haverel Oruse＆Tavi";
constexpr const char* kTeamBName = "Hollin Valka＆Echoway Mirel";
constexpr const char* kNoTeam = "-------------------------";
constexpr int kTeamANameX = 394, kOtherNameX = 370;
constexpr const char* kCountLabels[2] = {"Haverel Oruse＆Taviの残り振り分け数 : ",
                                         "Hollin Valka＆Echoway Mirelの残り振り分け数 : "};

// The remaining counts stand in one column at x 511, or further right when the longer label needs it, each
// after its team's label; the teams' names are long, so the labels end a gap before the column and the
// longer one starts at the plate's left edge (narrower still when even that does not fit): the count is the
// one number the screen is for.
void drawCounts(const MenuManager& m) {
    const int font = menu::font("PAUSEFONT");
    const int column = menu::valueColumn(kCountLabels, font, 511, kPlateLeft, kPlateRight,
                                         MeasureTextWithFont("-10", -1, font), kGap);
    const std::uint32_t edges[2] = {colorRed, colorBlue};
    const int counts[2] = {m.teamALeft, m.teamBLeft};
    for (int team = 0; team < 2; ++team) {
        const int y = 370 + 30 * team;
        const menu::LabelPlace at =
            menu::placeLabelBefore(kCountLabels[team], font, column, kPlateLeft, kGap);
        menu::drawLabel(at, y, kCountLabels[team], colorWhite, font, edges[team]);
        DrawFormattedText(column, y, counts[team] < 0 ? colorRed : colorWhite, font, "%d", counts[team]);
    }
}

// The cursor's arrows, either side of the selected set's team, stay clear of every name a row can show (an
// arrow is taller than a row): the left one at x 350 unless that reaches the names, the right one at x 516
// or past the longest name.
void drawCursor(const MenuManager& m) {
    const int talk = menu::font("TALKFONT");
    int w = 0;
    if (ReadImageSize(m.cursorIconImage, &w, nullptr) != 0) w = 0;
    const int half = static_cast<int>(std::ceil(w * kCursorScaleMax / 2.0));
    const int namesEnd = std::max({kTeamANameX + MeasureTextWithFont(kTeamAName, -1, talk),
                                   kOtherNameX + MeasureTextWithFont(kTeamBName, -1, talk),
                                   kOtherNameX + MeasureTextWithFont(kNoTeam, -1, talk)});
    const int leftX = std::min(350, kOtherNameX - kGap - half);
    const int rightX = std::max(516, namesEnd + kGap + half);
    SetTextureSampling(1);
    const double scale = 1.0 + 0.125 * static_cast<double>(menu::sineDegreesF(m.blinkFrames, 6));
    const int y = 167 + 20 * m.cardCursor;
    DrawImageAngled(leftX, y, scale, kPiF, m.cursorIconImage, 1, 0, 0);
    DrawImageAngled(rightX, y, scale, 0.0, m.cursorIconImage, 1, 0, 0);
    SetTextureSampling(0);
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
    DrawImageStretched(kPlateLeft, 90, kPlateRight, 460, m.ironPlateImage, 1);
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
            DrawTextWithFont(kTeamANameX, y, kTeamAName, colorYellow, talk, colorRed);
        } else if (m.bcSet[k] == 2) {
            DrawTextWithFont(kOtherNameX, y, kTeamBName, colorGreen, talk, colorGreen);
        } else {
            DrawTextWithFont(kOtherNameX, y, kNoTeam, colorWhite, talk, colorBlack);
        }
    }
    drawCounts(m);
    drawCursor(m);
    ++m.blinkFrames;
}
