// Stage type 14's timeline: the mid-boss first, the obstacle course with its lap differences and its two
// jumps, the item carriers, the boss, and the end of the play with its clear records (none in playback).
#include <map>
#include <string>
#include <vector>

#include "core/gameplay.h"
#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

using namespace savefile;

// The tests call stage14::stageScript by hand and read what it leaves in the global managers, so
// no battle runs on its own between two calls. A test reaches a late part by writing
// stageManager.stageFrame first, and opens a wait by clearing talkManager.talking or setting
// bossManager.defeated. The course tests go through runCourse, which records each frame's
// obstacles and carriers and then empties the managers. Images must be registered first, because
// the expected handles are looked up by key.
class Stage14Script : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        h->registerImages({"MROBO", "WALLI", "SAW", "ARAKELDOT", "CRAVVETDOT"});
    }

    // An obstacle as the course added it.
    struct Added {
        int frame;
        std::string key;
        double x, y, param;
        int layer;
        int image;
    };
    // The course from frame 131 (the mid-boss beaten) to the boss, with every obstacle the script added and
    // every frame it ran.
    std::vector<Added> runCourse(bool lap2, std::vector<int>* frames = nullptr,
                                 std::vector<Spawned>* carriers = nullptr) {
        startQuiet(lap2);
        // Starting at 131 steps past the wait at 130, which would hold the script until the
        // mid-boss is beaten.
        stageManager.stageFrame = 131;
        std::vector<Added> out;
        // Only the script moves stageFrame here, so a wait added inside the course would keep this
        // loop running for ever. The loop stops at 11000 before that frame runs, which keeps the
        // boss out of the records.
        while (stageManager.stageFrame < 11000) {
            // Read before the call, since the script moves the frame on: the call made at 9900 is
            // recorded as 9900 although it leaves 11000 behind.
            const int f = stageManager.stageFrame;
            if (frames) frames->push_back(f);
            stage14::stageScript();
            effectManager.forEach([&](const Effect& e) {
                out.push_back({f, std::string(e.key), e.x, e.y, e.doubleParam, e.layer, e.image});
            });
            // Emptied after every call so that an obstacle is recorded once, under the frame that
            // added it. Otherwise each later frame would list it again and the totals would grow.
            effectManager.clear();
            for (int i = 0; i < zakoManager.liveZakos; ++i)
                if (carriers) carriers->push_back({f, 0, zakoManager.zakos[i]});
            // The carriers were copied into the vector first, so emptying the manager does not
            // lose them.
            zakoManager.clear();
        }
        return out;
    }
};

TEST_F(Stage14Script, TheMidBossComesFirstAndTheCourseWaitsForHerExit) {
    startQuiet();
    for (int i = 0; i < 120; ++i) stage14::stageScript();
    EXPECT_EQ(zakoManager.liveZakos, 0);
    EXPECT_FALSE(bossManager.present);
    stage14::stageScript();  // frame 120
    expectSpawned("MIDDLE", 5, 2, "Webbly Arakel");
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(talkManager.talking);
    EXPECT_FALSE(talkManager.endingMode);
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("ARAKELDOT"));
    // The talk holds frame 121; the wait at 130 holds until she is beaten.
    talkManager.talking = false;
    // Nine steps lead from 121 to 130, so twenty calls leave plenty over to show that the frame
    // really stays at 130.
    for (int i = 0; i < 20; ++i) stage14::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 130);
    EXPECT_TRUE(stageManager.hold);
    // No battle runs here, so the defeat is set by hand. A single call must then both drop the
    // hold and move on to 131.
    bossManager.defeated = true;
    stage14::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 131);
    EXPECT_FALSE(stageManager.hold);
}

TEST_F(Stage14Script, TheCourseSkipsFrom5800To6401AndFrom9900To11000) {
    std::vector<int> frames;
    runCourse(false, &frames);
    const auto ran = [&](int f) { return std::find(frames.begin(), frames.end(), f) != frames.end(); };
    EXPECT_TRUE(ran(5800));
    EXPECT_FALSE(ran(5801));
    EXPECT_FALSE(ran(6400));
    EXPECT_TRUE(ran(6401));
    EXPECT_TRUE(ran(9900));
    EXPECT_FALSE(ran(9901));
    EXPECT_FALSE(ran(10999));
    // The second jump lands exactly on 11000. The size check that follows adds 5670 and 3500
    // frames to 9170, which also catches a frame run twice, something the lookups above cannot
    // see.
    EXPECT_EQ(stageManager.stageFrame, 11000);
    // Every frame from 131 to 5800, 6401 to 9900, once each.
    EXPECT_EQ(frames.size(), static_cast<std::size_t>((5800 - 131 + 1) + (9900 - 6401 + 1)));
}

