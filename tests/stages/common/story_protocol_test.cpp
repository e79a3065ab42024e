// What the phase runner does for the story stages from area 3 on, beyond the intro forms and ends that
// phase_runner_test covers: a phase's time-out through the real phase timer, the card records in the story,
// in practice and in playback, a card failed by time, the overdrive card with its loaded cut-in and the wall
// clock, the talk phase, the card penalty, the radii, the moves made only in practice, the late declaration
// that waits a frame (its shorter wait in practice, its move after the wait), and the exploding mid-boss with
// its drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/common/phase_rows.h"
#include "stages/common/stage_common.h"
#include "support/playharness.h"

namespace {

using namespace savefile;
using stage::BarRule;
using stage::Counted;
using stage::PhaseDef;
using stage::Tested;
using stage::Waiting;

int attackCalls = 0;
void countAttack(BossManager& b, const PhaseDef&) {
    ++attackCalls;
    b.phaseFrame += 1;
}

// The presets of a non-spell and a card over the runner's usual forms and ends; a test's row names the rest.
constexpr stage::Row kNonSpell{
    .phase = 3, .hp = 900, .seconds = 40, .intro = Counted{}, .end = &stage::endNonSpell};
constexpr stage::Row kCard{.phase = 2,
                           .hp = 1200,
                           .seconds = 70,
                           .bonus = 2500000,
                           .bar = stage::kCardBarInPractice,
                           .name = "試符「テストカード」",
                           .record = 30,
                           .cutIn = stage::CutIn{.key = "TESTPIC"},
                           .intro = Tested{},
                           .end = &stage::endCard};

class StoryProtocol : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStageRoles();
        h.registerImages({"TESTPIC", "SCOREITEM", "EXTENDITEM", "CONECTITEM", "EXPLODE"});
        h.registerSounds(
            {"CONS", "CONB", "SPELLATTACK", "BBREAK", "BFBREAK", "SPELLGET", "FAILED", "BEXPLODE"});
        ASSERT_TRUE(h.startPlay({.stageType = 6}));
        reset();
    }
    void TearDown() override {
        statusManager.practice = statusManager.replaying = false;
        stageManager.lap2 = false;
        clearStageRoles();
    }
    void reset() {
        statusManager.practice = statusManager.replaying = false;
        statusManager.score = 0;
        talkManager.talking = false;
        shotManager.clear();
        itemManager.clear();
        effectManager.clear();
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        playerManager.dying = playerManager.bombing = false;
        attackCalls = 0;
        boss(2);
    }
    // The battle alone, driven here: a boss record with `phases` left at (224, 136).
    static void boss(int phases, const char* kind = "BOSS") {
        bossManager.spawn(phases, 3, 0, kind, "Tester");
        bossManager.present = true;
        bossManager.x = 224.0;
        bossManager.y = 136.0;
    }
    // Battle frames until the attack program has run once; the calls made.
    static int runToAttack(const PhaseDef& p, int limit = 1000) {
        int n = 0;
        while (attackCalls == 0 && n < limit) {
            stage::runPhase(bossManager, p);
            ++n;
        }
        return n;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key; });
        return n;
    }
    PlayHarness h;
};

TEST_F(StoryProtocol, AFortySecondPhaseTimesOutOnItsLastSecondsLastFrame) {
    // Through the real gameplay update, whose phase timer runs before the battle.
    static PhaseDef row;
    row = stage::row(kNonSpell, {.intro = Counted{.frames = 60}, .attack = countAttack});
    stage::registerPackage(6, {.roles = {.bossBattle = [](BossManager& b) { stage::runPhase(b, row); }}});
    playerManager.hittable = false;
    boss(3);
    int zeroAt = -1;
    int endedAt = -1;
    for (int n = 0; n < 3000 && endedAt < 0; ++n) {
        const int tick = bossManager.phaseTimerFrames;
        h.frame();
        if (zeroAt < 0 && bossManager.secondsLeft == 0) zeroAt = tick;
        if (bossManager.phasesLeft == 2) endedAt = tick;
    }
    EXPECT_EQ(zeroAt, 2400);
    EXPECT_EQ(endedAt, 2458);
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_FALSE(bossManager.phaseDeclared);
}

