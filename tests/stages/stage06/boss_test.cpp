// The battles of stage type 6: the phase table of both laps and the overdrive, the intros and their draws,
// the mid-boss's talk phase, the first volley of every attack, the arm card's fans, the last card's rows and
// lasers, and the ends with their drops and records.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "stages/stage06/fixture.h"

namespace {

using namespace savefile;

// Drives the battle one call at a time with no game loop around it: a test resets the stage for a
// lap, puts the boss into a phase, runs its intro, then calls the battle function and compares the
// pools. One call is one frame, so the frame numbers below are exact call counts.
class Stage06Boss : public Stage06Test {
  protected:
    // Sums bullets and lasers, yet the snapshot handed in holds bullets only. The field must
    // therefore be free of lasers when the snapshot is taken, or old lasers would count as added.
    static int added(int before) { return shotManager.liveBullets + shotManager.liveLasers - before; }
};

// Pins the values a phase sets as it is declared. A phase that follows a card expects the carried
// bonus, while the opening phase of a block (MIDDLE 3, BOSS 6) expects 0.
TEST_F(Stage06Boss, PhaseTableDeclaresEachPhase) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        // Needs 64 bits: the overdrive's 9999999999 does not fit into 32.
        std::uint64_t bonus;  // 777 stands for the carried spell bonus
        const char* name;
        int attemptIndex;  // -1 for non-spells
        double body;
        double barX1;  // -1: no bar set in a story play
    };
    // Attempt indices are even and lap 2 lies 8 above lap 1 (56 and 64, 62 and 70), with the
    // overdrive apart at 302. The odd index after an attempt is that card's capture count, as the
    // card-end test shows with 57 and 65.
    const Case cases[] = {
        {false, "MIDDLE", 3, false, 1000, 40, 0, "", -1, 45.0, 106},
        {false, "MIDDLE", 2, true, 1400, 70, 2000000, "施符「闍多伽献兎」", 56, 18.5, -1},
        {false, "MIDDLE", 1, false, 625, 40, 777, "", -1, 18.5, -1},
        {false, "BOSS", 6, false, 1250, 40, 0, "", -1, 18.5, 106},
        {false, "BOSS", 5, true, 1200, 70, 2200000, "最新難題「キーロギング・トロイ」", 58, 18.5, -1},
        {false, "BOSS", 4, false, 1500, 40, 777, "", -1, 18.5, 106},
        {false, "BOSS", 3, true, 1500, 70, 2500000, "最新難題「人造Brakkus試作型」", 60, 18.5, -1},
        {false, "BOSS", 2, false, 1250, 40, 777, "", -1, 18.5, 106},
        {false, "BOSS", 1, true, 2500, 99, 3000000, "最新難題「Tarvelleの武装天井」", 62, 18.5, -1},
        {true, "MIDDLE", 3, false, 1000, 40, 0, "", -1, 0.45, 106},
        {true, "MIDDLE", 2, true, 1400, 70, 3000000, "施符「闍多伽献兎」", 64, 18.5, -1},
        {true, "MIDDLE", 1, false, 625, 40, 777, "", -1, 18.5, -1},
        {true, "BOSS", 6, false, 1250, 40, 0, "", -1, 18.5, 106},
        {true, "BOSS", 5, true, 1200, 70, 3200000, "最新難題「キーロギング・トロイ」", 66, 18.5, -1},
        {true, "BOSS", 4, false, 1500, 40, 777, "", -1, 18.5, 106},
        {true, "BOSS", 3, true, 1500, 70, 3500000, "最新難題「デミ・Brakkusmk-Ⅱ」", 68, 18.5, -1},
        {true, "BOSS", 2, false, 1250, 40, 777, "", -1, 18.5, 106},
        {true, "BOSS", 1, true, 2150, 70, 4000000, "最新難題「Tarvelleの武装天井」", 70, 18.5, -1},
        {true, "BOSS", 99, true, 1200, 99, 9999999999ULL, "「ルナティックアンブッシュ」", 302, 18.5, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lap2 " << c.lap2 << " " << c.kind << " " << c.phases);
        startQuiet(c.lap2);
        bossAt(c.kind, c.phases);
        EXPECT_EQ(declarePhase(), 1);
        ASSERT_TRUE(bossManager.phaseDeclared);
        expectDeclared(
            {c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.spell ? 2 : 1, c.body});
    }
}

