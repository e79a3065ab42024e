// Stage type 3's timeline: what each wave spawns, where, and for how many frames it holds the timeline; the
// waits, the boss entry, the clear bonus and the clear's save records (and none during playback).
#include <algorithm>
#include <string>
#include <vector>

#include "frame/menu_state.h"
#include "stages/stage03/fixture.h"

namespace {

using namespace savefile;

// Jumps the stage timeline to a chosen frame, calls stage03::stageScript directly and checks what
// it spawned and how many calls passed before stageFrame moved on. No enemy updates run in
// between, so spawned enemies are still at their spawn points when they are read from zakoManager.
// Waves go through runFrame(), which turns them into Spawned records that can be compared whole
// and in order. The waits, the boss entry and the clear set up the shared managers themselves,
// since they depend on live enemies, bullets, score or the playback flag.
struct Spawned {
    int x, y;
    std::string kind;
    int variant;
    bool operator==(const Spawned&) const = default;
};

// Runs the script from `frame` until the timeline leaves it; returns the calls made and what was spawned.
int runFrame(int frame, std::vector<Spawned>& out) {
    // The reset comes before the run and is not repeated after it, so a test can still read the
    // stageFrame, hold and work values that the wave left behind.
    stageManager.resetForPlay();
    stageManager.stageFrame = frame;
    zakoManager.clear();
    int calls = 0;
    // A wave holds stageFrame still while it counts its own frames, so the number of calls is its
    // length. The cap turns a timeline that never moves on into a wrong count instead of an
    // endless loop.
    while (stageManager.stageFrame == frame && calls < 5000) {
        stage03::stageScript();
        ++calls;
    }
    // Copied out before the clear below; kind becomes a std::string, so the records don't depend
    // on the enemies that are removed.
    for (const Zako& z : zakoManager.zakos)
        out.push_back({static_cast<int>(z.x), static_cast<int>(z.y), z.kind, z.param1});
    zakoManager.clear();
    return calls;
}

using Stage03Timeline = Stage03Test;

TEST_F(Stage03Timeline, EachWaveHoldsItsFramesAndSpawnsItsEnemies) {
    struct Case {
        int frame, calls, count;
        Spawned first;
        int variant1;  // how many of them take variant 1
    };
    // Both ends of a wave's count are included, which is why the calls end in 1. Wave D runs
    // counts 0 to 100: 21 multiples of 5 give variant 0 and 15 multiples of 7 give variant 1, 36
    // crows in all.
    const Case cases[] = {
        {110, 91, 7, {64, 0, "SHOTLITTLE", 0}, 0},       // A
        {400, 151, 11, {224, 0, "KEDAMA", 0}, 0},        // B
        {550, 91, 7, {384, 0, "SHOTLITTLE", 1}, 7},      // C
        {1300, 101, 36, {224, 0, "KARASU", 0}, 15},      // D
        {1450, 151, 11, {224, 0, "KEDAMA", 0}, 5},       // F, alternating from variant 0
        {1600, 1001, 40, {64, 0, "SHOTLITTLE", 0}, 19},  // G: 34 fairies and 6 sunflowers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::vector<Spawned> s;
        EXPECT_EQ(runFrame(c.frame, s), c.calls);
        ASSERT_EQ(static_cast<int>(s.size()), c.count);
        EXPECT_EQ(s.front(), c.first);
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const Spawned& z) { return z.variant == 1; }),
                  c.variant1);
        EXPECT_EQ(stageManager.stageFrame, c.frame + 1);
        EXPECT_FALSE(stageManager.hold);
    }
}

TEST_F(Stage03Timeline, WaveDSpawnsTwoCrowsOnSharedCountsVariantZeroFirst) {
    std::vector<Spawned> s;
    runFrame(1300, s);
    // Count 0, 35 and 70 are multiples of 5 and 7: the variant-0 crow, then the variant-1 one.
    EXPECT_EQ(s[0].variant, 0);
    EXPECT_EQ(s[1].variant, 1);
    // 5 is no multiple of 7, so a single crow comes here. Variant 0 follows the fives in this
    // wave, but the sevens in wave E.
    EXPECT_EQ(s[2].variant, 0);  // count 5
}

