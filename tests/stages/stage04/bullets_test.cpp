// Stage type 4's bullet and laser kinds: turn patterns, side-steps, the water ball's knife walls, hopping
// rabbits, the bouncing balls and the rings that circle them, bouncing fans, breathing moons and the beams
// that come back to the boss.
#include <cmath>
#include <vector>

#include "stages/stage04/fixture.h"

namespace {

// Steps single bullets and a beam through the stage's own update functions and checks their path
// frame by frame. A test resets the stage, fills a parameter block with angles in degrees, adds it
// to the shared pool and calls the update directly; the stored angles are radians. Some kinds work
// through the boss's work slots: a bouncing ball writes its position and bounce flag there and the
// rabbits round it read them, so a test of rabbits alone must fill the slots first. Frame counts
// start at 1, which shifts the first cycle of hops and moons by one against later ones.
constexpr double kQuarter = 0.7853981852531433;
// Both constants are a quarter and a half of pi rounded to single precision. The arrowhead test
// compares turns exactly, so the double values, such as 0.78539816339744828, would not match.
constexpr double kHalf = 1.5707963705062866;

class Stage04Bullets : public Stage04Test {
  protected:
    static Bullet& add(BulletParams p) {
        shotManager.addBullet(p);
        return shotManager.bullet(shotManager.liveBullets - 1);
    }
    // A new bullet goes to the end of the pool, so its index still finds it after its own update
    // has added more, as the water ball does.
    static int addIndex(BulletParams p) {
        shotManager.addBullet(p);
        return shotManager.liveBullets - 1;
    }
    // Only the kind's update runs here, not the manager's, so a bullet that has died stays in its
    // slot and can still be examined.
    static void step(int i, int n = 1) {
        for (int k = 0; k < n; ++k) stage04::bulletUpdate(shotManager.bullet(i));
    }
};

TEST_F(Stage04Bullets, SunflowerArrowheadsTurnAtFixedAges) {
    struct Case {
        bool lap2;
        int pattern;
        std::vector<std::pair<int, double>> turns;  // frame count, signed turn
    };
    const Case cases[] = {
        {false, 0, {{60, +kQuarter}, {90, +kQuarter}}},
        {false, 2, {{60, -kQuarter}, {90, +kQuarter}}},
        {false, 3, {{60, -kQuarter}, {90, -kQuarter}}},
        {true, 5, {{60, -kQuarter}, {75, +kQuarter}, {90, -kQuarter}}},
        {true, 8, {}},
        {false, 4, {}},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        BulletParams p;
        p.kind = "TREE";
        p.intParam = c.pattern;
        p.speedLimit = 2.5;
        p.acceleration = 0.05;
        p.killOffscreen = false;
        const int i = addIndex(p);
        std::vector<std::pair<int, double>> seen;
        for (int n = 0; n < 120; ++n) {
            // The count is read before the step, so a turn is listed under the frame count the
            // bullet had when it was made.
            const int f = shotManager.bullet(i).frame;
            const double before = shotManager.bullet(i).angle;
            step(i);
            const double turned = shotManager.bullet(i).angle - before;
            // Steps without a turn are left out, so an empty list in the table means that the
            // bullet flies straight for all 120 steps.
            if (turned != 0.0) seen.push_back({f, turned});
        }
        EXPECT_EQ(seen, c.turns) << c.lap2 << " " << c.pattern;
    }
}

TEST_F(Stage04Bullets, FurBallShotsSideStepInPairs) {
    struct Case {
        bool lap2;
        int pattern;
        std::vector<int> fast;  // frame counts moved with the extra speed
        double firstTurn;
    };
    // Appends a to b, both included, and takes the list by value so that calls can be nested: the
    // first case becomes 30 to 39 followed by 55 to 64, twenty frames in all.
    auto range = [](std::vector<int> v, int a, int b) {
        for (int f = a; f <= b; ++f) v.push_back(f);
        return v;
    };
    const Case cases[] = {
        {false, 0, range(range({}, 30, 39), 55, 64), kHalf},
        {false, 3, range(range({}, 30, 39), 56, 64), -kHalf},  // the late start of pattern 3 is kept
        {true, 4, range(range(range({}, 30, 34), 50, 54), 70, 74), -kHalf},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        BulletParams p;
        p.kind = "SLIDE";
        p.intParam = c.pattern;
        p.speed = 2.25;
        p.angle = 90.0;
        p.killOffscreen = false;
        const int i = addIndex(p);
        std::vector<int> fast;
        double firstTurn = 0.0;
        for (int n = 0; n < 100; ++n) {
            const int f = shotManager.bullet(i).frame;
            const double a = shotManager.bullet(i).angle;
            step(i);
            // The normal speed is 2.25, so anything above 5 can only be a side-step.
            if (shotManager.bullet(i).speed > 5.0) fast.push_back(f);
            // Only the first change of angle is kept: it gives the side to which the pattern steps
            // first.
            if (firstTurn == 0.0 && shotManager.bullet(i).angle != a)
                firstTurn = shotManager.bullet(i).angle - a;
        }
        EXPECT_EQ(fast, c.fast) << c.lap2 << " " << c.pattern;
        EXPECT_NEAR(firstTurn, c.firstTurn, 1e-12);
        // After the last side-step the shot must be back on its old course and at its old speed,
        // so the turns of a pair have to cancel out.
        EXPECT_NEAR(shotManager.bullet(i).angle, 90.0 * kDegToRad, 1e-12);
        EXPECT_EQ(shotManager.bullet(i).speed, 2.25);
    }
}

TEST_F(Stage04Bullets, WaterBallBurstsIntoKnifeWallsAlongTheEdgeItLeaves) {
    struct Case {
        bool lap2;
        double x, y;  // where the ball stands before its last step
        double angle;
        int knives;
        const char* image;
        double firstAngle;
    };
    // A side wall has 220 knives in both laps, a bottom wall 150 green ones in lap 1 and 220 in
    // lap 2. Corners add up: 220 + 220 = 440 in lap 2, 220 + 150 = 370 in lap 1. Each ball stands
    // so that its next step takes it out.
    const Case cases[] = {
        {false, -30.0, 200.0, 180.0, 220, "KNIFEPI", 0.0},
        {false, 300.0, 526.0, 90.0, 150, "KNIFEG", 270.0},
        {true, 300.0, 526.0, 90.0, 220, "KNIFEPI", 270.0},
        {true, -30.0, 526.0, 135.0, 440, "KNIFEPI", 0.0},  // a corner: side wall, then bottom wall
        {false, 478.0, -46.0, 315.0, 370, "KNIFEPI", 180.0},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        h->registerImages({"KNIFEPI", "KNIFEG"});
        BulletParams p;
        p.kind = "SPRASH";
        p.x = c.x;
        p.y = c.y;
        p.speed = 5.0;
        p.speedLimit = 8.0;
        p.acceleration = 0.098;
        p.angle = c.angle;
        p.killOffscreen = false;
        const int i = addIndex(p);
        step(i);
        EXPECT_TRUE(shotManager.bullet(i).dead);
        // One is taken off because the dead ball still fills its slot, which also makes index 1
        // the first knife.
        EXPECT_EQ(shotManager.liveBullets - 1, c.knives) << c.x << " " << c.y;
        const Bullet& k = shotManager.bullet(1);
        EXPECT_EQ(k.image, pictureManager.getHandle(c.image));
        EXPECT_NEAR(k.angle, c.firstAngle * kDegToRad, 1e-12);
        // The sixth letter of the picture name tells the two walls apart, P or G. The first two
        // knives differ in speed: 0.5 and 0.8, or 1.5 and 1.55 for G.
        EXPECT_EQ(k.speed, c.image[5] == 'G' ? 1.5 : 0.5);
        EXPECT_EQ(k.fadeFrames, 60.0);
        EXPECT_EQ(k.hitRadius, 3.5);
        EXPECT_EQ(shotManager.bullet(2).speed, c.image[5] == 'G' ? 1.55 : 0.8);
    }
    // Inside the box the ball only flies on and counts its frames.
    startQuiet();
    BulletParams p;
    p.kind = "SPRASH";
    p.x = 200.0;
    p.y = 200.0;
    p.speedLimit = 8.0;
    p.acceleration = 0.098;
    const int i = addIndex(p);
    step(i, 3);
    EXPECT_FALSE(shotManager.bullet(i).dead);
    // Three steps from the starting count of 1.
    EXPECT_EQ(shotManager.bullet(i).frame, 4);
    EXPECT_EQ(shotManager.liveBullets, 1);
}

TEST_F(Stage04Bullets, RabbitsHopInArcs) {
    startQuiet();
    BulletParams p;
    p.kind = "JUMP";
    p.x = 16.0;
    p.y = 300.0;
    p.speed = 3.0;
    p.angle = 0.0;
    p.killOffscreen = false;
    const int i = addIndex(p);
    step(i);
    Bullet& b = shotManager.bullet(i);
    EXPECT_EQ(b.angle, 135.0);  // radians: only the picture turns
    EXPECT_EQ(b.x, 19.0);
    // The height is worked out in single precision, 6 degrees per frame, and compared exactly, so
    // the test must use the same float steps. At frame 1 it is 60 * sin 6, about 6.27 above the
    // start.
    const float a = static_cast<float>(6) * (3.14159274f / 180.0f);
    EXPECT_EQ(b.y, 300.0 - static_cast<double>(std::sin(a) * 60.0f));
    step(i, 28);  // the first hop lasts 29 frames and ends just above the ground line (f = 29)
    EXPECT_EQ(b.x, 16.0 + 29 * 3.0);
    EXPECT_EQ(b.frame, 30);
    const double rest = b.y;
    // At frame 29 the arc stands at 174 degrees, whose sine equals that of 6 degrees, so the
    // rabbit rests about 6.27 above its starting height.
    const float a29 = static_cast<float>(6 * 29) * (3.14159274f / 180.0f);
    EXPECT_EQ(rest, 300.0 - static_cast<double>(std::sin(a29) * 60.0f));
    step(i, 30);  // rests for 30 frames
    EXPECT_EQ(b.x, 16.0 + 29 * 3.0);
    EXPECT_EQ(b.y, rest);
    EXPECT_EQ(b.frame, 0);
    // This hop begins at count 0 instead of 1, which gives it one moving frame more than the
    // first: 29 + 30 = 59 steps of 3.
    step(i, 30);  // the next hop: 30 frames
    EXPECT_EQ(b.x, 16.0 + 59 * 3.0);
}

TEST_F(Stage04Bullets, BallsBounceInTheirBoxAndFlipTheirFlagInLapTwo) {
    struct Case {
        bool lap2;
        double x, y;
        double flagAfter;
    };
    const Case cases[] = {
        {false, 60.0, 200.0, 0.0},  // lap 1 keeps no flag
        {true, 60.0, 200.0, 1.0},
        {true, 60.0, 40.0, 0.0},  // a corner toggles twice
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        h->registerSounds({"BELL"});
        bossAt(4);
        BulletParams p;
        p.kind = "REFLECTLUNA";
        p.intParam = 0;
        p.x = c.x;
        p.y = c.y;
        p.speed = 2.0;
        p.speedLimit = 2.0;
        p.acceleration = 0.025;
        p.angle = 200.0;
        p.killOffscreen = false;
        const int i = addIndex(p);
        // Drops what was recorded before, so that only the bells of the next step are counted.
        h->kit().clearRecord();
        step(i);
        const Bullet& b = shotManager.bullet(i);
        EXPECT_EQ(b.speed, 0.025);  // stopped dead, then one step of acceleration
        EXPECT_EQ(bossManager.work[5], c.flagAfter);
        // Ball A leaves its position in work[3] and work[4], where its rabbits look for their
        // centre.
        EXPECT_EQ(bossManager.work[3], b.x);
        EXPECT_EQ(bossManager.work[4], b.y);
        // The case at y = 40 touches two edges in one step, so the bell rings twice and the lap 2
        // flag goes from 0 to 1 and back to 0.
        const int rings = c.y < 48.0 ? 2 : 1;
        int bells = 0;
        for (const std::string& s : h->soundsPlayed()) bells += s == "BELL";
        EXPECT_EQ(bells, rings);
    }
    // Ball B publishes its position in work[0] and work[1] and its flag in work[6].
    startQuiet(true);
    bossAt(99);
    BulletParams p;
    p.kind = "REFLECTLUNA";
    p.intParam = 1;
    p.x = 390.0;
    p.y = 200.0;
    p.killOffscreen = false;
    const int i = addIndex(p);
    step(i);
    EXPECT_EQ(bossManager.work[0], shotManager.bullet(i).x);
    EXPECT_EQ(bossManager.work[1], 200.0);
    EXPECT_EQ(bossManager.work[6], 1.0);
    // Ball A's flag must stay untouched, or the bounces of one ball would turn the other ball's
    // rabbits.
    EXPECT_EQ(bossManager.work[5], 0.0);
}

TEST_F(Stage04Bullets, RabbitRingsCircleTheirBallAndReverseAtItsBouncesInLapTwo) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        h->registerImages({"USAGIW", "USAGIW2", "USAGIY", "USAGIY2"});
        bossAt(4);
        // No ball is in the pool here; the test fills the slots that the ball would write.
        bossManager.work[3] = 100.0;  // ball A
        bossManager.work[4] = 200.0;
        bossManager.work[5] = 1.0;  // it has bounced once
        BulletParams p;
        p.kind = "RABBIT";
        p.image = pictureManager.getHandle("USAGIW");
        p.intParam = 64;
        p.angle = 30.0;
        p.angularVelocity = 0.5;
        p.scale = 0.0;
        p.killOffscreen = false;
        const int i = addIndex(p);
        step(i);
        const Bullet& b = shotManager.bullet(i);
        // Lap 1 ignores the bounce flag and keeps the turn, while lap 2 reverses it on seeing the
        // flag change.
        const double w = lap2 ? -0.5 * kDegToRad : 0.5 * kDegToRad;
        EXPECT_EQ(b.angularVelocity, w);
        EXPECT_EQ(b.image, pictureManager.getHandle(lap2 ? "USAGIW2" : "USAGIW"));
        // The orbit angle moves against the sign of the turn: 30 becomes 29.5 degrees in lap 1 and
        // 30.5 in lap 2, and work[1] keeps it for the next step.
        const double orbit = 30.0 * kDegToRad - w;
        EXPECT_EQ(b.work[1], orbit);
        EXPECT_EQ(b.x, 100.0 + 64 * std::cos(orbit));
        EXPECT_EQ(b.y, 200.0 + 64 * std::sin(orbit));
        // The picture stands three quarters of a turn ahead of the orbit angle; the constant is
        // one and a half pi in single precision, needed for the exact comparison.
        EXPECT_EQ(b.angle, (30.0 * kDegToRad + 4.71238899230957) - w);
        EXPECT_EQ(b.frame, 2);
        step(i);
        // The flag still reads 1, so a rabbit has to react to its change and not to its value;
        // otherwise it would reverse on each step.
        EXPECT_EQ(b.angularVelocity, w);  // no new bounce, no new reversal
        EXPECT_EQ(b.work[1], orbit - w);
    }
    // A rabbit of ball B (scale not 0) follows work[0], work[1] and work[6].
    startQuiet(true);
    bossAt(99);
    bossManager.work[0] = 300.0;
    bossManager.work[1] = 100.0;
    BulletParams p;
    p.kind = "RABBIT";
    p.intParam = 48;
    p.scale = 1.0;
    p.killOffscreen = false;
    const int i = addIndex(p);
    step(i);
    // With angle and turn both 0 the rabbit sits straight to the right of ball B: 300 + 48.
    EXPECT_EQ(shotManager.bullet(i).x, 348.0);
    EXPECT_EQ(shotManager.bullet(i).y, 100.0);
}

