// Stage type 8's battles: the phase table of both laps and the overdrive card, the survival cards (late
// declaration, standing timer, the boss off the field, their own end), the mid-boss's dash course and blood
// rings, the raids across the field, the talisman card and the wander rhythm of the non-spells.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "frame/save_data.h"
#include "stages/area4/fixture.h"

namespace {

using namespace savefile;

// Each test calls begin, then drives the boss one frame per runBoss, with runIntro and
// runToAttackFrame covering the stretches between checks. The managers are global and outlive a
// test, so a flag set on statusManager, such as practice or replaying, is put back by hand at the
// end of its pass.
class Stage08Boss : public Area4Test {
  protected:
    // kind and phases together pick the attack under test. Unlike the bullet tests, this leaves
    // isSpell alone, because the boss's first runBoss has to set it during the declaration.
    void begin(bool lap2, const char* kind, int phases, double x = 224, double y = 136) {
        startQuiet(8, lap2);
        h->registerImages({"TAVIPIC", "ORUSEPIC", "ETAVIDOT", "SPELLFRAME", "BOSSBREAK"});
        h->registerSounds({"CONS", "CONB", "SHOT", "BELL", "DON", "BVUN", "BFBREAK", "SPELLGET", "FAILED"});
        bossAt(kind, phases, x, y);
    }
};

TEST_F(Stage08Boss, PhaseTableOfBothLapsAndTheOverdrive) {
    // A null name marks a non-spell, and the checks on isSpell, the bar mode, the spell name and
    // the save record all follow from it. Those rows carry record -1, which is never used as an
    // index.
    struct Row {
        bool lap2;
        const char* kind;
        int phases;
        int hp, seconds;
        long long bonus;  // -1: carried over (the test puts 777 there first)
        const char* name;
        int record;
        int introCalls;
        double bodyRadius;
        double barX1;  // the bar after the declaration (the test puts 1 there first)
    };
    const Row rows[] = {
        {false, "MIDDLE", 2, 800, 40, 0, nullptr, -1, 30, 45.0, 106},
        {false, "MIDDLE", 1, 1350, 70, 3000000, "忌符「Hobbleckの会稽」", 44, 181, 18.5, 1},
        {false, "BOSS", 6, 800, 99, 0, nullptr, -1, 60, 18.5, 106},
        {false, "BOSS", 5, 600, 70, 3200000, "式神「神獣檜橋往来」", 45, 181, 18.5, 1},
        {false, "BOSS", 4, 800, 40, -1, nullptr, -1, 90, 18.5, 106},
        {false, "BOSS", 3, 1000, 70, 3400000, "象符「吉祥喜旋発現す」", 46, 181, 18.5, 1},
        {false, "BOSS", 2, 800, 40, -1, nullptr, -1, 90, 18.5, 106},
        // The front end's card table spells this card's name; its practice and play agree on it.
        {false, "BOSS", 1, 9999, 65, 6000000, "Voskarn「満ち満ちる有毒気体」", 47, 299, 18.5, 1},
        {true, "MIDDLE", 2, 800, 40, 0, nullptr, -1, 30, 45.0, 106},
        {true, "MIDDLE", 1, 1000, 70, 5000000, "大忌符「血滴る金花祟り」", 48, 181, 18.5, 1},
        {true, "BOSS", 6, 800, 99, 0, nullptr, -1, 60, 18.5, 106},
        {true, "BOSS", 5, 600, 70, 5200000, "式神「神獣檜橋往来」", 49, 181, 18.5, 1},
        {true, "BOSS", 4, 800, 99, -1, nullptr, -1, 60, 18.5, 106},
        {true, "BOSS", 3, 1000, 70, 5400000, "反象「力宿りし瑞相」", 50, 181, 18.5, 1},
        {true, "BOSS", 2, 800, 40, -1, nullptr, -1, 90, 18.5, 106},
        {true, "BOSS", 1, 9999, 65, 7000000, "式畏「センシティブマリグナント」", 51, 299, 18.5, 1},
        {true, "BOSS", 99, 1250, 99, 9999999999LL, "「弐式神速誅罰」", 153, 181, 18.5, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + std::to_string(r.phases) + (r.lap2 ? " lap 2" : " lap 1"));
        begin(r.lap2, r.kind, r.phases);
        // Both values are planted before the first runBoss because the declaration happens inside
        // that call. A row with bonus -1 must still show 777 afterwards, and a spell other than
        // the overdrive must leave the bar at 1.
        bossManager.spellBonus = 777;
        bossManager.lifeBarX1 = 1.0;
        runBoss();
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.hp, r.hp);
        EXPECT_EQ(bossManager.secondsLeft, r.seconds);
        EXPECT_EQ(bossManager.spellBonus, static_cast<std::uint64_t>(r.bonus < 0 ? 777 : r.bonus));
        EXPECT_EQ(bossManager.isSpell, r.name != nullptr);
        EXPECT_EQ(bossManager.lifeBarMode, r.name ? 2 : 1);
        EXPECT_EQ(bossManager.lifeBarX1, r.barX1);
        EXPECT_EQ(bossManager.bodyRadius, r.bodyRadius);
        // The runBoss above was already the first frame of the intro, so it is added to what
        // runIntro counts: a row of 30 means 29 more calls here.
        const int calls = 1 + runIntro();
        EXPECT_EQ(calls, r.introCalls);
        // A spell enters its attack with the frame count at 1, a non-spell at 0. Tests that count
        // frames by hand from the end of the intro depend on this.
        EXPECT_EQ(bossManager.phaseFrame, r.name ? 1 : 0);
        if (r.name) {
            EXPECT_STREQ(bossManager.spellName, r.name);
            // Card k keeps its declarations at 2k and its captures at 2k + 1, so record 44 is read
            // at 88. The literal indices 94, 95 and 306 in the tests below are records 47 and 153
            // worked out the same way.
            EXPECT_EQ(h->saveInt(kSpells, 2 * r.record), 1);
        }
    }
}

