// Pellam's battle: the phase table of both laps and the practice-only card (declarations, records 412 to
// 433, entries, the waiting final cards, sets), the first volley of every phase, the float of the
// non-spells, the stone-block card's timings, and the practice-only card's provisional start and its end.
#include <cmath>
#include <vector>

#include "core/status.h"
#include "fixture.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"

namespace {

// Plays the battle call by call and checks each phase from its declaration to its end. A test
// calls fresh for a lap and phase, runs the entry with runIntro, moves to an attack frame with
// runToAttackFrame, and then makes single runBoss calls. The frame reached by runToAttackFrame has
// not been played yet: the next runBoss plays it. State is shared through the global managers, so
// fresh clears bullets and effects between cases. The rows of kRows serve both the test of how
// phases begin and the test of how cards end.
class Stage21Boss : public Stage21Test {
  protected:
    void SetUp() override {
        Stage21Test::SetUp();
        startStones();
        h->registerSounds({"BLASER", "BELL", "WATER", "SPELLATTACK"});
        h->registerImages({"OODAMAY",   "OODAMAPU", "FIREB",   "TYUUDANO", "TYUUDANPI",
                           "TYUUDANB",  "TYUUDANR", "OODAMAB", "OODAMAR",  "ONPR",
                           "ONPB",      "ONPG",     "ONPY",    "ONPPU",    "KYUPI",
                           "MIZUDANLB", "BLASERLB", "BLASERG", "HLASERDB", "PELLAMPIC"});
    }
    // The boss at (224, -100), as spawned, with `phases` left in the lap, no connect bonus carried.
    void fresh(bool lap2, int phases) {
        stageManager.lap2 = lap2;
        bossAt(phases, 224.0, -100.0);
        bossManager.connectBonus = 0;
        shotManager.clear();
        effectManager.clear();
    }
    // The stone blocks are effects and not enemies, so they are counted by effect key.
    static int blocks(const char* key) { return countEffects(key); }
};

// What one phase must show when it is declared, when its entry ends and after its first attack
// frame.
struct Row {
    bool lap2;
    // The phase is the number of phases left, so it counts down to 1. Sets count from 1 while
    // bcSet counts from 0, so a set's number is also the index of the next set's team.
    int phase, set;
    bool spell;
    int hp, seconds;
    const char* name;
    int attempts;    // Spells.svd index (captures at + 1); -1 for a non-spell
    double x, y;     // where the entry ends
    int introCalls;  // battle calls up to and including the one that begins the attack
    int pose;        // after the first attack frame
    bool touchable;  // after the first attack frame
};

// In each lap phases 9, 7, 5 and 3 are non-spells, each followed by its card, and phase 1 is a
// card that follows the card of phase 2 directly. Save indices go up by 2 from card to card, since
// each holds attempts and then captures: 412 and 413 for the first, 430 and 431 for the last.
const Row kRows[] = {
    {false, 9, 1, false, 800, 60, "", -1, 224, 166, 180, 0, false},
    {false, 8, 1, true, 1000, 70, "騒霊「洋館訪問者への洗礼」", 412, 224, 180, 181, 4, false},
    {false, 7, 2, false, 800, 60, "", -1, 224, 166, 90, 0, false},
    {false, 6, 2, true, 1400, 70, "鳥符「トゥインクルフロック」", 414, 224, 106, 181, 0, false},
    {false, 5, 3, false, 800, 60, "", -1, 224, 166, 90, 0, false},
    {false, 4, 3, true, 1300, 70, "家鳴「フィジカルラップサウンド」", 416, 224, 136, 181, 4, true},
    {false, 3, 4, false, 800, 60, "", -1, 224, 166, 90, 0, false},
    {false, 2, 4, true, 1500, 90, "霊踊「クイックシルバーステップ」", 418, 224, 136, 181, 3, false},
    {false, 1, 5, true, 3000, 256, "「幻想の大怪鳥ルフ」", 420, 224, 166, 360, 4, false},
    {true, 9, 1, false, 800, 60, "", -1, 224, 240, 180, 0, false},
    {true, 8, 1, true, 1000, 70, "投符「オーバーキル・ポルターガイスト」", 422, 224, 180, 181, 0, false},
    {true, 7, 2, false, 800, 60, "", -1, 224, 240, 90, 0, false},
    {true, 6, 2, true, 1500, 70, "化身「Zephraneアグリゲーター」", 424, 224, 106, 181, 0, false},
    {true, 5, 3, false, 800, 60, "", -1, 224, 240, 90, 0, false},
    {true, 4, 3, true, 1300, 70, "鳴符「少女の霊に捧ぐ歌声」", 426, 224, 106, 181, 4, true},
    {true, 3, 4, false, 800, 60, "", -1, 224, 240, 90, 0, false},
    {true, 2, 4, true, 1500, 90, "霊踊「クイックシルバーダンス」", 428, 224, 240, 181, 3, true},
    {true, 1, 5, true, 3000, 256, "「伝説の巨大怪鳥Talvarre」", 430, 224, 136, 360, 4, false},
};

TEST_F(Stage21Boss, EveryRowDeclaresEntersAndBeginsItsAttackAsTheTableGivesIt) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        // An unmistakable value: a card must take its bonus from the challenge score, while a
        // non-spell must show the carried bonus.
        bossManager.challengeScore = 123456789;
        const bool waits = r.phase == 1;
        // A final card waits 180 calls and is declared by the 181st; other phases are declared by
        // their first call.
        const int declaredAt = declarePhase();
        EXPECT_EQ(declaredAt, waits ? 181 : 1);
        // A card keeps the bar of the non-spell before it in a challenge; the final cards set theirs while
        // they wait.
        expectDeclared({r.spell, r.hp, r.seconds, r.spell ? 123456789u : kCarriedBonus, r.name, r.attempts,
                        !r.spell ? 106.0
                        : waits  ? 40.0
                                 : -1.0,
                        r.spell ? 2 : 1});
        EXPECT_TRUE(bossManager.invulnerable);
        // Both parts count towards introCalls. An ordinary card takes 1 + 180 = 181 calls, a final
        // card 181 + 179 = 360.
        const int calls = declaredAt + runIntro();
        EXPECT_EQ(calls, r.introCalls);
        EXPECT_NEAR(bossManager.x, r.x, 1e-6);
        EXPECT_NEAR(bossManager.y, r.y, 4.0);  // the move's last call leaves it a step short
        // A card begins its attack at frame 1 and a non-spell at frame 0.
        EXPECT_EQ(bossManager.phaseFrame, r.spell ? 1 : 0);
        runBoss();
        EXPECT_EQ(bossManager.spriteMode, r.pose);
        // The condition covers both the spell flag and the phase: cards other than phase 2 set the
        // long charge, while phase 2 and the non-spells set the short one.
        EXPECT_EQ(r.spell && r.phase != 2 ? bossManager.chargeLong : bossManager.chargeShort, true);
        EXPECT_EQ(bossManager.invulnerable, !r.touchable);
    }
}