TEST_F(Stage03Timeline, WaveEDrawsOneXPerCrowInSpawnOrder) {
    seedRandom(4242);
    std::vector<Spawned> expected;
    // Repeats the wave's draws in the same order: on a shared count such as 0 or 35 the variant-0
    // crow draws first. One extra or swapped draw would shift each later x, so nothing may draw
    // between the second seeding and the wave.
    for (int c = 0; c <= 100; ++c) {
        if (c % 7 == 0) {
            const int r = randomInt(60);
            expected.push_back({194 + r, 0, "KARASU", 0});
        }
        if (c % 5 == 0) {
            const int r = randomInt(60);
            expected.push_back({194 + r, 0, "KARASU", 1});
        }
    }
    seedRandom(4242);
    std::vector<Spawned> s;
    EXPECT_EQ(runFrame(1307, s), 101);
    EXPECT_EQ(s, expected);
    ASSERT_EQ(s.size(), 36u);
    for (const Spawned& z : s) {
        EXPECT_GE(z.x, 194);
        EXPECT_LE(z.x, 254);
    }
}

TEST_F(Stage03Timeline, WaveGPlacesItsSunflowersByTheSwitches) {
    std::vector<Spawned> s;
    runFrame(1600, s);
    std::vector<Spawned> middles;
    for (const Spawned& z : s)
        if (z.kind == "SHOTMIDDLE") middles.push_back(z);
    // Side and height change in turn, never both at once, which gives a cycle of four places; the
    // fifth and sixth sunflowers repeat the first two.
    const std::vector<Spawned> expected = {
        {0, 106, "SHOTMIDDLE", 0},   {0, 166, "SHOTMIDDLE", 0}, {448, 166, "SHOTMIDDLE", 1},
        {448, 106, "SHOTMIDDLE", 1}, {0, 106, "SHOTMIDDLE", 0}, {0, 166, "SHOTMIDDLE", 0},
    };
    EXPECT_EQ(middles, expected);
    // Switches 2 and 3 keep their values past the wave's end; 0 and 1 are cleared.
    EXPECT_EQ(stageManager.work[0], 0.0);
    EXPECT_EQ(stageManager.work[1], 0.0);
    EXPECT_EQ(stageManager.work[2], 1.0);
    EXPECT_EQ(stageManager.work[3], 1.0);
}

TEST_F(Stage03Timeline, PairsComeOnTheirFramesAndTheWaitsHoldForAnEmptyField) {
    struct Case {
        int frame;
        Spawned first, second;
    };
    const Case cases[] = {
        {260, {-6, 76, "CURTAIN", 0}, {461, 136, "CURTAIN", 1}},
        {700, {0, 116, "SHOTMIDDLE", 0}, {448, 116, "SHOTMIDDLE", 1}},
        {850, {0, 166, "SHOTMIDDLE", 0}, {448, 166, "SHOTMIDDLE", 1}},
        {1100, {-6, 344, "CURTAIN", 0}, {461, 404, "CURTAIN", 1}},
        {1750, {-6, 46, "CURTAIN", 0}, {461, 434, "CURTAIN", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::vector<Spawned> s;
        EXPECT_EQ(runFrame(c.frame, s), 1);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0], c.first);
        EXPECT_EQ(s[1], c.second);
    }
    // These frames directly follow the curtain pairs at 260, 1100 and 1750. One live enemy must
    // keep stageFrame in place however often the script runs, and the first call after the field
    // is empty must move it on.
    for (int wait : {261, 1101, 1751}) {
        SCOPED_TRACE(wait);
        stageManager.resetForPlay();
        stageManager.stageFrame = wait;
        zakoManager.clear();
        zakoManager.addZako(0, 0, 0, 1, 3, 0, 0, 0, "CURTAIN");
        for (int i = 0; i < 5; ++i) stage03::stageScript();
        EXPECT_EQ(stageManager.stageFrame, wait);
        zakoManager.clear();
        stage03::stageScript();
        EXPECT_EQ(stageManager.stageFrame, wait + 1);
    }
    // Frames without an action pass in one call.
    stageManager.resetForPlay();
    stageManager.stageFrame = 262;
    stage03::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 263);
}