// Checks the length of an intro, where it leaves the boss, and that it draws its start values from
// the shared random generator in a reproducible way.
TEST_F(Stage06Boss, IntrosRunTheirLengthsMoveTheBossAndDrawTheirStartValues) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int introCalls;
        int firstFrame;  // the phase frame the first attack call sees
        double x, y;     // where the intro leaves the boss (it starts at (300, 60))
        int draws;       // random draws at the transition: work[0] from 360, or work[1] from 20
    };
    // Cards take 181 calls and hand over at phase frame 1; non-spells take 30, 60 or 90 and hand
    // over at 0. The opening phases (MIDDLE 3, BOSS 6) leave the boss where it stood, the others
    // bring it to y 76 as mid-boss or y 136 as boss.
    const Case cases[] = {
        {false, "MIDDLE", 3, 30, 0, 300, 60, 360}, {true, "MIDDLE", 3, 60, 0, 300, 60, 360},
        {false, "MIDDLE", 2, 181, 1, 224, 76, 20}, {false, "BOSS", 6, 90, 0, 300, 60, 360},
        {false, "BOSS", 5, 181, 1, 224, 136, 20},  {true, "BOSS", 4, 90, 0, 224, 136, 360},
        {false, "BOSS", 3, 181, 1, 224, 136, 0},   {true, "BOSS", 2, 90, 0, 224, 136, 20},
        {false, "BOSS", 1, 181, 1, 224, 136, 360}, {true, "BOSS", 99, 181, 1, 224, 136, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lap2 " << c.lap2 << " " << c.kind << " " << c.phases);
        startQuiet(c.lap2);
        // The start differs from both targets on both axes, so a move that did not happen would
        // show in x as well as in y.
        bossAt(c.kind, c.phases, 300.0, 60.0);
        // Seeded right before the intro, so that the intro's start value comes from the beginning
        // of a known sequence.
        seedRandom(4321);
        EXPECT_EQ(runIntro(), c.introCalls);
        EXPECT_EQ(bossManager.phaseFrame, c.firstFrame);
        // A move of n calls ends one step short of its target (n - 1 of n), and the intro's last call starts
        // no further way.
        EXPECT_NEAR(bossManager.x, c.x, 1.0);
        // With even steps, a way of 76 pixels (60 to 136) in 90 calls would stop 76 / 90 = 0.84
        // short, which the tolerance of 1 still takes.
        EXPECT_NEAR(bossManager.y, c.y, 1.0);
        EXPECT_FALSE(bossManager.invulnerable);
        // The same seed again makes the next draw here repeat the intro's first one. An extra draw
        // placed before it in the intro, or a different range, would break the comparison.
        seedRandom(4321);
        if (c.draws == 360) {
            EXPECT_EQ(bossManager.work[0], randomInt(360));
        } else if (c.draws == 20) {
            EXPECT_EQ(bossManager.work[1], randomInt(20));
            // Among the phases that draw into work[1], only BOSS 2 also starts work[0] at 60; the
            // others leave it at 0.
            EXPECT_EQ(bossManager.work[0], std::string(c.kind) == "BOSS" && c.phases == 2 ? 60.0 : 0.0);
        } else {
            // A phase without a start draw must begin with these work values at zero, not with
            // leftovers.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(bossManager.work[i], 0.0);
        }
    }
}

// The opening phase of both blocks must not start while a talk runs: no declaration, no damage, no
// frame counted.
TEST_F(Stage06Boss, FirstPhaseOfEachBlockWaitsOutTheTalkUntouchable) {
    for (const char* kind : {"MIDDLE", "BOSS"}) {
        startQuiet();
        bossAt(kind, std::string(kind) == "BOSS" ? 6 : 3);
        // Has to be set before the first battle call, because a single call without a talk already
        // declares the phase.
        talkManager.talking = true;
        // Many calls rather than one, to show that the wait holds and that no frames pile up
        // behind the talk.
        for (int i = 0; i < 50; ++i) stage06::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << kind;
        EXPECT_TRUE(bossManager.invulnerable) << kind;
        EXPECT_EQ(bossManager.phaseFrame, 0) << kind;
        talkManager.talking = false;
        stage06::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.phaseDeclared) << kind;
    }
}

