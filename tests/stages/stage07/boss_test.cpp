// Stage type 7's battles: the phase table of both laps and the overdrive card (declarations, records, bars,
// intros, charges), the opening picture switch, the puppet card's modes played with its partner, the first
// volleys of every attack, and the mid-boss card's drops.
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "frame/save_data.h"
#include "stages/area4/fixture.h"

namespace {

using namespace savefile;

// Each test puts the boss in one phase with begin, passes the intro with runIntro, then drives the
// battle call by call. phaseFrame names the frame the next call will run, so runToAttackFrame(n)
// stops with n not yet run, and one more runBoss plays it.
class Stage07Boss : public Area4Test {
  protected:
    // The phase is named by how many are left: 6 is the boss's first and 1 its last, with 99 for
    // the overdrive. The looping tests call this once per case and count effects, bullets and save
    // entries from nothing, so they depend on it leaving no trace of the case before.
    void begin(bool lap2, const char* kind, int phases, double x = 224, double y = 136) {
        startQuiet(7, lap2);
        h->registerImages(
            {"MIRELPIC", "VALKAPIC", "PRUNIAPIC", "PRUNIA", "EVALKADOT", "EMIRELDOT", "SPELLFRAME"});
        h->registerSounds({"CONS", "CONB", "SHOT", "BVUN", "BLASER", "BELL"});
        bossAt(kind, phases, x, y);
    }
    // One frame in the game's order: the small-enemy pass (the partners), then the battle.
    static void frame() {
        // The partner must run first. When she falls, her pass sets the mode and puts the clock at
        // 0, and the battle then plays that mode in the same frame and counts to 1. In the other
        // order the mode would begin a frame late. A change made by the battle, in turn, reaches
        // her only on the next frame.
        zakoManager.update();
        runBoss();
    }
    static void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
};

// Each row makes a single battle call to declare the phase, checks what the declaration wrote,
// then runs the intro to its end and checks the clock and step it leaves.
TEST_F(Stage07Boss, PhaseTableOfBothLapsAndTheOverdrive) {
    struct Row {
        bool lap2;
        const char* kind;
        int phases;
        int hp, seconds;
        long long bonus;  // -1: carried over (the test puts 777 there first)
        const char* name;
        // The index k of the card's pair of save entries: 2k counts attempts and 2k + 1 captures,
        // so record 36 uses entries 72 and 73. It is -1 for a phase without a card, where the save
        // data is not looked at.
        int record;  // attempts at 2k
        // Battle calls from the declaration through the end of the intro, the declaring call
        // included.
        int introCalls;
        // The value of phaseFrame when the intro has ended. The cards start their attack at 1, the
        // other phases at 0, which shifts by one any count of frames made from the end of the
        // intro.
        int firstFrame;
        double bodyRadius;
        double barX1;  // the bar after the declaration (the test puts 1 there first)
        const char* cutIn;
    };
    // Cards sit on the odd phase numbers, 99 included, and on phase 1 of the mid-boss. All of them
    // take 181 calls to the attack, while the other phases take 60, 90 or 120. The records run 36
    // to 39 in lap 1 and 40 to 43 in lap 2, with 152 for the overdrive.
    const Row rows[] = {
        {false, "MIDDLE", 2, 750, 40, 0, nullptr, -1, 60, 0, 45.0, 106, nullptr},
        {false, "MIDDLE", 1, 1000, 70, 3000000, "響符「スケーリングエコー」", 36, 181, 1, 18.5, 1, "CUTIN"},
        {false, "BOSS", 6, 1000, 40, 0, nullptr, -1, 60, 0, 18.5, 106, nullptr},
        {false, "BOSS", 5, 300, 70, 3200000, "屏蔽「スゥチナチートゥエン」", 37, 181, 1, 18.5, 1, "CUTIN"},
        {false, "BOSS", 4, 800, 40, -1, nullptr, -1, 90, 0, 18.5, 1, nullptr},
        {false, "BOSS", 3, 200, 70, 3500000, "操符「傀儡モーファン」", 38, 181, 1, 18.5, 1, "CUTIN"},
        {false, "BOSS", 2, 800, 60, -1, nullptr, -1, 120, 0, 18.5, 106, nullptr},
        {false, "BOSS", 1, 700, 99, 4000000, "邪道「左建外易タオイズム」", 39, 181, 1, 18.5, 1, "CUTINDB"},
        {true, "MIDDLE", 2, 750, 40, 0, nullptr, -1, 60, 0, 45.0, 106, nullptr},
        {true, "MIDDLE", 1, 1000, 70, 5000000, "超響符「ダイナミックスケールエコー」", 40, 181, 1, 18.5, 1,
         "CUTIN"},
        {true, "BOSS", 6, 1000, 40, 0, nullptr, -1, 60, 0, 18.5, 106, nullptr},
        {true, "BOSS", 5, 300, 70, 5200000, "貼壁「ワンジェチィチャン」", 41, 181, 1, 18.5, 1, "CUTIN"},
        {true, "BOSS", 4, 800, 40, -1, nullptr, -1, 90, 0, 18.5, 106, nullptr},
        {true, "BOSS", 3, 200, 70, 5500000, "教示「神獣鏡前灯」", 42, 181, 1, 18.5, 1, "CUTIN"},
        {true, "BOSS", 2, 800, 60, -1, nullptr, -1, 120, 0, 18.5, 106, nullptr},
        {true, "BOSS", 1, 700, 99, 6000000, "邪道「左建外易タオイズム」", 43, 181, 1, 18.5, 1, "CUTINDB"},
        {true, "BOSS", 99, 150, 99, 9999999999LL, "「邪仙組神丹限界突破」", 152, 181, 1, 18.5, 40, "CUTIN"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + std::to_string(r.phases) + (r.lap2 ? " lap 2" : " lap 1"));
        begin(r.lap2, r.kind, r.phases);
        bossManager.spellBonus = 777;
        bossManager.lifeBarX1 = 1.0;
        bossManager.work[5] = 1.0;  // phase 6's picture switch is its own test
        runBoss();
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.hp, r.hp);
        EXPECT_EQ(bossManager.maxHp, r.hp);
        EXPECT_EQ(bossManager.secondsLeft, r.seconds);
        // The table's type is signed so that -1 can mark a carried bonus, and 64 bits wide because
        // the overdrive's 9999999999 does not fit in 32. The cast happens after the -1 is
        // replaced, so no negative value is converted.
        EXPECT_EQ(bossManager.spellBonus, static_cast<std::uint64_t>(r.bonus < 0 ? 777 : r.bonus));
        EXPECT_EQ(bossManager.isSpell, r.name != nullptr);
        EXPECT_EQ(bossManager.lifeBarMode, r.name ? 2 : 1);
        EXPECT_EQ(bossManager.lifeBarX1, r.barX1);
        EXPECT_EQ(bossManager.bodyRadius, r.bodyRadius);
        EXPECT_EQ(bossManager.shotRadius, 25.0);
        if (r.name) {
            EXPECT_STREQ(bossManager.spellName, r.name);
            EXPECT_EQ(h->saveInt(kSpells, 2 * r.record), 1);
            EXPECT_EQ(countEffects(r.cutIn), 1);
        }
        // The declaring call above is already spent, so it is added to the calls runIntro makes: a
        // card's 181 is 1 + 180.
        const int calls = 1 + runIntro();
        EXPECT_EQ(calls, r.introCalls);
        EXPECT_EQ(bossManager.phaseFrame, r.firstFrame);
        EXPECT_EQ(bossManager.phaseStep, 3);
    }
}

