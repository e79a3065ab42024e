// Stage type 4's timeline: what each wave spawns and when, the waits, the jump after the last wave, the boss
// entry, the clear bonus and the clear's save records (none in playback).
#include <map>
#include <string>
#include <vector>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "stages/stage04/fixture.h"

namespace {

// Runs stage04::stageScript and checks what its timeline does to the shared managers. The first
// test plays from the start with runTimeline, which records each spawn with its stage frame and
// wave counter; the others write stageManager.stageFrame directly and call the script from there.
// That frame selects the step to run, and a wave or wait holds it over several calls before it
// moves on. A test that jumps in must therefore first set the state its step reads, such as
// work[0], waveCounter, the talk flag or the boss's defeat.
class Stage04Script : public Stage04Test {};

TEST_F(Stage04Script, WavesSpawnTheirEnemiesOnTheirFrames) {
    startQuiet();
    std::map<int, int> calls;
    // Stops short of frame 2230, where the boss enters, so the list holds small enemies only.
    const std::vector<Spawned> all = runTimeline(2229, &calls);

    // One row for each kind on a frame. The counters are those of the first and last spawn of that
    // kind while the wave holds its frame.
    struct Wave {
        int frame;
        const char* kind;
        int count;
        int firstCounter, lastCounter;
    };
    const Wave waves[] = {
        {110, "TREE", 1, 0, 0},        {200, "UFAIRY", 18, 0, 120},     {420, "KEDAMA", 34, 0, 240},
        {540, "RFAIRY", 18, 0, 120},   {840, "UFAIRY", 18, 0, 120},     {960, "TREE", 1, 0, 0},
        {1060, "KEDAMA", 36, 0, 1320}, {1060, "RFAIRY", 38, 720, 2160}, {1060, "SPRASH", 6, 360, 2160},
        {1300, "SPRASH", 2, 0, 0},     {1480, "UFAIRY", 18, 0, 120},    {1480, "RFAIRY", 18, 0, 120},
    };
    for (const Wave& w : waves) {
        int n = 0, first = -1, last = -1;
        for (const Spawned& s : all) {
            if (s.frame != w.frame || s.z.kind != w.kind) continue;
            // Counters start at 0, so -1 can mark that nothing has been found yet.
            if (first < 0) first = s.counter;
            last = s.counter;
            ++n;
        }
        EXPECT_EQ(n, w.count) << w.frame << " " << w.kind;
        EXPECT_EQ(first, w.firstCounter) << w.frame << " " << w.kind;
        EXPECT_EQ(last, w.lastCounter) << w.frame << " " << w.kind;
    }
    // The total, 208, equals the sum of the table, so a spawn on a frame or of a kind not listed
    // there fails too.
    EXPECT_EQ(all.size(), 1u + 18 + 34 + 18 + 18 + 1 + 36 + 38 + 6 + 2 + 36);

    // A wave holds its frame for one call per counter value; wave F is followed by the jump to 1541.
    EXPECT_EQ(calls[200], 121);
    // Counters 0 to 240 make 241 calls; the long wave at 1060 likewise takes 2161 for 0 to 2160.
    EXPECT_EQ(calls[420], 241);
    EXPECT_EQ(calls[1060], 2161);
    EXPECT_EQ(calls[1480], 121);
    // count() is used because indexing the map would insert the very frame that must be absent.
    EXPECT_EQ(calls.count(1481), 0u);
    EXPECT_EQ(calls.count(1540), 0u);
    EXPECT_EQ(calls[1541], 1);

    // The long wave's big fairies alternate sides, starting right after the wait at 961 reset the side.
    std::vector<std::pair<int, int>> sprash;
    // The pairs hold x and variant: the right side at 320 carries variant 1 and the left side at
    // 128 variant 0.
    for (const Spawned& s : all)
        if (s.frame == 1060 && s.z.kind == "SPRASH") sprash.push_back({static_cast<int>(s.z.x), s.z.param1});
    const std::vector<std::pair<int, int>> expected = {{320, 1}, {128, 0}, {320, 1},
                                                       {128, 0}, {320, 1}, {128, 0}};
    EXPECT_EQ(sprash, expected);
    // At 1300 the second big fairy carries variant 3.
    std::vector<std::pair<int, int>> pair;
    for (const Spawned& s : all)
        if (s.frame == 1300) pair.push_back({static_cast<int>(s.z.x), s.z.param1});
    EXPECT_EQ(pair, (std::vector<std::pair<int, int>>{{320, 1}, {128, 3}}));
}

TEST_F(Stage04Script, WaitsHoldForAnEmptyFieldAndOnlyTheLaterOnesResetTheSide) {
    startQuiet();
    struct Case {
        int frame;
        double sideAfter;  // work[0] after the wait passes, from 1.0
    };
    for (const Case& c : {Case{111, 1.0}, Case{961, 0.0}, Case{1061, 0.0}, Case{1301, 0.0}}) {
        // The reset comes first, so that the frame and the side written after it are what the
        // script sees.
        stageManager.resetForPlay();
        stageManager.stageFrame = c.frame;
        stageManager.work[0] = 1.0;
        // The record only has to occupy the field. No enemy update runs here, so its kind does not
        // matter.
        addEnemy("NOTHING", 10, 10, 0);
        stage04::stageScript();
        // A second call shows that the wait really holds, rather than passing after one call.
        stage04::stageScript();
        EXPECT_EQ(stageManager.stageFrame, c.frame) << c.frame;  // held while an enemy lives
        zakoManager.clear();
        stage04::stageScript();
        // With the field empty a single call is enough to pass the wait. The one at 111 leaves the
        // side at 1.0, the other three set it back to 0.
        EXPECT_EQ(stageManager.stageFrame, c.frame + 1) << c.frame;
        EXPECT_EQ(stageManager.work[0], c.sideAfter) << c.frame;
    }
}

TEST_F(Stage04Script, BossEntryCancelsTheFieldAndStartsTheTalk) {
    startQuiet();
    // One call on this frame has to do everything checked below: clear the bullets, bring in the
    // boss, open the talk and move on to 2231.
    stageManager.stageFrame = 2230;
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    stage04::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 1);  // the cancelled bullet became an item
    EXPECT_TRUE(bossManager.present);
    expectSpawned("BOSS", 5, 3, "Hopsley Nubbi");
    EXPECT_TRUE(talkManager.talking);
    EXPECT_EQ(stageManager.stageFrame, 2231);

