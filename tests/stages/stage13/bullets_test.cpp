// Stage type 13's bullet kinds on single records: the arrows that turn back and out again with their
// pictures, the turn-over glide to the mirrored point, the wrapping kinds and their counts, the fireworks and
// their falling sparks, and the bullets with a lifetime.
#include <cmath>

#include "fixture.h"

namespace {

class Stage13Bullets : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        h->registerImages({"HANTENR", "HANTENB", "KOMEDANR", "KOMEDANB", "YADANR", "YADANPU", "YADANB",
                           "YADANG", "YADANY", "KOUDANR", "SYOUDANR", "TYUUDANR", "OODAMAO", "DAENR"});
        startQuiet();
    }
    static BulletParams at(const char* kind, double x, double y, double speed, double angle,
                           int intParam = 0) {
        BulletParams p = stage::shot("DAENR", 0, x, y);
        p.kind = kind;
        p.speed = speed;
        p.angle = angle;
        p.intParam = intParam;
        return p;
    }
};

TEST_F(Stage13Bullets, ArrowsTurnBackAtTheirParameterAndOutAgainAtTwiceIt) {
    for (const char* key : {"HANTENR", "HANTENB"}) {
        const bool red = std::string(key) == "HANTENR";
        BulletParams p = stage::shot(key, red ? 0 : 5, 224, 240);
        p.kind = "REVERSE";
        p.intParam = 45;
        p.speed = 3.0;
        p.speedLimit = 0.5;
        p.acceleration = -0.05;
        Bullet& b = bullet(addBullet(p));
        runBullet(b, 44);
        EXPECT_EQ(b.image, pictureManager.getHandle(key));
        EXPECT_EQ(b.acceleration, -0.05);
        runBullet(b);  // its 45th update
        EXPECT_EQ(b.image, pictureManager.getHandle(red ? "KOMEDANR" : "KOMEDANB"));
        EXPECT_EQ(b.acceleration, 0.05);
        EXPECT_EQ(b.speedLimit, 3.0);
        EXPECT_TRUE(b.fadingIn);
        runBullet(b, 45);  // its 90th
        EXPECT_EQ(b.image, pictureManager.getHandle(key));
        EXPECT_EQ(b.acceleration, -0.05);
        EXPECT_EQ(b.speedLimit, 0.5);
        EXPECT_EQ(b.colour, red ? 0 : 5);  // the colour stays
    }
}

TEST_F(Stage13Bullets, TurnOverGlidesToTheMirroredPointInNinetyUpdates) {
    Bullet& b = bullet(addBullet(at("HANTEN", 100, 60, 2.0, 0.0)));
    const double angle = b.angle;
    bossManager.work[0] = 1.0;
    runBullet(b, 90);
    EXPECT_NEAR(b.x, 348.0, 1e-9);
    EXPECT_NEAR(b.y, 420.0, 1e-9);
    EXPECT_NEAR(b.angle - angle, kPi, 1e-6);
    EXPECT_FALSE(b.grazeable);
    EXPECT_EQ(b.blendValue, 160);
    EXPECT_EQ(b.frame, 1);  // no age while it glides
    // A longer turn-over carries it past the point by the same step.
    runBullet(b);
    EXPECT_GT(b.x, 348.0);

    // Back to flight: grazeable again, moving by its own speed (step, then speed).
    bossManager.work[0] = 0.0;
    const double x = b.x, y = b.y;
    runBullet(b);
    EXPECT_TRUE(b.grazeable);
    EXPECT_EQ(b.blendValue, 254);
    EXPECT_EQ(b.work[0], 0.0);
    EXPECT_NEAR(std::hypot(b.x - x, b.y - y), 2.0, 1e-9);
    // A new turn-over takes a new target from where it is.
    bossManager.work[0] = 1.0;
    const double x0 = b.x, y0 = b.y;
    runBullet(b, 90);
    EXPECT_NEAR(b.x, 448 - x0, 1e-9);
    EXPECT_NEAR(b.y, 480 - y0, 1e-9);
}

TEST_F(Stage13Bullets, TurnOverBulletsWithALifetimeEndAtAge540AndOthersNever) {
    bossManager.work[0] = 0.0;
    Bullet& lasting = bullet(addBullet(at("HANTEN", 224, 240, 0.0, 0.0, 180)));
    Bullet& endless = bullet(addBullet(at("HANTEN", 224, 240, 0.0, 0.0, 0)));
    runBullet(lasting, 539);
    EXPECT_FALSE(lasting.dead);
    runBullet(lasting);
    EXPECT_TRUE(lasting.dead);
    runBullet(endless, 1000);
    EXPECT_FALSE(endless.dead);
}

