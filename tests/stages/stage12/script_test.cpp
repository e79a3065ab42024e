// Stage type 12's timeline: what each single spawn and held wave puts on the field, on which frame and
// counter, where and with which look; the mid-boss and the boss entries, the waits, the clear bonus and the
// clear's save records (none in playback).
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

using namespace savefile;

class Stage12Script : public Stage12Test {
  protected:
    // The six names are those the tests below look up through getHandle: the first four for the
    // enemies' looks, MB2DOT for the mid-boss and DUNMARADOT for the boss.
    void SetUp() override {
        Stage12Test::SetUp();
        h->registerImages({"SROBO", "MROBO", "ONMYOUR", "ONMYOUG", "MB2DOT", "DUNMARADOT"});
    }
};

TEST_F(Stage12Script, WavesSpawnTheirEnemiesOnTheirFramesAndPlaces) {
    startQuiet();
    std::map<int, int> calls;
    // The limit stays short of frame 3600, where the boss enters, so the list holds the enemies of
    // the whole timeline before it. The run also fills calls with the number of script calls spent
    // on each stage frame, which the held waves are checked against further down.
    const std::vector<Spawned> all = runTimeline(3599, &calls);

    // Per stage frame and kind (and side where a wave has two): the count, the counters of the first and the
    // last spawn, their places and the mirror flag.
    struct Group {
        int frame;
        const char* kind;
        // The match is on the exact x cut to an int, so a side suits a column that keeps its x,
        // such as the 432 and 16 columns of 790. The orbs of 2380 move from 224 to 344 and need
        // -1.
        int side;  // -1 any x; else only spawns at this x
        int count;
        // The wave's own counter at the spawn, 0 for a single spawn. The left column of 1300 runs
        // from 120 to 300, so it starts while the right one, 0 to 180, is still coming.
        int firstCounter, lastCounter;
        int x0, y0, x1, y1;
        int mirror;
    };
    const Group groups[] = {
        {110, "RAPID", -1, 7, 0, 180, 416, -16, 416, -16, 0},
        {170, "AULA", -1, 1, 0, 0, 128, -16, 128, -16, 0},
        {290, "RAPID", -1, 5, 0, 60, 384, -16, 384, -16, 0},
        {410, "ONMYOU", -1, 1, 0, 0, 224, -48, 224, -48, 0},
        {470, "ONMYOU", -1, 1, 0, 0, 128, -48, 128, -48, 0},
        {530, "ONMYOU", -1, 1, 0, 0, 224, -48, 224, -48, 0},
        {590, "ONMYOU", -1, 1, 0, 0, 320, -48, 320, -48, 0},
        {670, "LASER", -1, 1, 0, 0, 128, -16, 128, -16, 0},
        {790, "RAPID", 432, 7, 0, 180, 432, 0, 432, 120, 0},
        {790, "RAPID", 16, 7, 0, 180, 16, 0, 16, 120, 0},
        {790, "AULA", -1, 1, 150, 150, 320, -16, 320, -16, 0},
        {940, "ONMYOU", -1, 1, 0, 0, 320, -16, 320, -16, 0},
        {1000, "ONMYOU", -1, 1, 0, 0, 224, -32, 224, -32, 0},
        {1060, "ONMYOU", -1, 1, 0, 0, 128, -48, 128, -48, 0},
        {1120, "ONMYOU", -1, 1, 0, 0, 224, -16, 224, -16, 0},
        {1150, "ONMYOU", -1, 1, 0, 0, 320, -32, 320, -32, 0},
        {1240, "BLOW", -1, 1, 0, 0, 64, 480, 64, 480, 1},
        {1300, "RENSYA", 352, 7, 0, 180, 352, 0, 352, 0, 0},
        {1300, "RENSYA", 96, 7, 120, 300, 96, 0, 96, 0, 0},
        {1420, "WALL", -1, 1, 0, 0, 0, 240, 0, 240, 0},
        {1540, "RENSYA", -1, 13, 0, 0, 32, 0, 416, 0, 0},
        {1660, "ONMYOU", -1, 1, 0, 0, 320, -32, 320, -32, 0},
        {1720, "ONMYOU", -1, 1, 0, 0, 224, -32, 224, -32, 0},
        {1780, "ONMYOU", -1, 1, 0, 0, 128, -32, 128, -32, 0},
        {1900, "BLOW", -1, 1, 0, 0, 384, 480, 384, 480, 0},
        {2010, "LASER", -1, 1, 0, 0, 128, -16, 128, -16, 0},
        {2130, "RAPID", -1, 11, 0, 150, 384, -16, 384, -16, 0},
        {2220, "WALL", -1, 1, 0, 0, 0, 240, 0, 240, 0},
        {2380, "ONMYOU", -1, 5, 0, 180, 224, -32, 344, -32, 0},
        {2440, "ONMYOU", -1, 5, 0, 120, 224, -32, 104, -32, 0},
        {2680, "AULA", -1, 1, 1, 1, 320, -16, 320, -16, 0},
        {2680, "RENSYA", 96, 7, 0, 180, 96, 0, 96, 0, 0},
        {2680, "RENSYA", 352, 4, 210, 300, 352, 0, 352, 0, 0},
        {2740, "RENSYA", -1, 13, 0, 0, 32, 0, 416, 0, 0},
        {2740, "RAPID", -1, 13, 0, 0, 32, 0, 416, 0, 0},
        {2830, "WINDER", -1, 1, 0, 0, 224, -16, 224, -16, 0},
        {2950, "ONMYOUH", 432, 4, 0, 180, 432, 76, 432, 16, 1},
        {2950, "ONMYOUH", 16, 5, 180, 420, 16, 76, 16, -4, 0},
        {2950, "WINDER", -1, 1, 420, 420, 352, -16, 352, -16, 0},
        {3070, "RENSYA", -1, 5, 0, 180, 64, 0, 64, 0, 0},
        {3070, "BLOW", -1, 1, 180, 180, 352, 480, 352, 480, 0},
        {3190, "ONMYOUH", -1, 9, 0, 480, 16, 16, 16, 16, 0},
        {3190, "WINDER", -1, 1, 180, 180, 352, -16, 352, -16, 0},
        {3190, "BLOW", -1, 1, 480, 480, 352, 480, 352, 480, 0},
        {3310, "WALL", -1, 1, 0, 0, 448, 240, 448, 240, 1},
        {3430, "ONMYOUH", -1, 6, 0, 300, 432, 16, 432, 16, 1},
        {3430, "BLOW", -1, 1, 180, 180, 96, 480, 96, 480, 1},
    };
    // Adds up the spawns claimed by the rows for the comparison with the full list after the loop.
    // Rows sharing a frame and a kind must therefore name different sides, or a spawn would be
    // counted twice.
    size_t total = 0;
    for (const Group& g : groups) {
        std::vector<Spawned> found;
        for (const Spawned& s : all)
            if (s.frame == g.frame && s.z.kind == g.kind && (g.side < 0 || static_cast<int>(s.z.x) == g.side))
                found.push_back(s);
        const std::string what = std::to_string(g.frame) + " " + g.kind + " " + std::to_string(g.side);
        // This must be an ASSERT: each row expects at least one spawn, so an empty list stops the
        // test here, before front() and back() are called on it. The list keeps the order of the
        // timeline, which makes those two the first and the last spawn.
        ASSERT_EQ(static_cast<int>(found.size()), g.count) << what;
        total += found.size();
        EXPECT_EQ(found.front().counter, g.firstCounter) << what;
        EXPECT_EQ(found.back().counter, g.lastCounter) << what;
        EXPECT_EQ(found.front().z.x, g.x0) << what;
        EXPECT_EQ(found.front().z.y, g.y0) << what;
        EXPECT_EQ(found.back().z.x, g.x1) << what;
        EXPECT_EQ(found.back().z.y, g.y1) << what;
        for (const Spawned& s : found) EXPECT_EQ(s.z.param1, g.mirror) << what;
    }
    // Catches what the rows alone would miss: a spawn on an unlisted frame, of an unlisted kind or
    // at an unlisted side leaves the full list longer than the total.
    EXPECT_EQ(all.size(), total);

    // Each kind with its look.
    struct Look {
        const char* kind;
        const char* image;
        int drawMode, breakEffect;
    };
    const Look looks[] = {
        {"RAPID", "SROBO", 6, 4},  {"RENSYA", "SROBO", 6, 4},   {"BLOW", "SROBO", 6, 4},
        {"AULA", "MROBO", 8, 4},   {"LASER", "MROBO", 8, 4},    {"WALL", "MROBO", 8, 4},
        {"WINDER", "MROBO", 8, 4}, {"ONMYOU", "ONMYOUR", 5, 0}, {"ONMYOUH", "ONMYOUG", 5, 2},
    };
    // Every spawn of a kind is checked, not just its first. A kind that never spawned would pass
    // unnoticed here, but the rows above already demand all nine.
    for (const Look& l : looks)
        for (const Spawned& s : all)
            if (s.z.kind == l.kind) {
                EXPECT_EQ(s.z.image, pictureManager.getHandle(l.image)) << l.kind;
                EXPECT_EQ(s.z.drawMode, l.drawMode) << l.kind;
                EXPECT_EQ(s.z.breakEffect, l.breakEffect) << l.kind;
            }

    // The sequences inside the waves: the 790 pairs step down by 20 (the right one first), the orbs of 2380
    // and 2440 step sideways by 30, the top rows go left to right, and 2740 puts a RAPID after each RENSYA.
    std::vector<int> ys, xs2380, xs2440, row2740;
    std::vector<std::string> kinds2740;
    for (const Spawned& s : all) {
        // Packs place and order into one number, x * 1000 + y, so x 432 and y 20 give 432020; this
        // works because y stays between 0 and 120. The kind is tested because an AULA also spawns
        // on this frame.
        if (s.frame == 790 && s.z.kind == "RAPID")
            ys.push_back(static_cast<int>(s.z.x) * 1000 + static_cast<int>(s.z.y));
        if (s.frame == 2380) xs2380.push_back(static_cast<int>(s.z.x));
        if (s.frame == 2440) xs2440.push_back(static_cast<int>(s.z.x));
        if (s.frame == 2740) {
            row2740.push_back(static_cast<int>(s.z.x));
            kinds2740.push_back(s.z.kind);
        }
    }
    EXPECT_EQ(ys, (std::vector<int>{432000, 16000, 432020, 16020, 432040, 16040, 432060, 16060, 432080, 16080,
                                    432100, 16100, 432120, 16120}));
    EXPECT_EQ(xs2380, (std::vector<int>{224, 254, 284, 314, 344}));
    EXPECT_EQ(xs2440, (std::vector<int>{224, 194, 164, 134, 104}));
    // Guards the indexing below: 13 RENSYA and 13 RAPID make 26.
    ASSERT_EQ(row2740.size(), 26u);
    for (size_t i = 0; i < 26; ++i) {
        // Integer division gives both members of a pair the same column: entries 0 and 1 stand at
        // 32, 2 and 3 at 64, and 24 and 25 at 32 + 32 * 12 = 416.
        EXPECT_EQ(row2740[i], 32 + 32 * static_cast<int>(i / 2));
        EXPECT_EQ(kinds2740[i], i % 2 == 0 ? "RENSYA" : "RAPID");
    }
    // On the counter where both sides of 2950 spawn, the right-hand orb comes first.
    std::vector<int> at180;
    for (const Spawned& s : all)
        if (s.frame == 2950 && s.counter == 180) at180.push_back(static_cast<int>(s.z.x));
    EXPECT_EQ(at180, (std::vector<int>{432, 16}));

    // A held wave of last counter L holds its frame for L + 1 calls and advances in its last one.
    for (const auto& [frame, last] : std::map<int, int>{{110, 180},
                                                        {290, 60},
                                                        {790, 180},
                                                        {1300, 300},
                                                        {2130, 150},
                                                        {2380, 180},
                                                        {2440, 120},
                                                        {2680, 300},
                                                        {2741, 60},
                                                        {2950, 420},
                                                        {3070, 180},
                                                        {3190, 480},
                                                        {3430, 300}})
        EXPECT_EQ(calls[frame], last + 1) << frame;
    // The contrast to the held waves: an ordinary frame passes in a single call.
    EXPECT_EQ(calls[111], 1);
    EXPECT_EQ(calls[2501], 1);  // the mid-boss is beaten at once here
    // The waves that use the running offsets leave them at 0.
    EXPECT_EQ(stageManager.work[0], 0.0);
    EXPECT_EQ(stageManager.work[1], 0.0);
}

