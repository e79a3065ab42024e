// Stage type 5's battles: the phase table of both laps and the overdrive card, the intros (the talk wait of
// phase 5 only, the mid-bosses' slide, the last card's two parts), the first volley of every attack, the
// random draws per frame, and the ends with their drops.
#include <cmath>
#include <string>
#include <vector>

#include "stage05_fixture.h"

namespace {

using namespace savefile;

// Drives stage05::bossBattle one call per frame on the shared boss record and checks the bullets,
// lasers, effects, items and save values it leaves. A test starts a quiet play in one lap and
// places the boss with a kind and a number of phases left, which together with the lap select the
// battle. It then moves forward with declarePhase, runIntro, runToAttackFrame or runToFirstVolley,
// in that order, since the attack frames count from the end of the intro. runToFirstVolley stops
// at the next volley and returns its attack frame, not the calls made. Random values are predicted
// by seeding, drawing in the same order and seeding again.
class Stage05Boss : public Stage05Test {
  protected:
    static double aimFromBoss() {
        // Degrees in the range of atan2, with y growing downwards: a player straight below the
        // boss gives 90. Tests take it before the call that fires, while both positions are still
        // the ones the attack will use.
        return std::atan2(playerManager.y - bossManager.y, playerManager.x - bossManager.x) * kRadToDeg;
    }
    // The number of random draws the call makes.
    static int drawsOf(void (*call)()) {
        // The value drawn right after the call marks where it left the sequence. Replaying the
        // same seed and counting the values before that mark gives the number of draws: after
        // three draws the mark is the fourth value, so n = 3 is returned. This relies on every
        // draw advancing the generator equally, whatever its range.
        seedRandom(77);
        call();
        // The wide range makes it unlikely that an earlier value equals the mark and ends the
        // count too soon.
        const int next = randomInt(1000000);
        seedRandom(77);
        for (int n = 0; n < 1000; ++n)
            if (randomInt(1000000) == next) return n;
        return -1;
    }
};

TEST_F(Stage05Boss, PhaseTableDeclaresEachPhase) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        double body;
        std::uint64_t bonus;  // 777 stands for the carried spell bonus
        const char* name;
        int attemptIndex;  // -1 for non-spells
        double barX1;      // -1: no bar set at the declaration
        int barColour, barMode;
        int calls;  // calls until the declaration
    };
    // Phases count down, so 5 opens the boss battle and 1 closes it; 99 is the overdrive card,
    // which belongs to lap 2 only. Attempt indices are even because each card's captures sit at
    // the next index, as with 54 and 55 in PhaseEnds. The overdrive bonus does not fit in 32 bits,
    // hence the 64-bit field.
    const Case cases[] = {
        {false, "MIDDLE1", 1, false, 700, 40, 18.5, 0, "", -1, 40, 0, 2, 1},
        {false, "MIDDLE2", 1, false, 700, 80, 18.5, 0, "", -1, 40, 0, 2, 1},
        {false, "BOSS", 5, false, 950, 80, 18.5, 0, "", -1, 106, 1, 1, 1},
        {false, "BOSS", 4, true, 950, 80, 18.5, 2000000, "緊急「エンジンルーム・イナデーション」", 44, -1, 0,
         2, 1},
        {false, "BOSS", 3, false, 950, 80, 45, 777, "", -1, 106, 1, 1, 1},
        {false, "BOSS", 2, true, 600, 80, 18.5, 2200000, "泳符「船渠への素潜り」", 46, -1, 0, 2, 1},
        {false, "BOSS", 1, true, 1000, 70, 18.5, 2750000, "新技術「河童のエアーテーブル」", 48, 40, 1, 2,
         182},
        {true, "MIDDLE1", 1, false, 700, 40, 18.5, 0, "", -1, 40, 0, 2, 1},
        {true, "MIDDLE2", 1, false, 500, 80, 18.5, 0, "", -1, 40, 0, 2, 1},
        {true, "BOSS", 5, false, 950, 80, 18.5, 0, "", -1, 106, 1, 1, 1},
        {true, "BOSS", 4, true, 950, 80, 18.5, 3000000, "覆水「機関室完全水没」", 50, -1, 0, 2, 1},
        {true, "BOSS", 3, false, 950, 40, 45, 777, "", -1, 106, 1, 1, 1},
        {true, "BOSS", 2, true, 750, 80, 18.5, 3200000, "泳符「船渠への素潜り」", 52, -1, 0, 2, 1},
        {true, "BOSS", 1, true, 1000, 70, 18.5, 3750000, "水符「サブマージエイディング」", 54, 40, 1, 2, 182},
        {true, "BOSS", 99, true, 825, 99, 18.5, 9999999999ULL, "「命懸けディープシュノーケリング」", 300, 40,
         1, 2, 1},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        bossAt(c.phases, c.kind);
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases) + (c.lap2 ? " lap 2" : ""));
        // A value no declaration sets, so a matching colour below proves that this declaration
        // wrote it.
        bossManager.lifeBarColour2 = -1;
        const int calls = declarePhase();
        ASSERT_TRUE(bossManager.phaseDeclared);
        // The call count is 1 except for the last card, which spends 181 calls on the first part
        // of its intro and declares on the 182nd.
        EXPECT_EQ(calls, c.calls);
        expectDeclared(
            {c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.barMode, c.body});
        // Cards without a bar of their own leave the colour alone, so there is nothing to compare
        // for them.
        if (c.barX1 >= 0) {
            EXPECT_EQ(bossManager.lifeBarColour2, c.barColour);
        }
    }
}

