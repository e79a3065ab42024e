// The boss challenge's shared layer on a challenge stage type driven by rows of its own: the timeline of a
// challenge play (frames, the wait for the defeat, the 64-bit clear bonus, the end with its records in the
// lap's slot, none in a playback, the full total at every play start), the challenge ends of the phase
// runner (bonus, multiplier, sets, team switch), the team switch and title cut-in objects, and the laser
// kinds of the challenge types.
#include "stages/common/challenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/phase_rows.h"
#include "stages/common/themes.h"
#include "support/playharness.h"

namespace {

using namespace savefile;
using stage::PhaseDef;

constexpr int kType = 17;

constexpr stage::ChallengeStage kRow{.music = stage::themesOf(kType),
                                     .cutInRow = 0.0,
                                     .bossDot = "LOTESSADOT",
                                     .bossName = "Tester",
                                     .phases = 8,
                                     .spells = 5};

bool beatBoss = false;
void script() {
    stage::challengeScript(kRow);
}
void battle(BossManager& b) {
    if (!beatBoss) return;
    b.present = false;
    b.defeated = true;
}

class ChallengeTimeline : public ::testing::Test {
  protected:
    void SetUp() override {
        beatBoss = false;
        StageRoles r;
        r.stageScript = &script;
        r.bossBattle = &battle;
        setStageRoles(kType, r);
    }
    void TearDown() override { clearStageRoles(); }

    // Updates until the stage frame is f (at most `limit`); the updates run.
    static int runTo(PlayHarness& h, int f, int limit = 2000) {
        return h.runUntil([f] { return stageManager.stageFrame >= f; }, limit);
    }
    static void startChallenge(PlayHarness& h, bool lap2) {
        PlaySetup s;
        s.stageType = kType;
        s.lap2 = lap2;
        // Team A takes its three sets and team B its two, as the team distribution allows.
        const int sets[] = {1, 1, 1, 2, 2};
        std::copy(std::begin(sets), std::end(sets), s.challengeSets);
        ASSERT_TRUE(h.startPlay(s));
    }
};

TEST_F(ChallengeTimeline, HoldsAt121UntilTheDefeatThenPaysAt240AndEndsAt360) {
    PlayHarness h;
    h.registerSounds({"SPELLGET"});
    startChallenge(h, false);
    runTo(h, 121);
    EXPECT_EQ(bossManager.kind, "BOSS");
    EXPECT_EQ(bossManager.phasesLeft, 8);
    EXPECT_EQ(bossManager.spellsLeft, 5);
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(bossManager.challengeScore, 100000000u);
    EXPECT_EQ(bossManager.multiplier, 2.0);
    EXPECT_EQ(statusManager.totalSets, 5);
    EXPECT_EQ(statusManager.setsLeft, 5);
    h.frames(500);
    EXPECT_EQ(stageManager.stageFrame, 121);  // however long the battle
    EXPECT_EQ(h.saveInt(kMusic, 27), 1);

    beatBoss = true;
    h.frame();  // the battle reports the defeat, the script sees it in the same update
    EXPECT_EQ(stageManager.stageFrame, 122);
    const std::uint64_t before = statusManager.score;
    EXPECT_EQ(h.runUntil([&] { return statusManager.score != before; }, 400), 119);
    // 3 lives and 3 bombs (the gauge has not filled one more).
    EXPECT_EQ(statusManager.score - before, 23000000u);
    runTo(h, 360);
    // Held at 360 for 121 calls: the fade for counts 0 to 120, the hand-over at 120.
    EXPECT_EQ(h.runUntil([] { return gameManager.programState != StateGameplay; }, 400), 121);
    EXPECT_EQ(menuManager.scene, ReplaySavePrompt);
    EXPECT_EQ(h.saveInt(kFlags, kType + 17), 1);
    EXPECT_EQ(h.saveInt(kFlags, kType + 23), 0);
    EXPECT_EQ(h.saveInt64(kScore, kType + 17), statusManager.score);
}

TEST_F(ChallengeTimeline, Lap2WritesItsOwnSlotAndAPlaybackWritesNothingFromAFullTotal) {
    PlayHarness h;
    startChallenge(h, true);
    // The defeat comes on the same update in the recording and in its playback.
    runTo(h, 121);
    h.frames(100);
    beatBoss = true;
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 2000);
    EXPECT_EQ(h.saveInt(kFlags, kType + 23), 1);
    EXPECT_EQ(h.saveInt(kFlags, kType + 17), 0);
    const std::uint64_t recorded = statusManager.score;
    EXPECT_EQ(h.saveInt64(kScore, kType + 23), recorded);