TEST_F(Stage04Bullets, BouncingFansUseTheirBouncesThenLeave) {
    startQuiet();
    BulletParams p;
    p.kind = "POIFUL";
    p.intParam = 1;
    p.x = 34.0;
    p.y = 200.0;
    p.speed = 2.5;
    p.angle = 180.0;
    p.killOffscreen = false;
    const int i = addIndex(p);
    step(i);  // x 31.5: the test comes before the move, so it bounces on the next step
    Bullet& b = shotManager.bullet(i);
    EXPECT_EQ(b.work[0], 0.0);
    step(i);
    EXPECT_EQ(b.work[0], 1.0);
    EXPECT_GT(b.x, 32.0);
    // Back at the left edge later, it flies on out.
    b.x = 30.0;
    // Pi in single precision points the bullet left again. Its one bounce is spent, so the count
    // stays at 1 and x goes on falling.
    b.angle = 3.1415927410125732;
    step(i);
    EXPECT_LT(b.x, 30.0);
    EXPECT_EQ(b.work[0], 1.0);
    // A corner uses two bounces at once.
    BulletParams q = p;
    q.intParam = 3;
    q.x = 31.0;
    q.y = 15.0;
    const int j = addIndex(q);
    step(j);
    // Each edge is counted separately, so of the three bounces one is left.
    EXPECT_EQ(shotManager.bullet(j).work[0], 2.0);
}

