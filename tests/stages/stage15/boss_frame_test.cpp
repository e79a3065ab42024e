// The battle frame of stage type 15: the phase table of both laps and the overdrive card with their records
// (220 to 255, 320 and 321), the talk guard of the first phases, the late declarations of the survival and
// last cards, the survival card's end by time with its life item, and the ship made hittable again at every
// card end.
#include <string>

#include "core/item.h"
#include "fixture.h"
#include "frontend/spellcard_table.h"

namespace {

using namespace savefile;

// The tests put the boss into a chosen phase, call stage15::bossBattle by hand and read the result
// from the global managers. The lap, the boss kind and phasesLeft together select the phase, and
// phasesLeft counts down as phases end. A card's end can be tested only after its intro has run,
// so those tests call runIntro before they set the hit points or the timer to zero.
class Stage15Frame : public Stage15Test {
  protected:
    void SetUp() override {
        Stage15Test::SetUp();
        h->registerImages({"KALVOPIC", "SOLVINEPIC", "SOLVINEPICA", "SPELLFRAME", "SCOREITEM", "EXTENDITEM",
                           "BOMBITEM", "WHITE", "KALVODOT", "SOLVINEDOT"});
        h->registerSounds({"BBREAK", "BFBREAK", "SPELLGET", "SPELLATTACK", "FAILED", "LVUN"});
    }
    void freshPhase(bool lap2, const char* kind, int phases) {
        startQuiet(lap2);
        bossAt(phases, 224.0, 136.0, kind);
    }
    // Runs the battle until the phase is declared (a card: until the card itself is); the calls made.
    static int untilDeclared(bool spell, int limit = 400) {
        // The count includes the declaring call, so 1 means at once and 181 means after 180 calls
        // of waiting. Reaching the limit raises no failure here; the caller has to check the count
        // or the flag.
        int calls = 0;
        while (calls < limit && !(spell ? bossManager.isSpell : bossManager.phaseDeclared)) {
            stage15::bossBattle(bossManager);
            ++calls;
        }
        return calls;
    }
};

// A marker for the bonus left by an earlier phase. Non-spells after the first must leave it alone,
// while the opening phases (5 and 10) must set it to 0.
constexpr std::uint64_t kCarried = 777;

TEST_F(Stage15Frame, PhaseTableDeclaresEachPhaseOfBothLapsWithItsRecord) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        double body;
        std::uint64_t bonus;
        int attempt;  // the attempt index in the card file; -1 for non-spells
        int calls;    // the call that declares (the card itself for a card)
    };
    // Attempt indexes are twice the card number, so 220 belongs to card 110. The two laps have
    // separate records even where the other values agree.
    const Case cases[] = {
        {false, "MIDDLE", 5, false, 950, 80, 18.5, 0, -1, 1},
        {false, "MIDDLE", 4, true, 900, 70, 18.5, 15000000, 220, 1},
        {false, "MIDDLE", 3, false, 950, 40, 45, kCarried, -1, 1},
        {false, "MIDDLE", 2, true, 1050, 70, 18.5, 16500000, 222, 1},
        {false, "MIDDLE", 1, true, 1000, 70, 18.5, 18000000, 224, 181},
        {true, "MIDDLE", 5, false, 950, 80, 18.5, 0, -1, 1},
        {true, "MIDDLE", 4, true, 850, 70, 18.5, 20000000, 238, 1},
        {true, "MIDDLE", 3, false, 950, 40, 45, kCarried, -1, 1},
        {true, "MIDDLE", 2, true, 1050, 70, 18.5, 21500000, 240, 1},
        {true, "MIDDLE", 1, true, 1000, 70, 18.5, 23000000, 242, 181},
        {false, "BOSS", 10, false, 800, 60, 18.5, 0, -1, 1},
        {false, "BOSS", 9, true, 700, 70, 0.0, 20000000, 226, 1},
        {false, "BOSS", 8, false, 1000, 60, 18.5, kCarried, -1, 1},
        {false, "BOSS", 7, true, 1000, 70, 0.0, 22000000, 228, 1},
        {false, "BOSS", 6, false, 600, 60, 18.5, kCarried, -1, 1},
        {false, "BOSS", 5, true, 800, 70, 0.0, 24000000, 230, 1},
        {false, "BOSS", 4, false, 1000, 60, 18.5, kCarried, -1, 1},
        {false, "BOSS", 3, true, 800, 70, 0.0, 26000000, 232, 1},
        {false, "BOSS", 2, true, 9999, 75, 18.5, 40000000, 234, 121},
        {false, "BOSS", 1, true, 3000, 200, 18.5, 50000000, 236, 121},
        {true, "BOSS", 10, false, 1000, 60, 18.5, 0, -1, 1},
        {true, "BOSS", 9, true, 700, 70, 0.0, 25000000, 244, 1},
        {true, "BOSS", 8, false, 1000, 60, 18.5, kCarried, -1, 1},
        {true, "BOSS", 7, true, 1000, 70, 0.0, 27000000, 246, 1},
        {true, "BOSS", 6, false, 600, 60, 18.5, kCarried, -1, 1},
        {true, "BOSS", 5, true, 700, 70, 0.0, 29000000, 248, 1},
        {true, "BOSS", 4, false, 1000, 60, 18.5, kCarried, -1, 1},
        {true, "BOSS", 3, true, 800, 70, 0.0, 31000000, 250, 1},
        {true, "BOSS", 2, true, 9999, 75, 18.5, 80000000, 252, 121},
        {true, "BOSS", 1, true, 3000, 200, 18.5, 100000000, 254, 121},
        {true, "BOSS", 99, true, 3000, 99, 18.5, 9999999999ULL, 320, 1},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, c.kind, c.phases);
        // Set after the setup and before the first battle call, so that whatever the bonus holds
        // afterwards is the work of the phase's declaration.
        bossManager.spellBonus = kCarried;
        bossManager.spellName = "";
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        EXPECT_EQ(untilDeclared(c.spell), c.calls) << what;
        // Stops the test if nothing was declared, since the values below would then not belong to
        // this phase.
        ASSERT_TRUE(bossManager.phaseDeclared) << what;
        EXPECT_EQ(bossManager.maxHp, c.hp) << what;
        EXPECT_EQ(bossManager.secondsLeft, c.seconds) << what;
        EXPECT_EQ(bossManager.bodyRadius, c.body) << what;
        EXPECT_EQ(bossManager.shotRadius, 25.0) << what;
        EXPECT_EQ(bossManager.spellBonus, c.bonus) << what;
        // Non-spells have -1 as their attempt index, which must never reach the card file.
        if (!c.spell) continue;
        EXPECT_EQ(h->saveInt(kSpells, c.attempt), 1) << what;
        // The second slot of the card's pair must still be 0, as the card has only been declared
        // and not yet played to its end.
        EXPECT_EQ(h->saveInt(kSpells, c.attempt + 1), 0) << what;
        EXPECT_STREQ(spellCardDeclaredName(c.attempt / 2), bossManager.spellName) << what;
    }
    // Phase values without a row do nothing: 99 in lap 1, 0 after the last phase.
    for (int phases : {99, 0}) {
        freshPhase(false, "BOSS", phases);
        // Five calls are enough: in lap 2, phase value 99 declares on its first call.
        for (int i = 0; i < 5; ++i) stage15::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << phases;
    }
}

