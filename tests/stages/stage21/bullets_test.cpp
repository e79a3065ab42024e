// Stage type 21's bullet behaviours on single records: the place-holding and orbiting bullets and their
// bursts, the birds, the flocks' loops and rings, the notes' zigzag, the waiting bullets, the homing bird's
// raw-angle quirk and trail, the side birds' turn, and the rings that close in on the middle.
#include <cmath>

#include "core/boss.h"
#include "fixture.h"

namespace {

class Stage21Bullets : public Stage21Test {
  protected:
    void SetUp() override {
        Stage21Test::SetUp();
        startStones();
        bossAt(9, 224.0, 136.0);
    }
    static Bullet make(const char* kind, double x, double y, double speed, double angleRadians) {
        Bullet b;
        b.kind = kind;
        b.x = x;
        b.y = y;
        b.speed = speed;
        b.angle = angleRadians;
        return b;
    }
};

TEST_F(Stage21Bullets, AHoldingBulletKeepsItsOffsetFromTheBossesWholePixelAndBurstsOnItsSpansLastUpdate) {
    Bullet b = make("KOUTEN", 324.0, 136.0, 0.0, 0.0);
    b.intParam = 180;
    bossManager.x = 224.7;  // read as 224
    runBullet(b);
    EXPECT_DOUBLE_EQ(b.x, 324.0);
    bossManager.x = 230.9;
    bossManager.y = 140.2;
    runBullet(b);
    EXPECT_DOUBLE_EQ(b.x, 330.0);
    EXPECT_DOUBLE_EQ(b.y, 140.0);
    runBullet(b, 177);
    EXPECT_FALSE(b.dead);
    EXPECT_FALSE(hasEffect("BULLETEFFECT"));
    runBullet(b);  // its 180th update
    EXPECT_TRUE(b.dead);
    EXPECT_TRUE(hasEffect("BULLETEFFECT"));
}

TEST_F(Stage21Bullets, AnOrbitingBulletMovesOutAlongItsOwnAngleAndLivesUntilClearedWithoutASpan) {
    Bullet b = make("KOUTEN2", 224.0, 136.0, 1.5, 0.0);
    b.angularVelocity = -0.01;
    runBullet(b, 1000);
    EXPECT_FALSE(b.dead);
    EXPECT_NEAR(std::hypot(b.x - 224.0, b.y - 136.0), 1500.0, 1e-6);
    EXPECT_NEAR(b.angle, 10.0, 1e-9);
}

TEST_F(Stage21Bullets, ABirdDropsABulletEveryThirtyFramesOfItsAge) {
    for (const bool lap : {false, true}) {
        stageManager.lap2 = lap;
        shotManager.clear();
        Bullet b = make("BIRD", 100.0, 100.0, 0.0, radians(270.0));
        runBullet(b, 60);
        const std::vector<Bullet> drops = bulletsOf("NORMAL");
        ASSERT_EQ(drops.size(), 2u);
        EXPECT_EQ(drops[0].speed, lap ? 3.0 : 2.0);
        EXPECT_NEAR(drops[0].angle, radians(90.0), 1e-12);
    }
}

TEST_F(Stage21Bullets, AFlockBirdLoopsAndInLapOneFiresAtItsAges300And600) {
    Bullet b = make("FLOCK", 224.0, 240.0, 0.0, 0.0);  // still: it stays in the field
    b.speedLimit = 0.03;
    runBullet(b, 59);
    EXPECT_EQ(b.angle, 0.0);
    runBullet(b, 150);
    EXPECT_NEAR(b.angle, 150 * 0.03, 1e-9);
    runBullet(b, 150);
    EXPECT_NEAR(b.angle, 0.0, 1e-9);
    EXPECT_EQ(countKind("NORMAL"), 3);  // the ring at age 300
    runBullet(b, 300);
    EXPECT_EQ(countKind("NORMAL"), 6);
    Bullet out = make("FLOCK", 515.0, 240.0, 2.0, 0.0);
    runBullet(out);
    EXPECT_TRUE(out.dead);
}

TEST_F(Stage21Bullets, ANoteBrakesZigzaggingThenItsZigzagDiesAway) {
    Bullet b = make("PSOUND2", 224.0, 240.0, 5.0, 0.0);
    b.angularVelocity = radians(20.0);
    b.turnLimit = radians(5.0);
    b.speedLimit = 2.0;
    b.acceleration = 0.03;
    runBullet(b, 9);
    EXPECT_NEAR(b.angularVelocity, radians(20.0), 1e-12);
    runBullet(b);  // age 10: turned, then reversed
    EXPECT_NEAR(b.angularVelocity, -radians(20.0), 1e-12);
    EXPECT_EQ(b.work[0], 0.0);  // still braking
    runBullet(b, 60);
    EXPECT_EQ(b.work[0], 1.0);
    EXPECT_EQ(b.angularVelocity, 0.0);
    EXPECT_GT(b.speed, 0.0);
}

TEST_F(Stage21Bullets, AWaitingBulletStartsOnTheUpdateItsAgeReachesIntParam) {
    Bullet b = make("STOP", 100.0, 100.0, 1.0, 0.0);
    b.intParam = 5;
    runBullet(b, 4);
    EXPECT_EQ(b.x, 100.0);
    runBullet(b);
    EXPECT_EQ(b.x, 101.0);
}

// The homing bird compares its raw angle with the aim, unwrapped: heading 350 degrees (as 6.1 radians) at a
// player straight below (aim about 1.57), it keeps turning down through the long way round.
TEST_F(Stage21Bullets, TheHomingBirdComparesItsRawAngleWithTheAim) {
    playerManager.x = 224.0;
    playerManager.y = 440.0;
    Bullet b = make("ROCK1", 224.0, 100.0, 0.0, radians(350.0));
    b.intParam = 1;
    runBullet(b);
    EXPECT_NEAR(b.angle, radians(350.0) - static_cast<double>(1.0f * kDegToRadF), 1e-12);
    // Near a side wall it turns four times as fast in a fixed sense, whatever the player.
    Bullet wall = make("ROCK1", 420.0, 100.0, 0.0, 1.0);
    wall.intParam = 1;
    runBullet(wall);
    EXPECT_NEAR(wall.angle, 1.0 + static_cast<double>(4.0f * kDegToRadF), 1e-12);
}

TEST_F(Stage21Bullets, TheHomingBirdsTrailAndItsDraw) {
    for (const bool lap : {false, true}) {
        SCOPED_TRACE(lap);
        stageManager.lap2 = lap;
        shotManager.clear();
        Bullet b = make("ROCK1", 224.0, -24.0, 8.0, radians(90.0));
        b.intParam = 1;
        const std::uint64_t before = draws();
        runBullet(b);
        EXPECT_EQ(drawsSince(before), 1u);
        // Age 1: trail A only in lap 1 (1 is no multiple of 5); in lap 2 every odd age too.
        EXPECT_EQ(countKind("STOP"), lap ? 7 : 4);
        runBullet(b);  // age 2: lap 2 adds trail B and the side bullets, row 3 both sides
        EXPECT_EQ(countKind("STOP"), lap ? 7 + 14 : 8);
        EXPECT_EQ(countKind("NORMAL"), lap ? 8 : 0);
        EXPECT_EQ(drawsSince(before), 1u);
    }
}

TEST_F(Stage21Bullets, ASideBirdTurnsUpOnceThePlayerIsBelowItAndDiesAt300) {
    playerManager.x = 300.0;
    playerManager.y = 400.0;
    Bullet left = make("ROCK2", 100.0, 200.0, 2.5, radians(350.0));
    left.speedLimit = 1.0;
    left.intParam = 40;
    runBullet(left);
    EXPECT_EQ(left.work[0], 0.0);
    left.x = 290.0;
    runBullet(left);
    EXPECT_EQ(left.work[0], 1.0);
    EXPECT_EQ(left.angularVelocity, -0.013089969288557768);
    EXPECT_EQ(left.acceleration, 0.03);
    runBullet(left, 400);
    EXPECT_TRUE(left.dead);
    EXPECT_NEAR(left.angle, kThreeHalfPi, 0.014);
    Bullet never = make("ROCK2", 456.0, 100.0, 2.5, radians(180.0));
    never.intParam = 40;
    playerManager.y = 50.0;
    runBullet(never, 298);
    EXPECT_FALSE(never.dead);
    EXPECT_NEAR(never.angle, radians(180.0), 1e-12);
    runBullet(never);
    EXPECT_TRUE(never.dead);
}

TEST_F(Stage21Bullets, AClosingRingBulletDrawsItsPhaseOnceAndBecomesASmallBulletAtTheMiddle) {
    Bullet b = make("ETEM", 574.0, 240.0, 5.0, 0.0);
    b.intParam = 32;
    b.turnLimit = radians(1.5);
    const std::uint64_t before = draws();
    runBullet(b, 69);
    EXPECT_EQ(drawsSince(before), 1u);
    EXPECT_FALSE(b.dead);
    runBullet(b);  // the centre reaches the middle on the 70th update
    EXPECT_TRUE(b.dead);
    const std::vector<Bullet> small = bulletsOf("NORMAL");
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].speed, 5.0);
    EXPECT_EQ(small[0].speedLimit, 2.5);
}

TEST_F(Stage21Bullets, AKindOfAnotherTypeDoesNotMove) {
    Bullet b = make("ICESHOT", 100.0, 100.0, 3.0, 0.0);
    runBullet(b, 10);
    EXPECT_EQ(b.x, 100.0);
}

}  // namespace
