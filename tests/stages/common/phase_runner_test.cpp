// The boss-phase runner on rows of its own: the intro forms (when the attack begins and which phase
// frame it sees first), the attack cue, the talk wait, the declaration with its cut-ins, the end tests and
// the ends with their drops, and the mid-boss's retreat.
#include "stages/common/phase_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/common/phase_rows.h"
#include "support/playharness.h"

namespace {

using namespace savefile;
using stage::BarRule;
using stage::Counted;
using stage::NamedLater;
using stage::PhaseDef;
using stage::Tested;
using stage::Waiting;

// Shared by the tests through countAttack; SetUp sets it back to 0, so a count never carries over
// from one test to the next.
int attackCalls = 0;
// An attack program reduced to a counter. It moves phaseFrame on by itself, besides counting its
// calls, so a test can tell a frame that still belonged to the intro from one that ran the attack.
void countAttack(BossManager& b, const PhaseDef&) {
    ++attackCalls;
    b.phaseFrame += 1;
}
// A program that starts its cycle again, and with it the cue.
void cueEveryCall(BossManager& b, const PhaseDef&) {
    b.attackCuePlayed = false;
}
// Leaves a mark in work[7], so a test can tell that the row's start step ran even when the attack
// has not been called yet.
void markStart(BossManager& b, const PhaseDef&) {
    b.work[7] = 1.0;
}

// The presets of a non-spell and a card over the runner's usual forms and ends; a test's row names the rest.
constexpr stage::Row kNonSpell{.hp = 500, .seconds = 40, .intro = Counted{}, .end = &stage::endNonSpell};
// The declaration tests read the attempts of this card at index 6 of kSpells, so a change of the
// record here has to be followed there. The hit points of 800 and the 70 seconds are also repeated
// as plain numbers in the tests.
constexpr stage::Row kCard{.hp = 800,
                           .seconds = 70,
                           .bonus = 1000000,
                           .bar = stage::kCardBarInPractice,
                           .name = "「Test」",
                           .record = 3,
                           .cutIn = stage::CutIn{.key = "PORTRAIT"},
                           .intro = Tested{},
                           .end = &stage::endCard};

// Drives stage::runPhase by hand, one call per battle frame, on the global managers. Nothing
// counts the seconds down here, so secondsLeft and frameInSecond keep what the runner or the test
// last wrote, and a test that needs a time-out sets both. There is no TearDown: a test that
// changes practice, invertSlow or lap2 puts it back itself at its end, or the change could reach
// the tests after it.
class PhaseRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStageRoles();
        h.registerSounds({"CONS", "CONB", "CONL", "BBREAK", "BFBREAK", "SPELLATTACK", "SPELLGET"});
        h.registerImages({"PORTRAIT", "PARTNER", "SCOREITEM", "BOMBITEM", "EXTENDITEM", "BOSSBREAK"});
        ASSERT_TRUE(h.startPlay({.stageType = 1}));
        // The battle alone, driven here: no timeline, no phase timer.
        bossManager.spawn(3, 1, 0, "BOSS", "Tester");
        bossManager.present = true;
        talkManager.talking = false;
        itemManager.clear();
        effectManager.clear();
        attackCalls = 0;
        // Drops whatever the start of the play recorded, so that soundsPlayed lists only what the
        // phase under test plays.
        h.kit().clearRecord();
    }
    // Battle frames until the attack has begun; the calls it took.
    static int introCalls(const PhaseDef& p, int limit = 1000) {
        // Step 3 is the attack. The call that reaches it is counted, but the attack itself first
        // runs on the call after. The limit turns a row that never gets there into a wrong count
        // instead of an endless loop. A phase already at step 3 gives 0, so a second measurement
        // needs resetPhase or a new spawn first.
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            stage::runPhase(bossManager, p);
            ++n;
        }
        return n;
    }
    // The keys come in the order forEach visits the pool, and the tests compare whole lists, so
    // the order in which a declaration adds its effects matters as well as their number.
    static std::vector<std::string> effectKeys() {
        std::vector<std::string> keys;
        effectManager.forEach([&](const Effect& e) { keys.push_back(e.getKey()); });
        return keys;
    }
    PlayHarness h;
};

