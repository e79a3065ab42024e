// Ashgrove no Pyrrel's battle: the phase table of both laps and the overdrive card, the intros (entry from
// off the field, the plain one that keeps the entry bar, the talk wait, the revivals), the first volley of
// every attack, the fire ring's cycle, and the ends (she leaves the field after cards 1 to 4; card 1 starts
// the mid-fight talk and leaves a life item).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stages/stage09/fixture.h"

namespace {

using namespace savefile;

// Steps stage09::bossBattle one frame at a time and reads the outcome from the shared managers for
// boss, bullets, items and talk. A case begins with startQuiet, then bossAt picks the phase by the
// number of phases left; startQuiet has to come first, and the practice flag or player position is
// set only after it. From there a test either calls bossBattle itself to watch the intro, or uses
// toAttack to skip it and runToFirstVolley to stop at the next bullets. Since the managers are
// globals, a practice flag that is switched on is switched off again by hand.
class Stage09Boss : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        h->registerImages({"SPELLFRAME", "FIRERING", "OODAMAR", "OODAMAPU", "KOUDANR", "KOUDANO", "KOUDANPU",
                           "SYOUDANR", "SYOUDANB", "SYOUDANW", "TSUBUDANW", "FUDAB", "FUDAW", "SWORDG",
                           "SWORDLB", "SWORDR"});
    }
    // Bullet angles are stored in radians and are not wrapped here, so most comparisons take
    // std::remainder with 360: 350 and -10 degrees then count as the same direction.
    static double degrees(const Bullet& b) { return b.angle * kRadToDeg; }
    // Runs the battle until the boss is in the attack of its current phase.
    int toAttack() { return runIntro(); }
};

