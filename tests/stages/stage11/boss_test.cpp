// Stage type 11's boss battle: the phase tables of both laps as declared, the mid-boss's waiting step before
// its last card, the first volleys of the attack programs, the charges at attack frame 240, the second clear
// after the soldering-press card and the overdrive card's late vulnerability.
#include <string>
#include <vector>

#include "stages/stage11/fixture.h"

namespace {

using Stage11Boss = Stage11Test;

// One expected phase of the battle. The table test starts the boss in this phase on the given lap,
// runs the intro and compares the boss manager with the row. A null card marks a non-spell, which
// has no attempts slot and gets its bonus checked by a separate rule.
struct Row {
    bool lap2;
    const char* kind;
    int phase;
    int hp, seconds;
    std::uint64_t bonus;  // 0 for the non-spells (checked apart)
    const char* card;
    int record;  // attempts slot; -1 none
    double body;
    int introCalls;  // calls until the attack begins, from the phase's first call
};

TEST_F(Stage11Boss, PhaseTablesOfBothLapsDeclareTheirRows) {
    const Row rows[] = {
        {false, "MIDDLE", 3, 700, 40, 0, nullptr, -1, 45, 30},
        {false, "MIDDLE", 2, 800, 70, 8000000, "逃符「ストレイラビッツ」", 140, 18.5, 181},
        {false, "MIDDLE", 1, 800, 70, 8200000, "兎符「野生の白兎」", 142, 18.5, 180 + 180},
        {false, "BOSS", 8, 700, 40, 0, nullptr, -1, 18.5, 60},
        {false, "BOSS", 7, 900, 70, 8400000, "兵器「二値論理爆弾」", 144, 18.5, 181},
        {false, "BOSS", 6, 700, 40, 0, nullptr, -1, 18.5, 90},
        {false, "BOSS", 5, 1100, 70, 8600000, "工具「ハラハラのこぎり」", 146, 18.5, 181},
        {false, "BOSS", 4, 700, 40, 0, nullptr, -1, 18.5, 90},
        {false, "BOSS", 3, 1100, 70, 8800000, "工具「弾幕接着熱鏝」", 148, 18.5, 181},
        {false, "BOSS", 2, 800, 40, 0, nullptr, -1, 18.5, 90},
        {false, "BOSS", 1, 1200, 70, 9000000, "暈符「エクステンシブフィルタ」", 150, 18.5, 181},
        {true, "MIDDLE", 3, 1000, 40, 0, nullptr, -1, 45, 30},
        {true, "MIDDLE", 2, 800, 70, 10000000, "逃符「ストレイラビッツ」", 152, 18.5, 181},
        {true, "MIDDLE", 1, 800, 70, 8200000, "兎符「ワイルドラビットカーペット」", 154, 18.5, 180 + 180},
        {true, "BOSS", 8, 700, 40, 0, nullptr, -1, 18.5, 60},
        {true, "BOSS", 7, 900, 70, 10400000, "兵器「カラフルロジックボム」", 156, 18.5, 181},
        {true, "BOSS", 6, 700, 40, 0, nullptr, -1, 18.5, 90},
        {true, "BOSS", 5, 1100, 70, 10600000, "工具「ハラハラのこぎり」", 158, 18.5, 181},
        {true, "BOSS", 4, 700, 40, 0, nullptr, -1, 18.5, 90},
        {true, "BOSS", 3, 1100, 70, 10800000, "熱符「ソルダリングアイロン」", 160, 18.5, 181},
        {true, "BOSS", 2, 800, 40, 0, nullptr, -1, 18.5, 90},
        {true, "BOSS", 1, 1000, 70, 11000000, "暈符「エクステンシブフィルタ」", 162, 18.5, 181},
        {true, "BOSS", 99, 1000, 99, 9999999999ULL, "「オブストラクションフィルタ」", 312, 18.5, 181},
    };
    // Each row starts its own quiet stage on its own lap, so the rows don't depend on their order
    // and a new one can go anywhere.
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.lap2 ? "lap 2 " : "lap 1 ") << r.kind << " " << r.phase);
        startQuiet(r.lap2);
        bossAt(r.phase, 224.0, 136.0, r.kind);
        // A marker value that no row declares: afterwards 0 means the phase reset the bonus, 1234
        // that it left it alone, and anything else that a card set it.
        bossManager.spellBonus = 1234;
        // Read before the intro, since declaring the card is what counts the attempt. Rows without
        // a slot read slot 0 to avoid the index -1, and their value goes unused.
        const int before = h->saveInt(savefile::kSpells, r.record < 0 ? 0 : r.record);
        const int calls = runIntro();
        EXPECT_EQ(calls, r.introCalls);
        // Step 3 is where the attack runs, so the intro has to end there in every phase.
        EXPECT_EQ(bossManager.phaseStep, 3);
        EXPECT_EQ(bossManager.maxHp, r.hp);
        EXPECT_EQ(bossManager.secondsLeft, r.seconds);
        EXPECT_EQ(bossManager.isSpell, r.card != nullptr);
        EXPECT_EQ(bossManager.bodyRadius, r.body);
        EXPECT_EQ(bossManager.shotRadius, 25.0);
        if (r.card) {
            EXPECT_EQ(bossManager.spellBonus, r.bonus);
            EXPECT_STREQ(bossManager.getSpellName(), r.card);
            EXPECT_EQ(h->saveInt(savefile::kSpells, r.record), before + 1);
            EXPECT_EQ(bossManager.phaseFrame, 1);  // a card's first attack frame sees 1
        } else {
            // The first non-spell of a block starts from 0, the later ones pass the bonus on unchanged.
            const bool first = r.phase == 3 || r.phase == 8;
            EXPECT_EQ(bossManager.spellBonus, first ? 0u : 1234u);
            EXPECT_EQ(bossManager.phaseFrame, 0);
            EXPECT_EQ(bossManager.lifeBarX1, 106.0);
        }
    }
}