// The forms differ by a frame. Counted with 90 frames takes 90 calls and hands over phase frame 0;
// Tested with 180 takes 181 and hands over 1. In the two longer forms the call that declares or
// names the card is also the first of the row's frames: Waiting takes 300 + 120 = 420 calls, and
// NamedLater takes 119 + 180 = 299.
TEST_F(PhaseRunner, IntroFormsDecideWhenTheAttackBeginsAndTheFrameItSeesFirst) {
    struct Case {
        const char* what;
        PhaseDef row;
        int calls;       // battle frames before the first attack frame
        int firstFrame;  // the phase frame the first attack frame sees
        bool untouchable;
    };
    const Case cases[] = {
        {"non-spell, counted",
         stage::row(kNonSpell, {.phase = 3, .intro = Counted{.frames = 90}, .attack = countAttack}), 90, 0,
         false},
        {"card, tested",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 180}, .attack = countAttack}), 181, 1,
         false},
        {"card counted as a non-spell", stage::row(kCard, {.phase = 3, .intro = Counted{.frames = 180}}), 180,
         0, false},
        {"card that stays untouchable",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 180, .staysInvulnerable = true}}), 181, 1,
         true},
        {"late declaration",
         stage::row(kCard, {.phase = 3, .intro = Waiting{.frames = 120, .wait = {.frames = 300, .hp = 750}}}),
         420, 1, false},
        {"survival card, named later",
         stage::row(kCard, {.phase = 3,
                            .intro = NamedLater{.frames = 180,
                                                .move = {224, 240, 180},
                                                .naming = {.after = 120, .practiceAfter = 30}}}),
         299, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the phase at step 3; without the reset introCalls would return 0 at
        // once.
        bossManager.resetPhase();
        const int calls = introCalls(c.row);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(bossManager.phaseFrame, c.firstFrame);
        EXPECT_EQ(bossManager.invulnerable, c.untouchable);
        EXPECT_FALSE(bossManager.moving);
        EXPECT_EQ(bossManager.hp, c.row.hp);
        EXPECT_EQ(bossManager.isSpell, c.row.spell);
    }
}

TEST_F(PhaseRunner, AnIntroMovesTheBossIntoPlaceAndStartsTheAttackOnce) {
    const PhaseDef p =
        stage::row(kNonSpell, {.phase = 3,
                               .intro = Counted{.frames = 60, .move = {224, 136, 60}, .place = {-100, 0}},
                               .start = markStart,
                               .attack = countAttack});
    // A single call declares the phase, makes the boss untouchable, places it and starts its move.
    // The move takes no step yet, which is why the position can be compared exactly with the row's
    // place.
    stage::runPhase(bossManager, p);
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_TRUE(bossManager.moving);
    EXPECT_EQ(bossManager.x, -100.0);  // placed off the field, where the move starts
    EXPECT_EQ(bossManager.y, 0.0);
    introCalls(p);
    EXPECT_FALSE(bossManager.moving);
    EXPECT_GT(bossManager.x, 200.0);  // the move's 60th step, a step short of its target
    EXPECT_GT(bossManager.y, 120.0);
    // The start step has run by the time the phase reaches step 3, so what it sets up is ready
    // before the first attack frame.
    EXPECT_EQ(bossManager.work[7], 1.0);
    EXPECT_EQ(attackCalls, 0);  // the attack runs from the next frame on
    stage::runPhase(bossManager, p);
    EXPECT_EQ(attackCalls, 1);
}

