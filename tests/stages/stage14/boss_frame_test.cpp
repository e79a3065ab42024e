// The battle frame of stage type 14: the phase table of both laps and the overdrive card with their record
// indices, the talk guards (the duo finale's holds its clock at 40 seconds), the mid-boss's exit, and the
// ends that differ from the usual ones.
#include <string>
#include <vector>

#include "fixture.h"
#include "frontend/spellcard_table.h"

namespace {

using namespace savefile;

// Drives stage14::bossBattle, one call standing for one frame, and reads the outcome from the
// shared managers. A test first calls freshPhase to start a play and place the boss with a given
// number of phases left, then sets only the state it needs, calls bossBattle directly or through
// runToAttackFrame, and checks boss, effects, items or save data. That state is global, so values
// a test plants must go in after freshPhase and before the calls under test.
class Stage14Frame : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        // The picture checks compare against handles looked up by these keys, so a picture that a
        // test names has to be registered here first.
        h->registerImages({"ARAKELPIC", "CRAVVETPIC", "SPELLFRAME", "SCOREITEM", "EXTENDITEM", "BOMBITEM",
                           "CRAVVETDOT", "CRAVVETNHDOT", "CRAVVETHDOT", "ARAKELDOT"});
        h->registerSounds({"BBREAK", "SPELLGET", "SPELLATTACK", "FAILED"});
    }
    // phases counts down: BOSS starts at 8 and MIDDLE at 5, and an ended phase lowers the count by
    // one.
    void freshPhase(bool lap2, const char* kind, int phases) {
        startQuiet(lap2);
        bossAt(phases, 224.0, 136.0, kind);
    }
};

// A marker planted in spellBonus before the call. A row that expects it back proves the phase
// leaves the bonus alone, while the opening phases (MIDDLE 5, BOSS 8) must reset it to 0.
constexpr std::uint64_t kCarried = 777;

