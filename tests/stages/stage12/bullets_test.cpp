// Stage type 12's bullet and laser behaviours at the Parts' edge numbers: the drum balls' box, beat and
// crossings, the large ball's beam, the circling drums, the fading bursts, the aura rings, the beat notes,
// the widening wall lasers, the straight beams' bounds and the square-wave snakes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

// The tests call the update of one bullet or laser directly and not through the whole battle.
// Whatever it spawns is therefore never updated and can be compared with its spawn values.
class Stage12Bullets : public Stage12Test {
  protected:
    void SetUp() override {
        Stage12Test::SetUp();
        startQuiet();
        h->registerImages({"KYUY", "KYUPU", "SLASERLB", "AURAWAKU", "AURASPARK", "BULLETEFFECT"});
        h->registerSounds({"DON", "SLASER", "LVUN"});
    }
    // Adds one bullet of a kind at (x, y) moving at `speed` along `angle` degrees; its pool index.
    static int add(const char* kind, double x, double y, double speed = 0.0, double angle = 0.0) {
        BulletParams p;
        p.x = x;
        p.y = y;
        p.speed = speed;
        p.angle = angle;
        p.kind = kind;
        shotManager.addBullet(p);
        // A new bullet takes the slot after the last live one, so its index is the live count less
        // one. It has to be read before anything else is added.
        return shotManager.liveBullets - 1;
    }
    static Bullet& at(int i) { return shotManager.bullet(i); }
    static void run(int i, int frames = 1) {
        // Only bullet i is stepped. Fans and rings it adds stay where they were created.
        for (int k = 0; k < frames; ++k) stage12::bulletUpdate(shotManager.bullet(i));
    }
    static Laser& laserAt(int i) { return shotManager.laser(i); }
    static void runLaser(int i, int frames = 1) {
        for (int k = 0; k < frames; ++k) stage12::laserUpdate(shotManager.laser(i));
    }
    int sounds(const char* key) const {
        int n = 0;
        // The list of played sounds covers the whole test and isn't emptied by clearing the shots,
        // so repeated rounds add up.
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
};

TEST_F(Stage12Bullets, BallReflectsAtTheBoxAndFiresAHalfCircleFromTheWall) {
    struct Case {
        double x, y, angle;  // after its beat, just past a wall
        double rx, ry;       // reflected place (before this frame's step)
        double reflected;    // the new angle in degrees
        double fanX, fanY, fanAngle;
    };
    // The walls are x 64 and 384, y 48 and 432, and a ball past one is mirrored in it: 61 becomes
    // 2 * 64 - 61 = 67. The fan starts 32 pixels beyond the wall, for example at 384 + 32 = 416,
    // and its first angle is the old heading plus 90 degrees.
    const Case cases[] = {
        {387.0, 200.0, 0.0, 381.0, 200.0, 180.0, 416.0, 200.0,
         90.0},  // 3 pixels past x 384 comes back to 381
        {61.0, 200.0, 180.0, 67.0, 200.0, 0.0, 32.0, 200.0, 270.0},
        {200.0, 45.0, 270.0, 200.0, 51.0, 90.0, 200.0, 16.0, 0.0},
        {200.0, 435.0, 90.0, 200.0, 429.0, 270.0, 200.0, 464.0, 180.0},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y);
        shotManager.clear();
        const int i = add("BALL", c.x, c.y, 4.0, c.angle);
        // work[1] marks that the first frame has been handled. Without it the ball would only set
        // its speed and fire no fan.
        at(i).work[1] = 1.0;  // not its first frame
        at(i).frame = 96;
        run(i);
        // The reflection, the fan from the wall, a new crossing speed (the step of this frame at that speed).
        const Bullet& b = at(i);
        // Adding two turns before the remainder brings negative angles into 0 to 360, so that they
        // can be compared with the table.
        const double a = std::fmod(degrees(b.angle) + 720.0, 360.0);
        EXPECT_NEAR(a, c.reflected, 1e-4) << what;
        // The ball has already moved one step at its new speed in this frame. Taking that step
        // back gives the mirrored point.
        EXPECT_NEAR(b.x - std::cos(b.angle) * b.speed, c.rx, 1e-9) << what;
        EXPECT_NEAR(b.y - std::sin(b.angle) * b.speed, c.ry, 1e-9) << what;
        EXPECT_EQ(b.frame, 1) << what;
        EXPECT_EQ(b.work[0], 0.0) << what;
        const std::vector<Bullet> fan = bulletsOf("NORMAL");
        // Indexes 0 and 4 are read below, so a wrong count must stop the test.
        ASSERT_EQ(fan.size(), 5u) << what;
        EXPECT_EQ(fan[0].x, c.fanX) << what;
        EXPECT_EQ(fan[0].y, c.fanY) << what;
        EXPECT_NEAR(degrees(fan[0].angle), c.fanAngle, 1e-9) << what;
        // Five bullets at steps of 36 degrees: the last lies 4 * 36 = 144 degrees after the first.
        EXPECT_NEAR(degrees(fan[4].angle), c.fanAngle + 144.0, 1e-9) << what;
        EXPECT_EQ(fan[0].image, pictureManager.getHandle("KYUY")) << what;
        EXPECT_EQ(fan[0].speed, 1.0) << what;
        EXPECT_EQ(fan[0].colour, 2) << what;
        EXPECT_EQ(fan[0].hitRadius, 3.0) << what;
    }
}