TEST_F(Stage07Boss, IntroMovesAndTheirEndPoints) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        double x, y;  // where the intro leaves the boss
    };
    const Case cases[] = {
        {false, "MIDDLE", 1, 224, 240}, {false, "BOSS", 5, 128, 136}, {true, "BOSS", 5, 128, 240},
        {false, "BOSS", 4, 224, 240},   {false, "BOSS", 3, 128, 136}, {false, "BOSS", 2, 224, 76},
        {false, "BOSS", 1, 224, 240},   {true, "BOSS", 99, 128, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases));
        // No end point in the table has 300 in either coordinate, so an intro that leaves the boss
        // where it stood fails on both axes.
        begin(c.lap2, c.kind, c.phases, 300, 300);
        runIntro();
        // A boss move stops at most one step short of its target.
        EXPECT_NEAR(bossManager.x, c.x, 2.0);
        EXPECT_NEAR(bossManager.y, c.y, 2.0);
        EXPECT_NE(bossManager.x, 300.0);
    }
}

TEST_F(Stage07Boss, AttackCuesOnTheFirstAttackFrame) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        const char* sound;  // null: none
        bool longCharge;
        int pose;  // -1: the pose the intro left
    };
    const Case cases[] = {
        {false, "MIDDLE", 2, "CONS", false, 0}, {false, "MIDDLE", 1, "CONS", true, 4},
        {false, "BOSS", 6, "CONS", false, -1},  {false, "BOSS", 5, "CONB", true, -1},
        {false, "BOSS", 4, "CONS", false, 3},   {true, "BOSS", 4, "CONS", false, -1},
        {false, "BOSS", 3, nullptr, false, -1}, {false, "BOSS", 2, "CONS", false, 0},
        {false, "BOSS", 1, "CONS", true, 0},    {true, "BOSS", 99, nullptr, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases) + (c.lap2 ? " lap 2" : ""));
        begin(c.lap2, c.kind, c.phases);
        bossManager.work[5] = 1.0;
        runIntro();
        // Set after the intro to a pose that no row expects, so that a pose found later was
        // written by the attack frame itself. Phase 6 must leave the 7 alone; for the other rows
        // with -1 the pose is not checked.
        bossManager.spriteMode = 7;
        // The intro may have played sounds of its own. Without this the first sound on the record
        // could be one of those instead of the attack's cue.
        h->kit().clearRecord();
        runBoss();
        const std::vector<std::string> sounds = h->soundsPlayed();
        const bool played = !sounds.empty() && sounds.front() == (c.sound ? c.sound : "");
        EXPECT_EQ(played, c.sound != nullptr);
        // A row with a cue expects exactly one of the two charge flags, and a row without a cue
        // expects neither.
        EXPECT_EQ(bossManager.chargeLong, c.sound && c.longCharge);
        EXPECT_EQ(bossManager.chargeShort, c.sound && !c.longCharge);
        if (c.pose >= 0) {
            EXPECT_EQ(bossManager.spriteMode, c.pose);
        } else if (c.phases == 6) {
            EXPECT_EQ(bossManager.spriteMode, 7);
        }
    }
}

