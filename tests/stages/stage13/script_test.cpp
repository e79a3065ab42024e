// Stage type 13's timeline: what each spawn and held wave puts on the field, on which frame and counter,
// where and with which look; the jump from the second wave to 801 and from the wait at 1761 to 2821; the
// mid-boss and boss entries, the clear bonus and the clear's save records (none in playback).
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

using namespace savefile;

// These tests call stage13::stageScript directly on the headless harness and read what it did from
// the global managers. One test lets runTimeline play the waves and then sorts the recorded
// spawns. The others set stageManager.stageFrame to a single cue and call the script by hand.
// Because the managers are shared, startQuiet comes before a test sets its frame, its enemies or
// its score.
class Stage13Script : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        // Looks are compared by picture handle, so each picture the tables name is registered
        // before a test runs.
        h->registerImages({"GHOSTRED", "GHOSTBLUE", "SROBO", "MROBO", "ZAKOBLUE", "ZAKORED",
                           "HitemManagerAWARI", "ONMYOUR", "ONMYOUB", "REVETTEDOT"});
    }
};

TEST_F(Stage13Script, WavesSpawnTheirEnemiesOnTheirFramesCountersAndPlaces) {
    startQuiet();
    std::map<int, int> calls;
    // Ends one frame short of the boss's entry at 3000. calls receives, for each stage frame, how
    // often the script ran on it.
    const std::vector<Spawned> all = runTimeline(2999, &calls);

    // Per stage frame, kind, counter range (and x where a line has its own side): the count, the image, the
    // first and last places and param1 of the first and the last.
    struct Group {
        // One expected batch of spawns. Several batches share a held frame, so the wave counter,
        // inclusive at both ends, tells them apart.
        int frame;
        const char* kind;
        int cFrom, cTo;
        int side;  // -1 any x
        int count;
        const char* image;  // null: two images in the group
        int x0, y0, x1, y1;
        // Both are values of the enemy's param1: param0 is expected on the first spawn of the
        // group, param1 on the last.
        int param0, param1;
    };
    // The groups must not overlap. Where kind and counter range do, as for ONMYOU at 1760 (0 to
    // 750 and 401 to 1250), the side separates them: x 0 against x 448.
    const Group groups[] = {
        {110, "ONRYOU", 0, 120, -1, 16, "GHOSTRED", 48, 32, 393, 32, 0, 0},
        {200, "ONRYOU", 0, 0, -1, 32, "GHOSTBLUE", 400, 448, -313, 448, 0, 0},
        {275, "RROBO", 0, 0, -1, 1, "MROBO", 128, -16, 128, -16, 0, 0},
        {275, "LROBO", 0, 0, -1, 2, "SROBO", 224, 0, 320, 0, 1, 0},
        // Wave 2.
        {500, "LROBO", 0, 540, -1, 6, "SROBO", 224, 0, 384, 0, 0, 0},
        {500, "LITTLE", 240, 720, -1, 5, nullptr, 0, 240, 0, 420, 0, 0},
        {500, "ONRYOU", 541, 1800, 48, 15, "GHOSTBLUE", 48, 48, 48, 496, 0, 0},
        {500, "ONRYOU", 541, 1800, 400, 13, "GHOSTRED", 400, 48, 400, 432, 0, 0},
        {500, "RROBO", 800, 800, -1, 1, "MROBO", 224, -16, 224, -16, 0, 0},
        {500, "LROBO", 1000, 1540, -1, 6, "SROBO", 48, 0, 240, 0, 1, 0},
        {500, "LITTLE", 1240, 1720, -1, 4, "ZAKOBLUE", 448, 464, 448, 329, 1, 1},
        {1100, "ONRYOU", 0, 0, -1, 4, "GHOSTBLUE", 64, 48, 384, 432, 0, 0},
        {1220, "ONRYOU", 0, 0, -1, 4, "GHOSTRED", 224, 48, 384, 240, 0, 0},
        {1460, "MIDDLE", 0, 0, -1, 1, "HitemManagerAWARI", 320, 528, 320, 528, 0, 0},
        {1640, "MIDDLE", 0, 0, -1, 1, "HitemManagerAWARI", 128, 528, 128, 528, 0, 0},
        // Wave 3.
        {1760, "ONMYOU", 0, 750, 0, 11, "ONMYOUR", 0, 432, 0, 432, 0, 0},
        {1760, "ONMYOU", 401, 1250, 448, 11, "ONMYOUB", 448, 432, 448, 432, 1, 1},
        {1760, "LROBO", 201, 799, -1, 20, "SROBO", 320, 0, 128, 0, 0, 0},
        {1760, "RROBO", 920, 920, -1, 1, "MROBO", 224, -16, 224, -16, 0, 0},
        {1760, "LITTLE", 801, 1399, -1, 20, nullptr, 384, 240, 64, 240, 1, 0},
        {1760, "ONRYOU", 1581, 1699, -1, 48, "GHOSTRED", 404, 240, 402, 216, 0, 0},
        {1760, "MIDDLE", 1880, 1880, -1, 1, "HitemManagerAWARI", 224, 528, 224, 528, 0, 0},
        {1760, "ONMYOU", 1891, 2360, 0, 6, "ONMYOUR", 0, 432, 0, 432, 0, 0},
        {1760, "ONMYOU", 1891, 2360, 448, 6, "ONMYOUB", 448, 432, 448, 432, 1, 1},
    };
    size_t total = 0;
    for (const Group& g : groups) {
        std::vector<Spawned> found;
        for (const Spawned& s : all)
            if (s.frame == g.frame && s.z.kind == g.kind && s.counter >= g.cFrom && s.counter <= g.cTo &&
                (g.side < 0 || static_cast<int>(s.z.x) == g.side))
                found.push_back(s);
        const std::string what = std::to_string(g.frame) + " " + g.kind + " " + std::to_string(g.cFrom);
        // This has to be an ASSERT: front() and back() below are undefined on an empty vector, and
        // every expected count is at least 1.
        ASSERT_EQ(static_cast<int>(found.size()), g.count) << what;
        total += found.size();
        EXPECT_EQ(found.front().z.x, g.x0) << what;
        EXPECT_EQ(found.front().z.y, g.y0) << what;
        EXPECT_EQ(found.back().z.x, g.x1) << what;
        EXPECT_EQ(found.back().z.y, g.y1) << what;
        EXPECT_EQ(found.front().z.param1, g.param0) << what;
        EXPECT_EQ(found.back().z.param1, g.param1) << what;
        if (g.image) {
            for (const Spawned& s : found) EXPECT_EQ(s.z.image, pictureManager.getHandle(g.image)) << what;
        }
    }
    // Each group has matched its own count, so an enemy that no group expects makes the two totals
    // differ.
    EXPECT_EQ(all.size(), total);

    // Each look with its draw mode and break effect.
    struct Look {
        const char* image;
        int drawMode, breakEffect;
    };
    const Look looks[] = {{"GHOSTRED", 4, 0},
                          {"GHOSTBLUE", 4, 1},
                          {"SROBO", 6, 4},
                          {"MROBO", 8, 4},
                          {"ZAKOBLUE", 0, 1},
                          {"ZAKORED", 0, 0},
                          {"HitemManagerAWARI", 1, 3},
                          {"ONMYOUR", 5, 0},
                          {"ONMYOUB", 5, 1}};
    for (const Look& l : looks)
        for (const Spawned& s : all)
            if (s.z.image == pictureManager.getHandle(l.image)) {
                EXPECT_EQ(s.z.drawMode, l.drawMode) << l.image;
                EXPECT_EQ(s.z.breakEffect, l.breakEffect) << l.image;
            }

    // The sides alternate, left first: wave 2's fairies (blue left, red right) and robots.
    std::vector<int> fairyXs, robotXs;
    for (const Spawned& s : all) {
        // The limit of 720 keeps the five early fairies and leaves out the four that come from the
        // right from counter 1240 on.
        if (s.frame == 500 && s.z.kind == "LITTLE" && s.counter <= 720)
            fairyXs.push_back(static_cast<int>(s.z.x));
        // Skips the six robots of counters 0 to 540, which are the same kind on the same frame.
        if (s.frame == 500 && s.z.kind == "LROBO" && s.counter >= 1000)
            robotXs.push_back(static_cast<int>(s.z.x));
    }
    EXPECT_EQ(fairyXs, (std::vector<int>{0, 448, 0, 448, 0}));
    // Each pair lies 64 further in than the one before, and its two places add up to 416: 48 and
    // 368, 112 and 304, 176 and 240.
    EXPECT_EQ(robotXs, (std::vector<int>{48, 368, 112, 304, 176, 240}));
    // Wave 3's robot pairs swap their mirror flags from counter 500 on.
    for (const Spawned& s : all) {
        if (s.frame == 1760 && s.z.kind == "LROBO") {
            // The flag is 1 when both comparisons agree. At counter 201 the robot at 320 gives
            // true == false, so 0, and the one at 128 gives 1; from 500 on it is the other way
            // round.
            EXPECT_EQ(s.z.param1, (static_cast<int>(s.z.x) == 320) == (s.counter >= 500) ? 1 : 0)
                << s.counter;
        }
    }

    // The held waves hold their frame for their last counter + 1 calls; wave 2 then jumps to 801 and the
    // wait after wave 3 to 2821: the frames between never run.
    EXPECT_EQ(calls[110], 121);
    // Counters 0 to 2040, so the frame is still held for 320 counters after the last spawn the
    // table allows, at 1720.
    EXPECT_EQ(calls[500], 2041);
    EXPECT_EQ(calls[1760], 2381);
    EXPECT_EQ(calls[111], 1);
    EXPECT_EQ(calls[801], 1);
    // A single call means the field was already empty when the wait began; the next test covers
    // the wait that holds.
    EXPECT_EQ(calls[1761], 1);
    EXPECT_EQ(calls[2821], 1);
    // count() looks a frame up without adding it, which calls[f] would do.
    for (int f : {501, 600, 800, 1762, 2000, 2820}) EXPECT_EQ(calls.count(f), 0u) << f;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stageManager.work[i], 0.0) << i;
}