TEST_F(Stage04Bullets, MoonsRestThenBreatheOutwardAndDieFarOut) {
    startQuiet();
    BulletParams p;
    p.kind = "MOON";
    p.intParam = 60;
    p.acceleration = 0.075;
    p.scale = 93.75;
    p.angle = 0.0;
    p.killOffscreen = false;
    const int i = addIndex(p);
    Bullet& b = shotManager.bullet(i);
    step(i, 60);  // frame counts 1 to 60
    EXPECT_EQ(b.work[0], 0.0);
    step(i, 30);
    // The growth speeds up by 0.075 per frame: the 30 steps add 0.075 times the sum of 0 to 29,
    // which is 0.075 * 435 = 32.625.
    EXPECT_NEAR(b.work[0], 32.625, 1e-9);
    step(i, 29);
    // Now it slows down again: 29 steps add 0.075 times the sum of 30 down to 2, which is 0.075 *
    // 464 = 34.8. The count then wraps and the speed in work[1] is cleared.
    EXPECT_NEAR(b.work[0], 32.625 + 34.8, 1e-9);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.work[1], 0.0);
    // work[0] holds only the growth, so the distance from the centre is the starting radius plus
    // work[0].
    EXPECT_NEAR(std::hypot(b.x - 224.0, b.y - 136.0), 93.75 + 67.425, 1e-9);
    // Later cycles wait 61 frames (from 0 to 60); every cycle adds about 67.4 until the radius passes 500.
    step(i, 61);
    EXPECT_NEAR(b.work[0], 67.425, 1e-9);
    // At about 67.4 per cycle of 120 frames the limit is passed in the eighth cycle, well inside
    // the 2000 steps that keep the loop from running on.
    int n = 0;
    while (!b.dead && n < 2000) {
        step(i);
        ++n;
    }
    EXPECT_TRUE(b.dead);
    // The limit applies to the growth alone; the starting radius of 93.75 does not count towards
    // the 500.
    EXPECT_GT(b.work[0], 500.0);
}