TEST_F(Stage05Boss, DispatchRunsOnlyTheLapsPhases) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
    };
    // Each pair misses the table by one detail: the overdrive in lap 1, a phase above 5, a kind
    // without its number, a mid-boss with two phases, and no phases left.
    const Case cases[] = {{false, "BOSS", 99},
                          {true, "BOSS", 6},
                          {false, "MIDDLE", 1},
                          {true, "MIDDLE1", 2},
                          {false, "BOSS", 0}};
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        bossAt(c.phases, c.kind);
        // 300 calls outlast the slowest declaration, on call 182, so a phase started by mistake
        // would have shown itself by then.
        for (int n = 0; n < 300; ++n) stage05::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << c.kind << c.phases;
        EXPECT_EQ(bossManager.phasesLeft, c.phases) << c.kind << c.phases;
        EXPECT_EQ(bossManager.y, 136.0);
    }
}

TEST_F(Stage05Boss, OnlyPhaseFiveWaitsForTheTalk) {
    for (int phases : {5, 4, 3, 2, 1}) {
        startQuiet();
        bossAt(phases);
        talkManager.talking = true;
        // During the talk phase 5 stays on frame 0, while the other phases count all ten calls.
        // The boss is invulnerable either way.
        for (int n = 0; n < 10; ++n) stage05::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.invulnerable) << phases;
        if (phases == 5) {
            EXPECT_FALSE(bossManager.phaseDeclared);
            EXPECT_EQ(bossManager.phaseFrame, 0);
        } else {
            EXPECT_EQ(bossManager.phaseFrame, 10) << phases;
        }
        // The talk flag is shared and must be down before the next phase is set up.
        talkManager.talking = false;
    }
    // After the talk phase 5 counts a 90-frame intro and attacks from frame 0.
    startQuiet();
    bossAt(5);
    EXPECT_EQ(runIntro(), 90);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.x, 224.0);  // no move
}

