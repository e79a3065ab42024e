// Stage type 6's timeline: what each wave spawns, where and when, the travelling spawn point of the homing
// waves in both laps, the waits, the mid-boss's arrival with its talk and the boss entry.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "stages/stage06/fixture.h"

namespace {

struct Spawned {
    int call;     // the script call that spawned it, counted from frame 0
    int frame;    // stage frame of that call
    int counter;  // wave counter of that call
    std::string kind;
    int x, y;
    int variant;
};

class Stage06Script : public Stage06Test {
  protected:
    // Runs the script alone from `from` up to `last`, emptying the field after every call so that the waits
    // pass at once; the talks end at once and the mid-boss and the boss are beaten as soon as they are waited
    // for. Every spawn is noted.
    std::vector<Spawned> runTimeline(int from, int last, std::map<int, int>* calls = nullptr) {
        stageManager.stageFrame = from;
        std::vector<Spawned> out;
        int call = 0;
        while (stageManager.stageFrame <= last && call < 40000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            if (f == 1703 || f == 3100) bossManager.defeated = true;
            stage06::stageScript();
            talkManager.talking = false;
            if (calls) (*calls)[f] += 1;
            for (int i = 0; i < zakoManager.liveZakos; ++i) {
                const Zako& z = zakoManager.zakos[i];
                out.push_back({call, f, c, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), z.param1});
            }
            zakoManager.clear();
            ++call;
        }
        return out;
    }
    static std::vector<Spawned> of(const std::vector<Spawned>& all, int frame, const char* kind) {
        std::vector<Spawned> out;
        for (const Spawned& s : all)
            if (s.frame == frame && s.kind == kind) out.push_back(s);
        return out;
    }
};

TEST_F(Stage06Script, WavesSpawnTheirEnemiesOnTheirFrames) {
    startQuiet();
    stageManager.resetForPlay();
    std::map<int, int> calls;
    const std::vector<Spawned> all = runTimeline(0, 2999, &calls);

    struct Wave {
        int frame;
        const char* kind;
        int count;
        int firstCounter, lastCounter;
        int x, y, variant;  // of the first spawn
    };
    const Wave waves[] = {
        {110, "REFLECT", 21, 0, 300, 0, 0, 0},      {125, "FALL", 21, 0, 300, 224, 0, 0},
        {140, "REFLECT", 21, 0, 300, 416, 0, 1},    {320, "MIDDLE", 1, 0, 0, 224, 0, 0},
        {440, "LITTLE", 1, 0, 0, 48, 0, 1},         {470, "LITTLE", 1, 0, 0, 112, -96, 1},
        {500, "LITTLE", 1, 0, 0, 176, -192, 1},     {620, "MIDDLE", 1, 0, 0, 320, 0, 0},
        {700, "LITTLE", 1, 0, 0, 400, -192, 0},     {730, "LITTLE", 1, 0, 0, 336, -96, 0},
        {760, "LITTLE", 1, 0, 0, 272, 0, 0},        {880, "REFLECT", 11, 0, 150, 0, 0, 0},
        {1000, "FALL", 41, 0, 600, 224, 0, 0},      {1000, "MIDDLE", 1, 300, 300, 48, 0, 1},
        {1200, "HOMING", 31, 0, 450, 32, 0, 0},     {1350, "REFLECT", 21, 0, 300, 416, 0, 1},
        {1900, "LITTLE", 2, 0, 0, 400, 0, 0},       {1900, "MIDDLE", 1, 0, 0, 224, 0, 1},
        {2120, "WALL", 2, 0, 0, -32, 136, 0},       {2300, "FALL", 22, 0, 150, 208, 0, 0},
        {2330, "REFLECT", 22, 0, 150, 32, 0, 0},    {2700, "HOMING", 209, 0, 3120, 32, 0, 1},
        {2700, "WALL", 2, 1560, 2340, 480, 136, 1},
    };
    size_t total = 0;
    for (const Wave& w : waves) {
        SCOPED_TRACE(::testing::Message() << w.frame << " " << w.kind);
        const std::vector<Spawned> s = of(all, w.frame, w.kind);
        ASSERT_EQ(s.size(), static_cast<size_t>(w.count));
        EXPECT_EQ(s.front().counter, w.firstCounter);
        EXPECT_EQ(s.back().counter, w.lastCounter);
        EXPECT_EQ(s.front().x, w.x);
        EXPECT_EQ(s.front().y, w.y);
        EXPECT_EQ(s.front().variant, w.variant);
        total += s.size();
    }
    EXPECT_EQ(all.size(), total);

    // The three opening waves run one after the other: each holds its frame for 301 calls.
    for (int f : {110, 125, 140, 1350}) EXPECT_EQ(calls[f], 301) << f;
    EXPECT_EQ(calls[2700], 3121);
    EXPECT_EQ(of(all, 125, "FALL").front().call, of(all, 110, "REFLECT").front().call + 301 + 14);
    // The pairs come from both sides in the same call.
    const std::vector<Spawned> pairs = of(all, 2330, "REFLECT");
    EXPECT_EQ(pairs[1].x, 416);
    EXPECT_EQ(pairs[1].variant, 1);
    EXPECT_EQ(pairs[1].call, pairs[0].call);
    // The walls of the long homing wave come with the homing spawn of their count, after it.
    for (int c : {1560, 2340}) {
        std::vector<std::string> kinds;
        for (const Spawned& s : all)
            if (s.frame == 2700 && s.counter == c) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, (std::vector<std::string>{"HOMING", "WALL"})) << c;
    }
    EXPECT_EQ(of(all, 2700, "WALL").back().x, -32);
    EXPECT_EQ(of(all, 2700, "WALL").back().variant, 0);
}

