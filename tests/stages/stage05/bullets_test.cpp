// Stage type 5's bullet kinds at their edge numbers: the knives' split and single bounce, the gunner shot's
// edge burst in lap 2, the curtain pulse and its removal below the field, the bubbles' pops at the water
// line and at the line the dive depth moves, and the big bubbles' spiral.
#include <algorithm>
#include <cmath>
#include <string>

#include "stage05_fixture.h"

namespace {

class Stage05Bullets : public Stage05Test {
  protected:
    static BulletParams of(const char* kind, double x, double y, double angleDegrees, double speed) {
        BulletParams p;
        p.kind = kind;
        p.x = x;
        p.y = y;
        p.angle = angleDegrees;
        p.speed = speed;
        p.scale = 0.0;
        return p;
    }
    // One bullet pass of the gameplay update (behaviour, then the common tests and removal).
    static void pass() { shotManager.updateBullets(); }
};

TEST_F(Stage05Bullets, KnivesSplitAtAgeThirtyOnlyInsideTheField) {
    struct Case {
        bool lap2;
        double x, y;
        int children;
        double firstTurn;  // degrees from the parent's angle
    };
    const Case cases[] = {
        {false, 200, 200, 2, 90}, {true, 200, 200, 4, 45},  {false, 32, 16, 2, 90},  // edges count as inside
        {false, 31.9, 200, 0, 0}, {true, 200, 464.5, 0, 0},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        playerManager.setHittable(false);
        const int i = addBullet(of("RKNIFEP", c.x, c.y, 30, 0));
        bullet(i).frame = 30;
        stage05::bulletUpdate(bullet(i));
        const std::string what = std::to_string(c.lap2) + " " + std::to_string(c.x);
        ASSERT_EQ(shotManager.liveBullets, 1 + c.children) << what;
        EXPECT_EQ(bullet(i).frame, 31) << what;
        if (c.children == 0) continue;
        const Bullet& k = bullet(1);
        EXPECT_EQ(k.kind, "RKNIFEC") << what;
        EXPECT_EQ(k.colour, 7) << what;
        EXPECT_EQ(k.speed, c.lap2 ? 2.5 : 2.125) << what;
        EXPECT_NEAR(k.angle / kDegToRad, 30 + c.firstTurn, 1e-5) << what;
        EXPECT_NEAR((bullet(2).angle - k.angle) / kDegToRad, c.lap2 ? 90 : 180, 1e-9) << what;
        EXPECT_EQ(k.x, c.x) << what;  // split where the parent stood before it moved
    }
    // Any other age: no split.
    startQuiet();
    const int i = addBullet(of("RKNIFEP", 200, 200, 0, 1));
    bullet(i).frame = 29;
    stage05::bulletUpdate(bullet(i));
    EXPECT_EQ(shotManager.liveBullets, 1);
    bullet(i).frame = 31;
    stage05::bulletUpdate(bullet(i));
    EXPECT_EQ(shotManager.liveBullets, 1);
}

TEST_F(Stage05Bullets, KnivesBounceOnceAndACornerCountsTwice) {
    h->registerImages({"KNIFEDB"});
    startQuiet();
    ASSERT_NE(pictureManager.getHandle("KNIFEDB"), 0);
    struct Case {
        double x, y;
        double angleDeg;
        double ex, ey;  // position after the bounce, before the move
        double eAngleDeg;
        double bounces;
    };
    const Case cases[] = {
        {30, 200, 180, 34, 200, 0, 1},    {420, 200, 0, 412, 200, 180, 1}, {200, 10, 270, 200, 22, 90, 1},
        {200, 470, 90, 200, 458, 270, 1}, {28, 12, 225, 36, 20, 45, 2},
    };
    for (const Case& c : cases) {
        shotManager.clear();
        const int i = addBullet(of("RKNIFEC", c.x, c.y, c.angleDeg, 0));
        Bullet& b = bullet(i);
        stage05::bulletUpdate(b);
        EXPECT_EQ(b.x, c.ex);
        EXPECT_EQ(b.y, c.ey);
        EXPECT_NEAR(std::remainder(b.angle / kDegToRad - c.eAngleDeg, 360.0), 0.0, 1e-4);
        EXPECT_EQ(b.work[0], c.bounces);
        EXPECT_EQ(b.image, pictureManager.getHandle("KNIFEDB"));
        // Bounced once: it flies on through the next wall.
        b.x = 500;
        b.y = 500;
        stage05::bulletUpdate(b);
        EXPECT_EQ(b.x, 500.0);
        EXPECT_EQ(b.work[0], c.bounces);
    }
}

TEST_F(Stage05Bullets, GunShotsLeaveTheBoxAndBurstOnlyInLapTwo) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        playerManager.x = 224;
        playerManager.y = 400;
        // Inside the wider box (edges included) it only flies.
        const int i = addBullet(of("GUN", 438, 486, 0, 3.5));
        stage05::bulletUpdate(bullet(i));
        EXPECT_FALSE(bullet(i).dead);
        EXPECT_EQ(bullet(i).x, 441.5);
        EXPECT_EQ(shotManager.liveBullets, 1);
        // Outside: gone, still moving this frame; in lap 2 five aimed fans of five first.
        stage05::bulletUpdate(bullet(i));
        EXPECT_TRUE(bullet(i).dead);
        EXPECT_EQ(bullet(i).x, 445.0);
        ASSERT_EQ(shotManager.liveBullets, lap2 ? 26 : 1);
        if (!lap2) continue;
        const double aim = std::atan2(400 - 486.0, 224 - 441.5) * kRadToDeg;
        for (int f = 0; f < 5; ++f) {
            const Bullet& first = bullet(1 + 5 * f);
            EXPECT_EQ(first.kind, "NORMAL");
            EXPECT_EQ(first.colour, 0);
            EXPECT_EQ(first.speed, 4 - 0.6 * f);
            EXPECT_EQ(first.angle, (aim - 60) * kDegToRad);
            EXPECT_EQ(bullet(5 + 5 * f).angle, (aim - 60 + 4 * 30) * kDegToRad);
        }
    }
}