TEST_F(Stage21Boss, TheFinalCardsWaitUndeclaredWithTheirTimerHeldWhereTheLastCardLeftTheBoss) {
    for (const bool lap : {false, true}) {
        fresh(lap, 1);
        // A position that no entry ends at, so that any move during the wait would show.
        bossManager.x = 300.0;
        bossManager.y = 200.0;
        for (int i = 0; i < 180; ++i) {
            runBoss();
            ASSERT_FALSE(bossManager.phaseDeclared) << i;
        }
        // While the card waits, the bar shows 750 of 750; the real 3000 comes with the
        // declaration.
        EXPECT_EQ(bossManager.hp, 750);
        EXPECT_EQ(bossManager.maxHp, 750);
        EXPECT_EQ(bossManager.secondsLeft, 256);
        // Together with the full 256 seconds this shows that the clock has not run during the 180
        // calls.
        EXPECT_EQ(bossManager.frameInSecond, 0.0);
        EXPECT_TRUE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.x, 300.0);
        EXPECT_EQ(bossManager.y, 200.0);
        runBoss();  // the 181st call declares, and the entry begins
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.maxHp, 3000);
        EXPECT_EQ(bossManager.secondsLeft, 256);
        runBoss();
        // The declaring call is followed by the entry's movement, so one call later the boss has
        // left the height it waited at.
        EXPECT_NE(bossManager.y, 200.0);
    }
}

