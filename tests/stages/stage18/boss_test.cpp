// Drizzlow Brisquel's battle: the phase table of both laps and the practice-only card (declarations, records
// 346 to 367, entries, set ends), the familiar formation (its first spawn, its respawn, its end), the
// survival card's settlement, and the last cards' stages by hit points and by time.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "stages/common/packed_place.h"

namespace {

class Stage18Boss : public Stage18Test {
  protected:
    void SetUp() override {
        Stage18Test::SetUp();
        startFamiliars();
    }
    // The boss at (224, -100), as spawned, with `phases` left in the lap, no connect bonus carried.
    void fresh(bool lap2, int phases) {
        stageManager.lap2 = lap2;
        bossAt(phases, 224.0, -100.0);
        bossManager.connectBonus = 0;
        zakoManager.clear();
        shotManager.clear();
        effectManager.clear();
    }
    static int familiars() {
        return countEnemies("SLAVE_NORMALATTACK1") + countEnemies("SLAVE_NORMALATTACK2") +
               countEnemies("SLAVE_NORMALATTACK3") + countEnemies("SLAVE_NORMALATTACK4");
    }
};

struct Row {
    bool lap2;
    int phase;
    bool spell;
    int hp, seconds;
    const char* name;
    int attempts;    // Spells.svd index (captures at + 1); -1 for a non-spell
    int introCalls;  // battle calls up to and including the one that begins the attack
    int firstFrame;  // the phase frame the first attack call sees
};

const Row kRows[] = {
    {false, 9, false, 300, 40, "", -1, 180, 0},
    {false, 8, true, 800, 70, "星粒「コズミックシャワー」", 346, 181, 1},
    {false, 7, false, 300, 40, "", -1, 90, 0},
    {false, 6, true, 1000, 70, "恋符「アンチスパーク」", 348, 181, 1},
    {false, 5, false, 300, 40, "", -1, 90, 0},
    {false, 4, true, 1000, 70, "黒魔「ブラックエヴァポレイション」", 350, 151, 1},
    {false, 3, false, 300, 40, "", -1, 90, 0},
    {false, 2, true, 1000, 32, "詠唱「スターエレメント」", 352, 181, 1},
    {false, 1, true, 2800, 150, "「Quorrendelユニバース」", 354, 300, 0},
    {true, 9, false, 300, 40, "", -1, 180, 0},
    {true, 8, true, 800, 70, "粒子「ルナヘリウム」", 356, 181, 1},
    {true, 7, false, 300, 40, "", -1, 90, 0},
    {true, 6, true, 1000, 70, "恋符「アニヒレートスパーク」", 358, 181, 1},
    {true, 5, false, 300, 40, "", -1, 90, 0},
    {true, 4, true, 1000, 70, "黒魔「マルチクエーサー」", 360, 151, 1},
    {true, 3, false, 300, 40, "", -1, 90, 0},
    {true, 2, true, 1000, 32, "詠唱「スターエレメント」", 362, 181, 1},
    {true, 1, true, 2500, 120, "「泡宇宙に浮かぶVeilhaven」", 364, 300, 0},
    {true, 99, true, 2500, 120, "星符「超準ギャラクシー」", 366, 181, 1},
};

TEST_F(Stage18Boss, EveryRowDeclaresAndBeginsItsAttackAsTheTableGivesIt) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        bossManager.challengeScore = 123456789;
        int calls = 0;
        if (r.phase == 1) {
            // The last card waits 180 frames, untouchable, its timer held and its long bar full.
            for (; calls < 180; ++calls) runBoss();
            EXPECT_FALSE(bossManager.phaseDeclared);
            EXPECT_EQ(bossManager.hp, r.lap2 ? 750 : 2800);
            EXPECT_EQ(bossManager.maxHp, bossManager.hp);
            EXPECT_EQ(bossManager.secondsLeft, r.seconds);
            EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
            EXPECT_TRUE(bossManager.invulnerable);
        }
        calls += declarePhase();
        expectDeclared({r.spell, r.hp, r.seconds, r.spell ? 123456789u : kCarriedBonus, r.name, r.attempts,
                        r.spell ? (r.phase == 1 ? 40.0 : -1.0) : 106.0, r.spell ? 2 : 1});
        EXPECT_TRUE(bossManager.invulnerable);
        calls += runIntro();
        EXPECT_EQ(calls, r.introCalls);
        EXPECT_EQ(bossManager.phaseFrame, r.firstFrame);
        EXPECT_TRUE(bossManager.invulnerable);  // every phase clears it in its attack program
    }
}

