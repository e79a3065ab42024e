// The boss framework: phase timing, spell bonus decay and capture, records, the connect bonus, movement.
#include <cmath>

#include "gameplay/fixture.h"

namespace {
class BossTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 40;
    }
    // Runs until the test boss notes `what`; returns the boss clock of that note (-1 if never).
    int runUntilEvent(const char* what, int phasesLeft, int limit, Rows rows = {}) {
        for (int i = 0; i < limit; ++i) {
            int n = 0;
            const TestBossEvent* ev = testBossEvents(&n);
            for (int k = 0; k < n; ++k) {
                if (std::string(ev[k].what) == what && ev[k].phasesLeft == phasesLeft) return ev[k].frame;
            }
            h->frame(rows);
        }
        return -1;
    }
    void keepPlayerSafe() {
        playerManager.invincible = true;
        playerManager.stateFrames = -1000000;
    }
};
}  // namespace

TEST_F(BossTest, AFortySecondPhaseTimesOutOnTheBossFrame2459) {
    // The first second is taken on the boss's first frame, before the phase is declared; the declared 40
    // seconds then run out at frame 2401 and the script's end test waits for the last frame of that
    // second (frameInSecond 1.0).
    h->registerSounds({"TIMER1", "TIMER2"});
    testStageOptions.phase1Hp = 1000000;
    start();
    int timeout = -1;
    int timer1 = 0, timer2 = 0;
    for (int i = 0; i < 2600 && timeout < 0; ++i) {
        keepPlayerSafe();
        h->kit().clearRecord();
        h->frame();
        for (const std::string& s : h->soundsPlayed()) {
            timer1 += s == "TIMER1";
            timer2 += s == "TIMER2";
        }
        int n = 0;
        const TestBossEvent* ev = testBossEvents(&n);
        for (int k = 0; k < n; ++k) {
            if (std::string(ev[k].what) == "timeout") timeout = ev[k].frame;
        }
    }
    EXPECT_EQ(timeout, 2459);
    EXPECT_EQ(timer1, 5);  // 9, 8, 7, 6, 5 seconds left
    EXPECT_EQ(timer2, 5);  // 4, 3, 2, 1, 0
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_FALSE(bossManager.isSpell);
}

TEST_F(BossTest, SpellBonusDecays140PerFrameAfter300AndNeverWraps) {
    start();
    bossManager.spawn(1, 1, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.declarePhase(true, 9999, 70, 0, 0, 2, 1000000);
    bossManager.phaseDeclared = true;
    bossManager.phaseStep = 5;               // outside the test script's own steps
    setStageRoles(kTestType, StageRoles{});  // no script: only the framework's timer and decay
    for (int i = 0; i < 300; ++i) updateGameplay();
    EXPECT_EQ(bossManager.spellBonus, 1000000u);
    for (int i = 0; i < 100; ++i) updateGameplay();
    EXPECT_EQ(bossManager.spellBonus, 1000000u - 140u * 100u);
    // A whole 70-second card keeps at least 454000.
    for (int i = 400; i < 70 * 60; ++i) updateGameplay();
    EXPECT_GE(bossManager.spellBonus, 454000u);
    // A small bonus stops at 0 instead of wrapping around.
    bossManager.spellBonus = 300;
    for (int i = 0; i < 5; ++i) updateGameplay();
    EXPECT_EQ(bossManager.spellBonus, 0u);
    // A survival card's frozen bonus does not decay.
    bossManager.spellBonus = 5000;
    bossManager.bonusFrozen = true;
    for (int i = 0; i < 5; ++i) updateGameplay();
    EXPECT_EQ(bossManager.spellBonus, 5000u);
}

TEST_F(BossTest, ChallengeMultiplierDecaysToOneAndGrazeDelayIsKept) {
    installTestStage(18);
    start(false, false, 18);
    bossManager.spawn(1, 1, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.declarePhase(false, 9999, 200, 0, 0, 2, 0);
    bossManager.phaseDeclared = true;
    setStageRoles(18, StageRoles{});
    for (int i = 0; i < 300; ++i) updateGameplay();
    EXPECT_DOUBLE_EQ(bossManager.multiplier, 2.0);
    updateGameplay();
    EXPECT_DOUBLE_EQ(bossManager.multiplier, 2.0 - 0.00035);
    for (int i = 0; i < 5000; ++i) updateGameplay();
    EXPECT_DOUBLE_EQ(bossManager.multiplier, 1.0);
    bossManager.challengeScore = 1000;
    bossManager.multiplier = 1.5;
    bossManager.applyChallengeMultiplier();
    EXPECT_EQ(bossManager.challengeScore, 1500u);
    EXPECT_DOUBLE_EQ(bossManager.multiplier, 2.0);
}

TEST_F(BossTest, CapturedCardPaysItsBonusAndWritesAttemptAndCapture) {
    testStageOptions.phase1Hp = 1;
    testStageOptions.spellHp = 1;
    testStageOptions.spellCard = 3;
    start();
    ASSERT_GE(runUntilEvent("declare", 1, 2000, Rows{RowShot}), 0);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 6), 1);  // attempt written at the card's start
    EXPECT_EQ(h->saveInt(savefile::kSpells, 7), 0);
    const auto score = statusManager.score;
    bossManager.hp = 0;  // beaten on the next frame
    ASSERT_GE(runUntilEvent("beaten", 1, 5), 0);
    EXPECT_GE(statusManager.score - score, 1000000u - 140u * 10u);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 7), 1);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(bossManager.present);
    int banner = 0, breaks = 0;
    effectManager.forEach([&](const Effect& e) {
        banner += e.key == "SPELLGET";
        breaks += e.key == "BOSSBREAKB";
    });
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(breaks, 1);
}

