// Glacette's battle: the phase table of both laps and the practice-only card (declarations, records 390 to
// 411, entries, held openings, sets), the first volley of every phase, the ends, and the practice-only
// card's divisions.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

class Stage20Boss : public Stage20Test {
  protected:
    void SetUp() override {
        Stage20Test::SetUp();
        startIce();
        h->registerSounds({"SPELLATTACK", "CONS", "CONB", "BBREAK", "BFBREAK", "SHOT", "LVUN", "ICE2", "BELL",
                           "BELL2", "BVUN", "ICE1", "ZBREAK"});
    }
    // The boss at (224, -100), as spawned, with `phases` left in the lap, no connect bonus carried.
    void fresh(bool lap2, int phases) {
        stageManager.lap2 = lap2;
        bossAt(phases, 224.0, -100.0);
        bossManager.connectBonus = 0;
        zakoManager.clear();
        shotManager.clear();
    }
};

struct Row {
    bool lap2;
    int phase, set;
    bool spell;
    int hp, seconds;
    const char* name;
    int attempts;             // Spells.svd index (captures at + 1); -1 for a non-spell
    double x, y;              // where the entry ends
    int introCalls;           // battle calls up to and including the one that begins the attack
    int heldHp, heldSeconds;  // the waiting cards' 120 frames before the declaration; 0: none
};

const Row kRows[] = {
    {false, 8, 1, false, 700, 40, "", -1, 224, 136, 180, 0, 0},
    {false, 7, 1, true, 800, 70, "雹符「ヘイルフォール」", 390, 224, 136, 181, 0, 0},
    {false, 6, 2, false, 600, 40, "", -1, 224, 136, 90, 0, 0},
    {false, 5, 2, true, 1000, 90, "氷塊「アイススレイブ」", 392, 224, 96, 181, 0, 0},
    {false, 4, 3, false, 600, 50, "", -1, 224, 136, 90, 0, 0},
    {false, 3, 3, true, 800, 120, "氷塊「アイスウォールクラッシャー」", 394, 224, 96, 181, 0, 0},
    {false, 2, 4, true, 1000, 150, "氷符「シーアイシクル」", 396, 224, 136, 300, 1000, 150},
    {false, 1, 5, true, 1800, 190, "「フリーズアンドパワーショット」", 398, 224, 176, 300, 1800, 70},
    {true, 8, 1, false, 500, 40, "", -1, 224, 136, 180, 0, 0},
    {true, 7, 1, true, 800, 90, "雹符「ヘイルスプリンクラー」", 400, 224, 136, 181, 0, 0},
    {true, 6, 2, false, 600, 40, "", -1, 224, 136, 90, 0, 0},
    {true, 5, 2, true, 1000, 90, "氷塊「アイススレイブ　改」", 402, 224, 96, 181, 0, 0},
    {true, 4, 3, false, 600, 50, "", -1, 224, 136, 90, 0, 0},
    {true, 3, 3, true, 800, 120, "氷塊「クラッシュアイスクライシス」", 404, 224, 96, 181, 0, 0},
    {true, 2, 4, true, 1000, 150, "凍符「デスブライニクル」", 406, 224, 136, 300, 1200, 150},
    {true, 1, 5, true, 2500, 190, "「パワーオブアイス」", 408, 224, 176, 300, 2500, 70},
    {true, 99, 0, true, 1000, 120, "「グリッタリングアヴァランチ」", 410, 224, 96, 181, 0, 0},
};

TEST_F(Stage20Boss, EveryRowDeclaresEntersAndBeginsItsAttackAsTheTableGivesIt) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        bossManager.challengeScore = 123456789;
        if (r.heldHp > 0) {
            runBoss();
            EXPECT_FALSE(bossManager.phaseDeclared);
            EXPECT_EQ(bossManager.hp, r.heldHp);
            EXPECT_EQ(bossManager.secondsLeft, r.heldSeconds);
            EXPECT_TRUE(bossManager.invulnerable);
            EXPECT_EQ(declarePhase(), 120);
        } else {
            EXPECT_EQ(declarePhase(), 1);
        }
        expectDeclared({r.spell, r.hp, r.seconds, r.spell ? 123456789u : kCarriedBonus, r.name, r.attempts,
                        r.spell ? 40.0 : 106.0, r.spell ? 2 : 1});
        EXPECT_EQ(bossManager.invulnerable, r.spell);  // a non-spell can be hurt while it enters
        const int calls = (r.heldHp > 0 ? 121 : 1) + runIntro();
        EXPECT_EQ(calls, r.introCalls);
        EXPECT_NEAR(bossManager.x, r.x, 1e-6);
        EXPECT_NEAR(bossManager.y, r.y, 3.0);  // the move's last call leaves it a step short
        EXPECT_EQ(bossManager.phaseFrame, r.spell ? 1 : 0);
        runBoss();
        EXPECT_EQ(bossManager.spriteMode, r.spell ? 4 : 0);
        EXPECT_EQ(r.spell ? bossManager.chargeLong : bossManager.chargeShort, true);
        EXPECT_FALSE(bossManager.invulnerable);
    }
}

