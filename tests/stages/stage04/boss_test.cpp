// Hopsley Nubbi's battle: the phase table of both laps and the overdrive, the staged intros (fades, start
// points, slow-movement rules), the first volley of every attack, the phase ends and the dispatch's limits.
#include <cmath>
#include <string>
#include <vector>

#include "stages/stage04/fixture.h"

namespace {

using namespace savefile;

// Drives the boss battle one call at a time and checks the state it leaves in the shared managers.
// A test resets with startQuiet, chooses a phase through bossAt, whose first argument is the
// number of phases left, then advances with runIntro, runToFirstVolley or direct bossBattle calls.
// Bullets are not updated in between, so the pools hold them as they were fired and indices follow
// the firing order. Where the battle draws random numbers, the test seeds, draws the expected
// values itself and seeds again before the battle runs. The practice flag is global, so tests that
// set it clear it again.
class Stage04Boss : public Stage04Test {
  protected:
    // Stored angles are radians. The result is signed and not wrapped, so it can span a whole
    // ring: seven rabbits 51 degrees apart give 306 from first to last.
    static double degreesBetween(const Bullet& a, const Bullet& b) { return (b.angle - a.angle) / kDegToRad; }
};

TEST_F(Stage04Boss, PhaseTableDeclaresEachPhase) {
    struct Case {
        bool lap2;
        int phases;
        bool spell;
        int hp, seconds;
        std::uint64_t bonus;  // 777 stands for the carried spell bonus
        const char* name;
        int attemptIndex;  // -1 for non-spells
        double barX1;      // -1: no bar set in a story play
        int barMode;
    };
    // The attempt indices are even, and the capture of the same card is counted one higher: the
    // phase end test finds 35 for the card with 34, 43 for 42 and 299 for 298.
    const Case cases[] = {
        {false, 5, false, 750, 40, 0, "", -1, 106, 1},
        {false, 4, true, 1000, 70, 1500000, "群符「月の兎と地上の兎」", 32, -1, 2},
        {false, 3, false, 750, 40, 777, "", -1, 106, 1},
        {false, 2, true, 900, 60, 1500000, "武装兎「サイバートリックスター」", 34, -1, 2},
        {false, 1, true, 1250, 70, 2000000, "「Orrinvastの月移し」", 36, 40, 2},
        {true, 5, false, 750, 40, 0, "", -1, 106, 1},
        {true, 4, true, 1000, 70, 2500000, "注視「刺繍の中にSollenmere在り」", 38, -1, 2},
        {true, 3, false, 900, 40, 777, "", -1, 106, 1},
        {true, 2, true, 900, 60, 2500000, "巧符「有用兎兵法」", 40, -1, 2},
        {true, 1, true, 1250, 70, 3000000, "「Orrinvastの月移し」", 42, 40, 2},
        {true, 99, true, 1000, 99, 9999999999ULL, "「真実の月と贋物の月」", 298, 40, 2},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        bossAt(c.phases);
        SCOPED_TRACE(std::to_string(c.lap2) + "/" + std::to_string(c.phases));
        const int calls = declarePhase();
        ASSERT_TRUE(bossManager.phaseDeclared);
        // The 301 is made of 300 calls in which the last card holds its bar full and the one call
        // that declares it.
        EXPECT_EQ(calls, c.phases == 1 ? 301 : 1);  // the last card declares when its pre-intro ends
        expectDeclared({c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.barMode});
    }
    // In spell practice the cards set the card bar and count in the practice file.
    startQuiet();
    statusManager.practice = true;
    bossAt(4);
    // Set to -1 so that the 40 expected below must come from this call; in a story play the same
    // card leaves the bar alone.
    bossManager.lifeBarX1 = -1;
    stage04::bossBattle(bossManager);
    EXPECT_EQ(bossManager.lifeBarX1, 40.0);
    EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
    // The slot is the card's attempt index from the table, 32, but counted in the practice file
    // instead of the story one.
    EXPECT_EQ(h->saveInt(kSpellsPractice, 32), 1);
    statusManager.practice = false;
}

TEST_F(Stage04Boss, DispatchRunsOnlyTheLapsPhasesOfTheBoss) {
    // These combinations belong to no phase: the overdrive's 99 in lap 1, one phase more than lap
    // 2 has, a boss of another kind, and no phases left.
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
    };
    for (const Case& c :
         {Case{false, "BOSS", 99}, Case{true, "BOSS", 6}, Case{true, "MIDDLE", 5}, Case{false, "BOSS", 0}}) {
        startQuiet(c.lap2);
        bossAt(c.phases);
        bossManager.kind = c.kind;
        bossManager.hp = 0;  // an end test would end it at once
        // Declared phases need a single call, or 301 for the last card, which is not among these
        // cases, so 300 calls are ample to show that nothing starts.
        for (int n = 0; n < 300; ++n) stage04::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << c.kind << c.phases;
        EXPECT_EQ(bossManager.phasesLeft, c.phases);
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_EQ(shotManager.liveBullets, 0);
    }
}

