// Stage type 14's bullet kinds: a lethal touch ends the play at once (unless a bomb, a miss or invincibility
// is in progress), the trail bullets stand and only flash or click, the heads drop their trails, the
// stop-and-go kinds stop and go (the second away from a point at an angle in radians), the rope bounces once,
// and the partner's spiral bullets stand, fly out and fly back.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

class Stage14Bullets : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        h->registerImages({"KOMEDANR", "KOMEDANPU", "KOMEDANO", "SKULLR", "BULLETEFFECT", "KOORIDANR"});
        startQuiet();
    }
};

TEST_F(Stage14Bullets, LethalTouchEndsThePlayAtOnceUnlessTheShipIsProtected) {
    struct Case {
        const char* kind;
        bool bombing, invincible;
        bool ends;
    };
    for (const Case& c : {Case{"DEATH", false, false, true}, Case{"SPIDER1", false, false, true},
                          Case{"SPIDER2", false, false, true}, Case{"DEATH", true, false, false},
                          Case{"SPIDER1", false, true, false}, Case{"NORMAL", false, false, false}}) {
        SCOPED_TRACE(std::string(c.kind) + (c.bombing ? " bombing" : "") +
                     (c.invincible ? " invincible" : ""));
        pauseManager.stopped = false;
        statusManager.lives = 5;
        playerManager.bombing = c.bombing;
        playerManager.invincible = c.invincible;
        shotManager.clear();
        // Touching: hit radius 5 plus the player's, at 4 pixels.
        const int i =
            addBullet({.x = playerManager.x + 4, .y = playerManager.y, .hitRadius = 5, .kind = c.kind});
        runBullet(bullet(i));
        EXPECT_EQ(pauseManager.stopped, c.ends);
        EXPECT_EQ(statusManager.lives, 5);
    }
    playerManager.bombing = playerManager.invincible = false;
    pauseManager.stopped = false;
    // Just out of reach: (5 + r)^2 is not above the distance squared.
    const double reach = 5 + playerManager.hitRadius;
    const int i =
        addBullet({.x = playerManager.x + reach, .y = playerManager.y, .hitRadius = 5, .kind = "DEATH"});
    runBullet(bullet(i));
    EXPECT_FALSE(pauseManager.stopped);
}

TEST_F(Stage14Bullets, TimeBulletStandsThenFlashesOrClicksByItsNumbers) {
    struct Case {
        double speed, speedLimit;
        bool flash;
    };
    for (const Case& c : {Case{3, 8, true}, Case{2, 6, false}}) {
        shotManager.clear();
        effectManager.clear();
        const int i = addBullet({.intParam = 10,
                                 .x = 100,
                                 .y = 100,
                                 .speed = c.speed,
                                 .speedLimit = c.speedLimit,
                                 .angle = 45,
                                 .kind = "TIME"});
        for (int n = 0; n < 9; ++n) runBullet(bullet(i));
        EXPECT_FALSE(bullet(i).dead);
        EXPECT_EQ(bullet(i).x, 100.0);
        EXPECT_EQ(bullet(i).y, 100.0);
        runBullet(bullet(i));  // age 11 > 10
        EXPECT_TRUE(bullet(i).dead);
        EXPECT_EQ(hasEffect("BULLETEFFECT"), c.flash);
    }
}

TEST_F(Stage14Bullets, HeadsDropTrailsAndTurnAtRandom) {
    const int i = addBullet({.image = -1,
                             .intParam = 60,
                             .x = 200,
                             .y = 200,
                             .speed = 1.5,
                             .speedLimit = -1,
                             .angle = 0,
                             .kind = "NECK1"});
    for (int n = 0; n < 45; ++n) runBullet(bullet(i));
    // Drops at ages 3, 6, ..., 45: fifteen trails numbered by their count.
    const std::vector<Bullet> trails = bulletsOf("TIME");
    ASSERT_EQ(trails.size(), 15u);
    EXPECT_EQ(trails[0].speed, 0.0);  // the first head of a ring numbers its trails
    EXPECT_EQ(trails[1].speed, 1.0);
    EXPECT_EQ(trails[0].speedLimit, 3.0);  // the head's age at the drop
    EXPECT_EQ(trails[0].intParam, 75);
    EXPECT_EQ(trails[0].image, pictureManager.getHandle("KOMEDANR"));
    // At age 45 the head turned: at most 10/1000 radians a frame either way.
    EXPECT_LE(std::fabs(bullet(i).angularVelocity), 0.01);
    EXPECT_NEAR(bullet(i).x, 200 + 45 * 1.5, 1e-3);
}

