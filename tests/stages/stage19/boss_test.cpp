// Haverel Umbrette's battle: the phase table of both laps and the practice-only card (declarations, records
// 368 to 389, entries, the waiting survival cards), their ends (by time alone; the last card leaves the boss
// hidden and beaten without a set down), the first volleys, the tiles of set 2, the throws of set 4 and the
// barrier timeline standing while the player bombs.
#include "core/boss.h"

#include <map>
#include <string>
#include <vector>

#include "core/effect.h"
#include "core/player.h"
#include "core/status.h"
#include "fixture.h"

namespace {

class Stage19Boss : public Stage19Test {
  protected:
    void SetUp() override {
        Stage19Test::SetUp();
        startUmbrette();
        PlayerManager& p = playerManager;
        p.bombing = p.hit = p.invincible = p.dying = false;
    }
    // The boss at (224, -100), as spawned, with `phases` left in the lap.
    void fresh(bool lap2, int phases) {
        stageManager.lap2 = lap2;
        bossAt(phases, 224.0, -100.0);
        bossManager.connectBonus = 0;
        shotManager.clear();
        effectManager.clear();
    }
    // Runs the battle until the attack of the current phase begins.
    void toAttack() {
        declarePhase(600);
        runIntro(2000);
    }
};

struct Row {
    bool lap2;
    int phase;
    bool spell;
    int hp;
    const char* name;
    int attempts;    // Spells.svd index (captures at + 1); -1 for a non-spell
    int introCalls;  // battle calls up to and including the one that begins the attack
    bool touchable;  // a non-spell that can be hurt while it enters
};

const Row kRows[] = {
    {false, 8, false, 800, "", -1, 180, true},
    {false, 7, true, 1200, "罔両「セーフとアウトの矛夾」", 368, 181, false},
    {false, 6, false, 800, "", -1, 90, false},
    {false, 5, true, 1100, "境符「Brassenwick・セル」", 370, 181, false},
    {false, 4, false, 550, "", -1, 90, false},
    {false, 3, true, 800, "罔両「流と滞の隘路」", 372, 181, false},
    {true, 8, false, 800, "", -1, 180, true},
    {true, 7, true, 1200, "罔両「大玉と粒弾の境界」", 378, 181, false},
    {true, 6, false, 500, "", -1, 90, false},
    {true, 5, true, 1100, "境界「四次元時空の歪」", 380, 181, false},
    {true, 4, false, 550, "", -1, 90, false},
    {true, 3, true, 900, "罔両「流と滞の隘路」", 382, 181, false},
};

TEST_F(Stage19Boss, SetsOneToThreeDeclareEnterAndBeginTheirAttacksAsTheTableGivesThem) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        bossManager.challengeScore = 123456789;
        EXPECT_EQ(declarePhase(), 1);
        // Outside practice a card keeps the bar of the non-spell before it.
        expectDeclared({r.spell, r.hp, r.spell ? 70 : 40, r.spell ? 123456789u : kCarriedBonus, r.name,
                        r.attempts, r.spell ? -1.0 : 106.0, r.spell ? 2 : 1});
        EXPECT_EQ(bossManager.invulnerable, !r.touchable);
        EXPECT_EQ(1 + runIntro(), r.introCalls);
        EXPECT_NEAR(bossManager.x, 224.0, 1e-6);
        EXPECT_NEAR(bossManager.y, 136.0, 3.0);
        EXPECT_EQ(bossManager.phaseFrame, r.spell ? 1 : 0);
        // Only the first non-spell of a lap is touchable at once; the others wait for their first shots.
        EXPECT_EQ(bossManager.invulnerable, r.phase != 8);
    }
}

TEST_F(Stage19Boss, TheCardsChargeAndThePhasesClearTheirInvulnerabilityOnTheirOwnFrames) {
    struct Case {
        int phase;
        int clearsAt;  // the attack frame on which the boss can first be hurt
        const char* sound;
        int pose;
    };
    for (const Case& c : {Case{7, 120, "CONB", 4}, Case{6, 60, nullptr, 0}, Case{5, 240, "CONS", 3},
                          Case{4, 30, nullptr, 0}, Case{3, 180, "CONB", 4}}) {
        SCOPED_TRACE(c.phase);
        fresh(false, c.phase);
        toAttack();
        const int before = c.sound ? sounds(c.sound) : 0;
        runBoss();
        if (c.sound) {
            EXPECT_EQ(sounds(c.sound), before + 1);
            EXPECT_EQ(bossManager.spriteMode, c.pose);
        }
        while (bossManager.invulnerable && bossManager.phaseFrame < 1000) runBoss();
        EXPECT_EQ(bossManager.phaseFrame - 1, c.clearsAt);
    }
}