TEST_F(Stage09Boss, PhaseTableDeclaresEachPhase) {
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
        double body;
    };
    // A row is found by lap and phases left, which count down from 10 to 1. The even counts from 8
    // to 2, and 1, are the cards. Their attempt indexes rise in steps of two, 104 to 112 in lap 1
    // and 114 to 122 in lap 2, because the odd index after each is where the other count of the
    // same card goes.
    const Case cases[] = {
        {false, 10, false, 500, 40, 0, "", -1, 198.5, 1, 45},
        {false, 9, false, 800, 40, 0, "", -1, -1, 2, 45},
        {false, 8, true, 550, 70, 5000000, "炎符「サラマンドラブレス」", 104, 40, 2, 18.5},
        {false, 7, false, 800, 40, 777, "", -1, 106, 1, 45},
        {false, 6, true, 950, 70, 5200000, "不滅「フェニックスの魂」", 106, -1, 2, 18.5},
        {false, 5, false, 800, 40, 777, "", -1, 106, 1, 45},
        {false, 4, true, 1000, 70, 5400000, "廻符「Quenharrowに迫る兵火」", 108, -1, 2, 18.5},
        {false, 3, false, 650, 40, 777, "", -1, 106, 1, 45},
        {false, 2, true, 950, 70, 5750000, "焔符「Moorvaleパイロキネシス」", 110, -1, 2, 18.5},
        {false, 1, true, 1200, 70, 6000000, "「Drisselwade　-Ostrellineイラプション-」", 112, 40, 2, 18.5},
        {true, 10, false, 500, 40, 0, "", -1, 198.5, 1, 45},
        {true, 9, false, 800, 40, 0, "", -1, -1, 2, 45},
        {true, 8, true, 500, 70, 7000000, "炎符「ピュラリスブレイズ」", 114, 40, 2, 18.5},
        {true, 7, false, 800, 40, 777, "", -1, 106, 1, 45},
        {true, 6, true, 950, 70, 7200000, "魔天「Vorrantの魂」", 116, -1, 2, 18.5},
        {true, 5, false, 800, 40, 777, "", -1, 106, 1, 45},
        {true, 4, true, 1000, 70, 7400000, "廻符「フォニーフロギストン」", 118, -1, 2, 18.5},
        {true, 3, false, 650, 40, 777, "", -1, 106, 1, 45},
        {true, 2, true, 950, 70, 7750000, "焔符「リアルレイヤ・ファイアウォール」", 120, -1, 2, 18.5},
        {true, 1, true, 1200, 70, 8000000, "「Drisselwade　-Ostrellineイラプション-」", 122, 40, 2, 18.5},
        {true, 99, true, 950, 99, 9999999999ULL, "「焦熱地獄牆壁」", 308, 40, 2, 18.5},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.lap2 ? "lap 2 " : "lap 1 ") + std::to_string(c.phases);
        SCOPED_TRACE(what);
        startQuiet(c.lap2);
        bossAt(c.phases);
        // The return value is the number of frames needed until the phase is declared, so it also
        // pins that phases other than the last declare on their very first frame.
        const int calls = declarePhase();
        ASSERT_TRUE(bossManager.phaseDeclared);
        // The last card declares after its 242 frames of revival, on the frame after.
        EXPECT_EQ(calls, c.phases == 1 ? 243 : 1);
        expectDeclared(
            {c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.barMode, c.body});
    }
    // The entry bar: segment A from 198.5, segment B (blue) from 40, both 158.5 long.
    startQuiet();
    bossAt(10);
    stage09::bossBattle(bossManager);
    // The two segments meet exactly: 40 + 158.5 = 198.5, the barX1 the table expects for phase 10.
    // Changing one start or length alone would leave a gap or an overlap.
    EXPECT_EQ(bossManager.lifeBarX2, 40.0);
    EXPECT_EQ(bossManager.lifeBarLength1, 158.5);
    EXPECT_EQ(bossManager.lifeBarLength2, 158.5);
    EXPECT_EQ(bossManager.lifeBarColour2, 2);
    // In spell practice cards 2 to 4 set the card bar and count in the practice file.
    startQuiet();
    statusManager.practice = true;
    bossAt(4);
    // Cleared first so that the 40 below can only come from this call. In a story play the same
    // phase leaves the value at -1, as its table row shows.
    bossManager.lifeBarX1 = -1;
    stage09::bossBattle(bossManager);
    EXPECT_EQ(bossManager.lifeBarX1, 40.0);
    // 108 is the attempt index of this phase's lap 1 row; practice uses the same index but counts
    // it in kSpellsPractice.
    EXPECT_EQ(h->saveInt(kSpellsPractice, 108), 1);
    statusManager.practice = false;
}

TEST_F(Stage09Boss, EntryComesFromOffTheLeftAndTheAttackStartsAfterSixtyFrames) {
    startQuiet();
    // The start position is deliberately far from the entry point, so a negative x after one frame
    // proves that the intro placed her itself.
    bossAt(10, 500.0, 500.0);
    stage09::bossBattle(bossManager);
    // Placed at (-168, 0), then carried toward (224, 136).
    EXPECT_TRUE(bossManager.moving);
    EXPECT_LT(bossManager.x, 0.0);
    EXPECT_TRUE(bossManager.invulnerable);
    // The frame already run above is not in runIntro's count, hence the + 1.
    EXPECT_EQ(runIntro() + 1, 60);
    EXPECT_NEAR(bossManager.x, 224.0, 8.0);
    EXPECT_NEAR(bossManager.y, 136.0, 3.0);
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_EQ(bossManager.spriteMode, 0);
    EXPECT_FALSE(bossManager.attackCuePlayed);
}