// Counters read back from the save files stop at their largest value instead of wrapping (a signed overflow);
// a negative count, which the game never writes, reads as 0.
TEST_F(BossTest, RecordCountersStopAtTheirLimit) {
    constexpr std::int32_t kMax = 2147483647;
    struct Case {
        std::int32_t stored[3];  // play time, attempts, captures
        std::int32_t after[3];
    };
    const Case cases[] = {{{kMax, kMax, kMax}, {kMax, kMax, kMax}}, {{-40, -3, -1}, {0, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored[0]);
        testStageOptions.phase1Hp = 1;
        testStageOptions.spellHp = 1;
        testStageOptions.spellCard = 3;
        clearTestBossEvents();
        h.reset();  // a fresh game folder for each case
        h = std::make_unique<PlayHarness>();
        saveDataManager.writeInt(savefile::kSystem, 1, c.stored[0]);
        saveDataManager.writeInt(savefile::kSpells, 6, c.stored[1]);
        saveDataManager.writeInt(savefile::kSpells, 7, c.stored[2]);
        start();
        ASSERT_GE(runUntilEvent("declare", 1, 2000, Rows{RowShot}), 0);
        EXPECT_EQ(h->saveInt(savefile::kSpells, 6), c.after[1]);
        bossManager.hp = 0;
        ASSERT_GE(runUntilEvent("beaten", 1, 5), 0);
        EXPECT_EQ(h->saveInt(savefile::kSpells, 7), c.after[2]);
        if (c.stored[0] == kMax)
            EXPECT_EQ(statusManager.playFrames, kMax);
        else
            EXPECT_GT(statusManager.playFrames, c.after[0]);
    }
}

TEST_F(BossTest, TimedOutCardFailsPaysNothingButStillEnds) {
    h->registerSounds({"FAILED", "SPELLGET", "BFBREAK"});
    start();
    bossManager.spawn(1, 1, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.declarePhase(true, 500, 1, 0, 0, 2, 777777);
    bossManager.secondsLeft = 0;
    const auto score = statusManager.score;
    for (int i = 0; i < 20; ++i) shotManager.addBullet({.x = 200.0, .y = 100.0 + i, .speed = 0.0});
    h->kit().clearRecord();
    bossManager.endSpellCard(false, 1, false);
    EXPECT_EQ(statusManager.score, score);
    EXPECT_TRUE(bossManager.bonusFailed);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 1), 0);
    EXPECT_EQ(bossManager.phasesLeft, 0);
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 20);  // every bullet turned into a point item
    const auto sounds = h->soundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "FAILED"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "SPELLGET"), sounds.end());
    // Ended after the time ran out (a late end): still a time-out, never a capture.
    bossManager.declarePhase(true, 500, 1, 0, 0, 2, 777777);
    bossManager.bonusFailed = false;
    bossManager.secondsLeft = -3;
    bossManager.endSpellCard(false, 1, false);
    EXPECT_EQ(statusManager.score, score);
}

