// The battle frame of stage type 12: the phase table of both laps and the overdrive card, the intros, the
// talk guard, the card block with its attempt count, the end test and every kind of phase end.
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "frontend/spellcard_table.h"

namespace {

using namespace savefile;

// Each test sets up one phase with freshPhase and then calls stage12::bossBattle by hand, one call
// for one frame, so the counts in the tests are exact frame counts.
class Stage12Frame : public Stage12Test {
  protected:
    void SetUp() override {
        // The base set-up comes first because h is used straight after it.
        Stage12Test::SetUp();
        h->registerImages(
            {"DUNMARAPIC", "SPELLFRAME", "SCOREITEM", "EXTENDITEM", "BOMBITEM", "EXPLODE", "BOSSBREAK"});
        h->registerSounds({"BBREAK", "BFBREAK", "BEXPLODE", "SPELLGET", "SPELLATTACK", "FAILED"});
    }
    // A boss (or mid-boss) at the start of a phase, standing at (224, 136).
    void freshPhase(bool lap2, const char* kind, int phases) {
        startQuiet(lap2);
        bossAt(phases, 224.0, 136.0, kind);
    }
    // Returns a copy of the live items in pool order. The mid-boss test relies on that order to
    // match items with random draws.
    static std::vector<Item> items() {
        std::vector<Item> out;
        for (int i = 0; i < itemManager.liveItems; ++i) out.push_back(itemManager.items[i]);
        return out;
    }
};

// No card in the table declares a bonus of 777, so finding it after the declaration proves that
// the phase left the field alone.
constexpr std::uint64_t kCarried = 777;  // stands for the spell bonus carried over from the phase before

TEST_F(Stage12Frame, PhaseTableDeclaresEachPhaseOfBothLaps) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        double body, shot;
        std::uint64_t bonus;
        const char* name;
        int record;                                   // -1 for non-spells
        double barX1, barX2, barLength1, barLength2;  // barX1 -1: no bar set in a story play
        int barColour, barMode;
    };
    // The phase counter runs downwards. The boss alternates non-spells on even counters with cards
    // on odd ones, and 99 is the overdrive. Mid-boss phases and boss phase 8 must reset the
    // carried bonus to 0, later non-spells keep it, and cards replace it with their own. The
    // boss's split bar of 250 + 67 has the same total length, 317, as the single one.
    const Case cases[] = {
        {false, "MIDDLE", 3, false, 800, 50, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {false, "MIDDLE", 2, false, 800, 50, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {false, "MIDDLE", 1, false, 1200, 40, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {true, "MIDDLE", 3, false, 800, 50, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {true, "MIDDLE", 2, false, 800, 40, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {true, "MIDDLE", 1, false, 1200, 40, 45, 100, 0, "", -1, 40, 40, 0, 317, 0, 2},
        {false, "BOSS", 8, false, 800, 50, 18.5, 25, 0, "", -1, 106, 40, 250, 67, 1, 1},
        {false, "BOSS", 7, true, 1200, 70, 18.5, 25, 8000000, "律動「チェンジアップビート」", 82, -1, 0, 0, 0,
         0, 2},
        {false, "BOSS", 6, false, 800, 40, 18.5, 25, kCarried, "", -1, 106, 40, 250, 67, 1, 1},
        {false, "BOSS", 5, true, 1200, 70, 18.5, 25, 8400000, "Dunmara「サンダーマシーン」", 83, -1, 0, 0, 0,
         0, 2},
        {false, "BOSS", 4, false, 800, 50, 18.5, 25, kCarried, "", -1, 106, 40, 250, 67, 1, 1},
        {false, "BOSS", 3, true, 1200, 70, 18.5, 25, 8750000, "律符「リズミカルライトニング」", 84, -1, 0, 0,
         0, 0, 2},
        {false, "BOSS", 2, false, 900, 60, 18.5, 25, kCarried, "", -1, 106, 50, 250, 67, 1, 1},
        {false, "BOSS", 1, true, 2000, 70, 18.5, 25, 9000000, "雷符「避雷Mellowfen」", 85, -1, 0, 0, 0, 0, 2},
        {true, "BOSS", 8, false, 900, 50, 18.5, 25, 0, "", -1, 106, 40, 250, 67, 1, 1},
        {true, "BOSS", 7, true, 1200, 70, 18.5, 25, 10000000, "鼓符「激昂のストローク」", 86, -1, 0, 0, 0, 0,
         2},
        {true, "BOSS", 6, false, 800, 40, 18.5, 25, kCarried, "", -1, 106, 40, 250, 67, 1, 1},
        {true, "BOSS", 5, true, 1200, 100, 18.5, 25, 11000000, "「Dunmaraの達人」", 87, -1, 0, 0, 0, 0, 2},
        {true, "BOSS", 4, false, 800, 40, 18.5, 25, kCarried, "", -1, 106, 40, 250, 67, 1, 1},
        {true, "BOSS", 3, true, 1200, 70, 18.5, 25, 10750000, "律符「リズミカルライトニング」", 88, -1, 0, 0,
         0, 0, 2},
        {true, "BOSS", 2, false, 900, 50, 18.5, 25, kCarried, "", -1, 106, 40, 250, 67, 1, 1},
        {true, "BOSS", 1, true, 2000, 70, 18.5, 25, 10400000, "雷符「Caldonaアンチストリーマ」", 89, -1, 0, 0,
         0, 0, 2},
        {true, "BOSS", 99, true, 1000, 99, 18.5, 25, 9999999999ULL, "「Brannicイオニザシオン」", 157, 40, 40,
         0, 317, 1, 2},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, c.kind, c.phases);
        // These three values are marks set before the declaration. A field that still holds its
        // mark afterwards was not written by the phase, which is how barX1 -1 shows that a card
        // set no bar.
        bossManager.spellBonus = kCarried;
        bossManager.spellName = "";
        bossManager.lifeBarX1 = -1;
        stage12::bossBattle(bossManager);
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        // An undeclared phase makes every later check of the row meaningless, so this one stops
        // the test. The text in what names the failing row.
        ASSERT_TRUE(bossManager.phaseDeclared) << what;
        EXPECT_EQ(bossManager.isSpell, c.spell) << what;
        EXPECT_EQ(bossManager.maxHp, c.hp) << what;
        EXPECT_EQ(bossManager.secondsLeft, c.seconds) << what;
        EXPECT_EQ(bossManager.bodyRadius, c.body) << what;
        EXPECT_EQ(bossManager.shotRadius, c.shot) << what;
        EXPECT_EQ(bossManager.spellBonus, c.bonus) << what;
        EXPECT_STREQ(bossManager.spellName, c.spell ? c.name : "") << what;
        EXPECT_EQ(bossManager.lifeBarMode, c.barMode) << what;
        EXPECT_EQ(bossManager.lifeBarX1, c.barX1) << what;
        // In rows with barX1 -1 the remaining bar columns are only fillers and are not compared.
        // The bar mode above is checked for them all the same.
        if (c.barX1 >= 0) {
            EXPECT_EQ(bossManager.lifeBarX2, c.barX2) << what;
            EXPECT_EQ(bossManager.lifeBarY, 20.0) << what;
            EXPECT_EQ(bossManager.lifeBarLength1, c.barLength1) << what;
            EXPECT_EQ(bossManager.lifeBarLength2, c.barLength2) << what;
            EXPECT_EQ(bossManager.lifeBarColour2, c.barColour) << what;
        }
        if (c.spell) {
            // Its attempt counted in the story's record file, at the card's even slot.
            EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 1) << what;
            // Captures are kept in the odd slot next to the attempts: record 82 uses slots 164 and
            // 165. Nothing has been captured yet, so 0 is loaded.
            EXPECT_EQ(bossManager.spellCaptures, 0) << what;
            // The name the spell-card records give the card.
            EXPECT_STREQ(spellCardDeclaredName(c.record), c.name) << what;
            // Exactly one frame and one name are expected, so effects from earlier rows must be
            // gone when a row starts.
            EXPECT_EQ(countEffects("SPELLFRAME"), 1) << what;
            EXPECT_EQ(countEffects("SPELLNAME"), 1) << what;
            const Effect* cut = effectManager.findFirst([](Effect& e) { return e.key == "CUTIN"; });
            // The pointer is null when no cut-in was added, so the test has to stop before the
            // image is read. The overdrive shows the boss's own cut-in picture and the other cards
            // the registered one.
            ASSERT_NE(cut, nullptr) << what;
            EXPECT_EQ(cut->image,
                      c.phases == 99 ? bossManager.cutInImage[0] : pictureManager.getHandle("DUNMARAPIC"))
                << what;
        }
    }
    // Kinds and phase counters without a row do nothing; the overdrive card is not in the lap-1 set.
    struct Idle {
        bool lap2;
        const char* kind;
        int phases;
    };
    for (const Idle& c : {Idle{false, "BOSS", 99}, Idle{true, "BOSS", 9}, Idle{true, "MIDDLE", 4},
                          Idle{false, "MIDDLE1", 3}, Idle{false, "BOSS", 0}}) {
        freshPhase(c.lap2, c.kind, c.phases);
        // Several calls are made so that a declaration or a count that starts a frame late would
        // show up too.
        for (int i = 0; i < 5; ++i) stage12::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << c.kind << " " << c.phases;
        EXPECT_EQ(bossManager.phaseFrame, 0);
        EXPECT_EQ(bossManager.phasesLeft, c.phases);
    }
}

TEST_F(Stage12Frame, IntrosCountFirstForNonSpellsAndAfterTheTestForCards) {
    // Non-spell intros take 60 or 120 calls and hand over with phaseFrame 0. Card intros take one
    // call more, 121 or 181, and hand over with phaseFrame 1, because the count follows the length
    // test there.
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int calls;             // intro calls until the attack step
        int firstAttackFrame;  // phaseFrame the first attack call sees
        double endX, endY;     // where the boss stands when the attack begins
        bool invulnerable;     // after the intro
    };
    // Only 59 of the 90 steps show after 60 frames because the first frame is step 0: 136 + 30 *
    // 59 / 90 is about 155.67, short of the move's goal of 166. The mid-boss's entry works alike:
    // its 120th frame is step 119, which gives 133.2 and not 136.
    const double part = 136.0 + 30.0 * 59.0 / 90.0;  // the 90-frame move cut off after 60 frames
    const Case cases[] = {
        {false, "MIDDLE", 3, 120, 0, 224.0, -200.0 + 336.0 * 119.0 / 120.0, false},
        {false, "MIDDLE", 2, 60, 0, 224.0, 136.0, false},
        {false, "MIDDLE", 1, 60, 0, 224.0, 136.0, true},
        {false, "BOSS", 8, 60, 0, 224.0, 136.0, false},
        {false, "BOSS", 7, 181, 1, 224.0, 180.0, true},
        {false, "BOSS", 6, 60, 0, 224.0, part, false},
        {false, "BOSS", 5, 181, 1, 224.0, 136.0, false},
        {false, "BOSS", 3, 121, 1, 224.0, 136.0, false},
        {false, "BOSS", 1, 181, 1, 224.0, 136.0, false},
        {true, "BOSS", 5, 181, 1, 224.0, -284.0, false},
        {true, "BOSS", 99, 181, 1, 224.0, 136.0, true},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, c.kind, c.phases);
        const std::string what = std::string(c.kind) + " " + std::to_string(c.phases);
        // Intro frames: unhittable, the mid-boss in its wandering pose.
        stage12::bossBattle(bossManager);
        EXPECT_TRUE(bossManager.invulnerable) << what;
        if (std::string(c.kind) == "MIDDLE") {
            EXPECT_EQ(bossManager.spriteMode, 6) << what;
        }
        // The call above was already the first intro frame, so it is added to the count from
        // runIntro.
        const int calls = 1 + runIntro();
        EXPECT_EQ(calls, c.calls) << what;
        EXPECT_EQ(bossManager.phaseFrame, c.firstAttackFrame) << what;
        // A move that the intro cuts short must be stopped as well, otherwise the boss would keep
        // drifting during the attack.
        EXPECT_FALSE(bossManager.moving) << what;
        EXPECT_NEAR(bossManager.x, c.endX, 1e-6) << what;
        EXPECT_NEAR(bossManager.y, c.endY, 1e-6) << what;
        EXPECT_EQ(bossManager.invulnerable, c.invulnerable) << what;
    }
    // The mid-boss's first phase starts from above the field.
    freshPhase(false, "MIDDLE", 3);
    // The odd start height proves that the phase itself places the mid-boss. Step 0 of the entry
    // leaves it exactly at -200.
    bossManager.y = 500.0;
    stage12::bossBattle(bossManager);
    EXPECT_NEAR(bossManager.y, -200.0, 1e-9);
}