TEST_F(Stage04Bullets, BeamsBounceThenHeadForTheBoss) {
    startQuiet();
    // The fractions are there on purpose: the beam must aim at 224, 136, the position cut to whole
    // pixels.
    bossAt(2, 224.7, 136.9);
    LaserParams p;
    p.kind = "RABBITLASER";
    p.intParam = 1;
    p.segmentCount = 4;
    p.headX = 40.0;
    p.headY = 300.0;
    p.speed = 5.0;
    p.angle = 180.0;
    p.turnRateStep = 1.0;
    shotManager.addLaser(p);
    Laser& l = shotManager.laser(0);
    stage04::laserUpdate(l);  // x 35
    EXPECT_NEAR(l.head()->angle, (180.0 + 1.0) * kDegToRad, 1e-9);
    stage04::laserUpdate(l);  // crosses the edge: one bounce
    EXPECT_EQ(l.work[5], 1.0);
    EXPECT_GE(l.head()->x, 32.0);
    // The beam moves before it turns, so the aim has to be taken from where the head will stand
    // after one more step of 5.
    const double hx = l.head()->x + std::cos(l.head()->angle) * 5.0;
    const double hy = l.head()->y + std::sin(l.head()->angle) * 5.0;
    stage04::laserUpdate(l);  // out of bounces: turns toward the boss's whole-pixel position
    EXPECT_EQ(l.work[6], 1.0);
    EXPECT_EQ(l.head()->angle, std::atan2(136.0 - hy, 224.0 - hx));
    const double a = l.head()->angle;
    // work[6] marks the turn as done, so the beam goes straight on even if the boss moves
    // afterwards.
    stage04::laserUpdate(l);
    EXPECT_EQ(l.head()->angle, a);  // only once
    // Counted from 1 over the four updates so far.
    EXPECT_EQ(l.frame, 5);
    // Far outside the wide box it ends.
    l.head()->x = 700.0;
    l.head()->angle = 0.0;
    stage04::laserUpdate(l);
    EXPECT_TRUE(l.dead);
}

}  // namespace
