// Stage type 9's bullet kinds at their edge numbers: the bouncing charms, the charms the fire rings change
// (mirrored speed, reversed turn, splits, re-aims), the stones, the phoenix flames pushed by orbs, the frogs,
// the fire walls and the lava.
#include <algorithm>
#include <cmath>
#include <string>

#include "stages/stage09/fixture.h"

namespace {

class Stage09Bullets : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        h->registerImages({"KOUDANR", "SYOUDANR", "TSUBUDANW", "OODAMAR", "OODAMAPU"});
    }
    static void update(int i, int times = 1) {
        for (int n = 0; n < times; ++n) stage09::bulletUpdate(bullet(i));
    }
    static double degrees(const Bullet& b) { return b.angle * kRadToDeg; }
    // The boss at (224.7, 136.9) (rings centre on (224, 136)) with its first ring at radius r1 and its second
    // at r2.
    void rings(double r1, double r2 = 0.0) {
        bossAt(9, 224.7, 136.9);
        bossManager.work[stage09::kFireRingWork] = r1;
        bossManager.work[stage09::kSecondRingWork] = r2;
    }
};

TEST_F(Stage09Bullets, UnknownKindIsNeitherMovedNorChanged) {
    startQuiet();
    const int i = addBullet("NOSUCHKIND", 100.0, 100.0, 3.0, 45.0);
    update(i, 5);
    EXPECT_EQ(bullet(i).x, 100.0);
    EXPECT_EQ(bullet(i).y, 100.0);
    EXPECT_EQ(bullet(i).speed, 3.0);
}

TEST_F(Stage09Bullets, BouncingCharmAimsOnceAndBouncesWhileItHasBounces) {
    startQuiet();
    playerManager.x = 224.0;
    playerManager.y = 400.0;
    // No bounces: straight at the player's first position, out through the wall.
    int i = addBullet("SeffectManagerIHOMING", 40.0, 100.0, 3.0, 0.0);
    update(i);
    const double first = bullet(i).angle;
    EXPECT_NEAR(degrees(bullet(i)), std::atan2(300.0, 184.0) * kRadToDeg, 1e-4);
    playerManager.x = 30.0;
    update(i, 3);
    EXPECT_EQ(bullet(i).angle, first);
    bullet(i).x = 20.0;
    update(i);
    EXPECT_LT(bullet(i).x, 32.0);  // not reflected to 44
    EXPECT_EQ(bullet(i).work[0], 0.0);

    // One bounce left at a corner: both axes in one frame, re-aimed, two counted.
    playerManager.x = 224.0;
    playerManager.y = 240.0;
    i = addBullet("SeffectManagerIHOMING", 20.0, 10.0, 0.0, 0.0);
    bullet(i).intParam = 1;
    update(i);
    EXPECT_EQ(bullet(i).x, 44.0);
    EXPECT_EQ(bullet(i).y, 22.0);
    EXPECT_EQ(bullet(i).work[0], 2.0);
    EXPECT_NEAR(degrees(bullet(i)), std::atan2(240.0 - 22.0, 224.0 - 44.0) * kRadToDeg, 1e-4);
    // Spent: the next wall does not bounce it.
    bullet(i).x = 10.0;
    update(i);
    EXPECT_EQ(bullet(i).x, 10.0);
}

TEST_F(Stage09Bullets, MirroredCharmsTakeEachRingOnce) {
    struct Case {
        bool lap2;
        double speed, limit;
        double after;  // speed after the first ring
    };
    for (const Case& c :
         {Case{false, 1.5, 2.5, 3.5}, Case{false, 2.5, 2.5, 2.5}, Case{true, 4.0, 2.5, 1.0}}) {
        SCOPED_TRACE(c.speed);
        startQuiet(c.lap2);
        rings(0.0);
        const int i = addBullet("MFUDA1", 224.0, 186.0, c.speed, 90.0);  // 50 below the ring's centre
        bullet(i).speedLimit = c.limit;
        update(i);
        EXPECT_EQ(bullet(i).work[1], 0.0);
        bossManager.work[stage09::kFireRingWork] = 60.0;
        update(i);
        EXPECT_EQ(bullet(i).work[1], 1.0);
        EXPECT_EQ(bullet(i).speed, c.after);
        EXPECT_EQ(bullet(i).image, pictureManager.getHandle(c.lap2 ? "SYOUDANR" : "KOUDANR"));
        EXPECT_EQ(bullet(i).hitRadius, 3.5);
        EXPECT_EQ(bullet(i).animated, !c.lap2);
        // The first ring again: nothing. The second ring converts only in lap 2.
        bossManager.work[stage09::kFireRingWork] = 1000.0;
        bossManager.work[stage09::kSecondRingWork] = 1000.0;
        update(i);
        EXPECT_EQ(bullet(i).work[1], c.lap2 ? 2.0 : 1.0);
        EXPECT_EQ(bullet(i).speed, c.lap2 ? 2 * c.limit - c.after : c.after);
    }
    // In lap 2 the second ring alone does nothing to an untouched charm.
    startQuiet(true);
    rings(0.0, 1000.0);
    const int i = addBullet("MFUDA1", 224.0, 186.0, 1.0, 90.0);
    update(i);
    EXPECT_EQ(bullet(i).work[1], 0.0);
}