TEST_F(BossTest, PracticeCardsGoToTheirOwnFileThroughTheClosingBranch) {
    testStageOptions.phase1Hp = 1;
    testStageOptions.spellHp = 1;
    start(false, true);
    EXPECT_EQ(statusManager.lives, 1);
    EXPECT_EQ(statusManager.bombs, 0);
    // In practice the stage scripts never run; spawn the boss at its card as a practice timeline would.
    bossManager.spawn(1, 1, 0, "BOSS", "x");
    bossManager.present = true;
    h->frame();
    EXPECT_EQ(h->saveInt(savefile::kSpellsPractice, 0), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 0), 0);
    bossManager.hp = 0;
    h->frame();
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(h->saveInt(savefile::kSpellsPractice, 1), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 1), 0);
}

TEST_F(BossTest, ConnectBonusGoesIntoCardsAndOnlyTheSecondMissFailsTheCard) {
    start();
    bossManager.spawn(2, 1, 0, "BOSS", "x");
    bossManager.connectBonus = 50000;
    bossManager.declarePhase(true, 100, 70, 0, 0, 2, 1000000);
    EXPECT_EQ(bossManager.spellBonus, 1050000u);
    EXPECT_TRUE(bossManager.connectBonusIncluded);
    playerManager.bombing = true;
    bossManager.penalizeSpellBonus();
    EXPECT_EQ(bossManager.spellBonus, 1000000u);
    EXPECT_FALSE(bossManager.bonusFailed);
    bossManager.penalizeSpellBonus();  // latched: the same bomb costs once
    EXPECT_EQ(bossManager.spellBonus, 1000000u);
    playerManager.bombing = false;
    bossManager.penalizeSpellBonus();
    playerManager.dying = true;
    bossManager.penalizeSpellBonus();
    EXPECT_TRUE(bossManager.bonusFailed);
    EXPECT_EQ(bossManager.spellBonus, 0u);
    playerManager.dying = false;
    // A non-spell phase end pays 1.25 times the connect bonus.
    const auto score = statusManager.score;
    bossManager.addConnectBonusToScore();
    EXPECT_EQ(statusManager.score - score, 62500u);
    // The connect part removed after the bonus decayed below it stops at 0.
    bossManager.declarePhase(true, 100, 70, 0, 0, 2, 0);
    bossManager.spellBonus = 100;
    playerManager.bombing = true;
    bossManager.missLatch = 0;
    bossManager.penalizeSpellBonus();
    EXPECT_EQ(bossManager.spellBonus, 0u);
    playerManager.bombing = false;
}

TEST_F(BossTest, SpawnAndResetPhaseKeepWhatTheyShould) {
    h->registerImages({"VEXLEY2", "VEXLEYDOT"});
    start();
    bossManager.spawn(18, 10, pictureManager.getHandle("VEXLEY2"), "BOSS", "x");
    EXPECT_EQ(bossManager.spriteMode, 10);
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, -100.0);
    EXPECT_DOUBLE_EQ(bossManager.multiplier, 2.0);
    bossManager.spawn(18, 10, pictureManager.getHandle("VEXLEYDOT"), "BOSS", "x");
    EXPECT_EQ(bossManager.spriteMode, 0);
    EXPECT_EQ(bossManager.getWork(8), -1.0);
    EXPECT_EQ(bossManager.getWork(-1), -1.0);
    bossManager.setWork(9, 5.0);
    bossManager.connectBonus = 9;
    bossManager.leaving = true;
    bossManager.work[2] = 3.0;
    bossManager.declarePhase(true, 100, 70, 18.5, 25, 2, 5);
    bossManager.resetPhase();
    EXPECT_EQ(bossManager.connectBonus, 9u);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_EQ(bossManager.work[2], 0.0);
    EXPECT_EQ(bossManager.hp, 0);
    EXPECT_DOUBLE_EQ(bossManager.frameInSecond, 60.0);
}