TEST_F(Stage12Bullets, BallCrossesTheBoxInOneBeatButNoSlowerThanOnePixel) {
    // First frame: "DON", no fan, a speed that reaches the far wall in 96 frames.
    const int i = add("BALL", 224.0, 240.0, 0.0, 0.0);
    run(i);
    EXPECT_EQ(sounds("DON"), 1);
    EXPECT_EQ(shotManager.liveBullets, 1);
    // From x 224 to the wall at 384 is 160 pixels, spread over 96 frames: about 1.667 pixels a
    // frame.
    EXPECT_NEAR(at(i).speed, 160.0 / 96.0, 0.001);
    EXPECT_EQ(at(i).work[1], 1.0);
    EXPECT_EQ(at(i).frame, 1);
    // It bounces on its 97th frame, not before.
    run(i, 95);
    // 96 updates have run by now and only the starting sound has been played.
    EXPECT_EQ(sounds("DON"), 1);
    run(i, 2);
    EXPECT_EQ(sounds("DON"), 2);
    // The ball itself and the five bullets of its fan.
    EXPECT_EQ(shotManager.liveBullets, 6);

    // A crossing shorter than 96 pixels goes at speed 1.0.
    shotManager.clear();
    const int j = add("BALL", 380.0, 240.0, 0.0, 0.0);
    run(j);
    // Only 4 pixels remain to the wall, which over 96 frames would be about 0.04 a frame. The
    // lower limit raises this to 1.0, so such a ball arrives early and has to wait for its beat.
    EXPECT_EQ(at(j).speed, 1.0);
}

TEST_F(Stage12Bullets, BallAtTheWallBeforeItsBeatWaitsThere) {
    const int i = add("BALL", 385.0, 240.0, 2.0, 0.0);
    at(i).work[1] = 1.0;
    // Age 50 is before the beat at 96, while x 385 is already past the wall at 384.
    at(i).frame = 50;
    run(i);
    EXPECT_EQ(at(i).speed, 0.0);
    // The ball stops before taking a step, so even its old speed of 2 doesn't move it in this
    // frame.
    EXPECT_EQ(at(i).x, 385.0);
    EXPECT_EQ(shotManager.liveBullets, 1);
    // Together with the call above these are ages 50 to 95, the last one on which it still waits.
    run(i, 45);
    EXPECT_EQ(at(i).x, 385.0);
    EXPECT_EQ(sounds("DON"), 0);
    run(i);  // age 96: the bounce and its fan
    EXPECT_EQ(sounds("DON"), 1);
    EXPECT_EQ(shotManager.liveBullets, 6);
    EXPECT_GE(at(i).speed, 1.0);
}

