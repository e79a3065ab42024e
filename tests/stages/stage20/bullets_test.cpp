// Stage type 20's bullet behaviours: the held speed step, the single bounce off the side walls, the hail
// riding its controller, and the bullet that freezes and shatters.
#include <cmath>

#include "fixture.h"

namespace {

// Drives the behaviour of single bullets picked by their kind string, with no boss attack running.
// Each test places bullets through add, sets the remaining fields on the pool entry, then steps
// either one bullet with runBullet or the whole pool with bulletPass, and reads back position,
// speed, flags, sounds and effects. The hail tests also need an enemy as controller, tied to its
// stones by a shared number. Expected values count steps exactly, so an extra pass shifts them.
class Stage20Bullets : public Stage20Test {
  protected:
    void SetUp() override {
        Stage20Test::SetUp();
        startIce();
    }
    // Takes the angle in degrees, while the stored bullet holds radians: 180 here reads back as
    // 180 * kDegToRad. Returns the pool index, valid for bullet() until the pool is cleared.
    static int add(const char* kind, double x, double y, double speed, double angle, int intParam = 0) {
        BulletParams p;
        p.x = x;
        p.y = y;
        p.speed = speed;
        p.angle = angle;
        p.intParam = intParam;
        p.kind = kind;
        return addBullet(p);
    }
};

// The sign of the acceleration decides which side of the limit counts as past it. The step comes
// before the move, so x advances by the new speed: 9.99 + 0.03 is held at 10 and x becomes 210.
TEST_F(Stage20Bullets, NormalHoldsItsSpeedAtTheLimitItReaches) {
    struct Case {
        double speed, limit, acceleration, after;
    };
    const Case cases[] = {
        {9.99, 10.0, 0.03, 10.0},  // passes the limit: held at it
        {2.0, 10.0, 0.03, 2.03},  {4.9, 2.0, -0.03, 4.87},
        {2.01, 2.0, -0.03, 2.0},   // slows past the limit: held at it
        {3.0, 0.0, 0.0, 3.0},      // no acceleration: no limit
        {12.0, 10.0, 0.01, 10.0},  // already beyond it: brought back at once
    };
    for (const Case& c : cases) {
        shotManager.clear();
        const int i = add("NORMAL", 200.0, 200.0, c.speed, 0.0);
        bullet(i).speedLimit = c.limit;
        bullet(i).acceleration = c.acceleration;
        runBullet(bullet(i));
        EXPECT_DOUBLE_EQ(bullet(i).speed, c.after) << c.speed;
        EXPECT_DOUBLE_EQ(bullet(i).x, 200.0 + c.after);
    }
}

TEST_F(Stage20Bullets, BouncesOnceOffASideWallAndFliesOnAfter) {
    const int i = add("REF_LR", 20.0, 100.0, 0.0, 180.0);
    runBullet(bullet(i));
    // Mirrored about the wall at x 32: 2 * 32 - 20 = 44. The speed is 0, so the mirroring alone
    // moves it. The right wall is at 416: 2 * 416 - 420 = 412.
    EXPECT_DOUBLE_EQ(bullet(i).x, 44.0);
    // Marks the bounce as spent, which is why the second visit to x 20 leaves it there.
    EXPECT_EQ(bullet(i).intParam, 1);
    EXPECT_DOUBLE_EQ(bullet(i).angle, kPi - 180.0 * kDegToRad);
    EXPECT_EQ(sounds("BELL"), 1);
    bullet(i).x = 20.0;
    runBullet(bullet(i));
    EXPECT_NEAR(bullet(i).x, 20.0, 1e-9);  // no second bounce
    EXPECT_EQ(sounds("BELL"), 1);
    const int right = add("REF_LR", 420.0, 100.0, 0.0, 0.0);
    runBullet(bullet(right));
    EXPECT_DOUBLE_EQ(bullet(right).x, 412.0);
}

TEST_F(Stage20Bullets, HailRidesItsControllerAndStaysWhereItIsWithoutOne) {
    const int c = addEnemy("SPELL1_1", 100, 100);
    // Stones find their controller by this number, matched against their intParam. The stone added
    // with 9 has no match.
    enemy(c).work[7] = 3.0;
    const int outer = add("SPELL1_1", 100.0, 100.0, 2.0, 30.0, 3);
    const int inner = add("SPELL1_1", 100.0, 100.0, 1.0, 30.0, 3);
    const int lost = add("SPELL1_1", 50.0, 60.0, 2.0, 30.0, 9);
    bulletPass();
    EXPECT_EQ(bullet(outer).speed, 0.0);
    // The launch speed is kept here and sets the orbit radius, 5 per unit: 2.0 gives 10 and 1.0
    // gives 5. The orbit turns 3 degrees a pass, so 30 becomes 33, then 36.
    EXPECT_EQ(bullet(outer).work[0], 2.0);
    const double a = 30.0 * kDegToRad + 3.0 * 1.0 * kDegToRad;
    EXPECT_DOUBLE_EQ(bullet(outer).x, 100.0 + 10.0 * std::cos(a));
    EXPECT_DOUBLE_EQ(bullet(inner).y, 100.0 + 5.0 * std::sin(a));
    EXPECT_EQ(bullet(lost).x, 50.0);
    EXPECT_EQ(bullet(lost).y, 60.0);
    enemy(c).y = 200.0;
    bulletPass();
    EXPECT_NEAR(bullet(outer).y, 200.0 + 10.0 * std::sin(30.0 * kDegToRad + 6.0 * kDegToRad), 1e-9);
    EXPECT_EQ(shotManager.liveBullets, 3);  // lap 1: no shot near the bottom
    enemy(c).y = 480.0;
    bulletPass();
    EXPECT_EQ(shotManager.liveBullets, 3);
    enemy(c).y = 505.0;
    bulletPass();
    EXPECT_TRUE(bullet(outer).dead);
    EXPECT_FALSE(bullet(lost).dead);
}

TEST_F(Stage20Bullets, InLapTwoOnlyTheOuterRingFiresOnceAsItsControllerFallsPast474) {
    startIce(true);
    const int c = addEnemy("SPELL1_1", 100, 470);
    enemy(c).work[7] = 2.0;
    const int outer = add("SPELL1_1", 100.0, 470.0, 2.0, 0.0, 2);
    add("SPELL1_1", 100.0, 470.0, 1.0, 0.0, 2);
    bulletPass();
    EXPECT_EQ(shotManager.liveBullets, 2);
    enemy(c).y = 475.0;
    bulletPass();
    ASSERT_EQ(shotManager.liveBullets, 3);
    // The two stones hold indices 0 and 1, so the new shot is at 2. Only one was added, so the
    // inner stone stayed silent.
    const Bullet& shot = bullet(2);
    EXPECT_EQ(shot.kind, "NORMAL");
    EXPECT_DOUBLE_EQ(shot.scale, 1.7);
    EXPECT_NEAR(shot.angle / kDegToRad, 6.0, 1e-9);  // its orbit direction on its second frame
    EXPECT_EQ(shot.speed, 1.0);
    // The fired flag, which keeps the next pass from adding another shot.
    EXPECT_EQ(bullet(outer).work[4], 1.0);
    bulletPass();
    EXPECT_EQ(shotManager.liveBullets, 3);
    enemy(c).kind = "IceEnemy";  // a controller that is no longer one ends its stones
    bulletPass();
    EXPECT_TRUE(bullet(outer).dead);
}

TEST_F(Stage20Bullets, StopFliesItsDelayFreezesAndShatters70FramesLater) {
    // A delay of 3 means three flying calls and the freeze on the fourth; 70 frames later, on call
    // 74, it shatters.
    const int i = add("STOP", 200.0, 200.0, 2.0, 0.0, 3);
    bullet(i).acceleration = 0.015;
    bullet(i).speedLimit = 10.0;
    int frozenAt = -1, goneAt = -1;
    for (int f = 1; f <= 80 && goneAt < 0; ++f) {
        // Taken before every call, so the draws of the freeze (1) and of the shattering (4) are
        // counted apart.
        const std::uint64_t before = draws();
        runBullet(bullet(i));
        if (frozenAt < 0 && hasEffect("ICESHOT")) {
            frozenAt = f;
            EXPECT_EQ(drawsSince(before), 1u);
            EXPECT_EQ(bullet(i).speed, 0.0);
        }
        if (bullet(i).dead) {
            goneAt = f;
            EXPECT_EQ(drawsSince(before), 4u);
            EXPECT_EQ(countEffects("ICE_SHOT_BREAK"), 2);
        }
    }
    EXPECT_EQ(frozenAt, 4);
    EXPECT_EQ(goneAt, 74);
    EXPECT_EQ(effectParams("ICESHOT"), std::vector<double>{70.0});
}

TEST_F(Stage20Bullets, APlayerDeathShattersFrozenBulletsAtOnceAndFlyingOnesWhenTheyFreeze) {
    const int frozen = add("STOP", 200.0, 200.0, 0.0, 0.0, 0);
    // With a delay of 2 it freezes on the third pass, so the death flagged before the second pass
    // does not touch it until then.
    const int flying = add("STOP", 100.0, 200.0, 2.0, 0.0, 2);
    bulletPass();
    EXPECT_FALSE(bullet(frozen).dead);
    playerManager.dying = true;
    bulletPass();
    EXPECT_TRUE(bullet(frozen).dead);
    EXPECT_FALSE(bullet(flying).dead);
    bulletPass();
    EXPECT_TRUE(bullet(flying).dead);  // froze and shattered on the same frame
    playerManager.dying = false;
}

}  // namespace