TEST_F(Stage05Boss, MidBossesSlideInFromTheTop) {
    for (const char* kind : {"MIDDLE1", "MIDDLE2"}) {
        startQuiet();
        bossAt(1, kind, 224, -100);
        // The starting angle is the first draw the battle makes, so one draw from the same seed
        // predicts it.
        seedRandom(3);
        const int draw = randomInt(360);
        seedRandom(3);
        stage05::bossBattle(bossManager);
        // Placed at (224, 0) for the declaration, then the first of 45 moving frames.
        EXPECT_EQ(bossManager.y, 0.0);
        EXPECT_EQ(bossManager.spriteMode, 6);
        EXPECT_TRUE(bossManager.invulnerable);
        // Written after the first call, so a changed value shows that the draw happens later in
        // the intro. MIDDLE2 makes no such draw and leaves the -1.
        bossManager.work[0] = -1;
        EXPECT_EQ(runIntro(), 44);
        EXPECT_FALSE(bossManager.invulnerable);
        EXPECT_FALSE(bossManager.moving);
        // 44 of 45 steps towards 240 end at about 234.67.
        EXPECT_NEAR(bossManager.y, 240 * 44.0 / 45, 1e-9);  // the last moving frame stops short of the target
        if (std::string(kind) == "MIDDLE1") {
            EXPECT_EQ(bossManager.work[0], draw);
        } else
            EXPECT_EQ(bossManager.work[0], -1);
    }
}

TEST_F(Stage05Boss, DevazuzuKnifeRings) {
    struct Case {
        bool lap2;
        int first, period;
        double speed;
    };
    for (const Case& c : {Case{false, 150, 75, 2.125}, Case{true, 135, 45, 2.5}}) {
        startQuiet(c.lap2);
        bossAt(1, "MIDDLE1");
        runIntro();
        // The angle drawn in the intro, read before the first ring because later rings turn away
        // from it.
        const double base = bossManager.work[0];
        EXPECT_EQ(runToFirstVolley(), c.first);
        ASSERT_EQ(shotManager.liveBullets, 4);
        for (int k = 0; k < 4; ++k) {
            const Bullet& b = bullet(k);
            EXPECT_EQ(b.kind, "RKNIFEP");
            EXPECT_TRUE(b.uncancellable);
            EXPECT_EQ(b.speed, c.speed);
            // Four knives a quarter turn apart. With a base of 10 they leave at 10, 100, 190 and
            // 280 degrees.
            EXPECT_NEAR(b.angle / kDegToRad, base + 90 * k, 1e-9);
            EXPECT_EQ(b.x, 224.0);
        }
        EXPECT_EQ(runToFirstVolley(), c.first + c.period);
        // Bullet 4 opens the second ring, which is turned by 27.5 degrees: 37.5 for a base of 10.
        EXPECT_NEAR(bullet(4).angle / kDegToRad, base + 27.5, 1e-9);
    }
}

TEST_F(Stage05Boss, InterceptorLaysCrossBeamsThenATurningSpread) {
    struct Beam {
        const char* kind;
        int intParam;
        double headX;
    };
    // Beam heads lie in two columns, the boss's own at 224 and one 250 pixels to its left. Lap 2
    // gives each column both colours, one with each parameter.
    const std::vector<Beam> lap1{{"CROSSRED", 0, 224}, {"CROSSBLUE", 0, -26}};
    const std::vector<Beam> lap2{
        {"CROSSRED", 0, 224}, {"CROSSBLUE", 1, 224}, {"CROSSBLUE", 0, -26}, {"CROSSRED", 1, -26}};
    for (bool two : {false, true}) {
        startQuiet(two);
        // The test runs through hundreds of frames of fire; a hit on the player must not disturb
        // it.
        playerManager.setHittable(false);
        bossAt(1, "MIDDLE2");
        runIntro();
        EXPECT_EQ(runToFirstVolley(), 120);
        EXPECT_TRUE(bossManager.invulnerable);
        const auto& beams = two ? lap2 : lap1;
        // The count is asserted first because the loop reads the lasers by index.
        ASSERT_EQ(shotManager.liveLasers, static_cast<int>(beams.size()));
        for (size_t i = 0; i < beams.size(); ++i) {
            const Laser& l = shotManager.laser(static_cast<int>(i));
            EXPECT_EQ(l.kind, beams[i].kind);
            EXPECT_EQ(l.intParam, beams[i].intParam);
            EXPECT_EQ(l.segments[0].x, beams[i].headX);
            EXPECT_FALSE(l.grazeable);
            EXPECT_TRUE(l.uncancellable);
        }
        runToAttackFrame(180);
        EXPECT_TRUE(bossManager.invulnerable);
        // Has to be taken before the next call, which sets the spread's start from the aim of that
        // moment.
        const double aim = aimFromBoss();
        stage05::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.invulnerable);  // shot-proof for its first 180 frames only
        ASSERT_EQ(shotManager.liveBullets, two ? 9 : 6);
        // For an aim of 90 the start is 0 in lap 1 and 30 in lap 2. The first bullet lies 5
        // degrees before it, and the bullet exactly on it is number 2 in lap 1 and number 3 in lap
        // 2.
        const double w0 = aim - (two ? 60 : 90);
        EXPECT_EQ(bossManager.work[0], w0);
        EXPECT_NEAR(bullet(0).angle / kDegToRad, w0 - 5, 1e-9);
        EXPECT_NEAR(bullet(two ? 3 : 2).angle / kDegToRad, w0, 1e-9);
        EXPECT_EQ(bullet(0).speed, 6.0);
        EXPECT_EQ(bullet(0).kind, "NORMAL");
        // The spread turns only from frame 360, once per volley.
        runToAttackFrame(360);
        EXPECT_EQ(bossManager.work[2], 0.0);
        stage05::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[2], two ? 3.0 : 2.25);
        // Volleys are five frames apart: frame 360 turns the spread, frames 361 to 364 leave it,
        // and 365 turns it again by the same amount.
        for (int n = 0; n < 4; ++n) stage05::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[2], two ? 3.0 : 2.25);
        stage05::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[2], two ? 6.0 : 4.5);
    }
}

