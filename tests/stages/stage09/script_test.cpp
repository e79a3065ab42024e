// Stage type 9's timeline: the gunship pairs, the two long waves whose spawn rules share the stage's work
// values, the waits that return them to 0, the jumps, and the boss who comes without a talk.
#include <map>
#include <string>
#include <vector>

#include "stages/stage09/fixture.h"

namespace {

struct Spawned {
    int frame;    // stage frame of the call that spawned it
    int counter;  // wave counter of that call
    std::string kind;
    int x, y;
    int variant;
    int height;  // param2: the sine height of a "RAPID"
    std::string image;
};

class Stage09Script : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        h->registerImages({"ZAKOBLUE", "ZAKORED", "GHOSTBLUE", "GHOSTRED", "KEDAMAR", "HitemManagerAWARI"});
    }
    static std::string imageKey(int handle) {
        for (const char* k : {"ZAKOBLUE", "ZAKORED", "GHOSTBLUE", "GHOSTRED", "KEDAMAR", "HitemManagerAWARI"})
            if (pictureManager.getHandle(k) == handle) return k;
        return "?";
    }
    // Runs the script alone from frame 0 up to `lastFrame`, emptying the field after every call so that the
    // waits pass at once; every spawn is noted.
    std::vector<Spawned> runTimeline(int lastFrame, std::map<int, int>* callsPerFrame = nullptr) {
        stageManager.resetForPlay();
        std::vector<Spawned> out;
        int guard = 0;
        while (stageManager.stageFrame <= lastFrame && guard++ < 20000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            stage09::stageScript();
            if (callsPerFrame) (*callsPerFrame)[f] += 1;
            for (int i = 0; i < zakoManager.liveZakos; ++i) {
                const Zako& z = zakoManager.zakos[i];
                out.push_back({f, c, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), z.param1, z.param2,
                               imageKey(z.image)});
            }
            zakoManager.clear();
        }
        return out;
    }
    static int count(const std::vector<Spawned>& all, int frame, const char* kind) {
        int n = 0;
        for (const Spawned& s : all) n += s.frame == frame && s.kind == kind ? 1 : 0;
        return n;
    }
    static std::vector<Spawned> at(const std::vector<Spawned>& all, int frame, int counter) {
        std::vector<Spawned> out;
        for (const Spawned& s : all)
            if (s.frame == frame && s.counter == counter) out.push_back(s);
        return out;
    }
};

TEST_F(Stage09Script, TimelineHoldsTheLongWavesAndJumps) {
    startQuiet();
    std::map<int, int> calls;
    runTimeline(2999, &calls);
    EXPECT_EQ(calls[230], 2671);  // c = 0 .. 2670
    EXPECT_EQ(calls[610], 1681);  // c = 0 .. 1680
    // After the first wave the clock reads 301; after the pair at 800 it reads 2761.
    for (int f : {231, 300, 801, 1500, 2760}) EXPECT_EQ(calls.count(f), 0u) << f;
    for (int f : {229, 301, 302, 392, 480, 609, 611, 800, 2761, 2999}) EXPECT_EQ(calls[f], 1) << f;
}

