// Devazuzu's and Stripewell Tigrane's battles: the phase tables of both laps and the overdrive card, the
// mid-boss's entry and exploding end, the boss's last card waiting undeclared, the first volley of every
// attack, and the first lap's third card ending twice.
#include <cmath>
#include <string>

#include "fixture.h"

namespace {

using namespace savefile;

// Drives the boss's battle function without the stage timeline: each case starts a quiet play,
// places a record with a chosen number of phases left, and calls stage10::bossBattle until the
// frame of interest. The function keeps its state in the global managers, so the tests read
// results from bossManager, shotManager, itemManager and the effects, and each case must start
// afresh. The usual order is startQuiet, any practice or overdrive flag, midBossAt or bossAt,
// runIntro, then the calls under test. Frame numbers are therefore counts of battle calls.
class Stage10Boss : public Stage10Test {
  protected:
    void SetUp() override {
        Stage10Test::SetUp();
        // Each image named in the first-volley table must be in this list, because that test
        // compares the shot's picture handle with the handle looked up by name.
        h->registerImages({"SPELLFRAME", "DANGANW",   "DANGANR", "DANGANB",  "HLASERY",  "HLASERR",
                           "TYUUDANPU",  "HLASERPU",  "HLASERG", "HLASERPI", "HLASERLB", "TYUUDANW",
                           "HOUTOUB",    "HOUTOUR",   "HOUTOUY", "HOUTOUPI", "BLASERY",  "SHINREIW",
                           "SHINREIPI",  "WAKUDANPI", "HROOTB",  "HROOTR",   "HROOTY",   "HROOTPI"});
    }
};

// Places the record directly at each phase instead of fighting down to it, so a broken phase fails
// under its own trace label and does not depend on the phases before it.
TEST_F(Stage10Boss, PhaseTableDeclaresEachPhase) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        std::uint64_t bonus;  // 777 stands for the carried spell bonus
        const char* name;
        int attemptIndex;  // -1 for non-spells
        double barX1;      // -1: no bar set in a story play
        int barMode;
        double body, shot;
    };
    // Lap 2's cards use attempt indices eight above lap 1's: 124 becomes 132, and 130 becomes 138.
    // Only non-spells that follow a card (phases 5 and 3) expect the carried bonus; the opening
    // phase 7 expects 0. Phase 99 is the overdrive card.
    const Case cases[] = {
        {false, "MIDDLE", 3, false, 600, 40, 0, "", -1, 40, 2, 45, 100},
        {false, "MIDDLE", 2, false, 600, 40, 0, "", -1, 40, 2, 45, 100},
        {true, "MIDDLE", 1, false, 600, 40, 0, "", -1, 40, 2, 45, 100},
        {false, "BOSS", 7, false, 900, 40, 0, "", -1, 106, 1, 18.5, 25},
        {false, "BOSS", 6, true, 1000, 70, 5200000, "光符「宝塔を以て竜虎相打つ」", 124, -1, 2, 18.5, 25},
        {false, "BOSS", 5, false, 900, 40, 777, "", -1, 106, 1, 18.5, 25},
        {false, "BOSS", 4, true, 1000, 70, 5400000, "粒光「レイ・ディスパーション」", 126, -1, 2, 18.5, 25},
        {false, "BOSS", 3, false, 900, 40, 777, "", -1, 106, 1, 18.5, 25},
        {false, "BOSS", 2, true, 1250, 70, 5750000, "浄符「浸透する瀰漫粛清」", 128, -1, 2, 18.5, 25},
        {false, "BOSS", 1, true, 1875, 70, 6000000, "「法力天球体」", 130, 40, 2, 18.5, 25},
        {true, "BOSS", 7, false, 900, 99, 0, "", -1, 106, 1, 18.5, 25},
        {true, "BOSS", 6, true, 1000, 70, 7200000, "眩符「為虎添翼と成す宝塔」", 132, -1, 2, 18.5, 25},
        {true, "BOSS", 5, false, 900, 40, 777, "", -1, 106, 1, 18.5, 25},
        {true, "BOSS", 4, true, 1000, 70, 7400000, "波光「レイ・リフラクション」", 134, -1, 2, 18.5, 25},
        {true, "BOSS", 3, false, 900, 40, 777, "", -1, 106, 1, 18.5, 25},
        {true, "BOSS", 2, true, 1250, 70, 7750000, "浄符「浸透する瀰漫粛清」", 136, -1, 2, 18.5, 25},
        {true, "BOSS", 1, true, 1875, 70, 8000000, "「ピュリフィケイションオーブ」", 138, 40, 2, 18.5, 25},
        {true, "BOSS", 99, true, 1000, 99, 9999999999ULL, "「ラピッドプレスティージ」", 310, 40, 2, 18.5, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lap2 ? "lap 2 " : "lap 1 ") + c.kind + " " + std::to_string(c.phases));
        startQuiet(c.lap2);
        if (std::string(c.kind) == "MIDDLE")
            midBossAt(c.phases);
        else
            bossAt(c.phases);
        const int calls = declarePhase();
        // A fatal check, since the values compared below belong to a declared phase. It leaves the
        // whole test, so later rows are not run after a failure.
        ASSERT_TRUE(bossManager.phaseDeclared);
        // The last card declares after 180 frames of waiting, in the same frame.
        EXPECT_EQ(calls, c.phases == 1 && std::string(c.kind) == "BOSS" ? 181 : 1);
        // The braces fill the expected values by position. Several neighbours share a type, such
        // as the body and shot radii, so a swapped pair would still compile; keep this order in
        // step with the receiving struct.
        expectDeclared(
            {c.spell, c.hp, c.seconds, c.bonus, c.name, c.attemptIndex, c.barX1, c.barMode, c.body, c.shot});
    }
}