TEST_F(Stage14Bullets, StopAndGoStandsUntilAge60) {
    const int i = addBullet({.x = 200,
                             .y = 200,
                             .speed = 4,
                             .speedLimit = 1,
                             .angle = 0,
                             .acceleration = -0.1,
                             .kind = "STOPANDGO"});
    int stoppedAt = -1;
    for (int n = 0; n < 200; ++n) {
        runBullet(bullet(i));
        if (stoppedAt < 0 && bullet(i).work[0] == 1) stoppedAt = n;
    }
    EXPECT_GT(stoppedAt, 0);
    EXPECT_EQ(bullet(i).work[0], 2);
    EXPECT_GT(bullet(i).speed, 1.0);  // sped up again, one step past its limit
    EXPECT_LT(bullet(i).speed, 1.1);
}

TEST_F(Stage14Bullets, StopAndGoAwayTakesItsIntParamAsRadians) {
    bossManager.x = 224.9;  // the boss's position is truncated
    bossManager.y = 100;
    playerManager.x = 224;
    playerManager.y = 400;
    const int i = addBullet({.intParam = 2, .x = 300, .y = 300, .angle = 0, .kind = "STOPANDGOOD"});
    bullet(i).work[0] = 1;
    bullet(i).frame = 59;
    runBullet(bullet(i));
    const double r = 300;  // boss (224, 100) to player (224, 400)
    const double px = 224 + r * std::cos(2.0), py = 100 + r * std::sin(2.0);
    EXPECT_DOUBLE_EQ(bullet(i).angle, std::atan2(300 - py, 300 - px));
}

TEST_F(Stage14Bullets, RopeBouncesOnceAndBurstsOutsideInLap2) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        stageManager.lap2 = lap2;
        shotManager.clear();
        const int i =
            addBullet({.additive = true, .x = 30, .y = 200, .speed = 3, .angle = 180, .kind = "ROPE"});
        runBullet(bullet(i));
        EXPECT_NEAR(bullet(i).x, 37.0, 1e-6);  // put back to 34 and sent back in
        EXPECT_EQ(bullet(i).work[0], 1.0);
        EXPECT_FALSE(bullet(i).additive);
        EXPECT_EQ(bullet(i).brightR, 225);
        // Sent out again: no second bounce; in lap 2 it bursts into four.
        bullet(i).angle = kPi;
        bullet(i).x = 31;
        runBullet(bullet(i));
        EXPECT_EQ(bullet(i).work[0], 1.0);
        EXPECT_EQ(bullet(i).dead, lap2);
        EXPECT_EQ(shotManager.liveBullets, lap2 ? 5 : 1);
    }
    stageManager.lap2 = false;
}

TEST_F(Stage14Bullets, SpiralBulletFiredWith60RunsOutAndFliesBack) {
    const int i = addBullet({.intParam = 5,
                             .x = 200,
                             .y = 200,
                             .speed = 60,
                             .speedLimit = 2,
                             .angle = 0,
                             .acceleration = 0.03,
                             .kind = "MIAshotManagerA2"});
    runBullet(bullet(i));
    EXPECT_EQ(bullet(i).speed, 0.0);
    EXPECT_EQ(bullet(i).work[1], 60.0);
    for (int n = 0; n < 4; ++n) runBullet(bullet(i));
    EXPECT_EQ(bullet(i).x, 200.0);  // stands through age 5
    double farthest = 0;
    for (int n = 0; n < 600 && !bullet(i).dead; ++n) {
        runBullet(bullet(i));
        farthest = std::max(farthest, bullet(i).x);
    }
    EXPECT_TRUE(bullet(i).dead);
    EXPECT_LT(farthest, 400.0);     // not 60 pixels a frame
    EXPECT_LT(bullet(i).x, 200.0);  // back through its start
}

}  // namespace