TEST_F(Stage09Script, LongWavesSpawnByTheirSharedCounters) {
    struct Totals {
        bool lap2;
        int kedama1, homing1, square1, winder1;
        int kedama2, rapid2, winder2, square2;
    };
    for (const Totals& t :
         {Totals{false, 22, 22, 18, 15, 20, 26, 24, 4}, Totals{true, 42, 22, 18, 15, 40, 26, 24, 4}}) {
        SCOPED_TRACE(t.lap2 ? "lap 2" : "lap 1");
        startQuiet(t.lap2);
        const std::vector<Spawned> all = runTimeline(2999);
        EXPECT_EQ(count(all, 230, "KEDAMA"), t.kedama1);
        EXPECT_EQ(count(all, 230, "SeffectManagerIHOMING"), t.homing1);
        EXPECT_EQ(count(all, 230, "SQUERE"), t.square1);
        EXPECT_EQ(count(all, 230, "WINDER"), t.winder1);
        EXPECT_EQ(count(all, 610, "KEDAMA"), t.kedama2);
        EXPECT_EQ(count(all, 610, "RAPID"), t.rapid2);
        EXPECT_EQ(count(all, 610, "WINDER"), t.winder2);
        EXPECT_EQ(count(all, 610, "SQUERE"), t.square2);
        for (int f : {110, 480, 800}) EXPECT_EQ(count(all, f, "MIDDLE"), 2) << f;
        EXPECT_EQ(all.size(), 6u + t.kedama1 + t.homing1 + t.square1 + t.winder1 + t.kedama2 + t.rapid2 +
                                  t.winder2 + t.square2);

        // The mine layers cover y 48 to 468 up both sides.
        const auto first = at(all, 230, 0);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].x, 16);
        EXPECT_EQ(first[0].y, 48);
        EXPECT_EQ(first[1].x, 432);
        const auto last = at(all, 230, 600);
        ASSERT_EQ(last.size(), 2u);
        EXPECT_EQ(last[0].y, 468);
        EXPECT_EQ(at(all, 230, 30).size(), t.lap2 ? 2u : 0u);

        // The first fan-shooter event of the first wave fires both sides: work 0 still holds the mine count.
        auto winders = [&](int c) {
            std::vector<std::pair<int, int>> out;
            for (const Spawned& s : at(all, 230, c))
                if (s.kind == "WINDER") out.push_back({s.x, s.variant});
            return out;
        };
        using Pairs = std::vector<std::pair<int, int>>;
        for (int c : {1560, 1680, 1800, 1920}) EXPECT_EQ(winders(c), (Pairs{{16, 0}, {432, 1}})) << c;
        for (int c : {2040, 2160, 2280, 2400}) EXPECT_EQ(winders(c), (Pairs{{432, 1}})) << c;
        EXPECT_EQ(winders(2520), (Pairs{{16, 0}}));
        EXPECT_EQ(winders(2640), (Pairs{{16, 0}, {432, 1}}));
        EXPECT_EQ(winders(1440), Pairs{});
        // The charm throwers after the last fan event: x 64 and 384, then 144 and 304.
        std::vector<int> xs;
        for (int c : {2459, 2489})
            for (const Spawned& s : at(all, 230, c)) xs.push_back(s.x);
        EXPECT_EQ(xs, (std::vector<int>{64, 384, 144, 304}));
        // Blue charm throwers from the top, blue square shooters from the bottom, red ones from the top, red
        // charm throwers from the bottom.
        const auto h405 = at(all, 230, 405);
        ASSERT_EQ(h405.size(), 1u);
        EXPECT_EQ(h405[0].kind, "SeffectManagerIHOMING");
        EXPECT_EQ(h405[0].x, 64);
        EXPECT_EQ(h405[0].y, 0);
        EXPECT_EQ(h405[0].image, "ZAKOBLUE");
        const auto s945 = at(all, 230, 945);
        ASSERT_EQ(s945.size(), 1u);
        EXPECT_EQ(s945[0].x, 384);
        EXPECT_EQ(s945[0].y, 560);
        EXPECT_EQ(s945[0].variant, 1);
        const auto s1845 = at(all, 230, 1845);
        ASSERT_EQ(s1845.size(), 1u);
        EXPECT_EQ(s1845[0].x, 64 + 40 * 8);
        EXPECT_EQ(s1845[0].image, "ZAKORED");
        const auto h2385 = at(all, 230, 2385);
        EXPECT_EQ(h2385.front().x, 384 - 40 * 8);
        EXPECT_EQ(h2385.front().y, 528);

        // Second wave: the ghost and the fan shooters share work 2.
        const auto c0 = at(all, 610, 0);
        ASSERT_EQ(c0.size(), 3u);
        EXPECT_EQ(c0[0].kind, "RAPID");
        EXPECT_EQ(c0[0].y, 80);
        EXPECT_EQ(c0[0].x, 16);
        EXPECT_EQ(c0[0].height, 20);
        EXPECT_EQ(c0[0].image, "GHOSTBLUE");
        EXPECT_EQ(c0[1].kind, "WINDER");
        EXPECT_EQ(c0[1].y, 91);
        EXPECT_EQ(c0[2].x, 432);
        const auto c120 = at(all, 610, 120);
        ASSERT_EQ(c120.size(), 3u);
        EXPECT_EQ(c120[0].kind, "RAPID");
        EXPECT_EQ(c120[0].y, 144);  // E[5]
        EXPECT_EQ(c120[0].x, 432);
        EXPECT_EQ(c120[0].height, 50);
        EXPECT_EQ(c120[1].y, 61);  // wrapped by the ghost
        const auto c240 = at(all, 610, 240);
        ASSERT_EQ(c240.size(), 2u);  // the third event: both sides
        EXPECT_EQ(c240[0].x, 16);
        EXPECT_EQ(c240[0].height, 50);
        EXPECT_EQ(c240[1].x, 432);
        EXPECT_EQ(c240[1].height, 20);
        EXPECT_EQ(c240[0].y, 208);
        // The ghosts come every 60 frames from 1081 on.
        EXPECT_FALSE(at(all, 610, 1140).empty());
        EXPECT_TRUE(at(all, 610, 1110).empty());
        // The blue fan shooters climb from 61 to 211.
        const auto w1079 = at(all, 610, 1079);
        ASSERT_EQ(w1079.size(), 2u);
        EXPECT_EQ(w1079[0].y, 211);
        EXPECT_EQ(w1079[0].image, "ZAKOBLUE");
        std::vector<Spawned> q660;
        for (const Spawned& s : at(all, 610, 660))
            if (s.kind == "SQUERE") q660.push_back(s);
        ASSERT_EQ(q660.size(), 2u);
        EXPECT_EQ(q660[0].x, 144);
        EXPECT_EQ(q660[1].x, 304);
        EXPECT_EQ(q660[0].y, 480);
    }
}