TEST_F(Stage12Script, MidBossComesOverTheFieldAndTheTimelineWaitsForIt) {
    startQuiet();
    // The script goes by the stage frame, so the test jumps straight to the entry instead of
    // playing the waves before it.
    stageManager.stageFrame = 2500;
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    stage12::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 1);  // nothing is cleared before the mid-boss
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(bossManager.kind, "MIDDLE");
    EXPECT_EQ(bossManager.phasesLeft, 3);
    EXPECT_EQ(bossManager.spellsLeft, 0);
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("MB2DOT"));
    EXPECT_STREQ(bossManager.displayName, "Redazoderev");
    // Together with the entry call these make four calls, yet the frame moves just from 2500 to
    // 2501: the timeline stands there until the defeated flag is set, and then one call takes it
    // to 2502.
    for (int i = 0; i < 3; ++i) stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 2501);
    bossManager.defeated = true;
    stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 2502);
}

TEST_F(Stage12Script, BossWaitsForAnEmptyFieldThenCancelsItAndTalks) {
    startQuiet();
    stageManager.stageFrame = 3550;
    // One live enemy is enough to hold frame 3550. Nothing updates it here, so it stays until the
    // clear below, after which the next call goes on.
    addEnemy("WALL", 10, 10);
    stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3550);
    zakoManager.clear();
    stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3551);

    stageManager.stageFrame = 3600;
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    stage12::stageScript();
    // Unlike the mid-boss's entry, which leaves its bullet alone, this one empties the field, all
    // within the call that brings the boss.
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);  // the cancelled bullet became an item
    EXPECT_FALSE(statusManager.cancelBullets);
    EXPECT_TRUE(bossManager.present);
    EXPECT_EQ(bossManager.kind, "BOSS");
    EXPECT_EQ(bossManager.phasesLeft, 8);
    EXPECT_EQ(bossManager.spellsLeft, 4);
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("DUNMARADOT"));
    EXPECT_STREQ(bossManager.displayName, "Drumlin Dunmara");
    EXPECT_TRUE(talkManager.talking);
    // Starting the talk does not hold the entry frame: the same call still advances to 3601.
    EXPECT_EQ(stageManager.stageFrame, 3601);

    stageManager.stageFrame = 3700;
    // Set by hand so that the wait is seen from both sides: the frame stays at 3700 while the flag
    // is false and moves on in the first call after it is true.
    bossManager.defeated = false;
    stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3700);
    bossManager.defeated = true;
    stage12::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 3701);
}