TEST_F(Stage09Boss, NonSpellsFireTwoCounterTurningRingsOfCharms) {
    struct Case {
        bool lap2;
        int phases;
        int firstVolley;
        const char* kind;
        int perRing;
        double speed, speedLimit, acceleration, turn;
        int intParamB;
    };
    const Case cases[] = {
        {false, 10, 65, "NORMAL", 4, 1.0, 0, 0, 0, 0},     {true, 10, 63, "NORMAL", 4, 1.0, 0, 0, 0, 0},
        {false, 9, 65, "MFUDA1", 4, 1.0, 2.5, 0, 0, 0},    {true, 9, 63, "MFUDA1", 4, 1.0, 2.5, 0, 0, 0},
        {false, 7, 65, "MFUDA2", 3, 2.0, 0, 0, 0.3, 0},    {true, 7, 63, "MFUDA2", 3, 2.0, 0, 0, 0.35, 0},
        {false, 5, 65, "MFUDA3", 2, 2.0, 0, 0, 0, 1},      {true, 5, 65, "MFUDA3", 2, 2.0, 0, 0, 0, 1},
        {false, 3, 65, "MFUDA4", 3, 2.0, 2.0, 0.03, 0, 0}, {true, 3, 63, "MFUDA4", 3, 2.5, 2.5, 0.03, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lap2 ? "lap 2 " : "lap 1 ") + std::to_string(c.phases));
        startQuiet(c.lap2);
        bossAt(c.phases);
        toAttack();
        // work[2] holds the random base angle of the attack. It is read before the first volley so
        // that both rings can be measured against it.
        const double base = bossManager.work[2];
        EXPECT_GE(base, 0.0);
        EXPECT_LT(base, 360.0);
        EXPECT_EQ(runToFirstVolley(), c.firstVolley);
        ASSERT_EQ(shotManager.liveBullets, 2 * c.perRing);
        const Bullet& a = bullet(0);
        // A volley adds the whole first ring and then the whole second, so index perRing is the
        // first bullet of the second ring. With 4 per ring, bullets 0 to 3 turn one way and 4 to 7
        // the other.
        const Bullet& b = bullet(c.perRing);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.speed, c.speed);
        EXPECT_EQ(a.speedLimit, c.speedLimit);
        EXPECT_EQ(a.acceleration, c.acceleration);
        EXPECT_NEAR(a.angularVelocity, c.turn * kDegToRad, 1e-12);
        EXPECT_NEAR(b.angularVelocity, -c.turn * kDegToRad, 1e-12);
        EXPECT_EQ(a.intParam, 0);
        EXPECT_EQ(b.intParam, c.intParamB);
        // Both rings leave the spawn circle of radius 100 at the base angle (the offset is still 0).
        EXPECT_NEAR(std::hypot(a.x - bossManager.x, a.y - bossManager.y), 100.0, 1e-9);
        EXPECT_NEAR(std::remainder(degrees(a) - base, 360.0), 0.0, 1e-5);
        EXPECT_NEAR(std::remainder(degrees(b) - base, 360.0), 0.0, 1e-5);
        // The absolute value is needed because neighbours may lie on either side; with 2 per ring
        // the gap is 180, which remainder can return with either sign.
        EXPECT_NEAR(std::abs(std::remainder(degrees(bullet(1)) - degrees(a), 360.0)), 360.0 / c.perRing,
                    1e-5);
        // These are the steps applied between volleys: work[3] is added to the ring's angle in
        // degrees and work[4] is taken off the spawn radius, so the second volley leaves from 100
        // - 8 = 92 at base + 18.3.
        EXPECT_EQ(bossManager.work[3], 18.3);
        EXPECT_EQ(bossManager.work[4], 8.0);
        // The second volley comes from a smaller circle, the rings turned apart.
        runToFirstVolley();
        // The first volley is still in the list with 2 * perRing bullets, so this is the first
        // bullet of the second one.
        const Bullet& a2 = bullet(2 * c.perRing);
        EXPECT_NEAR(std::hypot(a2.x - bossManager.x, a2.y - bossManager.y), 92.0, 1e-9);
        EXPECT_NEAR(std::remainder(degrees(a2) - base - 18.3, 360.0), 0.0, 1e-5);
        // Only these two phases have their speed step checked: from 1.0 to 1.17 in phase 10 and to
        // 1.25 in phase 9.
        if (c.phases == 10 || c.phases == 9) {
            EXPECT_NEAR(a2.speed, c.phases == 10 ? 1.17 : 1.25, 1e-12);
        }
    }
}