TEST_F(Stage04Boss, FirstNonSpellWaitsForTheTalkThenFadesInOnTheStartPoints) {
    startQuiet();
    // Placed away from 224, 136 so that the jump to the start point at the fade can be seen.
    bossAt(5, 300.0, 50.0);
    talkManager.talking = true;
    // Cleared by hand so that the call made during the talk has to set it again.
    bossManager.invulnerable = false;
    stage04::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_FALSE(bossManager.phaseDeclared);
    talkManager.talking = false;
    playerManager.noSlow = false;
    // The call made during the talk does not count towards the intro: 119 more calls change
    // nothing visible, and the fade and both start points come together on the next one.
    for (int n = 1; n <= 119; ++n) stage04::bossBattle(bossManager);
    EXPECT_FALSE(hasEffect("FADEIN"));
    EXPECT_EQ(bossManager.x, 300.0);
    EXPECT_EQ(bossManager.secondsLeft, 40);  // the timer stands still
    EXPECT_EQ(bossManager.frameInSecond, 0.0);
    stage04::bossBattle(bossManager);  // the 120th intro frame
    EXPECT_TRUE(hasEffect("FADEIN"));
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, 136.0);
    EXPECT_EQ(playerManager.x, 209.0);
    EXPECT_EQ(playerManager.y, 404.0);
    EXPECT_TRUE(playerManager.noSlow);
    // Half of the intro is already done, so 120 calls remain of the 240 that the next test counts
    // from the start.
    EXPECT_EQ(runIntro(), 120);
    EXPECT_FALSE(bossManager.invulnerable);
    // The attack counts its frames from 0 again, so the frame numbers of the volleys do not
    // include the intro.
    EXPECT_EQ(bossManager.phaseFrame, 0);
}

