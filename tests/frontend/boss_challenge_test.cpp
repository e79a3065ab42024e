#include <cstring>
#include <string>
#include <vector>

#include "frame/asset_tables.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu_common.h"

namespace {

constexpr int kUp = KitKeyUp, kDown = KitKeyDown, kLeft = KitKeyLeft, kRight = KitKeyRight, kDecide = KitKeyZ,
              kCancel = KitKeyX;

class BossChallengeTest : public FrontEndTest {
  protected:
    void setFlags(std::initializer_list<int> cleared) {
        std::vector<std::int32_t> flags(50, 0);
        for (int i : cleared) flags[i] = 1;
        writeVector("SAVEDATA/Flags.svd", flags);
    }
    void writeVector(const std::string& rel, const std::vector<std::int32_t>& v) {
        std::string bytes;
        for (std::int32_t x : v) bytes += le32s({x});
        game.writeFile(rel, bytes);
    }
    void setScore(int slot, std::uint64_t value) {
        std::string bytes(8 * 50, '\0');
        for (int i = 0; i < 8; ++i) bytes[8 * slot + i] = static_cast<char>(value >> (8 * i));
        game.writeFile("SAVEDATA/Score.svd", bytes);
    }
    std::vector<std::int32_t> bcRecord(int t, int lap) {
        const std::string f = game.readFile("SAVEDATA/BCSet.svd");
        std::vector<std::int32_t> r(10, 0);
        const std::size_t at = 40 * (t + 6 * lap);
        if (f.size() >= at + 40) std::memcpy(r.data(), f.data() + at, 40);
        return r;
    }
    void move(int key) {
        press(key);
        frames(3);
    }
    // From target select to team distribution on the current target and lap row.
    void toDistribution() {
        settle();
        press(kDecide);
        ASSERT_EQ(menuManager.scene, BossChallengeLapSelect);
        settle();
    }
};

TEST_F(BossChallengeTest, ExtraBossJoinsTheCycleOnlyAfterAllFiveLapOneClears) {
    struct Case {
        std::initializer_list<int> cleared;
        int upFromFirst;
        int stepsToWrap;
    };
    for (const Case& c : {Case{{}, 4, 5}, Case{{34, 35, 36, 37}, 4, 5}, Case{{34, 35, 36, 37, 38}, 5, 6}}) {
        setFlags(c.cleared);
        enter(BossChallengeSelect);
        move(kUp);
        EXPECT_EQ(menuManager.cursor, c.upFromFirst);
        menuManager.cursor = 0;
        for (int i = 0; i < c.stepsToWrap - 1; ++i) move(kDown);
        EXPECT_EQ(menuManager.cursor, c.stepsToWrap - 1);
        move(kDown);
        EXPECT_EQ(menuManager.cursor, 0);
    }
}

TEST_F(BossChallengeTest, CancelClosesTheDoorBackToTheBossChallengeItem) {
    setFlags({14, 15});  // FINAL AREA cleared by both teams: BOSS CHALLENGE is open
    enter(BossChallengeSelect);
    menuManager.cursor = 3;
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.cursor, 1);
    EXPECT_TRUE(menuManager.doorMoving);
    EXPECT_TRUE(menuManager.doorClosing);
}

TEST_F(BossChallengeTest, LapTwoStaysClosedUntilLapOneIsCleared) {
    setFlags({});
    enter(BossChallengeSelect);
    menuManager.cursor = 2;
    toDistribution();
    // Even a stale LAP 2 row falls back to LAP 1, never below it.
    menuManager.subCursor = 1;
    for (int key : {kUp, kDown, kUp}) {
        move(key);
        EXPECT_EQ(menuManager.subCursor, 0);
    }
    press(kDecide);
    EXPECT_EQ(menuManager.scene, TeamDistribution);
    EXPECT_EQ(menuManager.setCount, 5);
    EXPECT_EQ(menuManager.teamAQuota, 2);
    EXPECT_EQ(menuManager.teamBQuota, 3);
}