TEST_F(Stage09Boss, FireRingGrowsEveryCycleAndASecondFollowsInLapTwo) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(9);
        toAttack();
        const int cycle = lap2 ? 390 : 300;
        std::vector<double> ring(cycle + 1), second(cycle + 1);
        int charge = -1, rings = 0;
        for (int t = 0; t <= cycle; ++t) {
            // Taken before the frame runs, so that the change from false to true gives the exact
            // frame of the cue; charge < 0 keeps the first one.
            const bool charged = bossManager.attackCuePlayed;
            stage09::bossBattle(bossManager);
            if (!charged && bossManager.attackCuePlayed && charge < 0) charge = t;
            ring[t] = bossManager.work[stage09::kFireRingWork];
            second[t] = bossManager.work[stage09::kSecondRingWork];
            // The later sample wins. Lap 1 ends its cycle at 300 and keeps the count from 240,
            // while lap 2 overwrites it at 330, when both rings must be there together.
            if (t == 240 || t == 330) rings = countEffects("FIRERING");
        }
        EXPECT_EQ(charge, 180);
        EXPECT_TRUE(bossManager.chargeShort);
        EXPECT_EQ(bossManager.spriteMode, 3);
        EXPECT_EQ(rings, lap2 ? 2 : 1);
        EXPECT_EQ(ring[240], 0.0);
        EXPECT_EQ(ring[241], 6.5);
        // The radius after frame t is 6.5 * (t - 240). Lap 1 clears the ring on frame 299, so its
        // last full value is on 298: 6.5 * 58 = 377. Lap 2 does not clear it there and reaches 6.5
        // * 59 = 383.5 on 299.
        EXPECT_NEAR(ring[299 - (lap2 ? 0 : 1)], 6.5 * (lap2 ? 59 : 58), 1e-9);
        EXPECT_EQ(ring[cycle - 1], 0.0);  // the cycle's last frame takes it away
        if (lap2) {
            EXPECT_NEAR(ring[389 - 1], 6.5 * 59, 1e-9);  // stays at full size until the second ends
            EXPECT_EQ(second[331], 6.5);
            // The second ring runs 90 frames behind the first: 388 - 330 = 58 steps, the last
            // value before frame 389 clears both.
            EXPECT_NEAR(second[388], 6.5 * 58, 1e-9);
        } else {
            EXPECT_EQ(second[298], 0.0);
        }
    }
    // Phase 10 has no ring and no charge.
    startQuiet();
    bossAt(10);
    toAttack();
    // 400 frames outlast even the longer cycle of 390, so a ring or charge anywhere in it would
    // show.
    for (int t = 0; t < 400; ++t) stage09::bossBattle(bossManager);
    EXPECT_EQ(countEffects("FIRERING"), 0);
    EXPECT_FALSE(bossManager.attackCuePlayed);
}