TEST_F(Stage12Script, ClearPaysItsBonusAndWritesTheLapsRecordsButNotInPlayback) {
    struct Bonus {
        int lives, bombs;
        std::uint64_t bonus;
    };
    // One life and no bombs pay nothing, so the last life earns no bonus. The second row checks
    // the sum for lives and bombs together, not the share of either.
    for (const Bonus& c : {Bonus{1, 0, 0}, Bonus{3, 2, 22000000}}) {
        startQuiet();
        stageManager.stageFrame = 3880;
        statusManager.score = 5;
        statusManager.lives = c.lives;
        statusManager.bombs = c.bombs;
        stage12::stageScript();
        // The starting score of 5 shows that the bonus is added and does not replace the score:
        // the second row ends at 22000005.
        EXPECT_EQ(statusManager.score, 5 + c.bonus) << c.lives << " " << c.bombs;
        EXPECT_EQ(countEffects("STAGECLEAR"), 1);
    }
    struct Case {
        bool lap2, playback, record;
        // Index of the entry in both the score and the flags file; lap 2 lies 18 entries after lap
        // 1, 29 against 11.
        int slot;
    };
    // The third case has a high score above the run's, so no score may be written. The fourth has
    // a record and is a playback, which shows that playback wins over the record.
    for (const Case& c : {Case{false, false, true, 11}, Case{true, false, true, 29},
                          Case{false, false, false, 11}, Case{true, true, true, 29}}) {
        startQuiet(c.lap2);
        stageManager.stageFrame = 4000;
        stageManager.waveCounter = 0;
        statusManager.score = 123456789;
        // A record here means that the high score already equals the run's score when the clear is
        // reached.
        statusManager.hiScore = c.record ? 123456789 : 999999999;
        statusManager.playFrames = 4321;
        statusManager.replaying = c.playback;
        // Both files are kept whole before the script runs, so the comparison notices a change to
        // any entry, not just to the slot of this case.
        const auto scoreBefore = h->readFile(kScore);
        const auto flagsBefore = h->readFile(kFlags);
        // With the counter started from 0, the program is still in gameplay after 120 calls; the
        // 121st saves and leaves for the front end.
        for (int i = 0; i < 120; ++i) stage12::stageScript();
        EXPECT_EQ(gameManager.programState, StateGameplay);
        stage12::stageScript();
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        const std::string what = std::to_string(c.slot) + (c.playback ? " playback" : "");
        if (c.playback) {
            EXPECT_EQ(h->readFile(kScore), scoreBefore) << what;
            EXPECT_EQ(h->readFile(kFlags), flagsBefore) << what;
            // The script itself ends the playback and returns to the list of replays, while a
            // played run is led to the prompt for saving one.
            EXPECT_FALSE(statusManager.replaying);
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        } else {
            if (c.record)
                EXPECT_EQ(h->saveInt64(kScore, c.slot), 123456789u) << what;
            else
                EXPECT_EQ(h->readFile(kScore), scoreBefore) << what;
            // The clear flag and the play time are written for a played run even when its score is
            // no record.
            EXPECT_EQ(h->saveInt(kFlags, c.slot), 1) << what;
            EXPECT_EQ(h->saveInt(kSystem, 1), 4321) << what;
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        }
        // EXPECT does not stop the test, so if the script left the flag set, this keeps playback
        // from outlasting the case.
        statusManager.replaying = false;
    }
}

}  // namespace