TEST_F(Stage05Bullets, CurtainBulletsWaitThenPulse) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        BulletParams p = of("WAVE", 100, 100, 90, 0);
        p.intParam = 150;
        p.speedLimit = 1.5;
        p.acceleration = 0.05;
        const int i = addBullet(p);
        Bullet& b = bullet(i);
        for (int n = 0; n < 150; ++n) stage05::bulletUpdate(b);
        EXPECT_EQ(b.y, 100.0);  // waited its 150 frames
        // Up to the limit, then back down to a stop, moving all the while.
        int moving = 0;
        double top = 0.0;
        while (b.work[1] == 0 && moving < 1000) {
            stage05::bulletUpdate(b);
            top = std::max(top, b.speed);
            ++moving;
        }
        EXPECT_GE(top, 1.5);
        EXPECT_LT(top, 1.5 + 0.05);
        EXPECT_GT(moving, 60);
        EXPECT_LT(moving, 64);
        EXPECT_GT(b.y, 100.0 + 40);
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_GT(b.acceleration, 0.0);
        int resting = 0;
        while (b.work[1] == 1 && resting < 1000) {
            stage05::bulletUpdate(b);
            ++resting;
        }
        EXPECT_EQ(resting, lap2 ? 150 : 240);
        // "WAVE2" rests 55 frames (lap 2: 10) and is never removed below the field.
        const int j = addBullet(of("WAVE2", 100, 500, 90, 0));
        Bullet& r = bullet(j);
        r.work[1] = 1;
        int rest2 = 0;
        while (r.work[1] == 1 && rest2 < 1000) {
            stage05::bulletUpdate(r);
            ++rest2;
        }
        EXPECT_EQ(rest2, lap2 ? 10 : 55);
        EXPECT_FALSE(r.dead);
    }
    // A curtain bullet made below y 480 goes on its first update.
    startQuiet();
    const int k = addBullet(of("WAVE", 100, 496, 90, 0));
    stage05::bulletUpdate(bullet(k));
    EXPECT_TRUE(bullet(k).dead);
}