TEST_F(Stage09Boss, CardsFirstVolleys) {
    struct Case {
        bool lap2;
        int phases;
        double x, y;  // where the intro brings her
        int firstVolley;
        int count;
        const char* kind;
    };
    const Case cases[] = {
        {false, 8, 224, 240, 182, 5, "NORMAL"},     {true, 8, 224, 240, 181, 3, "STONE"},
        {false, 6, 224, 136, 126, 2, "PHOENIX"},    {true, 6, 224, 136, 125, 2, "PHOENIX"},
        {false, 4, 224, 240, 180, 32, "FROG"},      {true, 4, 224, 240, 180, 32, "FROG"},
        {false, 2, 224, 136, 270, 53, "FIREWALL"},  {true, 2, 224, 136, 240, 53, "FIREWALL"},
        {true, 99, 224, 136, 240, 117, "FIREWALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lap2 ? "lap 2 " : "lap 1 ") + std::to_string(c.phases));
        startQuiet(c.lap2);
        statusManager.practice = c.phases == 99;  // the overdrive card moves only in practice
        bossAt(c.phases, 224.0, -100.0);
        EXPECT_EQ(toAttack(), 181);
        EXPECT_NEAR(bossManager.x, c.x, 1e-6);
        EXPECT_NEAR(bossManager.y, c.y, 1e-6);
        // The cards leave their intro with the frame counter already at 1, unlike the entry of
        // phase 10, which leaves it at 0.
        EXPECT_EQ(bossManager.phaseFrame, 1);
        // The overdrive card keeps her invulnerable during the attack; the other cards lift it
        // when the intro ends.
        EXPECT_EQ(bossManager.invulnerable, c.phases == 99);
        EXPECT_EQ(runToFirstVolley(), c.firstVolley);
        ASSERT_EQ(shotManager.liveBullets, c.count);
        EXPECT_EQ(bullet(0).kind, c.kind);
        statusManager.practice = false;
    }
}

TEST_F(Stage09Boss, BreathSweepAimsThenTurnsTwoHundredSeventyDegrees) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(8);
        playerManager.x = 224.0;
        playerManager.y = 400.0;  // straight below: aimed 90
        toAttack();
        stage09::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.chargeLong);
        EXPECT_EQ(bossManager.spriteMode, 4);
        // Draws in advance the random number the aim will use, by seeding the generator and asking
        // for the same range. The seed is set again below so that the battle draws it anew; this
        // holds only while the aim is the first draw after seeding.
        const int extra = [] {
            seedRandom(99);
            return randomInt(10);
        }();
        seedRandom(99);
        runToFirstVolley();
        EXPECT_NEAR(bossManager.work[0], 90.0 + 135 - 5 + extra, 1e-5);
        const int n = lap2 ? 3 : 5;
        for (int i = 0; i < n; ++i) {
            const Bullet& b = bullet(i);
            // All bullets of the first volley share the start angle of the sweep, 90 + 135 - 5 =
            // 220 plus the random part, and differ only in speed.
            EXPECT_NEAR(std::remainder(degrees(b) - 220.0 - extra, 360.0), 0.0, 1e-5);
            EXPECT_GE(b.speed, 1.0);
            EXPECT_LE(b.speed, 3.9 + 1e-9);
            EXPECT_EQ(b.x, bossManager.x);
            EXPECT_EQ(b.y, bossManager.y);
        }
        // The turn per volley and the number of volleys give the same sweep in both laps: 60 * 4.5
        // = 270 and 120 * 2.25 = 270 degrees. Change one and the other has to follow.
        EXPECT_EQ(bossManager.work[1], lap2 ? -2.25 : -4.5);
        // The sweep ends at 300, the cycle at 359; the next one turns the other way.
        while (bossManager.phaseFrame != 180) stage09::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[2], 1.0);
        const int volleys = lap2 ? 120 : 60;
        int stones = countKind("STONE");
        // Lap 2 puts exactly one stone in each volley of three, so the stones count the volleys;
        // lap 1 has none.
        EXPECT_EQ(stones, lap2 ? volleys : 0);
        stage09::bossBattle(bossManager);     // the aim
        EXPECT_LT(bossManager.work[0], 0.0);  // 90 - 135 - 5 + r
    }
}