TEST_F(Stage05Boss, CurtainsOfPhaseFive) {
    struct Case {
        bool lap2;
        int rows, columns;
        double rowStep, columnStep, topRow;
        int delayStep, cycle;
    };
    const Case cases[] = {{false, 8, 11, 56, 41.6, -40, 30, 284}, {true, 20, 31, 32, 15, -16, 15, 179}};
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        playerManager.x = 600;  // away from every row
        bossAt(5);
        runIntro();
        seedRandom(9);
        std::vector<int> rowDraws;
        // One draw shifts a whole row sideways, within about one column step (41.6 or 15). The
        // rows are drawn from top to bottom.
        for (int r = 0; r < c.rows; ++r) rowDraws.push_back(randomInt(c.lap2 ? 15 : 42));
        seedRandom(9);
        EXPECT_EQ(runToFirstVolley(), 120);
        ASSERT_EQ(shotManager.liveBullets, c.rows * c.columns);
        for (int r = 0; r < c.rows; ++r) {
            // The last bullet of a row is checked because it adds up all the column steps. In lap
            // 1, row 2 it is bullet 32, at y = 16 + 112 = 128 with a delay of 150 + 60 = 210.
            const Bullet& b = bullet(r * c.columns + c.columns - 1);
            EXPECT_EQ(b.y, 16 + c.rowStep * r);
            EXPECT_EQ(b.x, rowDraws[r] + c.columnStep * (c.columns - 1));
            EXPECT_EQ(b.intParam, 150 + c.delayStep * r);
            EXPECT_EQ(b.kind, "WAVE");
            EXPECT_TRUE(b.uncancellable);
            EXPECT_FALSE(b.killOffscreen);
        }
        // Then a top row every cycle: the loop waits for two wander moves of 45 frames.
        std::vector<int> topRows;
        for (int n = 0; n < 1200; ++n) {
            const int before = shotManager.liveBullets;
            stage05::bossBattle(bossManager);
            // A rise by exactly one row's bullets marks a top row. No bullets are updated here, so
            // their own movement cannot remove any.
            if (shotManager.liveBullets == before + c.columns) topRows.push_back(n);
        }
        ASSERT_GE(topRows.size(), 3u);
        // Only the distance between rows counts, since n starts from wherever the first curtain
        // ended.
        EXPECT_EQ(topRows[2] - topRows[1], c.cycle);
        EXPECT_EQ(topRows[1] - topRows[0], c.cycle);
        // The top row sits one row step above the first row of the opening curtain: 16 - 56 = -40,
        // or 16 - 32 = -16. It has no delay.
        EXPECT_EQ(bullet(shotManager.liveBullets - 1).y, c.topRow);
        EXPECT_EQ(bullet(shotManager.liveBullets - 1).intParam, 0);
    }
    // Nothing appears within 32 pixels of the player.
    startQuiet();
    bossAt(5);
    runIntro();
    seedRandom(9);
    const int draw = randomInt(42);
    seedRandom(9);
    // Puts the player in line with column 3 of the top row and 20 pixels under it. Neighbouring
    // columns are 41.6 pixels away and the next row 36, so exactly one bullet falls inside the 32
    // pixels.
    playerManager.x = draw + 41.6 * 3;
    playerManager.y = 16 + 20;
    runToFirstVolley();
    EXPECT_EQ(shotManager.liveBullets, 88 - 1);
}