TEST_F(BossChallengeTest, LapTwoNeedsTheNormAsUnsignedScore) {
    struct Case {
        int target;
        std::uint64_t score;
        bool passes;
    };
    const Case cases[] = {
        {0, 30000000000ULL - 1, false},   {0, 30000000000ULL, true},         {3, 15000000000ULL, true},
        {3, 14999999999ULL, false},       {5, 10000000000000ULL - 1, false}, {5, 10000000000000ULL, true},
        {1, 0xFFFFFFFFFFFFFFFFULL, true},  // an unsigned compare: all bits set passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        setFlags({34 + c.target});
        setScore(34 + c.target, c.score);
        enter(BossChallengeLapSelect);
        menuManager.cursor = c.target;
        menuManager.subCursor = 0;
        settle();
        move(kDown);
        ASSERT_EQ(menuManager.subCursor, 1);
        press(kDecide);
        EXPECT_EQ(menuManager.scene == TeamDistribution, c.passes);
        if (c.passes) {
            EXPECT_EQ(menuManager.setCount, c.target == 5 ? 10 : 5);
        }
    }
}

TEST_F(BossChallengeTest, StartingARunNeedsEveryQuotaMetAndSavesTheAssignment) {
    writeInts(savefile::kSystem, {41, 0});
    setFlags({34});
    setScore(34, 30000000000ULL);
    game.writeFile("SAVEDATA/BCSet.svd", "");
    enter(BossChallengeSelect);
    toDistribution();
    move(kDown);  // LAP 2
    press(kDecide);
    ASSERT_EQ(menuManager.scene, TeamDistribution);
    settle();
    // Sets 1..3 to team B (right twice), 4..5 to team A: team B over its quota of 2 by one, A short by one.
    for (int k = 0; k < 5; ++k) {
        move(kRight);
        if (k < 3) move(kRight);
        move(kDown);
    }
    frame();
    EXPECT_EQ(menuManager.teamALeft, 1);
    EXPECT_EQ(menuManager.teamBLeft, -1);
    press(kDecide);
    EXPECT_EQ(menuManager.scene, TeamDistribution);
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    // Set 3 goes B -> A (left once): both quotas met.
    move(kDown);
    move(kDown);
    move(kLeft);
    settle();
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_EQ(stageManager.stageType, 17);
    EXPECT_TRUE(stageManager.lap2);
    EXPECT_EQ(statusManager.challengeTotal, 100000000u);
    EXPECT_EQ(statusManager.totalSets, 5);
    EXPECT_TRUE(playerManager.teamB);
    EXPECT_DOUBLE_EQ(playerManager.hitRadius, 0.75);
    EXPECT_EQ(saveDataManager.readInt(savefile::kSystem, 0), 42);
    EXPECT_EQ(bcRecord(0, 1), (std::vector<std::int32_t>{2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    // The LAP 2 record of target 0 makes the file 280 bytes; the records before it read as zeros.
    EXPECT_EQ(game.readFile("SAVEDATA/BCSet.svd").size(), 280u);
    EXPECT_EQ(bcRecord(3, 0), std::vector<std::int32_t>(10, 0));
    // The sets as assigned; past the last set of a five-set boss, and outside the array, nobody is assigned,
    // so the team switch there changes nothing.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(menuManager.getChallengeSet(k), k < 2 ? 2 : 1) << k;
    EXPECT_EQ(menuManager.getChallengeSet(5), 0);
    EXPECT_EQ(menuManager.getChallengeSet(10), 0);
    EXPECT_EQ(menuManager.getChallengeSet(-1), 0);
}

TEST_F(BossChallengeTest, CancelKeepsAnUnfinishedAssignmentForTheNextVisit) {
    game.writeFile("SAVEDATA/BCSet.svd", std::string(40, '\0'));
    enter(BossChallengeSelect);
    menuManager.cursor = 4;
    toDistribution();
    press(kDecide);
    settle();
    move(kRight);  // set 1: team A
    move(kUp);     // wraps to set 5
    move(kLeft);   // set 5: team B
    press(kCancel);
    EXPECT_EQ(menuManager.scene, BossChallengeLapSelect);
    EXPECT_EQ(menuManager.bcSet[0], 0);
    EXPECT_EQ(bcRecord(4, 0), (std::vector<std::int32_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0}));
    settle();
    press(kDecide);
    EXPECT_EQ(menuManager.bcSet[0], 1);
    EXPECT_EQ(menuManager.bcSet[4], 2);
}

TEST_F(BossChallengeTest, DamagedTeamsReadAsUnassigned) {
    std::vector<std::int32_t> file(60, 0);
    const std::int32_t stored[10] = {1, 3, -1, 2, 0x7FFFFFFF, 2, 9, 1, -2147483647 - 1, 1};
    for (int k = 0; k < 10; ++k) file[10 * 5 + k] = stored[k];
    writeVector("SAVEDATA/BCSet.svd", file);
    setFlags({34, 35, 36, 37, 38});
    enter(BossChallengeSelect);
    menuManager.cursor = 5;
    toDistribution();
    press(kDecide);
    ASSERT_EQ(menuManager.scene, TeamDistribution);
    const std::int32_t expected[10] = {1, 0, 0, 2, 0, 2, 0, 1, 0, 1};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(menuManager.bcSet[k], expected[k]) << k;
    frame();
    EXPECT_EQ(menuManager.teamALeft, 5 - 3);
    EXPECT_EQ(menuManager.teamBLeft, 5 - 2);
}

TEST_F(BossChallengeTest, MissingFileIsCreatedAndTheAssignmentInMemoryKept) {
    std::remove(game.path("SAVEDATA/BCSet.svd").c_str());
    menuManager.bcSet[2] = 2;
    enter(BossChallengeSelect);
    toDistribution();
    press(kDecide);
    EXPECT_EQ(menuManager.scene, TeamDistribution);
    EXPECT_TRUE(saveDataManager.exists(savefile::kBcSet));
    EXPECT_EQ(menuManager.bcSet[2], 2);
}

// The team distribution's remaining counts stand in one column after their teams' labels: at x 511, or
// further right when the longer label needs it to fit from the plate's left edge (x 20) and end 6 pixels
// before the column; never so far right that the widest count ("-10") comes within 6 pixels of the plate's
// right edge (x 620). Each label ends 6 pixels before the column; one that cannot start on the plate starts
// at its edge, drawn narrower. (The headless kit measures an ASCII character at half the font's size and any
// other at its size: team A's label is 20 of the one and 9 of the other, team B's 28 and 9.)
TEST_F(BossChallengeTest, ACountNeverStandsOnItsLabel) {
    const char* labels[2] = {"Haverel Oruse＆Taviの残り振り分け数 : ",
                             "Hollin Valka＆Echoway Mirelの残り振り分け数 : "};
    struct Case {
        int size;
        int column;
        int labelX[2];
        double scaleX[2];
    };
    const Case cases[] = {
        {8, 511, {505 - 152, 505 - 184}, {1.0, 1.0}},
        {24, 20 + 552 + 6, {572 - 456, 20}, {1.0, 1.0}},  // at the column's limit, 620 - 6 - 36
        {40, 620 - 6 - 60, {20, 20}, {528.0 / 760, 528.0 / 920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const KitHandle font = CreateFontToHandle("IPA P明朝", c.size, 8, 19, -1, -1, 0, -1);
        ASSERT_GT(font, 0);
        const int column =
            menu::valueColumn(labels, font, 511, 20, 620, MeasureTextWithFont("-10", -1, font), 6);
        EXPECT_EQ(column, c.column);
        for (int team = 0; team < 2; ++team) {
            const menu::LabelPlace at = menu::placeLabelBefore(labels[team], font, column, 20, 6);
            EXPECT_EQ(at.x, c.labelX[team]) << team;
            EXPECT_DOUBLE_EQ(at.scaleX, c.scaleX[team]) << team;
            EXPECT_LE(at.x + MeasureTextWithFont(labels[team], -1, font) * at.scaleX, column - 6) << team;
        }
    }
}

// The team distribution as drawn, with the game's fonts and a 24 x 24 cursor: both counts in one column at
// x 511 or right of it, every label on the plate (x 20 on) ending clear of the column, and the cursor's
// arrows, at their largest, covering no text of the list or the counts, whichever row they stand on.
TEST_F(BossChallengeTest, TheCountsStandInOneColumnOnThePlateAndTheCursorCoversNoText) {
    for (const FontEntry& f : kManifestFonts) {  // as the boot makes them, named by their keys
        const KitHandle h = CreateFontToHandle(f.face, f.size, f.thickness, f.fontType, f.charSet, f.edgeSize,
                                               f.italic ? 1 : 0, -1);
        gameManager.addFontHandle(h, f.key);
        LabelKitHandle(h, f.key);
    }
    game.writePng("GAMEDATA/img/system/title/triicon.png", 24, 24);
    menuManager.cursorIconImage = LoadImageFile("GAMEDATA/img/system/title/triicon.png", 0);
    ASSERT_GT(menuManager.cursorIconImage, 0);
    enter(BossChallengeSelect);
    toDistribution();
    press(kDecide);
    ASSERT_EQ(menuManager.scene, TeamDistribution);
    const std::int32_t teams[5] = {1, 2, 0, 2, 1};
    for (int k = 0; k < 5; ++k) menuManager.bcSet[k] = teams[k];
    struct Box {
        std::string text;
        double x0, y0, x1, y1;
    };
    // Each text's box: its width as the kit measures it with the game's font, its height the font's size.
    auto sizeOf = [](const std::string& key) {
        for (const FontEntry& f : kManifestFonts)
            if (key == f.key) return f.size;
        ADD_FAILURE() << "no font " << key;
        return 0;
    };
    hb().setRecording(true);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        menuManager.cardCursor = row;
        hb().clearRecord();
        frame();
        std::vector<Box> texts, counts, labels, arrows;
        for (const KitRecordEntry& e : hb().record()) {
            auto num = [&](int i) { return std::stod(e.args[i]); };
            auto unquote = [](const std::string& s) { return s.substr(1, s.size() - 2); };
            if (e.op == "DrawTextWithFont" || e.op == "DrawTextWithFontScaled") {
                const bool scaled = e.op == "DrawTextWithFontScaled";
                const std::string text = unquote(e.args[scaled ? 4 : 2]);
                const std::string font = e.args[scaled ? 6 : 4];  // font:KEY
                const std::string key = font.substr(font.find(':') + 1);
                const double w =
                    MeasureTextWithFont(text.c_str(), -1, menu::font(key.c_str())) * (scaled ? num(2) : 1.0);
                const Box b{text, num(0), num(1), num(0) + w, num(1) + sizeOf(key)};
                texts.push_back(b);
                if (key == "PAUSEFONT")
                    (text.find("残り") != std::string::npos ? labels : counts).push_back(b);
            } else if (e.op == "DrawImageAngled") {
                const double half = 24 * 1.125 / 2;
                arrows.push_back({"arrow", num(0) - half, num(1) - half, num(0) + half, num(1) + half});
            }
        }
        ASSERT_EQ(labels.size(), 2u);
        ASSERT_EQ(counts.size(), 2u);
        ASSERT_EQ(arrows.size(), 2u);
        EXPECT_EQ(counts[0].x0, counts[1].x0) << "one column";
        EXPECT_GE(counts[0].x0, 511);
        for (const Box& label : labels) {
            SCOPED_TRACE(label.text);
            EXPECT_GE(label.x0, 20) << "on the plate";
            EXPECT_LE(label.x1, counts[0].x0 - 6) << "clear of the count";
        }
        for (const Box& count : counts) EXPECT_LE(count.x1, 620) << count.text;
        for (const Box& arrow : arrows)
            for (const Box& t : texts) {
                const bool overlaps =
                    arrow.x0 < t.x1 && t.x0 < arrow.x1 && arrow.y0 < t.y1 && t.y0 < arrow.y1;
                EXPECT_FALSE(overlaps) << "an arrow at x " << arrow.x0 << ".." << arrow.x1 << " covers \""
                                       << t.text << "\" at x " << t.x0 << ".." << t.x1;
            }
    }
}

}  // namespace