TEST_F(Stage07Boss, OpeningNonSpellSwitchesToPruniasPictureAfterTheTalk) {
    begin(false, "BOSS", 6, 200, 150);
    talkManager.talking = true;
    // While the talk runs the battle may be called any number of times without declaring the phase
    // or moving the boss. work[5] stays 0 until the picture has been switched, which is why other
    // tests set it to 1 to skip the switch.
    for (int k = 0; k < 10; ++k) runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.x, 200.0);
    EXPECT_EQ(bossManager.work[5], 0.0);
    talkManager.talking = false;
    runBoss();
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("PRUNIA"));
    EXPECT_EQ(bossManager.work[5], 1.0);
    EXPECT_TRUE(bossManager.phaseDeclared);
    // The move toward (224, 136) starts from x 320.
    EXPECT_EQ(bossManager.x, 320.0);
    runBoss();
    // The move covers a thirtieth of the remaining way on its first call: 96 / 30 = 3.2, so x goes
    // from 320 to 316.8.
    EXPECT_NEAR(bossManager.x, 320.0 + (224.0 - 320.0) / 30.0, 1e-9);
    runIntro();
    // Its move runs after the count, so the last intro frame's move carries into the attack.
    EXPECT_TRUE(bossManager.moving);
    EXPECT_EQ(bossManager.work[4], 16.0);
}