TEST_F(Stage04Boss, FirstNonSpellRabbitsByLap) {
    // Lap 1 opens with one rabbit from the right edge heading left at frame 135, lap 2 with six at
    // frame 120, the first of them from the left edge heading right.
    struct Case {
        bool lap2;
        int firstT;
        int firstCount;
        double firstX, firstAngle;
    };
    for (const Case& c : {Case{false, 135, 1, 432.0, 180.0}, Case{true, 120, 6, 16.0, 0.0}}) {
        startQuiet(c.lap2);
        bossAt(5);
        EXPECT_EQ(runIntro(), 240);
        EXPECT_EQ(runToFirstVolley(), c.firstT);
        EXPECT_TRUE(bossManager.chargeShort);
        ASSERT_EQ(shotManager.liveBullets, c.firstCount);
        const Bullet& b = shotManager.bullet(0);
        EXPECT_EQ(b.kind, "JUMP");
        EXPECT_EQ(b.x, c.firstX);
        // The height is a random draw, so only the upper limit of the bottom lane is checked here;
        // the exact values follow in the seeded part below.
        EXPECT_GE(b.y, 404.0);
        EXPECT_EQ(b.angle, c.firstAngle * kDegToRad);
        EXPECT_EQ(b.speed, 3.0);
        EXPECT_EQ(b.colour, 9);
        EXPECT_EQ(b.hitRadius, 5.0);
        EXPECT_TRUE(b.animated);
    }
    // Lap 1: three at once on the multiples of 90 (bottom, top and middle lanes).
    startQuiet();
    bossAt(5);
    runIntro();
    runToAttackFrame(180);
    // The draws must be made in the battle's own order, bottom, top, middle, because each one
    // moves the generator on. The top lane starts at 16 and spans 179, which puts the start of the
    // middle lane at 195.
    seedRandom(5);
    const int bottom = 404 + randomInt(120);
    const int top = 16 + randomInt(179);
    const int middle = 195 + randomInt(179);
    seedRandom(5);
    stage04::bossBattle(bossManager);
    // Bullet 0 is the single rabbit of frame 135, so the three of frame 180 take the indices 1 to
    // 3.
    ASSERT_EQ(shotManager.liveBullets, 1 + 3);
    EXPECT_EQ(shotManager.bullet(1).y, bottom);
    EXPECT_EQ(shotManager.bullet(2).y, top);
    EXPECT_EQ(shotManager.bullet(3).y, middle);
}

TEST_F(Stage04Boss, BallCardsMakeOneBallAndItsRabbitRingsOnce) {
    // The bullet count includes the ball, so lap 1 has 51 rabbits and lap 2 has 176. Ring steps
    // are whole degrees: 360 / 7 is cut to 51 and 360 / 14 to 25, which leaves a slightly wider
    // gap where a ring closes.
    struct Case {
        bool lap2;
        int bullets;
        double ballLimit, ballAngle;
        int ringCount, ringStep;  // a ring of this size and its angle step
    };
    for (const Case& c : {Case{false, 52, 2.0, 292.5, 7, 51}, Case{true, 177, 3.0, 247.5, 14, 25}}) {
        startQuiet(c.lap2);
        // Started at 100, 100 so that the move to 224, 240 during the intro is really tested.
        bossAt(4, 100.0, 100.0);
        seedRandom(11);
        // The base angle of the rings is the first number drawn in the intro, and work[2] keeps it
        // until the rings are fired.
        const int ringAngle = randomInt(360);
        seedRandom(11);
        EXPECT_EQ(runIntro(), 181);
        EXPECT_FALSE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.work[2], ringAngle);
        EXPECT_NEAR(bossManager.x, 224.0, 1e-9);
        EXPECT_NEAR(bossManager.y, 240.0, 1e-9);
        EXPECT_EQ(runToFirstVolley(), 120);
        EXPECT_TRUE(bossManager.chargeLong);
        EXPECT_EQ(bossManager.spriteMode, 4);
        ASSERT_EQ(shotManager.liveBullets, c.bullets);
        const Bullet& ball = shotManager.bullet(0);
        EXPECT_EQ(ball.kind, "REFLECTLUNA");
        EXPECT_EQ(ball.speedLimit, c.ballLimit);
        EXPECT_EQ(ball.angle, c.ballAngle * kDegToRad);
        EXPECT_TRUE(ball.uncancellable);
        EXPECT_FALSE(ball.killOffscreen);
        EXPECT_EQ(countKind("RABBIT"), c.bullets - 1);
        // Find the ring of the asked size: consecutive rabbits with the same orbit radius.
        int start = -1, size = 0;
        // The search starts at 1 because index 0 is the ball. intParam is the orbit radius of a
        // rabbit, so a run of equal values is one ring.
        for (int i = 1; i < shotManager.liveBullets; ++i) {
            int n = 0;
            while (i + n < shotManager.liveBullets &&
                   shotManager.bullet(i + n).intParam == shotManager.bullet(i).intParam)
                ++n;
            if (n == c.ringCount) {
                start = i;
                size = n;
                break;
            }
            // Jumps to the last rabbit of this run, and the loop's own increment then lands on the
            // first one of the next ring.
            i += n - 1;
        }
        // start is still -1 when no ring has the asked size, and the assertion stops the test
        // before that is used as an index.
        ASSERT_GE(start, 0);
        EXPECT_NEAR(degreesBetween(shotManager.bullet(start), shotManager.bullet(start + 1)), c.ringStep,
                    1e-9);
        // Comparing the first with the last rabbit shows that the step holds round the whole ring:
        // 6 * 51 = 306 in lap 1, 13 * 25 = 325 in lap 2.
        EXPECT_NEAR(degreesBetween(shotManager.bullet(start), shotManager.bullet(start + size - 1)),
                    c.ringStep * (size - 1), 1e-9);
        // No second volley: the cycle wraps to 121.
        for (int n = 0; n < 600; ++n) stage04::bossBattle(bossManager);
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
    }
}