TEST_F(Stage15Frame, TalkHoldsTheMidBossAtFullBarAndTimerUntouchable) {
    freshPhase(false, "MIDDLE", 5);
    talkManager.talking = true;
    // Nearly empty hit points and a spent timer show that the battle refills both while the talk
    // runs and does not end the phase. Without the talk this phase would be declared on the first
    // call.
    bossManager.hp = 3;
    bossManager.secondsLeft = 0;
    for (int i = 0; i < 30; ++i) stage15::bossBattle(bossManager);
    EXPECT_EQ(bossManager.hp, 950);
    EXPECT_EQ(bossManager.secondsLeft, 80);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phasesLeft, 5);
}

TEST_F(Stage15Frame, LateCardsHoldTheirTimerThroughTheIntroAndDeclareSoonerInPractice) {
    freshPhase(false, "BOSS", 2);
    // The 120 calls here and the one below make the 121 of the phase table. Meanwhile the boss
    // moves from y 136 to 240 and must arrive before the card is declared.
    for (int i = 0; i < 120; ++i) {
        stage15::bossBattle(bossManager);
        ASSERT_EQ(bossManager.secondsLeft, 75) << i;
        ASSERT_FALSE(bossManager.isSpell) << i;
    }
    EXPECT_EQ(bossManager.x, 224);
    EXPECT_EQ(bossManager.y, 240);
    stage15::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_TRUE(bossManager.bonusFrozen);
    EXPECT_EQ(runIntro(), 179);

    freshPhase(false, "MIDDLE", 1);
    // Set after the setup and before the first battle call. Practice shortens the wait from 180
    // calls to 30, so the card comes on call 31 and not 181.
    statusManager.practice = true;
    EXPECT_EQ(untilDeclared(true), 31);
    EXPECT_EQ(bossManager.maxHp, 1000);
    // The manager is global, so the flag would otherwise outlive this test.
    statusManager.practice = false;
}

TEST_F(Stage15Frame, SurvivalCardEndsByTimeAloneWithScoreItemsAndALifeAtTheCentre) {
    freshPhase(true, "BOSS", 2);
    runIntro();
    // Emptied so that the count below covers only what the card's end drops.
    itemManager.clear();
    // Cleared by hand, so that finding it true at the end proves that the battle set it back.
    playerManager.hittable = false;
    bossManager.hp = 0;
    stage15::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 2) << "hit points never end the survival card";
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    stage15::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    // The life item comes last, at index 16 behind 16 others. The assertion stops the test before
    // items[16] is read if the count is wrong.
    ASSERT_EQ(itemManager.liveItems, 17);
    EXPECT_EQ(itemManager.items[16].kind, ItemLife);
    EXPECT_EQ(itemManager.items[16].x, 224);
    EXPECT_EQ(itemManager.items[16].y, 240);
    EXPECT_FALSE(bossManager.isSpell);
    EXPECT_TRUE(playerManager.hittable);
}

TEST_F(Stage15Frame, EveryCardEndMakesTheShipHittableAgain) {
    // One card that is declared on the first call and one that waits until call 121, so both ways
    // of starting a card are covered.
    for (int phases : {9, 1}) {
        freshPhase(false, "BOSS", phases);
        runIntro();
        playerManager.hittable = false;
        effectManager.clear();
        bossManager.hp = 0;
        stage15::bossBattle(bossManager);
        EXPECT_TRUE(playerManager.hittable) << phases;
    }
}

TEST_F(Stage15Frame, LastCardOfTheMidBossLeavesALifeItemAt224By180) {
    freshPhase(false, "MIDDLE", 1);
    runIntro();
    itemManager.clear();
    bossManager.hp = 0;
    stage15::bossBattle(bossManager);
    // The card was started with one phase left, so its end is the end of the whole fight and not a
    // step to another phase.
    EXPECT_TRUE(bossManager.defeated);
    ASSERT_EQ(itemManager.liveItems, 17);
    EXPECT_EQ(itemManager.items[16].kind, ItemLife);
    EXPECT_EQ(itemManager.items[16].x, 224);
    EXPECT_EQ(itemManager.items[16].y, 180);
}

}  // namespace