// One bossBattle call per row must be enough to declare the phase, so the values read are those of
// its first frame.
TEST_F(Stage14Frame, PhaseTableDeclaresEachPhaseOfBothLapsWithItsRecord) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        double body;
        std::uint64_t bonus;
        const char* name;
        // Lap 2 uses the lap 1 index plus 6 for the same phase, for example 98 and 104 for MIDDLE
        // 4; the overdrive card stands apart at 159.
        int record;    // -1 for non-spells
        // The same -1 is planted in lifeBarX1 before the call, so it comes back only if the phase
        // did not write the field.
        double barX1;  // -1: no bar set in a story play
        int barMode;
        const char* cutIn;  // "duo" for the two portraits
    };
    // Between the laps a phase keeps its hit points, seconds, radius, bar and cut-in; only card
    // name, bonus and record differ. A change to one of the shared values therefore touches two
    // rows.
    const Case cases[] = {
        {false, "MIDDLE", 5, false, 900, 40, 45, 0, "", -1, 106, 1, nullptr},
        {false, "MIDDLE", 4, true, 1000, 70, 18.5, 9750000, "生物兵器「培養天然痘」", 98, -1, 2, "ARAKELPIC"},
        {false, "MIDDLE", 3, false, 900, 40, 45, kCarried, "", -1, 106, 1, nullptr},
        {false, "MIDDLE", 2, true, 1000, 70, 18.5, 10000000, "化学兵器「サルファマスタードショット」", 99, -1,
         2, "ARAKELPIC"},
        {true, "MIDDLE", 5, false, 900, 40, 45, 0, "", -1, 106, 1, nullptr},
        {true, "MIDDLE", 4, true, 1000, 70, 18.5, 14750000, "生物兵器「炭疽菌エアロゾル」", 104, -1, 2,
         "ARAKELPIC"},
        {true, "MIDDLE", 3, false, 900, 40, 45, kCarried, "", -1, 106, 1, nullptr},
        {true, "MIDDLE", 2, true, 1000, 70, 18.5, 15000000, "化学兵器「VXビルトインバレット」", 105, -1, 2,
         "ARAKELPIC"},
        {false, "BOSS", 8, false, 900, 40, 18.5, 0, "", -1, 106, 1, nullptr},
        {false, "BOSS", 7, true, 900, 70, 18.5, 12000000, "頭符「空飛ぶ監視カメラ」", 100, -1, 2,
         "CRAVVETPIC"},
        {false, "BOSS", 6, false, 1000, 40, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {false, "BOSS", 5, true, 1500, 70, 18.5, 14000000, "飛頭「マルチプリケイティブカメラ」", 101, -1, 2,
         "CRAVVETPIC"},
        {false, "BOSS", 4, false, 1000, 50, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {false, "BOSS", 3, true, 800, 70, 18.5, 13000000, "警備「デュオガーディアン」", 102, -1, 2, "duo"},
        {false, "BOSS", 2, false, 1000, 40, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {false, "BOSS", 1, true, 1400, 90, 18.5, 13500000, "「二人のSkyhull衛士」", 103, -1, 2, "duo"},
        {true, "BOSS", 8, false, 900, 40, 18.5, 0, "", -1, 106, 1, nullptr},
        {true, "BOSS", 7, true, 900, 70, 18.5, 15000000, "首符「監視カメラ飛来」", 106, -1, 2, "CRAVVETPIC"},
        {true, "BOSS", 6, false, 1000, 40, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {true, "BOSS", 5, true, 1500, 70, 18.5, 17000000, "飛頭「ナインズカメラ」", 107, -1, 2, "CRAVVETPIC"},
        {true, "BOSS", 4, false, 1000, 50, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {true, "BOSS", 3, true, 800, 70, 18.5, 16000000, "警備「巡回と追跡のシナジー」", 108, -1, 2, "duo"},
        {true, "BOSS", 2, false, 1000, 40, 18.5, kCarried, "", -1, 106, 1, nullptr},
        {true, "BOSS", 1, true, 1400, 90, 18.5, 16500000, "「二人のSkyhull衛士」", 109, -1, 2, "duo"},
        {true, "BOSS", 99, true, 1450, 99, 18.5, 9999999999ULL, "「ペアオブアルタエゴイズム」", 159, 40, 2,
         "loaded"},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, c.kind, c.phases);
        // Planted after freshPhase and before the call, so that a difference seen below comes from
        // bossBattle.
        bossManager.spellBonus = kCarried;
        bossManager.spellName = "";
        bossManager.lifeBarX1 = -1;
        stage14::bossBattle(bossManager);
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        ASSERT_TRUE(bossManager.phaseDeclared) << what;
        EXPECT_EQ(bossManager.isSpell, c.spell) << what;
        EXPECT_EQ(bossManager.maxHp, c.hp) << what;
        EXPECT_EQ(bossManager.secondsLeft, c.seconds) << what;
        EXPECT_EQ(bossManager.bodyRadius, c.body) << what;
        EXPECT_EQ(bossManager.shotRadius, 25.0) << what;
        EXPECT_EQ(bossManager.spellBonus, c.bonus) << what;
        EXPECT_STREQ(bossManager.spellName, c.spell ? c.name : "") << what;
        EXPECT_EQ(bossManager.lifeBarMode, c.barMode) << what;
        EXPECT_EQ(bossManager.lifeBarX1, c.barX1) << what;
        // Non-spell rows have record -1, which would index the save data at -2, and no cut-in to
        // read.
        if (!c.spell) continue;
        // A record takes two ints: 98 sits at 196 and 197. Its index occurs in just one row, so
        // the 1 comes from a single declaration, which must leave the second int at 0.
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 1) << what;
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record + 1), 0) << what;
        EXPECT_STREQ(spellCardDeclaredName(c.record), c.name) << what;
        const std::string cut = c.cutIn;
        // Accepts either key, so a card with the wrong kind of cut-in fails on the key check below
        // with a clear message instead of looking like a missing effect.
        const Effect* e =
            effectManager.findFirst([](Effect& x) { return x.key == "CUTIN" || x.key == "CUTINDB"; });
        ASSERT_NE(e, nullptr) << what;
        if (cut == "duo") {
            EXPECT_EQ(e->key, "CUTINDB") << what;
            EXPECT_EQ(e->image, pictureManager.getHandle("ARAKELPIC")) << what;
            // With two portraits the second picture's handle travels in the numeric parameter.
            EXPECT_EQ(e->doubleParam, pictureManager.getHandle("CRAVVETPIC")) << what;
        } else if (cut == "loaded") {
            // The partner's picture is the effect's image, the boss's (loaded first) its parameter.
            EXPECT_EQ(e->key, "CUTINDB") << what;
            EXPECT_EQ(e->image, bossManager.cutInImage[1]) << what;
            EXPECT_EQ(e->doubleParam, bossManager.cutInImage[0]) << what;
            EXPECT_EQ(countEnemies("ARAKELOD"), 1) << what;  // the overdrive brings the partner in every mode
        } else {
            EXPECT_EQ(e->key, "CUTIN") << what;
            EXPECT_EQ(e->image, pictureManager.getHandle(c.cutIn)) << what;
        }
    }
    // Phase values without a row do nothing: 99 in lap 1, 9 to 98.
    for (int phases : {99, 9, 50}) {
        freshPhase(false, "BOSS", phases);
        // A phase with a row declares on its first call, so five calls leave room for a late
        // declaration to show.
        for (int i = 0; i < 5; ++i) stage14::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << phases;
    }
}

TEST_F(Stage14Frame, TalkGuardsKeepTheFirstPhasesUndeclaredAndUnhittable) {
    for (const char* kind : {"MIDDLE", "BOSS"}) {
        freshPhase(false, kind, std::string(kind) == "BOSS" ? 8 : 5);
        talkManager.talking = true;
        // Cleared by hand, so the true expected below must have been set by bossBattle during the
        // talk.
        bossManager.invulnerable = false;
        for (int i = 0; i < 30; ++i) stage14::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << kind;
        EXPECT_TRUE(bossManager.invulnerable) << kind;
        EXPECT_EQ(bossManager.phasesLeft, std::string(kind) == "BOSS" ? 8 : 5)
            << kind;  // no end test at HP 0
        talkManager.talking = false;
        // No delay after the talk: the very next call declares the phase.
        stage14::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.phaseDeclared) << kind;
    }
}