TEST_F(Stage07Boss, CardDeclarationsSpawnTheirPartners) {
    struct Case {
        bool practice;
        int phases;
        std::vector<const char*> partners;
    };
    const Case cases[] = {
        {false, 5, {"PRUNIA1"}}, {false, 3, {"PRUNIA2"}}, {true, 3, {"PRUNIA2"}},
        {false, 1, {}},          {true, 1, {"PRUNIA4"}},  {false, 99, {"PRUNIAOD", "MIRELOD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phases) + (c.practice ? " practice" : ""));
        begin(c.phases == 99, "BOSS", c.phases, 250, 150);
        // Set before the battle call because the declaration reads it: the last card brings
        // PRUNIA4 in practice only, while phase 3 brings PRUNIA2 either way.
        statusManager.practice = c.practice;
        // A bystander that shows whether the declaration clears the field. It must be gone in
        // phase 5, and in the other phases it stays at index 0 with the partners after it in the
        // order they were spawned.
        addEnemy("SETSHOT", 10, 10);
        runBoss();
        std::vector<std::string> kinds;
        for (int i = 0; i < zakoManager.liveZakos; ++i) kinds.push_back(zakoManager.zakos[i].kind);
        if (c.phases == 5) {
            // Phase 5 first takes every small enemy off the field; Prunia starts where the boss stood and
            // Valka's picture comes back, the boss placed above the field.
            EXPECT_EQ(kinds, (std::vector<std::string>{"PRUNIA1"}));
            EXPECT_EQ(zakoManager.zakos[0].x, 250.0);
            EXPECT_EQ(bossManager.image, pictureManager.getHandle("EVALKADOT"));
            EXPECT_EQ(bossManager.y, -184.0);
        } else {
            std::vector<std::string> expected{"SETSHOT"};
            for (const char* p : c.partners) expected.push_back(p);
            EXPECT_EQ(kinds, expected);
        }
        // The flag is global, so it is put back before the next case calls begin.
        statusManager.practice = false;
    }
}

TEST_F(Stage07Boss, PuppetCardModesPlayedWithThePartner) {
    begin(false, "BOSS", 3);
    runIntro();
    ASSERT_EQ(findEnemy("PRUNIA2"), 0);
    frames(100);
    // Mode 0: away at (224, -184), untouchable; rain in the second half of every 200 frames from 300.
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, -184.0);
    EXPECT_TRUE(bossManager.invulnerable);
    shotManager.clear();
    // The intro leaves the clock at 1, so 100 frames bring it to 101 and 199 more to 300. Frame
    // 300 itself is still to run and fires the first rain.
    frames(199);  // to attack frame 300
    EXPECT_EQ(shotManager.liveBullets, 0);
    frame();
    EXPECT_EQ(countKind("NORMAL"), 5);
    EXPECT_EQ(shotManager.bullet(0).y, 0.0);
    EXPECT_DOUBLE_EQ(shotManager.bullet(0).speed, 1.5);

    // The partner goes down: mode 1 begins the same frame, the clock from 0.
    Zako& p = zakoManager.zakos[findEnemy("PRUNIA2")];
    p.hp = 100;
    // Copied as values, since she moves later: the boss must arrive at this place, and her rise is
    // measured against this y.
    const double px = p.x, py = p.y;
    frame();
    EXPECT_EQ(bossManager.work[0], 1.0);
    EXPECT_EQ(bossManager.phaseFrame, 1);
    EXPECT_FALSE(bossManager.invulnerable);
    frames(120);  // frames 1 to 120: waits 60, comes to her in 60 (stopping a step short)
    EXPECT_NEAR(bossManager.x, px, 2.0);
    EXPECT_NEAR(bossManager.y, py, 6.0);
    frames(30);  // frame 150: the charge
    EXPECT_TRUE(bossManager.chargeShort);
    EXPECT_EQ(bossManager.spriteMode, 3);
    // The runs since she fell add up as 120 + 30 + 40, so frame 190 is the last one played here.
    // The 51 that follow end on frame 241, where the mode changes back.
    frames(40);  // into 181 to 240: she rises
    EXPECT_EQ(bossManager.work[3], 1.0);
    EXPECT_LT(zakoManager.zakos[findEnemy("PRUNIA2")].y, py);
    frames(51);  // frame 241: back to mode 0, and she revives
    EXPECT_EQ(bossManager.work[0], 0.0);
    EXPECT_EQ(bossManager.phaseFrame, 1);
    // The battle went back to mode 0 after her pass for that frame had already run, so she needs
    // one more frame to see it and stand up.
    frame();
    EXPECT_FALSE(zakoManager.zakos[findEnemy("PRUNIA2")].tilted);
    EXPECT_TRUE(bossManager.invulnerable);
}

TEST_F(Stage07Boss, OpeningNonSpellDrawsFourNumbersAFrameInOrder) {
    begin(false, "BOSS", 6, 224, 136);
    bossManager.work[5] = 1.0;
    runIntro();
    runToAttackFrame(151);
    // The expected numbers are drawn first from the same seed, then the seed is set again so that
    // the battle draws the identical four. Both the order and the ranges must match the battle's:
    // distance, direction, side, angle.
    seedRandom(21);
    const int dist = randomInt(100);
    const int dir = randomInt(360);
    const int side = randomInt(1);
    const int angle = randomInt(360);
    seedRandom(21);
    runBoss();
    ASSERT_EQ(shotManager.liveBullets, 1);
    const Bullet& b = shotManager.bullet(0);
    // The product is taken in float and only then widened. Working in double throughout would give
    // slightly different digits, more than EXPECT_DOUBLE_EQ allows.
    const double rad = static_cast<double>(static_cast<float>(dir) * 0.017453292f);
    EXPECT_DOUBLE_EQ(b.x, bossManager.x + std::cos(rad) * dist);
    EXPECT_DOUBLE_EQ(b.y, bossManager.y + std::sin(rad) * dist);
    EXPECT_DOUBLE_EQ(b.angle, angle * kDegToRad);
    EXPECT_EQ(b.kind, "ZOMBIE");
    EXPECT_DOUBLE_EQ(b.angularVelocity, (side == 0 ? 1.25 : -1.25) * kDegToRad);
    EXPECT_DOUBLE_EQ(b.turnLimit, (side == 0 ? 90.0 : -90.0) * kDegToRad);
    EXPECT_EQ(b.speed, 0.25);
    EXPECT_EQ(b.speedLimit, 4.5);
    // One a frame to 270, one a frame with its own draws to 330, then pairs every 3 frames; the cycle
    // starts again at 150 after 570.
    runToAttackFrame(331);
    // Frames 151 to 270 give 120 bullets and 271 to 330 give 60. The sum holds only while none of
    // them has left the field.
    EXPECT_EQ(shotManager.liveBullets, 120 + 60);
    // Stops with 569 still to run. That call brings the count to 570, which wraps to 150 at once,
    // so 570 is never seen from outside.
    runToAttackFrame(570 - 1);
    runBoss();
    EXPECT_EQ(bossManager.phaseFrame, 150);
    EXPECT_EQ(bossManager.work[4], 16.0);
}

TEST_F(Stage07Boss, FirstVolleysOfTheBossAttacks) {
    struct Case {
        bool lap2;
        int phases;
        int frame;  // attack frame of the first volley
        const char* kind;
        int count;
    };
    const Case cases[] = {
        {false, 5, 240, "AULA", 30},  {true, 5, 240, "AULA", 30},   {false, 4, 240, "WALL", 50},
        {true, 4, 240, "WALL", 50},   {false, 2, 300, "NORMAL", 5}, {true, 2, 300, "NORMAL", 10},
        {false, 6, 151, "ZOMBIE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phases) + (c.lap2 ? " lap 2" : " lap 1"));
        begin(c.lap2, "BOSS", c.phases);
        bossManager.work[5] = 1.0;
        runIntro();
        runToAttackFrame(c.frame);
        EXPECT_EQ(shotManager.liveBullets, 0);
        runBoss();
        EXPECT_EQ(countKind(c.kind), c.count);
    }
    // The walls come alternately: a row of 50 falling from the top, then 60 running right from the left.
    begin(false, "BOSS", 4);
    runIntro();
    runToAttackFrame(241);
    const Bullet& row = shotManager.bullet(0);
    EXPECT_EQ(row.x, 32.0);
    EXPECT_EQ(row.y, 0.0);
    EXPECT_DOUBLE_EQ(row.angle, 90 * kDegToRad);
    EXPECT_TRUE(row.uncancellable);
    EXPECT_EQ(row.brightR, 192);
    runToAttackFrame(361);
    EXPECT_EQ(countKind("WALL"), 110);
    // The 60 bullets of the side wall stand 8 apart from y 16 down, which puts the last at 16 +
    // 472 = 488.
    EXPECT_EQ(shotManager.bullet(shotManager.liveBullets - 1).y, 16 + 8 * 59);
}

TEST_F(Stage07Boss, LastCardsFansTurnAgainstEachOtherAndSwap) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "BOSS", 1);
        runIntro();
        runToAttackFrame(481);
        // A volley is two fans of n / 2 lasers stored one after the other, so laser 0 opens the
        // first fan and laser n / 2 the second. The offset between them checked below equals 360 /
        // n degrees: 45 for 8 lasers, 30 for 12.
        const int n = lap2 ? 12 : 8;
        ASSERT_EQ(shotManager.liveLasers, n);
        EXPECT_GT(shotManager.laser(0).segments[0].turnRateStep, 0.0);
        EXPECT_LT(shotManager.laser(n / 2).segments[0].turnRateStep, 0.0);
        EXPECT_EQ(shotManager.laser(0).segments[0].speedLimit, lap2 ? 6.0 : 8.0);
        EXPECT_NEAR(shotManager.laser(n / 2).angle - shotManager.laser(0).angle, (lap2 ? 30 : 45) * kDegToRad,
                    1e-9);
        EXPECT_EQ(countKind("AULA"), lap2 ? 6 : 0);
        runToAttackFrame(601);
        // Index n is the first laser of the second volley, which holds only while the first
        // volley's lasers are all still in the list.
        EXPECT_LT(shotManager.laser(n).segments[0].turnRateStep, 0.0);  // the next volley swaps
        // The boss circles the centre: the other way round in lap 2.
        const double a = std::atan2(bossManager.y - 240.0, bossManager.x - 224.0) * kRadToDeg;
        // At 0.75 degrees a frame, 600 frames make 450 degrees, or 90 past a full turn.
        // std::remainder folds the difference into -180 to 180, so whole turns do not count.
        EXPECT_NEAR(std::remainder(a - (lap2 ? 0.75 : -0.75) * 600, 360.0), 0.0, 1e-4);
    }
}