TEST_F(Stage14Script, ObstaclesComeOnTheirFramesWithTheLapsWalls) {
    struct Expected {
        int frame;
        const char* key;
        double x, y, param;
    };
    // The walls of both laps, and where the laps differ.
    const auto wallsAt = [](const std::vector<Added>& all, int frame) {
        // The edges keep the order in which they were recorded, so the comparisons below check the
        // order within a frame as well as the set.
        std::vector<double> edges;
        for (const Added& a : all)
            if (a.frame == frame && a.key == "BWALL") edges.push_back(a.param);
        return edges;
    };
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        const std::vector<Added> all = runCourse(lap2);
        // The laps mirror each other here: lap 1 sends edge 0 at 1890 and edge 1 at 2190, lap 2
        // the reverse.
        EXPECT_EQ(wallsAt(all, 1890), std::vector<double>{lap2 ? 1.0 : 0.0});
        EXPECT_EQ(wallsAt(all, 2190), std::vector<double>{lap2 ? 0.0 : 1.0});
        EXPECT_EQ(wallsAt(all, 7500), lap2 ? (std::vector<double>{1, 3, 0}) : (std::vector<double>{1, 3}));
        // In lap 2 all four edges fire at once at 7740.
        EXPECT_EQ(wallsAt(all, 7740), lap2 ? (std::vector<double>{2, 1, 3, 0}) : (std::vector<double>{2, 1}));
        EXPECT_EQ(wallsAt(all, 7980), lap2 ? (std::vector<double>{0, 2, 1}) : (std::vector<double>{0, 3}));
        int walls = 0, blocks = 0, saws = 0;
        for (const Added& a : all) {
            // These two kinds carry no place or picture of their own, and a wall is told apart by
            // its param alone. Every other key must sit on layer 2 with a picture.
            if (a.key == "BWALL" || a.key == "HIT") {
                EXPECT_EQ(a.x, 0.0);
                EXPECT_EQ(a.y, 0.0);
                EXPECT_EQ(a.layer, 0);
                EXPECT_EQ(a.image, 0);
            } else {
                EXPECT_EQ(a.layer, 2) << a.key;
                EXPECT_EQ(a.image, pictureManager.getHandle(a.key == "BLOCK" ? "WALLI" : "SAW")) << a.key;
            }
            walls += a.key == "BWALL";
            blocks += a.key == "BLOCK";
            // The shared prefix gathers NOKOYOKO, NOKOROTA and NOKOROTAH in one count. HIT enters
            // none of the three totals.
            saws += a.key.substr(0, 4) == "NOKO";
        }
        // The four extra walls of lap 2 are one at 7500, two at 7740 and one at 7980.
        EXPECT_EQ(walls, lap2 ? 22 : 18);
        EXPECT_EQ(blocks, 15);
        EXPECT_EQ(saws, 8);
        // These entries hold in both laps but are only a sample, with 7 of the 15 blocks and 6 of
        // the 8 saws. The totals above guard the rest.
        const Expected fixed[] = {
            {250, "HIT", 0, 0, 0},
            {550, "BLOCK", 320, -16, 0},
            {850, "BLOCK", 107, -16, 0},
            {1650, "BLOCK", 224, -64, 0},
            {1650, "NOKOYOKO", 224, -16, 0},
            {1650, "NOKOYOKO", 224, -112, 1},
            {2600, "BLOCK", 224, -16, 1},
            {3800, "BLOCK", 224, -16, 2},
            {3800, "NOKOROTAH", 224, -16, 96},
            {4800, "BLOCK", 224, -144, 3},
            {4800, "NOKOYOKO", 224, -272, 0},
            {8600, "BLOCK", 224, -16, 4},
            {8600, "NOKOROTA", 224, -16, 76},
            {8600, "NOKOROTAH", 224, -16, 164},
        };
        // The order within a frame does not matter here, and a doubled obstacle would still pass;
        // the totals are what catch it.
        for (const Expected& e : fixed) {
            bool found = false;
            for (const Added& a : all)
                found = found || (a.frame == e.frame && a.key == e.key && a.x == e.x && a.y == e.y &&
                                  a.param == e.param);
            EXPECT_TRUE(found) << e.frame << " " << e.key;
        }
    }
}