TEST_F(Stage12Frame, TalkGuardKeepsTheFirstPhaseUndeclaredAndUnhittable) {
    freshPhase(false, "BOSS", 8);
    talkManager.talking = true;
    // 200 calls outlast the longest intro in these tests, 181, so a guard that merely delayed the
    // intro would fail here.
    for (int i = 0; i < 200; ++i) stage12::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_EQ(bossManager.phasesLeft, 8);  // not ended although its hit points are 0
    talkManager.talking = false;
    stage12::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.phaseDeclared);
    // Declaring and counting happen in the same call, so the counter already stands at 1.
    EXPECT_EQ(bossManager.phaseFrame, 1);
    // Only the first phase waits for a talk.
    freshPhase(false, "BOSS", 6);
    talkManager.talking = true;
    stage12::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.phaseDeclared);
    // The talk flag lives in a shared manager and is put back so that it can't hold up a later
    // phase.
    talkManager.talking = false;
}

TEST_F(Stage12Frame, CardBlockWritesTheAttemptToTheModesFileAndNotInPlayback) {
    struct Case {
        bool practice, replaying;
        const char* file;
        int written;   // the attempt count found there afterwards
        double barX1;  // the card's own bar only in practice
    };
    // Story and practice each raise the count from 4 to 5 in their own file. Playback leaves it at
    // 4, since watching a replay is no new attempt.
    for (const Case& c : {Case{false, false, kSpells, 5, -1}, Case{true, false, kSpellsPractice, 5, 40},
                          Case{false, true, kSpells, 4, -1}}) {
        freshPhase(false, "BOSS", 3);
        // Phase 3 of lap 1 is record 84, so its attempts are in slot 2 * 84 = 168 and its captures
        // in 169.
        saveDataManager.writeInt(c.file, 168, 4);
        saveDataManager.writeInt(c.file, 169, 2);
        statusManager.practice = c.practice;
        statusManager.replaying = c.replaying;
        bossManager.lifeBarX1 = -1;
        stage12::bossBattle(bossManager);
        EXPECT_EQ(h->saveInt(c.file, 168), c.written) << c.file << c.replaying;
        // Captures are loaded in all three modes, playback included, and declaring the card
        // doesn't change them.
        EXPECT_EQ(bossManager.spellCaptures, 2);
        EXPECT_EQ(bossManager.lifeBarX1, c.barX1);
        // Both flags are cleared here because the next row and later tests share this manager.
        statusManager.practice = statusManager.replaying = false;
    }
}

