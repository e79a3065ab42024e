// Glowmaw Ω's battle: every phase declared as the table gives it with its records, the extra lives after
// phases 12, 6 and 3, the wind card's push, the corridor card's regions and pull, and its own end.
#include <cmath>
#include <string>

#include "fixture.h"
#include "stages/stage16/boss_programs.h"

namespace {

// Puts the boss straight into a chosen phase and runs it pass by pass, so that no test has to
// fight through the earlier phases. Results are read from the managers' shared state: phases left,
// items dropped, score, saved records and the boss's work slots.
class Stage16Boss : public Stage16Test {
  protected:
    void SetUp() override {
        Stage16Test::SetUp();
        startQuiet();
        h->registerImages({"GLOWMAWPIC", "SPELLFRAME", "SCOREITEM", "EXTENDITEM", "ENERGY", "TARGET"});
        h->registerSounds({"SPELLATTACK", "BBREAK", "SPELLGET", "CONB", "CONS", "WIND"});
    }
    static int itemsOf(int kind) {
        int n = 0;
        for (int i = 0; i < itemManager.liveItems; ++i) n += itemManager.items[i].kind == kind ? 1 : 0;
        return n;
    }
};

// One row of the phase table. Rows that stop at barMode take the default radii 18.5 and 25, as the
// last cards of both laps do; the others give 40 and 50.
struct DeclarationCase {
    bool lap2;
    int phase;
    bool spell;
    int hp, seconds;
    std::uint64_t bonus;
    const char* name;
    int attemptIndex;
    double barX1;
    int barMode;
    double body = 18.5, shot = 25.0;
};

class Stage16Declarations : public Stage16Boss, public ::testing::WithParamInterface<DeclarationCase> {};

TEST_P(Stage16Declarations, ThePhaseDeclaresAsItsRowGivesIt) {
    const DeclarationCase& c = GetParam();
    // The lap comes before the phase is set up, because the same phase number declares different
    // values in each lap.
    stageManager.lap2 = c.lap2;
    bossAt(c.phase);
    // The long cards declare a provisional phase first: run on to the card itself.
    declarePhase();
    // Ordinary phases skip this loop. The cap of 400 makes a card that never comes fail in the
    // check below instead of hanging the test.
    for (int i = 0; i < 400 && c.spell && !bossManager.isSpell; ++i) runBoss();
    expectDeclared(
        {c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.barMode, c.body, c.shot});
}

// Phase 13 expects this value still in place, so declaring that phase must leave the bonus alone,
// while phase 15 sets it to 0.
constexpr std::uint64_t kCarried = 777;  // the fixture's carried bonus
// Ordinary phases have an empty name and the attempt index -1. The laps keep separate records even
// for a card of the same name: phase 8 uses 262 in lap 1 and 280 in lap 2.
const DeclarationCase kDeclarations[] = {
    {false, 15, false, 500, 50, 0, "", -1, 106, 1, 40, 50},
    {false, 14, true, 500, 70, 15000000, "機符「デューティ・レシオ25%」", 256, -1, 2, 40, 50},
    {false, 13, false, 850, 50, kCarried, "", -1, 106, 1, 40, 50},
    {false, 12, true, 900, 70, 17000000, "水力「レイニーエレベーター」", 258, -1, 2, 40, 50},
    {false, 10, true, 700, 70, 19000000, "風力「ゲイルサーファー」", 260, -1, 2, 40, 50},
    {false, 8, true, 1000, 70, 21000000, "廠符「カントリーファクトリー」", 262, -1, 2, 40, 50},
    {false, 6, true, 850, 70, 23000000, "明滅「フリッカーフェノメノン」", 264, -1, 2, 40, 50},
    {false, 4, true, 900, 70, 25000000, "兵器「エヴァッカニア・トランプ」", 266, -1, 2, 40, 50},
    {false, 2, true, 1000, 99, 45000000, "「波動砲」", 270, 40, 2},
    {false, 1, true, 3750, 200, 50000000, "「ヴァンガードストリーム」", 272, 40, 2},
    {true, 15, false, 500, 50, 0, "", -1, 106, 1, 40, 50},
    {true, 14, true, 500, 70, 25000000, "機符「デューティ・レシオ75%」", 274, -1, 2, 40, 50},
    {true, 12, true, 900, 70, 27000000, "水力「アーティフィシャルカスケード」", 276, -1, 2, 40, 50},
    {true, 10, true, 700, 70, 29000000, "風力「ストームライダー」", 278, -1, 2, 40, 50},
    {true, 8, true, 1000, 70, 31000000, "廠符「カントリーファクトリー」", 280, -1, 2, 40, 50},
    {true, 6, true, 850, 70, 33000000, "遭逢「レーザーランデブー」", 282, -1, 2, 40, 50},
    {true, 4, true, 900, 70, 35000000, "兵器「エヴァッカニア・トランプ」", 284, -1, 2, 40, 50},
    {true, 3, true, 9999, 50, 80000000, "「あべこべ重力閉回廊」", 286, 40, 2},
    {true, 2, true, 750, 99, 90000000, "「銀河帝国製ブラスター」", 288, 40, 2},
    {true, 1, true, 3750, 200, 100000000, "「溢れ出る未見の力」", 290, 40, 2},
};

// GoogleTest wants unique names of plain letters and digits, which rules out the card names; lap
// and phase suffice, as no lap lists a phase twice.
std::string declarationName(const ::testing::TestParamInfo<DeclarationCase>& i) {
    return std::string(i.param.lap2 ? "Lap2" : "Lap1") + "Phase" + std::to_string(i.param.phase);
}

INSTANTIATE_TEST_SUITE_P(Table, Stage16Declarations, ::testing::ValuesIn(kDeclarations), declarationName);

TEST_F(Stage16Boss, TheLap1SetHasNoOverdriveCard) {
    bossAt(99);
    for (int i = 0; i < 10; ++i) runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
}

TEST_F(Stage16Boss, PhasesTwelveAndSixLeaveAnExtraLifeAfterTheirScoreItems) {
    // Phase 10 is the counter-example: it drops the same 16 score items but no life.
    for (const int phase : {12, 6, 10}) {
        itemManager.clear();
        bossAt(phase);
        runIntro();
        // Zeroed after the intro, because declaring a phase sets the hit points anew.
        bossManager.hp = 0;
        runBoss();
        EXPECT_EQ(bossManager.phasesLeft, phase - 1);
        EXPECT_EQ(itemsOf(ItemScore), 16) << phase;
        EXPECT_EQ(itemsOf(ItemLife), phase == 10 ? 0 : 1) << phase;
    }
}

TEST_F(Stage16Boss, TheCorridorCardEndsByItsTimeAloneCapturedWithAnExtraLife) {
    bossAt(3);
    runIntro();
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_TRUE(bossManager.bonusFrozen);
    bossManager.hp = 0;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 3);  // hit points never end it
    itemManager.clear();
    // Puts the clock at its very end, so that the next pass runs the card out of time.
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    const std::uint64_t before = statusManager.score;
    const std::uint64_t bonus = bossManager.spellBonus;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 2);
    EXPECT_EQ(statusManager.score, before + bonus);
    // Attempts use even entries and captures the odd one after: 268 lies between phase 4's 266 and
    // phase 2's 270, so 269 is this card's capture.
    EXPECT_EQ(h->saveInt(savefile::kSpells, 269), 1);
    EXPECT_EQ(itemsOf(ItemLife), 1);
    EXPECT_EQ(itemsOf(ItemScore), 16);
    EXPECT_FALSE(bossManager.isSpell);
}

