// Lotessa Amberlin's phase table of both laps (declarations, records 324 to 345, intros), her two waiting
// cards (the survival card's timer at 80 over a provisional bar, the last card's 750-point bar) and the set
// ends of a challenge: each card that closes a set hands the ship to the next set's team.
#include <algorithm>
#include <vector>

#include "fixture.h"

namespace {

class Stage17Frame : public Stage17Test {};

TEST_F(Stage17Frame, EveryPhaseDeclaresAsItsRowGivesIt) {
    constexpr std::uint64_t kScore = 100000000;  // the challenge score the boss starts with
    struct Case {
        bool lap2;
        int phase;
        Declared d;
    };
    const Case cases[] = {
        {false, 8, {false, 800, 40, kCarriedBonus, "", -1, 106, 1}},
        {false, 7, {true, 1250, 70, kScore, "鉢符「フラインググレイナリー」", 324, -1, 2}},
        {false, 6, {false, 800, 40, kCarriedBonus, "", -1, 106, 1}},
        {false, 5, {true, 1250, 70, kScore, "飛鉢「ボウルチェイサー」", 326, -1, 2}},
        {false, 4, {false, 1000, 40, kCarriedBonus, "", -1, 106, 1}},
        {false, 3, {true, 1000, 70, kScore, "加持祈祷「剣鎧乱舞」", 328, -1, 2}},
        {true, 8, {false, 800, 40, kCarriedBonus, "", -1, 106, 1}},
        {true, 7, {true, 1250, 70, kScore, "飛倉「天空の倉の復活」", 334, -1, 2}},
        {true, 6, {false, 800, 40, kCarriedBonus, "", -1, 106, 1}},
        {true, 5, {true, 900, 70, kScore, "薩座「尼公は魔法僧侶」", 336, -1, 2}},
        {true, 4, {false, 1000, 40, kCarriedBonus, "", -1, 106, 1}},
        {true, 3, {true, 1000, 70, kScore, "加持祈祷「ソードエイドオペレーション」", 338, -1, 2}},
        {true, 99, {true, 1000, 99, kScore, "「テンプテーショナル護法星」", 344, -1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d.name);
        SCOPED_TRACE(c.phase);
        restartHarness();
        startWithoutTimeline(c.lap2);
        bossAt(c.phase);
        EXPECT_EQ(declarePhase(), 1);
        expectDeclared(c.d);
        // The first attack frame: 0 after a non-spell's intro (180 frames for the first, 90 after), 1 after a
        // card's 181.
        const int intro = runIntro() + 1;
        EXPECT_EQ(intro, c.d.spell ? 181 : c.phase == 8 ? 180 : 90);
        EXPECT_EQ(bossManager.phaseFrame, c.d.spell ? 1 : 0);
        EXPECT_TRUE(bossManager.invulnerable);  // each program ends it at a frame of its own
        EXPECT_NEAR(bossManager.y, c.phase == 3 || c.phase == 99 ? 240.0 : 196.0, 1.0);
    }
}

TEST_F(Stage17Frame, TheSurvivalCardWaitsOverAProvisionalBarThenDeclaresAndLeavesTheField) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        restartHarness();
        startWithoutTimeline(lap2);
        bossAt(2, 224, 196);
        runBoss();
        // The first frame's provisional declaration: the bar full at 9999, its timer at 60 for this frame.
        EXPECT_FALSE(bossManager.isSpell);
        EXPECT_EQ(bossManager.maxHp, 9999);
        EXPECT_EQ(bossManager.secondsLeft, 60);
        EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
        for (int i = 1; i < 120; ++i) runBoss();
        EXPECT_EQ(bossManager.phaseStep, 0);
        EXPECT_EQ(bossManager.secondsLeft, 80);
        EXPECT_EQ(bossManager.frameInSecond, 0.0);
        EXPECT_EQ(bossManager.y, 196.0);  // it waits where it stands
        runBoss();                        // the wait's last frame: the declaration follows at once
        EXPECT_EQ(bossManager.phaseStep, 1);
        EXPECT_TRUE(bossManager.isSpell);
        EXPECT_TRUE(bossManager.bonusFrozen);
        EXPECT_EQ(bossManager.secondsLeft, 70);
        EXPECT_STREQ(bossManager.spellName, lap2 ? "「星仏の宴　宴の思索」" : "「尼公の奇妙な冒険」");
        EXPECT_EQ(h->saveInt(savefile::kSpells, lap2 ? 340 : 330), 1);
        EXPECT_EQ(runIntro() + 121, 300);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        EXPECT_LT(bossManager.y, -495.0);
    }
}