TEST_F(PhaseRunner, TheLateDeclarationHoldsTheTimerAndShowsAFullBarFirst) {
    const PhaseDef p =
        stage::row(kCard, {.phase = 1, .intro = Waiting{.frames = 120, .wait = {.frames = 300, .hp = 750}}});
    // The wait's 300 frames, all before the declaration. The bar shows the wait's own 750 hit
    // points meanwhile; the row's 800 replace them only on call 301, together with the card's
    // effects.
    for (int i = 0; i < 300; ++i) stage::runPhase(bossManager, p);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.hp, 750);
    EXPECT_EQ(bossManager.secondsLeft, 70);
    EXPECT_EQ(bossManager.frameInSecond, 0.0);
    EXPECT_EQ(bossManager.lifeBarLength2, 317.0);  // the card's bar, whatever its rule
    EXPECT_TRUE(effectKeys().empty());
    stage::runPhase(bossManager, p);  // step 1 on the same frame: the declaration
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phaseStep, 1);
    EXPECT_EQ(bossManager.hp, 800);
    EXPECT_EQ(effectKeys(), (std::vector<std::string>{"SPELLFRAME", "SPELLNAME", "CUTIN"}));
}

TEST_F(PhaseRunner, AWaitThatNamesNoBarShowsTheRowsHitPoints) {
    // With provisional seconds the phase counts as declared from the first call of the wait; with
    // 0 it stays undeclared. The bar does not depend on this: the wait leaves out its hit points,
    // so both cases fall back to the row's 800, for hp and for maxHp.
    for (const int provisional : {0, 60}) {
        SCOPED_TRACE(provisional);
        bossManager.resetPhase();
        const PhaseDef p = stage::row(
            kCard,
            {.phase = 1,
             .intro = Waiting{.frames = 120, .wait = {.frames = 300, .provisionalSeconds = provisional}}});
        stage::runPhase(bossManager, p);
        EXPECT_EQ(bossManager.phaseDeclared, provisional > 0);
        EXPECT_EQ(bossManager.hp, 800);
        EXPECT_EQ(bossManager.maxHp, 800);
    }
}

TEST_F(PhaseRunner, ASurvivalCardIsDeclaredAtOnceAndNamedLaterWithItsBonusFrozen) {
    const PhaseDef p = stage::row(
        kCard, {.phase = 1,
                .intro = NamedLater{
                    .frames = 180, .move = {224, 240, 180}, .naming = {.after = 120, .practiceAfter = 30}}});
    // A stored value below zero counts as no attempts, so the first naming brings the slot to 1
    // and not to a step above the negative value.
    const int attempts = std::max(h.saveInt(kSpells, 6), 0);
    // One call short of the 120 after which the card is named, so everything checked next is the
    // state just before the name.
    for (int i = 0; i < 119; ++i) stage::runPhase(bossManager, p);
    // Declared from the first frame, unnamed: its hit points and bonus, the timer standing, untouchable.
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_EQ(bossManager.hp, 800);
    EXPECT_EQ(bossManager.secondsLeft, 70);
    EXPECT_EQ(bossManager.frameInSecond, 0.0);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_FALSE(bossManager.moving);
    EXPECT_FALSE(bossManager.bonusFrozen);
    EXPECT_TRUE(effectKeys().empty());
    EXPECT_TRUE(h.soundsPlayed().empty());
    // The attempt is counted when the card is named, not when the phase is declared: 119 declared
    // frames have left the save as it was.
    EXPECT_EQ(std::max(h.saveInt(kSpells, 6), 0), attempts);
    stage::runPhase(bossManager, p);  // the 120th frame: named, and the move begins
    EXPECT_EQ(bossManager.phaseStep, 1);
    EXPECT_TRUE(bossManager.bonusFrozen);
    EXPECT_TRUE(bossManager.moving);
    EXPECT_EQ(effectKeys(), (std::vector<std::string>{"SPELLFRAME", "SPELLNAME", "CUTIN"}));
    // The record has not been cleared since SetUp, so this one sound is all that was played in the
    // 120 calls.
    EXPECT_EQ(h.soundsPlayed(), (std::vector<std::string>{"SPELLATTACK"}));
    EXPECT_EQ(h.saveInt(kSpells, 6), attempts + 1);
    // The naming call was already the first of the 180 intro frames, which leaves 179.
    EXPECT_EQ(introCalls(p), 179);
    EXPECT_FALSE(bossManager.invulnerable);
    // In spell practice the name comes after 30 frames.
    bossManager.resetPhase();
    statusManager.practice = true;
    // The same row, one call short of its practiceAfter of 30; the next call names the card.
    for (int i = 0; i < 29; ++i) stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.phaseStep, 0);
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.phaseStep, 1);
    statusManager.practice = false;
}