TEST_F(Stage04Boss, SecondNonSpellForcesSlowMovementAndFiresBouncingFans) {
    struct Case {
        bool lap2;
        int bounces;
        bool removedOffScreen;
    };
    for (const Case& c : {Case{false, 1, false}, Case{true, 3, true}}) {
        startQuiet(c.lap2);
        bossAt(3);
        // Set the wrong way round on purpose: the intro has to clear this rule and force slow
        // movement instead.
        playerManager.noSlow = true;
        EXPECT_EQ(runIntro(), 271);
        EXPECT_TRUE(hasEffect("FADEOUT"));
        EXPECT_TRUE(hasEffect("FADEIN"));
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_EQ(bossManager.y, 166.0);
        EXPECT_FALSE(playerManager.noSlow);
        EXPECT_TRUE(playerManager.forceSlow);
        // The player is moved after the intro because the aim is taken when the fan is fired. From
        // 224, 166 to 300, 400 it is about 72 degrees, with y growing downwards.
        playerManager.x = 300.0;
        playerManager.y = 400.0;
        EXPECT_EQ(runToFirstVolley(), 120);
        ASSERT_EQ(shotManager.liveBullets, 8);
        const Bullet& b = shotManager.bullet(0);
        const double aim = std::atan2(400.0 - 166.0, 300.0 - 224.0) * kRadToDeg;
        // work[0] keeps the aim in degrees while the bullet stores radians, hence the conversion
        // in the next check.
        EXPECT_EQ(bossManager.work[0], aim);
        EXPECT_EQ(b.angle, aim * kDegToRad);
        EXPECT_EQ(b.kind, "POIFUL");
        EXPECT_EQ(b.intParam, c.bounces);
        EXPECT_EQ(b.killOffscreen, c.removedOffScreen);
        EXPECT_EQ(b.speed, 2.5);
        EXPECT_EQ(b.angularVelocity, 0.5 * kDegToRad);
        for (int n = 0; n < 60; ++n) stage04::bossBattle(bossManager);
        // The first fan and eleven more within these 60 calls, 8 bullets each, make 96.
        EXPECT_EQ(shotManager.liveBullets, 12 * 8);
    }
}