TEST_F(Stage09Boss, PhoenixRainDropsOrbsThatPushTheFlames) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(6);
        toAttack();
        stage09::bossBattle(bossManager);
        EXPECT_EQ(countEffects("PYRRELOBJ"), 1);
        int orbAt = -1;
        const char* orbKey = lap2 ? "OODAMAPU" : "OODAMAR";
        for (int n = 0; n < 400 && orbAt < 0; ++n) {
            // Read before the call because bossBattle advances the counter, so orbAt is the frame
            // that made the orb and not the one after.
            const int t = bossManager.phaseFrame;
            stage09::bossBattle(bossManager);
            for (int i = 0; i < shotManager.liveBullets; ++i)
                if (bullet(i).image == pictureManager.getHandle(orbKey)) orbAt = t;
        }
        EXPECT_EQ(orbAt, 360);
        EXPECT_EQ(bossManager.spriteMode, 3);
        // The search stops on the frame the orb appears, so the orb is still the newest bullet, at
        // the end of the list.
        const Bullet& orb = bullet(shotManager.liveBullets - 1);
        EXPECT_EQ(orb.hitRadius, 15.0);
        EXPECT_EQ(orb.scale, 1.5);
        EXPECT_EQ(orb.speed, 4.0);
        if (!lap2) {
            EXPECT_NEAR(degrees(orb), 90.0, 1e-5);
        }
        const Bullet& flame = bullet(0);
        EXPECT_EQ(flame.y, 8.0);
    }
}

TEST_F(Stage09Boss, LastCardRevivesThenDrawsTheMountainOnce) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(1, 224.0, -9999.0);
        for (int n = 0; n < 242; ++n) {
            stage09::bossBattle(bossManager);
            // Until the phase is declared she shows placeholder health of 750 out of 750; the
            // card's own 1200 arrives only with the declaration on frame 243.
            ASSERT_EQ(bossManager.hp, 750);
            ASSERT_EQ(bossManager.maxHp, 750);
            ASSERT_EQ(bossManager.secondsLeft, 70);
            ASSERT_TRUE(bossManager.invulnerable);
            ASSERT_FALSE(bossManager.phaseDeclared);
            if (n == 60) {
                EXPECT_EQ(countEffects("REFRAME"), 1);
                EXPECT_EQ(countEffects("RENAME"), 1);
                EXPECT_EQ(countEffects("POWER"), 1);
            }
            if (n == 180) {
                EXPECT_EQ(bossManager.y, -9999.0);
            }
            // Together with the check one frame earlier this fixes the very frame of her return:
            // still parked at -9999 after n = 180, in place after n = 181.
            if (n == 181) {
                EXPECT_EQ(bossManager.y, 180.0);
            }
        }
        EXPECT_EQ(bossManager.phaseStep, 1);
        stage09::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 1200);
        EXPECT_EQ(runIntro(), 179);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        EXPECT_EQ(runToFirstVolley(), lap2 ? 2 : 120);
        if (lap2) {
            EXPECT_EQ(bullet(0).kind, "NORMAL");  // the rain from frame 2
            // In lap 2 the rain comes before the mountain, so the first volley is not the one
            // wanted; the loop below runs until frame 120, which draws the mountain, has been
            // played.
            runToFirstVolley();
            while (bossManager.phaseFrame <= 120) stage09::bossBattle(bossManager);
        }
        int ridge = 0, snow = 0;
        double top = 1000;
        for (int i = 0; i < shotManager.liveBullets; ++i) {
            const Bullet& b = bullet(i);
            // Counted by image, not by list position, because lap 2 has rain bullets mixed in with
            // the mountain.
            if (b.image == pictureManager.getHandle("SYOUDANB")) {
                ++ridge;
                EXPECT_TRUE(b.uncancellable);
                EXPECT_EQ(b.speed, 0.0);
                EXPECT_EQ(b.brightR, 128);
                top = std::min(top, b.y);
            }
            if (b.image == pictureManager.getHandle("SYOUDANW")) ++snow;
        }
        EXPECT_EQ(ridge, 192);
        EXPECT_EQ(snow, 61);
        EXPECT_NEAR(top, 104.0, 1e-9);  // u = 0 and u = +-1
        // The eruption from 241: every 10 frames (lap 2: 5) while hp > 500.
        int lava = 0;
        while (bossManager.phaseFrame <= 250) {
            stage09::bossBattle(bossManager);
            lava = countKind("GRAVITY");
        }
        // Frames 241 to 250 hold one burst at every 10 frames and two at every 5, with two lava
        // bullets in each burst.
        EXPECT_EQ(lava, 2 * (lap2 ? 2 : 1));
        // Exactly 500 already counts as low health, since the slower rate needs more than 500. The
        // next 15 frames then hold 3 bursts in lap 1, one every 5 frames, and 5 in lap 2, one
        // every 3.
        bossManager.hp = 500;
        const int before = countKind("GRAVITY");
        for (int i = 0; i < 15; ++i) stage09::bossBattle(bossManager);
        EXPECT_EQ(countKind("GRAVITY") - before, 2 * (lap2 ? 5 : 3));
    }
}