TEST_F(Stage11Boss, MidBossWaitsBeforeItsLastCardWithAFullBarOf750) {
    // The wait is 180 calls in the story and 30 in practice; the rest of the sequence is shared
    // until the card is declared.
    for (bool practice : {false, true}) {
        SCOPED_TRACE(practice);
        startQuiet();
        statusManager.practice = practice;
        bossAt(1, 224.0, 136.0, "MIDDLE");
        // Zeroed so that the 70 seconds checked below must come from the waiting step itself.
        bossManager.secondsLeft = 0;
        const double x = bossManager.x;
        stage11::bossBattle(bossManager);
        EXPECT_EQ(bossManager.secondsLeft, 70);
        // The bar holds 750 only during the wait. Declaring the card replaces it with the 800 of
        // the phase table.
        EXPECT_EQ(bossManager.maxHp, 750);
        EXPECT_EQ(bossManager.hp, 750);
        EXPECT_FALSE(bossManager.phaseDeclared);
        EXPECT_TRUE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
        const int wait = practice ? 30 : 180;
        // Starts at 1 because the call above was already the first of the wait.
        for (int i = 1; i < wait; ++i) stage11::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.x, x);       // it waits where it stands
        stage11::bossBattle(bossManager);  // the wait ends and the card is declared in the same call
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 800);
        // One call after the declaration the boss has either changed its x or is flagged as moving
        // in practice, and neither in the story.
        stage11::bossBattle(bossManager);
        // Only in practice does the boss move in during the intro.
        EXPECT_EQ(bossManager.x != x || bossManager.moving, practice);
        // The practice flag is global and would otherwise carry over into later tests.
        statusManager.practice = false;
    }
}