TEST_F(Stage19Boss, FirstVolleysOfSetsOneToThree) {
    // Phase 8 at frame 60: 57 fans of 6, a ring with six gaps, in one frame.
    fresh(false, 8);
    toAttack();
    runToAttackFrame(60);
    shotManager.clear();
    runBoss();
    EXPECT_EQ(shotManager.liveBullets, 342);
    // Lap 2's phase 8 also fires through the gaps at frame 0.
    fresh(true, 8);
    toAttack();
    runBoss();
    EXPECT_EQ(shotManager.liveBullets, 6);
    // Phase 5: one draw at its start, the lattice of 144 scales at frame 120 and nothing else drawn.
    fresh(false, 5);
    declarePhase();
    const std::uint64_t d0 = draws();
    runIntro();
    EXPECT_EQ(draws() - d0, 1u);
    runToAttackFrame(120);
    runBoss();
    EXPECT_EQ(countKind("REFLECT"), 144);
    EXPECT_EQ(countEffects("POWER"), 26);
    EXPECT_EQ(draws() - d0, 1u);
    // Phase 3: the drifting lattice at 120 (twice as many in lap 2), the wall with its gap at 180.
    for (const bool lap : {false, true}) {
        fresh(lap, 3);
        toAttack();
        runToAttackFrame(120);
        runBoss();
        EXPECT_EQ(countKind("LOOP"), lap ? 448 : 224);
        runToAttackFrame(180);
        const int waves = countKind("WAVE");
        runBoss();
        EXPECT_EQ(countKind("WAVE") - waves, 38 + 2);  // the wall, and the corridor's first pair
    }
}

TEST_F(Stage19Boss, TheTilesOfSetTwoComeEvery128FramesAndDriftAlternatelyInLap2) {
    for (const bool lap : {false, true}) {
        SCOPED_TRACE(lap);
        fresh(lap, 5);
        toAttack();
        std::vector<double> sides, kinds;
        std::vector<int> at;
        for (int guard = 0; guard < 1200 && bossManager.phaseFrame <= 1100; ++guard) {
            const int c = bossManager.phaseFrame;
            const int before = countEffects("UMBRETTETILE");
            runBoss();
            if (countEffects("UMBRETTETILE") > before) at.push_back(c);
        }
        effectManager.forEach([&](const Effect& e) {
            if (e.key != "UMBRETTETILE") return;
            sides.push_back(e.image);
            kinds.push_back(e.doubleParam);
        });
        EXPECT_EQ(at, lap ? (std::vector<int>{384, 512, 640, 768, 896, 1024})
                          : (std::vector<int>{384, 512, 640, 768, 896}));
        ASSERT_EQ(kinds.size(), at.size() * 4);
        EXPECT_EQ(std::vector<double>(kinds.begin(), kinds.begin() + 8),
                  (std::vector<double>{0, 2, 1, 3, 1, 3, 0, 2}));
        EXPECT_EQ(sides[0], lap ? 1.0 : -1.0);
        EXPECT_EQ(sides[4], -1.0);
    }
}

TEST_F(Stage19Boss, TheThrowsOfSetFourComeOnTheirFrames) {
    for (const bool lap : {false, true}) {
        SCOPED_TRACE(lap);
        fresh(lap, 2);
        toAttack();
        EXPECT_EQ(countEffects("3DCAMERASET"), 1);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        std::map<int, int> throws;
        std::map<std::string, int> kinds;
        for (int c = 1; c <= 3300; ++c) {
            const int before = static_cast<int>(effectManager.count());
            runBoss();
            const int added = static_cast<int>(effectManager.count()) - before;
            if (added > 0) throws[c] = added;
        }
        effectManager.forEach([&](const Effect& e) { ++kinds[std::string(e.key)]; });
        if (!lap) {
            EXPECT_EQ(throws[120], 1);
            EXPECT_EQ(throws[420], 2);
            EXPECT_EQ(throws.count(400), 0u);
            EXPECT_EQ(throws[990], 1);
            EXPECT_EQ(throws.count(980), 0u);
            EXPECT_EQ(throws[1695], 1);
            EXPECT_EQ(throws[1820], 1);
            EXPECT_EQ(throws[2280], 2 + 5);  // the fifth walking pair brings the square of tyres
            EXPECT_EQ(kinds["WINEGLASS"], 1 + 26 + 48 + 1 + 40);
            EXPECT_EQ(kinds["TIRE"], 5 + 4 + 5 + 4);
            EXPECT_EQ(kinds["TRUCK"], 0);
        } else {
            EXPECT_EQ(throws[120], 1 + 4);  // the aimed one and the four tyres
            EXPECT_EQ(throws[360], 1);
            EXPECT_EQ(throws[1820], 4);
            EXPECT_EQ(kinds["TRUCK"], 4 + 2 + 2);  // 1820, two figures, the 5th and 10th aimed ones
        }
        // The boss cannot be hurt by damage: the hit points are never tested.
        bossManager.hp = 0;
        runBoss();
        EXPECT_TRUE(bossManager.present);
        EXPECT_EQ(bossManager.phasesLeft, 2);
    }
}