TEST_F(PhaseRunner, TheCuePlaysOncePerAttackWithItsChargeAndPose) {
    struct Case {
        const char* what;
        PhaseDef row;
        std::vector<std::string> sounds;  // in the first two attack frames
        bool shortCharge, longCharge;
        int pose;
    };
    const Case cases[] = {
        {"non-spell",
         stage::row(kNonSpell, {.phase = 3, .intro = Counted{.frames = 1}, .cue = stage::kNonSpellCue}),
         {"CONS"},
         true,
         false,
         7},
        {"non-spell with a pose",
         stage::row(kNonSpell, {.phase = 3, .intro = Counted{.frames = 1}, .cue = stage::nonSpellCue(3)}),
         {"CONS"},
         true,
         false,
         3},
        {"card",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 1}, .cue = stage::kCardCue}),
         {"CONB"},
         false,
         true,
         0},
        {"card keeping its pose",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 1}, .cue = stage::cardCue(-1)}),
         {"CONB"},
         false,
         true,
         7},
        {"card with the short charge's sound",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 1}, .cue = stage::shortSoundCardCue(3)}),
         {"CONS"},
         false,
         true,
         3},
        {"no cue",
         stage::row(kCard, {.phase = 3, .intro = Tested{.frames = 1}, .cue = stage::kNoCue}),
         {},
         false,
         false,
         7},
        {"a program restarting its cycle",
         stage::row(
             kNonSpell,
             {.phase = 3, .intro = Counted{.frames = 1}, .cue = stage::kNonSpellCue, .attack = cueEveryCall}),
         {"CONS", "CONS"},
         true,
         false,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bossManager.resetPhase();
        // None of the cues in the table sets pose 7, so a 7 afterwards means that the cue left the
        // pose alone, as cardCue(-1) does, while kCardCue sets pose 0.
        bossManager.spriteMode = 7;
        introCalls(c.row);
        // Only the attack frames are to be judged, so whatever the intro and its declaration
        // played is dropped first.
        h.kit().clearRecord();
        // Two frames are needed: after one, a cue held back by its latch would look the same as a
        // cue that plays on every frame. Only the row whose attack clears attackCuePlayed gives
        // CONS twice.
        stage::runPhase(bossManager, c.row);
        stage::runPhase(bossManager, c.row);
        EXPECT_EQ(h.soundsPlayed(), c.sounds);
        // The case without a cue comes right after three with the long charge and still finds both
        // flags false, so a charge must not outlive the reset and the intro between two cases.
        EXPECT_EQ(bossManager.chargeShort, c.shortCharge);
        EXPECT_EQ(bossManager.chargeLong, c.longCharge);
        EXPECT_EQ(bossManager.spriteMode, c.pose);
    }
}

TEST_F(PhaseRunner, TheChargesOutsideTheCueLeaveItsLatchAlone) {
    bossManager.resetPhase();
    stage::shortCharge(bossManager);
    // The long charge takes its sound as a template argument, so a program can choose CONL here
    // where the card cue plays CONB.
    stage::longCharge<"CONL">(bossManager);
    EXPECT_EQ(h.soundsPlayed(), (std::vector<std::string>{"CONS", "CONL"}));
    EXPECT_TRUE(bossManager.chargeShort);
    EXPECT_TRUE(bossManager.chargeLong);
    EXPECT_FALSE(bossManager.attackCuePlayed);  // the row's cue still plays on the first attack frame
}