TEST_F(Stage12Frame, PhaseEndsOnNoHitPointsOrOnTheLastFrameOfTheTimeOut) {
    struct Case {
        int hp, seconds;
        double frameInSecond;
        bool ends;
    };
    // Zero or negative hit points end the phase whatever the clock says. With hit points left it
    // takes both 0 seconds and frame 1 of that second; 0 seconds with 2 frames to go, or 1 second
    // with frame 1, still continues.
    for (const Case& c : {Case{0, 30, 40.0, true}, Case{-5, 30, 40.0, true}, Case{1, 0, 1.0, true},
                          Case{1, 0, 2.0, false}, Case{1, 1, 1.0, false}}) {
        freshPhase(false, "BOSS", 4);
        runIntro();
        // Hit points and clock are set only after the intro, because declaring the phase writes
        // its own time and would overwrite them.
        bossManager.hp = c.hp;
        bossManager.secondsLeft = c.seconds;
        bossManager.frameInSecond = c.frameInSecond;
        stage12::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phasesLeft, c.ends ? 3 : 4)
            << c.hp << " " << c.seconds << " " << c.frameInSecond;
    }
    // The survival card ends by its time alone.
    freshPhase(true, "BOSS", 5);
    runIntro();
    // With 0 hit points other phases end on their next attack frame. This card must run on for all
    // 30 calls until the clock is used up.
    bossManager.hp = 0;
    for (int i = 0; i < 30; ++i) stage12::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 5);
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    stage12::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 4);
}