    // When the talk is over, the screen starts fading out for the battle's intro.
    talkManager.talking = false;
    // Old effects are removed, so a fade found below can only come from the next call.
    effectManager.clear();
    stageManager.stageFrame = 2231;
    stage04::stageScript();
    bool fadeOut = false;
    // The flag gathers over all live effects, because the fade need not be the only one or the
    // first.
    effectManager.forEach([&](const Effect& e) { fadeOut |= e.key == "FADEOUT" && e.doubleParam == 120.0; });
    EXPECT_TRUE(fadeOut);

    // The fight's wait ends with the defeat.
    stageManager.stageFrame = 2330;
    // Cleared by hand so that the first call finds the fight still running and must stay on 2330.
    bossManager.defeated = false;
    stage04::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 2330);
    bossManager.defeated = true;
    stage04::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 2331);
}

TEST_F(Stage04Script, ClearBonusCountsLivesAndBombs) {
    startQuiet();
    struct Case {
        int lives, bombs;
        std::uint64_t bonus;
    };
    // One life and no bombs earn nothing. Three lives and two bombs turn a score of 5 into
    // 22000005; the 5 is there to show that the bonus is added and does not replace the score.
    for (const Case& c : {Case{1, 0, 0}, Case{3, 2, 22000000}}) {
        stageManager.stageFrame = 2520;
        statusManager.score = 5;
        statusManager.lives = c.lives;
        statusManager.bombs = c.bombs;
        stage04::stageScript();
        EXPECT_EQ(statusManager.score, 5 + c.bonus) << c.lives << " " << c.bombs;
    }
}

TEST_F(Stage04Script, ClearWritesTheLapsRecordsButNotInPlayback) {
    using namespace savefile;
    struct Case {
        bool lap2;
        bool playback;
        int slot;
    };
    // The record slot depends on the lap, 3 in lap 1 and 21 in lap 2. Playback uses lap 2's slot
    // to show that it stays unwritten.
    for (const Case& c : {Case{false, false, 3}, Case{true, false, 21}, Case{true, true, 21}}) {
        startQuiet(c.lap2);
        stageManager.stageFrame = 2610;
        stageManager.waveCounter = 0;
        statusManager.score = statusManager.hiScore = 123456789;
        statusManager.playFrames = 4321;
        statusManager.replaying = c.playback;
        // The whole file is kept, so in playback a change in any slot would be noticed, not just
        // in the one for this lap.
        const auto scoreBefore = h->readFile(kScore);
        // The closing step counts from 0 to 120, hence 121 calls before control returns to the
        // front end.
        for (int i = 0; i <= 120; ++i) stage04::stageScript();
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        if (!c.playback) {
            EXPECT_EQ(h->saveInt64(kScore, c.slot), 123456789u) << c.slot;
            EXPECT_EQ(h->saveInt(kFlags, c.slot), 1) << c.slot;
            EXPECT_EQ(h->saveInt(kSystem, 1), 4321);
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        } else {
            EXPECT_EQ(h->readFile(kScore), scoreBefore);
            EXPECT_FALSE(statusManager.replaying);
            // Playback leads back to the list of replays, while a real play goes on to the
            // question whether to save one.
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        }
        // The status manager is shared, so the flag must not carry over into the next case or
        // test.
        statusManager.replaying = false;
    }
}

}  // namespace