TEST_F(Stage08Boss, SurvivalCardDeclaresLateWithItsTimerStanding) {
    for (bool practice : {false, true}) {
        SCOPED_TRACE(practice);
        begin(false, "BOSS", 1);
        statusManager.practice = practice;
        bossManager.spellName = "";
        runBoss();
        // The first call already makes the phase a spell, but the name and the count at 94 must
        // wait for the late declaration.
        EXPECT_TRUE(bossManager.isSpell);
        EXPECT_STREQ(bossManager.spellName, "");
        EXPECT_EQ(h->saveInt(practice ? kSpellsPractice : kSpells, 94), 0);
        // The runBoss above is call 1 and the loop adds wait - 1 more, so the declaration falls on
        // call 120, or on call 30 in practice.
        const int wait = practice ? 30 : 120;
        for (int k = 1; k < wait; ++k) {
            bossManager.secondsLeft = 3;  // the phase timer's count is put back every frame
            runBoss();
            EXPECT_EQ(bossManager.secondsLeft, 65);
            EXPECT_EQ(bossManager.frameInSecond, 0.0);
        }
        EXPECT_EQ(bossManager.phaseStep, 1);
        EXPECT_STREQ(bossManager.spellName, "Voskarn「満ち満ちる有毒気体」");
        EXPECT_TRUE(bossManager.bonusFrozen);
        EXPECT_EQ(countEffects("CUTIN"), 1);
        EXPECT_EQ(h->saveInt(practice ? kSpellsPractice : kSpells, 94), 1);
        // The remaining intro brings the boss from its start at y 136 to the field's centre. The
        // tolerance of 2 pixels allows for a glide that need not land exactly.
        runIntro();
        EXPECT_NEAR(bossManager.x, 224.0, 2.0);
        EXPECT_NEAR(bossManager.y, 240.0, 2.0);
        statusManager.practice = false;
    }
}