TEST_F(BossTest, MoveToStopsJustShortOfTheTarget) {
    start();
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.hp = 100;
    int calls = 0;
    do {
        bossManager.moveTo(224.0, 136.0, 90);
        ++calls;
    } while (bossManager.moving && calls < 200);
    EXPECT_TRUE(calls == 90 || calls == 91);
    EXPECT_LT(bossManager.y, 136.0);
    EXPECT_GT(bossManager.y, 133.0);
    EXPECT_EQ(bossManager.spriteMode, 0);
}

TEST_F(BossTest, MoveAtAngleSlowsOverTheLastThird) {
    start();
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.hp = 100;
    bossManager.x = 200.0;
    bossManager.y = 200.0;
    std::vector<double> steps;
    int calls = 0;
    do {
        const double x0 = bossManager.x, y0 = bossManager.y;
        bossManager.moveAtAngle(3.0, 45.0, 30);
        if (calls == 0) {
            EXPECT_EQ(bossManager.spriteMode, 1);
        }
        steps.push_back(std::hypot(bossManager.x - x0, bossManager.y - y0));
        ++calls;
    } while (bossManager.moving && calls < 100);
    ASSERT_EQ(calls, 30);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(steps[i], 3.0, 1e-9);
    EXPECT_NEAR(steps[20], 2.7, 1e-9);
    EXPECT_NEAR(steps[28], 0.3, 1e-9);
    EXPECT_NEAR(steps[29], 0.0, 1e-9);
    // Angle 90 moves only along y; a move over no frames ends at once.
    bossManager.x = 200.0;
    bossManager.moveAtAngle(3.0, 90.0, 10);
    EXPECT_EQ(bossManager.x, 200.0);
    bossManager.moving = false;
    bossManager.moveAtAngle(3.0, 45.0, 0);
    EXPECT_FALSE(bossManager.moving);
    EXPECT_TRUE(std::isfinite(bossManager.x));
    bossManager.moveTo(10.0, 10.0, -5);
    EXPECT_FALSE(bossManager.moving);
}

TEST_F(BossTest, WanderPicksItsQuarterByRegionAndThenMovesAlongX) {
    start();
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.hp = 100;
    bossManager.x = 100.0;
    bossManager.y = 200.0;
    bossManager.wander(2.0, 30);
    EXPECT_GE(bossManager.moveAngle, 270.0);
    EXPECT_LE(bossManager.moveAngle, 360.0);
    const double y1 = bossManager.y;
    const double x1 = bossManager.x;
    bossManager.wander(2.0, 30);
    EXPECT_EQ(bossManager.y, y1);  // later calls pass angle 0: x only
    EXPECT_GE(bossManager.x, x1);
    // While paused nothing moves.
    pauseManager.paused = true;
    const double x2 = bossManager.x;
    bossManager.wander(2.0, 30);
    EXPECT_EQ(bossManager.x, x2);
    pauseManager.paused = false;
}

TEST_F(BossTest, ABossWithoutHitPointsStopsMovingUnlessATalkRuns) {
    start();
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.hp = 0;
    bossManager.moveTo(224.0, 200.0, 60);
    EXPECT_FALSE(bossManager.moving);
    talkManager.talking = true;
    bossManager.moveTo(224.0, 200.0, 60);
    EXPECT_TRUE(bossManager.moving);
    talkManager.talking = false;
}
