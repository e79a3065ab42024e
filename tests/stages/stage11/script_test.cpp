// Stage type 11's timeline: what each wave spawns, where and when, the single-precision sway of the third
// wave, the jumps of the clock, the mid-boss's arrival with its talk and the boss entry.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "stages/stage11/fixture.h"

namespace {

using Stage11Script = Stage11Test;

// The mid-boss and the boss count as beaten as soon as the script waits for them.
constexpr std::initializer_list<int> kBossWaits = {922, 3100};

TEST_F(Stage11Script, WavesSpawnTheirEnemiesOnTheirCounts) {
    startQuiet();
    stageManager.resetForPlay();
    std::map<int, int> calls;
    const std::vector<Spawned> all = runTimelineFrom(0, 2999, kBossWaits, &calls);

    struct Wave {
        int frame;
        const char* kind;
        int count;
        int firstCounter, lastCounter;
        int x, y, variant;  // of the first spawn
    };
    const Wave waves[] = {
        {110, "LITTLE", 40, 0, 1710, 0, 32, 0},         {110, "ROUND", 2, 900, 2400, 128, -16, 0},
        {110, "GATTAI", 38, 1260, 2940, 320, 0, 0},     {300, "LITTLE", 40, 0, 1710, 0, 448, 0},
        {300, "GATTAI", 44, 660, 2640, 224, 0, 0},      {300, "MAKERING", 2, 900, 2400, 448, 120, 1},
        {1100, "GATTAI", 106, 0, 4455, 224, 0, 0},      {1100, "ROUND", 1, 1200, 1200, 224, -16, 0},
        {1100, "LASER", 61, 960, 4440, 448, 0, 1},      {1100, "LITTLE", 20, 1800, 3600, 0, 32, 0},
        {1100, "MAKERING", 3, 3000, 3600, 448, 240, 1},
    };
    size_t total = 0;
    for (const Wave& w : waves) {
        SCOPED_TRACE(::testing::Message() << w.frame << " " << w.kind);
        const std::vector<Spawned> s = spawnsOf(all, w.frame, w.kind);
        ASSERT_EQ(s.size(), static_cast<size_t>(w.count));
        EXPECT_EQ(s.front().counter, w.firstCounter);
        EXPECT_EQ(s.back().counter, w.lastCounter);
        EXPECT_EQ(s.front().z.x, w.x);
        EXPECT_EQ(s.front().z.y, w.y);
        EXPECT_EQ(s.front().z.param1, w.variant);
        total += s.size();
    }
    EXPECT_EQ(all.size(), total);

    // The held waves and the jumps: 3001 calls at 110, the second wave 190 frames later; the second and third
    // waves move the clock on to 801 and 1541; the wait at 1541 goes on at 2821.
    EXPECT_EQ(calls[110], 3001);
    EXPECT_EQ(calls[300], 2701);
    EXPECT_EQ(calls[1100], 4501);
    for (int f : {301, 800, 1101, 1540, 1542, 2820}) EXPECT_EQ(calls.count(f), 0u) << f;
    for (int f : {111, 299, 801, 860, 921, 922, 1541, 2821}) EXPECT_EQ(calls[f], 1) << f;

    // The first wave's side pairs: down from 32 to 392, the lowest at 432 on count 900, back up to 72.
    const std::vector<Spawned> sides = spawnsOf(all, 110, "LITTLE");
    const std::vector<std::pair<int, int>> pairs = {{0, 32}, {9, 392}, {10, 432}, {19, 72}};
    for (const auto& [k, y] : pairs) {
        EXPECT_EQ(sides[2 * k].z.y, y) << k;
        EXPECT_EQ(sides[2 * k + 1].z.y, y) << k;
        EXPECT_EQ(sides[2 * k].z.x, 0);
        EXPECT_EQ(sides[2 * k + 1].z.x, 448);
        EXPECT_EQ(sides[2 * k + 1].z.param1, 1);
    }
    EXPECT_EQ(sides[0].z.image, pictureManager.getHandle("USABLUE"));
    EXPECT_EQ(sides[1].z.image, pictureManager.getHandle("USARED"));
    // The second wave: the left column climbs from the bottom, the right one comes down.
    const std::vector<Spawned> second = spawnsOf(all, 300, "LITTLE");
    EXPECT_EQ(second[18].z.y, 88);   // count 810: 448 - 360
    EXPECT_EQ(second[19].z.y, 392);  // 32 + 360
    EXPECT_EQ(second[20].z.y, 48);   // count 900: 448 - 400
    // Its late pairs of droppers come in one call, blue at 64 then red at 384.
    const std::vector<Spawned> late = spawnsOf(all, 300, "GATTAI");
    EXPECT_EQ(late[late.size() - 2].z.x, 64);
    EXPECT_EQ(late.back().z.x, 384);
    EXPECT_EQ(late.back().counter, late[late.size() - 2].counter);
    EXPECT_EQ(spawnsOf(all, 300, "MAKERING").back().z.x, 0);
    EXPECT_EQ(spawnsOf(all, 300, "MAKERING").back().z.y, 300);
    // The third wave's columns: ten, 45 apart; the blue one with its carrier after it.
    const std::vector<Spawned> columns = spawnsOf(all, 1100, "LITTLE");
    EXPECT_EQ(columns[9].z.y, 437);
    EXPECT_EQ(columns[10].z.x, 448);
    EXPECT_EQ(columns[10].z.param1, 1);
    const std::vector<Spawned> carriers = spawnsOf(all, 1100, "MAKERING");
    EXPECT_EQ(carriers[1].z.x, 0);
    EXPECT_EQ(carriers[1].z.y, 240);
    EXPECT_EQ(carriers[2].z.y, 180);
    // The last laser carriers come in pairs, red from the right, then blue from the left.
    const std::vector<Spawned> lasers = spawnsOf(all, 1100, "LASER");
    EXPECT_EQ(lasers[lasers.size() - 2].z.image, pictureManager.getHandle("USARED"));
    EXPECT_EQ(lasers.back().z.x, 0);
    // Every wave leaves the stage's work value at 0.
    EXPECT_EQ(stageManager.work[0], 0.0);
}

TEST_F(Stage11Script, ThirdWaveSwaysInSinglePrecision) {
    // At count 180 the single-precision angle lies just above pi: its sine is slightly negative.
    const std::pair<int, int> cases[] = {{0, 224}, {15, 271}, {90, 406}, {180, 223}, {270, 42}};
    for (const auto& [c, x] : cases) EXPECT_EQ(stage11::swayX(c), x) << c;

    startQuiet();
    stageManager.resetForPlay();
    const std::vector<Spawned> all = runTimelineFrom(1100, 1100, kBossWaits);
    const std::vector<Spawned> top = spawnsOf(all, 1100, "GATTAI");
    ASSERT_GE(top.size(), 60u);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(top[k].z.x, stage11::swayX(15 * k)) << k;
    EXPECT_EQ(top[12].z.x, 223);
}

TEST_F(Stage11Script, MidBossArrivesWithItsTalkAndTheBossAfterTheField) {
    startQuiet();
    stageManager.resetForPlay();
    // 860: the field cancelled into items, the mid-boss on stage at once with its talk.
    stageManager.stageFrame = 860;
    shotManager.addBullet({.x = 100, .y = 100});
    stage11::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);
    expectSpawned("MIDDLE", 3, 2, "Hopsley Nubbi");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    // The clock runs on to the talk at 921, which holds while it runs; 922 waits for the defeat.
    for (int i = 0; i < 60; ++i) stage11::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 921);
    stage11::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 921);
    talkManager.talking = false;
    stage11::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 922);
    for (int i = 0; i < 3; ++i) stage11::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 922);
    bossManager.defeated = true;
    stage11::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 923);

    // 3000: the boss with its talk.
    stageManager.stageFrame = 3000;
    stage11::stageScript();
    expectSpawned("BOSS", 8, 4, "Vossa");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
}

}  // namespace