TEST_F(Stage09Bullets, TurningCharmReversesItsTurnAtTheRing) {
    startQuiet();
    rings(100.0);
    const int i = addBullet("MFUDA2", 224.0, 186.0, 2.0, 0.0);
    bullet(i).angularVelocity = 0.3 * kDegToRad;
    update(i);
    EXPECT_NEAR(bullet(i).angularVelocity, -0.3 * kDegToRad, 1e-15);
    EXPECT_NEAR(bullet(i).angle, -0.3 * kDegToRad, 1e-15);
    EXPECT_EQ(bullet(i).speed, 2.0);
}

TEST_F(Stage09Bullets, SplittingCharmLeavesTwoHalvesAtRightAngles) {
    for (bool lap2 : {false, true}) {
        for (int side : {0, 1}) {
            SCOPED_TRACE(std::to_string(lap2) + " side " + std::to_string(side));
            startQuiet(lap2);
            rings(100.0);
            const int i = addBullet("MFUDA3", 224.0, 186.0, 2.0, 30.0);
            bullet(i).intParam = side;
            update(i);
            EXPECT_TRUE(bullet(i).dead);
            ASSERT_EQ(shotManager.liveBullets, 3);
            const Bullet& a = bullet(1);
            const Bullet& b = bullet(2);
            EXPECT_NEAR(std::remainder(degrees(a) - (side == 0 ? 120.0 : -60.0), 360.0), 0.0, 1e-4);
            EXPECT_NEAR(std::abs(std::remainder(degrees(b) - degrees(a), 360.0)), 180.0, 1e-4);
            EXPECT_EQ(a.kind, lap2 ? "MCHILD" : "NORMAL");
            EXPECT_EQ(a.speed, 0.0);
            EXPECT_EQ(a.speedLimit, lap2 ? 1.75 : 1.5);
            EXPECT_EQ(a.acceleration, lap2 ? 0.06 : 0.03);
            EXPECT_EQ(a.intParam, lap2 ? side : 0);
            // The parent still moved this frame.
            EXPECT_NE(bullet(i).y, 186.0);
        }
    }
    // The halves of lap 2 split again at the second ring, into plain bullets.
    startQuiet(true);
    rings(0.0, 100.0);
    const int i = addBullet("MCHILD", 224.0, 186.0, 0.0, 90.0);
    bullet(i).speedLimit = 1.75;
    bullet(i).acceleration = 0.06;
    update(i);
    EXPECT_TRUE(bullet(i).dead);
    ASSERT_EQ(shotManager.liveBullets, 3);
    EXPECT_EQ(bullet(1).kind, "NORMAL");
    EXPECT_EQ(bullet(1).speedLimit, 1.5);
    EXPECT_NEAR(std::remainder(degrees(bullet(1)) - 180.0, 360.0), 0.0, 1e-4);
}

TEST_F(Stage09Bullets, AimingCharmStopsAndTurnsToThePlayerThenBack) {
    startQuiet(true);
    playerManager.x = 324.0;
    playerManager.y = 186.0;
    rings(100.0);
    const int i = addBullet("MFUDA4", 224.0, 186.0, 2.5, 90.0);
    bullet(i).speedLimit = 2.5;
    bullet(i).acceleration = 0.03;
    update(i);
    EXPECT_EQ(bullet(i).work[1], 1.0);
    EXPECT_NEAR(degrees(bullet(i)), 0.0, 1e-4);
    EXPECT_EQ(bullet(i).speed, 0.03);  // stopped, then it speeds up again in the same frame
    bossManager.work[stage09::kSecondRingWork] = 100.0;
    update(i);
    EXPECT_EQ(bullet(i).work[1], 2.0);
    EXPECT_NEAR(degrees(bullet(i)), 90.0, 1e-4);  // its first direction
}

TEST_F(Stage09Bullets, StoneSendsOneBulletBackAtAgeSixty) {
    startQuiet();
    const int i = addBullet("STONE", 200.0, 200.0, 2.0, 30.0);
    update(i, 59);
    EXPECT_EQ(shotManager.liveBullets, 1);
    update(i);
    ASSERT_EQ(shotManager.liveBullets, 2);
    const Bullet& back = bullet(1);
    EXPECT_NEAR(std::remainder(degrees(back) - 210.0, 360.0), 0.0, 1e-4);
    EXPECT_NEAR(back.speed, 2.2, 1e-12);
    EXPECT_EQ(back.image, pictureManager.getHandle("TSUBUDANW"));
    update(i, 100);
    EXPECT_EQ(shotManager.liveBullets, 2);
}