TEST_F(Stage21Boss, CardEndsHandTheShipToTheNextSetsTeamAndTheFinalCardEndsTheBattle) {
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = 10 + k;  // marks, not teams: read back by index
    for (const Row& r : kRows) {
        if (!r.spell) continue;
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        runIntro();
        // Zero hit points are enough to end a card right after its entry; the next call carries
        // out the end.
        bossManager.hp = 0;
        runBoss();
        if (r.phase == 1) {
            EXPECT_TRUE(bossManager.defeated);
            EXPECT_FALSE(bossManager.present);
            EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
        } else {
            EXPECT_EQ(bossManager.phasesLeft, r.phase - 1);
            // The parameter is the mark of the next team. Phase 8 is set 1, so it reads bcSet[1]
            // and gives 11; phase 2 is set 4 and gives 14.
            EXPECT_EQ(effectParams("PLAYERCHANGE"), std::vector<double>{10.0 + r.set});
        }
        // Exactly one capture is expected because every card row has a save index of its own.
        EXPECT_EQ(h->saveInt(savefile::kSpells, r.attempts + 1), 1);  // captured
    }
}

// One phase and the attack frame on which its first shot must appear. Phase 99 is the
// practice-only card.
struct FirstVolley {
    bool lap2;
    int phase;
    int frame;  // the attack frame whose call adds the first bullets or lasers
};

TEST_F(Stage21Boss, EveryPhaseFiresItsFirstVolleyOnItsFrame) {
    const FirstVolley cases[] = {
        {false, 9, 63},  {true, 9, 62},   // the first multiple of 3 (2) above 60
        {false, 7, 120}, {true, 7, 120},  // fan A alone
        {false, 6, 120}, {true, 6, 120},  //
        {false, 5, 90},  {true, 5, 60},   // the first spiral; in lap 2 the first bird comes first
        {false, 4, 120}, {true, 4, 120},  //
        {false, 3, 120}, {true, 3, 90},   // the laser fans
        {false, 2, 140}, {true, 2, 126},  // the first note ring after 120
        {false, 1, 180}, {true, 1, 180},  // the bird burst
        {true, 99, 90},                   // wave A
    };
    for (const FirstVolley& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lap2 ? "lap 2 phase " : "lap 1 phase ") << c.phase);
        // Clearing the shots matters here: bullets left by the previous case must not be mixed up
        // with this phase's first volley.
        fresh(c.lap2, c.phase);
        runIntro();
        EXPECT_EQ(runToFirstVolley(), c.frame);
    }
}

TEST_F(Stage21Boss, TheCloudStandsFarOutsideTheFieldAndLivesItsWholeSpan) {
    fresh(false, 9);
    runIntro();
    // Stops with frame 63 still to play, so the draws and bullets below belong to that one call.
    runToAttackFrame(63);
    const std::uint64_t before = draws();
    runBoss();
    // Two draws for each of the ten bullets. Replays depend on this count as much as on the values
    // drawn.
    EXPECT_EQ(drawsSince(before), 20u);
    const std::vector<Bullet> cloud = bulletsOf("KOUTEN");
    ASSERT_EQ(cloud.size(), 10u);
    for (const Bullet& b : cloud) {
        // Most of the allowed area is outside the field, so a bullet removed for being offscreen
        // could vanish before it ever came in.
        EXPECT_FALSE(b.killOffscreen);
        EXPECT_EQ(b.intParam, 180);
        // The ranges are centred on (224, 240): 576 to either side gives -352 and 800, and 672 up
        // and down gives -432 and 912.
        EXPECT_GE(b.x, -352.0);
        EXPECT_LE(b.x, 800.0);
        EXPECT_GE(b.y, -432.0);
        EXPECT_LE(b.y, 912.0);
    }
}

