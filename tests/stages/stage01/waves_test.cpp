// Stage type 1's timeline on the headless play: which enemies each wave spawns, with what values, at which
// stage frame and wave count; the holds, the jump from 751 to 800, the mid-boss and the boss entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stages/stage01/fixture.h"

namespace {

struct Spawn {
    int frame, count;
    std::string kind;
    int x, y, variant, p2, p3;
};

std::vector<Spawn> spawnLog;
std::set<int> framesRun;
int midBossSpawnFrame = -1, presentFrame = -1, bossSpawnFrame = -1;

// The real timeline, watched: every enemy it adds and every frame it runs.
void watchedScript() {
    const int frame = stageManager.stageFrame;
    const int count = stageManager.waveCounter;
    const int before = zakoManager.zakos.size();
    const bool present = bossManager.present;
    const std::string kind = bossManager.kind;
    framesRun.insert(frame);
    stage01::stageScript();
    for (int i = before; i < zakoManager.zakos.size(); ++i) {
        const Zako& z = zakoManager.zakos[i];
        spawnLog.push_back({frame, count, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), z.param1,
                            z.param2, z.param3});
    }
    if (bossManager.kind == "MIDDLE" && kind != "MIDDLE") midBossSpawnFrame = frame;
    if (bossManager.kind == "BOSS" && kind != "BOSS") bossSpawnFrame = frame;
    if (!present && bossManager.present && presentFrame < 0) presentFrame = frame;
}

class Stage01Waves : public Stage01Test {
  protected:
    void SetUp() override {
        Stage01Test::SetUp();
        spawnLog.clear();
        framesRun.clear();
        midBossSpawnFrame = presentFrame = bossSpawnFrame = -1;
        StageRoles r = *stageRoles(1);
        r.stageScript = &watchedScript;
        setStageRoles(1, r);
        keepShipUntouchable();
    }
    // Plays without shooting until the boss arrives (the mid-boss runs out of time).
    void playToTheBoss(bool lap2) {
        ASSERT_TRUE(h->startPlay({.stageType = 1, .lap2 = lap2}));
        h->runUntil([] { return stageManager.stageFrame >= 1999; }, 20000);
        ASSERT_EQ(stageManager.stageFrame, 1999);
    }
    static std::vector<Spawn> at(int frame) {
        std::vector<Spawn> v;
        for (const Spawn& s : spawnLog)
            if (s.frame == frame) v.push_back(s);
        return v;
    }
};