// The mid-boss's last phase is only a talk and an exit. It ends by frame count once the talk is
// over, and it leaves no items or bullets behind.
TEST_F(Stage06Boss, MidBossLeavesAfterItsTalkPhase) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        bossAt("MIDDLE", 1);
        // An arbitrary value that must come through the declaration unchanged.
        bossManager.spellBonus = 1234;
        // This one call declares the phase, opens the talk and moves the phase frame from 0 to 1.
        stage06::bossBattle(bossManager);
        // Declared with the carried bonus, no body contact and no timer; its talk starts on its first frame.
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_TRUE(bossManager.leaving);
        EXPECT_EQ(bossManager.spellBonus, 1234u);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        EXPECT_TRUE(talkManager.talking);
        // Nothing moves while the talk runs, and its hit points never end it.
        bossManager.hp = 0;
        // Zero hit points would end an ordinary phase on the next call; here 40 calls change
        // nothing, and the frame stays frozen at 1.
        for (int i = 0; i < 40; ++i) stage06::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        EXPECT_TRUE(bossManager.present);
        talkManager.talking = false;
        // From frame 1, 28 calls lead to 29 with the boss still there; the call after that removes
        // it.
        for (int i = 0; i < 28; ++i) stage06::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phaseFrame, 29);
        EXPECT_TRUE(bossManager.present);
        stage06::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.present);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(bossManager.phasesLeft, 1);  // never counted down
        EXPECT_EQ(itemManager.liveItems, 0);
        EXPECT_EQ(shotManager.liveBullets, 0);
    }
}

// Ends cards by damage and checks the capture record, the countdown of phases, the cleared field
// and the drops.
TEST_F(Stage06Boss, CardEndsPayTheirDropsAndRecords) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        // Save index of the capture count, one above the card's attempt index in the phase table:
        // 56 is the attempt, 57 the capture.
        int captureIndex;
        bool last;
        int lifeItems;
    };
    const Case cases[] = {
        {false, "MIDDLE", 2, 57, false, 1}, {true, "MIDDLE", 2, 65, false, 1},
        {false, "BOSS", 5, 59, false, 0},   {true, "BOSS", 3, 69, false, 0},
        {false, "BOSS", 1, 63, true, 0},    {true, "BOSS", 1, 71, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lap2 " << c.lap2 << " " << c.kind << " " << c.phases);
        startQuiet(c.lap2);
        bossAt(c.kind, c.phases);
        runIntro();
        // The attack starts at frame 1, so 130 calls pass frame 120, where the cage (MIDDLE 2) and
        // the orbs (BOSS 5) appear. Those cases then really have uncancellable bullets to clear.
        // The last card's first volley, at 156 or 159, has not come yet.
        for (int i = 0; i < 130; ++i) stage06::bossBattle(bossManager);
        // The end is tested inside the battle call, so the phase finishes on the call after this
        // one.
        bossManager.hp = 0;
        stage06::bossBattle(bossManager);
        EXPECT_EQ(h->saveInt(kSpells, c.captureIndex), 1);
        EXPECT_EQ(bossManager.phasesLeft, c.phases - 1);
        // Only the boss's final phase removes it and marks it defeated; after any other card here
        // it stays for the next phase.
        EXPECT_EQ(bossManager.present, !c.last);
        EXPECT_EQ(bossManager.defeated, c.last);
        EXPECT_EQ(shotManager.liveBullets, 0);  // the uncancellable cage and orbs too
        int score = 0, life = 0;
        for (int i = 0; i < itemManager.liveItems; ++i) {
            const Item& it = itemManager.items[i];
            if (it.kind == ItemScore) ++score;
            if (it.kind == ItemLife) {
                ++life;
                EXPECT_EQ(it.x, 224);
                EXPECT_EQ(it.y, 180);
            }
        }
        EXPECT_EQ(score, 16);  // the score ring
        // In these cases only the mid-boss's card drops a life item, one in either lap.
        EXPECT_EQ(life, c.lifeItems);
    }
}