TEST_F(Stage18Boss, LapOneKnowsNoPracticeOnlyCard) {
    fresh(false, 99);
    for (int i = 0; i < 10; ++i) runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
}

TEST_F(Stage18Boss, TheFirstFormationComesAtAttackFrame101AndTheNextSixtyFramesAfterTheLastFamiliarFalls) {
    fresh(false, 9);
    runIntro(400);
    int spawnedAt = -1;
    for (int n = 0; n < 200 && spawnedAt < 0; ++n) {
        const int f = bossManager.phaseFrame;
        runBoss();
        if (familiars() > 0) spawnedAt = f;
    }
    EXPECT_EQ(spawnedAt, 101);
    EXPECT_EQ(familiars(), 4);
    EXPECT_EQ(bossManager.work[0], 15.0);
    EXPECT_EQ(countEffects("WEMBRY_SLAVEPARENT"), 1);
    // The start places 180 .. 450 at radius 0, spread once in the same frame: (a + 0.05 (360 + 90 (k - 1))) /
    // 1.05, packed to hundredths.
    EXPECT_EQ(bossManager.work[1], 18857.0);
    EXPECT_EQ(bossManager.work[4], 45857.0);
    EXPECT_EQ(bossManager.work[5], 1.0);
    // The familiars take their hit points on their first update, then all four fall in one pass: each reads
    // the mask after the one before it wrote.
    zakoManager.update();
    for (int i = 0; i < zakoManager.liveZakos; ++i) {
        EXPECT_EQ(enemy(i).hp, 150);
        enemy(i).hp = 0;
    }
    zakoManager.update();
    EXPECT_EQ(familiars(), 0);
    EXPECT_EQ(bossManager.work[0], 0.0);
    EXPECT_EQ(countEffects("ZAKOBREAK"), 4);  // familiar 2 shot down leaves one break
    int calls = 0;
    while (familiars() == 0 && calls < 200) {
        runBoss();
        ++calls;
    }
    EXPECT_EQ(calls, 61);  // the battle of the frame they fell, then 60 more
    // The ring starts again from radius 0 and the start angles.
    EXPECT_EQ(bossManager.work[5], 1.0);
    EXPECT_EQ(bossManager.work[2], 27857.0);
}

TEST_F(Stage18Boss, TheRingSpreadsItsSurvivorsAndGrowsOnlyWhileOneLives) {
    fresh(false, 7);
    runIntro(400);
    while (familiars() == 0) runBoss();
    zakoManager.update();
    for (int n = 0; n < 120; ++n) runBoss();
    const stage::RingPlace p = stage::unpackRingPlace(bossManager.work[1]);
    // 100 sin(90 degrees), a hair under 1 with the single-precision factor: packed as 99.99.
    EXPECT_NEAR(p.radius, 100.0, 0.02);
    EXPECT_EQ(bossManager.work[6], 20.0);
    // Familiars 2, 3, 4 fall; the survivor of phase 9's spread is pulled towards 360 (here the spin turns
    // it).
    const double age = bossManager.work[5];
    bossManager.work[0] = 0.0;
    for (int n = 0; n < 10; ++n) runBoss();
    EXPECT_EQ(bossManager.work[5], age);  // the ring does not age while none lives
}