TEST_F(Stage17Frame, TheLastCardMovesInUnderAFullBarThenDeclaresAndDrawsItsAngle) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        restartHarness();
        startWithoutTimeline(lap2);
        bossAt(1, 224, 100);
        for (int i = 0; i < 300; ++i) runBoss();
        EXPECT_EQ(bossManager.phaseStep, 0);
        EXPECT_FALSE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 750);
        EXPECT_EQ(bossManager.hp, 750);
        EXPECT_EQ(bossManager.secondsLeft, 150);
        EXPECT_NEAR(bossManager.y, 240.0, 1.0);
        runBoss();
        EXPECT_EQ(bossManager.phaseStep, 1);
        EXPECT_EQ(bossManager.maxHp, lap2 ? 3000 : 5000);
        EXPECT_STREQ(bossManager.spellName, "「異時同図Amberlin」");
        EXPECT_EQ(h->saveInt(savefile::kSpells, lap2 ? 342 : 332), 1);
        seedRandom(99);
        const int expected = randomInt(360);
        seedRandom(99);
        EXPECT_EQ(runIntro() + 301, 480);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        EXPECT_EQ(bossManager.work[2], expected);
    }
}

TEST_F(Stage17Frame, EachCardThatClosesASetHandsTheShipToTheNextSetsTeam) {
    const int sets[10] = {1, 2, 2, 1, 2, 0, 0, 0, 0, 0};
    struct Case {
        int phase;
        int set;  // the set the card closes: the next one's team takes over
    };
    for (bool lap2 : {false, true}) {
        for (const Case c : {Case{7, 1}, Case{5, 2}, Case{3, 3}, Case{2, 4}}) {
            SCOPED_TRACE(c.phase);
            restartHarness();
            startWithoutTimeline(lap2);
            std::copy(std::begin(sets), std::end(sets), menuManager.bcSet);
            bossAt(c.phase);
            runIntro();
            effectManager.clear();
            const int setsBefore = statusManager.setsLeft;
            bossManager.multiplier = 1.25;
            if (c.phase == 2) {
                bossManager.secondsLeft = 0;  // the survival card ends by its time
                bossManager.frameInSecond = 1.0;
            } else {
                bossManager.hp = 0;
            }
            runBoss();
            EXPECT_EQ(effectParams("PLAYERCHANGE"), std::vector<double>{static_cast<double>(sets[c.set])});
            EXPECT_EQ(statusManager.setsLeft, setsBefore - 1);
            EXPECT_EQ(bossManager.challengeScore, 125000000u);
            EXPECT_EQ(bossManager.multiplier, 2.0);
            EXPECT_EQ(bossManager.phasesLeft, c.phase - 1);
        }
    }
}

TEST_F(Stage17Frame, NonSpellsAndTheLastCardChangeNoTeam) {
    for (int phase : {8, 6, 4, 1}) {
        SCOPED_TRACE(phase);
        restartHarness();
        startWithoutTimeline(false);
        bossAt(phase);
        runIntro();
        effectManager.clear();
        const int setsBefore = statusManager.setsLeft;
        bossManager.hp = 0;
        runBoss();
        EXPECT_EQ(countEffects("PLAYERCHANGE"), 0);
        EXPECT_EQ(statusManager.setsLeft, phase == 1 ? setsBefore - 1 : setsBefore);
        EXPECT_EQ(bossManager.defeated, phase == 1);
    }
}

}  // namespace
