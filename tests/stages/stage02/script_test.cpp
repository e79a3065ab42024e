// The timeline of stage type 2: every spawn of the waves and single enemies (when, where, which kind, colour
// and target), the frames the waits hold, the mid-boss and boss entries, and the clear's save slots.
#include <vector>

#include "core/gameplay.h"
#include "core/item.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "stages/stage02/fixture.h"

namespace {

struct Spawn {
    int stageFrame, count;  // the timeline frame and the wave counter of the update that added it
    std::string kind;
    int x, y, variant, param2, breakEffect;
};

class Stage02ScriptTest : public Stage02Test {
  protected:
    void SetUp() override {
        Stage02Test::SetUp();
        keepShipUntouchable();
    }
    // Plays without shooting until the stage frame reaches `until`, noting every enemy the script adds.
    std::vector<Spawn> spawnsUntil(int until) {
        std::vector<Spawn> out;
        int n = 0;
        while (stageManager.stageFrame < until && h->inGameplay() && n < 20000) {
            const int sf = stageManager.stageFrame, wc = stageManager.waveCounter;
            h->frame();
            ++n;
            // The script runs last in the update: its enemies have not been updated yet.
            for (const Zako& z : zakoManager.zakos)
                if (!z.started)
                    out.push_back({sf, wc, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), z.param1,
                                   z.param2, z.breakEffect});
        }
        return out;
    }
    static std::vector<Spawn> select(const std::vector<Spawn>& all, int stageFrame, const char* kind) {
        std::vector<Spawn> out;
        for (const Spawn& s : all)
            if (s.stageFrame == stageFrame && s.kind == kind) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(Stage02ScriptTest, EverySpawnOfTheTimelineUpToTheBoss) {
    start();
    const std::vector<Spawn> all = spawnsUntil(1581);
    ASSERT_GE(stageManager.stageFrame, 1581);

    // Wave A: nine blue enemies every 15 counts marching right; wave C: nine red ones marching left.
    const auto a = select(all, 110, "NOSHOT");
    const auto c = select(all, 350, "NOSHOT");
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(c.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(a[k].count, 15 * k);
        EXPECT_EQ(a[k].x, 40 + 40 * k);
        EXPECT_EQ(a[k].breakEffect, BreakBlue);
        EXPECT_EQ(c[k].x, 376 - 40 * k);
        EXPECT_EQ(c[k].breakEffect, BreakRed);
    }
    // Wave B: 13 pairs of crows, the left one (variant 1) first, at heights 16 to 240.
    const auto b = select(all, 260, "KARASU");
    ASSERT_EQ(b.size(), 26u);
    for (int k = 0; k < 26; ++k) {
        EXPECT_EQ(b[k].count, 10 * (k / 2));
        EXPECT_EQ(b[k].x, k % 2 == 0 ? 0 : 448);
        EXPECT_EQ(b[k].variant, k % 2 == 0 ? 1 : 2);
        EXPECT_GE(b[k].y, 16);
        EXPECT_LE(b[k].y, 240);
    }
    // The single enemies, in timeline order.
    struct Single {
        int stageFrame;
        const char* kind;
        int x;
    };
    const Single singles[] = {{170, "CEILING", 264},
                              {410, "CEILING", 168},
                              {600, "CEILING", 360},
                              {940, "CWAY", 224},
                              {1580, "FLOWER", 224}};
    for (const Single& s : singles) {
        const auto found = select(all, s.stageFrame, s.kind);
        ASSERT_EQ(found.size(), 1u) << s.kind << " at " << s.stageFrame;
        EXPECT_EQ(found[0].x, s.x);
        EXPECT_EQ(found[0].y, 0);
        EXPECT_EQ(found[0].breakEffect, BreakYellow);
    }

    // Wave D. The "NOSHOT" streams: counts 0..120 (w 0..8) and 1815..1860 (w 0..3); the first pair of
    // each stream is blue on the left, the right-hand enemy starts at y -20.
    const auto d = select(all, 1000, "NOSHOT");
    ASSERT_EQ(d.size(), 26u);
    for (int k = 0; k < 13; ++k) {
        const Spawn& l = d[2 * k];
        const Spawn& r = d[2 * k + 1];
        const int w = k < 9 ? k : k - 9;
        EXPECT_EQ(l.count, k < 9 ? 15 * k : 1815 + 15 * (k - 9));
        EXPECT_EQ(l.x, 40 + 40 * w);
        EXPECT_EQ(l.y, 0);
        EXPECT_EQ(r.x, 376 - 40 * w);
        EXPECT_EQ(r.y, -20);
        EXPECT_EQ(l.breakEffect, w == 0 ? BreakBlue : BreakRed);
        EXPECT_EQ(r.breakEffect, w == 0 ? BreakRed : BreakBlue);
    }
    // The "LSHOT" pairs every 75 counts from 300 to 1800: red first, flying to the cycle of targets.
    const auto l = select(all, 1000, "LSHOT");
    ASSERT_EQ(l.size(), 42u);
    const int near[3][2] = {{128, 240}, {192, 208}, {256, 176}};
    const int far[3][2] = {{320, 48}, {256, 80}, {192, 112}};
    for (int k = 0; k < 21; ++k) {
        const Spawn& red = l[2 * k];
        const Spawn& blue = l[2 * k + 1];
        const int s = k % 3;
        EXPECT_EQ(red.count, 300 + 75 * k);
        EXPECT_EQ(red.breakEffect, BreakRed);
        EXPECT_EQ(blue.breakEffect, BreakBlue);
        EXPECT_EQ(red.x, 224);
        const bool swapped = red.count > 1050;
        const int(*redTarget)[2] = swapped ? far : near;
        const int(*blueTarget)[2] = swapped ? near : far;
        EXPECT_EQ(red.variant, redTarget[s][0]) << "pair " << k;
        EXPECT_EQ(red.param2, redTarget[s][1]) << "pair " << k;
        EXPECT_EQ(blue.variant, blueTarget[s][0]) << "pair " << k;
        EXPECT_EQ(blue.param2, blueTarget[s][1]) << "pair " << k;
    }
    // The large enemies of wave D.
    struct Large {
        int count;
        const char* kind;
        int x, variant;
    };
    const Large large[] = {{180, "CWAY", 128, 0},   {520, "MKUNAI", 416, 1},  {660, "MKUNAI", 32, 0},
                           {800, "CWAY", 320, 1},   {1080, "CWAY", 288, 0},   {1080, "CWAY", 160, 1},
                           {1400, "MKUNAI", 32, 0}, {1640, "MKUNAI", 416, 1}, {1860, "MKUNAI", 416, 1},
                           {1860, "MKUNAI", 32, 0}, {1860, "CEILING", 264, 0}};
    std::vector<Spawn> seen;
    for (const Spawn& s : all)
        if (s.stageFrame == 1000 && s.kind != "NOSHOT" && s.kind != "LSHOT") seen.push_back(s);
    ASSERT_EQ(seen.size(), std::size(large));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].count, large[i].count) << i;
        EXPECT_EQ(seen[i].kind, large[i].kind) << i;
        EXPECT_EQ(seen[i].x, large[i].x) << i;
        EXPECT_EQ(seen[i].variant, large[i].variant) << i;
    }
    // Nothing spawns on frames the timeline does not name, nor on the skipped 1001 to 1180.
    for (const Spawn& s : all) {
        const bool named = s.stageFrame == 110 || s.stageFrame == 260 || s.stageFrame == 350 ||
                           s.stageFrame == 1000 || s.stageFrame == 170 || s.stageFrame == 410 ||
                           s.stageFrame == 600 || s.stageFrame == 940 || s.stageFrame == 1580;
        EXPECT_TRUE(named) << s.kind << " at " << s.stageFrame;
    }
}