// Fixes when each attack opens, how much it fires and with which kind, so a shifted timer or a
// changed count shows at once.
TEST_F(Stage06Boss, FirstVolleyOfEveryAttack) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int t;      // the attack frame of the first volley
        int count;  // bullets (or lasers) it adds
        const char* bulletKind;
    };
    // The cage (37) and the orbs (26) are the same in both laps. The other attacks gain bullets in
    // lap 2, and most of them also open earlier, such as BOSS 6 with 6 at 150 against 10 at 135.
    const Case cases[] = {
        {false, "MIDDLE", 3, 125, 5, "WARP"},    {true, "MIDDLE", 3, 125, 24, "WARP"},
        {false, "MIDDLE", 2, 120, 37, "NORMAL"}, {true, "MIDDLE", 2, 120, 37, "NORMAL"},
        {false, "BOSS", 6, 150, 6, "STPOIFUL"},  {true, "BOSS", 6, 135, 10, "STPOIFUL"},
        {false, "BOSS", 5, 120, 26, "TOROI"},    {true, "BOSS", 5, 120, 26, "TOROI"},
        {false, "BOSS", 4, 130, 4, "NORMAL"},    {true, "BOSS", 4, 128, 6, "NORMAL"},
        {false, "BOSS", 3, 60, 12, "HANDLE"},    {true, "BOSS", 3, 45, 20, "HANDLE"},
        {false, "BOSS", 2, 135, 7, "LOPOIFUL"},  {true, "BOSS", 2, 130, 9, "LOPOIFUL"},
        {false, "BOSS", 1, 159, 8, "NORMAL"},    {true, "BOSS", 1, 156, 16, "NORMAL"},
        {true, "BOSS", 99, 120, 22, "TOROI2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lap2 " << c.lap2 << " " << c.kind << " " << c.phases);
        startQuiet(c.lap2);
        bossAt(c.kind, c.phases);
        runIntro();
        const int before = shotManager.liveBullets;
        EXPECT_EQ(runToFirstVolley(), c.t);
        EXPECT_EQ(added(before), c.count);
        // Stops the test before bullet(0) is read from an empty pool. Index 0 belongs to the first
        // volley because nothing was on the field before it.
        ASSERT_GT(shotManager.liveBullets, 0);
        EXPECT_EQ(bullet(0).kind, c.bulletKind);
    }
}