TEST_F(Stage12Bullets, LargeBallFiresTenNotesAndABeamAlongTheWallsLine) {
    struct Case {
        double x, y, angle;
        double headX, headY, beamAngle;
        int segments;
    };
    // Both side walls give the same beam from x 32 to the right, and top and bottom the same one
    // from y 16 downwards. At 7 pixels a segment, 60 segments make 420 and 70 make 490, enough to
    // span the field's 384 by 448.
    const Case cases[] = {
        {387.0, 200.0, 0.0, 32.0, 200.0, 0.0, 60},
        {61.0, 300.0, 180.0, 32.0, 300.0, 0.0, 60},
        {150.0, 45.0, 270.0, 150.0, 16.0, 90.0, 70},
        {250.0, 435.0, 90.0, 250.0, 16.0, 90.0, 70},
    };
    for (const Case& c : cases) {
        shotManager.clear();
        const int i = add("BALLO", c.x, c.y, 4.0, c.angle);
        at(i).work[1] = 1.0;
        at(i).frame = 100;
        run(i);
        const std::vector<Bullet> fan = bulletsOf("NORMAL");
        ASSERT_EQ(fan.size(), 10u);
        EXPECT_EQ(fan[0].image, pictureManager.getHandle("KYUPU"));
        EXPECT_EQ(fan[0].colour, 7);
        EXPECT_EQ(fan[0].speed, 0.75);
        // Ten bullets share half a circle, 180 / 10 = 18 degrees apart.
        EXPECT_NEAR(degrees(fan[1].angle - fan[0].angle), 18.0, 1e-9);
        ASSERT_EQ(shotManager.liveLasers, 1);
        const Laser& l = laserAt(0);
        EXPECT_EQ(l.kind, "SETBALL");
        EXPECT_EQ(l.segmentCount, c.segments);
        EXPECT_FALSE(l.stacked);
        // The beam starts out harmless. Its own update makes it harmful later, which the SETBALL
        // test below follows.
        EXPECT_FALSE(l.grazeable);
        EXPECT_TRUE(l.additive);
        EXPECT_EQ(l.segments[0].colour, 4);
        // The head on the field's edge, on the line through the ball; the body lies ahead of it.
        EXPECT_EQ(l.segments[0].x, c.headX);
        EXPECT_EQ(l.segments[0].y, c.headY);
        EXPECT_NEAR(degrees(l.angle), c.beamAngle, 1e-6);
        // The positive sign shows that segment 1 lies ahead of the head along the beam and doesn't
        // trail behind it.
        EXPECT_NEAR(l.segments[1].x - l.segments[0].x, c.beamAngle == 0.0 ? 7.0 : 0.0, 1e-6);
        EXPECT_NEAR(l.segments[1].y - l.segments[0].y, c.beamAngle == 0.0 ? 0.0 : 7.0, 1e-6);
    }
}

TEST_F(Stage12Bullets, DrumsHoldTheirPlaceUntilTheBeatTurnsThemAndResumeFromThere) {
    BulletRingParams r;
    r.count = 4;
    r.angleStep = 90;
    r.x = 224.0;
    r.y = 240.0;
    r.spawnAngle = 45.0;
    r.spawnRadius = 150.0;
    r.angle = 45.0;
    r.kind = "DRUM";
    shotManager.addBulletRing(r);
    // The drums read this boss value as their beat switch: at 0 and 0.5 they hold, at 1.0 they
    // turn.
    bossManager.work[3] = 0.0;
    const double x0 = at(0).x, y0 = at(0).y;
    run(0, 10);
    EXPECT_EQ(at(0).x, x0);
    EXPECT_EQ(at(0).y, y0);
    // A tolerance of 0 asks for this exact number, which is three quarters of a turn rounded to
    // single precision.
    EXPECT_NEAR(at(0).angle, 4.71238899230957, 0.0);  // drawn facing up
    // The angle on the ring is kept apart from the drawing angle, so the drum can face up while it
    // circles.
    EXPECT_NEAR(at(0).work[1], 45.0 * kDegToRad, 1e-12);
    bossManager.work[3] = 1.0;
    run(0);  // the first turning frame puts it where it stood
    EXPECT_NEAR(at(0).x, x0, 1e-9);
    EXPECT_NEAR(at(0).y, y0, 1e-9);
    run(0, 360);
    // One step is a quarter of a degree, so after 361 turning frames the stored angle is 45 +
    // 90.25 degrees. The place is set before the angle is advanced, so the drum stands one step
    // behind, at 135 degrees.
    const double turned = 45.0 * kDegToRad + 361 * 0.004363323096185923;
    EXPECT_NEAR(at(0).x, 224.0 + 150.0 * std::cos(turned - 0.004363323096185923), 1e-9);
    bossManager.work[3] = 0.5;
    const double xs = at(0).x;
    run(0, 20);
    EXPECT_EQ(at(0).x, xs);
    bossManager.work[3] = 1.0;
    run(0);
    // This frame shows the stored angle of 135.25 degrees. The 20 held frames did not advance it,
    // so the drum doesn't jump when the beat returns.
    EXPECT_NEAR(at(0).x, 224.0 + 150.0 * std::cos(turned), 1e-9);
}

