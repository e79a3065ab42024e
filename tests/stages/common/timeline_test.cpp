// The shared stage procedures: timeline hold and waves, waits, the clear bonus, the end of a play with its
// save records (and none during playback), phase lookup, bullet defaults by shape.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "support/playharness.h"

namespace {

using namespace savefile;

// Drives the shared stage procedures two ways: most tests set the global managers by hand, call
// one procedure and read the managers back, while the StageEnd tests run a small script inside a
// whole play. The timeline rests on one handshake: a wave or an unmet wait raises a hold, and
// endStep, called once after the step's work, moves stageFrame on by one only when nothing holds
// it. Because the managers are globals that outlive a test, each test sets the state it depends
// on, and several clear up behind them.
TEST(StageTimeline, WaveHoldsTheFrameAndEndsOnItsLastCount) {
    stageManager.resetForPlay();
    stageManager.stageFrame = 110;
    std::vector<int> spawnedAt;
    int calls = 0;
    // A wave of counts 0..240 spawning every 30: 9 spawns over 241 calls, then the frame moves on.
    while (stageManager.stageFrame == 110) {
        stage::wave(240, 1, [&](int count) {
            if (count % 30 == 0) {
                spawnedAt.push_back(count);
                // Nine spawns raise this to 9, so the zero expected after the loop shows that work
                // values are cleared when the frame moves on.
                stageManager.work[0] += 1;
            }
        });
        stage::endStep();
        ++calls;
        // Stops the loop if the hold is never released; otherwise stageFrame would stay at 110 and
        // the test would never end.
        ASSERT_LT(calls, 1000);
    }
    EXPECT_EQ(calls, 241);
    EXPECT_EQ(spawnedAt.size(), 9u);
    EXPECT_EQ(spawnedAt.back(), 240);
    EXPECT_EQ(stageManager.stageFrame, 111);
    EXPECT_EQ(stageManager.waveCounter, 0);
    EXPECT_FALSE(stageManager.hold);
    EXPECT_EQ(stageManager.work[0], 0.0);
}

TEST(StageTimeline, WaitsHoldUntilTheirConditionHolds) {
    stageManager.resetForPlay();
    stageManager.stageFrame = 201;
    zakoManager.zakos.clear();
    // One live enemy is enough to keep the field from being empty.
    zakoManager.addZako(10, 10, 0, 0, 0, 0, 0, 0, "NOSHOT");
    EXPECT_FALSE(stage::waitForEmptyField());
    stage::endStep();
    EXPECT_EQ(stageManager.stageFrame, 201);
    zakoManager.zakos.clear();
    EXPECT_TRUE(stage::waitForEmptyField());
    stage::endStep();
    EXPECT_EQ(stageManager.stageFrame, 202);

    bossManager.defeated = false;
    EXPECT_FALSE(stage::waitForBossDefeat());
    EXPECT_TRUE(stageManager.hold);
    bossManager.defeated = true;
    EXPECT_TRUE(stage::waitForBossDefeat());
    // The wait that succeeds drops the hold itself; no endStep has run between the two calls.
    EXPECT_FALSE(stageManager.hold);
    bossManager.defeated = false;
}

TEST(StageTimeline, ClearBonusUsesThirtyTwoBitProducts) {
    struct Case {
        int lives, bombs;
        std::int32_t bonus;
    };
    // The rows fit (lives - 1) * 10,000,000 + bombs * 1,000,000: 3 lives and 3 bombs give
    // 20,000,000 + 3,000,000. With 216 lives the product is 2,150,000,000, past the 32-bit maximum
    // of 2,147,483,647, so 4,294,967,296 comes off.
    const Case cases[] = {
        {1, 0, 0},
        {3, 3, 23000000},
        {0, 0, -10000000},      // a clear with no lives left lowers the score
        {215, 0, 2140000000},   // still fits
        {216, 0, -2144967296},  // wraps as 32-bit arithmetic does
    };
    for (const Case& c : cases) EXPECT_EQ(stage::clearBonus(c.lives, c.bombs), c.bonus) << c.lives;
}

TEST(StageTimeline, ANegativeClearBonusLowersTheScoreButNeverBelowZero) {
    struct Case {
        int lives, bombs;
        std::uint64_t before, after;
    };
    // The score is unsigned, so a negative bonus has to be clamped. In the last row the bonus is
    // -10,000,000 + 3,000,000 = -7,000,000 on a score of 0, which stays 0.
    const Case cases[] = {
        {3, 2, 100, 22000100},
        {0, 0, 25000000, 15000000},
        {0, 0, 5000, 0},  // would wrap round to a huge score
        {0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        statusManager.lives = c.lives;
        statusManager.bombs = c.bombs;
        statusManager.score = c.before;
        stage::payClearBonus();
        EXPECT_EQ(statusManager.score, c.after) << c.lives << " " << c.before;
    }
    effectManager.clear();
}

TEST(StageBullets, ColourAndShapeDefaultsFollowTheImageKey) {
    struct Case {
        const char* key;
        int colour;
        double hit, graze;
        bool spin;
        int spinSpeed;
    };
    // The key is a shape followed by a one- or two-letter colour, and the ten rows cover colours 0
    // to 9 once each. Two-letter endings must win over their last letter: SYOUDANLB is 4, though
    // it also ends in the B that means 5. The graze radius is 1.5 times the hit radius in each
    // row, and these values are exact in binary, so plain equality works.
    const Case cases[] = {
        {"SYOUDANLB", 4, 3.5, 5.25, true, 150}, {"SYOUDANB", 5, 3.5, 5.25, true, 150},
        {"TYUUDANG", 3, 5.0, 7.5, true, 150},   {"TSUBUDANW", 9, 3.0, 4.5, false, 0},
        {"KOMEDANY", 2, 3.0, 4.5, false, 0},    {"TYOUDANDB", 6, 3.5, 5.25, false, 0},
        {"VIRUSPU", 7, 3.0, 4.5, true, 4},      {"WAKUDANPI", 8, 3.5, 5.25, true, 150},
        {"KOMEDANO", 1, 3.0, 4.5, false, 0},    {"SYOUDANR", 0, 3.5, 5.25, true, 150},
    };
    for (const Case& c : cases) {
        const BulletParams p = stage::bulletOf(c.key);
        EXPECT_EQ(p.colour, c.colour) << c.key;
        EXPECT_EQ(p.hitRadius, c.hit) << c.key;
        EXPECT_EQ(p.grazeRadius, c.graze) << c.key;
        EXPECT_EQ(p.spinSprite, c.spin) << c.key;
        EXPECT_EQ(p.spinSpeed, c.spinSpeed) << c.key;
        EXPECT_EQ(p.fadeFrames, 5.0);
        EXPECT_EQ(p.kind, "NORMAL");
        EXPECT_TRUE(p.killOffscreen);
        EXPECT_TRUE(p.grazeable);
        // A ring built from the same key must agree with the single bullet on colour and hit
        // radius.
        const BulletRingParams r = stage::ringOf(c.key);
        EXPECT_EQ(r.colour, c.colour);
        EXPECT_EQ(r.hitRadius, c.hit);
    }
}

TEST(StageBoss, FindPhaseMatchesLapKindAndCount) {
    const stage::PhaseDef table[] = {
        {.lap2 = false,
         .kind = "MIDDLE",
         .phasesLeft = 2,
         .hp = 700,
         .seconds = 40,
         .bar = stage::kMidBossBar},
        {.lap2 = false,
         .kind = "BOSS",
         .phasesLeft = 2,
         .hp = 750,
         .seconds = 40,
         .bonus = stage::kBonusUnchanged},
        {.lap2 = true, .kind = "BOSS", .phasesLeft = 2, .hp = 751, .seconds = 40},
    };
    // Comparing addresses proves which row was found, and that the result points into the caller's
    // table rather than at a copy.
    EXPECT_EQ(stage::findPhase(table, false, "MIDDLE", 2), &table[0]);
    EXPECT_EQ(stage::findPhase(table, false, "BOSS", 2), &table[1]);
    EXPECT_EQ(stage::findPhase(table, true, "BOSS", 2), &table[2]);
    // A missing combination gives null; the lap 1 MIDDLE row does not stand in for lap 2.
    EXPECT_EQ(stage::findPhase(table, true, "MIDDLE", 2), nullptr);
    EXPECT_EQ(stage::findPhase(table, false, "BOSS", 3), nullptr);
}

TEST(StageBoss, MidBossItemsDrawYThenX) {
    itemManager.items.clear();
    seedRandom(1234);
    std::vector<int> draws;
    // Two draws for each of the 20 scattered items, taken in advance; seeding again below makes
    // the drop consume the same sequence.
    for (int i = 0; i < 40; ++i) draws.push_back(randomInt(60));
    seedRandom(1234);
    stage::dropMidBossItems();
    ASSERT_EQ(itemManager.liveItems, 21);
    for (int i = 0; i < 20; ++i) {
        // Item 3, for example, takes y from draws[6] and x from draws[7]. Swapping the two would
        // use as many random numbers but move the items.
        EXPECT_EQ(static_cast<int>(itemManager.items[i].y), 165 + draws[2 * i]) << i;
        EXPECT_EQ(static_cast<int>(itemManager.items[i].x), 209 + draws[2 * i + 1]) << i;
    }
    EXPECT_EQ(static_cast<int>(itemManager.items[20].x), 224);
    itemManager.items.clear();
}

// A tiny stage row: start, clear bonus and the end of the play, on the real program states.
void endingScript() {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(1));
            break;
        case 5:
            // Paid before endOfPlay, so that the saved score includes the bonus.
            stage::payClearBonus();
            break;
        case 10:
            stage::endOfPlay();
            break;
        default:
            break;
    }
    // Runs on every frame, not just the listed ones; without it stageFrame would stay at 0 and the
    // later cases would never come up.
    stage::endStep();
}

