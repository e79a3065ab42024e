// Stage type 3's bullet and laser kinds: falling leaves, bursting balls and their spray by lap, the beams'
// lives, and the warning lines that arm only while they flare.
#include <cmath>
#include <vector>

#include "stages/stage03/fixture.h"

namespace {

// Calls stage03::bulletUpdate and stage03::laserUpdate directly on locally built bullets and
// lines, one call standing for one frame, and checks speed, scale, angle and life after a counted
// number of calls. Each test starts with prepare(), because the behaviours also depend on shared
// state: the lap, the overdrive flag and the boss position. The object under test is not added to
// shotManager, so after a clear its live count holds just what a bursting ball sprayed. Lines are
// built by line() and their segment chains are cleared by the test that made them.
class Stage03Shots : public Stage03Test {
  protected:
    void prepare(bool lap2 = false, bool overdrive = false) {
        start(lap2);
        stageManager.overdrive = overdrive;
        shotManager.clear();
        bossManager.x = 224.0;
        bossManager.y = 196.0;
    }
    static Bullet bulletOfKind(const char* kind, double y, double speed, double limit, double acc) {
        Bullet b;
        b.kind = kind;
        b.x = 200.0;
        b.y = y;
        b.angle = 90.0 * kDegToRad;
        b.speed = speed;
        b.speedLimit = limit;
        b.acceleration = acc;
        b.scale = 1.0;
        return b;
    }
    static Laser line(const char* kind, double angleDegrees, int turnSense, int segments = 64) {
        LaserParams p;
        p.kind = kind;
        p.segmentCount = segments;
        p.headX = 224.0;
        p.headY = 116.0;
        p.angle = angleDegrees;
        p.halfWidth = 2.0;
        p.hitRadius = 0.0;
        p.grazeRadius = 0.0;
        p.grazeable = false;
        p.intParam = turnSense;
        return Laser(p);
    }
};

TEST_F(Stage03Shots, LeavesSpeedUpOnlyBelowTheUpperField) {
    prepare();
    Bullet high = bulletOfKind("FALL", 20.0, 0.5, 4.0, 0.075);
    high.angle = 270.0 * kDegToRad;  // flying upward: never below 151
    for (int i = 0; i < 100; ++i) stage03::bulletUpdate(high);
    EXPECT_EQ(high.speed, 0.5);
    Bullet low = bulletOfKind("FALL", 140.0, 0.5, 4.0, 0.075);
    int steps = 0;
    // The call that carries the leaf past 151 must still leave the speed at 0.5, so the height is
    // judged before the move; only the next call adds 0.075.
    while (low.y <= 151.0) {
        stage03::bulletUpdate(low);
        ++steps;
    }
    EXPECT_EQ(low.speed, 0.5);
    stage03::bulletUpdate(low);
    EXPECT_DOUBLE_EQ(low.speed, 0.575);
    // From 0.5 in steps of 0.075 the speed reaches 3.95, still under the limit, takes one more
    // step to 4.025 and then holds.
    for (int i = 0; i < 100; ++i) stage03::bulletUpdate(low);
    EXPECT_LE(low.speed, 4.0 + 0.075);  // the step is tested before it is taken
    EXPECT_GT(low.speed, 4.0);
}

TEST_F(Stage03Shots, BurstingBallsSprayByLapAndSwellThenShrink) {
    struct Case {
        bool lap2, overdrive;
        int sprays;  // in its first 20 frames
        double speed, hit;
    };
    for (const Case c :
         {Case{false, false, 2, 1.0, 3.0}, Case{true, false, 4, 0.5, 3.0}, Case{true, true, 20, 0.5, 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.lap2 << c.overdrive);
        prepare(c.lap2, c.overdrive);
        // Seeding twice with the same value lets the test draw the ball's start angle in advance;
        // it holds only while that angle is the ball's first draw.
        seedRandom(5);
        const int start = randomInt(360);
        seedRandom(5);
        Bullet ball = bulletOfKind("BRAST", 200.0, 0.0, 6.0, 0.075);
        for (int i = 0; i < 20; ++i) stage03::bulletUpdate(ball);
        EXPECT_EQ(ball.work[0], start);
        ASSERT_EQ(shotManager.liveBullets, c.sprays);
        const Bullet& first = shotManager.bullets[0];
        EXPECT_EQ(first.speed, c.speed);
        EXPECT_EQ(first.hitRadius, c.hit);
        EXPECT_NEAR(first.angle, start * kDegToRad, 1e-12);
        EXPECT_NEAR(shotManager.bullets[1].angle, (start + 27.5) * kDegToRad, 1e-12);
        EXPECT_DOUBLE_EQ(first.angularVelocity, 0.25 * kDegToRad);
        if (c.overdrive) {
            EXPECT_EQ(first.brightR, 255);
        } else {
            EXPECT_GE(first.brightR, 224);
        }
        // The offset grows by 27.5 degrees per spray and is not wrapped: 2 sprays leave 55, 20
        // leave 550.
        EXPECT_EQ(ball.work[1], 27.5 * c.sprays);
    }
    // Scale: +0.2 for counts 1 to 14, -3.5/90 for counts 25 to 114.
    prepare();
    Bullet ball = bulletOfKind("BRAST", 200.0, 0.0, 6.0, 0.075);
    // 1.0 + 14 * 0.2 gives 3.8. The next 100 calls hold for counts 15 to 24 and then shrink 90
    // times, 3.8 - 3.5 = 0.3; one call more must change nothing.
    for (int i = 0; i < 14; ++i) stage03::bulletUpdate(ball);
    EXPECT_NEAR(ball.scale, 3.8, 1e-9);
    for (int i = 14; i < 114; ++i) stage03::bulletUpdate(ball);
    EXPECT_NEAR(ball.scale, 0.3, 1e-9);
    stage03::bulletUpdate(ball);
    EXPECT_NEAR(ball.scale, 0.3, 1e-9);
}

TEST_F(Stage03Shots, WarningLinesArmOnlyWhileTheyFlare) {
    prepare();
    Laser l = line("SET", 30.0, 0);
    const double x5 = l.segments[5].x;
    std::vector<int> armed;
    int f = 0;
    // The cap of 400 ends the loop if the line never dies, so the test fails on the count instead
    // of hanging.
    while (!l.dead && f < 400) {
        ++f;
        stage03::laserUpdate(l);
        if (l.grazeable) armed.push_back(f);
    }
    EXPECT_EQ(f, 240);  // marked dead in its 240th call
    ASSERT_FALSE(armed.empty());
    EXPECT_EQ(armed.front(), 140);
    EXPECT_EQ(armed.back(), 219);
    EXPECT_NEAR(l.segments[0].halfWidth, 2.0, 1e-9);  // widened by 5.8 and narrowed back
    EXPECT_EQ(l.segments[5].x, x5);                   // a fixed line never moves
    l.clearSegments();

    // The turning line follows the point 80 above the boss and turns 0.1875 degrees a frame.
    for (int sense : {0, 1}) {
        // prepare() puts the boss at y 196, so the followed point is 196 - 80 = 116, the line's
        // own head, and the pivot stays put. After 100 frames the line has turned 18.75 degrees,
        // from 30 to 48.75 or 11.25, far from where atan2 would wrap. Segments lie 7 apart, hence
        // 70 for the tenth.
        Laser r = line("SETR", 30.0, sense);
        for (int i = 0; i < 100; ++i) stage03::laserUpdate(r);
        const double turned =
            std::atan2(r.segments[10].y - 116.0, r.segments[10].x - 224.0) - 30.0 * kDegToRad;
        EXPECT_NEAR(turned, (sense == 0 ? 1 : -1) * 100 * 0.1875 * kDegToRad, 1e-9);
        EXPECT_NEAR(std::hypot(r.segments[10].x - 224.0, r.segments[10].y - 116.0), 70.0, 1e-9);
        EXPECT_EQ(r.segments[0].x, 224.0);
        r.clearSegments();
    }
}

TEST_F(Stage03Shots, BeamLivesAndEmptyChains) {
    prepare();
    struct Case {
        const char* kind;
        int life;
    };
    for (const Case c :
         {Case{"YOKO", 360}, Case{"TATE", 360}, Case{"STRAIGHT", 180}, Case{"SET", 240}, Case{"SETR", 240}}) {
        // The life must not depend on the chain: a beam with no segments has to survive its
        // updates and die on the same call as one with 8.
        for (int segments : {8, 0}) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << segments);
            Laser l = line(c.kind, 270.0, 0, segments);
            int calls = 0;
            while (!l.dead && calls < 1000) {
                stage03::laserUpdate(l);
                ++calls;
            }
            EXPECT_EQ(calls, c.life);
            l.clearSegments();
        }
    }
    // A falling curtain slows to its limit and stays there; its segments keep their chain.
    Laser tate = line("TATE", 270.0, 0, 8);
    // Speed is held per segment, so each one gets the same values; 6.0 falls by 0.075 to 2.025
    // after 53 calls and to 1.95 on the 54th. Equal speeds keep the spacing, three gaps of 7
    // upward at 270 degrees.
    for (LaserSegment& s : tate.segments) {
        s.speed = 6.0;
        s.speedLimit = 2.0;
        s.acceleration = -0.075;
    }
    for (int i = 0; i < 100; ++i) stage03::laserUpdate(tate);
    EXPECT_NEAR(tate.segments[0].speed, 1.95, 1e-9);  // the step is tested first: 2.025 still steps
    EXPECT_NEAR(tate.segments[3].y - tate.segments[0].y, -21.0, 1e-9);
    tate.clearSegments();
}

TEST_F(Stage03Shots, OtherKindsAreLeftAlone) {
    prepare();
    // With a speed of 3 any move would show in y, so an unchanged y proves that the kind was
    // skipped. The unmatched laser still has its frame counted.
    Bullet b = bulletOfKind("ANCHOR", 100.0, 3.0, 0.0, 0.0);
    stage03::bulletUpdate(b);
    EXPECT_EQ(b.y, 100.0);
    Laser l = line("HOMING", 0.0, 0, 4);
    stage03::laserUpdate(l);
    EXPECT_EQ(l.frame, 1);
    l.clearSegments();
}

}  // namespace