TEST_F(Stage13Bullets, LoopingBulletsWrapSidewaysForEverAndFromTheTopIntParamTimes) {
    Bullet& left = bullet(addBullet(at("LOOP", 15, 200, 0.0, 0.0, 1)));
    runBullet(left);
    EXPECT_EQ(left.x, 432.0);
    Bullet& up = bullet(addBullet(at("LOOP", 200, -1, 0.0, 0.0, 1)));
    runBullet(up);
    EXPECT_EQ(up.y, 480.0);
    up.y = -1;
    runBullet(up);
    EXPECT_EQ(up.y, -1.0);  // its one wrap from the top is spent
    Bullet& never = bullet(addBullet(at("LOOP", 200, -1, 0.0, 0.0, 0)));
    runBullet(never);
    EXPECT_EQ(never.y, -1.0);

    // "LOOPAM" wraps inside the field, once from the top, and shows a fresh fade-in.
    Bullet& once = bullet(addBullet(at("LOOPAM", 440, -1, 0.0, 0.0, 1)));
    once.fadingIn = false;
    runBullet(once);
    EXPECT_EQ(once.x, 48.0);
    EXPECT_EQ(once.y, 448.0);
    EXPECT_TRUE(once.fadingIn);
}

TEST_F(Stage13Bullets, WrappingArrowsChangeColourWithEachOfTheirFiveWraps) {
    BulletParams p = at("LOOPAB", 10, 200, 0.5, 180.0);
    p.image = pictureManager.getHandle("YADANR");
    Bullet& b = bullet(addBullet(p));
    const char* keys[] = {"YADANPU", "YADANB", "YADANG", "YADANY", "YADANY"};
    const int colours[] = {7, 5, 3, 2, 2};
    for (int n = 0; n < 5; ++n) {
        b.x = 10;
        runBullet(b);
        EXPECT_EQ(b.image, pictureManager.getHandle(keys[n])) << n;
        EXPECT_EQ(b.colour, colours[n]) << n;
        EXPECT_DOUBLE_EQ(b.speed, 0.5 + 0.5 * (n + 1)) << n;
    }
    b.x = 10;
    runBullet(b);
    EXPECT_LT(b.x, 10.0);  // after five wraps it leaves

    // Two edges in one update count two wraps: the picture of the larger count.
    Bullet& corner = bullet(addBullet(p));
    corner.x = 10;
    corner.y = -1;
    runBullet(corner);
    EXPECT_EQ(corner.work[0], 2.0);
    EXPECT_EQ(corner.image, pictureManager.getHandle("YADANB"));
}

TEST_F(Stage13Bullets, FireworksBurstAtTheirFuseIntoFallingSparks) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        BulletParams p = at("FIREWORKS", 224, 300, 3.0, 270.0, 3);
        addBullet(p);
        bulletPass();
        bulletPass();
        EXPECT_EQ(countKind("GRAVITY"), 0);
        bulletPass();
        EXPECT_EQ(countKind("GRAVITY"), lap2 ? 23 : 19);
        EXPECT_EQ(countKind("FIREWORKS"), 1);  // the shell flies on
        for (const Bullet& s : bulletsOf("GRAVITY")) EXPECT_FALSE(s.killOffscreen);
    }
    // A fuse already passed never bursts.
    shotManager.clear();
    Bullet& dud = bullet(addBullet(at("FIREWORKS", 224, 300, 0.0, 270.0, 0)));
    runBullet(dud, 10);
    EXPECT_EQ(countKind("GRAVITY"), 0);

    // A spark falls by a pull growing 0.0125 a frame and is gone below 560.
    BulletParams s = at("GRAVITY", 224, 500, 0.0, 0.0);
    Bullet& spark = bullet(addBullet(s));
    runBullet(spark, 3);
    EXPECT_DOUBLE_EQ(spark.y, 500 + 0.0 + 0.0125 + 0.025);
    while (!spark.dead && spark.y < 600) runBullet(spark);
    EXPECT_TRUE(spark.dead);
    EXPECT_GT(spark.y, 560.0);
}

TEST_F(Stage13Bullets, BulletsWithALifetimeLiveIntParamUpdates) {
    Bullet& one = bullet(addBullet(at("NOOUT", 100, 100, 1.0, 0.0, 1)));
    runBullet(one);
    EXPECT_TRUE(one.dead);
    EXPECT_EQ(one.x, 101.0);
    Bullet& endless = bullet(addBullet(at("NOOUT", 100, 100, 0.0, 0.0, 0)));
    runBullet(endless, 100);
    EXPECT_FALSE(endless.dead);
}

}  // namespace
