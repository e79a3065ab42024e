// Area 4's timeline as stage types 7 and 8 run it: what each wave spawns and when, where the fairies come
// from (the position tables and the stage work values that index them), the colour toggles, the clock's
// jumps, the mid-boss and boss entries, and the five places where type 8 differs.
#include <map>
#include <string>
#include <vector>

#include "stages/area4/fixture.h"

namespace {

struct Spawned {
    int frame;    // stage frame of the call that spawned it
    int counter;  // wave counter of that call
    std::string kind;
    int x, y;
    std::string image;
    int drawMode, breakEffect, variant;
};

class Area4Timeline : public Area4Test {
  protected:
    // Runs the script alone from frame 0 until the boss entry, emptying the field after every call so that
    // the waits pass at once, ending talks at once and beating the mid-boss as soon as it stands; notes every
    // spawn and how often each frame ran.
    std::vector<Spawned> runTimeline(int type, std::map<int, int>& calls) {
        startQuiet(type);
        h->registerImages({"ZAKORED", "ZAKOBLUE", "ONMYOUR", "ONMYOUG", "HitemManagerAWARI", "EMIRELDOT",
                           "ETAVIDOT", "EVALKADOT", "EORUSEDOT"});
        stageManager.resetForPlay();
        std::map<int, std::string> keyOf;
        for (const char* k : {"ZAKORED", "ZAKOBLUE", "ONMYOUR", "ONMYOUG", "HitemManagerAWARI"})
            keyOf[pictureManager.getHandle(k)] = k;
        std::vector<Spawned> out;
        int guard = 0;
        while (stageManager.stageFrame <= 3000 && guard++ < 20000) {
            const int f = stageManager.stageFrame;
            const int c = stageManager.waveCounter;
            currentStageRoles()->stageScript();
            calls[f] += 1;
            for (int i = 0; i < zakoManager.liveZakos; ++i) {
                const Zako& z = zakoManager.zakos[i];
                out.push_back({f, c, z.kind, static_cast<int>(z.x), static_cast<int>(z.y), keyOf[z.image],
                               z.drawMode, z.breakEffect, z.param1});
            }
            zakoManager.clear();
            talkManager.talking = false;
            if (f == 603 && bossManager.present) {
                bossManager.present = false;
                bossManager.defeated = true;
            }
        }
        return out;
    }
    static std::vector<Spawned> of(const std::vector<Spawned>& all, int frame, const std::string& kind) {
        std::vector<Spawned> out;
        for (const Spawned& s : all)
            if (s.frame == frame && s.kind == kind) out.push_back(s);
        return out;
    }
};

TEST_F(Area4Timeline, WavesSpawnTheirEnemiesOnTheirFramesInBothTypes) {
    struct Wave {
        int frame;
        const char* kind;
        int count;
        int firstCounter, lastCounter;
    };
    const Wave waves[] = {
        {110, "SETSHOT", 21, 0, 300},   {300, "HOKAN", 1, 0, 0},       {420, "SETSHOT", 9, 0, 360},
        {420, "KEDAMA", 44, 180, 1440}, {420, "LITTLE", 4, 450, 1290}, {680, "RING", 7, 0, 180},
        {950, "KEDAMA", 16, 0, 420},    {950, "SETSHOT", 5, 180, 420}, {1050, "HOKAN", 1, 0, 0},
        {1150, "RING", 6, 0, 150},      {1150, "LITTLE", 2, 300, 300}, {1150, "KEDAMA", 8, 225, 630},
        {1150, "SETSHOT", 9, 420, 900}, {1340, "HOKAN", 2, 0, 0},
    };
    for (int type : {7, 8}) {
        SCOPED_TRACE(type);
        std::map<int, int> calls;
        const std::vector<Spawned> all = runTimeline(type, calls);
        size_t total = 0;
        for (const Wave& w : waves) {
            const std::vector<Spawned> s = of(all, w.frame, w.kind);
            total += s.size();
            ASSERT_EQ(static_cast<int>(s.size()), w.count) << w.frame << " " << w.kind;
            EXPECT_EQ(s.front().counter, w.firstCounter) << w.frame << " " << w.kind;
            EXPECT_EQ(s.back().counter, w.lastCounter) << w.frame << " " << w.kind;
        }
        EXPECT_EQ(all.size(), total);
        // A held wave runs one call per counter value; the ring wave then jumps to 771 and the last wait to
        // 2701, so the frames between never run.
        EXPECT_EQ(calls[110], 301);
        EXPECT_EQ(calls[420], 1471);
        EXPECT_EQ(calls[680], 181);
        EXPECT_EQ(calls[950], 421);
        EXPECT_EQ(calls[1150], 951);
        EXPECT_EQ(calls.count(681), 0u);
        EXPECT_EQ(calls.count(770), 0u);
        EXPECT_EQ(calls[771], 1);
        EXPECT_EQ(calls.count(1342), 0u);
        EXPECT_EQ(calls.count(2700), 0u);
        EXPECT_EQ(calls[2701], 1);
    }
}

TEST_F(Area4Timeline, FairiesComeFromThePositionTables) {
    struct Case {
        int type;
        int frame;
        const char* kind;
        std::vector<std::pair<int, int>> points;  // the first spawns' positions
    };
    const Case cases[] = {
        // The ten x and three y values of table A cycle independently.
        {7, 110, "SETSHOT", {{224, -44}, {224, 16}, {176, -14}, {256, -44}, {160, 16}}},
        {8, 110, "SETSHOT", {{224, -44}, {224, 16}, {176, -14}, {256, -44}, {160, 16}}},
        // Type 8's first wave leaves table indices 1 and 0 behind: table B's y starts at its second value.
        {7, 420, "SETSHOT", {{0, -14}, {96, 16}, {224, -44}, {288, -14}}},
        {8, 420, "SETSHOT", {{0, 16}, {96, -44}, {224, -14}, {288, 16}}},
        // The ring wave at 680 leaves its colour toggle at 1 (no wait in between): table C from its second x.
        {7, 950, "SETSHOT", {{352, -14}, {224, 16}, {160, -44}, {320, -14}, {160, 16}}},
        {8, 950, "SETSHOT", {{352, -14}, {224, 16}, {160, -44}, {320, -14}, {160, 16}}},
        // Table D: one index for x and y.
        {7, 1150, "SETSHOT", {{224, -16}, {480, -80}, {352, -48}, {416, -32}, {288, -112}, {224, -16}}},
        {8, 1150, "SETSHOT", {{224, -16}, {480, -80}, {352, -48}, {416, -32}, {288, -112}, {224, -16}}},
        {7, 1340, "HOKAN", {{-6, 136}, {461, 328}}},
        {8, 1340, "HOKAN", {{-6, 166}, {461, 166}}},
        {7, 1050, "HOKAN", {{-57, 240}}},
        {7, 300, "HOKAN", {{512, 240}}},
        {7, 1150, "LITTLE", {{24, 240}, {424, 240}}},
        {7, 420, "LITTLE", {{-32, 120}, {480, 180}, {544, 180}, {-96, 120}}},
    };
    std::map<int, std::vector<Spawned>> byType;
    for (int type : {7, 8}) {
        std::map<int, int> calls;
        byType[type] = runTimeline(type, calls);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.frame) + " " + c.kind);
        const std::vector<Spawned> s = of(byType[c.type], c.frame, c.kind);
        ASSERT_GE(s.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(s[i].x, c.points[i].first) << i;
            EXPECT_EQ(s[i].y, c.points[i].second) << i;
        }
    }
}