TEST_F(PhaseRunner, TheFirstPhaseWaitsUntouchableAndUndeclaredThroughTheTalk) {
    const PhaseDef p =
        stage::row(kNonSpell, {.phase = 3, .intro = Counted{.frames = 90, .waitsForTalk = true}});
    talkManager.talking = true;
    // However long the talk lasts, phaseFrame stays at 0, so the intro keeps its full length. The
    // first call after the talk declares the phase and already counts as frame 1.
    for (int i = 0; i < 50; ++i) stage::runPhase(bossManager, p);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_EQ(bossManager.phasesLeft, 3);  // hit points 0, yet no end test ran
    talkManager.talking = false;
    stage::runPhase(bossManager, p);
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phaseFrame, 1);
}

TEST_F(PhaseRunner, TheTalkWaitShowsAndHoldsWhatTheIntroNames) {
    struct Case {
        const char* what;
        PhaseDef row;
        // talkShowsRow puts up both the row's hit points and its seconds. talkHoldSeconds sets the
        // timer alone and leaves the bar at 0.
        int hp, seconds;  // shown while the talk runs
    };
    const Case cases[] = {
        {"nothing shown",
         stage::row(kNonSpell, {.phase = 3, .intro = Counted{.frames = 90, .waitsForTalk = true}}), 0, 0},
        {"the row's bar and timer",
         stage::row(kNonSpell, {.phase = 3,
                                .seconds = 80,
                                .intro = Counted{.frames = 90, .waitsForTalk = true, .talkShowsRow = true}}),
         500, 80},
        {"the timer held at other seconds than the row's",
         stage::row(kNonSpell, {.phase = 3,
                                .seconds = 50,
                                .intro = Counted{.frames = 90, .waitsForTalk = true, .talkHoldSeconds = 40}}),
         0, 40},
        {"a card's bar and timer",
         stage::row(kCard,
                    {.phase = 3, .intro = Tested{.frames = 180, .waitsForTalk = true, .talkShowsRow = true}}),
         800, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bossManager.resetPhase();
        talkManager.talking = true;
        for (int i = 0; i < 3; ++i) stage::runPhase(bossManager, c.row);
        EXPECT_FALSE(bossManager.phaseDeclared);
        EXPECT_TRUE(bossManager.invulnerable);
        EXPECT_EQ(bossManager.phaseFrame, 0);
        EXPECT_EQ(bossManager.hp, c.hp);
        EXPECT_EQ(bossManager.secondsLeft, c.seconds);
        // The record is not cleared between the cases, so this also shows that the non-spells
        // declared before made no sound. The card stands last because its declaration may add one.
        EXPECT_TRUE(h.soundsPlayed().empty());
        talkManager.talking = false;
        stage::runPhase(bossManager, c.row);
        EXPECT_TRUE(bossManager.phaseDeclared);
        // The declaration replaces whatever the wait showed: the third case goes from 0 hit points
        // and 40 seconds to the row's 500 and 50.
        EXPECT_EQ(bossManager.hp, c.row.hp);
        EXPECT_EQ(bossManager.secondsLeft, c.row.seconds);
    }
}

TEST_F(PhaseRunner, ASurvivalCardEndsAroundTheFieldsCentreAndTheLastEndsTheBattle) {
    struct Case {
        const char* what;
        stage::PhaseStep end;
        bool practice, bonusFailed;
        std::vector<std::string> sounds;
        bool battleOver;  // else the phase is reset for the next
        bool bossBreak;
    };
    const Case cases[] = {
        {"story, captured", &stage::endSurvivalCard, false, false, {"BBREAK", "SPELLGET"}, false, false},
        {"story, bonus failed", &stage::endSurvivalCard, false, true, {"BBREAK"}, false, false},
        {"practice: the run ends",
         &stage::endSurvivalCard,
         true,
         false,
         {"BFBREAK", "SPELLGET"},
         true,
         false},
        {"the last phase", &stage::endLastSurvivalCard, false, false, {"BFBREAK", "SPELLGET"}, true, true},
        {"the last phase in practice", &stage::endLastSurvivalCard, true, true, {"BFBREAK"}, true, true},
    };
    constexpr stage::Drops kLife{.items = {{.kind = ItemLife, .x = 224, .y = 240}}, .itemCount = 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statusManager.practice = c.practice;
        // Every case starts with two phases left, those named the last phase too. It is therefore
        // the row's end function, or practice, that finishes the battle here, and not the count
        // reaching 0.
        bossManager.spawn(2, 1, 0, "BOSS", "Tester");
        bossManager.present = true;
        // Far from the centre: the items still lie around it.
        bossManager.x = 80;
        bossManager.y = 60;
        itemManager.clear();
        effectManager.clear();
        const PhaseDef p =
            stage::row(kCard, {.phase = 2,
                               .intro = NamedLater{.frames = 10, .naming = {.after = 5, .practiceAfter = 5}},
                               .endTest = stage::EndTest::TimeOnly,
                               .end = c.end,
                               .drops = kLife});
        introCalls(p);
        // Read after the intro, so that a rise can only come from the end of the phase, which pays
        // the bonus unless bonusFailed is set.
        const auto scoreBefore = statusManager.score;
        bossManager.bonusFailed = c.bonusFailed;
        // No seconds left and frameInSecond at 1.0 is the last frame of the time, which the
        // TimeOnly test takes as the end. The hit points are still full and play no part.
        bossManager.secondsLeft = 0;
        bossManager.frameInSecond = 1.0;
        h.kit().clearRecord();
        stage::runPhase(bossManager, p);
        EXPECT_EQ(h.soundsPlayed(), c.sounds);
        EXPECT_EQ(statusManager.score > scoreBefore, !c.bonusFailed);
        EXPECT_EQ(bossManager.phasesLeft, 1);
        EXPECT_FALSE(bossManager.isSpell);
        EXPECT_EQ(bossManager.present, !c.battleOver);
        EXPECT_EQ(bossManager.defeated, c.battleOver);
        if (!c.battleOver) {
            EXPECT_FALSE(bossManager.phaseDeclared);
            EXPECT_EQ(bossManager.phaseStep, 0);
        }
        // The 16 score items on their ring about the centre, then the row's life item.
        ASSERT_EQ(itemManager.liveItems, 17);
        // The tolerance tells the two possible centres apart: x must be at least 173 here, while a
        // ring of the same size about the boss at 80, 60 would reach only to 131.
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(itemManager.items[i].x, 224.0, 51.0) << i;
            EXPECT_NEAR(itemManager.items[i].y, 240.0, 51.0) << i;
        }
        EXPECT_EQ(itemManager.items[16].kind, ItemLife);
        const std::vector<std::string> keys = effectKeys();
        // The SPELLGET effect appears even when the bonus has failed; only the sound of that name
        // is kept for a captured card.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "SPELLGET"), 1);
        // The BFBREAK sound alone does not bring the large break effect: in practice
        // endSurvivalCard plays that sound without it, and only endLastSurvivalCard adds it.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "BOSSBREAKB"), c.bossBreak ? 1 : 0);
    }
    statusManager.practice = false;
}