TEST_F(Stage14Frame, DuoTalkHoldsTheClockAt40AndRenamesTheBossAfterIt) {
    freshPhase(false, "BOSS", 4);
    int calls = 0;
    // The cap turns a talk that never starts into a failed count instead of an endless loop.
    while (!talkManager.talking && calls < 200) {
        stage14::bossBattle(bossManager);
        ++calls;
    }
    EXPECT_EQ(calls, 89);  // the talk starts on the intro's 89th frame
    // The clock still shows its full 50 seconds after the 89 frames of the intro.
    EXPECT_EQ(bossManager.secondsLeft, 50);
    EXPECT_STREQ(bossManager.displayName, "Cravvet");
    for (int i = 0; i < 100; ++i) stage14::bossBattle(bossManager);
    // Ten seconds vanish within 100 calls because the talk sets the clock to 40; it is not counted
    // down.
    EXPECT_EQ(bossManager.secondsLeft, 40);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_STREQ(bossManager.displayName, "Cravvet");  // not while the talk runs
    talkManager.talking = false;
    stage14::bossBattle(bossManager);
    // One call after the talk takes the step from 0 straight to 3, and the new name, the end of
    // invulnerability and the standstill come with it.
    EXPECT_EQ(bossManager.phaseStep, 3);
    EXPECT_STREQ(bossManager.displayName, "Cravvet&Arakel");
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_FALSE(bossManager.moving);
}

// The calls add up to the limit: 61 + 2 + 26 = 89 leave her present, and the 90th removes her.
TEST_F(Stage14Frame, MidBossLeavesAfter90FramesWithoutAnEndTest) {
    freshPhase(false, "MIDDLE", 1);
    bossManager.spellBonus = kCarried;
    bossManager.x = 224;
    bossManager.y = 136;
    for (int i = 0; i < 61; ++i) stage14::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_EQ(bossManager.maxHp, 625);
    EXPECT_EQ(bossManager.spellBonus, kCarried);
    EXPECT_EQ(bossManager.x, 224);  // still for 60 frames
    EXPECT_EQ(bossManager.y, 136);
    stage14::bossBattle(bossManager);
    stage14::bossBattle(bossManager);
    EXPECT_GT(bossManager.x, 224);  // then off toward (320, -100)
    EXPECT_LT(bossManager.y, 136);
    // Zero hit points end a card in the tests below; here they must neither cut the exit short nor
    // lower phasesLeft.
    bossManager.hp = 0;
    for (int i = 0; i < 26; ++i) stage14::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.present);
    stage14::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.present);
    // Leaving counts as defeated even though her hit points decided nothing.
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(bossManager.phasesLeft, 1);
}

// Covers both laps and three of the four card numbers; the card with 3 phases left is the one
// expected to give two capture effects.
TEST_F(Stage14Frame, HeadCardsGiveTheBossHerHeadBackAndTheGuardCardPaysTwice) {
    struct Case {
        bool lap2;
        int phases;
        int spellGets;  // the capture effects of the end
    };
    for (const Case& c : {Case{false, 7, 1}, Case{true, 5, 1}, Case{false, 3, 2}, Case{true, 1, 1}}) {
        SCOPED_TRACE(c.phases);
        freshPhase(c.lap2, "BOSS", c.phases);
        // Far enough into the attack for the headless picture to be up; without that check the
        // return to the normal picture would prove nothing.
        runToAttackFrame(62);
        EXPECT_EQ(bossManager.image, pictureManager.getHandle("CRAVVETNHDOT"));
        // Drops the effects of the card's start and attack, so the count covers only what the
        // ending call adds.
        effectManager.clear();
        bossManager.connectBonus = 1000;
        statusManager.score = 0;
        // The next call sees zero hit points and ends the card at once, for example 7 phases left
        // becoming 6.
        bossManager.hp = 0;
        stage14::bossBattle(bossManager);
        EXPECT_EQ(bossManager.image, pictureManager.getHandle("CRAVVETDOT"));
        EXPECT_EQ(countEffects("SPELLGET"), c.spellGets);
        EXPECT_EQ(bossManager.phasesLeft, c.phases - 1);
    }
}

TEST_F(Stage14Frame, MidBossLastCardLeavesALifeAndABombAfterItsScoreRing) {
    freshPhase(false, "MIDDLE", 2);
    runToAttackFrame(5);
    // Emptied so that the drops start at index 0: 0 to 15 are the ring, 16 and 17 the two extras.
    itemManager.clear();
    bossManager.hp = 0;
    stage14::bossBattle(bossManager);
    // Stops the test on a wrong count, since the fixed indices below would then read the wrong
    // items.
    ASSERT_EQ(itemManager.liveItems, 18);
    EXPECT_EQ(itemManager.items[16].kind, ItemLife);
    EXPECT_EQ(itemManager.items[16].x, 128);
    EXPECT_EQ(itemManager.items[17].kind, ItemBomb);
    // The two extras lie 96 to either side of x 224: 128 and 320.
    EXPECT_EQ(itemManager.items[17].x, 320);
}

}  // namespace