TEST_F(Stage16Boss, CorridorRegionsFollowTheirBoundsInOrder) {
    struct Point {
        double x, y;
        int region;
    };
    // Regions 0 to 3 are the left column, top row, right column and bottom row around a closed
    // centre block. Points sit on both sides of the borders: (33, 166) is in 0, and one pixel
    // higher, (33, 165), is in 1.
    const Point points[] = {{33, 166, 0},   {159, 463, 0}, {160, 200, -1}, {33, 165, 1},  {288, 17, 1},
                            {289, 314, 2},  {415, 17, 2},  {160, 315, 3},  {415, 463, 3}, {224, 240, -1},
                            {288, 314, -1}, {32, 300, -1}, {300, 464, -1}};
    for (const Point& p : points)
        EXPECT_EQ(stage16::corridorRegion(p.x, p.y), p.region) << p.x << ", " << p.y;
}

TEST_F(Stage16Boss, TheCorridorPullCarriesThePlayerUpTheLeftColumnFasterEachFrame) {
    bossAt(3, 224, -500);
    atAttack(241, 224, -500);
    bossManager.work[2] = 3;  // the player comes in from the bottom row
    playerManager.x = 100;
    playerManager.y = 400;
    std::vector<double> ys;
    for (int i = 0; i < 5; ++i) {
        runBoss();
        ys.push_back(playerManager.y);
    }
    EXPECT_EQ(countEffects("PANDBMINIS"), 2);
    EXPECT_EQ(ys[0], 400.0);
    EXPECT_EQ(ys[1], 400.0);
    // The pull gains 0.03 a frame after two passes without movement: steps of 0.03, 0.06 and 0.09
    // add up to 0.18.
    EXPECT_NEAR(ys[2], 400 - 0.03, 1e-9);
    EXPECT_NEAR(ys[3], 400 - 0.09, 1e-9);
    EXPECT_NEAR(ys[4], 400 - 0.18, 1e-9);
}

TEST_F(Stage16Boss, TheWindPushesThePlayerAwayFromTheBossWithinTheFieldFromFrame421) {
    bossAt(10, 224, 240);
    atAttack(421, 224, 240);
    playerManager.x = 324;
    playerManager.y = 240;
    runBoss();
    // Straight right, at the base push 1.5 (the swing starts at 0).
    EXPECT_NEAR(playerManager.x, 325.5, 1e-9);
    EXPECT_NEAR(playerManager.y, 240.0, 1e-9);
    // The boss publishes the wind here, its direction in work[0] and its strength in work[1]; the
    // WIND bullets drift by the same two slots.
    EXPECT_NEAR(bossManager.work[0], 0.0, 1e-12);
    EXPECT_NEAR(bossManager.work[1], 1.5, 1e-12);
    // A push of about 1.5 would carry the player to 404, so the position is held at 403.
    playerManager.x = 402.5;
    runBoss();
    EXPECT_EQ(playerManager.x, 403.0);
}

}  // namespace