TEST_F(Stage07Boss, MidBossBandAndEchoCard) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "MIDDLE", 2);
        runIntro();
        EXPECT_EQ(bossManager.work[0], -184.0);
        EXPECT_EQ(bossManager.work[1], 16.0);
        runToAttackFrame(121);
        ASSERT_EQ(countEffects("TRANS"), 1);
        const Effect* band = effectManager.findFirst([](const Effect& e) { return e.key == "TRANS"; });
        // The length of one band cycle in frames: 120 through 783 is 664 in lap 1, and 120 through
        // 1475 is 1356 in lap 2. A change to the cycle has to change both this value and the
        // restart frames below.
        EXPECT_EQ(band->doubleParam, lap2 ? 1356.0 : 664.0);
        EXPECT_EQ(shotManager.liveBullets, 0);  // the band's frame fires nothing
        runToAttackFrame(lap2 ? 126 : 132);
        runBoss();
        ASSERT_EQ(countKind("MUSIcalcManager"), 4);
        // The faster pair first, in the order +, - of the spread.
        EXPECT_EQ(shotManager.bullet(0).speed, lap2 ? 2.75 : 2.0);
        EXPECT_EQ(shotManager.bullet(2).speed, lap2 ? 2.0 : 1.5);
        EXPECT_NEAR(shotManager.bullet(0).angle, (bossManager.work[3]) * kDegToRad, 1e-12);
        // The band restarts at the top with its signal set for one frame.
        runToAttackFrame(lap2 ? 1475 : 783);
        runBoss();
        EXPECT_EQ(bossManager.phaseFrame, 120);
        // In this battle work[5] is the one-frame restart signal, whereas the boss's phase 6 uses
        // the same slot to remember its picture switch. The meaning of a work slot belongs to the
        // phase that is running.
        EXPECT_EQ(bossManager.work[5], 1.0);
        EXPECT_EQ(bossManager.work[0], -184.0);
        runBoss();
        EXPECT_EQ(bossManager.work[5], 0.0);
        EXPECT_EQ(countEffects("TRANS"), 2);
    }
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2, "MIDDLE", 1);
        runIntro();
        runToAttackFrame(150);
        runBoss();
        EXPECT_EQ(countEffects(lap2 ? "SCALE2" : "SCALE1"), 1);
        EXPECT_EQ(bossManager.spriteMode, 4);
        runToAttackFrame(180);
        runBoss();
        EXPECT_EQ(countKind("MUSIC"), 4);
        EXPECT_EQ(shotManager.bullet(0).speed, 1.0);  // the slower pair first in the card
        const int last = lap2 ? 539 : 449;
        runToAttackFrame(last);
        if (!lap2) {
            EXPECT_EQ(bossManager.work[0], 9999.0);
        }
        runBoss();
        // The card goes back to 149, one frame before the 150 that spawns the scale effect. The
        // signal in work[4] is therefore up during frame 149 and cleared by it, before the next
        // cycle opens.
        EXPECT_EQ(bossManager.phaseFrame, 149);
        EXPECT_EQ(bossManager.work[4], 1.0);
        EXPECT_EQ(bossManager.work[0], 0.0);
        runBoss();
        EXPECT_EQ(bossManager.work[4], 0.0);
    }
}