TEST_F(Stage05Boss, TripleFansOfTheFirstCard) {
    for (bool two : {false, true}) {
        startQuiet(two);
        playerManager.setHittable(false);
        bossAt(4);
        EXPECT_EQ(runIntro(), 181);
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_EQ(bossManager.y, 136.0);
        runToAttackFrame(119);
        EXPECT_EQ(countEffects("FLOODSP1"), 0);
        stage05::bossBattle(bossManager);
        EXPECT_EQ(countEffects("FLOODSP1"), 1);
        const double aim = aimFromBoss();
        EXPECT_EQ(runToFirstVolley(), 300);
        ASSERT_EQ(shotManager.liveBullets, 3);
        // Three fans a third of a circle apart, the first straight at the player. At this point
        // each fan is still a single bullet.
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(bullet(s).angle / kDegToRad, aim + 120 * s, 1e-9);
        // Each volley widens; a cycle of 13 (lap 2: 41) volleys, then again from frame 120.
        int volleys = 1;
        // Frame 121 passed long before the first volley at 300, so meeting it again means that the
        // cycle has gone back to its start. The volley already fired is counted in the initial 1.
        while (bossManager.phaseFrame != 121) {
            const int before = shotManager.liveBullets;
            stage05::bossBattle(bossManager);
            if (shotManager.liveBullets != before) ++volleys;
        }
        EXPECT_EQ(volleys, two ? 41 : 13);
        // The widening starts over with the cycle; without this the next round would begin with
        // wide fans.
        EXPECT_EQ(bossManager.work[3], 0.0);
        if (two) {
            EXPECT_EQ(bossManager.work[5], -1.25);  // the drift turns the other way
        }
        // The second volley of lap 1: three bullets per fan, spread 10 degrees each side.
        if (!two) {
            EXPECT_NEAR((bullet(3).angle - bullet(0).angle) / kDegToRad, -10.0, 1e-9);
        }
        EXPECT_EQ(countEffects("FLOODSP1"), 1);  // one flood only
    }
}

TEST_F(Stage05Boss, RingsOfPhaseThree) {
    for (bool two : {false, true}) {
        startQuiet(two);
        bossAt(3);
        EXPECT_EQ(runIntro(), 90);
        // The move towards 240 ends one step short, at about 238.84, as with the mid-bosses.
        EXPECT_NEAR(bossManager.y, 136 + 104.0 * 89 / 90, 1e-9);
        // Seeded after the intro, so draws made there cannot shift the ring's angle.
        seedRandom(21);
        const int draw = randomInt(360);
        seedRandom(21);
        EXPECT_EQ(runToFirstVolley(), 120);
        // The ring closes evenly: 36 bullets 10 degrees apart, or 60 bullets 6 degrees apart. One
        // draw turns the whole ring.
        ASSERT_EQ(shotManager.liveBullets, two ? 60 : 36);
        EXPECT_EQ(bullet(0).kind, "WAVE2");
        EXPECT_EQ(bullet(0).angle, (0.0 + draw) * kDegToRad);
        // Compared exactly, so the sum is formed in degrees and converted afterwards; another
        // order of operations could differ in the last bit.
        EXPECT_EQ(bullet(1).angle, ((two ? 6.0 : 10.0) + draw) * kDegToRad);
        EXPECT_EQ(bullet(0).acceleration, two ? 0.08 : 0.05);
        // The interval is 100 frames in lap 1 and 40 in lap 2, counted from the ring at 120.
        EXPECT_EQ(runToFirstVolley(), two ? 160 : 220);
    }
}