TEST_F(Area4Timeline, ColoursPicturesAndSides) {
    std::map<int, int> calls;
    const std::vector<Spawned> all = runTimeline(7, calls);
    // The first wave alternates red (variant 0) and blue (variant 1) fairies.
    const std::vector<Spawned> first = of(all, 110, "SETSHOT");
    for (size_t i = 0; i < first.size(); ++i) {
        const bool red = i % 2 == 0;
        EXPECT_EQ(first[i].image, red ? "ZAKORED" : "ZAKOBLUE") << i;
        EXPECT_EQ(first[i].breakEffect, red ? BreakRed : BreakBlue) << i;
        EXPECT_EQ(first[i].variant, red ? 0 : 1) << i;
        EXPECT_EQ(first[i].drawMode, 0);
    }
    // The two ring waves test the toggle in opposite senses: red first at 680, blue first at 1150.
    const std::vector<Spawned> rings680 = of(all, 680, "RING");
    const std::vector<Spawned> rings1150 = of(all, 1150, "RING");
    EXPECT_EQ(rings680.front().image, "ZAKORED");
    EXPECT_EQ(rings680.front().variant, 0);
    EXPECT_EQ(rings680[1].image, "ZAKOBLUE");
    EXPECT_EQ(rings1150.front().image, "ZAKOBLUE");
    EXPECT_EQ(rings1150.front().variant, 1);
    for (const Spawned& r : rings680) {
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 210);
    }
    // Orbs: red ones break red, green ones green; both drawn by mode 5. Heavy orbs: mode 1, yellow.
    for (const Spawned& s : all) {
        if (s.kind == "KEDAMA") {
            EXPECT_EQ(s.drawMode, 5);
            EXPECT_EQ(s.breakEffect, s.image == "ONMYOUR" ? BreakRed : BreakGreen);
        }
        if (s.kind == "HOKAN") {
            EXPECT_EQ(s.image, "HitemManagerAWARI");
            EXPECT_EQ(s.drawMode, 1);
            EXPECT_EQ(s.breakEffect, BreakYellow);
        }
    }
    // The 420 wave's orb pairs: red from the top left, green from the bottom right.
    const std::vector<Spawned> orbs = of(all, 420, "KEDAMA");
    EXPECT_EQ(orbs[0].image, "ONMYOUR");
    EXPECT_EQ(orbs[0].x, 48);
    EXPECT_EQ(orbs[0].y, -34);
    EXPECT_EQ(orbs[1].image, "ONMYOUG");
    EXPECT_EQ(orbs[1].x, 400);
    EXPECT_EQ(orbs[1].y, 504);
    EXPECT_EQ(orbs[1].variant, 1);
}