// The mid-boss's card fires rabbits from bands that join one after another: 2 at first, 6 once the
// four from the sides come in, 8 once the two of the last band do.
TEST_F(Stage06Boss, RabbitBandsJoinOnTheirFrames) {
    struct Case {
        bool lap2;
        std::vector<std::pair<int, int>> volleys;  // (attack frame, rabbits)
    };
    // Lap 1 fires on multiples of 40, lap 2 on multiples of 24 (192 = 8 x 24, 384 = 16 x 24). The
    // lap 2 list is a selection and leaves out 240, 312 and 336.
    const Case cases[] = {
        {false, {{200, 2}, {240, 2}, {280, 6}, {320, 6}, {360, 6}, {400, 8}}},
        {true, {{192, 2}, {216, 2}, {264, 2}, {288, 6}, {360, 6}, {384, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lap2);
        startQuiet(c.lap2);
        bossAt("MIDDLE", 2);
        runIntro();
        // The run stops before the call that sees the given frame, so 121 means that the cage's
        // frame 120 has just been played.
        runToAttackFrame(121);
        const int cage = shotManager.liveBullets;
        EXPECT_EQ(cage, 37);
        for (int i = 0; i < 37; ++i) EXPECT_TRUE(bullet(i).uncancellable) << i;
        for (const auto& [t, rabbits] : c.volleys) {
            runToAttackFrame(t);
            // Counted anew before each volley, so rabbits of earlier volleys do not enter the
            // difference.
            const int before = countKind("RABBIT");
            stage06::bossBattle(bossManager);
            EXPECT_EQ(countKind("RABBIT") - before, rabbits) << t;
        }
        // A band not yet widened puts its rabbits on its edge line: the sides at y 16, the bottom at x 32 and
        // 416 (randomInt(0) is 0).
        startQuiet(c.lap2);
        bossAt("MIDDLE", 2);
        runIntro();
        // The frame on which the side bands fire for the first time, when they have no width yet
        // and their positions are exact.
        runToAttackFrame(c.lap2 ? 288 : 280);
        stage06::bossBattle(bossManager);
        int n = shotManager.liveBullets;
        // New bullets go to the end of the pool, so the last four are the side rabbits: two on the
        // right edge, then two on the left.
        const double sideX[4] = {448, 448, 0, 0};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(bullet(n - 4 + k).x, sideX[k]);
            EXPECT_EQ(bullet(n - 4 + k).y, 16.0);
        }
        // Goes on in the same run to the first frame of the bottom band, whose two rabbits are
        // then the last in the pool.
        runToAttackFrame(c.lap2 ? 384 : 400);
        stage06::bossBattle(bossManager);
        n = shotManager.liveBullets;
        EXPECT_EQ(bullet(n - 2).x, 32.0);
        EXPECT_EQ(bullet(n - 1).x, 416.0);
        EXPECT_EQ(bullet(n - 1).y, 496.0);
        // Sort A turns one way, sort B the other.
        EXPECT_GT(bullet(n - 2).angularVelocity, 0.0);
        EXPECT_LT(bullet(n - 1).angularVelocity, 0.0);
    }
}

// The card sets 26 standing orbs as two columns at frame 120, then sends aimed rings between them
// from 240 on.
TEST_F(Stage06Boss, KeyTrapOrbsStandInTwoColumnsAndRingsFollow) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        bossAt("BOSS", 5);
        runIntro();
        stage06::bossBattle(bossManager);  // the first attack frame: the glints where the orbs will be
        EXPECT_EQ(countEffects("POWER"), 26);
        runToAttackFrame(121);
        ASSERT_EQ(countKind("TOROI"), 26);
        // Orbs are created in pairs, left then right: even indices stand at x 64, odd ones at 384,
        // and i / 2 is the row. Thirteen rows reach from y 48 to 48 + 32 x 12 = 432.
        for (int i = 0; i < 26; ++i) {
            const Bullet& o = bullet(i);
            EXPECT_EQ(o.x, i % 2 == 0 ? 64.0 : 384.0) << i;
            EXPECT_EQ(o.y, 48.0 + 32 * (i / 2)) << i;
            EXPECT_EQ(o.intParam, i % 2 == 0 ? 3 : 4) << i;
            EXPECT_TRUE(o.uncancellable);
            EXPECT_EQ(o.hitRadius, 15.0);
            EXPECT_EQ(o.fadeFrames, 30.0);
        }
        // Rings from 240, every 60 frames (lap 2: 30), the first bullet aimed at the player.
        std::vector<int> rings;
        // Starting at 121, 200 calls cover frames 121 to 320. The next ring, at 330 in lap 2 or
        // 360 in lap 1, falls outside.
        for (int n = 0; n < 200; ++n) {
            // Read before the call, since the call itself advances the phase frame.
            const int t = bossManager.phaseFrame;
            const int before = shotManager.liveBullets;
            stage06::bossBattle(bossManager);
            if (shotManager.liveBullets > before) rings.push_back(t);
        }
        EXPECT_EQ(rings, lap2 ? (std::vector<int>{240, 270, 300}) : (std::vector<int>{240, 300}));
        // The orbs hold indices 0 to 25, so 26 is the first bullet of the first ring. This relies
        // on the orbs staying in the pool.
        const Bullet& first = bullet(26);
        // The player stands straight below the boss, so the angle is atan2(264, 0), a quarter
        // turn.
        EXPECT_NEAR(first.angle, std::atan2(400.0 - 136.0, 224.0 - 224.0), 1e-6);
        EXPECT_EQ(first.speed, 2.0);
        EXPECT_EQ(first.colour, 7);
        // Bullets per ring times rings: 20 x 3 = 60 in lap 2, 10 x 2 = 20 in lap 1. It holds only
        // while no ring bullet has left the pool.
        EXPECT_EQ(countKind("NORMAL"), (lap2 ? 20 : 10) * static_cast<int>(rings.size()));
    }
}