TEST_F(Stage04Boss, LaserCardsThrowBeamsThenTwoWavesOfFans) {
    struct Case {
        bool lap2;
        int beamBounces;
        int fanCount;
        double speed;
        double secondFanTurn;  // degrees between the first bullets of fans 1 and 2
        double angularVelocity;
    };
    for (const Case& c : {Case{false, 1, 10, 1.75, 0.0, 0.0}, Case{true, 2, 12, 2.0, 1.75, 0.25}}) {
        startQuiet(c.lap2);
        bossAt(2, 100.0, 100.0);
        EXPECT_EQ(runIntro(), 180);
        const double bx = bossManager.x, by = bossManager.y;
        EXPECT_EQ(runToFirstVolley(), 120);
        ASSERT_EQ(shotManager.liveLasers, 8);
        const Laser& l = shotManager.laser(0);
        EXPECT_EQ(l.kind, "RABBITLASER");
        EXPECT_EQ(l.intParam, c.beamBounces);
        EXPECT_EQ(l.segmentCount, 26);
        EXPECT_EQ(l.segments.front().turnRateStep, 1.0 * kDegToRad);  // white beams turn +1 first
        EXPECT_EQ(l.segments.front().speed, 5.0);
        // Seeded only after the beams are out, so that the battle's next draw is the base angle of
        // the fans and matches fanAngle.
        seedRandom(21);
        const int fanAngle = randomInt(360);
        seedRandom(21);
        EXPECT_EQ(runToFirstVolley(), 185);
        EXPECT_EQ(bossManager.work[0], fanAngle);
        ASSERT_EQ(shotManager.liveBullets, c.fanCount);
        const Bullet& b = shotManager.bullet(0);
        EXPECT_EQ(b.speed, c.speed);
        EXPECT_EQ(b.angle, fanAngle * kDegToRad);
        EXPECT_EQ(b.hitRadius, 14.0);
        EXPECT_EQ(b.angularVelocity, c.angularVelocity * kDegToRad);
        EXPECT_NEAR(degreesBetween(b, shotManager.bullet(1)), 360.0 / c.fanCount, 1e-9);
        EXPECT_EQ(runToFirstVolley(), 190);
        // Bullet fanCount is the first one of the second fan. In lap 1 the second fan repeats the
        // angles of the first; in lap 2 it is turned by 1.75 degrees.
        EXPECT_NEAR(degreesBetween(b, shotManager.bullet(c.fanCount)), c.secondFanTurn, 1e-9);
        // The second wave: dark fans, half a step turned in lap 1, from work[0] + 15 turning back in lap 2.
        runToAttackFrame(301);
        EXPECT_EQ(runToFirstVolley(), 305);
        // Eleven fans of the first wave come before it, so the first dark bullet has index 110 in
        // lap 1 and 132 in lap 2.
        const Bullet& d = shotManager.bullet(11 * c.fanCount);
        EXPECT_NEAR(d.angle / kDegToRad, fanAngle + (c.lap2 ? 15.0 : 22.5), 1e-9);
        EXPECT_EQ(d.angularVelocity, -c.angularVelocity * kDegToRad);
        // The next cycle's beams are yellow and turn the other way.
        int t = -1;
        // t takes the frame count before each call, so it ends as the frame that fired the ninth
        // beam. Finding 120 again shows that the count has wrapped, and the limit of 400 stops the
        // loop if no beam comes.
        for (int n = 0; n < 400 && shotManager.liveLasers == 8; ++n) {
            t = bossManager.phaseFrame;
            stage04::bossBattle(bossManager);
        }
        EXPECT_EQ(t, 120);
        EXPECT_EQ(shotManager.laser(8).segments.front().turnRateStep, -1.0 * kDegToRad);
        EXPECT_EQ(bossManager.x, bx);  // the boss never moves in this card
        EXPECT_EQ(bossManager.y, by);
    }
}