TEST_F(Stage12Frame, NonSpellAndCardEndsCancelTheFieldAndPayTheirItems) {
    // One row for each way a boss phase can end: non-spell, ordinary card, phase 3 with its second
    // SPELLGET, last card, which alone marks the boss as defeated, and overdrive, which drops no
    // score items.
    struct Case {
        bool lap2;
        int phases;
        int scoreItems;   // around the boss
        int spellGets;    // "SPELLGET" effects
        int connectPaid;  // connect bonus payments (1.25 x 1000 each)
        bool defeated;
    };
    const Case cases[] = {
        {false, 8, 0, 0, 1, false}, {false, 7, 16, 1, 1, false}, {false, 3, 16, 2, 2, false},
        {false, 1, 16, 1, 1, true}, {true, 99, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, "BOSS", c.phases);
        runIntro();
        bossManager.connectBonus = 1000;
        // Switched on for every row, but only the overdrive's end is checked for switching it off
        // again.
        playerManager.setInvertSlow(true);
        BulletParams p;
        p.x = 300.0;
        p.y = 300.0;
        shotManager.addBullet(p);
        bossManager.hp = 0;
        // With the spell bonus marked as failed, the score must be exactly 1.25 * 1000 = 1250. Any
        // other payment would show at once.
        bossManager.bonusFailed = true;  // only the connect bonus reaches the score
        statusManager.score = 0;
        // The place and the counter are saved before the call, since ending the phase may change
        // them.
        const double bx = bossManager.x, by = bossManager.y;
        const int phasesBefore = bossManager.phasesLeft;
        stage12::bossBattle(bossManager);
        const std::string what = std::to_string(c.lap2) + " " + std::to_string(c.phases);
        EXPECT_EQ(bossManager.phasesLeft, phasesBefore - 1) << what;
        EXPECT_EQ(shotManager.liveBullets, 0) << what;
        int around = 0;
        for (const Item& it : items()) {
            // Other kinds of item are skipped, so that only the score items are counted and
            // measured against the ring of radius 50.
            if (it.image != pictureManager.getHandle("SCOREITEM")) continue;
            ++around;
            const double d = std::hypot(it.x - bx, it.y - by);
            EXPECT_NEAR(d, 50.0, 1.5) << what;
        }
        EXPECT_EQ(around, c.scoreItems) << what;
        EXPECT_EQ(countEffects("SPELLGET"), c.spellGets) << what;
        EXPECT_EQ(statusManager.score, static_cast<std::uint64_t>(1250 * c.connectPaid)) << what;
        EXPECT_EQ(bossManager.defeated, c.defeated) << what;
        if (c.phases == 99) {
            EXPECT_FALSE(playerManager.invertSlow) << what;
        }
        // Rows other than the overdrive may leave the flag on, so it is cleared by hand before the
        // next one.
        playerManager.setInvertSlow(false);
    }
    // A card captured without a miss: its capture counted at the odd slot (the overdrive's at 315).
    freshPhase(true, "BOSS", 99);
    runIntro();
    // bonusFailed is not set this time, so the end counts as a capture. Record 157 has its
    // captures in slot 2 * 157 + 1 = 315.
    bossManager.hp = 0;
    stage12::bossBattle(bossManager);
    EXPECT_EQ(h->saveInt(kSpells, 315), 1);
}

