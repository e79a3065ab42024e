// Stage type 19's bullet behaviours: the balls that only grow or only shrink, the bouncing scales (twice at
// a corner), the wrapping drift, the pulses with their rests, the glass shards that turn on the player once,
// the lorry's blast, and the barrier bullets that wait for the bell.
#include <cmath>

#include "core/boss.h"
#include "core/player.h"
#include "fixture.h"

namespace {

class Stage19Bullets : public Stage19Test {
  protected:
    void SetUp() override {
        Stage19Test::SetUp();
        startUmbrette();
        bossManager.work[stage19::kBellFlag] = 0.0;
    }
    static int add(const char* kind, double x, double y, double speed, double angle, int intParam = 0) {
        BulletParams p;
        p.x = x;
        p.y = y;
        p.speed = speed;
        p.angle = angle;
        p.intParam = intParam;
        p.killOffscreen = false;
        p.kind = kind;
        return addBullet(p);
    }
};

TEST_F(Stage19Bullets, ScaleBallsOnlyGrowOrOnlyShrinkToTheirTarget) {
    struct Case {
        int intParam;
        double scale, target, rate;
        int frames;
        double after;
    };
    const Case cases[] = {
        {0, 0.0, 1.0, 0.1, 5, 0.5},    {0, 0.95, 1.0, 0.1, 1, 1.0},  // stops at the target
        {0, 2.0, 1.0, 0.1, 3, 2.0},                                  // a target below: it keeps its size
        {1, 1.0, 0.16, 0.03, 2, 0.94}, {1, 0.17, 0.16, 0.03, 1, 0.16},
        {1, 0.5, 1.0, 0.03, 3, 0.5},  // a target above: it keeps its size
    };
    for (const Case& c : cases) {
        shotManager.clear();
        const int i = add("SCALE", 200.0, 200.0, 1.5, 0.0, c.intParam);
        bullet(i).scale = c.scale;
        bullet(i).speedLimit = c.target;
        bullet(i).acceleration = c.rate;
        runBullet(bullet(i), c.frames);
        EXPECT_NEAR(bullet(i).scale, c.after, 1e-12) << c.intParam << " " << c.scale;
        EXPECT_DOUBLE_EQ(bullet(i).x, 200.0 + 1.5 * c.frames);  // the speed never changes
    }
}

TEST_F(Stage19Bullets, ScaleBallsLive600FramesInLap1And420InLap2) {
    for (const bool lap : {false, true}) {
        stageManager.lap2 = lap;
        shotManager.clear();
        const int i = add("SCALE", 200.0, 200.0, 0.0, 0.0);
        runBullet(bullet(i), lap ? 419 : 599);
        EXPECT_FALSE(bullet(i).dead);
        runBullet(bullet(i));
        EXPECT_TRUE(bullet(i).dead) << lap;
    }
}

TEST_F(Stage19Bullets, ReflectingScalesSpeedUpThenBounceRingingAtEveryWall) {
    const int i = add("REFLECT", 200.0, 200.0, 0.0, 0.0);
    runBullet(bullet(i), 21);
    EXPECT_NEAR(bullet(i).speed, 0.6, 1e-9);  // lap 1: once past 0.6 it stops speeding up
    runBullet(bullet(i), 10);
    EXPECT_NEAR(bullet(i).speed, 0.6, 1e-9);
    // Across a corner: mirrored in x and in y in the same frame, two bells.
    shotManager.clear();
    const int c = add("REFLECT", 30.0, 10.0, 0.0, 225.0);
    bullet(c).frame = 200;
    const int bells = sounds("BELL");
    runBullet(bullet(c));
    EXPECT_DOUBLE_EQ(bullet(c).x, 34.0);
    EXPECT_DOUBLE_EQ(bullet(c).y, 22.0);
    EXPECT_NEAR(bullet(c).angle, kTwoPi - (kPi - 225.0 * kDegToRad), 1e-12);
    EXPECT_EQ(sounds("BELL"), bells + 2);
}

TEST_F(Stage19Bullets, LoopingScalesDriftUpAndSidewaysAndWrapAround) {
    const int left = add("LOOP", 1.0, -15.9, 0.0, 0.0, 0);
    const int right = add("LOOP", 447.9, 300.0, 0.0, 0.0, 1);
    bulletPass();
    EXPECT_DOUBLE_EQ(bullet(left).x, 0.7);
    EXPECT_EQ(bullet(left).y, 496.0);  // -16.2 wraps to the bottom
    EXPECT_EQ(bullet(right).x, 0.0);   // 448.2 wraps to the left edge
    EXPECT_DOUBLE_EQ(bullet(right).y, 299.7);
    bullet(left).x = 0.1;
    bulletPass();
    EXPECT_EQ(bullet(left).x, 448.0);
}

TEST_F(Stage19Bullets, PulsesRest60FramesEachTimeTheyStop) {
    const int i = add("WAVE", 200.0, 0.0, 0.0, 90.0);
    bullet(i).speedLimit = 2.0;
    bullet(i).acceleration = 0.5;
    runBullet(bullet(i), 4);  // 0.5, 1.0, 1.5, 2.0
    EXPECT_DOUBLE_EQ(bullet(i).speed, 2.0);
    runBullet(bullet(i));  // at the limit: it turns to slowing
    EXPECT_EQ(bullet(i).acceleration, -0.5);
    runBullet(bullet(i), 4);  // 1.5, 1.0, 0.5, 0
    EXPECT_EQ(bullet(i).speed, 0.0);
    runBullet(bullet(i));  // stopped: rests
    EXPECT_EQ(bullet(i).work[1], 1.0);
    EXPECT_EQ(bullet(i).acceleration, 0.5);
    const double y = bullet(i).y;
    runBullet(bullet(i), 60);
    EXPECT_EQ(bullet(i).y, y);
    EXPECT_EQ(bullet(i).work[1], 0.0);
    runBullet(bullet(i));
    EXPECT_GT(bullet(i).y, y);  // off again, the same way
}

TEST_F(Stage19Bullets, GlassShardsSlowDownTurnOnThePlayerOnceAndSpeedOff) {
    playerManager.x = 200.0;
    playerManager.y = 400.0;
    const int i = add("TUIBI", 200.0, 100.0, 0.3, 0.0);
    bullet(i).speedLimit = 0.0;
    bullet(i).acceleration = -0.2;
    runBullet(bullet(i));  // still faster than its limit
    EXPECT_NEAR(bullet(i).speed, 0.1, 1e-12);
    runBullet(bullet(i));
    runBullet(bullet(i));  // below the limit: aimed once
    EXPECT_EQ(bullet(i).work[0], 1.0);
    EXPECT_NEAR(bullet(i).angle, 90.0 * kDegToRad, 1e-6);
    EXPECT_EQ(bullet(i).speedLimit, 4.0);
    EXPECT_EQ(bullet(i).acceleration, 0.05);
    playerManager.x = 0.0;
    runBullet(bullet(i), 100);
    EXPECT_NEAR(bullet(i).angle, 90.0 * kDegToRad, 1e-6);  // it never turns again
    EXPECT_LE(bullet(i).speed, 4.0 + 0.05 + 1e-9);
    bullet(i).y = 663.0;
    runBullet(bullet(i));
    EXPECT_TRUE(bullet(i).dead);
}

TEST_F(Stage19Bullets, TheLorryBlastStandsThenShrinksAwayAt240) {
    const int i = add("BOMB", 200.0, 200.0, 0.0, 0.0);
    runBullet(bullet(i), 225);
    EXPECT_EQ(bullet(i).scale, 1.0);
    runBullet(bullet(i), 13);
    EXPECT_NEAR(bullet(i).scale, 1.0 - 13 * 0.066, 1e-9);
    EXPECT_FALSE(bullet(i).dead);
    runBullet(bullet(i));
    EXPECT_TRUE(bullet(i).dead);
    EXPECT_EQ(bullet(i).x, 200.0);
}

TEST_F(Stage19Bullets, BarrierBulletsWaitForTheBellAndKeepItOnceTaken) {
    const int stop = add("KEKKAISTOP", 200.0, 200.0, 1.0, 0.0, 3);
    const int still = add("KEKKAISTOP", 100.0, 100.0, 1.0, 0.0, 0);
    const int creep = add("KEKKAIACC", 300.0, 300.0, 0.2, 0.0, -100);
    for (int i : {stop, still, creep}) {
        bullet(i).speedLimit = 2.0;
        bullet(i).acceleration = 0.5;
    }
    bulletPass();
    bulletPass();
    bulletPass();
    EXPECT_DOUBLE_EQ(bullet(stop).x, 202.0);  // frames 1 and 2, then it stands
    EXPECT_EQ(bullet(stop).speed, 0.0);
    EXPECT_EQ(bullet(still).x, 100.0);           // intParam 0: stopped on its first frame
    EXPECT_NEAR(bullet(creep).x, 300.1, 1e-12);  // slows by 0.1 to a stop
    bulletPass();
    EXPECT_EQ(bullet(creep).speed, 0.0);
    // The bell: each takes it and accelerates from its next frame, and keeps going when the flag drops.
    bossManager.work[stage19::kBellFlag] = 1.0;
    bulletPass();
    EXPECT_EQ(bullet(stop).work[0], 1.0);
    EXPECT_EQ(bullet(creep).work[0], 1.0);
    bossManager.work[stage19::kBellFlag] = 0.0;
    bulletPass();
    EXPECT_DOUBLE_EQ(bullet(stop).speed, 0.5);
    EXPECT_DOUBLE_EQ(bullet(stop).x, 202.5);
    EXPECT_DOUBLE_EQ(bullet(creep).speed, 0.5);
    // One made after the bell takes it on its first frame.
    bossManager.work[stage19::kBellFlag] = 1.0;
    const int late = add("KEKKAISTOP", 50.0, 50.0, 1.0, 0.0, 10);
    runBullet(bullet(late));
    EXPECT_EQ(bullet(late).work[0], 1.0);
}

}  // namespace