TEST_F(StoryProtocol, CardRecordsInTheStoryInPracticeAndInPlayback) {
    struct Case {
        bool practice, replaying;
        const char* file;
        int attemptsAfter;  // the file held 4 attempts and 2 captures
        int capturesAfter;
    };
    const Case cases[] = {
        {false, false, kSpells, 5, 3},
        {true, false, kSpellsPractice, 5, 3},
        {false, true, kSpells, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.replaying ? " playback" : ""));
        reset();
        saveDataManager.writeInt(c.file, 60, 4);
        saveDataManager.writeInt(c.file, 61, 2);
        statusManager.practice = c.practice;
        statusManager.replaying = c.replaying;
        bossManager.connectBonus = 100000;
        bossManager.lifeBarX1 = -1;
        const PhaseDef p = stage::row(
            kCard, {.intro = Tested{.frames = 180}, .cue = stage::kCardCue, .attack = countAttack});
        stage::runPhase(bossManager, p);
        EXPECT_EQ(bossManager.spellBonus, 2600000u);  // the connect bonus is part of a card's bonus
        EXPECT_TRUE(bossManager.connectBonusIncluded);
        EXPECT_EQ(bossManager.lifeBarX1, c.practice ? 40.0 : -1.0);  // its own bar only in practice
        EXPECT_EQ(bossManager.spellAttempts, 4);
        EXPECT_EQ(bossManager.spellCaptures, 2);
        EXPECT_EQ(h.saveInt(c.file, 60), c.attemptsAfter);
        runToAttack(p);
        bossManager.hp = 0;
        stage::runPhase(bossManager, p);
        EXPECT_EQ(h.saveInt(c.file, 61), c.capturesAfter);
        EXPECT_EQ(statusManager.score, 2600000u + 125000u);  // the bonus, then the connect bonus x 1.25
        // Practice ends the battle with the card; the story goes on to the next phase.
        EXPECT_EQ(bossManager.defeated, c.practice);
        EXPECT_EQ(bossManager.phasesLeft, 1);
        EXPECT_EQ(itemManager.liveItems, 16);
    }
}

TEST_F(StoryProtocol, ACardTimedOutFailsWithoutBonusOrCapture) {
    const PhaseDef p = stage::row(kCard, {.intro = Tested{.frames = 180}, .attack = countAttack});
    runToAttack(p);
    bossManager.secondsLeft = 0;
    bossManager.frameInSecond = 1.0;
    h.kit().clearRecord();
    stage::runPhase(bossManager, p);
    EXPECT_TRUE(bossManager.bonusFailed);
    EXPECT_EQ(statusManager.score, 0u);
    EXPECT_EQ(h.saveInt(kSpells, 61), 0);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(bossManager.spellsLeft, 2);
    EXPECT_EQ(countEffects("SPELLGET"), 1);
    const auto sounds = h.soundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "FAILED"), sounds.end());
}

TEST_F(StoryProtocol, TheOverdriveCardLoadsItsCutInAndEndsThePracticeRun) {
    h.kit().setClock(1000);
    statusManager.practice = true;
    stageManager.lap2 = true;
    boss(99);
    bossManager.lifeBarX1 = -1;
    const PhaseDef p = stage::row({.lap2 = true,
                                   .phase = 99,
                                   .hp = 825,
                                   .seconds = 99,
                                   .bonus = 9999999999LL,
                                   .bar = stage::kCardBarAlways,
                                   .name = "「テスト」",
                                   .record = 150,
                                   .cutIn = stage::CutIn{.file = "GameData/img/enemy/boss/char/tester05.png"},
                                   .intro = Tested{.frames = 180, .staysInvulnerable = true},
                                   .attack = countAttack,
                                   .end = &stage::endOverdrive});
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.lifeBarX1, 40.0);
    EXPECT_EQ(bossManager.spellBonus, 9999999999ULL);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 300), 1);
    // The cut-in draws the loaded picture (here the failure handle of a missing file).
    const Effect* cut = effectManager.findFirst([](const Effect& e) { return e.key == "CUTIN"; });
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->image, bossManager.cutInImage[0]);
    runToAttack(p);
    EXPECT_TRUE(bossManager.invulnerable);
    playerManager.invertSlow = true;
    h.kit().setClock(13345);
    bossManager.hp = 0;
    stage::runPhase(bossManager, p);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(bossManager.present);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 301), 1);
    EXPECT_EQ(itemManager.liveItems, 0);
    // The wall clock only feeds the time shown with the result: 12.345 seconds.
    EXPECT_EQ(bossManager.defeatSeconds, 12);
    EXPECT_EQ(bossManager.defeatFrames, 20);
}