TEST_F(Stage21Boss, ANonSpellCannotBeHurtUntilTheFloatStartsFromItsCentre) {
    for (const bool lap : {false, true}) {
        fresh(lap, 7);
        runIntro();
        runToAttackFrame(180);
        // Plays frame 180, the last one on which the boss cannot be hurt.
        runBoss();
        EXPECT_TRUE(bossManager.invulnerable);
        runBoss();  // c = 181: zero amplitude, the float's centre
        EXPECT_FALSE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.x, 224.0);
        EXPECT_EQ(bossManager.y, lap ? 240.0 : 166.0);
        // 400 steps of 0.42 would come to 168, beyond both limits, so the amplitude has had time
        // to stop growing.
        for (int i = 0; i < 400; ++i) runBoss();
        EXPECT_GT(bossManager.work[2], 0.0);
        // The last step may overshoot the limit, hence the allowance of one step of 0.42.
        EXPECT_LE(bossManager.work[2], (lap ? 96.0 : 128.0) + 0.42);
    }
}

TEST_F(Stage21Boss, TheFloatAmplitudesStopAtTheFirstStepPastTheirLimit) {
    fresh(false, 9);
    runIntro();
    runToAttackFrame(181);
    // Far more calls than either amplitude needs, so a value that went on growing would show.
    // Steps are added whole and not cut to the limit: 304 steps give 127.68, still below 128, and
    // one more gives 128.1. In the same way 307 steps of 0.26 give 79.82 and the next passes 80.
    for (int i = 0; i < 1000; ++i) runBoss();
    // 0.42 steps reach 128 at the 305th (128.1), 0.26 steps pass 80 at the 308th (80.08).
    EXPECT_NEAR(bossManager.work[2], 305 * 0.42, 1e-9);
    EXPECT_NEAR(bossManager.work[3], 308 * 0.26, 1e-9);
}

TEST_F(Stage21Boss, TheLapOneBlockPairsComeWithShrinkingGapsAndTheCardStartsOver) {
    fresh(false, 8);
    runIntro();
    std::vector<int> pairs;
    int wallBlocks = 0;
    while (bossManager.phaseFrame < 1609) {
        // Read before the call, because the call plays this frame and moves the counter on.
        const int c = bossManager.phaseFrame;
        const int before = blocks("POBLOCK2");
        runBoss();
        const int added = blocks("POBLOCK2") - before;
        if (c >= 840 && c <= 1260 && added > 0) {
            EXPECT_EQ(added, 2) << c;
            pairs.push_back(c);
        }
        if (c == 600 || c == 1380) {
            // The two walls of the cycle are eight blocks each, unlike the pairs between them.
            EXPECT_EQ(added, 8) << c;
        }
        if (c == 500 || c == 720) {
            EXPECT_EQ(bossManager.work[0], 1.0) << c;
        }
        if (c == 599 || c == 1379) {
            EXPECT_EQ(bossManager.work[0], 0.0) << c;
        }
        if (c == 120) wallBlocks = blocks("POBLOCK1");
        if (c == 239) {
            // The card cannot be hurt up to and including frame 239; frame 240 opens it.
            EXPECT_TRUE(bossManager.invulnerable);
        }
        if (c == 240) {
            EXPECT_FALSE(bossManager.invulnerable);
        }
    }
    // Counted from frame 840 the gaps are 90, 80, 70, 60, 50, 40 and 30, each 10 shorter than the
    // one before. A change to one gap moves every later pair.
    EXPECT_EQ(pairs, (std::vector<int>{930, 1010, 1080, 1140, 1190, 1230, 1260}));
    EXPECT_EQ(wallBlocks, 2);
    // Plays frame 1609, the last of the cycle. The counter returns to 0 and work[0] to work[3] are
    // cleared, so that the next round starts like the first.
    runBoss();
    EXPECT_EQ(bossManager.phaseFrame, 0);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(bossManager.work[i], 0.0);
}