TEST_F(Stage05Boss, DiveCardGuardsTheWaterAboveTheBoss) {
    for (bool two : {false, true}) {
        startQuiet(two);
        playerManager.setHittable(false);
        bossAt(2, "BOSS", 224, 240);
        runIntro();
        EXPECT_EQ(bossManager.spriteMode, 0);
        EXPECT_NEAR(bossManager.y, two ? 300.0 : 240.0, 1e-6);  // lap 1 moves only in practice
        stage05::bossBattle(bossManager);
        EXPECT_EQ(bossManager.spriteMode, 4);  // the card's pose
        runToAttackFrame(120);
        EXPECT_TRUE(bossManager.invulnerable);  // kept since the intro
        playerManager.y = 460;                  // below the line 64 under the boss
        // From frame 120 the player's height decides on each call. Below the line the boss can be
        // hit and has a body radius of 25.
        stage05::bossBattle(bossManager);
        EXPECT_EQ(countEffects("FLOODSP2"), 1);
        EXPECT_FALSE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.bodyRadius, 25.0);
        // One pixel above the line is enough: the same call makes the boss invulnerable again and
        // widens its body to 100.
        playerManager.y = bossManager.y + 63;
        stage05::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.bodyRadius, 100.0);
        // Bubbles from frame 240, every 15 frames: one (lap 2: two) of three draws each.
        runToAttackFrame(240);
        seedRandom(5);
        // The order is angle, speed, place. Draws of 45, 5 and 100 give a bubble rising straight
        // up (270 degrees) at speed 1.5 from x = 140.
        const int a = randomInt(90);
        const int v = randomInt(10);
        const int r = randomInt(368);
        seedRandom(5);
        stage05::bossBattle(bossManager);
        ASSERT_EQ(shotManager.liveBullets, two ? 2 : 1);
        EXPECT_EQ(bullet(0).kind, "KIHOUDAN");
        EXPECT_EQ(bullet(0).x, 40.0 + r);
        EXPECT_EQ(bullet(0).y, 494.0);
        EXPECT_EQ(bullet(0).speed, 1 + v / 10.0);
        EXPECT_EQ(bullet(0).angle, (225.0 + a) * kDegToRad);
        // Bubbles start at y = 494, under the lower edge of the field, so removal off screen would
        // take them before they rise into view.
        EXPECT_FALSE(bullet(0).killOffscreen);
    }
    // Three draws a bubble.
    startQuiet();
    bossAt(2);
    runIntro();
    // Frame 255 is the second bubble frame, 15 after the first. Only such a frame makes the draws
    // being counted.
    runToAttackFrame(255);
    // drawsOf takes a plain function pointer, which the lambda can become only because it captures
    // nothing.
    EXPECT_EQ(drawsOf([] { stage05::bossBattle(bossManager); }), 3);
    startQuiet(true);
    bossAt(2);
    runIntro();
    runToAttackFrame(255);
    EXPECT_EQ(drawsOf([] { stage05::bossBattle(bossManager); }), 6);
}

