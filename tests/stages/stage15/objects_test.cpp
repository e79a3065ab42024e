// Stage type 15's scripted objects: how long each lives, what ends it, and what it does to the play (the
// moved hit points' miss test, the apparatus's satellites and jets); the wrap spots draw no random number
// while the play is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/random.h"
#include "stages/stage15/stage15.h"
#include "support/playharness.h"

namespace {

class Stage15Objects : public ::testing::Test {
  protected:
    void SetUp() override {
        shotManager.resetForPlay();
        effectManager.clear();
        bossManager.isSpell = true;
        for (double& w : bossManager.work) w = 0.0;
        pauseManager.paused = false;
        playerManager.x = 224;
        playerManager.y = 400;
    }
    // Runs the object until it ends (or `limit` passes); the passes it lived.
    static int lifetime(void (*object)(Effect&), Effect& e, int limit = 10000) {
        int passes = 0;
        while (!e.finished && passes < limit) {
            object(e);
            ++passes;
        }
        return passes;
    }
    PlayHarness h;
};

TEST_F(Stage15Objects, MineBlinkLastsThirtyPassesItsLastDiscOfRadius72) {
    Effect e;
    double lastRadius = 0, lastFade = 0;
    int passes = 0;
    while (!e.finished) {
        lastRadius = e.work[0], lastFade = e.work[1];
        stage15::mineCircle(e);
        ++passes;
    }
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(static_cast<int>(lastRadius), 72);
    EXPECT_EQ(static_cast<int>(255 - lastFade), 8);
}

TEST_F(Stage15Objects, WrapSpotDrawsItsTenNumbersOnRunningPassesOnly) {
    Effect e;
    e.doubleParam = 10;
    const auto draws = [] { return randomPosition().draws; };
    const std::uint64_t before = draws();
    stage15::point(e);
    EXPECT_EQ(draws() - before, 10u);
    pauseManager.paused = true;
    const int jitter = e.cell;
    stage15::point(e);
    EXPECT_EQ(draws() - before, 10u);  // paused: the same spots, no draw
    EXPECT_EQ(e.cell, jitter);
    pauseManager.paused = false;
    EXPECT_EQ(lifetime(&stage15::point, e), 10);  // doubleParam + 1 running passes in all
}

TEST_F(Stage15Objects, TargetEndsWhenTheBossMarksItsShotOrTheCardEnds) {
    Effect e;
    e.doubleParam = 180;
    stage15::target(e);
    EXPECT_EQ(e.work[1], 180.0);
    EXPECT_FALSE(e.finished);
    bossManager.work[3] = 1.0;
    stage15::target(e);
    EXPECT_TRUE(e.finished);
    Effect f;
    bossManager.work[3] = 0.0;
    bossManager.isSpell = false;
    stage15::target(f);
    EXPECT_TRUE(f.finished);
}

TEST_F(Stage15Objects, WallsStayUntilASpellCardIsOnAndDarknessWhileTwoPhasesAreLeft) {
    Effect walls;
    bossManager.isSpell = false;
    EXPECT_EQ(lifetime(&stage15::areaEdge, walls, 50), 50);
    bossManager.isSpell = true;
    stage15::areaEdge(walls);
    EXPECT_TRUE(walls.finished);

    Effect dark;
    bossManager.phasesLeft = 2;
    EXPECT_EQ(lifetime(&stage15::darkness, dark, 300), 300);
    EXPECT_EQ(dark.frame, 120);  // the darkness stops at 192
    bossManager.phasesLeft = 1;
    stage15::darkness(dark);
    EXPECT_TRUE(dark.finished);
}

TEST_F(Stage15Objects, HoleRingEndsOnThePassAfterItsHoleIsGone) {
    shotManager.addBullet({.x = 100, .y = 100});
    Effect e;
    e.key = "BHOLLB";
    e.doubleParam = shotManager.bullets[0].id;
    stage15::holeRing(e);
    EXPECT_FALSE(e.finished);
    shotManager.resetForPlay();
    stage15::holeRing(e);
    EXPECT_TRUE(e.finished);
}

TEST_F(Stage15Objects, MovedHitPointsStandWhereTheirPatternPutsThem) {
    double x = 0, y = 0;
    ASSERT_TRUE(stage15::movedHitPointAt(0, 7, 90, 224, 400, false, false, x, y));
    EXPECT_EQ(x, 224.0);
    EXPECT_EQ(y, 400.0);
    // Circling: anticlockwise a degree a frame in lap 1, 1.5 degrees the other way in lap 2.
    ASSERT_TRUE(stage15::movedHitPointAt(3, 90, 0, 224, 400, false, false, x, y));
    EXPECT_NEAR(x, 224.0, 1e-5);  // the game's degree factor is a float's
    EXPECT_NEAR(y, 464.0, 1e-5);
    ASSERT_TRUE(stage15::movedHitPointAt(3, 60, 0, 224, 400, false, true, x, y));
    EXPECT_NEAR(x, 224.0, 1e-5);
    EXPECT_NEAR(y, 336.0, 1e-5);
    // The overdrive card's bunch along an ellipse of 96 by 32.
    ASSERT_TRUE(stage15::movedHitPointAt(4, 0, 0, 224, 400, true, false, x, y));
    EXPECT_EQ(x, 320.0);
    EXPECT_EQ(y, 400.0);
    EXPECT_FALSE(stage15::movedHitPointAt(5, 0, 0, 224, 400, false, false, x, y));
}

TEST_F(Stage15Objects, BulletTouchingAMovedHitPointMissesOneOverTheShipDoesNot) {
    playerManager.hittable = false;
    playerManager.hit = false;
    playerManager.invincible = false;
    playerManager.dying = playerManager.bombing = false;
    Effect e;
    e.doubleParam = 1;  // swinging sideways: 64 sin(f + p) from the ship
    e.image = 90;       // at f = 0 the point is 64 pixels right of the ship
    bossManager.work[0] = 1;
    shotManager.addBullet({.x = 224, .y = 400, .hitRadius = 3});
    stage15::movedHitPoint(e);
    EXPECT_FALSE(playerManager.hit);
    shotManager.addBullet({.x = 288 + 3, .y = 400, .hitRadius = 3});
    stage15::movedHitPoint(e);
    EXPECT_TRUE(playerManager.hit);

    // Its pattern changed: it ends. The card is over: it ends and gives the ship its own test back.
    bossManager.work[0] = 2;
    stage15::movedHitPoint(e);
    EXPECT_TRUE(e.finished);
    EXPECT_FALSE(playerManager.hittable);
    Effect last;
    bossManager.isSpell = false;
    stage15::movedHitPoint(last);
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(playerManager.hittable);
}

TEST_F(Stage15Objects, ApparatusAssemblesItsSevenSatellitesThenJetsAndLeavesWithItsPhase) {
    bossManager.phasesLeft = 8;
    Effect e;
    e.doubleParam = 8;
    for (int f = 0; f <= 104; ++f) stage15::apparatus(e);
    int power = 0, jets = 0;
    for (const Effect& r : effectManager.records()) power += r.key == "POWER", jets += r.key == "JET";
    EXPECT_EQ(power, 7);
    EXPECT_EQ(jets, 0);
    EXPECT_EQ(e.work[3], 7.0);
    EXPECT_NEAR(e.work[0], 0.9, 1e-9);  // the body grows over frames 0 to 29 only
    stage15::apparatus(e);              // frame 105: no jets on odd frames
    stage15::apparatus(e);              // frame 106: six
    jets = 0;
    for (const Effect& r : effectManager.records()) jets += r.key == "JET";
    EXPECT_EQ(jets, 6);
    EXPECT_FALSE(e.finished);
    bossManager.phasesLeft = 7;
    stage15::apparatus(e);
    EXPECT_TRUE(e.finished);

    Effect flame;
    EXPECT_EQ(lifetime(&stage15::jet, flame), 10);
}

TEST_F(Stage15Objects, MosaicLoadsItsShaderOnceAndEndsWithTheCard) {
    Effect a, b;
    stage15::mosaic(a);
    const int shader = stage15::objectState.mosaicShader;
    EXPECT_NE(shader, 0);
    pauseManager.paused = true;
    stage15::mosaic(b);
    stage15::mosaic(b);
    EXPECT_EQ(stage15::objectState.mosaicShader, shader);
    EXPECT_EQ(b.frame, 0);
    pauseManager.paused = false;
    bossManager.isSpell = false;
    stage15::mosaic(a);
    EXPECT_TRUE(a.finished);
}

TEST_F(Stage15Objects, TypeFifteenListsItsObjectsAndTheStaffRoll) {
    int found = 0;
    for (const EffectBehaviour& o : stage15::objects())
        for (const char* k : {"MINEC", "MOSAIC", "TARGET", "AREAEDGE", "POINT", "DARKR", "BHOLLB", "BHOLLR",
                              "ATARI", "SOLVINEEFFECT", "JET", "STAFFROLL", "STAFFNAME"})
            found += o.key == k;
    EXPECT_EQ(found, 13);
}

}  // namespace