TEST_F(StoryProtocol, TheTalkPhaseDeclaresStartsATalkAndLeavesAfterIt) {
    const PhaseDef p = stage::row({.kind = "MIDDLE",
                                   .phase = 1,
                                   .hp = 625,
                                   .seconds = 40,
                                   .bonus = stage::kBonusUnchanged,
                                   .bar = stage::BarLayout{BarRule::None, stage::kMidBar, 1},
                                   .intro = stage::TalkAndLeave{.frames = 30}});
    boss(1, "MIDDLE");
    bossManager.spellBonus = 1234;
    talkManager.talking = true;  // a talk still running keeps it waiting, without making it untouchable
    stage::runPhase(bossManager, p);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_FALSE(bossManager.invulnerable);
    talkManager.talking = false;
    stage::runPhase(bossManager, p);
    EXPECT_TRUE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.leaving);  // no body contact, no phase timer
    EXPECT_EQ(bossManager.maxHp, 625);
    EXPECT_EQ(bossManager.spellBonus, 1234u);
    EXPECT_TRUE(talkManager.talking);  // started on its frame 1
    EXPECT_EQ(bossManager.phaseFrame, 1);
    for (int i = 0; i < 100; ++i) stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.phaseFrame, 1);  // no count while the talk runs
    talkManager.talking = false;
    bossManager.hp = 0;  // never ends it
    int calls = 0;
    while (bossManager.present && calls < 100) {
        stage::runPhase(bossManager, p);
        ++calls;
    }
    EXPECT_EQ(calls, 29);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(bossManager.phasesLeft, 1);
}

TEST_F(StoryProtocol, CardAttackFramesPayTheMissPenalty) {
    bossManager.connectBonus = 300000;
    const PhaseDef p = stage::row(kCard, {.intro = Tested{.frames = 180}, .attack = countAttack});
    // Intro frames take no penalty.
    playerManager.dying = true;
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.spellBonus, 2800000u);
    playerManager.dying = false;
    runToAttack(p);
    // The first miss takes out the connect share, the next one (after recovering) fails the card.
    playerManager.bombing = true;
    stage::runPhase(bossManager, p);
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.spellBonus, 2500000u);
    EXPECT_FALSE(bossManager.bonusFailed);
    playerManager.bombing = false;
    stage::runPhase(bossManager, p);
    playerManager.dying = true;
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.spellBonus, 0u);
    EXPECT_TRUE(bossManager.bonusFailed);
    playerManager.dying = false;
    // A non-spell's attack takes none.
    reset();
    bossManager.connectBonus = 300000;
    const PhaseDef n = stage::row(kNonSpell, {.intro = Counted{.frames = 10}, .attack = countAttack});
    runToAttack(n);
    playerManager.dying = true;
    stage::runPhase(bossManager, n);
    EXPECT_FALSE(bossManager.bonusFailed);
    playerManager.dying = false;
}