TEST_F(Stage05Boss, LastCardHoldsItsBarThenBringsBubbles) {
    for (bool two : {false, true}) {
        startQuiet(two);
        playerManager.setHittable(false);
        bossAt(1, "BOSS", 224, 240);
        for (int n = 0; n < 181; ++n) {
            stage05::bossBattle(bossManager);
            ASSERT_FALSE(bossManager.phaseDeclared);
            // During the first part the bar keeps a maximum of 750; the card's own 1000 arrives
            // with the declaration on call 182.
            EXPECT_EQ(bossManager.maxHp, 750);
            EXPECT_EQ(bossManager.secondsLeft, 70);
            EXPECT_TRUE(bossManager.invulnerable);
        }
        EXPECT_EQ(bossManager.phaseStep, 1);
        stage05::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 1000);
        // runIntro counts only the calls it makes itself, here 119. With the 182 made by hand the
        // whole intro is 301 calls long.
        EXPECT_EQ(runIntro() + 182, 301);
        EXPECT_FALSE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        runToAttackFrame(120);
        stage05::bossBattle(bossManager);
        EXPECT_EQ(countEffects("FLOODSP3"), 1);
        runToAttackFrame(240);
        stage05::bossBattle(bossManager);
        std::vector<double> starts;
        effectManager.forEach([&](const Effect& e) {
            if (e.key == "BUBBLE2") starts.push_back(e.doubleParam);
        });
        ASSERT_EQ(starts.size(), 4u);
        // The expected angle goes through the same single-precision conversion, which is why the
        // values can be compared exactly.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(starts[k], radiansOfFloat(static_cast<float>(90 * k)));
        ASSERT_EQ(countKind("BIGKIHOU"), two ? 4 : 2);
        EXPECT_TRUE(bullet(0).scaled);
        EXPECT_EQ(bullet(0).scale, 2.0);
        // Aimed fans from 420: one widening fan (lap 2: three).
        const double aim = aimFromBoss();
        EXPECT_EQ(runToFirstVolley(), 420);
        const int fans = two ? 3 : 1;
        ASSERT_EQ(countKind("NORMAL"), fans);
        // The newest bullet belongs to the last fan. Lap 2's three fans are 120 degrees apart, so
        // it leaves at the aim plus 240.
        EXPECT_NEAR(bullet(shotManager.liveBullets - 1).angle / kDegToRad, aim + (two ? 240 : 0), 1e-9);
        // The second volley follows after 10 frames in lap 1 and after 3 in lap 2.
        EXPECT_EQ(runToFirstVolley(), two ? 423 : 430);
        // The cycle repeats from 360.
        runToAttackFrame(599);
        stage05::bossBattle(bossManager);
        // The call on frame 599 jumps back, so a cycle lasts 240 frames and the fan width returns
        // to zero with it.
        EXPECT_EQ(bossManager.phaseFrame, 360);
        EXPECT_EQ(bossManager.work[3], 0.0);
    }
}

TEST_F(Stage05Boss, OverdriveDivesAndScrollsTheFieldWithThePlayer) {
    startQuiet(true);
    statusManager.practice = true;
    playerManager.setHittable(false);
    bossAt(99, "BOSS", 224, -100);
    EXPECT_EQ(runIntro(), 181);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 0.0);
    runToAttackFrame(120);
    playerManager.y = 400;
    stage05::bossBattle(bossManager);
    EXPECT_EQ(countEffects("FLOODSP2OD"), 1);
    runToAttackFrame(150);
    stage05::bossBattle(bossManager);
    // Asserted before the indexed reads below, which reach up to bullet 299.
    ASSERT_EQ(countKind("KIHOUDANOD"), 300);
    EXPECT_EQ(bullet(0).x, 32.0);
    EXPECT_EQ(bullet(0).y, 480.0);
    EXPECT_EQ(bullet(5).y, 520.0);
    EXPECT_EQ(bullet(299).x, 424.0);
    runToAttackFrame(300);
    // Exactly on the middle line nothing scrolls, which gives the boss's resting place of 1360.
    // From here on its y is 1360 minus the depth.
    playerManager.y = 240;
    stage05::bossBattle(bossManager);
    EXPECT_EQ(bossManager.y, 1360.0);
    // Below the middle line: the depth grows by the distance, every bullet rises by it, the player stays on
    // the line and the boss comes up.
    playerManager.y = 250;
    // Kept from before the call, because scrolling moves bullets by the change in depth, not to a
    // fixed place.
    const double before = bullet(0).y;
    stage05::bossBattle(bossManager);
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 10.0);
    EXPECT_EQ(playerManager.y, 240.0);
    EXPECT_EQ(bullet(0).y, before - 10);
    EXPECT_EQ(bossManager.y, 1350.0);
    // Deeper than 1060 is cut off; above the line the field scrolls back.
    playerManager.y = 2000;
    stage05::bossBattle(bossManager);
    // The depth would be 10 + 1760 = 1770 without the limit. At 1060 the boss has come up to 1360
    // - 1060 = 300.
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 1060.0);
    EXPECT_EQ(bossManager.y, 300.0);
    playerManager.y = 200;
    stage05::bossBattle(bossManager);
    // 40 pixels above the line take 40 off the depth: 1060 - 40 = 1020.
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 1020.0);
    playerManager.y = 0;
    for (int n = 0; n < 10; ++n) {
        // Set again for every call, since the battle puts the player back on the line. Each call
        // takes off 240, so 1020 is used up on the fifth; the remaining calls show that the depth
        // never goes below zero.
        playerManager.y = 0;
        stage05::bossBattle(bossManager);
    }
    EXPECT_EQ(bossManager.work[stage05::kDepthWork], 0.0);
    // The practice flag is shared and would otherwise change the tests that follow.
    statusManager.practice = false;
}