TEST_F(Stage11Boss, MidBossFirstVolleys) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        // The non-spell: nothing at 120, the first rings at 125, long warps before short ones.
        startQuiet(lap2);
        bossAt(3, 224.0, 136.0, "MIDDLE");
        runIntro();
        // Reads the pool after frame 120 has been handled, when the volley must not have come yet.
        runToAttackFrame(121);
        EXPECT_EQ(shotManager.liveBullets, 0);
        runToAttackFrame(126);
        // Lap 2 doubles both kinds, 5 and 10 becoming 10 and 20. Bullet 0 being a long warp shows
        // that those are added first.
        EXPECT_EQ(countKind("WARPL"), lap2 ? 10 : 5);
        EXPECT_EQ(countKind("WARPS"), lap2 ? 20 : 10);
        EXPECT_EQ(bullet(0).kind, "WARPL");
        EXPECT_NEAR(bullet(0).angularVelocity, 6.0 * kDegToRad, 1e-12);
        const double dx = bullet(0).x - bossManager.x, dy = bullet(0).y - bossManager.y;
        // Compares squares to avoid the root. The bullets start 45 pixels from the boss, the same
        // length as the body radius this phase declares.
        EXPECT_NEAR(dx * dx + dy * dy, 45.0 * 45.0, 1e-6);

        // The weaving rabbits: two fans of five at 120, speeds 2 and 4, the second turned 36 degrees.
        startQuiet(lap2);
        bossAt(2, 224.0, 136.0, "MIDDLE");
        runIntro();
        runToAttackFrame(121);
        ASSERT_EQ(countKind("STRAY"), 10);
        EXPECT_EQ(bullet(0).speed, 2.0);
        // The fans are added one after the other, five bullets each, so index 5 is the first of
        // the second fan and pairs with index 0.
        EXPECT_EQ(bullet(5).speed, 4.0);
        EXPECT_NEAR(bullet(5).angle - bullet(0).angle, 36.0 * kDegToRad, 1e-9);
        EXPECT_EQ(bullet(5).intParam, 1);

        // The hopping rabbits: at 150 a line of eight from the left (lap 2: six from each side).
        startQuiet(lap2);
        bossAt(1, 224.0, 136.0, "MIDDLE");
        runIntro();
        runToAttackFrame(151);
        ASSERT_EQ(countKind("JUMP"), lap2 ? 12 : 8);
        EXPECT_EQ(bullet(0).x, 0.0);
        if (!lap2) {
            // The eight bullets of lap 1 stand in one column, so neighbours in the pool are
            // neighbours on the field, 64 apart.
            EXPECT_EQ(bullet(1).y - bullet(0).y, 64.0);
        }
        if (lap2) {
            // Lap 2 adds the sides in turn: index 0 at the left edge, 1 at the right edge and 2 at
            // the left again, which is why the 80 pixel gap is measured between 0 and 2.
            EXPECT_EQ(bullet(1).x, 448.0);
            EXPECT_EQ(bullet(2).y - bullet(0).y, 80.0);
        }
        EXPECT_GE(bullet(0).y, 48.0);
        // The first height is only bounded, and the range is exactly one gap: 48 + 64 = 112 in lap
        // 1 and 48 + 80 = 128 in lap 2.
        EXPECT_LE(bullet(0).y, lap2 ? 128.0 : 112.0);
    }
}

TEST_F(Stage11Boss, BossFirstVolleysAndTracks) {
    // One attack program at a chosen frame, with the bullets of one kind and the effects of one
    // key expected by then. A count of 0 means the bullets aren't checked, not that there must be
    // none.
    struct Case {
        bool lap2;
        int phase;
        int frame;  // the attack frame after which the pool is read
        const char* kind;
        int count;
        const char* track;
        int tracks;
    };
    const Case cases[] = {
        {false, 8, 121, "SAW1", 5, "SAWFRAME1", 5},
        {true, 8, 121, "SAW1", 15, "SAWFRAME1", 15},
        {true, 7, 361, "COLOR", 0, "COLORFULY", 1},
        {false, 6, 121, "SAW2", 10, "SAWFRAME2", 10},
        {true, 6, 121, "SAW2", 40, "SAWFRAME2", 40},
        {false, 4, 121, "SAW3", 10, "SAWFRAME3", 5},
        {true, 4, 121, "SAW3", 20, "SAWFRAME3", 5},
        {false, 4, 121, "SAW4", 2, "SAWFRAME4", 2},
        {true, 4, 121, "SAW4", 4, "SAWFRAME4", 2},
        {false, 2, 121, "SAW5", 15, "SAWFRAME5", 15},
        {true, 2, 121, "SAW5", 28, "SAWFRAME5", 28},
        {false, 7, 302, "COLOR", 90 + 3 * 12, "COLORFULT", 0},
        {false, 5, 122, "NORMAL", 0, "NOKOGIRI", 1},
        {false, 3, 301, "MELT", 0, "HOTPRESS", 1},
        {true, 3, 421, "MELT", 0, "HOTPRESS", 3},
        {false, 1, 361, "NORMAL", 0, "EXTEND", 1},
        {true, 99, 361, "NORMAL", 0, "EXTENDANDROTA", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.lap2 ? "lap 2 " : "lap 1 ") << c.phase << " " << c.kind);
        startQuiet(c.lap2);
        bossAt(c.phase, 224.0, 166.0);
        runIntro();
        runToAttackFrame(c.frame);
        // Rows with count 0 are there for their track effect alone.
        if (c.count > 0) {
            EXPECT_EQ(countKind(c.kind), c.count);
        }
        // Unlike the bullets, the tracks are compared in every row, even for 0. SAW1, SAW2 and
        // SAW5 have one track per bullet, but SAW3 keeps 5 tracks for 10 bullets in lap 1 and for
        // 20 in lap 2.
        EXPECT_EQ(countEffects(c.track), c.tracks);
        for (int i = 0; i < shotManager.liveBullets; ++i) {
            const Bullet& b = bullet(i);
            // Checks each saw in the pool whatever kind the row names, so the phase 4 rows cover
            // SAW3 and SAW4 together.
            if (!b.kind.view().starts_with("SAW")) continue;
            // Saws must survive bullet clears and may leave the field without being removed, so
            // both flags have to be set when they are added.
            EXPECT_TRUE(b.uncancellable);
            EXPECT_FALSE(b.killOffscreen);
            EXPECT_EQ(b.hitRadius, 20.0);
        }
    }
}

