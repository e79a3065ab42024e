// Stage type 10's laser and bullet kinds: the beams that walk the bullet pool and break on white bullets, the
// warning lines that burst into bullets, the curtains that spread to the field's edge, the beams that bend at
// the borders, the non-spell beams' turns, and the bullets placed around the field centre.
#include <algorithm>
#include <cmath>
#include <string>

#include "fixture.h"

namespace {

// Places single lasers or bullets in the global pool and drives the stage's own update functions
// by hand, so one call stands for one frame and the frame counts in the expectations can be exact.
// SetUp registers the image keys that the beams and their bursts look up. Each test begins with
// startQuiet and then relies on pool indices: the first laser or bullet added is number 0 and
// whatever it spawns follows it. Results are read from the segments, the work slots and the live
// counts. Some kinds also read a border or radius from the boss's work array, which the tests set
// directly.
class Stage10Lasers : public Stage10Test {
  protected:
    void SetUp() override {
        Stage10Test::SetUp();
        h->registerImages({"BLASERY", "HOUTOUB", "HOUTOUY", "HOUTOUPI", "SLASERY", "SLASERPI", "SYOUDANY",
                           "KOUDANB", "KOUDANR", "KOUDANG", "KOUDANO", "HLASERY"});
    }
    // Returns the index of the laser just added, taken as the last live one, so it holds only
    // until the pool is cleared or reordered. Angles are given in degrees here, while the segments
    // hold radians.
    static int addLaser(const char* kind, const char* key, int segments, bool stacked, double x, double y,
                        double speed, double angle, int intParam = 0) {
        shotManager.addLaser({.image = pictureManager.getHandle(key),
                              .intParam = intParam,
                              .segmentCount = segments,
                              .stacked = stacked,
                              .headX = x,
                              .headY = y,
                              .speed = speed,
                              .angle = angle,
                              .kind = kind});
        return shotManager.liveLasers - 1;
    }
    // Only this one laser advances: bullets and other lasers stay where they are, which keeps a
    // placed bullet on the beam between calls.
    static void update(int i, int times = 1) {
        for (int n = 0; n < times; ++n) stage10::laserUpdate(laser(i));
    }
    // A broken segment stays in the vector with its flag set, so the count can be compared with
    // the segment count given at the add.
    static int hidden(const Laser& l) {
        int n = 0;
        for (const LaserSegment& s : l.segments) n += s.hidden ? 1 : 0;
        return n;
    }
};

TEST_F(Stage10Lasers, BreakingBeamLosesTheSegmentsThatTouchWhiteBullets) {
    startQuiet();
    const int i = addLaser("TRAY", "BLASERY", 10, true, 100.0, 100.0, 0.0, 0.0);
    // A red bullet on the beam does nothing; a white one a pixel off breaks every segment there, once each.
    shotManager.addBullet({.colour = 0, .x = 100.0, .y = 101.0});
    update(i);
    EXPECT_EQ(hidden(laser(i)), 0);
    EXPECT_EQ(shotManager.liveBullets, 1);
    shotManager.addBullet({.colour = 9, .x = 101.0, .y = 101.0});
    // The seed is set right before the break and again before the angle check, so both draws come
    // from the same start of the random sequence.
    seedRandom(5);
    update(i);
    EXPECT_EQ(hidden(laser(i)), 10);
    // The red and the white bullet plus one new bullet for each of the ten segments make 12, and
    // index 2 is the first of the new ones.
    ASSERT_EQ(shotManager.liveBullets, 12);
    const Bullet& y = bullet(2);
    EXPECT_EQ(y.colour, 2);
    EXPECT_EQ(y.x, 101.0);
    EXPECT_EQ(y.speed, 1.25);
    seedRandom(5);
    // The break's first draw has to be the angle in whole degrees, or the replayed draw would
    // differ. The remainder folds full turns away, so 359.99999 and 0 count as equal.
    EXPECT_NEAR(std::remainder(y.angle * kRadToDeg - randomInt(360), 360.0), 0.0, 1e-4);
    update(i);
    EXPECT_EQ(shotManager.liveBullets, 12);  // each segment breaks once
    // It lives 120 frames: the 120th call ends it.
    update(i, 116);
    EXPECT_FALSE(laser(i).dead);
    update(i);
    EXPECT_TRUE(laser(i).dead);
}

TEST_F(Stage10Lasers, WarningLineFlaresThenBurstsIntoBullets) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addLaser("HOUTOUL", "HOUTOUB", 45, false, 224.0, 240.0, 0.0, 90.0);
        // Cleared by hand so that the change at the 80th call can only come from the update.
        laser(i).grazeable = false;
        update(i, 79);
        EXPECT_FALSE(laser(i).grazeable);
        update(i);
        EXPECT_TRUE(laser(i).grazeable);
        // 80 calls are done, so this reaches 209 and the next call is the one that bursts.
        update(i, 129);
        EXPECT_EQ(shotManager.liveBullets, 0);
        update(i);  // frame 210
        EXPECT_TRUE(laser(i).dead);
        EXPECT_EQ(shotManager.liveBullets, lap2 ? 12 : 5);
        EXPECT_EQ(bullet(0).image, pictureManager.getHandle("KOUDANB"));
        // The difference is folded into one turn first, since the two angles may lie on either
        // side of 360 degrees. The 17.5 degree step is the same in both laps although the bullet
        // counts differ.
        EXPECT_NEAR(std::remainder((bullet(1).angle - bullet(0).angle) * kRadToDeg, 360.0), 17.5, 1e-4);
    }
}