// Puts endingScript in place of stage type 1's script for each test, and removes it afterwards
// because the roles are registered globally.
class StageEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        StageRoles r;
        r.stageScript = &endingScript;
        r.bulletUpdate = &stage::moveNormal;
        setStageRoles(1, r);
    }
    void TearDown() override { clearStageRoles(); }
};

TEST_F(StageEnd, RecordedClearWritesHiScoreFlagAndPlayTimeThenAsksToSave) {
    PlayHarness h;
    ASSERT_TRUE(h.startPlay({.stageType = 1}));
    // The 400 is only a frame limit; the state check after it tells a finished play from one that
    // ran out of frames.
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 400);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, ReplaySavePrompt);
    EXPECT_EQ(statusManager.score, 23000000u);  // 3 lives and 3 bombs
    EXPECT_EQ(h.saveInt64(kScore, 0), 23000000u);
    EXPECT_EQ(h.saveInt(kFlags, 0), 1);
    EXPECT_GT(h.saveInt(kSystem, 1), 100);  // the frames of this play, the clear included
    EXPECT_EQ(h.saveInt(kMusic, 1), 1);
}

TEST_F(StageEnd, Lap2WritesTheLap2Slots) {
    PlayHarness h;
    ASSERT_TRUE(h.startPlay({.stageType = 1, .lap2 = true}));
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 400);
    // Lap 2 records sit 18 entries after lap 1's, for the score and the flag alike.
    EXPECT_EQ(h.saveInt64(kScore, 18), 23000000u);
    EXPECT_EQ(h.saveInt(kFlags, 18), 1);
    EXPECT_NE(h.saveInt(kFlags, 0), 1);
}

TEST_F(StageEnd, PlaybackWritesNothingAndOpensTheReplayList) {
    PlayHarness h;
    ASSERT_TRUE(h.startPlay({.stageType = 1}));
    h.frames(20, Rows{RowLeft});  // some input, so the replay has a body
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 400);
    // Forget what the clear wrote, then play the replay back.
    saveDataManager.writeInt(kFlags, 0, 0);
    // Neither 5 nor the cleared flag is what this clear would write (23,000,000 and 1), so any
    // write during playback would show.
    saveDataManager.writeInt64(kScore, 0, 5u);
    // Read after the recorded play has added its own frames, so the later comparison covers the
    // playback alone.
    const std::int32_t playTime = h.saveInt(kSystem, 1);
    ASSERT_TRUE(h.startPlayback(kReplay));
    h.runUntil([] { return gameManager.programState != StateGameplay; }, 400);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, ReplayList);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_EQ(h.saveInt(kFlags, 0), 0);
    EXPECT_EQ(h.saveInt64(kScore, 0), 5u);
    EXPECT_EQ(h.saveInt(kSystem, 1), playTime);
}

}  // namespace