TEST_F(Stage19Boss, SetFourWaitsDeclaresLateAndEndsByTimeHandingTheShipOn) {
    fresh(false, 2);
    statusManager.setsLeft = 2;
    runBoss();
    EXPECT_EQ(bossManager.secondsLeft, 60);  // the provisional declaration's, held at 80 from the next frame
    runBoss();
    EXPECT_EQ(bossManager.secondsLeft, 80);
    EXPECT_EQ(bossManager.maxHp, 9999);
    EXPECT_FALSE(bossManager.isSpell);  // provisional
    EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
    for (int i = 0; i < 119; ++i) runBoss();
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_TRUE(bossManager.bonusFrozen);
    EXPECT_STREQ(bossManager.spellName, "「有限の高速飛行物体」");
    EXPECT_EQ(bossManager.secondsLeft, 65);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 374), 1);
    runIntro();
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_LT(bossManager.y, -400.0);
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    runBoss();
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(statusManager.setsLeft, 1);
    EXPECT_EQ(countEffects("PLAYERCHANGE"), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 375), 1);  // survived: captured
}

struct Barrier {
    bool lap2;
    int phase;
    int waitCalls;
    int seconds;
    int record;
    const char* key;
};

class Stage19Barriers : public Stage19Boss, public ::testing::WithParamInterface<Barrier> {};

TEST_P(Stage19Barriers, TheHiddenBossLaysBarriersThatStandWhileThePlayerBombs) {
    const Barrier& c = GetParam();
    fresh(c.lap2, c.phase);
    statusManager.setsLeft = 1;
    runBoss();
    runBoss();
    EXPECT_EQ(bossManager.secondsLeft, c.seconds);
    EXPECT_FALSE(bossManager.isSpell);
    for (int i = 2; i < c.waitCalls; ++i) runBoss();
    EXPECT_FALSE(bossManager.hidden);
    runBoss();  // the declaration
    EXPECT_TRUE(bossManager.hidden);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_EQ(bossManager.bodyRadius, 0.0);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 2 * c.record), 1);
    EXPECT_NEAR(bossManager.x, 224.0, 1e-6);
    EXPECT_NEAR(bossManager.y, 240.0, 6.0);  // the move's last call leaves it a step short
    runIntro();
    EXPECT_EQ(bossManager.phaseFrame, 1);
    // The first barrier at 60 orbits the player; the card's own from 300.
    runToAttackFrame(61);
    EXPECT_EQ(countEffects("UMBRETTEMAGIC1"), 2);
    runToAttackFrame(301);
    EXPECT_EQ(countEffects(c.key), 2);
    // A bomb at 1000 holds the timeline (and the bell of 1080) for as long as it lasts.
    runToAttackFrame(1000);
    playerManager.bombing = true;
    for (int i = 0; i < 200; ++i) runBoss();
    EXPECT_EQ(bossManager.phaseFrame, 1000);
    EXPECT_EQ(bossManager.work[stage19::kBellFlag], 0.0);
    playerManager.bombing = false;
    const int bells = sounds("BELL");
    runToAttackFrame(1081);
    EXPECT_EQ(bossManager.work[stage19::kBellFlag], 1.0);
    EXPECT_EQ(sounds("BELL"), bells + 1);
    runToAttackFrame(1261);
    EXPECT_EQ(bossManager.work[stage19::kBellFlag], 0.0);  // the next barrier drops the bell
    // The end: by time alone, whatever the hit points.
    bossManager.hp = 0;
    runBoss();
    EXPECT_TRUE(bossManager.present);
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    effectManager.clear();
    runBoss();
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_TRUE(bossManager.hidden);
    EXPECT_EQ(statusManager.setsLeft, 1);  // no set down
    EXPECT_EQ(countEffects("BOSSBREAKB"), 1);
    EXPECT_EQ(countEffects("PLAYERCHANGE"), 0);
    EXPECT_EQ(sounds("BFBREAK"), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 2 * c.record + 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Phase1AndThePracticeOnlyCard, Stage19Barriers,
                         ::testing::Values(Barrier{false, 1, 300, 99, 188, "UMBRETTEMAGIC2"},
                                           Barrier{true, 1, 300, 99, 193, "UMBRETTEMAGIC3"},
                                           Barrier{true, 99, 60, 220, 194, "UMBRETTEMAGICOD"}),
                         [](const ::testing::TestParamInfo<Barrier>& i) {
                             return std::string(i.param.phase == 99 ? "PracticeOnly" : "Phase1") +
                                    (i.param.lap2 ? "Lap2" : "Lap1");
                         });

TEST_F(Stage19Boss, ThePracticeOnlyCardClearsTheFieldBeforeItsFifthAndEighthBarriers) {
    fresh(true, 99);
    toAttack();
    std::vector<int> clears;
    for (int guard = 0; guard < 13000 && bossManager.phaseFrame < 12500; ++guard) {
        const int c = bossManager.phaseFrame;
        BulletParams p;
        p.x = 100;
        p.y = 100;
        p.kind = "NONE";
        p.killOffscreen = false;
        shotManager.addBullet(p);
        const int before = shotManager.liveBullets;
        runBoss();
        if (shotManager.liveBullets < before) clears.push_back(c);
        shotManager.clear();
    }
    EXPECT_EQ(clears, (std::vector<int>{6120, 10260}));
}

}  // namespace
