// Stage type 22's timeline: no music or plates of its own, the boss and the opening talk at 120, the battle
// held at 122, the closing talk at 240, the clear bonus at 360 and the end of the play at 480.
#include <map>

#include "fixture.h"

namespace {

class Stage22Script : public Stage22Test {
  protected:
    void SetUp() override {
        Stage22Test::SetUp();
        startQuietPlay();
    }
};

TEST_F(Stage22Script, TheOpeningShowsOnlyTheItemLineAndTheBossComesWithItsTalk) {
    stageManager.stageFrame = 0;
    stageManager.work[0] = 5;
    stage22::stageScript();
    EXPECT_TRUE(hasEffect("FADEIN"));
    EXPECT_EQ(stageManager.work[0], 0.0);
    stageManager.stageFrame = 60;
    stage22::stageScript();
    EXPECT_TRUE(hasEffect("ITEMLINE"));
    EXPECT_FALSE(hasEffect("BGMNAME"));
    EXPECT_FALSE(hasEffect("BCCUTIN"));
    stageManager.stageFrame = 120;
    talkManager.talking = false;
    stage22::stageScript();
    expectSpawned("BOSS", 18, 10, "Vexley");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_EQ(stageManager.stageFrame, 121);
}

TEST_F(Stage22Script, TheTimelineHoldsThroughTheBattleAndTheClosingTalkAndEndsAt480) {
    bossAt(18);
    bossManager.defeated = false;
    statusManager.lives = 3;
    statusManager.bombs = 2;
    const std::uint64_t score = statusManager.score;
    std::map<int, int> calls;
    runTimelineFrom(121, 239, {122}, &calls);
    EXPECT_EQ(calls[121], 1);
    EXPECT_EQ(calls[122], 1);
    EXPECT_EQ(calls[123], 1);
    EXPECT_EQ(calls[239], 1);
    // The closing talk holds the timeline while it runs; the talk script ends it.
    for (int n = 0; n < 5; ++n) stage22::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 240);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_TRUE(stageManager.hold);
    talkManager.talking = false;
    stageManager.hold = false;
    stageManager.stageFrame = 241;
    runTimelineFrom(241, 479, {}, &calls);
    EXPECT_EQ(calls[360], 1);
    EXPECT_EQ(statusManager.score, score + 22000000u);
    EXPECT_EQ(effectParams("STAGECLEAR"), std::vector<double>{2.0});
    int end = 0;
    while (gameManager.programState == 3 && end < 200) {
        stage22::stageScript();
        ++end;
    }
    EXPECT_EQ(end, 121);
}

}  // namespace