TEST_F(Stage21Boss, TheLapTwoBlockSweepsTurnFromTheAimTwentyFiveDegreesABlock) {
    fresh(true, 8);
    runIntro();
    runToAttackFrame(840);
    // The player stands straight below the boss, which makes the aim 90 degrees and the expected
    // angles easy to follow.
    playerManager.x = 224.0;
    playerManager.y = 400.0;
    bossManager.x = 224.0;
    bossManager.y = 180.0;  // aim 90
    std::vector<double> angles;
    while (bossManager.phaseFrame <= 930) {
        const int before = blocks("POBLOCK2");
        runBoss();
        // The block's direction is read from its image field, as a whole number of degrees.
        if (blocks("POBLOCK2") > before) angles.push_back(lastEffect("POBLOCK2").image);
    }
    // The aim is a hair above 90 degrees (the single-precision factor): the last block's -15 truncates to
    // -14.
    EXPECT_EQ(angles, (std::vector<double>{135, 110, 85, 60, 35, 10, -14}));
    runToAttackFrame(1259);
    runBoss();
    // Frame 1259 ends this cycle, 350 frames earlier than in lap 1.
    EXPECT_EQ(bossManager.phaseFrame, 0);
}

TEST_F(Stage21Boss, TheDashGoesWhereTheMarkerFell) {
    fresh(false, 2);
    runIntro();
    runToAttackFrame(112);
    // Placed just before frame 112 is played, the frame that drops the marker, so the marker falls
    // at (100, 300).
    playerManager.x = 100.0;
    playerManager.y = 300.0;
    runBoss();
    ASSERT_TRUE(hasEffect("TARGETTIME"));
    EXPECT_EQ(findEffect("TARGETTIME")->doubleParam, 56.0);
    // The player moves away once the marker is down. A dash that aimed at the player's present
    // place would end near 350 and fail the check on x.
    playerManager.x = 350.0;
    runToAttackFrame(224);
    // The comparison is loose because the boss need not stand exactly on the marker by frame 224,
    // which is twice the marker's 56 after it fell.
    EXPECT_NEAR(bossManager.x, 100.0, 5.0);
    EXPECT_NEAR(bossManager.y, 300.0, 5.0);
    EXPECT_EQ(countKind("NORMAL"), 12);  // the two fans on the dash's 56th frame
}

TEST_F(Stage21Boss, TheDanceCircleFollowsThePlayersDistanceFromTheMiddle) {
    fresh(true, 2);
    runIntro();
    runBoss();
    // Two rings appear on the first attack frame, told apart by the parameters 0 and 1.
    EXPECT_EQ(effectParams("PELLAMRING"), (std::vector<double>{0.0, 1.0}));
    playerManager.x = 224.0;
    // The middle is (224, 240), so the player is 340 - 240 = 100 below it, and that distance is
    // what the circle's radius in work[2] has to reach.
    playerManager.y = 340.0;  // 100 from the middle
    runToAttackFrame(181);
    runBoss();
    // After frame 181 is played the boss is exactly in the middle, whatever the player's distance.
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, 240.0);
    for (int i = 0; i < 200; ++i) runBoss();
    // The radius closes in on the distance over many calls and does not jump, so it gets 200 calls
    // and a margin of 0.75.
    EXPECT_NEAR(bossManager.work[2], 100.0, 0.75);
}

TEST_F(Stage21Boss, TheFinalCardsSideBirdsAndNotesComeAtTheirFastestWhenTimeIsShort) {
    fresh(false, 1);
    runIntro();
    runToAttackFrame(700);
    // Lowered only now, after the run up to frame 700, so that the short time affects this one
    // call.
    bossManager.secondsLeft = 30;
    const int beforeBlocks = blocks("POBLOCK3");
    runBoss();  // c = 700: a multiple of 350 and of 10
    EXPECT_EQ(blocks("POBLOCK3"), beforeBlocks + 1);
    EXPECT_EQ(countKind("ROCK2"), 1);
    EXPECT_EQ(countKind("PSOUND2"), 3);
    const Bullet bird = bulletsOf("ROCK2")[0];
    EXPECT_EQ(bird.x, -8.0);
    // The block and its bird both start at x -8, just left of the field, so what is seen and what
    // hits begin side by side.
    EXPECT_EQ(lastEffect("POBLOCK3").x, -8.0);
}