TEST_F(Stage12Bullets, BurstBulletsFadeOutAndAreHarmlessAtTheEnd) {
    const int i = add("CHILD", 200.0, 200.0, 5.0, 0.0);
    at(i).acceleration = -0.05;
    int harmlessFrom = -1;
    int frames = 0;
    // The limit of 100 makes a bullet that never dies fail the count below and not hang the test.
    while (!at(i).dead && frames < 100) {
        run(i);
        ++frames;
        // Only the first harmless frame is kept; the bullet then lives on without harm until it is
        // removed.
        if (harmlessFrom < 0 && !at(i).grazeable) harmlessFrom = frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(harmlessFrom, 48);
    // The brake acts in every update, the last included: 5.0 - 64 * 0.05 = 1.8.
    EXPECT_NEAR(at(i).speed, 5.0 - 0.05 * 64, 1e-9);
}

TEST_F(Stage12Bullets, AuraBulletAddsItsRingOnceAndASparkEverySixFrames) {
    const int i = add("AULA", 100.0, 100.0, 1.0, 90.0);
    std::vector<double> scales;
    for (int f = 0; f < 24; ++f) {
        run(i);
        scales.push_back(at(i).scale);
    }
    EXPECT_TRUE(at(i).scaled);
    EXPECT_EQ(countEffects("AURAWAKU"), 1);
    EXPECT_EQ(countEffects("AURASPARK"), 4);  // at ages 6, 12, 18 and 24
    // A new bullet has age 1, so 24 updates bring it to 25.
    EXPECT_EQ(at(i).frame, 25);
    const Effect* ring = effectManager.findFirst([](Effect& e) { return e.key == "AURAWAKU"; });
    ASSERT_NE(ring, nullptr);
    // The ring carries its bullet's id and not its place in the pool.
    EXPECT_EQ(ring->doubleParam, at(i).id);
    EXPECT_EQ(ring->layer, 0);
    // The pulse from its age before the count, in single precision: age 1 gives sin 18 degrees.
    EXPECT_NEAR(scales[0], 0.875 + 0.075 * std::sin(18.0 * kDegToRad), 1e-7);
    // The pulse moves on 18 degrees a frame and repeats every 20 frames. Entry n of the list
    // belongs to age n + 1.
    EXPECT_NEAR(scales[4], 0.875 + 0.075, 1e-7);  // age 5: 90 degrees
    EXPECT_NEAR(scales[19], 0.875, 1e-6);         // age 20: a whole turn
}

TEST_F(Stage12Bullets, BeatNotesAccelerateUpToTheBossesLimitAndOtherKindsStayPut) {
    const int i = add("BEAT", 200.0, 200.0, 1.0, 0.0);
    at(i).acceleration = 0.25;
    // For this kind the same boss value is a speed limit, not the switch the drums see. It is read
    // again in each frame, so raising it later lets notes already in flight speed up.
    bossManager.work[3] = 1.5;
    run(i, 4);
    EXPECT_EQ(at(i).speedLimit, 1.5);
    EXPECT_EQ(at(i).speed, 1.75);  // 1.0, 1.25, 1.5 and 1.75: the step is taken while at most the limit
    bossManager.work[3] = 3.0;
    run(i);
    // One more step of 0.25 from 1.75, now that the limit is 3.0.
    EXPECT_EQ(at(i).speed, 2.0);
    const int j = add("MYSTERY", 50.0, 50.0, 3.0, 0.0);
    run(j, 5);
    // An unknown kind gets no behaviour at all, not even the plain step along its speed of 3.
    EXPECT_EQ(at(j).x, 50.0);
}

// ---------------------------------------------------------------------------------------------------------
// Lasers.

LaserParams wallLaser(const char* kind, int segments) {
    LaserParams p;
    p.additive = true;
    p.grazeable = false;
    p.segmentCount = segments;
    p.stacked = false;
    p.stripWidth = 26;
    // Radii of 0 and grazeable false mean that any harm seen later was set by the laser's own
    // update.
    p.beamLength = 256;
    p.headX = 32.0;
    p.headY = 16.0;
    p.angle = 90.0;
    p.halfWidth = 2.0;
    p.hitRadius = 0.0;
    p.grazeRadius = 0.0;
    p.kind = kind;
    return p;
}

TEST_F(Stage12Bullets, WallLasersWidenFromFrame31AndBecomeHarmfulAt40) {
    shotManager.addLaser(wallLaser("SET", 80));
    runLaser(0);
    EXPECT_NE(laserAt(0).segments[0].corners[4], 0.0);  // frame 1 lays the quads
    runLaser(0, 38);                                    // frames 2 to 39
    EXPECT_FALSE(laserAt(0).grazeable);
    // Nine widening steps, from frame 31 to 39, have added 0.6 each: 2.0 + 5.4 = 7.4.
    EXPECT_NEAR(laserAt(0).segments[5].halfWidth, 2.0 + 0.6 * 9, 1e-9);
    runLaser(0);  // frame 40
    EXPECT_TRUE(laserAt(0).grazeable);
    runLaser(0, 4);  // to frame 44
    const LaserSegment& s = laserAt(0).segments[5];
    // Frame 44 is the 14th and last step: 14 * 0.6 = 8.4 in width, 14 * 0.3 = 4.2 in hit radius
    // and 14 * 1.5 = 21 in graze radius. The 200 frames after it must add nothing.
    EXPECT_NEAR(s.halfWidth, 2.0 + 8.4, 1e-9);
    EXPECT_NEAR(s.hitRadius, 4.2, 1e-9);
    EXPECT_NEAR(s.grazeRadius, 21.0, 1e-9);
    runLaser(0, 200);
    EXPECT_NEAR(laserAt(0).segments[5].halfWidth, 2.0 + 8.4, 1e-9);
    EXPECT_FALSE(laserAt(0).dead);  // only the battle's clears remove it
}

TEST_F(Stage12Bullets, BallBeamFlashesThenFadesAndIsGoneAtFrame75) {
    shotManager.addLaser(wallLaser("SETBALL", 60));
    // Both lists are indexed by the laser's frame, which starts at 1, so slot 0 stays unused. The
    // loop limit of 80 keeps the writes inside them.
    std::vector<int> alpha(80, -1);
    std::vector<bool> harmful(80, false);
    int frame = 1;
    while (!laserAt(0).dead && frame < 80) {
        runLaser(0);
        alpha[frame] = laserAt(0).alpha;
        harmful[frame] = laserAt(0).grazeable;
        ++frame;
    }
    // The counter is raised once more after the update in which the beam dies, hence 76 for a
    // death in frame 75.
    EXPECT_EQ(frame, 76);  // dead in its 75th update
    EXPECT_EQ(sounds("SLASER"), 1);
    // The beam harms for 20 frames, 40 to 59, and the fade begins in the frame that makes it
    // harmless again.
    EXPECT_FALSE(harmful[39]);
    EXPECT_TRUE(harmful[40]);
    EXPECT_TRUE(harmful[59]);
    EXPECT_FALSE(harmful[60]);
    EXPECT_EQ(alpha[59], 255);
    // The fade takes 17 a frame: 255 - 17 = 238 here, and 15 such steps reach exactly 0 at frame
    // 74.
    EXPECT_EQ(alpha[60], 238);
    EXPECT_EQ(alpha[74], 0);
    EXPECT_EQ(alpha[75], 0);  // it never goes below 0
    EXPECT_NEAR(laserAt(0).segments[3].grazeRadius, 21.0, 1e-9);
}

TEST_F(Stage12Bullets, StraightBeamLivesUntilItsHeadPassesTheOuterBounds) {
    struct Case {
        double x, y, angle;
        bool dies;
    };
    // Each pair brackets one edge two pixels apart. With the step of 5 added they fall on either
    // side of x 536 and -88 and y 584 and -104, which is 120 pixels beyond the field.
    const Case cases[] = {
        {530.0, 200.0, 0.0, false},   {532.0, 200.0, 0.0, true},    {-82.0, 200.0, 180.0, false},
        {-84.0, 200.0, 180.0, true},  {200.0, 578.0, 90.0, false},  {200.0, 580.0, 90.0, true},
        {200.0, -98.0, 270.0, false}, {200.0, -100.0, 270.0, true},
    };
    for (const Case& c : cases) {
        shotManager.clear();
        LaserParams p;
        p.segmentCount = 10;
        p.stacked = true;
        p.headX = c.x;
        p.headY = c.y;
        p.speed = 5.0;
        p.angle = c.angle;
        p.kind = "STRAIGHT";
        shotManager.addLaser(p);
        runLaser(0);
        EXPECT_EQ(laserAt(0).dead, c.dies) << c.x << "," << c.y;
        // The age is counted even in the update that removes the beam.
        EXPECT_EQ(laserAt(0).frame, 2);
    }
}

TEST_F(Stage12Bullets, RhythmSnakeRunsOnTheBeatTurnsFiveTimesAndBurstsAfter217Frames) {
    for (int sense : {0, 1}) {
        shotManager.clear();
        // The effects are cleared so that the 14 sparks below belong to this snake alone.
        effectManager.clear();
        LaserParams p;
        p.uncancellable = true;
        p.segmentCount = 40;
        p.stacked = true;
        p.headX = 224.0;
        p.headY = 136.0;
        p.speed = 5.5;
        p.angle = 0.0;
        p.intParam = sense;
        p.colour = 2;
        p.kind = "RHYTHM";
        shotManager.addLaser(p);
        std::vector<double> turns;
        std::vector<int> movingFrames;
        double angle = laserAt(0).segments[0].angle;
        int updates = 0;
        while (!laserAt(0).dead && updates < 400) {
            // Place and age are taken before the update, so a recorded frame is the age at which
            // the head moved.
            const double x = laserAt(0).segments[0].x, y = laserAt(0).segments[0].y;
            const int f = laserAt(0).frame;
            runLaser(0);
            ++updates;
            const LaserSegment& head = laserAt(0).segments[0];
            if (head.angle != angle) {
                // Rounding to whole degrees lets the list be compared exactly with the expected
                // turns.
                turns.push_back(std::round((head.angle - angle) / kDegToRad));
                angle = head.angle;
            }
            // The last update, at age 216, is the burst and is left out of the running frames.
            if ((head.x != x || head.y != y) && f < 216) movingFrames.push_back(f);
        }
        EXPECT_EQ(updates, 217) << sense;
        // From heading 0 the first snake goes 90, 0, -90, 0 and 90 degrees, a square wave. The
        // other sense mirrors every turn.
        const std::vector<double> expected = sense == 0 ? std::vector<double>{90, -90, -90, 90, 90}
                                                        : std::vector<double>{-90, 90, 90, -90, -90};
        EXPECT_EQ(turns, expected) << sense;
        EXPECT_EQ(laserAt(0).segments[0].speed, 10.0);
        // Runs 24 frames, stands 24 (the first run from frame 1 is 23 frames long).
        ASSERT_FALSE(movingFrames.empty());
        EXPECT_EQ(movingFrames.front(), 1);
        // Ages 1 to 23 run and 24 to 47 stand, so both ends of the pause must be missing and 48
        // must be there once.
        EXPECT_EQ(std::count(movingFrames.begin(), movingFrames.end(), 24), 0);
        EXPECT_EQ(std::count(movingFrames.begin(), movingFrames.end(), 47), 0);
        EXPECT_EQ(std::count(movingFrames.begin(), movingFrames.end(), 48), 1);
        // Sparks at every third segment (0, 3, ..., 39) with the segments' colour.
        EXPECT_EQ(countEffects("BULLETEFFECT"), 14) << sense;
        const Effect* spark = effectManager.findFirst([](Effect& e) { return e.key == "BULLETEFFECT"; });
        ASSERT_NE(spark, nullptr);
        EXPECT_EQ(spark->doubleParam, 2.0);
        EXPECT_EQ(spark->x, std::trunc(spark->x));
        // Sounds are not cleared between the two rounds: five after the first snake, ten after the
        // second.
        EXPECT_EQ(sounds("LVUN"), 5 * (sense + 1));
    }
}

}  // namespace