TEST_F(Stage08Boss, SurvivalCardThrowsItsStonesAndLeavesTheField) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "BOSS", 1);
        runIntro();
        // runToAttackFrame(n) stops with frame n still to be run. The pattern here and below is
        // therefore to check the old state, call runBoss once, and check what frame n did.
        runToAttackFrame(120);
        EXPECT_EQ(countKind("STONE"), 0);
        runBoss();
        ASSERT_EQ(countKind("STONE"), lap2 ? 5 : 3);
        EXPECT_EQ(shotManager.bullet(0).intParam, 1);
        EXPECT_NEAR(shotManager.bullet(0).angle, 270 * kDegToRad, 1e-12);
        // The stones are spread evenly from 270 degrees: 270 + 360 / 5 = 342 for five and 270 +
        // 360 / 3 = 390 for three. The angle is not wrapped below 360.
        EXPECT_NEAR(shotManager.bullet(1).angle, (lap2 ? 342 : 390) * kDegToRad, 1e-12);
        EXPECT_TRUE(shotManager.bullet(1).uncancellable);
        EXPECT_EQ(shotManager.bullet(1).brightR, 128);
        EXPECT_EQ(countEffects("POISONS"), 1);
        EXPECT_EQ(bossManager.y, -9999.0);
        // The boss's clock for the stones from frame 241.
        runToAttackFrame(241);
        // work[0] is the clock that the stones read to choose what they emit. It must stay at 0
        // until the call for frame 241, since stones at clock 0 only brake.
        EXPECT_EQ(bossManager.work[0], 0.0);
        runBoss();
        EXPECT_EQ(bossManager.work[0], 1.0);
        // Hit points never end it.
        bossManager.hp = -5;
        runBoss();
        EXPECT_TRUE(bossManager.present);
    }
}

TEST_F(Stage08Boss, SurvivalCardEndsByTimeWithItsOwnEnd) {
    struct Case {
        bool failed;
        bool replaying;
        std::uint64_t score;  // score added
        int captures;         // written at 2k + 1
        bool atLimit;         // the stored count is already the counter's largest value
    };
    // In order: a clean capture, a failed bonus, a replay, and a full counter. The whole 6000000
    // is paid at frame 200 because the bonus is frozen. A replay still earns the score but must
    // not touch the saved count, and a full counter must stay where it is.
    const Case cases[] = {{false, false, 6000000, 1, false},
                          {true, false, 0, 0, false},
                          {false, true, 6000000, 0, false},
                          {false, false, 6000000, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failed) + std::to_string(c.replaying) + std::to_string(c.atLimit));
        begin(false, "BOSS", 1);
        runIntro();
        runToAttackFrame(200);
        bossManager.bonusFailed = c.failed;
        statusManager.replaying = c.replaying;
        // The limit goes into both the save and the boss's own spellCaptures so that the two
        // agree. One more capture would overflow a 32-bit int, so the expected change is 0.
        if (c.atLimit) {
            saveDataManager.writeInt(kSpells, 95, 2147483647);
            bossManager.spellCaptures = 2147483647;
        }
        const std::uint64_t score = statusManager.score;
        const int captures = h->saveInt(kSpells, 95);
        // With the bullets gone, the 16 items counted below cannot be bullets turned into items.
        // Clearing the record makes the first sound found belong to the ending call.
        shotManager.clear();
        h->kit().clearRecord();
        // This puts the timer at its end, so the next call finishes the card by time without
        // running its 65 seconds.
        bossManager.secondsLeft = 0;
        bossManager.frameInSecond = 1.0;
        runBoss();
        EXPECT_FALSE(bossManager.present);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_FALSE(bossManager.isSpell);
        EXPECT_EQ(bossManager.phasesLeft, 0);
        EXPECT_EQ(statusManager.score - score, c.score);
        EXPECT_EQ(h->saveInt(kSpells, 95) - captures, c.captures);
        std::vector<std::string> sounds = h->soundsPlayed();
        EXPECT_EQ(sounds.front(), "BFBREAK");
        // Even the failed case must not play FAILED; only the absence of SPELLGET tells it apart
        // by sound.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "FAILED"), 0);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SPELLGET"), c.failed ? 0 : 1);
        // 16 score items around the field's centre, not around the boss far off the field.
        ASSERT_EQ(itemManager.liveItems, 16);
        for (int i = 0; i < 16; ++i) {
            const Item& it = itemManager.items[i];
            EXPECT_NEAR(std::hypot(it.x - 224.0, it.y - 240.0), 50.0, 1.5);
        }
        const Effect* e = effectManager.findFirst([](const Effect& r) { return r.key == "BOSSBREAKB"; });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->x, 224.0);
        EXPECT_EQ(e->y, 240.0);
        statusManager.replaying = false;
    }
}