TEST_F(Stage13Script, WaitAfterTheLastWaveHoldsWhileEnemiesOrBulletsRemain) {
    startQuiet();
    stageManager.stageFrame = 1761;
    addEnemy("LROBO", 100, 100);
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 1761);
    // The enemy goes before the bullet comes, so each is shown to hold the timeline on its own.
    zakoManager.clear();
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 1761);
    EXPECT_TRUE(stageManager.hold);
    shotManager.clear();
    stage13::stageScript();
    // The jump happens inside the call that finds the field empty, and 2821 itself is still to be
    // run by the next call.
    EXPECT_EQ(stageManager.stageFrame, 2821);
    EXPECT_FALSE(stageManager.hold);
}

TEST_F(Stage13Script, MidBossEntersAboveTheFieldOverACancelledField) {
    startQuiet();
    stageManager.stageFrame = 860;
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    stage13::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);  // the cancelled bullet became an item
    // The flag is down again when the call returns, so the cancelling is finished within the entry
    // frame.
    EXPECT_FALSE(statusManager.cancelBullets);
    expectSpawned("MIDDLE", 5, 0, " ");
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(bossManager.x, 128.0);
    // The field's top edge is at y 16, so she starts 200 above it.
    EXPECT_EQ(bossManager.y, -184.0);
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("REVETTEDOT"));

    // From here the frame stands still until the boss is marked defeated, and the same call that
    // sees the mark moves it on.
    stageManager.stageFrame = 922;
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 922);
    bossManager.defeated = true;
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 923);
}