TEST_F(Stage10Boss, MidBossSlidesInThenFiresSwayingRings) {
    struct Case {
        bool lap2;
        int phases;
        int firstVolley, count;
    };
    // The first volley comes on the same call in all six cases; lap and phase change only the
    // number of bullets.
    for (const Case& c : {Case{false, 3, 62, 15}, Case{true, 3, 62, 18}, Case{false, 2, 62, 8},
                          Case{true, 2, 62, 9}, Case{false, 1, 62, 16}, Case{true, 1, 62, 18}}) {
        SCOPED_TRACE(std::string(c.lap2 ? "lap 2 " : "lap 1 ") + std::to_string(c.phases));
        startQuiet(c.lap2);
        // The start height of -100 differs from the -200 that the opening phase sets for itself. A
        // height still above -190 after one call thus proves that the battle moved her there.
        midBossAt(c.phases, 224.0, -100.0);
        stage10::bossBattle(bossManager);
        if (c.phases == 3) {
            EXPECT_TRUE(bossManager.moving);
            EXPECT_LT(bossManager.y, -190.0);  // placed at (224, -200), then moving in
        }
        EXPECT_EQ(bossManager.spriteMode, 6);
        // The one added is the battle call made by hand above: 59 calls here and that one make the
        // 60 of the entry.
        EXPECT_EQ(runIntro() + 1, 60);
        EXPECT_EQ(bossManager.spriteMode, 0);
        EXPECT_EQ(runToFirstVolley(), c.firstVolley);
        EXPECT_EQ(bossManager.spriteMode, 6);
        ASSERT_EQ(shotManager.liveBullets, c.count);
        EXPECT_EQ(bullet(0).speed, 2.0);
        EXPECT_NEAR(std::hypot(bullet(0).x - bossManager.x, bullet(0).y - bossManager.y), 20.0, 1e-9);
    }
}

// With one phase left, emptying the hit points ends the whole mid-boss battle, not just a phase,
// so the record must be gone after a single further call.
TEST_F(Stage10Boss, MidBossExplodesAndLeavesItsItems) {
    startQuiet();
    midBossAt(1);
    runIntro();
    stage10::bossBattle(bossManager);
    bossManager.hp = 0;
    stage10::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(countEffects("BEXPLODE"), 1);
    ASSERT_EQ(itemManager.liveItems, 42);
    EXPECT_EQ(itemManager.items[40].kind, ItemLife);
    EXPECT_EQ(itemManager.items[41].kind, ItemConnect);
    // The forty common items come first in the pool and the two special ones after them. Their x
    // lies from 60 left of the mid-boss's 224 up to, but not including, 60 right of it.
    for (int i = 0; i < 40; ++i) {
        EXPECT_GE(itemManager.items[i].x, 164);
        EXPECT_LT(itemManager.items[i].x, 284);
    }
}