TEST_F(Stage08Boss, MidBossDashCourseReturnsToItsStartMirroredEachCycle) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "MIDDLE", 2, 200, 150);
        runIntro();
        // The start is read after the intro, so the course is measured from wherever the intro
        // leaves the boss and not from the 200, 150 given to begin.
        const double x0 = bossManager.x, y0 = bossManager.y;
        h->kit().clearRecord();
        runBoss();
        EXPECT_TRUE(bossManager.chargeShort);
        const int cycle = lap2 ? 522 : 360;
        double minX = x0, maxX = x0;
        for (int k = 1; k < cycle; ++k) {
            runBoss();
            minX = std::min(minX, bossManager.x);
            maxX = std::max(maxX, bossManager.x);
        }
        EXPECT_EQ(bossManager.phaseFrame, 0);
        // The dashes of one cycle must sum to zero; any remainder would make the boss drift
        // further with every cycle.
        EXPECT_NEAR(bossManager.x, x0, 1e-9);
        EXPECT_NEAR(bossManager.y, y0, 1e-9);
        EXPECT_EQ(bossManager.work[0], 1.0);
        EXPECT_LT(minX, x0 - 100.0);  // the first course runs left
        // The next cycle replays the cue and mirrors the course.
        bossManager.chargeShort = false;
        // chargeShort is lowered and the sounds are cleared so that the checks after the next call
        // can only see a cue given again by the new cycle.
        h->kit().clearRecord();
        runBoss();
        EXPECT_TRUE(bossManager.chargeShort);
        EXPECT_EQ(h->soundsPlayed().front(), "CONS");
        double maxX2 = x0;
        for (int k = 1; k < cycle; ++k) {
            runBoss();
            maxX2 = std::max(maxX2, bossManager.x);
        }
        // Mirroring is checked by reach: if the first course went 150 pixels left of x0, the
        // second must go 150 pixels right of it.
        EXPECT_NEAR(maxX2 - x0, x0 - minX, 1e-9);
    }
    // Lap 1's star bursts: six fans of four at frame 199, braking to 0.75 to 3.25.
    begin(false, "MIDDLE", 2);
    runIntro();
    runToAttackFrame(199);
    shotManager.clear();
    runBoss();
    // Bullets are stored fan by fan, so 0 and 4 open the first two fans and 20 opens the sixth.
    ASSERT_EQ(shotManager.liveBullets, 24);
    EXPECT_EQ(shotManager.bullet(0).speedLimit, 0.75);
    EXPECT_EQ(shotManager.bullet(20).speedLimit, 3.25);
    EXPECT_NEAR(shotManager.bullet(4).angle - shotManager.bullet(0).angle, 15 * kDegToRad, 1e-9);
}

TEST_F(Stage08Boss, MidBossCardLaysRingsAndHoldsTheirTrigger) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "MIDDLE", 1);
        runIntro();
        runToAttackFrame(241);
        // Each ring has 10 bullets and the first comes at frame 60. A ring every 15 frames through
        // 240 gives 13, and one every 5 frames gives 37.
        EXPECT_EQ(countKind("BLOOD"), lap2 ? 37 * 10 : 13 * 10);
        EXPECT_EQ(bossManager.spriteMode, 4);
        // The crossing bursts fire only while the boss is inside the field.
        int bursts = 0;
        while (bossManager.phaseFrame <= 495) {
            // The count and the frame are taken before runBoss because the call changes both.
            // Counting only NORMAL keeps the BLOOD rings out of the burst size.
            const int before = countKind("NORMAL");
            const int f = bossManager.phaseFrame;
            runBoss();
            if (countKind("NORMAL") > before) {
                ++bursts;
                EXPECT_GT(bossManager.x, 32.0) << f;
                EXPECT_LT(bossManager.x, 416.0) << f;
                EXPECT_EQ(countKind("NORMAL") - before, 20);
            }
        }
        EXPECT_GT(bursts, lap2 ? 15 : 6);
        runToAttackFrame(525);
        // The trigger rises in the call for frame 525 and falls in the call for 639, which also
        // wraps the cycle. The rings redden while it is held and, 30 frames after it falls, turn
        // on the player.
        EXPECT_EQ(bossManager.work[2], 0.0);
        runBoss();
        EXPECT_EQ(bossManager.work[2], 1.0);  // the trigger
        runToAttackFrame(639);
        EXPECT_EQ(bossManager.work[2], 1.0);
        runBoss();
        EXPECT_EQ(bossManager.phaseFrame, 0);
        EXPECT_EQ(bossManager.work[2], 0.0);
        EXPECT_EQ(bossManager.work[5], 1.0);  // the next flight from the other side
    }
}