TEST_F(Stage10Lasers, CurtainSpreadsToTheEdgeAndBursts) {
    for (bool od : {false, true}) {
        SCOPED_TRACE(od ? "overdrive" : "story");
        startQuiet(true);
        stageManager.overdrive = od;
        const int i = addLaser("HOUTOUL2", "HOUTOUY", 80, false, 224.0, 16.0, 0.0, 90.0, 0);
        // Overdrive halves the wait before the first two children, 60 calls against 120.
        update(i, od ? 60 : 120);
        // The curtain itself is laser 0; its children follow at 224 - 32 = 192 and 224 + 32 = 256.
        ASSERT_EQ(shotManager.liveLasers, 3);
        EXPECT_EQ(laser(1).kind, "HCHILD");
        EXPECT_EQ(laser(1).headX, 192.0);
        EXPECT_EQ(laser(2).headX, 256.0);
        EXPECT_EQ(laser(1).image, pictureManager.getHandle("SLASERY"));
        // Each child spawns the next 32 further out until the edge: x 192, 160, ... 32 and 256, ... 416.
        for (int frame = 0; frame < 200 && shotManager.liveLasers < 15; ++frame)
            for (int k = 1; k < shotManager.liveLasers; ++k)
                if (!laser(k).dead && laser(k).frame < 80) stage10::laserUpdate(laser(k));
        int children = 0;
        double left = 1000, right = 0;
        for (int k = 0; k < shotManager.liveLasers; ++k) {
            // Skips the parent curtain, which is still in the pool and would distort the count.
            if (laser(k).kind != "HCHILD") continue;
            ++children;
            left = std::min(left, laser(k).headX);
            right = std::max(right, laser(k).headX);
        }
        EXPECT_EQ(children, 12);  // 6 to the left (192 .. 32), 6 to the right (256 .. 416)
        EXPECT_EQ(left, 32.0);
        EXPECT_EQ(right, 416.0);
        // The flag belongs to the global stage manager, so it is put back before another test can
        // see it.
        stageManager.overdrive = false;
    }
}

TEST_F(Stage10Lasers, BendingBeamBendsOnceAtEachBorder) {
    startQuiet(true);
    bossAt(4);
    bossManager.work[stage10::kBorderWork] = 40.0;
    const int i = addLaser("WRAY", "BLASERY", 30, true, 224.0, 240.0, 4.5, 270.0);
    const double start = laser(i).segments[0].angle;
    int bends = 0;
    double last = start;
    for (int n = 0; n < 120 && !laser(i).dead; ++n) {
        update(i);
        // Counts the calls in which the first segment's angle changed. Exact comparison works
        // because the angle is left untouched between bends.
        if (laser(i).segments[0].angle != last) ++bends;
        last = laser(i).segments[0].angle;
    }
    EXPECT_EQ(bends, 3);
    // The three work slots must add up to the same number as the bends counted from outside.
    EXPECT_EQ(laser(i).work[5] + laser(i).work[6] + laser(i).work[7], 3.0);
    EXPECT_TRUE(laser(i).dead);
}

