// Stage type 10's timeline: the robot rows, the turret columns, the mid-boss without a talk, the orb
// carriers, the two long waves counting in work 0, the jump after the last wait and the boss.
#include <map>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Stage10Script : public Stage10Test {
  protected:
    static int count(const std::vector<Spawned>& all, int frame, const char* kind) {
        int n = 0;
        for (const Spawned& s : all) n += s.frame == frame && s.z.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(Stage10Script, WavesSpawnTheirRobotsOnTheirFrames) {
    startQuiet();
    std::map<int, int> calls;
    const std::vector<Spawned> all = runTimeline(2999, &calls);
    EXPECT_EQ(calls[800], 481);
    EXPECT_EQ(calls[1200], 901);
    EXPECT_EQ(calls[1540], 901);
    for (int f : {1542, 2000, 2820}) EXPECT_EQ(calls.count(f), 0u) << f;
    for (int f : {801, 920, 921, 1040, 1380, 1541, 2821, 2999}) EXPECT_EQ(calls[f], 1) << f;

    EXPECT_EQ(count(all, 110, "RAPID"), 1);
    EXPECT_EQ(count(all, 480, "HWINDER"), 12);
    EXPECT_EQ(count(all, 800, "WALLA"), 22);
    EXPECT_EQ(count(all, 800, "WALLB"), 22);
    EXPECT_EQ(count(all, 1040, "ITEMSHOT"), 1);
    EXPECT_EQ(count(all, 1380, "ITEMSHOT"), 1);
    EXPECT_EQ(count(all, 1200, "WALLA"), 7);
    EXPECT_EQ(count(all, 1200, "HWINDER"), 6);
    EXPECT_EQ(count(all, 1200, "RAPID"), 1);
    EXPECT_EQ(count(all, 1200, "WALLB"), 6);
    EXPECT_EQ(count(all, 1540, "WALLA"), 11);
    EXPECT_EQ(count(all, 1540, "WALLB"), 13);  // eleven with the turrets, then c = 840 and 900
    EXPECT_EQ(count(all, 1540, "HWINDER"), 9);
    EXPECT_EQ(count(all, 1540, "RAPID"), 1);

    // The rows of 480: row 1 (higher, variant 0) before row 2, left to right.
    std::vector<std::pair<int, int>> rows;
    for (const Spawned& s : all)
        if (s.frame == 480) rows.push_back({static_cast<int>(s.z.x), static_cast<int>(s.z.y)});
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], (std::pair<int, int>{48, -80}));
    EXPECT_EQ(rows[5], (std::pair<int, int>{368, -80}));
    EXPECT_EQ(rows[6], (std::pair<int, int>{80, -48}));
    EXPECT_EQ(rows[11], (std::pair<int, int>{400, -48}));
    // The long waves' robots from the top walk along by work 0.
    std::vector<int> xs1, xs2;
    for (const Spawned& s : all) {
        if (s.z.kind != "HWINDER") continue;
        if (s.frame == 1200) xs1.push_back(static_cast<int>(s.z.x));
        if (s.frame == 1540) xs2.push_back(static_cast<int>(s.z.x));
    }
    EXPECT_EQ(xs1, (std::vector<int>{48, 112, 176, 240, 304, 368}));
    EXPECT_EQ(xs2, (std::vector<int>{80, 112, 144, 176, 208, 240, 272, 304, 336}));
    EXPECT_EQ(stageManager.work[0], 0.0);
}

TEST_F(Stage10Script, MidBossComesAtOnceWithoutATalk) {
    startQuiet();
    stageManager.stageFrame = 920;
    stage10::stageScript();
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(bossManager.kind, "MIDDLE");
    EXPECT_EQ(bossManager.phasesLeft, 3);
    EXPECT_STREQ(bossManager.displayName, "Devazuzu");
    EXPECT_FALSE(talkManager.talking);
    stage10::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 921);
    bossManager.defeated = true;
    stage10::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 922);
}

TEST_F(Stage10Script, BossEntryStartsTheTalk) {
    startQuiet();
    stageManager.stageFrame = 3000;
    stage10::stageScript();
    EXPECT_TRUE(bossManager.present);
    expectSpawned("BOSS", 7, 4, "Stripewell Tigrane");
    EXPECT_TRUE(talkManager.talking);
}

}  // namespace