TEST_F(Stage01Waves, EveryWaveSpawnsItsEnemiesWithTheirValues) {
    playToTheBoss(false);

    // Wave 1: 9 fairies from the left to trunc(48 + 39k), trunc(240 - 21k), a sunflower at count 120.
    const auto w1 = at(110);
    ASSERT_EQ(w1.size(), 10u);
    for (int k = 0, i = 0; k < 9; ++k, ++i) {
        if (w1[i].kind == "NOSHOTMIDDLE") ++i;
        EXPECT_EQ(w1[i].kind, "NOSHOT");
        EXPECT_EQ(w1[i].count, 30 * k);
        EXPECT_EQ(w1[i].x, 0);
        EXPECT_EQ(w1[i].y, 240);
        EXPECT_EQ(w1[i].variant, 2);
        EXPECT_EQ(w1[i].p2, 48 + 39 * k);
        EXPECT_EQ(w1[i].p3, 240 - 21 * k);
    }
    EXPECT_EQ(w1[5].kind, "NOSHOTMIDDLE");
    EXPECT_EQ(w1[5].count, 120);

    ASSERT_EQ(at(200).size(), 1u);
    EXPECT_EQ(at(200)[0].kind, "SHOTMANY");
    EXPECT_EQ(at(200)[0].x, 224);
    EXPECT_EQ(at(200)[0].y, -48);

    // Wave 2: 11 fairies from the right, a spraying sunflower at count 60; another at frame 380.
    const auto w2 = at(260);
    ASSERT_EQ(w2.size(), 12u);
    int k = 0;
    for (const Spawn& s : w2) {
        if (s.kind == "SHOTMIDDLE") {
            EXPECT_EQ(s.count, 60);
            EXPECT_EQ(s.x, 480);
            EXPECT_EQ(s.variant, 2);
            continue;
        }
        EXPECT_EQ(s.x, 448);
        EXPECT_EQ(s.p2, 400 - 35 * k);
        EXPECT_EQ(s.p3, 240 - 21 * k);
        ++k;
    }
    EXPECT_EQ(k, 11);
    ASSERT_EQ(at(380).size(), 1u);
    EXPECT_EQ(at(380)[0].x, -32);
    EXPECT_EQ(at(380)[0].variant, 3);

    // Wave 3: pairs of fur balls every 10 counts (left first), a sunflower at 120.
    const auto w3 = at(500);
    ASSERT_EQ(w3.size(), 19u * 2 + 1);
    for (const Spawn& s : w3) {
        if (s.kind == "NOSHOTMIDDLE") continue;
        EXPECT_EQ(s.kind, "KEDAMA");
        EXPECT_GE(s.y, 16);
        EXPECT_LE(s.y, 240);
        EXPECT_EQ(s.variant, s.x == 0 ? 1 : 2);
    }
    EXPECT_EQ(w3[0].x, 0);
    EXPECT_EQ(w3[1].x, 448);
    EXPECT_EQ(at(620).at(0).variant, 4);

    // Wave 4: five fur balls, then four pairs of fairies in two alternating forms.
    const auto w4 = at(750);
    ASSERT_EQ(w4.size(), 5u + 8u);
    const Spawn expected[8] = {
        {750, 75, "NOSHOT", 0, 0, 0, 64, 179},       {750, 75, "NOSHOT", 448, 240, 1, 64, 269},
        {750, 90, "NOSHOT", 416, 240, 0, 96, 314},   {750, 90, "NOSHOT", 0, 0, 2, 96, 134},
        {750, 105, "NOSHOT", 0, 0, 0, 128, 89},      {750, 105, "NOSHOT", 448, 240, 1, 128, 359},
        {750, 120, "NOSHOT", 416, 240, 0, 160, 404}, {750, 120, "NOSHOT", 0, 0, 2, 160, 44},
    };
    for (int i = 0; i < 8; ++i) {
        const Spawn& s = w4[5 + i];
        EXPECT_EQ(s.count, expected[i].count) << i;
        EXPECT_EQ(s.x, expected[i].x) << i;
        EXPECT_EQ(s.y, expected[i].y) << i;
        EXPECT_EQ(s.variant, expected[i].variant) << i;
        EXPECT_EQ(s.p2, expected[i].p2) << i;
        EXPECT_EQ(s.p3, expected[i].p3) << i;
    }

    // Frames 752 to 799 never run; the mid-boss comes at 800 and is present from 839.
    for (int f = 752; f < 800; ++f) EXPECT_EQ(framesRun.count(f), 0u) << f;
    EXPECT_EQ(framesRun.count(751), 1u);
    EXPECT_EQ(midBossSpawnFrame, 800);
    EXPECT_EQ(presentFrame, 839);

    // Waves 5 and 6: nine pairs of forwarders each and a circling sunflower at count 90.
    for (int frame : {900, 1260, 1440, 1140, 1380, 1500}) {
        const bool red = frame == 1140 || frame == 1380 || frame == 1500;
        const auto w = at(frame);
        ASSERT_EQ(w.size(), 19u) << frame;
        EXPECT_EQ(w[0].x, red ? 356 : 92);
        EXPECT_EQ(w[1].x, red ? 324 : 124);
        EXPECT_EQ(w[0].y, -32);
        const auto circler =
            std::find_if(w.begin(), w.end(), [](const Spawn& s) { return s.kind == "CIRCLER"; });
        ASSERT_NE(circler, w.end());
        EXPECT_EQ(circler->count, 90);
        EXPECT_EQ(circler->variant, red ? 1 : 0);
    }
    ASSERT_EQ(at(1700).size(), 2u);
    EXPECT_EQ(at(1700)[0].x, 480);
    EXPECT_EQ(at(1700)[1].x, -32);
    EXPECT_EQ(at(1880).at(0).kind, "SHOTMANY");
    EXPECT_EQ(at(1880).at(0).variant, 1);
    EXPECT_EQ(spawnLog.size(), 10u + 1 + 12 + 1 + 39 + 1 + 13 + 6 * 19 + 2 + 1);
}

TEST_F(Stage01Waves, BossEntryStartsTheTalkAndThePlayHoldsUntilItEnds) {
    playToTheBoss(true);
    EXPECT_EQ(midBossSpawnFrame, 800);
    h->frame();
    EXPECT_EQ(bossSpawnFrame, 1999);
    EXPECT_EQ(bossManager.kind, "BOSS");
    EXPECT_EQ(bossManager.phasesLeft, 4);
    EXPECT_STREQ(bossManager.displayName, "Lumbri Glimmerfly");
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(stageManager.stageFrame, 2000);
    h->frames(100);
    EXPECT_EQ(stageManager.stageFrame, 2000);  // the talk holds the timeline
    EXPECT_FALSE(bossManager.phaseDeclared);   // and the boss waits for it
}

TEST_F(Stage01Waves, StageStartPlaysTheThemeAndShowsTheBanners) {
    ASSERT_TRUE(h->startPlay({.stageType = 1}));
    h->frames(2);
    EXPECT_EQ(h->saveInt(savefile::kMusic, 1), 1);
    EXPECT_EQ(effectParams("FADEIN"), std::vector<double>{30.0});
    h->runUntil([] { return stageManager.stageFrame > 60; }, 100);
    EXPECT_EQ(effectParams("BGMNAME"), std::vector<double>{1.0});
    EXPECT_EQ(effectParams("ITEMLINE").size(), 1u);
}

}  // namespace