TEST_F(PhaseRunner, ACardDeclaresItsNameCutInAndAttemptOnce) {
    struct Case {
        const char* what;
        stage::CutIn cutIn;
        const char* effect;
        bool partner;
    };
    const Case cases[] = {
        {"portrait", {.key = "PORTRAIT"}, "CUTIN", false},
        {"two portraits", {.key = "PORTRAIT", .partnerKey = "PARTNER"}, "CUTINDB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bossManager.spawn(3, 1, 0, "BOSS", "Tester");
        bossManager.present = true;
        effectManager.clear();
        const int before = h.saveInt(kSpells, 6);
        const PhaseDef p = stage::row(kCard, {.phase = 3, .cutIn = c.cutIn, .intro = Tested{.frames = 180}});
        // Three calls instead of one, so that a declaration repeated on every frame would show as
        // extra attempts and extra effects.
        for (int i = 0; i < 3; ++i) stage::runPhase(bossManager, p);
        EXPECT_EQ(h.saveInt(kSpells, 6), std::max(before, 0) + 1);
        EXPECT_STREQ(bossManager.getSpellName(), "「Test」");
        const Effect* cut = effectManager.findFirst([&](const Effect& e) { return e.key == c.effect; });
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->image, pictureManager.getHandle("PORTRAIT"));
        // The partner's picture handle travels in doubleParam, converted to double; a cut-in with
        // a single portrait leaves it at 0.
        EXPECT_EQ(cut->doubleParam,
                  c.partner ? static_cast<double>(pictureManager.getHandle("PARTNER")) : 0.0);
        // The frame, the name and the cut-in. Two portraits still share one effect, so the number
        // is the same in both cases.
        EXPECT_EQ(effectKeys().size(), 3u);
    }
}