TEST_F(Stage18Boss, TheNonSpellEndBurstsEveryLiveFamiliarWhereTheRingPutsIt) {
    fresh(false, 9);
    runIntro(400);
    while (familiars() == 0) runBoss();
    zakoManager.update();
    for (int n = 0; n < 30; ++n) runBoss();
    bossManager.work[0] = 3.0;  // familiars 1 and 2 live
    effectManager.clear();
    bossManager.hp = 0;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 8);
    EXPECT_EQ(zakoManager.liveZakos, 0);
    std::vector<int> breaks;
    effectManager.forEach([&](const Effect& e) {
        if (e.key == "ZAKOBREAK") breaks.push_back(e.image);
    });
    const int red = pictureManager.getHandle("ZAKOBREAKR"), blue = pictureManager.getHandle("ZAKOBREAKB");
    EXPECT_EQ(breaks, (std::vector<int>{red, red, blue}));  // familiar 1, then familiar 2's pair
    EXPECT_EQ(sounds("BBREAK"), 1);
}

TEST_F(Stage18Boss, TheSurvivalCardRunsItsTimeWhateverItsHitPointsAndLeavesTheBossAboveTheField) {
    fresh(false, 2);
    runIntro(400);
    for (int n = 0; n < 300; ++n) {
        bossManager.hp = -50;
        runBoss();
        EXPECT_EQ(bossManager.phasesLeft, 2);
        EXPECT_TRUE(bossManager.invulnerable);
    }
    // The time runs out (the core's timer counts it down).
    const int setsBefore = statusManager.setsLeft;
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(statusManager.setsLeft, setsBefore - 1);
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, -84.0);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(countEffects("PLAYERCHANGE"), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 353), 1);  // captured: the ship was never hit
}

// The last cards' stages: by hit points (the field cleared into sparks, no items) and by time (the field
// kept), one step a frame.
TEST_F(Stage18Boss, TheLastCardOfLapOneStepsByHitPointsAndByTime) {
    fresh(false, 1);
    runIntro(400);
    for (int n = 0; n < 130; ++n) runBoss();
    EXPECT_EQ(bossManager.work[0], 1.0);
    const int items = itemManager.liveItems;
    effectManager.clear();
    bossManager.hp = static_cast<int>(0.2 * bossManager.maxHp);  // through two thresholds at once
    const int bullets = shotManager.liveBullets;
    EXPECT_GT(bullets, 0);
    runBoss();
    EXPECT_EQ(bossManager.work[0], 2.0);
    EXPECT_EQ(countEffects("BULLETEFFECT"), bullets);
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, items);
    runBoss();
    EXPECT_EQ(bossManager.work[0], 3.0);
    // By time: no clear.
    bossManager.hp = bossManager.maxHp;
    shotManager.clear();
    shotManager.addBullet(stage::shot("STARR", 0, 200, 200));
    bossManager.secondsLeft = 30;
    runBoss();
    EXPECT_EQ(bossManager.work[0], 4.0);
    EXPECT_EQ(shotManager.liveBullets, 1);
}

TEST_F(Stage18Boss, TheLastCardOfLapTwoStepsByHitPointsAndGoesToItsLastStageBelow31Seconds) {
    fresh(true, 1);
    runIntro(400);
    for (int n = 0; n < 70; ++n) runBoss();
    EXPECT_EQ(bossManager.work[0], 1.0);
    EXPECT_FALSE(bossManager.invulnerable);
    bossManager.hp = static_cast<int>(0.8 * bossManager.maxHp);
    runBoss();
    EXPECT_EQ(bossManager.work[0], 2.0);
    bossManager.hp = static_cast<int>(0.4 * bossManager.maxHp);
    runBoss();
    EXPECT_EQ(bossManager.work[0], 3.0);
    EXPECT_EQ(countEffects("POWERBAN"), 1);
    bossManager.secondsLeft = 30;
    runBoss();
    EXPECT_EQ(bossManager.work[0], 9.0);
    // No damage while the player's bomb runs.
    playerManager.bombing = true;
    runBoss();
    EXPECT_TRUE(bossManager.invulnerable);
    playerManager.bombing = false;
}

}  // namespace