    // A playback after a play that left another total and other sets.
    ASSERT_TRUE(h.copyFile("SAVEDATA\\Replay.svd", "Replay\\Replay1.rpy"));
    saveDataManager.writeInt(kFlags, kType + 23, 0);
    saveDataManager.writeInt64(kScore, kType + 23, 0);
    statusManager.challengeTotal = 5;
    statusManager.totalSets = 10;
    beatBoss = false;
    ASSERT_TRUE(h.startPlayback("Replay\\Replay1.rpy"));
    EXPECT_EQ(statusManager.setsLeft, 5);
    runTo(h, 121);
    EXPECT_EQ(bossManager.challengeScore, 100000000u);
    h.frames(100);
    beatBoss = true;
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 2000);
    EXPECT_EQ(menuManager.scene, ReplayList);
    EXPECT_EQ(statusManager.score, recorded);
    EXPECT_EQ(h.saveInt(kFlags, kType + 23), 0);
    EXPECT_EQ(h.saveInt64(kScore, kType + 23), 0u);
}

TEST(ChallengeClearBonus, LivesAndBombsSummedIn64Bits) {
    EXPECT_EQ(stage::challengeClearBonus(1, 0), 0);
    EXPECT_EQ(stage::challengeClearBonus(3, 2), 22000000);
    // 99 lives and 99 bombs (a tough pilot) and more: past the 32-bit range, never wrapped.
    EXPECT_EQ(stage::challengeClearBonus(99, 99), 1079000000);
    EXPECT_EQ(stage::challengeClearBonus(300, 0), 2990000000LL);
    EXPECT_EQ(stage::challengeClearBonus(0, 0), -10000000);
}

// ---------------------------------------------------------------------------------------------------------
// Challenge ends through the runner.

constexpr PhaseDef challengeNonSpell(int phases, int set) {
    return stage::row({.phase = phases,
                       .set = set,
                       .hp = 500,
                       .seconds = 40,
                       .bonus = stage::kBonusUnchanged,
                       .bar = stage::kNonSpellBar,
                       .intro = stage::Counted{.frames = 2},
                       .end = &stage::endChallengeNonSpell});
}
constexpr PhaseDef challengeCard(int phases, int set, stage::PhaseStep end = &stage::endChallengeCard) {
    return stage::row({.phase = phases,
                       .set = set,
                       .hp = 800,
                       .seconds = 70,
                       .bonus = stage::kChallengeBonus,
                       .bar = stage::kCardBarInPractice,
                       .name = "「Test」",
                       .record = 200,
                       .intro = stage::Tested{.frames = 2},
                       .end = end});
}

class ChallengeEnds : public ::testing::Test {
  protected:
    void start(bool practice = false) {
        clearStageRoles();
        h.registerSounds({"BBREAK", "BFBREAK", "SPELLGET", "FAILED"});
        PlaySetup s;
        s.stageType = kType;
        s.practice = practice;
        for (int k = 0; k < 10; ++k) s.challengeSets[k] = k % 2 == 0 ? 1 : 2;
        ASSERT_TRUE(h.startPlay(s));
        bossManager.spawn(8, 5, 0, "BOSS", "Tester");
        bossManager.present = true;
        talkManager.talking = false;
        effectManager.clear();
        h.kit().clearRecord();
    }
    // Declares the row, then ends it at once (its hit points gone).
    static void declareAndEnd(const PhaseDef& p) {
        stage::runPhase(bossManager, p);
        ASSERT_TRUE(bossManager.phaseDeclared);
        bossManager.hp = 0;
        stage::runPhase(bossManager, p);
    }
    static std::vector<double> teamSwitches() {
        std::vector<double> v;
        effectManager.forEach([&](const Effect& e) {
            if (e.key == "PLAYERCHANGE") v.push_back(e.doubleParam);
        });
        return v;
    }
    PlayHarness h;
};

TEST_F(ChallengeEnds, ANonSpellMultipliesTheChallengeScoreAndLeavesTheSets) {
    start();
    bossManager.multiplier = 1.5;
    declareAndEnd(challengeNonSpell(8, 1));
    EXPECT_EQ(bossManager.phasesLeft, 7);
    EXPECT_EQ(bossManager.challengeScore, 150000000u);
    EXPECT_EQ(bossManager.multiplier, 2.0);
    EXPECT_EQ(statusManager.setsLeft, 5);
    EXPECT_EQ(statusManager.score, 0u);  // no connect bonus, no score ring
    EXPECT_EQ(itemManager.liveItems, 0);
    EXPECT_TRUE(teamSwitches().empty());
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"BBREAK"});
}

