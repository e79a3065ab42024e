// The bullet kinds of stage type 2, one record at a time: delays, the whirlpool's spiral, the water that
// drains away, the anchors' rain, walls and return, and the waves that run along a wall.
#include <cmath>

#include "core/effect.h"
#include "frame/random.h"
#include "stages/stage02/fixture.h"

namespace {

constexpr double kDeg = 0.01745329238474369;

class Stage02BulletTest : public Stage02Test {
  protected:
    void SetUp() override {
        Stage02Test::SetUp();
        start();
        bossOnStage("BOSS", 0);  // a boss that runs no phase: its work values are free for the tests
        bossManager.x = 224;
        bossManager.y = 240;
        shotManager.clear();
    }
    static Bullet make(const char* kind, double x, double y) {
        Bullet b;
        b.kind = kind;
        b.x = x;
        b.y = y;
        return b;
    }
    // Bullets the behaviour added to the pool (the record under test is not in it).
    static int added() { return shotManager.liveBullets; }
    // Number of random draws that `run` makes.
    static int drawsOf(void (*run)()) {
        seedRandom(99);
        run();
        const int next = randomInt(1 << 30);
        seedRandom(99);
        for (int n = 0; n < 1000; ++n) {
            if (randomInt(1 << 30) == next) return n;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Stage02BulletTest, DelayedKindsStartOnTheirFrame) {
    struct Case {
        const char* kind;
        int intParam;
        double angularVelocityDeg;
        int firstChangeCall;  // the call on which the speed (FLOWER: the position) first changes
    };
    const Case cases[] = {
        {"FLOWER", 0, 0, 241},
        {"FLOWER", 200, 0, 41},
        {"WSHOT", 0, 30, 31},  // the degrees read back a hair above 30: the step comes on the 31st frame
        {"WSHOT", 0, 20, 21},
    };
    for (const Case& c : cases) {
        Bullet b = make(c.kind, 200, 200);
        b.intParam = c.intParam;
        b.angularVelocity = c.angularVelocityDeg * kDeg;
        b.angle = 90 * kDeg;
        b.speed = c.kind[0] == 'W' ? 8.0 : 0.0;
        b.speedLimit = 1.0;
        b.acceleration = c.kind[0] == 'W' ? -0.25 : 0.025;
        int changedAt = 0;
        for (int call = 1; call <= 400 && changedAt == 0; ++call) {
            const double speed = b.speed, y = b.y;
            stage02::bulletUpdate(b);
            const bool changed = c.kind[0] == 'W' ? b.speed != speed : b.y != y;
            if (changed) changedAt = call;
        }
        EXPECT_EQ(changedAt, c.firstChangeCall) << c.kind << " " << c.intParam << " " << c.angularVelocityDeg;
    }
}

TEST_F(Stage02BulletTest, WhirlpoolDropsSpiralInAndVanishAtTheCentre) {
    for (const bool lap2 : {false, true}) {
        stageManager.lap2 = lap2;
        Bullet b = make("UZU", 0, 0);
        b.intParam = 200;
        b.angularVelocity = 1.0 * kDeg;
        b.scaled = true;
        b.scale = 3.0;
        int deadAt = 0;
        for (int call = 1; call <= 400 && !b.dead; ++call) {
            stage02::bulletUpdate(b);
            if (call == 1) {
                // The position is set, not stepped: on the ring of radius 200 about (224, 240).
                EXPECT_NEAR(std::hypot(b.x - 224, b.y - 240), 200.0, 1e-9);
            }
            if (b.dead) deadAt = call;
        }
        EXPECT_GT(deadAt, 0);
        EXPECT_LE(deadAt, lap2 ? 76 : 150) << "lap2 " << lap2;
        EXPECT_LE(b.scale, 3.0 - 0.0083);
    }
    // A kind turned by the boss follows boss work[4] (degrees per frame) and spirals in at 2.5 a frame.
    Bullet o = make("UZUO", 0, 0);
    o.intParam = 400;
    bossManager.work[4] = 10.0;
    stage02::bulletUpdate(o);
    stage02::bulletUpdate(o);
    EXPECT_NEAR(o.angle, 20.0 * kDeg, 1e-12);
    EXPECT_EQ(o.work[0], 5.0);
}

TEST_F(Stage02BulletTest, WaterRunsAlongTheLevelAndDrainsAtTheSides) {
    bossManager.work[0] = 300;  // the water level
    struct Case {
        double x, turnLimit, angle;
    };
    // Toward the middle with a non-negative turn limit, toward the nearer side with a negative one.
    const Case cases[] = {{100, 0, 0.0}, {100, -1, kPi}, {300, 0, kPi}, {300, -1, 0.0}};
    for (const Case& c : cases) {
        Bullet b = make("WATER", c.x, 310);
        b.turnLimit = c.turnLimit;
        bossManager.work[1] = 0;
        stage02::bulletUpdate(b);
        EXPECT_EQ(b.angle, c.angle) << c.x << " " << c.turnLimit;
        EXPECT_EQ(bossManager.work[1], 1.0);  // one more drop reached the level
        stage02::bulletUpdate(b);
        EXPECT_EQ(bossManager.work[1], 1.0);  // counted once
    }
    // With the drain on, a drop past x 432 lowers the count in play once and is gone the same frame.
    bossManager.work[3] = 1.0;
    bossManager.work[2] = 40;
    Bullet d = make("WATER", 433, 400);
    d.work[1] = 1.0;
    stage02::bulletUpdate(d);
    EXPECT_TRUE(d.dead);
    EXPECT_EQ(bossManager.work[2], 39.0);
}

TEST_F(Stage02BulletTest, RainingAnchorRainsByTheEdgeItCrosses) {
    struct Case {
        double x, y;
        int bullets;
        int draws;
    };
    const Case cases[] = {{200, 15, 13, 26}, {200, 465, 50, 100}, {31, 200, 0, 0}, {417, 200, 0, 0}};
    for (const Case& c : cases) {
        static Case current;
        current = c;
        shotManager.clear();
        const int draws = drawsOf([] {
            Bullet a = make("ANCHOR2", current.x, current.y);
            a.frame = 5;  // still standing: only the edge test runs
            stage02::bulletUpdate(a);
            stage02::bulletUpdate(a);  // a second frame outside rains nothing more
        });
        EXPECT_EQ(draws, c.draws) << c.x << "," << c.y;
        EXPECT_EQ(added(), c.bullets) << c.x << "," << c.y;
    }
    // The top rain falls from y 0 inside the field.
    shotManager.clear();
    Bullet a = make("ANCHOR2", 200, 10);
    stage02::bulletUpdate(a);
    for (const Bullet& r : shotManager.bullets) {
        EXPECT_EQ(r.y, 0.0);
        EXPECT_GE(r.x, 32.0);
        EXPECT_LE(r.x, 416.0);
        EXPECT_EQ(r.kind, "NORMAL");
    }
}

TEST_F(Stage02BulletTest, AnchorLiesAtTheEdgeThenDriftsAndEnds) {
    Bullet a = make("ANCHOR", 200, 10);
    a.frame = 5;
    a.angle = 90 * kDeg;
    int calls = 0;
    while (!a.dead && calls < 1000) {
        stage02::bulletUpdate(a);
        ++calls;
    }
    // 121 frames still, then 181 frames of drift, dead on the last.
    EXPECT_EQ(calls, 121 + 181);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage02BulletTest, ChainedAnchorRaisesAWaveAtTheWallAndComesBackToTheBoss) {
    Bullet a = make("CAnchor", 224, 240);  // thrown from the boss, upward (tail first: angle 90 moves it up)
    a.angle = 90 * kDeg;
    a.acceleration = 0.1;
    a.speedLimit = 4.0;
    a.frame = 31;
    int calls = 0;
    bool waved = false;
    while (!a.dead && calls < 2000) {
        const int before = shotManager.liveBullets;
        stage02::bulletUpdate(a);
        ++calls;
        if (!waved && a.work[0] == 1.0) {
            waved = true;
            // The wave of the top wall: ten bullets at x - 50 and x + 50 on y 0, pointing into the wall.
            int wave = 0;
            for (int i = before; i < shotManager.liveBullets; ++i) {
                const Bullet& w = shotManager.bullets[i];
                if (w.kind != "AncWave") continue;
                ++wave;
                EXPECT_EQ(w.y, 0.0);
                EXPECT_NEAR(w.angle, 270 * kDeg, 1e-12);
                EXPECT_TRUE(w.uncancellable);
                EXPECT_EQ(w.intParam, w.x < a.x ? 2 : 3);
            }
            EXPECT_EQ(wave, 10);
        }
    }
    EXPECT_TRUE(waved);
    ASSERT_TRUE(a.dead) << "the anchor never came back";
    EXPECT_EQ(a.work[1], 1.0);  // turned once, at 150 frames by the wall
    // Back at the boss: a fan of four drops 90 degrees apart.
    int fan = 0;
    for (const Bullet& b : shotManager.bullets)
        if (b.kind == "NORMAL" && b.hitRadius == 5.0) ++fan;
    EXPECT_EQ(fan, 4);
}

TEST_F(Stage02BulletTest, ChainedAnchorInACornerTakesTheFirstWallInOrder) {
    Bullet a = make("CAnchor", 20, 10);  // beyond the left and the top wall
    a.frame = 5;
    stage02::bulletUpdate(a);
    int left = 0;
    for (const Bullet& b : shotManager.bullets)
        if (b.kind == "AncWave" && b.x == 16) ++left;
    EXPECT_EQ(left, 10);
}

TEST_F(Stage02BulletTest, WaveBulletsExtendTheWaveOnlyFromTheirFifthFrame) {
    struct Case {
        double x, y;
        int code;
        double speedLimit;
        int added;
    };
    const Case cases[] = {
        {16, 200, 0, 1.0, 5},  // one row up along the left wall
        {16, 200, 1, 1.0, 5},  // one row down
        {16, 30, 0, 1.0, 0},   // the next row would leave the wall's end
        {16, 200, 0, 0.0, 0},  // not a leading bullet
        {200, 0, 2, 1.0, 5},   // along the top wall to the left
        {200, 0, 7, 1.0, 0},   // an unknown code adds nothing
    };
    for (const Case& c : cases) {
        shotManager.clear();
        Bullet w = make("AncWave", c.x, c.y);
        w.intParam = c.code;
        w.speedLimit = c.speedLimit;
        w.frame = 5;
        w.speed = 1.5;
        w.acceleration = -0.06;
        w.angle = 180 * kDeg;
        stage02::bulletUpdate(w);
        EXPECT_EQ(added(), c.added) << c.x << "," << c.y << " code " << c.code;
        if (c.added == 5) {
            EXPECT_EQ(shotManager.bullets[0].speedLimit, 1.0);  // the new leader
            EXPECT_EQ(shotManager.bullets[1].speedLimit, 0.0);
            EXPECT_NEAR(shotManager.bullets[0].speed, 1.5 - 0.075, 1e-12);
        }
        stage02::bulletUpdate(w);  // frame 6: nothing more
        EXPECT_EQ(added(), c.added);
    }
}

TEST_F(Stage02BulletTest, AnchorsLeaveAfterimagesOnEveryThirdFrame) {
    Bullet a = make("ANCHOR", 200, 200);
    a.angle = 90 * kDeg;
    a.frame = 31;
    const int before = effectManager.count();
    for (int i = 0; i < 6; ++i) stage02::bulletUpdate(a);  // frames 31 to 36: 33 and 36 leave one
    EXPECT_EQ(effectManager.count() - before, 2);
    const Effect& e = effectManager.records().back();
    EXPECT_EQ(e.key, "ANCHOR");
    EXPECT_EQ(e.layer, 2);
    EXPECT_EQ(e.doubleParam, 270.0);  // the flight direction plus 180, in whole degrees
}

TEST_F(Stage02BulletTest, KindsAreComparedExactly) {
    for (const char* kind : {"anchor", "Normal", "CANCHOR", "uzu", "SOMETHING"}) {
        Bullet b = make(kind, 100, 100);
        b.speed = 3.0;
        b.frame = 40;
        stage02::bulletUpdate(b);
        EXPECT_EQ(b.x, 100.0) << kind;
        EXPECT_EQ(b.y, 100.0) << kind;
        EXPECT_EQ(b.frame, 40) << kind;
    }
}