TEST_F(Stage14Script, FourItemCarriersPassTheirNumberOn) {
    std::vector<Spawned> carriers;
    runCourse(false, nullptr, &carriers);
    ASSERT_EQ(carriers.size(), 4u);
    // Each row is the frame, x and param1 of one carrier. The size assertion before it keeps
    // carriers[i] within range.
    const int expected[4][3] = {{430, 224, 1}, {3600, 224, 1}, {5800, 96, 2}, {8300, 224, 2}};
    for (int i = 0; i < 4; ++i) {
        const Zako& z = carriers[i].z;
        EXPECT_EQ(carriers[i].frame, expected[i][0]);
        EXPECT_EQ(z.kind, "ITEMSHOT");
        EXPECT_EQ(z.x, expected[i][1]);
        EXPECT_EQ(z.y, -16);
        EXPECT_EQ(z.param1, expected[i][2]);
        EXPECT_EQ(z.image, pictureManager.getHandle("MROBO"));
        EXPECT_EQ(z.drawMode, 8);
        EXPECT_EQ(z.breakEffect, 4);
    }
}

TEST_F(Stage14Script, TheBossTurnsTheFieldIntoItemsAndTheClearPaysTheBonus) {
    startQuiet();
    for (int i = 0; i < 3; ++i) shotManager.addBullet({.x = 200.0 + i, .y = 200.0, .speed = 1.0});
    stageManager.stageFrame = 11000;
    stage14::stageScript();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 3);  // every bullet became an item
    expectSpawned("BOSS", 8, 4, "Cravvet");
    EXPECT_TRUE(talkManager.talking);
    // The fight with the mid-battle talk: held at 11100 while she stands, the talk played meanwhile.
    talkManager.talking = false;
    // Jumping straight to the wait skips the frames between 11000 and 11100. Five calls without
    // progress show the hold, and one call after the defeat passes it.
    stageManager.stageFrame = 11100;
    for (int i = 0; i < 5; ++i) stage14::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 11100);
    bossManager.defeated = true;
    stage14::stageScript();
    EXPECT_EQ(stageManager.stageFrame, 11101);
    // The clear bonus at 11280: (lives - 1) x 10,000,000 + bombs x 1,000,000.
    statusManager.score = 5;
    // Two lives count, since one is taken off: 2 x 10,000,000 + 2 x 1,000,000 = 22,000,000. The
    // starting score of 5 shows that the bonus is added and does not replace the score.
    statusManager.lives = 3;
    statusManager.bombs = 2;
    stageManager.stageFrame = 11280;
    stage14::stageScript();
    EXPECT_EQ(statusManager.score, 5u + 20000000u + 2000000u);
    EXPECT_TRUE(hasEffect("STAGECLEAR"));
}

TEST_F(Stage14Script, TheClearWritesTheLapsRecordsOnlyOutsidePlayback) {
    for (bool replaying : {false, true}) {
        SCOPED_TRACE(replaying ? "playback" : "recording");
        // Each pass needs its own harness: the flag written by the recording pass could otherwise
        // still be read in the playback pass, which expects 0.
        restartHarness();
        startQuiet(true);
        statusManager.replaying = replaying;
        statusManager.score = statusManager.hiScore = 123456;
        stageManager.stageFrame = 11400;
        for (int i = 0; i < 121; ++i) stage14::stageScript();
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        // The run is in lap 2, which sets flag 31 when recording; flag 13 must stay 0 in both
        // passes.
        EXPECT_EQ(h->saveInt(kFlags, 31), replaying ? 0 : 1);
        EXPECT_EQ(h->saveInt(kFlags, 13), 0);
        EXPECT_EQ(menuManager.scene,
                  replaying ? static_cast<unsigned>(ReplayList) : static_cast<unsigned>(ReplaySavePrompt));
        EXPECT_FALSE(statusManager.replaying);
    }
}

}  // namespace

namespace {

// The package replaces the descriptor's laser kinds: it must list the core's beam itself, and it draws the
// card backgrounds of its bosses (no traits backdrop).
TEST(Stage14Package, ListsTheCoresBeamAndDrawsItsCardBackgrounds) {
    registerStageTypes();
    const StagePackage& p = stageTypeDesc(14).package;
    // An assertion that stops the test, because the next lines read lasers[0].
    ASSERT_EQ(p.lasers.size(), 1u);
    EXPECT_EQ(p.lasers[0].kind, "STRAIGHT");
    // Comparing the function's address shows that the entry runs the core's own beam and not
    // another function under the same kind.
    EXPECT_EQ(p.lasers[0].run, &straightLaser);
    EXPECT_EQ(p.roles.spellBackground, &stage14::spellBackground);
    EXPECT_EQ(p.roles.stageBackground, nullptr);
    EXPECT_EQ(stageTypeDesc(14).traits.spellBackdrop, nullptr);
}

}  // namespace