TEST_F(ChallengeEnds, ACardPaysTheScoreAtItsDeclarationAndHandsTheShipToTheNextSet) {
    start();
    bossManager.challengeScore = 123456789;
    const PhaseDef p = challengeCard(7, 1);
    stage::runPhase(bossManager, p);
    EXPECT_EQ(bossManager.spellBonus, 123456789u);
    bossManager.challengeScore = 5;  // what the card pays was fixed at its declaration
    bossManager.hp = 0;
    stage::runPhase(bossManager, p);
    EXPECT_EQ(statusManager.score, 123456789u);
    EXPECT_EQ(bossManager.challengeScore, 10u);
    EXPECT_EQ(statusManager.setsLeft, 4);
    EXPECT_EQ(teamSwitches(), std::vector<double>{2.0});  // set 2's team
    EXPECT_EQ(h.saveInt(kSpells, 401), 1);
}

TEST_F(ChallengeEnds, EachCardOfASetHandsOverToItsOwnSetsTeam) {
    start();
    for (int set = 1; set <= 4; ++set) {
        effectManager.clear();
        declareAndEnd(challengeCard(8 - set, set));
        EXPECT_EQ(teamSwitches(), std::vector<double>{set % 2 == 0 ? 1.0 : 2.0}) << set;
        EXPECT_EQ(statusManager.setsLeft, 5 - set);
    }
    effectManager.clear();
    declareAndEnd(challengeCard(1, 5, &stage::endChallengeLastCard));
    EXPECT_TRUE(teamSwitches().empty());
    EXPECT_EQ(statusManager.setsLeft, 0);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(bossManager.present);
}

TEST_F(ChallengeEnds, InPracticeACardPaysAHundredMillionAndEndsThePlayStillSwitchingTeams) {
    start(true);
    bossManager.challengeScore = 42;
    declareAndEnd(challengeCard(5, 2));
    EXPECT_EQ(statusManager.score, 100000000u);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(teamSwitches(), std::vector<double>{1.0});
    EXPECT_EQ(h.saveInt(kSpellsPractice, 401), 1);
}

TEST_F(ChallengeEnds, ASurvivalCardRunOutIsCapturedUnlessThePlayerWasHit) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit" : "not hit");
        start();
        bossManager.phasesLeft = 2;
        const int captures = h.saveInt(kSpells, 401);
        const PhaseDef p = challengeCard(2, 4, &stage::endChallengeSurvival);
        stage::runPhase(bossManager, p);
        const std::uint64_t bonus = bossManager.spellBonus;
        bossManager.bonusFailed = hit;
        bossManager.secondsLeft = 0;  // out of time: no "FAILED" here
        stage::endChallengeSurvival(bossManager, p);
        EXPECT_EQ(statusManager.score, hit ? 0u : bonus);
        EXPECT_EQ(bossManager.phasesLeft, 1);
        EXPECT_EQ(bossManager.spellsLeft, 4);
        EXPECT_EQ(statusManager.setsLeft, 4);
        EXPECT_EQ(bossManager.challengeScore, 200000000u);
        EXPECT_FALSE(bossManager.phaseDeclared);  // reset for the next phase
        EXPECT_EQ(teamSwitches(), std::vector<double>{1.0});
        const std::vector<std::string> sounds = h.soundsPlayed();
        EXPECT_EQ(sounds.front(), "BBREAK");
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "FAILED"), 0);
        EXPECT_EQ(h.saveInt(kSpells, 401), hit ? captures : captures + 1);
    }
}