TEST_F(Stage07Boss, MidBossCardDropsTheRingThenALifeAndAConnectItem) {
    // The boss starts on the very point this intro moves to, so no step is left over and the drop
    // positions can be compared exactly.
    begin(false, "MIDDLE", 1, 224, 240);
    runIntro();
    runBoss();
    bossManager.hp = 0;
    runBoss();
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    ASSERT_EQ(itemManager.liveItems, 18);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(itemManager.items[i].kind, ItemScore);
    EXPECT_EQ(itemManager.items[16].kind, ItemLife);
    EXPECT_EQ(itemManager.items[16].x, 224.0);
    EXPECT_EQ(itemManager.items[16].y, 180.0);
    EXPECT_EQ(itemManager.items[17].kind, ItemConnect);
    EXPECT_EQ(itemManager.items[17].y, 150.0);
    // Entry 73 is 2 * 36 + 1, the capture count of the card with record 36.
    EXPECT_EQ(h->saveInt(kSpells, 73), 1);  // captured
}

TEST_F(Stage07Boss, OverdriveShowsThreePortraitsAndDrawsFourNumbersWhileValkaIsDown) {
    begin(true, "BOSS", 99);
    runBoss();
    EXPECT_EQ(countEffects("CUTINDB"), 1);
    EXPECT_EQ(countEffects("CUTIN"), 1);
    EXPECT_EQ(h->saveInt(kSpells, 304), 1);
    EXPECT_EQ(countEnemies("PRUNIAOD"), 1);
    EXPECT_EQ(countEnemies("MIRELOD"), 1);
    runIntro();
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.phaseFrame, 1);
    // Mode 1 (set as the fallen Prunia sets it): four draws on every frame, the fan every other frame.
    bossManager.work[0] = 1.0;
    bossManager.work[1] = 200.0;
    bossManager.work[2] = 200.0;
    bossManager.phaseFrame = 0;
    shotManager.clear();
    seedRandom(31);
    // Four draws are thrown away to bring the generator to where the battle should leave it. Only
    // their number matters here, not their ranges. The next draw must then equal the one made
    // after the battle call, so a draw more or less would show.
    for (int k = 0; k < 4; ++k) randomInt(0);
    const int after = randomInt(999);
    seedRandom(31);
    // Only the battle is called, not the small-enemy pass, so the partners can neither change the
    // mode set by hand nor add draws or bullets to the counts.
    runBoss();
    EXPECT_EQ(randomInt(999), after);
    EXPECT_EQ(countKind("NORMAL"), 17 + 2);
    EXPECT_FALSE(bossManager.invulnerable);
    runBoss();
    // The second call adds only the 2 bullets of every frame. The 17 of the fan are left out until
    // the frame after.
    EXPECT_EQ(countKind("NORMAL"), 17 + 2 + 2);
}

}  // namespace