TEST_F(Stage21Boss, ThePracticeOnlyCardStartsAsAProvisionalNonSpellAndCannotBeShortenedByDamage) {
    fresh(true, 99);
    bossManager.challengeScore = 5000;
    runBoss();
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_FALSE(bossManager.isSpell);
    EXPECT_EQ(bossManager.maxHp, 9999);
    // The provisional clock. By the 60th call it reads 75, before the card itself is declared.
    EXPECT_EQ(bossManager.secondsLeft, 60);
    EXPECT_EQ(bossManager.bodyRadius, 0.0);
    // With the call above this makes 60, all still part of the provisional non-spell.
    for (int i = 1; i < 60; ++i) runBoss();
    EXPECT_FALSE(bossManager.isSpell);
    EXPECT_EQ(bossManager.secondsLeft, 75);
    runBoss();  // the 61st call declares the card
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_TRUE(bossManager.hidden);
    EXPECT_TRUE(bossManager.bonusFrozen);
    EXPECT_STREQ(bossManager.spellName, "「晦冥に舞うエテム」");
    // The bonus is the challenge score set at the start.
    EXPECT_EQ(bossManager.spellBonus, 5000u);
    // The attempt is counted when the card is declared; its capture goes to the next index, 433.
    EXPECT_EQ(h->saveInt(savefile::kSpells, 432), 1);
    runIntro();
    EXPECT_FALSE(bossManager.invulnerable);
    // The boss can be hit by now, yet an empty bar does not end this card: the boss is still
    // present after the call.
    bossManager.hp = 0;
    runBoss();
    EXPECT_TRUE(bossManager.present);
    // Every set gets a team, so the missing PLAYERCHANGE below cannot come from empty sets.
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = 1;
    const int setsLeft = statusManager.setsLeft;
    bossManager.secondsLeft = 0;
    // With no seconds left and frameInSecond at 1.0 the clock is at its very end, so the next call
    // is the one that ends the card.
    bossManager.frameInSecond = 1.0;
    runBoss();
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    // One less than the 99 it started with, so the end still counts the phase down as for other
    // cards.
    EXPECT_EQ(bossManager.phasesLeft, 98);
    EXPECT_TRUE(hasEffect("BOSSBREAKB"));
    EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
    EXPECT_EQ(statusManager.setsLeft, setsLeft);
    // Lasting until the time is up counts as a capture.
    EXPECT_EQ(h->saveInt(savefile::kSpells, 433), 1);
}

TEST_F(Stage21Boss, LapOneHasNoPracticeOnlyCard) {
    fresh(false, 99);
    // Longer than the 181 calls after which a final card is declared and the 61 of the
    // practice-only card in lap 2, so a late start would be noticed.
    for (int i = 0; i < 300; ++i) runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage21Boss, TheSkipRowHeldFromTheStartGives99Lives) {
    for (const int held : {0, 1, 2}) {
        SCOPED_TRACE(held);
        // Lives and stage frame are set back for each value, since the script is run from its
        // start every time and a case may have raised the lives.
        statusManager.lives = 3;
        stageManager.stageFrame = 0;
        holdRow(8, held);
        stage21::stageScript();
        // Only a held value above 1 gives the 99 lives; with 0 or 1 the 3 lives stay as they were.
        EXPECT_EQ(statusManager.lives, held > 1 ? 99 : 3);
        // The challenge total is set whether or not the row is held.
        EXPECT_EQ(statusManager.challengeTotal, 100000000u);
    }
}

}  // namespace