// The three ends of a card run out of time capture it alike (the bonus unless the player was hit, a phase
// and a card down, the capture plate, the challenge score multiplied) and differ in the break and what
// follows it.
TEST_F(ChallengeEnds, EveryCardEndedByItsTimeIsCapturedAlikeAndBreaksItsOwnWay) {
    struct Case {
        const char* name;
        stage::PhaseStep end;
        bool practice;
        const char* breakSound;
        bool bossGone;        // gone and beaten (else reset for the next phase)
        bool closesSet;       // a set down and the ship to the next set's team
        bool bossBreak;       // the boss's break drawn at the field's centre
        bool restoresPlayer;  // the player's shot and sight back on
    };
    const Case cases[] = {
        {"survival", &stage::endChallengeSurvival, false, "BBREAK", false, true, false, false},
        {"survival in practice", &stage::endChallengeSurvival, true, "BFBREAK", true, true, false, false},
        {"timed", &stage::endChallengeTimedCard, false, "BBREAK", false, true, false, true},
        {"timed in practice", &stage::endChallengeTimedCard, true, "BFBREAK", true, true, false, true},
        {"hidden", &stage::endChallengeHiddenCard, false, "BFBREAK", true, false, true, false},
        {"hidden in practice", &stage::endChallengeHiddenCard, true, "BFBREAK", true, false, true, false},
    };
    const auto effectsOf = [](std::string_view key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
        return n;
    };
    for (const Case& c : cases) {
        for (bool hit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hit ? ", hit" : ", not hit"));
            start(c.practice);
            const char* spells = c.practice ? kSpellsPractice : kSpells;
            bossManager.phasesLeft = 2;
            const int captures = h.saveInt(spells, 401);
            const PhaseDef p = challengeCard(2, 4, c.end);
            stage::runPhase(bossManager, p);
            const std::uint64_t bonus = bossManager.spellBonus;
            const std::uint64_t challengeScore = bossManager.challengeScore;
            bossManager.bonusFailed = hit;
            bossManager.secondsLeft = 0;
            playerManager.shotEnabled = false;
            playerManager.visible = false;
            effectManager.clear();
            h.kit().clearRecord();
            c.end(bossManager, p);

            std::vector<std::string> sounds{c.breakSound};
            if (!hit) sounds.push_back("SPELLGET");
            EXPECT_EQ(h.soundsPlayed(), sounds);
            EXPECT_EQ(statusManager.score, hit ? 0u : bonus);
            EXPECT_EQ(h.saveInt(spells, 401), hit ? captures : captures + 1);
            EXPECT_EQ(bossManager.phasesLeft, 1);
            EXPECT_EQ(bossManager.spellsLeft, 4);
            EXPECT_FALSE(bossManager.isSpell);
            EXPECT_EQ(bossManager.challengeScore, 2 * challengeScore);
            EXPECT_EQ(effectsOf("SPELLGET"), 1);
            EXPECT_EQ(effectsOf("BOSSBREAKB"), c.bossBreak ? 1 : 0);
            EXPECT_EQ(bossManager.present, !c.bossGone);
            EXPECT_EQ(bossManager.defeated, c.bossGone);
            if (!c.bossGone) {
                EXPECT_FALSE(bossManager.phaseDeclared);  // reset for the next phase
            }
            EXPECT_EQ(statusManager.setsLeft, c.closesSet ? 4 : 5);
            EXPECT_EQ(teamSwitches(), c.closesSet ? std::vector<double>{1.0} : std::vector<double>{});
            EXPECT_EQ(playerManager.shotEnabled, c.restoresPlayer);
            EXPECT_EQ(playerManager.visible, c.restoresPlayer);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The shared objects.

class ChallengeObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStageRoles();
        const EffectBehaviour rows[] = {stage::kPlayerChangeObject, stage::kChallengeCutInObject};
        effect_behaviours::registerBehaviours(rows);
        ASSERT_TRUE(h.startPlay({.stageType = kType}));
        effectManager.clear();
    }
    PlayHarness h;
};

TEST_F(ChallengeObjects, TheTeamSwitchAppliesTeamAOrTeamBOnceAndAnythingElseNothing) {
    playerManager.setTeam(false, true);
    const int options = playerManager.sprite[2];
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "PLAYERCHANGE", 2.0);
    effectManager.updateLayer(0);
    EXPECT_TRUE(playerManager.teamB);
    EXPECT_EQ(playerManager.getHitRadius(), 0.75);
    EXPECT_EQ(playerManager.sprite[2], options);  // team B keeps team A's option sprites
    EXPECT_EQ(effectManager.count(), 0);
    for (double other : {0.0, 3.0}) {
        effectManager.addEffect(0, 0, 0, 0.0, 0.0, "PLAYERCHANGE", other);
        effectManager.updateLayer(0);
        EXPECT_TRUE(playerManager.teamB) << other;
        EXPECT_EQ(effectManager.count(), 0);
    }
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "PLAYERCHANGE", 1.0);
    effectManager.updateLayer(0);
    EXPECT_FALSE(playerManager.teamB);
    EXPECT_EQ(playerManager.getHitRadius(), 0.3);
}