TEST_F(Area4Timeline, MidBossAndBossEntries) {
    struct Case {
        int type;
        const char* midImage;
        const char* midName;
        const char* bossImage;
        const char* bossName;
    };
    const Case cases[] = {
        {7, "EMIRELDOT", "Echoway Mirel", "EVALKADOT", "Valka＆Prunia"},
        {8, "ETAVIDOT", "Tavi", "EORUSEDOT", "Haverel Oruse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        startQuiet(c.type);
        h->registerImages({c.midImage, c.bossImage});
        stageManager.stageFrame = 600;
        currentStageRoles()->stageScript();
        EXPECT_EQ(bossManager.kind, "MIDDLE");
        EXPECT_EQ(bossManager.phasesLeft, 2);
        EXPECT_EQ(bossManager.spellsLeft, 1);
        EXPECT_EQ(bossManager.image, pictureManager.getHandle(c.midImage));
        EXPECT_STREQ(bossManager.displayName, c.midName);
        EXPECT_FALSE(bossManager.present);  // on the next frame, with its talk
        currentStageRoles()->stageScript();
        EXPECT_TRUE(bossManager.present);
        EXPECT_TRUE(talkManager.talking);
        talkManager.talking = false;

        stageManager.stageFrame = 3000;
        stageManager.hold = false;
        addBullet("NORMAL", 200, 200, 0, 0);
        currentStageRoles()->stageScript();
        EXPECT_EQ(shotManager.liveBullets, 0);  // the field turns into items
        EXPECT_GT(itemManager.liveItems, 0);
        EXPECT_EQ(bossManager.kind, "BOSS");
        EXPECT_EQ(bossManager.phasesLeft, 6);
        EXPECT_EQ(bossManager.spellsLeft, 3);
        EXPECT_EQ(bossManager.image, pictureManager.getHandle(c.bossImage));
        EXPECT_STREQ(bossManager.displayName, c.bossName);
        EXPECT_TRUE(bossManager.present);
        EXPECT_TRUE(talkManager.talking);
        talkManager.talking = false;
    }
}

}  // namespace