TEST_F(Stage04Boss, LastCardHoldsAFullBarThroughItsPreIntroThenMoonsCome) {
    // The two laps mirror each other: lap 1 starts its moons near the boss with a positive
    // acceleration, lap 2 far out with a negative one.
    struct Case {
        bool lap2;
        int perRing;
        double radius;
        double acceleration;
        int spriteModeAtStart;
    };
    for (const Case& c : {Case{false, 3, 93.75, 0.075, 0}, Case{true, 4, 468.75, -0.075, 4}}) {
        startQuiet(c.lap2);
        bossAt(1, 300.0, 60.0);
        // Set as the second non-spell sets it, so that the pre-intro has to clear it.
        playerManager.forceSlow = true;
        for (int n = 0; n < 300; ++n) {
            stage04::bossBattle(bossManager);
            // These are assertions inside the loop so that the test stops at the first frame on
            // which the bar, the timer or the protection slips, instead of reporting up to 300
            // failures.
            ASSERT_EQ(bossManager.hp, 1250);
            ASSERT_EQ(bossManager.secondsLeft, 70);
            ASSERT_TRUE(bossManager.invulnerable);
            ASSERT_FALSE(bossManager.phaseDeclared);
        }
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_FALSE(playerManager.forceSlow);
        stage04::bossBattle(bossManager);  // the pre-intro ends and the card declares in the same frame
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.phaseStep, 1);
        int invulnerable = 0;
        while (bossManager.phaseStep != 3) {
            EXPECT_TRUE(bossManager.invulnerable);
            stage04::bossBattle(bossManager);
            ++invulnerable;
        }
        EXPECT_EQ(invulnerable, 119);
        EXPECT_FALSE(bossManager.invulnerable);
        // The attack's counter already stands at 1 when step 3 is seen here, whereas the first
        // non-spell enters its attack at 0.
        EXPECT_EQ(bossManager.phaseFrame, 1);
        stage04::bossBattle(
            bossManager);  // the attack's cue: lap 1 keeps the pose, lap 2 takes the spell pose
        EXPECT_TRUE(bossManager.chargeLong);
        EXPECT_EQ(bossManager.spriteMode, c.spriteModeAtStart);
        EXPECT_EQ(runToFirstVolley(), 185);
        EXPECT_EQ(bossManager.spriteMode, 3);  // set at t = 165
        ASSERT_EQ(shotManager.liveBullets, 2 * c.perRing);
        const Bullet& m = shotManager.bullet(0);
        EXPECT_EQ(m.kind, "MOON");
        // For a moon, scale carries the starting distance from the centre and not a picture size,
        // which is why scaled stays false and the distance check below expects the same number.
        EXPECT_EQ(m.scale, c.radius);
        EXPECT_FALSE(m.scaled);
        EXPECT_EQ(m.acceleration, c.acceleration);
        EXPECT_EQ(m.intParam, 60);
        EXPECT_NEAR(std::hypot(m.x - 224.0, m.y - 136.0), c.radius, 1e-9);
        EXPECT_EQ(shotManager.bullet(c.perRing).angularVelocity, -0.5 * kDegToRad);
        EXPECT_EQ(runToFirstVolley(), 190);
        // This is the first moon of the volley five frames later, which starts 18.75 further in:
        // 75 in lap 1, 450 in lap 2.
        EXPECT_EQ(shotManager.bullet(2 * c.perRing).scale, c.radius - 18.75);
    }
}