TEST_F(Stage11Boss, ChargesAtAttackFrame240) {
    // The charge flags and the pose expected right after attack frame 240 has been handled.
    struct Case {
        int phase;
        bool longCharge, shortCharge;
        int pose;
    };
    const Case cases[] = {{7, false, true, 0}, {5, false, true, 0}, {1, false, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        startQuiet();
        bossAt(c.phase);
        runIntro();
        EXPECT_EQ(bossManager.spriteMode, 0);
        // Stops with frame 240 still to come, so the next single call is the one that sets the
        // charge. Checking the flag on both sides pins the exact frame.
        runToAttackFrame(240);
        EXPECT_FALSE(bossManager.chargeShort);
        stage11::bossBattle(bossManager);
        EXPECT_EQ(bossManager.chargeShort, c.shortCharge);
        EXPECT_EQ(bossManager.chargeLong, c.longCharge);
        // Only phase 1 changes the pose, to 4; the other two stay at the 0 seen after the intro.
        EXPECT_EQ(bossManager.spriteMode, c.pose);
    }
}

TEST_F(Stage11Boss, PressCardEndsWithASecondClearOfTheBakedBullets) {
    startQuiet();
    bossAt(3);
    runIntro();
    runToAttackFrame(130);
    // Marked uncancellable, so the empty pool expected below proves that the end of this card
    // removes even such bullets.
    shotManager.addBullet({.uncancellable = true, .x = 100, .y = 100, .kind = "MELT"});
    // With no health left, the next call ends the phase and does all that is checked below at
    // once.
    bossManager.hp = 0;
    stage11::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 2);
    EXPECT_EQ(shotManager.liveBullets, 0);
    // Two of these effects from one call show that the clear ran twice.
    EXPECT_EQ(countEffects("SPELLGET"), 2);
    // Step and frame are back at 0, so phase 2 starts its own intro from the beginning.
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_EQ(bossManager.phaseFrame, 0);
}

TEST_F(Stage11Boss, OverdriveCannotBeHurtBeforeAttackFrame120) {
    startQuiet(true);
    bossAt(99);
    runIntro();
    EXPECT_TRUE(bossManager.invulnerable);
    // Stops just before frame 120 is handled, where the boss must still be protected although the
    // attack has begun.
    runToAttackFrame(120);
    EXPECT_TRUE(bossManager.invulnerable);
    stage11::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.invulnerable);
    // The call that ends the protection also fires the first 48 bullets.
    EXPECT_EQ(shotManager.liveBullets, 48);
}

TEST_F(Stage11Boss, GiantSawCardDragsOnlyAFreePlayer) {
    startQuiet();
    bossAt(5);
    runIntro();
    runToAttackFrame(301);
    // Set by hand so that the drag shows as exactly one pixel per call, 300 to 301.
    playerManager.y = 300.0;
    stage11::bossBattle(bossManager);
    EXPECT_EQ(playerManager.y, 301.0);
    // Pointers to members let one loop try the four flags in turn. Each must stop the drag by
    // itself, and y staying at 301 throughout shows that no call slipped through.
    for (bool PlayerManager::*flag :
         {&PlayerManager::dying, &PlayerManager::hit, &PlayerManager::bombing, &PlayerManager::invincible}) {
        playerManager.*flag = true;
        stage11::bossBattle(bossManager);
        EXPECT_EQ(playerManager.y, 301.0);
        // Cleared before the next round, or that flag would be tested together with this one.
        playerManager.*flag = false;
    }
}

}  // namespace