TEST_F(Stage08Boss, RaidsFireOnlyInsideTheFieldAtTheirHeights) {
    struct Case {
        bool lap2;
        int phases;
        int period;  // of the first passes
        std::vector<double> heights;
    };
    // Lap 1 steps down by 64 pixels and lap 2 by 32. The overdrive alternates above and below the
    // centre line at 240, by 56, then 112, then 168.
    const Case cases[] = {
        {false, 5, 6, {80, 144, 208}},
        {true, 5, 2, {80, 112, 144, 176, 208, 240}},
        {true, 99, 5, {184, 296, 128, 352, 72, 408}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phases) + (c.lap2 ? " lap 2" : ""));
        begin(c.lap2, "BOSS", c.phases);
        runIntro();
        runToAttackFrame(121);
        const int length = c.heights.size() == 3 ? 60 : 30;
        std::vector<double> heights;
        std::vector<int> inside(c.heights.size(), 0);
        // Passes start at frame 151, and 330 is the last frame of the third 60-frame pass or the
        // sixth 30-frame one: (330 - 151) / 30 = 5. A later bound would index past the end of
        // inside.
        while (bossManager.phaseFrame <= 330) {
            const int f = bossManager.phaseFrame;
            const int before = shotManager.liveBullets;
            runBoss();
            if (f < 151) continue;
            const int pass = (f - 151) / length;
            // The position is read after the call, so firing is judged by where the boss stands
            // once it has moved in that frame.
            const bool in = bossManager.x > 32.0 && bossManager.x < 416.0;
            if (f == 151 + pass * length) heights.push_back(bossManager.y);
            inside[pass] += in;
            // Lap 2's card fires every 2 frames in its first three passes and every 3 in the rest,
            // while the overdrive keeps 5 throughout. The period is tested on the attack frame
            // itself, not on the frame within the pass.
            const int period = pass < 3 ? c.period : (c.phases == 99 ? 5 : 3);
            EXPECT_EQ(shotManager.liveBullets > before, in && f % period == 0) << f;
            if (shotManager.liveBullets > before) {
                EXPECT_EQ(shotManager.liveBullets - before, 6) << f;
            }
        }
        EXPECT_EQ(heights, c.heights);
        // The other 27 or 13 frames of a pass are spent beyond the sides, where nothing may be
        // fired.
        for (int n : inside) EXPECT_EQ(n, length == 60 ? 33 : 17);
    }
}

TEST_F(Stage08Boss, TalismanCardReleasesItsSeedsTogether) {
    begin(false, "BOSS", 3);
    bossManager.work[5] = 0.0;
    seedRandom(51);
    runIntro();
    // Seeding again replays the boss's draw. This works only while the base angle is the first
    // random number the intro takes, so an extra draw before it would break the test.
    seedRandom(51);
    const int base = randomInt(360);
    EXPECT_EQ(bossManager.work[1], base);  // drawn on the intro's last frame
    runToAttackFrame(121);
    ASSERT_EQ(countKind("MANJILP"), 4);
    EXPECT_NEAR(shotManager.bullet(0).angle, base * kDegToRad, 1e-12);
    EXPECT_EQ(bossManager.work[2], 27.5);
    runToAttackFrame(270);
    EXPECT_EQ(bossManager.work[0], 0.0);
    runBoss();
    EXPECT_EQ(bossManager.work[0], 1.0);
    runToAttackFrame(329);
    runBoss();
    // The cycle goes back to 119, not 0, so the next seeds come at frame 120 without the opening
    // wait. The release was up from frame 270's call until this one.
    EXPECT_EQ(bossManager.phaseFrame, 119);
    EXPECT_EQ(bossManager.work[0], 0.0);
    runToAttackFrame(121);
    EXPECT_EQ(countKind("MANJILP"), 8);
    // The newest four bullets are the second set of seeds, turned by the 27.5 degrees that work[2]
    // held after the first set.
    EXPECT_NEAR(shotManager.bullet(shotManager.liveBullets - 4).angle, (base + 27.5) * kDegToRad, 1e-9);
}