TEST_F(Stage10Lasers, CurlingBeamTurnsTwentyNineTimes) {
    startQuiet();
    // Built directly because addLaser above has no parameters for the speed limit, the
    // acceleration or the turn settings.
    shotManager.addLaser({.image = pictureManager.getHandle("HLASERY"),
                          .segmentCount = 20,
                          .stacked = true,
                          .headX = 224,
                          .headY = 136,
                          .speed = 2.5,
                          .speedLimit = 8,
                          .angle = 0,
                          .turnRateLimit = 90,
                          .turnRateStep = 3,
                          .acceleration = 0.1,
                          .kind = "BOSSN1"});
    update(0, 100);
    // 29 turns of 3 degrees make 87, so the beam stops one step short of its limit of 90.
    EXPECT_NEAR(laser(0).segments[0].angle * kRadToDeg, 87.0, 1e-4);
    update(0, 79);
    EXPECT_FALSE(laser(0).dead);
    update(0);
    EXPECT_TRUE(laser(0).dead);
}

TEST_F(Stage10Lasers, SphereBeamSwingsAtTheLiveRadius) {
    startQuiet();
    bossAt(1);
    bossManager.work[stage10::kSphereWork] = 100.0;
    shotManager.addLaser({.segmentCount = 30,
                          .stacked = true,
                          .headX = 224,
                          .headY = 240,
                          .speed = 1,
                          .angle = 0,
                          .kind = "SPHERE"});
    update(0, 90);  // the last at frame 90: sin(90 degrees) = 1
    // 224 + 100 * sin(90 degrees) = 324.
    EXPECT_NEAR(laser(0).segments[0].x, 324.0, 1e-3);
    bossManager.work[stage10::kSphereWork] = 0.0;
    // The radius is read anew in each call: at 0 the beam falls back to the centre at once but
    // stays alive.
    update(0);
    EXPECT_EQ(laser(0).segments[0].x, 224.0);
    EXPECT_FALSE(laser(0).dead);
}

TEST_F(Stage10Lasers, BulletsCircleTheFieldCentre) {
    startQuiet();
    shotManager.addBullet({.x = 50,
                           .y = 50,
                           .speed = 3.5,
                           .speedLimit = 0,
                           .angle = 0,
                           .acceleration = -0.05,
                           .kind = "KOUTEN"});
    for (int n = 0; n < 200; ++n) stage10::bulletUpdate(bullet(0));
    EXPECT_EQ(bullet(0).speed, 0.0);
    // Measured from the centre although the bullet was added at (50, 50), so the kind has to move
    // it there first. The speed drops before the step, hence 69 steps averaging 1.75, which make
    // 120.75.
    const double r = std::hypot(bullet(0).x - 224.0, bullet(0).y - 240.0);
    EXPECT_NEAR(r, 120.75, 1e-6);  // 3.45 + 3.4 + ... + 0.05
    // A sphere bullet stays at the centre while the radius is 0.
    bossAt(1);
    bossManager.work[stage10::kSphereWork] = 0.0;
    shotManager.addBullet({.x = 10, .y = 10, .angle = 30, .angularVelocity = 0.2, .kind = "SPHERE"});
    stage10::bulletUpdate(bullet(1));
    EXPECT_EQ(bullet(1).x, 224.0);
    EXPECT_EQ(bullet(1).y, 240.0);
    bossManager.work[stage10::kSphereWork] = 100.0;
    // With the call made at radius 0 this is the 360th. The bullet takes 360 frames to reach 90
    // degrees, where the sphere beam takes 90.
    for (int n = 0; n < 359; ++n) stage10::bulletUpdate(bullet(1));  // the last at age 360: sin(90 degrees)
    EXPECT_NEAR(std::hypot(bullet(1).x - 224.0, bullet(1).y - 240.0), 100.0, 0.01);
}

}  // namespace