TEST_F(Stage06Script, HomingSpawnPointTravelsByTheWavesRule) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        stageManager.resetForPlay();
        const std::vector<Spawned> all = runTimeline(1200, 2999);
        // Clock 1200: along the top in steps of 32 and back.
        const std::vector<Spawned> sweep = of(all, 1200, "HOMING");
        for (int k = 0; k <= 12; ++k) EXPECT_EQ(sweep[k].x, 32 + 32 * k) << k;
        EXPECT_EQ(sweep[13].x, 384);
        EXPECT_EQ(sweep[24].x, 32);
        EXPECT_EQ(sweep[25].x, 64);
        for (const Spawned& s : sweep) EXPECT_EQ(s.y, 0);
        // Clock 2700: steps of 16 along the top in lap 1; clockwise along the field's edge in lap 2.
        const std::vector<Spawned> late = of(all, 2700, "HOMING");
        if (!lap2) {
            for (int k = 0; k <= 24; ++k) EXPECT_EQ(late[k].x, 32 + 16 * k) << k;
            EXPECT_EQ(late[25].x, 400);
            for (const Spawned& s : late) EXPECT_EQ(s.y, 0);
        } else {
            const std::pair<int, int> corners[] = {{32, 16}, {416, 16}, {416, 464}, {32, 464}, {32, 16}};
            const int at[] = {0, 12, 26, 38, 52};  // a circuit every 52 spawns
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(late[at[i]].x, corners[i].first) << at[i];
                EXPECT_EQ(late[at[i]].y, corners[i].second) << at[i];
            }
            EXPECT_EQ(late[13].x, 416);
            EXPECT_EQ(late[13].y, 48);
            EXPECT_EQ(late[53].x, 64);
        }
        // Both waves leave the stage's work values at 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(stageManager.work[i], 0.0) << i;
    }
}

TEST_F(Stage06Script, WaitsHoldWhileEnemiesLiveAndResetTheSweep) {
    startQuiet();
    for (int frame : {321, 621, 1901, 2121, 2701}) {
        SCOPED_TRACE(frame);
        stageManager.resetForPlay();
        stageManager.stageFrame = frame;
        stageManager.work[0] = 96.0;
        addEnemy("NOTHING", 10, 10, 0);
        stage06::stageScript();
        stage06::stageScript();
        EXPECT_EQ(stageManager.stageFrame, frame);
        EXPECT_EQ(stageManager.work[0], 96.0);
        zakoManager.clear();
        stage06::stageScript();
        EXPECT_EQ(stageManager.stageFrame, frame + 1);
        EXPECT_EQ(stageManager.work[0], 0.0);
    }
}

TEST_F(Stage06Script, MidBossArrivesWithItsTalkAndTheBossAfterTheField) {
    startQuiet();
    stageManager.resetForPlay();
    // 1580 cancels the field into items.
    stageManager.stageFrame = 1580;
    shotManager.addBullet({.x = 100, .y = 100});
    stage06::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);

    // 1700: the mid-boss, with no cancel of its own, and not on stage before 1701.
    stageManager.stageFrame = 1700;
    shotManager.addBullet({.x = 100, .y = 100});
    stage06::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 1);
    expectSpawned("MIDDLE", 3, 1, "Hopsley Nubbi");
    EXPECT_FALSE(bossManager.present);
    EXPECT_FALSE(talkManager.talking);
    stage06::stageScript();
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_EQ(stageManager.stageFrame, 1702);
    // The talk holds 1702; then 1703 waits for the defeat (the mid-boss's own talk runs meanwhile).
    talkManager.talking = false;
    stage06::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 1703);
    for (int i = 0; i < 3; ++i) stage06::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 1703);
    bossManager.defeated = true;
    stage06::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 1704);

    // 3000: the field cancelled, the boss on stage at once with its talk.
    stageManager.stageFrame = 3000;
    itemManager.clear();
    stage06::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);
    expectSpawned("BOSS", 6, 3, "Evermoor Lunessa");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
}

}  // namespace