// Follows four volleys per lap. Fans swing one way on even volleys and the other way on odd ones;
// the hit points decide when lap 1 doubles its fan and lap 2 its bullet count.
TEST_F(Stage06Boss, ArmCardFansAlternateTheirWobbleAndPairUpAt700) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        bossAt("BOSS", 3);
        runIntro();
        const int period = lap2 ? 45 : 60;
        for (int volley = 0; volley < 4; ++volley) {
            runToAttackFrame(period * (volley + 1));
            // Lowered just before the third volley, so volleys 0 and 1 show the behaviour above
            // the threshold and volleys 2 and 3 the one at it.
            if (volley == 2) bossManager.hp = 700;
            const int before = shotManager.liveBullets;
            seedRandom(555 + volley);
            stage06::bossBattle(bossManager);
            // Reseeding replays the volley's own draws, which must be taken in the same order:
            // first the rate, then the angle. Swapping the two lines below would compare the wrong
            // numbers.
            seedRandom(555 + volley);
            // A draw of 50 gives 0.5 + 0.25 = 0.75 on an even volley and -0.75 on an odd one.
            const double rate = (randomInt(75) / 100.0 + 0.25) * (volley % 2 == 0 ? 1.0 : -1.0);
            const int angle = randomInt(360);
            const bool pair = lap2 || volley >= 2;
            // With the pair included, lap 1 fires 12, 12, 24, 24 and lap 2 fires 20, 20, 40, 40.
            const int count = lap2 ? (volley >= 2 ? 20 : 10) : 12;
            ASSERT_EQ(shotManager.liveBullets - before, (pair ? 2 : 1) * count) << volley;
            const Bullet& a = bullet(before);
            EXPECT_EQ(a.kind, "HANDLE");
            EXPECT_FALSE(a.killOffscreen);
            EXPECT_EQ(a.intParam, 1);
            EXPECT_EQ(a.speed, rate) << volley;
            EXPECT_NEAR(a.angle, angle * kDegToRad, 1e-12);
            if (pair) {
                // The second fan of a pair follows the first in the pool, hence the offset by
                // count, and swings at the opposite rate.
                EXPECT_EQ(bullet(before + count).speed, -rate);
            }
        }
    }
}

TEST_F(Stage06Boss, LastCardRowsCloseInAndTheLaserGridComes) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        playerManager.x = 216.0;
        bossAt("BOSS", 1);
        runIntro();
        // The light-blue rings join from the first volley at or after 360.
        runToAttackFrame(lap2 ? 364 : 371);
        int before = shotManager.liveBullets;
        stage06::bossBattle(bossManager);
        // Twice the first volley's 8 or 16, since the light-blue rings come on top of the earlier
        // ones.
        EXPECT_EQ(shotManager.liveBullets - before, (lap2 ? 4 : 2) * 8);
        // The first row at 630 (lap 2: 615), from the left, ending 100 pixels short of the player.
        const int rowAt = lap2 ? 615 : 630;
        runToAttackFrame(rowAt);
        before = shotManager.liveBullets;
        stage06::bossBattle(bossManager);
        // Ring bullets can be born on the same call; the fade of 30 frames picks out the row.
        std::vector<double> xs;
        for (int i = before; i < shotManager.liveBullets; ++i)
            if (bullet(i).fadeFrames == 30.0) xs.push_back(bullet(i).x);
        ASSERT_FALSE(xs.empty());
        EXPECT_EQ(xs.front(), 0.0);
        EXPECT_EQ(xs.back(), 112.0);  // the next, 128, would not be below 216 - 100
        // The next row from the right.
        runToAttackFrame(rowAt + (lap2 ? 15 : 30));
        before = shotManager.liveBullets;
        stage06::bossBattle(bossManager);
        xs.clear();
        for (int i = before; i < shotManager.liveBullets; ++i)
            if (bullet(i).fadeFrames == 30.0) xs.push_back(bullet(i).x);
        ASSERT_FALSE(xs.empty());
        EXPECT_EQ(xs.front(), 448.0);
        // The right-hand row mirrors the left one: the next place, 304, would not be above 216 +
        // 100 = 316.
        EXPECT_EQ(xs.back(), 320.0);
        // The lasers at 840.
        runToAttackFrame(840);
        stage06::bossBattle(bossManager);
        ASSERT_EQ(shotManager.liveLasers, lap2 ? 20 : 10);
        for (int k = 0; k < shotManager.liveLasers; ++k) {
            const Laser& l = shotManager.laser(k);
            // Only the first four (80, 176, 272, 368) start above the field; from 464 on they lie
            // beyond its right edge at 448.
            EXPECT_EQ(l.segments[0].x, 80.0 + 96 * k);
            EXPECT_EQ(l.segments[0].y, -495.0);
            EXPECT_EQ(l.kind, lap2 ? "DLASERY" : "DLASER");
            EXPECT_EQ(l.intParam, k % 2);
            EXPECT_EQ(l.segmentCount, lap2 ? 180 : 210);
            EXPECT_TRUE(l.uncancellable);
            EXPECT_FALSE(l.grazeable);
        }
        // A bomb's cancel leaves them.
        shotManager.cancelAll();
        EXPECT_EQ(shotManager.liveLasers, lap2 ? 20 : 10);
    }
}