TEST_F(Stage09Boss, CardEndsSendHerOffTheFieldAndCardOneStartsTheTalk) {
    for (int phases : {8, 6, 4, 2}) {
        SCOPED_TRACE(phases);
        startQuiet();
        bossAt(phases);
        toAttack();
        stage09::bossBattle(bossManager);
        bossManager.hp = 0;
        stage09::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phasesLeft, phases - 1);
        EXPECT_EQ(bossManager.y, -9999.0);
        // In a story play the battle goes on after a card, so she stays present though parked off
        // the field; the practice case below expects the opposite.
        EXPECT_TRUE(bossManager.present);
        EXPECT_EQ(talkManager.talking, phases == 8);
        int life = 0, score = 0;
        for (int i = 0; i < itemManager.liveItems; ++i) {
            life += itemManager.items[i].kind == ItemLife ? 1 : 0;
            score += itemManager.items[i].kind == ItemScore ? 1 : 0;
        }
        EXPECT_EQ(life, phases == 8 ? 1 : 0);
        EXPECT_EQ(score, 16);
        // The clear is stored one after the attempt index of the card: phase 8 gives 2 * (56 - 4)
        // + 1 = 105 beside 104, and phase 2 gives 111 beside 110.
        EXPECT_EQ(h->saveInt(kSpells, 2 * (56 - phases / 2) + 1), 1);
    }
    // Phase 7 waits for the talk, undeclared and untouchable.
    startQuiet();
    bossAt(7, 224.0, -9999.0);
    talkManager.talking = true;
    for (int i = 0; i < 10; ++i) stage09::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    talkManager.talking = false;
    // The first frame after the talk already declares the phase and is also the first of the 60
    // intro frames, which is why 1 is added below.
    stage09::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_EQ(runIntro() + 1, 60);

    // In practice the card ends the battle without the talk but with the life item.
    startQuiet();
    statusManager.practice = true;
    bossAt(8);
    toAttack();
    bossManager.hp = 0;
    stage09::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.present);
    EXPECT_FALSE(talkManager.talking);
    int life = 0;
    for (int i = 0; i < itemManager.liveItems; ++i) life += itemManager.items[i].kind == ItemLife ? 1 : 0;
    EXPECT_EQ(life, 1);
    statusManager.practice = false;
}

TEST_F(Stage09Boss, RevivalIntroBringsHerBackAfterOneHundredEightyFrames) {
    for (int phases : {5, 3}) {
        SCOPED_TRACE(phases);
        startQuiet();
        bossAt(phases, 224.0, -9999.0);
        // Counts calls from 1, so the loop covers 179 frames in which she must stay away; the call
        // after it is the 180th and brings her back.
        for (int n = 1; n < 180; ++n) {
            stage09::bossBattle(bossManager);
            ASSERT_EQ(bossManager.y, -9999.0) << n;
            ASSERT_TRUE(bossManager.invulnerable);
            if (n == 60) {
                EXPECT_EQ(countEffects("REFRAME"), 1);
            }
        }
        EXPECT_EQ(countEffects("RENAME"), 1);
        stage09::bossBattle(bossManager);
        EXPECT_EQ(bossManager.y, 136.0);
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_EQ(bossManager.phaseStep, 3);
        EXPECT_EQ(bossManager.lifeBarX1, 106.0);
    }
}

}  // namespace