TEST_F(Stage13Script, BossEntersWithItsTalkAndTheTimelineWaitsForIt) {
    startQuiet();
    stageManager.stageFrame = 3000;
    stage13::stageScript();
    expectSpawned("BOSS", 8, 4, "Tarrick Revette");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    // The talk does not stop the entry frame from advancing; the timeline waits later, as frame
    // 3100 shows below.
    EXPECT_EQ(stageManager.stageFrame, 3001);

    stageManager.stageFrame = 3100;
    bossManager.defeated = false;
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3100);
    bossManager.defeated = true;
    stage13::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3101);
}

TEST_F(Stage13Script, ClearPaysItsBonusAndWritesSlot12Or30ButNotInPlayback) {
    struct Bonus {
        int lives, bombs;
        std::uint64_t bonus;
    };
    // One life and no bombs pay nothing; three lives and two bombs take the score from 5 to
    // 22000005. Starting at 5 shows that the bonus is added and does not replace the score.
    for (const Bonus& c : {Bonus{1, 0, 0}, Bonus{3, 2, 22000000}}) {
        startQuiet();
        stageManager.stageFrame = 3280;
        statusManager.score = 5;
        statusManager.lives = c.lives;
        statusManager.bombs = c.bombs;
        stage13::stageScript();
        EXPECT_EQ(statusManager.score, 5 + c.bonus) << c.lives << " " << c.bombs;
        EXPECT_EQ(countEffects("STAGECLEAR"), 1);
    }
    struct Case {
        bool lap2, playback;
        int slot;
    };
    for (const Case& c :
         {Case{false, false, 12}, Case{true, false, 30}, Case{false, true, 12}, Case{true, true, 30}}) {
        startQuiet(c.lap2);
        stageManager.stageFrame = 3400;
        // The ending is timed by this counter from 0: 120 calls stay in gameplay and the 121st
        // leaves for the front end.
        stageManager.waveCounter = 0;
        statusManager.score = 123456789;
        statusManager.hiScore = 123456789;
        statusManager.playFrames = 4321;
        statusManager.replaying = c.playback;
        // Both files are read before the script runs, so that playback can be shown to leave their
        // contents unchanged.
        const auto scoreBefore = h->readFile(kScore);
        const auto flagsBefore = h->readFile(kFlags);
        for (int i = 0; i < 120; ++i) stage13::stageScript();
        EXPECT_EQ(gameManager.programState, StateGameplay);
        stage13::stageScript();
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        const std::string what = std::to_string(c.slot) + (c.playback ? " playback" : "");
        if (c.playback) {
            EXPECT_EQ(h->readFile(kScore), scoreBefore) << what;
            EXPECT_EQ(h->readFile(kFlags), flagsBefore) << what;
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        } else {
            EXPECT_EQ(h->saveInt64(kScore, c.slot), 123456789u) << what;
            EXPECT_EQ(h->saveInt(kFlags, c.slot), 1) << what;
            // The play time goes to entry 1 of the system file in either lap; only the score and
            // flag slots depend on the lap.
            EXPECT_EQ(h->saveInt(kSystem, 1), 4321) << what;
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        }
        // The flag is global, so it is lowered before the next case calls startQuiet.
        statusManager.replaying = false;
    }
}

}  // namespace