TEST_F(Stage09Bullets, PhoenixFlameIsPushedOnceByAnOrbOfItsLap) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int flame = addBullet("PHOENIX", 200.0, 300.0, 0.0, 90.0);
        // An orb of the other lap's image does nothing.
        shotManager.addBullet(
            {.image = pictureManager.getHandle(lap2 ? "OODAMAR" : "OODAMAPU"), .x = 220.0, .y = 280.0});
        update(flame);
        EXPECT_EQ(bullet(flame).work[0], 0.0);
        // Its own lap's orb 20 above and 20 to the right: pushed left at 4, easing by 0.125.
        shotManager.addBullet(
            {.image = pictureManager.getHandle(lap2 ? "OODAMAPU" : "OODAMAR"), .x = 220.0, .y = 280.0});
        update(flame);
        EXPECT_EQ(bullet(flame).work[0], 1.0);
        EXPECT_EQ(bullet(flame).work[3], 1.0);
        EXPECT_EQ(bullet(flame).x, 200.0 - 4.0 + 0.125);
        update(flame, 100);
        EXPECT_EQ(bullet(flame).work[0], 1.0);
        EXPECT_EQ(bullet(flame).work[1], 1.0);  // settled at a pixel a frame back toward the orb's side
    }
}

TEST_F(Stage09Bullets, FrogsHopInwardSpiralsAndVanishAtTheCentre) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addBullet("FROG", 224.0 + 90.0, 240.0, 0.0, 0.0);
        const int rest = lap2 ? 29 : 59;
        update(i, rest);
        EXPECT_EQ(bullet(i).x, 314.0);  // still until its first hop frame
        EXPECT_EQ(bullet(i).work[1], 90.0);
        update(i);
        EXPECT_NEAR(bullet(i).x, 314.0, 1e-9);  // the first hop frame turns by 0 degrees
        EXPECT_EQ(bullet(i).work[1], 89.0);
        update(i);
        EXPECT_NEAR(std::hypot(bullet(i).x - 224.0, bullet(i).y - 240.0), 89.0, 1e-9);
        EXPECT_GT(bullet(i).y, 240.0);  // intParam 0 turns with the angle
        int frames = rest + 2;
        while (!bullet(i).dead && frames < 2000) {
            update(i);
            ++frames;
        }
        EXPECT_TRUE(bullet(i).dead);
        EXPECT_EQ(bullet(i).work[4], 91.0);
    }
    // Started on the centre: never dies by distance.
    startQuiet();
    const int i = addBullet("FROG", 224.0, 240.0, 0.0, 0.0);
    update(i, 500);
    EXPECT_FALSE(bullet(i).dead);
    EXPECT_EQ(bullet(i).work[2], 0.0);
}

TEST_F(Stage09Bullets, FireWallLightsWhenThePlayerLinesUp) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        playerManager.x = 300.0;
        const int i = addBullet("FIREWALL", 100.0, 16.0, 1.25, 90.0);
        bullet(i).blendValue = 0;
        bullet(i).grazeable = false;
        update(i, 10);
        EXPECT_EQ(bullet(i).blendValue, 0);
        EXPECT_NEAR(bullet(i).y, 16.0 + 12.5, 1e-9);
        playerManager.x = 107.5;
        int frames = 0;
        while (bullet(i).blendValue < 255 && frames < 500) {
            update(i);
            ++frames;
        }
        EXPECT_EQ(frames, lap2 ? 64 : 128);  // steps of 2 (4): the fraction is lost
        EXPECT_FALSE(bullet(i).grazeable);
        update(i);
        EXPECT_TRUE(bullet(i).grazeable);
    }
    // A row lights by the player's y.
    startQuiet();
    playerManager.y = 300.0;
    const int i = addBullet("FIREWALL", 416.0, 295.0, 1.25, 180.0);
    bullet(i).intParam = 1;
    bullet(i).blendValue = 0;
    update(i);
    EXPECT_EQ(bullet(i).work[0], 1.0);
}

TEST_F(Stage09Bullets, LavaRisesStopsAndFalls) {
    startQuiet();
    const int i = addBullet("GRAVITY", 224.0, 105.0, 3.0, 270.0);
    update(i);
    EXPECT_EQ(bullet(i).work[1], 3.0);
    EXPECT_NEAR(bullet(i).y, 102.0, 1e-9);
    double lowest = bullet(i).y;
    for (int n = 0; n < 300; ++n) {
        update(i);
        lowest = std::min(lowest, bullet(i).y);
    }
    EXPECT_LT(bullet(i).work[2], -4.5);
    EXPECT_GT(bullet(i).work[2], -4.5 - 0.098);
    EXPECT_GT(bullet(i).y, 105.0);                                // fallen below its start
    EXPECT_NEAR(lowest, 105.0 - (31 * 3.0 - 0.098 * 465), 1e-6);  // 31 rising frames
}

}  // namespace