TEST_F(Stage05Bullets, BubblesPopAtTheirLines) {
    struct Case {
        const char* kind;
        double depth;
        double y;
        bool pops;
        const char* child;
    };
    const Case cases[] = {
        {"KIHOUDAN", 0, 128, true, "NORMAL"},         {"KIHOUDAN", 0, 128.5, false, nullptr},
        {"KIHOUDANOD", 0, 240, true, "NORMALOD"},     {"KIHOUDANOD", 0, 240.5, false, nullptr},
        {"KIHOUDANOD", 1060, -820, true, "NORMALOD"}, {"KIHOUDANOD", 1060, -819.5, false, nullptr},
    };
    for (const Case& c : cases) {
        startQuiet();
        bossManager.work[stage05::kDepthWork] = c.depth;
        seedRandom(7);
        const int draw = randomInt(180);
        seedRandom(7);
        const int i = addBullet(of(c.kind, 200, c.y, 270, 1));
        stage05::bulletUpdate(bullet(i));
        const std::string what = std::string(c.kind) + " " + std::to_string(c.y);
        EXPECT_EQ(bullet(i).dead, c.pops) << what;
        EXPECT_NEAR(bullet(i).y, c.y - 1, 1e-12) << what;  // it still moves
        ASSERT_EQ(shotManager.liveBullets, c.pops ? 2 : 1) << what;
        if (!c.pops) continue;
        const Bullet& f = bullet(1);
        EXPECT_EQ(f.kind, c.child) << what;
        EXPECT_EQ(f.speed, 1.0) << what;
        EXPECT_EQ(f.angle, (180 + draw) * kDegToRad) << what;
        EXPECT_EQ(f.killOffscreen, std::string(c.child) == "NORMAL") << what;
        EXPECT_EQ(f.y, c.y) << what;
    }
    // Fragments of the deep bubbles die above the top line moved by the depth; the bubbles too.
    for (double depth : {0.0, 1060.0}) {
        startQuiet();
        bossManager.work[stage05::kDepthWork] = depth;
        const int a = addBullet(of("NORMALOD", 200, 16 - depth, 270, 0.5));
        const int b = addBullet(of("NORMALOD", 200, 16.5 - depth, 270, 0.25));
        stage05::bulletUpdate(bullet(a));
        stage05::bulletUpdate(bullet(b));
        EXPECT_TRUE(bullet(a).dead) << depth;
        EXPECT_FALSE(bullet(b).dead) << depth;
    }
}

TEST_F(Stage05Bullets, BubblesBounceOffTheSideWalls) {
    startQuiet();
    const int i = addBullet(of("KIHOUDAN", 30, 300, 225, 0));
    stage05::bulletUpdate(bullet(i));
    EXPECT_EQ(bullet(i).x, 34.0);
    EXPECT_NEAR(bullet(i).angle, kPi - 225 * kDegToRad, 1e-15);
    // Without limit.
    bullet(i).x = 420;
    stage05::bulletUpdate(bullet(i));
    EXPECT_EQ(bullet(i).x, 412.0);
}

TEST_F(Stage05Bullets, BigBubblesWindOutAroundTheCentre) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        const int i = addBullet(of("BIGKIHOU", 224, 136, 90, 0));
        Bullet& b = bullet(i);
        int steps = 0;
        while (b.work[0] <= 150 && steps < 1000) {
            stage05::bulletUpdate(b);
            ++steps;
        }
        EXPECT_EQ(steps, 201);  // 0.75 a frame until the radius passes 150: the last step from exactly 150
        EXPECT_EQ(b.work[0], 150.75);
        const double r = b.work[0];
        stage05::bulletUpdate(b);
        const double a = lap2 ? b.angle + 202 * 0.5 * kDegToRad : b.angle - 202 * 0.5 * kDegToRad;
        EXPECT_EQ(b.x, 224 + std::cos(a) * r);
        EXPECT_EQ(b.y, 240 + std::sin(a) * r);
        EXPECT_EQ(b.work[0], 150.75);
        EXPECT_EQ(b.angle, 90 * kDegToRad);
    }
}

}  // namespace