TEST_F(Stage09Script, WaitsHoldForAnEmptyFieldAndReturnTheCountersToZero) {
    startQuiet();
    for (int frame : {301, 611}) {
        stageManager.resetForPlay();
        stageManager.stageFrame = frame;
        for (double& w : stageManager.work) w = 7.0;
        addEnemy("NOTHING", 10, 10, 0);
        stage09::stageScript();
        EXPECT_EQ(stageManager.stageFrame, frame);
        EXPECT_EQ(stageManager.work[4], 7.0);
        zakoManager.clear();
        stage09::stageScript();
        EXPECT_EQ(stageManager.stageFrame, frame + 1);
        for (double w : stageManager.work) EXPECT_EQ(w, 0.0) << frame;
    }
}

TEST_F(Stage09Script, BossComesWithoutATalkAndTheWaitRunsHerTalk) {
    startQuiet();
    stageManager.stageFrame = 3000;
    shotManager.addBullet({.x = 100.0, .y = 100.0});
    stage09::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);
    EXPECT_TRUE(bossManager.present);
    expectSpawned("BOSS", 10, 5, "Ashgrove no Pyrrel");
    EXPECT_FALSE(talkManager.talking);
    EXPECT_EQ(stageManager.stageFrame, 3001);
    // The wait holds until the defeat; a talk the battle started runs meanwhile.
    stage09::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3001);
    bossManager.defeated = true;
    stage09::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3002);
}

TEST_F(Stage09Script, ClearWritesTheLapsRecords) {
    using namespace savefile;
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        stageManager.stageFrame = 3400;
        statusManager.score = statusManager.hiScore = 987654321;
        for (int i = 0; i <= 120; ++i) stage09::stageScript();
        const int slot = lap2 ? 26 : 8;
        EXPECT_EQ(h->saveInt64(kScore, slot), 987654321u) << slot;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1) << slot;
    }
}

}  // namespace