TEST_F(Stage12Frame, MidBossExplodesAndLeavesItsItemsDrawingYBeforeX) {
    freshPhase(false, "MIDDLE", 1);
    runIntro();
    bossManager.connectBonus = 1000;
    bossManager.hp = 0;
    statusManager.score = 0;
    // The same seed is set again below to replay the draws. This works only while the frame draws
    // nothing from the generator before it places the items.
    seedRandom(31);
    stage12::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 0);
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    // Step 3 in place of 0 keeps the frame from starting another phase for a mid-boss that is
    // gone.
    EXPECT_EQ(bossManager.phaseStep, 3);  // no reset follows
    EXPECT_EQ(statusManager.score, 1250u);
    EXPECT_EQ(countEffects("BEXPLODE"), 1);
    const std::vector<Item> all = items();
    // 40 score items, one life and one bomb. The check has to stop the test, because the lines
    // below index up to 41.
    ASSERT_EQ(all.size(), 42u);
    seedRandom(31);
    for (int i = 0; i < 40; ++i) {
        // The first draw of each pair goes to y and the second to x. Separate statements fix that
        // order; swapping them would change every position.
        const int r1 = randomInt(120);
        const int r2 = randomInt(120);
        EXPECT_EQ(all[i].x, 164 + r2) << i;
        EXPECT_EQ(all[i].y, 180 + r1) << i;
        EXPECT_EQ(all[i].kind, ItemScore);
    }
    EXPECT_EQ(all[40].kind, ItemLife);
    // Life and bomb lie 96 pixels to either side of the boss's x of 224: 320 and 128.
    EXPECT_EQ(all[40].x, 320.0);
    EXPECT_EQ(all[41].kind, ItemBomb);
    EXPECT_EQ(all[41].x, 128.0);
    EXPECT_EQ(all[41].image, pictureManager.getHandle("BOMBITEM"));
    // Its other phases end as non-spells.
    freshPhase(true, "MIDDLE", 2);
    runIntro();
    bossManager.hp = 0;
    stage12::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_TRUE(bossManager.present);
    // Step 0 lets the next call declare the following phase, unlike the 3 that the final explosion
    // leaves.
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_EQ(itemManager.liveItems, 0);
}

}  // namespace