TEST_F(Stage20Boss, CardEndsHandTheShipToTheNextSetsTeamAndTheLastCardEndsTheBattle) {
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = 10 + k;  // marks, not teams: read back by index
    for (const Row& r : kRows) {
        if (!r.spell) continue;
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        effectManager.clear();
        runIntro();
        bossManager.hp = 0;
        runBoss();
        if (r.phase == 1) {
            EXPECT_TRUE(bossManager.defeated);
            EXPECT_FALSE(bossManager.present);
        } else {
            EXPECT_EQ(bossManager.phasesLeft, r.phase - 1);
        }
        if (r.set >= 1 && r.set <= 4)
            EXPECT_EQ(effectParams("PLAYERCHANGE"), std::vector<double>{10.0 + r.set});
        else
            EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
        EXPECT_EQ(h->saveInt(savefile::kSpells, r.attempts + 1), 1);  // captured
    }
}

TEST_F(Stage20Boss, ANonSpellEndMultipliesTheChallengeScoreWithoutAHandOver) {
    fresh(false, 8);
    bossManager.challengeScore = 1000;
    runIntro();
    bossManager.hp = 0;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 7);
    EXPECT_EQ(bossManager.challengeScore, 2000u);
    EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
}

struct FirstVolley {
    bool lap2;
    int phase;
    int frame;  // the attack frame whose call adds the first bullets
};

TEST_F(Stage20Boss, EveryPhaseFiresItsFirstVolleyOnItsFrame) {
    const FirstVolley cases[] = {
        {false, 8, 92},  {true, 8, 92},   // the scatter window of the first cycle
        {false, 7, 96},  {true, 7, 105},  // the first hailstone
        {false, 6, 92},  {true, 6, 92},   //
        {false, 4, 62},  {true, 4, 62},   // the first spray
        {false, 3, 60},  {true, 3, 60},   // the first curtain
        {false, 2, 126}, {true, 2, 120},  // 9 frames apart at full hit points; every second frame
        {false, 1, 19},  {true, 1, 21},   // the first ring
        {true, 99, 121},                  // the first curtain (the blocks come at 1)
    };
    for (const FirstVolley& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lap2 ? "lap 2 phase " : "lap 1 phase ") << c.phase);
        fresh(c.lap2, c.phase);
        runIntro();
        EXPECT_EQ(runToFirstVolley(), c.frame);
    }
}

TEST_F(Stage20Boss, TheFreezingSprayWaits126FramesFirstThenCountsDownAndWraps) {
    fresh(false, 4);
    runIntro();
    std::vector<int> delays;
    while (delays.size() < 34) {
        const int before = shotManager.liveBullets;
        runBoss();
        if (shotManager.liveBullets > before) delays.push_back(shotManager.bullet(before).intParam);
    }
    EXPECT_EQ(delays[0], 126);
    EXPECT_EQ(delays[31], 2);  // c = 124
    EXPECT_EQ(delays[32], 148);
    EXPECT_EQ(countKind("STOP"), 34 * 6);
}

TEST_F(Stage20Boss, AnUnhurtBossScattersAtTheFullSpeedLimit) {
    fresh(false, 8);
    runIntro();
    runToAttackFrame(92);
    const std::uint64_t before = draws();
    runBoss();
    EXPECT_EQ(drawsSince(before), 3u + 8u);  // point, point, angle, and randomInt(0) per bullet
    for (const Bullet& b : bulletsOf()) EXPECT_EQ(b.speedLimit, 10.0);
}

TEST_F(Stage20Boss, TheHailCardsFirstControllerCarriesNothing) {
    for (const bool lap : {false, true}) {
        fresh(lap, 7);
        runIntro();
        runToAttackFrame(lap ? 121 : 126);
        runBoss();
        ASSERT_EQ(countEnemies("SPELL1_1"), 1);
        EXPECT_EQ(enemy(findEnemy("SPELL1_1")).param2, 0);
        zakoManager.update();
        EXPECT_EQ(countEnemies("SPELL1_1"), 0);
    }
}

TEST_F(Stage20Boss, TheSlaveCardsFireRingsOnlyFromHalfItsHitPoints) {
    fresh(false, 5);
    runIntro();
    runToAttackFrame(80);
    runBoss();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(countEnemies("SPELL2"), 1);
    runToAttackFrame(120);
    bossManager.hp = 500;
    runBoss();
    EXPECT_EQ(countKind("NORMAL"), 45);
    fresh(true, 5);
    runIntro();
    runToAttackFrame(120);
    bossManager.hp = 500;
    runBoss();
    EXPECT_EQ(countKind("NORMAL"), 75);
}

TEST_F(Stage20Boss, TheSwingingCardJumpsToItsPathAt120) {
    fresh(false, 2);
    runIntro();
    runToAttackFrame(120);
    runBoss();
    EXPECT_DOUBLE_EQ(bossManager.x, 224.0);
    EXPECT_DOUBLE_EQ(bossManager.y, 140.0);
    runToAttackFrame(300);
    runBoss();
    EXPECT_NEAR(bossManager.x, 404.0, 1e-9);
    EXPECT_EQ(bossManager.spriteMode, 0);
}

TEST_F(Stage20Boss, ThePracticeOnlyCardsDivisionsFireNothingWhenTheyReachZero) {
    fresh(true, 99);
    runIntro();
    runToAttackFrame(1);
    bossManager.hp = -1000;  // u = 0 and v = 0: no division, no volley (the end follows)
    runBoss();
    EXPECT_EQ(countEnemies("SPELLOD"), 0);
    fresh(true, 99);
    runIntro();
    runBoss();  // c = 1 at full hit points: blocks, and the curtain gives way
    EXPECT_EQ(countEnemies("SPELLOD"), 20);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage20Boss, LapOneHasNoPracticeOnlyCard) {
    fresh(false, 99);
    for (int i = 0; i < 300; ++i) runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

}  // namespace