TEST_F(Stage03Timeline, TheBossEntryCancelsTheFieldAndBringsTheSistersWithATalk) {
    start();
    h->registerImages({"QUILLETDOT"});
    BulletParams p;
    p.x = 100, p.y = 100;
    // One bullet on the field makes the cancel measurable: it has to vanish and leave exactly one
    // item more.
    shotManager.addBullet(p);
    const int items = itemManager.liveItems;
    stageManager.stageFrame = 2060;
    stage03::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, items + 1);  // the bullet became an item
    expectSpawned("BOSS", 5, 3, "Harrowe sisters");
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("QUILLETDOT"));
    // The comparison above would also pass if both handles were 0, so this shows that a picture
    // was really found.
    EXPECT_NE(bossManager.image, 0);
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_EQ(stageManager.stageFrame, 2061);
}

TEST_F(Stage03Timeline, ClearBonusAndTheClearsRecordsByLap) {
    struct Case {
        bool lap2;
        int slot;
    };
    for (const Case c : {Case{false, 2}, Case{true, 20}}) {
        SCOPED_TRACE(c.lap2);
        // Each lap gets a new harness, so the records checked below come from its own clear and
        // the play frames are not added to those of the lap before.
        restartHarness();
        start(c.lap2);
        statusManager.lives = 3;
        statusManager.bombs = 2;
        statusManager.score = 5000;
        statusManager.hiScore = 1000;
        stageManager.stageFrame = 2290;
        stage03::stageScript();
        // The bonus for 3 lives and 2 bombs is 22,000,000 on top of the 5000 already scored, the
        // same in both laps.
        EXPECT_EQ(statusManager.score, 22005000u);
        // Set by hand, because the test jumps straight to the clear and runs no frames that could
        // raise the high score.
        statusManager.hiScore = statusManager.score;
        statusManager.playFrames = 4321;
        stageManager.stageFrame = 2380;
        int calls = 0;
        // The clear keeps the program in gameplay for 120 calls and leaves it on the 121st; the
        // cap of 200 stops a clear that never ends.
        while (gameManager.programState == StateGameplay && calls < 200) {
            stage03::stageScript();
            ++calls;
        }
        EXPECT_EQ(calls, 121);
        EXPECT_EQ(h->saveInt64(kScore, c.slot), 22005000u);
        EXPECT_EQ(h->saveInt(kFlags, c.slot), 1);
        EXPECT_EQ(h->saveInt(kSystem, 1), 4321);
        EXPECT_EQ(menuManager.scene, 9u);  // the replay-save question
    }
}

TEST_F(Stage03Timeline, AClearInPlaybackWritesNothing) {
    start();
    statusManager.score = statusManager.hiScore = 777;
    statusManager.replaying = true;
    // Read after start(), so whatever the set-up wrote is already included and a difference can
    // come only from the clear.
    const auto score = h->readFile(kScore);
    const auto flags = h->readFile(kFlags);
    const auto system = h->readFile(kSystem);
    stageManager.stageFrame = 2380;
    // As many calls as a live clear needs to finish, so the point where records would be saved is
    // passed.
    for (int i = 0; i < 121; ++i) stage03::stageScript();
    EXPECT_EQ(h->readFile(kScore), score);
    EXPECT_EQ(h->readFile(kFlags), flags);
    EXPECT_EQ(h->readFile(kSystem), system);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_EQ(menuManager.scene, 6u);  // back to the replay list
}

}  // namespace