TEST_F(Stage10Boss, FirstVolleysOfTheBoss) {
    // The boss stands at (224, 136), or (224, 240) for cards 6 and 4; the player at (224, 400), straight
    // below. Random angles are the first draws after the seed (phase 3 draws its base at the intro's end).
    constexpr double kRand = -1000;  // the first draw, plus `angle`
    struct Case {
        bool lap2;
        int phases;
        int firstVolley;
        int lasers, bullets;
        const char* kind;
        const char* image;
        double speed;
        double angle;  // degrees of the first record, kRand + offset for a random one
        double x, y;   // where the first record starts; kAtBoss: the boss's position (after its intro move)
    };
    // Sentinels are told apart by halves: a y at or below -1000 means boss-relative, an angle or x
    // at or below -500 means random. Real coordinates and angles stay far above both, and small
    // offsets keep a sentinel on its own side. For example, kAtBoss - 96 is -2096 and gives the
    // boss's x minus 96.
    constexpr double kAtBoss = -2000;
    const Case cases[] = {
        {false, 7, 120, 20, 0, "BOSSN1", "HLASERY", 2.5, kRand, kAtBoss, kAtBoss},
        {true, 7, 120, 24, 0, "BOSSN1", "HLASERY", 3, kRand, kAtBoss, kAtBoss},
        {false, 5, 120, 15, 0, "BOSSN2", "HLASERY", 2.5, kRand, kAtBoss, kAtBoss},
        {true, 5, 120, 15, 0, "BOSSN2", "HLASERY", 2.5, kRand, kAtBoss, kAtBoss},
        {false, 3, 90, 4, 0, "BOSSN3", "HLASERPU", 2.5, kRand, kAtBoss, kAtBoss},
        {true, 3, 90, 8, 0, "BOSSN3", "HLASERPU", 2.5, kRand, kAtBoss, kAtBoss},
        {false, 6, 180, 8, 0, "HOUTOUL", "HOUTOUB", 0, 90 - 22.5, kAtBoss, kAtBoss},
        {true, 6, 180, 8, 0, "HOUTOUL", "HOUTOUB", 0, 90 - 22.5, kAtBoss, kAtBoss},
        {false, 4, 120, 0, 8, "KOUTEN", "TYUUDANW", 3.5, kRand, kAtBoss, kAtBoss},
        {true, 4, 120, 0, 2, "NORMAL", "SHINREIW", 0, 0, kAtBoss - 96, kAtBoss},
        {false, 2, 120, 1, 0, "HOUTOUL2", "HOUTOUY", 0, 90, kRand + 128, 16},
        {true, 2, 120, 2, 0, "HOUTOUL2", "HOUTOUY", 0, 90, kRand + 64, 16},
        {false, 1, 242, 0, 40, "NORMAL", "SHINREIPI", 6, kRand, -1, -1},
        {true, 1, 242, 0, 40, "NORMAL", "SHINREIPI", 6, kRand, -1, -1},
        {true, 99, 120, 1, 0, "HOUTOUL2", "HOUTOUPI", 0, 90, 224, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lap2 ? "lap 2 " : "lap 1 ") + std::to_string(c.phases));
        startQuiet(c.lap2);
        // Both flags are set before the boss is placed and cleared at the end of the pass, because
        // the managers are global and would carry them into later cases.
        statusManager.practice = c.phases == 99;
        stageManager.overdrive = c.phases == 99;
        bossAt(c.phases);
        runIntro();
        EXPECT_EQ(runToFirstVolley(), c.firstVolley);
        EXPECT_EQ(shotManager.liveLasers, c.lasers);
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
        // Seeding again replays the sequence from its start, so the next draw equals the one the
        // attack took first. This must wait until the volley has been fired, or it would disturb
        // the attack's own draws. Rows with fixed values ignore the result.
        seedRandom(1234);
        // The curtain's place is drawn from 192 positions (lap 2: 320), the angles from 360.
        const double r = randomInt(c.phases == 2 ? (c.lap2 ? 320 : 192) : 360);
        double x = 0, y = 0, angle = 0, speed = 0;
        int image = 0;
        std::string kind;
        // Lasers and bullets live in separate pools, and each row expects only one of them. A
        // laser's position, angle and speed are read from its first segment.
        if (c.lasers > 0) {
            const Laser& l = laser(0);
            kind = l.kind;
            image = l.image;
            x = l.segments[0].x;
            y = l.segments[0].y;
            angle = degrees(l.segments[0].angle);
            speed = l.segments[0].speed;
        } else {
            const Bullet& b = bullet(0);
            kind = b.kind;
            image = b.image;
            x = b.x;
            y = b.y;
            angle = degrees(b.angle);
            speed = b.speed;
        }
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(image, pictureManager.getHandle(c.image));
        EXPECT_EQ(speed, c.speed);
        // For a random row this removes the sentinel and adds the draw: with a draw of 50 and no
        // offset, the wanted angle is 50 degrees.
        const double wantAngle = c.angle <= kRand / 2 ? r + (c.angle - kRand) : c.angle;
        // The remainder folds whole turns away, so -10 and 350 degrees count as equal; a plain
        // difference would report 360.
        EXPECT_NEAR(std::remainder(angle - wantAngle, 360.0), 0.0, 1e-4);
        if (c.y <= kAtBoss / 2) {
            EXPECT_EQ(x, bossManager.x + (c.x - kAtBoss));
            EXPECT_EQ(y, bossManager.y);
            // The intro's move ends a step short of its target (its last call sets the position before the
            // step), at (224, 240) for cards 6 and 4 and (224, 166) for non-spells 5 and 3.
            EXPECT_NEAR(bossManager.y, c.phases % 2 == 0 ? 240.0 : (c.phases == 7 ? 136.0 : 166.0), 0.7);
        } else if (c.x != -1) {
            // For the curtain, a draw of 50 gives x = 178 in lap 1 (offset 128) and 114 in lap 2
            // (offset 64).
            EXPECT_NEAR(x, c.x <= kRand / 2 ? r + (c.x - kRand) : c.x, 1e-6);
            EXPECT_NEAR(y, c.y, 1e-6);
        } else {
            // The sphere's rings start 10 pixels outside its surface (radius 222 or 168).
            EXPECT_NEAR(std::hypot(x - 224, y - 240), (c.lap2 ? 168.0 : 222.0) + 10, 1e-9);
        }
        statusManager.practice = false;
        stageManager.overdrive = false;
    }
}