TEST_F(Stage02ScriptTest, WavesAndWaitsHoldTheFrameForTheirLength) {
    start();
    // Counts the updates that each frame of the timeline takes.
    std::vector<int> updatesAt(2400, 0);
    int n = 0;
    while (stageManager.stageFrame < 1582 && n < 20000) {
        ++updatesAt[stageManager.stageFrame];
        h->frame();
        ++n;
    }
    EXPECT_EQ(updatesAt[110], 121);  // wave A: counts 0 to 120
    EXPECT_EQ(updatesAt[260], 121);
    EXPECT_EQ(updatesAt[350], 121);
    EXPECT_EQ(updatesAt[1000], 1861);  // wave D, then straight on to 1181
    EXPECT_EQ(updatesAt[1001] + updatesAt[1100] + updatesAt[1180], 0);
    EXPECT_EQ(updatesAt[1181], 1);
    EXPECT_EQ(updatesAt[59], 1);
    EXPECT_GT(updatesAt[171], 1);  // the field is not empty yet when the first wait comes
    EXPECT_GT(updatesAt[822], 1);  // the mid-boss fight
    EXPECT_EQ(stageManager.work[0], 0.0);
    EXPECT_EQ(stageManager.work[1], 0.0);
}

TEST_F(Stage02ScriptTest, MidBossComesOverTheBulletsAndTheBossClearsThem) {
    for (const bool lap2 : {false, true}) {
        restartHarness();
        keepShipUntouchable();
        start(lap2);
        stageManager.stageFrame = 820;
        shotManager.addBullet({.x = 200, .y = 200});
        h->frame();
        EXPECT_EQ(shotManager.liveBullets, 1) << "no clear at the mid-boss entry";
        EXPECT_EQ(bossManager.kind, "MIDDLE");
        EXPECT_EQ(bossManager.phasesLeft, 2);
        EXPECT_FALSE(bossManager.present);
        h->frame();
        EXPECT_TRUE(bossManager.present);
        EXPECT_EQ(stageManager.stageFrame, 822);

        stageManager.stageFrame = 1960;
        shotManager.addBullet({.x = 200, .y = 200});
        const int items = itemManager.liveItems;
        h->frame();
        EXPECT_EQ(shotManager.liveBullets, 0);
        EXPECT_EQ(itemManager.liveItems, items + 2);  // both bullets became score items
        expectSpawned("BOSS", lap2 ? 5 : 4, lap2 ? 3 : 2, "Sarvo Anchorie");
        EXPECT_TRUE(bossManager.present);
        EXPECT_TRUE(talkManager.talking);
        EXPECT_EQ(stageManager.stageFrame, 1961);
    }
}

TEST_F(Stage02ScriptTest, TheClearWritesTheSlotsOfItsLap) {
    struct Case {
        bool lap2;
        bool atHiScore;
        int slot;
    };
    const Case cases[] = {{false, true, 1}, {true, true, 19}, {false, false, 1}};
    for (const Case& c : cases) {
        restartHarness();
        keepShipUntouchable();
        start(c.lap2);
        stageManager.stageFrame = 2320;
        const std::uint64_t before = h->saveInt64(savefile::kScore, c.slot);
        statusManager.hiScore = 5000000;
        statusManager.score = c.atHiScore ? 5000000 : 4000000;
        h->frames(121);
        EXPECT_FALSE(h->inGameplay());
        EXPECT_EQ(menuManager.scene, 9u);
        EXPECT_EQ(h->saveInt(savefile::kFlags, c.slot), 1);
        EXPECT_EQ(h->saveInt(savefile::kFlags, c.slot == 1 ? 19 : 1), 0);
        EXPECT_EQ(h->saveInt64(savefile::kScore, c.slot), c.atHiScore ? 5000000u : before) << c.lap2;
    }
}