TEST_F(Stage05Boss, PhaseEnds) {
    // A mid-boss explodes at once when its time is up: its scattered items first, the field cancelled, gone.
    struct Mid {
        const char* kind;
        int items, range, x, y;
        int lastKind;
    };
    for (const Mid& m :
         {Mid{"MIDDLE1", 31, 90, 179, 195, ItemConnect}, Mid{"MIDDLE2", 42, 120, 164, 180, ItemConnect}}) {
        startQuiet();
        bossAt(1, m.kind);
        runIntro();
        runToAttackFrame(10);
        bossManager.secondsLeft = 0;
        // Half a second still remains on the clock, yet the mid-boss has to end on this very call.
        bossManager.frameInSecond = 30;
        seedRandom(8);
        // The y offset is drawn before the x offset. Draws of 10 and 20 put the first item of
        // MIDDLE1 at (199, 205).
        const int r1 = randomInt(m.range);
        const int r2 = randomInt(m.range);
        seedRandom(8);
        stage05::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.defeated) << m.kind;
        EXPECT_FALSE(bossManager.present) << m.kind;
        EXPECT_EQ(bossManager.phasesLeft, 0) << m.kind;
        EXPECT_EQ(bossManager.phaseStep, 3) << m.kind;  // no phase reset
        ASSERT_EQ(itemManager.liveItems, m.items) << m.kind;
        EXPECT_EQ(itemManager.items[0].x, m.x + r2) << m.kind;
        EXPECT_EQ(itemManager.items[0].y, m.y + r1) << m.kind;
        EXPECT_EQ(itemManager.items[m.items - 1].kind, m.lastKind) << m.kind;
        EXPECT_EQ(countEffects("BEXPLODE"), 1) << m.kind;
    }
    // Boss non-spells end at 0 seconds at once, without items.
    startQuiet();
    bossAt(3);
    runIntro();
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 17;
    stage05::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 2);
    EXPECT_EQ(itemManager.liveItems, 0);
    // Cards: the capture, the ring of 16; the last one ends the battle.
    startQuiet(true);
    bossAt(1);
    // The limit of 400 leaves room for the 301-call intro and keeps a battle that never reaches
    // its attack from looping forever.
    for (int n = 0; n < 400 && bossManager.phaseStep != 3; ++n) stage05::bossBattle(bossManager);
    bossManager.hp = 0;
    stage05::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.defeated);
    // The capture counter of lap 2's last card, next to its attempt counter at 54.
    EXPECT_EQ(h->saveInt(kSpells, 55), 1);
    EXPECT_EQ(itemManager.liveItems, 16);
    // The overdrive card waits for the second's last frame, then ends the practice run without items.
    startQuiet(true);
    statusManager.practice = true;
    bossAt(99);
    runIntro();
    // Switched on by hand so that the check below can see the end of the battle switch it off.
    playerManager.invertSlow = true;
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 2.0;
    stage05::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.present);
    // Written directly, so the next call sees the last frame of the second however far the
    // previous call counted down.
    bossManager.frameInSecond = 1.0;
    stage05::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.present);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_EQ(h->saveInt(kSpellsPractice, 301), 0);  // timed out: no capture
    EXPECT_EQ(itemManager.liveItems, 0);
    statusManager.practice = false;
}

}  // namespace