TEST_F(PhaseRunner, EndsByKindOfPhaseWithTheirDrops) {
    struct Case {
        const char* what;
        PhaseDef row;
        int phasesLeftAfter;
        int items;
        bool present;
        const char* sound;
    };
    // The same non-spell as in the plain case except for midBossItems, so the 21 items against 0
    // come from that flag alone.
    PhaseDef midNonSpell =
        stage::row(kNonSpell, {.phase = 2, .intro = Counted{.frames = 1}, .midBossItems = true});
    const Case cases[] = {
        {"non-spell", stage::row(kNonSpell, {.phase = 2, .intro = Counted{.frames = 1}}), 1, 0, true,
         "BBREAK"},
        {"mid-boss non-spell", midNonSpell, 1, 21, true, "BBREAK"},
        {"card", stage::row(kCard, {.phase = 2, .intro = Tested{.frames = 1}}), 1, 16, true, "BBREAK"},
        {"last card",
         stage::row(kCard, {.phase = 1, .intro = Tested{.frames = 1}, .end = &stage::endLastCard}), 0, 16,
         false, "BFBREAK"},
        {"overdrive card",
         stage::row(kCard, {.phase = 99, .intro = Tested{.frames = 1}, .end = &stage::endOverdrive}), 98, 0,
         true, "BBREAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The boss starts with the row's own phase count, and the end takes one off: the last card
        // goes from 1 to 0 and leaves, the overdrive from 99 to 98 and stays.
        bossManager.spawn(c.row.phasesLeft, 1, 0, "BOSS", "Tester");
        bossManager.present = true;
        itemManager.clear();
        // Switched on before each phase so that the overdrive's end can be seen to switch it off;
        // the other ends are not checked for it.
        playerManager.setInvertSlow(true);
        introCalls(c.row);
        h.kit().clearRecord();
        // This has to wait until the intro is over, because the declaration fills the hit points
        // from the row.
        bossManager.hp = 0;
        stage::runPhase(bossManager, c.row);
        EXPECT_EQ(bossManager.phasesLeft, c.phasesLeftAfter);
        EXPECT_EQ(itemManager.liveItems, c.items);
        EXPECT_EQ(bossManager.present, c.present);
        EXPECT_EQ(bossManager.defeated, !c.present);
        ASSERT_FALSE(h.soundsPlayed().empty());
        // Only the first sound is compared, since an end may play more after its break, as a
        // captured card does.
        EXPECT_EQ(h.soundsPlayed().front(), c.sound);
        if (c.row.phasesLeft == 99) {
            EXPECT_FALSE(playerManager.invertSlow);
        }
    }
    playerManager.setInvertSlow(false);
}

TEST_F(PhaseRunner, EndTestsByRow) {
    struct Case {
        const char* what;
        stage::EndTest test;
        int hp, seconds;
        double frameInSecond;
        bool over;
    };
    const Case cases[] = {
        {"hit points gone", stage::EndTest::HpOrTimeOut, 0, 30, 30.0, true},
        {"time out on the second's last frame", stage::EndTest::HpOrTimeOut, 100, 0, 1.0, true},
        {"no seconds left, second not over", stage::EndTest::HpOrTimeOut, 100, 0, 30.0, false},
        {"survival card: hit points do not end it", stage::EndTest::TimeOnly, 0, 30, 30.0, false},
        {"survival card: its time does", stage::EndTest::TimeOnly, 0, 0, 1.0, true},
        {"ended as soon as no seconds are left", stage::EndTest::AnySecondsOut, 100, 0, 30.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // phaseOver is given the row alone and reads the hit points and the time from the global
        // bossManager, so the case is written there. frameInSecond counts down: with 0 seconds
        // left, 30.0 is still inside the last second and 1.0 is its final frame.
        const PhaseDef p = stage::row(kNonSpell, {.phase = 2, .endTest = c.test});
        bossManager.hp = c.hp;
        bossManager.secondsLeft = c.seconds;
        bossManager.frameInSecond = c.frameInSecond;
        EXPECT_EQ(stage::phaseOver(p), c.over);
    }
}

TEST_F(PhaseRunner, TheRetreatLeavesAfterItsFramesWhateverItsHitPoints) {
    constexpr PhaseDef p = stage::row({.kind = "MIDDLE",
                                       .phase = 1,
                                       .hp = 625,
                                       .seconds = 40,
                                       .bar = stage::BarLayout{BarRule::None, stage::kMidBar, 2},
                                       .intro = stage::Retreat{.frames = 180, .move = {416, -100, 90}}});
    bossManager.spawn(1, 0, 0, "MIDDLE", " ");
    bossManager.present = true;
    bossManager.x = 224;
    bossManager.y = 180;
    int n = 0;
    while (bossManager.present && n < 1000) {
        stage::runPhase(bossManager, p);
        // Set after the first call, which has by then taken over the row's 625 hit points. The
        // retreat still runs its full 180 frames, drops nothing and keeps its phase count at 1.
        if (n == 0) bossManager.hp = 0;  // shot down at once: a retreat is no phase to end
        // The move takes 90 of the 180 frames and comes last, so the boss stands still for 180 -
        // 90 = 90 frames first.
        if (n == 90) {
            EXPECT_EQ(bossManager.x, 224.0);  // still for 90 frames
        }
        ++n;
    }
    EXPECT_EQ(n, 180);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(itemManager.liveItems, 0);
}

TEST_F(PhaseRunner, TheBattlePlaysOnlyTheRowOfItsLapKindAndPhasesLeft) {
    // The two rows differ only in lap and hit points, so the hp found after one call tells which
    // of them was played.
    static constexpr PhaseDef kTable[] = {
        stage::row(kNonSpell, {.lap2 = false, .phase = 2, .hp = 500, .intro = Counted{.frames = 10}}),
        stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 600, .intro = Counted{.frames = 10}}),
    };
    struct Case {
        bool lap2;
        const char* kind;
        int phasesLeft;
        int hp;  // declared, 0 when nothing ran
    };
    const Case cases[] = {{false, "BOSS", 2, 500},
                          {true, "BOSS", 2, 600},
                          {false, "MIDDLE", 2, 0},
                          {false, "BOSS", 3, 0},
                          {true, "BOSS", 99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phasesLeft) + (c.lap2 ? " lap 2" : ""));
        stageManager.lap2 = c.lap2;
        // A new spawn for each case clears the hit points the case before declared; the cases that
        // match no row rely on this to find 0.
        bossManager.spawn(c.phasesLeft, 0, 0, c.kind, " ");
        stage::runBossBattle(bossManager, kTable);
        EXPECT_EQ(bossManager.hp, c.hp);
        EXPECT_EQ(bossManager.phasesLeft, c.phasesLeft);  // an undeclared phase never ends
    }
    stageManager.lap2 = false;
}

}  // namespace
