// The rules the bullet and laser kinds share: the turn and speed steps of the standard movement at their
// limits, the branching speed step beside the core's, the reflections off the field's walls, the straight
// beam and the flare's widths.
#include <gtest/gtest.h>

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/laser.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_rules.h"

namespace {

TEST(ShotRules, TurnAndSpeedStepsStopAtTheirLimits) {
    struct Case {
        double angularVelocity, turnLimit;
        double acceleration, speedLimit;
        int turns, speedSteps;  // of 10 frames
    };
    const Case cases[] = {
        {0.1, 0.35, 0.5, 2.0, 4, 5},  // the test comes first: one step past each limit
        {-0.1, -0.35, -0.5, -2.0, 4, 5},
        {0.0, 0.0, 0.0, 0.0, 10, 10},  // a zero step never stops (and changes nothing)
        {0.1, -1.0, 0.5, -1.0, 0, 0},  // limits already passed
    };
    for (const Case& c : cases) {
        Bullet b;
        b.angularVelocity = c.angularVelocity;
        b.turnLimit = c.turnLimit;
        b.acceleration = c.acceleration;
        b.speedLimit = c.speedLimit;
        int turns = 0, steps = 0;
        for (int i = 0; i < 10; ++i) {
            const double angle = b.angle, speed = b.speed;
            b.turnStep();
            b.speedStep();
            turns += b.angle != angle || c.angularVelocity == 0.0;
            steps += b.speed != speed || c.acceleration == 0.0;
        }
        EXPECT_EQ(turns, c.turns) << c.angularVelocity;
        EXPECT_EQ(steps, c.speedSteps) << c.acceleration;
        EXPECT_EQ(b.turned, b.angle);  // what it turned is all of its angle (it started at 0)
    }
}

TEST(ShotRules, TheBranchingSpeedStepIsTheCoresButForANaNAcceleration) {
    struct Case {
        double acceleration, speed, speedLimit;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {0.5, 1.0, 2.0},  {0.5, 2.0, 2.0}, {0.5, 2.5, 2.0},  {-0.5, 3.0, 2.0}, {-0.5, 2.0, 2.0},
        {-0.5, 1.0, 2.0}, {0.0, 1.0, 0.0}, {-0.0, 1.0, 2.0}, {0.5, nan, 2.0},  {0.5, 1.0, nan},
    };
    for (const Case& c : cases) {
        Bullet core, branching;
        core.acceleration = branching.acceleration = c.acceleration;
        core.speed = branching.speed = c.speed;
        core.speedLimit = branching.speedLimit = c.speedLimit;
        core.speedStep();
        stage::limitedSpeedStep(branching);
        if (std::isnan(core.speed))
            EXPECT_TRUE(std::isnan(branching.speed));
        else
            EXPECT_EQ(branching.speed, core.speed) << c.acceleration << " " << c.speed << " " << c.speedLimit;
    }
    // A NaN acceleration: the core's step holds the speed, the branching one adds it.
    Bullet core, branching;
    core.acceleration = branching.acceleration = nan;
    core.speed = branching.speed = 1.0;
    core.speedLimit = branching.speedLimit = 2.0;
    core.speedStep();
    stage::limitedSpeedStep(branching);
    EXPECT_EQ(core.speed, 1.0);
    EXPECT_TRUE(std::isnan(branching.speed));
}

TEST(ShotRules, ReflectionsPutTheBulletBackAndMirrorItsAngle) {
    struct Case {
        double x, y, angleDeg;
        bool side, end;
        double ex, ey, eAngle;
    };
    const Case cases[] = {
        {30, 200, 200, true, false, 34, 200, kPi - 200 * kDegToRad},
        {420, 200, 20, true, false, 412, 200, kPi - 20 * kDegToRad},
        {200, 10, 250, false, true, 200, 22, kTwoPi - 250 * kDegToRad},
        {200, 470, 80, false, true, 200, 458, kTwoPi - 80 * kDegToRad},
        {28, 12, 225, true, true, 36, 20, kTwoPi - (kPi - 225 * kDegToRad)},  // a corner: both axes
        {32, 16, 225, false, false, 32, 16, 225 * kDegToRad},                 // on the walls: inside
    };
    for (const Case& c : cases) {
        Bullet b;
        b.x = c.x;
        b.y = c.y;
        b.angle = c.angleDeg * kDegToRad;
        EXPECT_EQ(stage::reflectOffSideWall(b), c.side) << c.x << " " << c.y;
        EXPECT_EQ(stage::reflectOffEndWall(b), c.end) << c.x << " " << c.y;
        EXPECT_EQ(b.x, c.ex);
        EXPECT_EQ(b.y, c.ey);
        EXPECT_EQ(b.angle, c.eAngle);
        EXPECT_TRUE(stage::insideField(b.x, b.y));
    }
}

TEST(ShotRules, StraightBeamsFlyAndFlareWidthsReturnToAThinLine) {
    Laser l(LaserParams{.segmentCount = 5,
                        .stacked = true,
                        .headX = 100,
                        .headY = 100,
                        .speed = 4,
                        .speedLimit = 5,
                        .angle = 0,
                        .acceleration = 1,
                        .halfWidth = 6,
                        .kind = "STRAIGHT"});
    int frames = 0;
    while (!l.dead && frames < 100) {
        stage::straightBeam(l, 40);
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(l.segments[0].speed, 4.0);  // below its limit the speed holds
    EXPECT_EQ(l.segments[0].x, 100 + 40 * 4.0);
    EXPECT_EQ(l.segments[4].x, 100 + 36 * 4.0);  // the tail a frame behind per segment
    stage::widenSegments(l, 0.5, 0.25, 1.0);
    stage::widenSegments(l, 0.5, 0.25, 1.0);
    EXPECT_EQ(l.segments[3].halfWidth, 7.0);
    EXPECT_EQ(l.segments[3].grazeRadius, l.segments[0].grazeRadius);
    stage::thinLine(l);
    EXPECT_EQ(l.segments[3].halfWidth, 2.0);
    EXPECT_EQ(l.segments[3].hitRadius, 0.0);
    EXPECT_EQ(l.segments[3].grazeRadius, 0.0);
    l.clearSegments();
}

}  // namespace