TEST_F(StoryProtocol, RadiiMovesAndTheLateDeclarationFollowTheRow) {
    // The row's radii.
    PhaseDef wide = stage::row(kNonSpell, {.intro = Counted{.frames = 10}});
    wide.radii = {45, 100};
    stage::runPhase(bossManager, wide);
    EXPECT_EQ(bossManager.bodyRadius, 45.0);
    EXPECT_EQ(bossManager.shotRadius, 100.0);
    // A move made only in practice.
    for (bool practice : {false, true}) {
        reset();
        statusManager.practice = practice;
        const PhaseDef p = stage::row(
            kCard, {.intro = Tested{.frames = 180,
                                    .move = {.x = 224, .y = 300, .frames = 180, .practiceOnly = true}}});
        stage::runPhase(bossManager, p);
        EXPECT_EQ(bossManager.moving, practice);
        while (bossManager.phaseStep != 3) stage::runPhase(bossManager, p);
        EXPECT_NEAR(bossManager.y, practice ? 300.0 : 136.0, 1e-6);
    }
    // The late declaration on the frame after its wait, or in the same call.
    for (bool nextFrame : {false, true}) {
        reset();
        const PhaseDef p = stage::row(
            kCard,
            {.intro = Waiting{.frames = 120, .wait = {.frames = 180, .hp = 750, .stepsNextFrame = nextFrame}},
             .attack = countAttack});
        int calls = 0;
        while (!bossManager.phaseDeclared && calls < 400) {
            stage::runPhase(bossManager, p);
            ++calls;
        }
        EXPECT_EQ(calls, nextFrame ? 182 : 181);
        EXPECT_EQ(bossManager.maxHp, 1200);
        EXPECT_EQ(runToAttack(p) + calls, nextFrame ? 302 : 301);
    }
    // A wait cut short in spell practice, and a move that begins only once the wait is over: the boss waits
    // where it stands.
    for (bool practice : {false, true}) {
        reset();
        statusManager.practice = practice;
        const PhaseDef p = stage::row(
            kCard,
            {.intro = Waiting{.frames = 120,
                              .move = {224, 300, 60},
                              .wait = {.frames = 180, .hp = 750, .practiceFrames = 30, .movesAfter = true}},
             .attack = countAttack});
        int calls = 0;
        bool movedWhileWaiting = false;
        while (!bossManager.phaseDeclared && calls < 400) {
            stage::runPhase(bossManager, p);
            ++calls;
            if (!bossManager.phaseDeclared) movedWhileWaiting |= bossManager.moving || bossManager.y != 136.0;
        }
        EXPECT_EQ(calls, practice ? 31 : 181);
        EXPECT_FALSE(movedWhileWaiting);
        EXPECT_TRUE(bossManager.moving);
        runToAttack(p);
        EXPECT_GT(bossManager.y, 290.0);  // most of the way to 300 by the attack
    }
}

TEST_F(StoryProtocol, AnExplodingMidBossDropsItsItemsAndLeaves) {
    struct Case {
        bool afterExplosion;
        int connectAt;  // index of the connect item among the items
    };
    for (const Case& c : {Case{false, 4}, Case{true, 5}}) {
        SCOPED_TRACE(c.afterExplosion ? "dropped last" : "dropped first");
        reset();
        boss(1, "MIDDLE1");
        const PhaseDef p =
            stage::row({.kind = "MIDDLE1",
                        .phase = 1,
                        .hp = 700,
                        .seconds = 40,
                        .bar = stage::kMidBossBar,
                        .intro = Counted{.frames = 45},
                        .attack = countAttack,
                        .endTest = stage::EndTest::AnySecondsOut,
                        .end = &stage::endExplosion,
                        .drops = stage::Drops{.scatter = {3, 90, 179, 195},
                                              .items = {{ItemLife, 224, 210}, {ItemConnect, 224, 150}},
                                              .itemCount = 2,
                                              .afterExplosion = c.afterExplosion}});
        runToAttack(p);
        shotManager.addBullet({.x = 100, .y = 100});  // becomes an item when the field is cancelled
        seedRandom(5);
        std::vector<int> draws;
        for (int i = 0; i < 6; ++i) draws.push_back(randomInt(90));
        seedRandom(5);
        bossManager.secondsLeft = 0;  // at once, not on the second's last frame
        bossManager.frameInSecond = 30;
        stage::runPhase(bossManager, p);
        ASSERT_EQ(itemManager.liveItems, 6);
        const int first = c.afterExplosion ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(itemManager.items[first + i].x, 179 + draws[2 * i + 1]);
            EXPECT_EQ(itemManager.items[first + i].y, 195 + draws[2 * i]);
        }
        EXPECT_EQ(itemManager.items[c.connectAt].kind, ItemConnect);
        EXPECT_EQ(itemManager.items[c.connectAt - 1].kind, ItemLife);
        EXPECT_EQ(bossManager.phasesLeft, 0);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_FALSE(bossManager.present);
        EXPECT_EQ(bossManager.phaseStep, 3);  // no phase reset
        EXPECT_EQ(countEffects("BEXPLODE"), 1);
    }
    // A card's extra items follow its score ring.
    reset();
    PhaseDef p = stage::row(kCard, {.intro = Tested{.frames = 1}, .attack = countAttack});
    p.script.drops = {.items = {{ItemLife, 224, 180}}, .itemCount = 1};
    runToAttack(p);
    bossManager.hp = 0;
    stage::runPhase(bossManager, p);
    ASSERT_EQ(itemManager.liveItems, 17);
    EXPECT_EQ(itemManager.items[16].kind, ItemLife);
    EXPECT_EQ(itemManager.items[15].x, std::trunc(bossManager.x + 50 * std::cos(360 * kDegToRad)));
}

}  // namespace