TEST_F(Stage04Boss, OverdriveThrowsTwoBallsWithSeventeenRingsEach) {
    startQuiet(true);
    statusManager.practice = true;
    bossAt(99);
    EXPECT_EQ(runIntro(), 181);
    EXPECT_TRUE(bossManager.invulnerable);  // stays until t = 240
    EXPECT_EQ(h->saveInt(kSpellsPractice, 298), 1);
    // The card's own cut-in picture is missing here: the failure handle goes to the cut-in unchanged.
    EXPECT_EQ(bossManager.cutInImage[0], -1);
    bool cutIn = false;
    // The flag gathers over all effects, so one cut-in with the failure handle on layer 5 is
    // enough, wherever it sits in the pool.
    effectManager.forEach(
        [&](const Effect& e) { cutIn |= e.key == "CUTIN" && e.image == -1 && e.layer == 5; });
    EXPECT_TRUE(cutIn);
    EXPECT_EQ(runToFirstVolley(), 120);
    // One ball and 374 rabbits; the second ball brings as many again, which makes the 750 below.
    ASSERT_EQ(shotManager.liveBullets, 375);
    EXPECT_EQ(shotManager.bullet(0).angle, 337.5 * kDegToRad);
    EXPECT_TRUE(bossManager.invulnerable);
    // The outermost ring: 38 rabbits 9 degrees apart, spawned inside their orbit of 1072.
    const Bullet& outer = shotManager.bullet(375 - 38);
    // With ring number 15 the orbit is 112 + 64 * 15 = 1072, while the rabbits appear at 93 + 45 *
    // 15 = 768 from the boss.
    EXPECT_EQ(outer.intParam, 112 + 64 * 15);
    EXPECT_NEAR(degreesBetween(outer, shotManager.bullet(375 - 37)), 9.0, 1e-9);
    EXPECT_NEAR(std::hypot(outer.x - bossManager.x, outer.y - bossManager.y), 93.0 + 45 * 15, 1e-9);
    EXPECT_EQ(runToFirstVolley(), 240);
    EXPECT_FALSE(bossManager.invulnerable);
    ASSERT_EQ(shotManager.liveBullets, 750);
    const Bullet& ballB = shotManager.bullet(375);
    EXPECT_EQ(ballB.intParam, 1);
    // Ball B leaves exactly opposite to ball A: 337.5 + 180 = 517.5, stored without wrapping.
    EXPECT_EQ(ballB.angle, 517.5 * kDegToRad);
    EXPECT_EQ(shotManager.bullet(376).scale, 1.0);  // ball B's rabbits
    for (int n = 0; n < 600; ++n) stage04::bossBattle(bossManager);
    EXPECT_EQ(shotManager.liveBullets, 750);  // each ball comes once
    statusManager.practice = false;
}

TEST_F(Stage04Boss, PhaseEnds) {
    // A non-spell: the next phase, the field cancelled.
    startQuiet();
    bossAt(3);
    runIntro();
    runToFirstVolley();
    // Setting the energy to 0 by hand makes the next call end the phase, without any shot having
    // to hit.
    bossManager.hp = 0;
    stage04::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 2);
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(shotManager.liveBullets, 0);
    // The field held one fan of eight bullets when it was cancelled, and as many items are left.
    EXPECT_EQ(itemManager.liveItems, 8);

    // A card: the capture record and a ring of 16 score items around the boss.
    startQuiet();
    bossAt(2);
    runIntro();
    // Ended before any volley, so no cancelled bullets can add items to the 16 counted below.
    bossManager.hp = 0;
    stage04::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(h->saveInt(kSpells, 35), 1);
    ASSERT_EQ(itemManager.liveItems, 16);
    // Items lie 22.5 degrees apart, the first at 22.5 and the last at 360, cut to whole pixels.
    // The expected values go through the same formula because a tiny rounding error before the cut
    // could shift the result by a pixel.
    EXPECT_EQ(itemManager.items[15].x, std::trunc(std::cos(360.0 * kDegToRad) * 50 + 224.0));
    EXPECT_EQ(itemManager.items[0].y, std::trunc(std::sin(22.5 * kDegToRad) * 50 + 136.0));

    // The last card ends the battle.
    startQuiet(true);
    bossAt(1);
    runIntro();
    bossManager.hp = 0;
    stage04::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(bossManager.present);
    EXPECT_EQ(h->saveInt(kSpells, 43), 1);

    // The overdrive: capture at 299, the inverted slow rule cleared, no score items.
    startQuiet(true);
    statusManager.practice = true;
    bossAt(99);
    runIntro();
    // Set by hand so that the end of the card has something to clear.
    playerManager.invertSlow = true;
    bossManager.hp = 0;
    stage04::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_EQ(h->saveInt(kSpellsPractice, 299), 1);
    EXPECT_EQ(itemManager.liveItems, 0);
    statusManager.practice = false;
}

}  // namespace