// Checks every waiting call, so a declaration that comes too early fails at its own call, and one
// that comes too late fails right after the loop.
TEST_F(Stage10Boss, LastCardWaitsUndeclaredThenMovesIn) {
    for (bool practice : {false, true}) {
        SCOPED_TRACE(practice ? "practice" : "story");
        startQuiet();
        statusManager.practice = practice;
        // In practice she starts above the field and has 320 pixels to travel; in the story she
        // already stands at the target, so the same move covers no distance.
        bossAt(1, 224.0, practice ? -184.0 : 136.0);
        const int wait = practice ? 30 : 180;
        for (int n = 0; n < wait; ++n) {
            stage10::bossBattle(bossManager);
            ASSERT_FALSE(bossManager.phaseDeclared);
            // While waiting she holds 750 hit points, not the card's 1875, and cannot be hurt; the
            // full amount is seen only once the card is declared.
            ASSERT_EQ(bossManager.hp, 750);
            ASSERT_EQ(bossManager.secondsLeft, 70);
            ASSERT_TRUE(bossManager.invulnerable);
        }
        stage10::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 1875);
        // The declaring call above already made the first step of the move, so 119 calls remain of
        // its 120.
        EXPECT_EQ(runIntro(), 119);
        // 120 calls of a 120-frame move: the last sets the position before its step, a step short of 136.
        EXPECT_NEAR(bossManager.y, practice ? 136.0 - 320.0 / 120 : 136.0, 1e-6);
        EXPECT_EQ(bossManager.phaseFrame, 1);
        statusManager.practice = false;
    }
}

TEST_F(Stage10Boss, SphereGrowsThenBreathesInLapTwo) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(1);
        runIntro();
        while (bossManager.phaseFrame < 200) stage10::bossBattle(bossManager);
        // This work slot holds the sphere's radius, which must have reached its full size by phase
        // frame 200.
        EXPECT_NEAR(bossManager.work[stage10::kSphereWork], lap2 ? 168.0 : 222.0, 1e-9);
        EXPECT_EQ(countEffects("SPHERE"), 1);
        while (bossManager.phaseFrame <= 721) stage10::bossBattle(bossManager);
        EXPECT_EQ(countLaserKind("SPHERE"), lap2 ? 8 : 6);
        while (bossManager.phaseFrame <= 991) stage10::bossBattle(bossManager);
        if (lap2) {
            // The sine is at its peak here, so the radius is 168 + 50 = 218; lap 1's sphere must
            // still be at 222 on the same frame.
            EXPECT_NEAR(bossManager.work[stage10::kSphereWork], 168 + 50 * std::sin(90 * kDegToRad), 1e-9);
        } else {
            EXPECT_NEAR(bossManager.work[stage10::kSphereWork], 222.0, 1e-9);
        }
    }
}

// Both laps go from two phases to one and drop 16 items; only the number of SPELLGET effects tells
// the double ending from the single one.
TEST_F(Stage10Boss, FirstLapsThirdCardEndsTwice) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        bossAt(2);
        bossManager.connectBonus = 1000;
        runIntro();
        stage10::bossBattle(bossManager);
        bossManager.hp = 0;
        // Taken just before the ending call, so that points gained earlier in the battle cannot
        // satisfy the check.
        const std::uint64_t before = statusManager.score;
        stage10::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phasesLeft, 1);
        EXPECT_EQ(countEffects("SPELLGET"), lap2 ? 1 : 2);
        EXPECT_EQ(itemManager.liveItems, 16);
        EXPECT_GT(statusManager.score, before);
    }
}

}  // namespace