// A row stops 100 pixels short of the player, but its first bullet is placed even when there is no
// room for it.
TEST_F(Stage06Boss, RowsAlwaysPlaceOneBulletBesideThePlayer) {
    struct Case {
        double px;
        double from;
    };
    // At 116 the limit is 16, and the second place, 16, is not below it; at 40 the limit is
    // already -60. From the right, 332 and 440 give the limits 432 and 540 with the same result:
    // one bullet, on the edge.
    for (const Case& c : {Case{116.0, 0.0}, Case{40.0, 0.0}, Case{332.0, 448.0}, Case{440.0, 448.0}}) {
        startQuiet();
        playerManager.x = c.px;
        bossAt("BOSS", 1);
        runIntro();
        // Rows alternate sides, so 630 is the first from the left and 660 the first from the
        // right. The snapshot that follows keeps the earlier row out of the count.
        runToAttackFrame(c.from == 0.0 ? 630 : 660);
        const int before = shotManager.liveBullets;
        stage06::bossBattle(bossManager);
        int row = 0;
        for (int i = before; i < shotManager.liveBullets; ++i)
            if (bullet(i).fadeFrames == 30.0) {
                ++row;
                EXPECT_EQ(bullet(i).x, c.from) << c.px;
            }
        EXPECT_EQ(row, 1) << c.px;
    }
}

// A combination outside the phase table must do nothing at all: the overdrive in lap 1, a phase
// number above or below the range, or a kind this stage does not use.
TEST_F(Stage06Boss, DispatchRunsOnlyThePhasesOfTheLapAndKind) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
    };
    for (const Case& c : {Case{false, "BOSS", 99}, Case{true, "BOSS", 7}, Case{true, "MIDDLE", 4},
                          Case{false, "MIDDLE1", 2}, Case{false, "BOSS", 0}}) {
        startQuiet(c.lap2);
        bossAt(c.kind, c.phases);
        bossManager.hp = 0;  // an end test would end it at once
        // Longer than the longest intro checked above (181 calls), so a phase started by mistake
        // would have time to show itself.
        for (int n = 0; n < 300; ++n) stage06::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << c.kind << c.phases;
        EXPECT_EQ(bossManager.phasesLeft, c.phases);
        EXPECT_EQ(shotManager.liveBullets, 0);
    }
}

TEST_F(Stage06Boss, NonSpellsTimeOutAndPassTheCarriedBonus) {
    // A 40-second non-spell declared on its first frame times out at phase tick 2458.
    startQuiet();
    bossAt("BOSS", 4);
    bossManager.spellBonus = 0;
    bossManager.bonusFailed = true;  // a failed card before it
    int frames = 0;
    // The second condition only keeps a phase that never times out from hanging the test.
    while (bossManager.phasesLeft == 4 && frames < 5000) {
        // The phase timer as the gameplay update runs it before the battle.
        BossManager& b = bossManager;
        // Runs ahead of the battle call so that the battle sees the updated clock. The seconds
        // drop on every 60th tick, tested before the tick is counted, and stand still once the hit
        // points are negative.
        if (b.phaseTimerFrames % 60 == 0 && b.hp >= 0) b.secondsLeft -= 1;
        b.phaseTimerFrames += 1;
        b.frameInSecond -= 1.0;
        // Wraps the count within a second: 1 becomes 0 and is set back to 60 at once, so the
        // battle does not see 0.
        if (b.frameInSecond <= 0.0) b.frameInSecond = 60.0;
        stage06::bossBattle(bossManager);
        ++frames;
    }
    // The declaring call is the first of the 2459, so the last one is tick 2458 counted from 0,
    // which is 59 calls more than 40 x 60.
    EXPECT_EQ(frames, 2459);
    EXPECT_EQ(bossManager.phasesLeft, 3);
    EXPECT_EQ(bossManager.spellsLeft, 3);   // a non-spell counts no card
    EXPECT_EQ(bossManager.spellBonus, 0u);  // it carried the failed card's bonus
    // No score ring comes out here, unlike the 16 score items of a card beaten in time.
    for (int i = 0; i < itemManager.liveItems; ++i) EXPECT_NE(itemManager.items[i].kind, ItemScore);
}

}  // namespace
