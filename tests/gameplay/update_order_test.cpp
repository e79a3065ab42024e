// The gameplay update runs its steps in a fixed order; pause and the ending cut leave out the right ones.
#include "gameplay/fixture.h"

namespace {
// The hook function takes only the step name, so it finds the vector to fill here. Null outside
// traceFrame, which makes a stray call drop its step.
std::vector<std::string>* traceSink = nullptr;
void collect(const char* step) {
    if (traceSink) traceSink->push_back(step);
}

class UpdateOrderTest : public GameplayTest {
  protected:
    // Points the sink at a local vector for exactly one harness frame and returns the steps in the
    // order they were reported. Hook and sink are both cleared before the return, or a later frame
    // would write into a vector that no longer exists.
    std::vector<std::string> traceFrame(Rows rows = {}) {
        std::vector<std::string> steps;
        traceSink = &steps;
        gameplayTraceHook = collect;
        h->frame(rows);
        gameplayTraceHook = nullptr;
        traceSink = nullptr;
        return steps;
    }
};

using Steps = std::vector<std::string>;
}  // namespace

TEST_F(UpdateOrderTest, StepsRunInTheirFixedOrderWithAndWithoutBoss) {
    start();
    EXPECT_EQ(traceFrame(), (Steps{"gauge", "player", "shots", "fire", "items", "bullets", "lasers", "zakos",
                                   "script", "connect", "hiscore", "playtime"}));
    // With a boss present the trace gains one step, "boss", between "zakos" and "script"; the rest
    // keeps its order.
    h->runUntil([] { return bossManager.present; }, 400);
    EXPECT_EQ(traceFrame(), (Steps{"gauge", "player", "shots", "fire", "items", "bullets", "lasers", "zakos",
                                   "boss", "script", "connect", "hiscore", "playtime"}));
}

TEST_F(UpdateOrderTest, PauseOnlyFromStageFrame31AndThenOnlyTheMenuRuns) {
    start();
    h->frames(5);
    stageManager.stageFrame = 30;
    traceFrame(Rows{RowPause});  // pressed on stage frame 30: ignored
    EXPECT_FALSE(pauseManager.paused);
    h->frame();  // release the row
    stageManager.stageFrame = 31;
    // The frame that opens the pause reports both "pause" and "pausemenu"; the next one, with no
    // row held, reports the menu alone.
    const Steps paused = traceFrame(Rows{RowPause});
    EXPECT_TRUE(pauseManager.paused);
    EXPECT_EQ(paused, (Steps{"pause", "pausemenu"}));
    EXPECT_EQ(traceFrame(), (Steps{"pausemenu"}));
    const int frameBefore = stageManager.stageFrame;
    const int playFrames = statusManager.playFrames;
    h->frames(30);
    EXPECT_EQ(stageManager.stageFrame, frameBefore);
    EXPECT_EQ(statusManager.playFrames, playFrames);
}

TEST_F(UpdateOrderTest, BlockedPauseIsIgnored) {
    start();
    // The stage runs on first because an early press is refused anyway, and the block would then
    // prove nothing.
    h->frames(40);
    pauseManager.pauseBlocked = true;
    h->frame(Rows{RowPause});
    EXPECT_FALSE(pauseManager.paused);
}

TEST_F(UpdateOrderTest, EndingCutKeepsOnlyTheScriptAndTheLastSteps) {
    installTestStage(15);
    // No waves and a boss frame far out of reach leave the stage empty, so the shortened trace
    // comes from the stage frame alone.
    testStageOptions.waves = false;
    testStageOptions.bossFrame = 100000;
    start(false, false, 15);
    // Jumps to the first frame past 3400 instead of playing up to it.
    stageManager.stageFrame = 3401;
    EXPECT_EQ(traceFrame(), (Steps{"script", "connect", "hiscore", "playtime"}));
    // A pause press after frame 3400 of types 15 to 22 is ignored.
    traceFrame(Rows{RowPause});
    EXPECT_FALSE(pauseManager.paused);
}

TEST_F(UpdateOrderTest, HiScoreFollowsScoreAndPlayTimeStopsDuringTalks) {
    start();
    // Starts below the score, so a single frame must lift it to 100, even while a talk holds the
    // play time still.
    statusManager.hiScore = 5;
    statusManager.score = 100;
    const int before = statusManager.playFrames;
    talkManager.talking = true;
    h->frame();
    EXPECT_EQ(statusManager.hiScore, 100u);
    EXPECT_EQ(statusManager.playFrames, before);
    talkManager.talking = false;
    h->frame();
    EXPECT_EQ(statusManager.playFrames, before + 1);
}

TEST_F(UpdateOrderTest, ChallengeBombGaugeGivesABombOnThe2101stCountedFrame) {
    installTestStage(17);
    testStageOptions.waves = false;
    testStageOptions.bossFrame = 100000;
    start(false, false, 17);
    const int bombs = statusManager.bombs;
    playerManager.bombGauge = 0;
    // Count frames directly through the update: 2100 counted frames reach 10500, not above.
    for (int i = 0; i < 2100; ++i) updateGameplay();
    // Each counted frame adds 5, so 2100 of them make 10500. The bomb needs more than that: the
    // next update passes the limit, adds one bomb and empties the gauge.
    EXPECT_EQ(playerManager.bombGauge, 10500);
    EXPECT_EQ(statusManager.bombs, bombs);
    updateGameplay();
    EXPECT_EQ(statusManager.bombs, bombs + 1);
    EXPECT_EQ(playerManager.bombGauge, 0);
    // A graze delay holds the gauge for 60 frames.
    playerManager.bombRefillDelay = 60;
    // All 60 held updates leave the gauge at 0; the 61st is the first to add its 5.
    for (int i = 0; i < 60; ++i) updateGameplay();
    EXPECT_EQ(playerManager.bombGauge, 0);
    updateGameplay();
    EXPECT_EQ(playerManager.bombGauge, 5);
}

TEST_F(UpdateOrderTest, ConnectChainPaysOnTimeOutAndBecomesTheBossBonus) {
    start();
    statusManager.connecting = true;
    // Two updates are left: the first keeps the chain open, the second closes it and pays the 5000
    // into the score.
    statusManager.connectTimeLimit = 2;
    statusManager.connectScore = 5000;
    const auto score = statusManager.score;
    updateGameplay();
    EXPECT_TRUE(statusManager.connecting);
    updateGameplay();
    EXPECT_FALSE(statusManager.connecting);
    EXPECT_EQ(statusManager.score - score, 5000u);

    h->runUntil([] { return bossManager.present; }, 400);
    statusManager.connecting = true;
    // With 300 frames still on the clock, only the boss's presence can end this chain in one
    // update. Its 7000 then goes to the boss's connect bonus.
    statusManager.connectTimeLimit = 300;
    statusManager.connectScore = 7000;
    updateGameplay();
    EXPECT_FALSE(statusManager.connecting);
    EXPECT_EQ(bossManager.connectBonus, 7000u);
    EXPECT_TRUE(bossManager.connectBonusIncluded);
}