TEST_F(Stage08Boss, NonSpellsStandAndWanderInTheirRhythm) {
    begin(false, "BOSS", 6);
    runIntro();
    std::vector<int> wandering;
    // A non-spell leaves its intro at frame 0, so f is the attack frame, and entry i of wandering
    // belongs to frame 120 + i.
    for (int f = 0; f < 120 + 300; ++f) {
        runBoss();
        if (f >= 120) wandering.push_back(bossManager.work[2] == 1.0);
    }
    // Standing from 120, wandering 30 frames from 239, standing again from 269.
    auto count = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += wandering[i];
        return n;
    };
    // The ranges leave out their upper end: entries 119 to 148 are frames 239 to 268, the 30
    // wandering frames.
    EXPECT_EQ(count(0, 119), 0);
    EXPECT_EQ(count(119, 149), 30);
    EXPECT_EQ(count(149, 268), 0);
}

TEST_F(Stage08Boss, FirstVolleysOfEveryAttack) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int frame;  // attack frame of the first volley
        int bullets;
    };
    const Case cases[] = {
        {false, "MIDDLE", 2, 124, 6}, {true, "MIDDLE", 2, 123, 6}, {false, "MIDDLE", 1, 60, 10},
        {true, "MIDDLE", 1, 60, 10},  {false, "BOSS", 6, 120, 35}, {true, "BOSS", 6, 120, 44},
        {false, "BOSS", 5, 120, 12},  {true, "BOSS", 5, 120, 20},  {false, "BOSS", 4, 120, 35},
        {true, "BOSS", 4, 120, 44},   {false, "BOSS", 3, 120, 4},  {true, "BOSS", 3, 120, 4},
        {false, "BOSS", 2, 120, 12},  {true, "BOSS", 2, 120, 16},  {false, "BOSS", 1, 120, 3},
        {true, "BOSS", 1, 120, 5},    {true, "BOSS", 99, 120, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases) + (c.lap2 ? " lap 2" : " lap 1"));
        begin(c.lap2, c.kind, c.phases);
        runIntro();
        runToAttackFrame(c.frame);
        // An empty field just before the call and the exact count just after it pin down both the
        // frame and the size of the first volley.
        EXPECT_EQ(shotManager.liveBullets, 0);
        runBoss();
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
    }
}

TEST_F(Stage08Boss, OverdriveBringsTaviAndOpensAtFrame120) {
    // The boss starts away from the default 224, 136 so that finding Tavi at 250, 150 shows that
    // she is placed where the boss stands.
    begin(true, "BOSS", 99, 250, 150);
    runBoss();
    const int t = findEnemy("TAVIOD");
    ASSERT_GE(t, 0);
    EXPECT_EQ(enemy(t).x, 250.0);
    EXPECT_EQ(enemy(t).y, 150.0);
    EXPECT_EQ(enemy(t).drawMode, 9);
    EXPECT_EQ(enemy(t).breakEffect, 0);
    EXPECT_EQ(countEffects("CUTINDB"), 1);
    EXPECT_EQ(h->saveInt(kSpells, 306), 1);
    runIntro();
    EXPECT_TRUE(bossManager.invulnerable);
    runToAttackFrame(120);
    EXPECT_TRUE(bossManager.invulnerable);
    runBoss();
    // The boss opens in the same call that fires the first volley, so hits count from frame 120
    // and not from the end of the intro.
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_EQ(countKind("NORMAL"), 20);  // two fans of ten orbs
    // By now the boss waits beyond the right edge at 416, already at 184, the height of the first
    // raid.
    EXPECT_EQ(bossManager.x, 566.0);
    EXPECT_EQ(bossManager.y, 184.0);
}

}  // namespace