TEST_F(ChallengeObjects, TheTitleCutInLives165UnpausedFramesAndStandsStillInAPause) {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "BCCUTIN", 5.5);
    for (int i = 0; i < 100; ++i) effectManager.updateLayer(8);
    pauseManager.paused = true;
    for (int i = 0; i < 50; ++i) effectManager.updateLayer(8);
    pauseManager.paused = false;
    EXPECT_EQ(effectManager.records()[0].frame, 100);
    for (int i = 0; i < 64; ++i) effectManager.updateLayer(8);
    ASSERT_EQ(effectManager.count(), 1);
    effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Laser kinds, on single records (the harness gives them a backend to carve their strips from).

class ChallengeLasers : public ::testing::Test {
  protected:
    PlayHarness h;
};

Laser laserOf(const char* kind, LaserParams p = {}) {
    p.kind = kind;
    p.segmentCount = 8;
    p.grazeable = false;
    Laser l(p);
    return l;
}

TEST_F(ChallengeLasers, TheShortSetBeamHurtsFrom29To60AndEndsAt75) {
    Laser l = laserOf("SET", {.halfWidth = 2, .hitRadius = 0, .grazeRadius = 0});
    std::vector<int> harmful;
    while (!l.dead && l.frame < 200) {
        const int f = l.frame;
        stage::shortSetLaser(l);
        if (l.grazeable) harmful.push_back(f);
    }
    ASSERT_FALSE(harmful.empty());
    EXPECT_EQ(harmful.front(), 29);
    EXPECT_EQ(harmful.back(), 60);
    EXPECT_EQ(l.frame, 76);
    EXPECT_NEAR(l.segments[0].halfWidth, 2.0, 1e-9);
    // Narrowed by 0.2 a frame where it widened by 0.3: 14 x 0.1 left over.
    EXPECT_NEAR(l.segments[0].hitRadius, 1.4, 1e-9);
}

TEST_F(ChallengeLasers, TheLongSetBeamHurtsFrom140To219) {
    Laser l = laserOf("SET", {.halfWidth = 2, .hitRadius = 0, .grazeRadius = 0});
    double widest = 0;
    std::vector<int> harmful;
    while (!l.dead && l.frame < 400) {
        const int f = l.frame;
        stage::longSetLaser(l);
        widest = std::max(widest, l.segments[0].halfWidth);
        if (l.grazeable) harmful.push_back(f);
    }
    EXPECT_EQ(harmful.front(), 140);
    EXPECT_EQ(harmful.back(), 219);
    EXPECT_NEAR(widest - 2.0, 5.8, 1e-9);
    EXPECT_NEAR(l.segments[0].halfWidth, 2.0, 1e-9);
}

TEST_F(ChallengeLasers, AStraightBeamBelowItsLimitNeverSpeedsUp) {
    Laser l = laserOf("STRAIGHT", {.speed = 1.0, .speedLimit = 3.0, .acceleration = 0.5});
    for (int i = 0; i < 50; ++i) stage::challengeStraightLaser(l);
    EXPECT_EQ(l.segments[0].speed, 1.0);
    while (!l.dead) stage::challengeStraightLaser(l);
    EXPECT_EQ(l.frame, 181);
}

TEST_F(ChallengeLasers, CurvesTurnToTheirLimits) {
    // The turning curve stops one step past its limit. The offset curve is put back on its limit whenever it
    // has passed it, so it never lies more than one step beyond; its own angle stays.
    Laser turning = laserOf("CURVE", {.turnRateLimit = -57.295780181884766, .turnRateStep = -10.0});
    Laser offset = laserOf("CURVE", {.turnRateLimit = -57.295780181884766, .turnRateStep = -10.0});
    const double step = offset.segments[0].turnRateStep;
    bool reached = false;
    for (int i = 0; i < 20; ++i) {
        stage::turningCurveLaser(turning);
        stage::offsetCurveLaser(offset);
        const LaserSegment& s = offset.segments[0];
        reached = reached || s.turnRate == s.turnRateLimit;
        EXPECT_GE(s.turnRate, s.turnRateLimit + step - 1e-12) << i;
    }
    EXPECT_TRUE(reached);
    EXPECT_LT(turning.segments[0].turnRate, turning.segments[0].turnRateLimit);
    EXPECT_GT(turning.segments[0].turnRate, turning.segments[0].turnRateLimit + step);
    EXPECT_EQ(turning.segments[0].angle, turning.segments[0].turnRate);
    EXPECT_EQ(offset.segments[0].angle, 0.0);
}

}  // namespace
