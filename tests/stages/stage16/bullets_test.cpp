// Stage type 16's bullet and laser kinds on single records: the weaving and braking bullets, the blasts, the
// wind that carries its bullets (and pushes the player) round the field, the cannon shells' bursts, the
// blinking sliding lasers and the broadening beams.
#include <cmath>

#include "fixture.h"

namespace {

// Steps single bullets and lasers by hand, so a call count stands for the record's age in frames.
// Kinds that depend on the boss read its work slots, which the tests fill in directly instead of
// running its program.
class Stage16Bullets : public Stage16Test {
  protected:
    void SetUp() override {
        Stage16Test::SetUp();
        startQuiet();
        h->registerImages({"KAKUB", "KAKUG", "KOUDANB", "KOUDANG", "SLASERPI"});
        h->registerSounds({"BAN", "CLICK"});
    }
    static int add(const char* kind, double x, double y, double speed, double angle, int intParam = 0) {
        return addBullet(
            {.intParam = intParam, .x = x, .y = y, .speed = speed, .angle = angle, .kind = kind});
    }
};

// With intParam 30 the first reversal comes on call 30, and the later ones 31 calls apart, on 61
// and 92.
TEST_F(Stage16Bullets, AWaveBulletReversesAfterIntParamFramesThenEveryIntParamPlusOne) {
    BulletParams p{.intParam = 30, .x = 200, .y = 200, .speed = 1, .angularVelocity = 2, .kind = "WAVE"};
    const int i = addBullet(p);
    std::vector<int> reversals;
    double last = bullet(i).angularVelocity;
    for (int call = 1; call <= 100; ++call) {
        runBullet(bullet(i));
        if (bullet(i).angularVelocity != last) reversals.push_back(call);
        last = bullet(i).angularVelocity;
    }
    EXPECT_EQ(reversals, (std::vector<int>{30, 61, 92}));
}

// Six steps of 8 take x from 100 to 148; the seventh already uses the speed limit and adds 0.5.
TEST_F(Stage16Bullets, AChangeBulletMakesIntParamPlusOneStepsAtItsFirstSpeed) {
    BulletParams p{.intParam = 5, .x = 100, .y = 100, .speed = 8, .speedLimit = 0.5, .kind = "CHANGE"};
    Bullet& b = bullet(addBullet(p));
    runBullet(b, 6);
    EXPECT_EQ(b.x, 148.0);
    runBullet(b);
    EXPECT_EQ(b.x, 148.5);
}

TEST_F(Stage16Bullets, ABlastSwellsHoldsAndShrinksOverFiftyNineFramesWithoutMoving) {
    BulletParams p{.scaled = true, .x = 100, .y = 100, .speed = 3, .scale = 0.0, .kind = "BOMB"};
    Bullet& b = bullet(addBullet(p));
    runBullet(b, 14);
    EXPECT_NEAR(b.scale, 1.26, 1e-9);
    runBullet(b, 31);
    EXPECT_NEAR(b.scale, 1.26, 1e-9);
    runBullet(b, 13);
    EXPECT_FALSE(b.dead);
    runBullet(b);
    EXPECT_TRUE(b.dead);
    EXPECT_NEAR(b.scale, 0.0, 1e-9);
    EXPECT_EQ(b.x, 100.0);
}

TEST_F(Stage16Bullets, WindBulletsDriftWithTheBossWindAndWrapRoundTheField) {
    bossAt(10);
    Bullet& b = bullet(add("WIND", 447.5, 200, 0, 0));
    runBullet(b);
    EXPECT_EQ(b.x, 447.5);  // no wind yet: it stands
    // Direction 0 blows to the right. Crossing the edge puts the bullet exactly on the opposite
    // one, at 0, without carrying over the distance by which it overshot.
    bossManager.work[0] = 0.0;
    bossManager.work[1] = 1.5;
    runBullet(b);
    EXPECT_EQ(b.x, 0.0);
    EXPECT_EQ(b.y, 200.0);
}

// The same wrap with the borders drawn in: a bullet pushed on from 439.5 reappears at 8 instead of
// 0.
TEST_F(Stage16Bullets, InLap2TheWindWrapsEightPixelsInside) {
    stageManager.lap2 = true;
    bossAt(10);
    bossManager.work[1] = 2.0;
    Bullet& b = bullet(add("WIND", 439.5, 200, 0, 0));
    runBullet(b);
    EXPECT_EQ(b.x, 8.0);
}

TEST_F(Stage16Bullets, AnUnsteeredCannonShellWaitsThenExplodesAtTheRightEdgeInEightBursts) {
    bossAt(2);
    BulletParams p{.scaled = true, .x = 400, .y = 240, .speed = 20, .scale = 0.0, .kind = "CANON"};
    const int first = addBullet(p);
    // The shell is looked up by its id on every call rather than held by reference, because its
    // bursts add bullets to the same store while it runs.
    const int id = bullet(first).id;
    for (int call = 1; call <= 180; ++call) runBullet(*shotManager.findBullet(id));
    EXPECT_EQ(shotManager.findBullet(id)->x, 400.0);
    // Growth stops before the wait does: 119 steps of 0.01125 give about 1.34 by call 180.
    EXPECT_NEAR(shotManager.findBullet(id)->scale, 119 * 0.01125, 1e-9);
    int bursts = 0, frames = 0;
    while (shotManager.findBullet(id) && !shotManager.findBullet(id)->dead && frames < 100) {
        const int before = shotManager.liveBullets;
        runBullet(*shotManager.findBullet(id));
        // A burst is counted by the rise in live bullets during one call, so it counts once
        // however many bullets it adds; the eight sounds confirm the number.
        bursts += shotManager.liveBullets > before ? 1 : 0;
        ++frames;
    }
    EXPECT_EQ(bursts, 8);
    EXPECT_EQ(frames, 29);
    EXPECT_EQ(sounds("BAN"), 8);
}

TEST_F(Stage16Bullets, AFlickerLaserBlinksOffAtItsPeriodAndOnAgainWithAClick) {
    shotManager.addLaser({.image = pictureManager.getHandle("SLASERPI"),
                          .additive = true,
                          .intParam = 45,
                          .grazeable = true,
                          .segmentCount = 69,
                          .stripWidth = 26,
                          .headX = 16,
                          .speed = 0.5,
                          .angle = 90,
                          .kind = "FRICKER"});
    // The period is intParam, 45 calls: still lit after 44, dark on the 45th, lit again on the
    // 90th. While dark it cannot be grazed either, and the two switches together make two clicks.
    Laser& l = laser(0);
    runLaser(l, 44);
    EXPECT_TRUE(l.additive);
    EXPECT_FALSE(l.safeEnds);
    runLaser(l);
    EXPECT_FALSE(l.additive);
    EXPECT_FALSE(l.grazeable);
    runLaser(l, 45);
    EXPECT_TRUE(l.additive);
    EXPECT_TRUE(l.grazeable);
    EXPECT_EQ(sounds("CLICK"), 2);
    // It slides right half a pixel a frame, as a rigid line.
    EXPECT_NEAR(l.segments[0].x, 16 + 0.5 * 90, 1e-9);
    // A segment further along must stand at the same x as the head, 16 + 45 = 61, or the line
    // would have bent or tilted while sliding.
    EXPECT_NEAR(l.segments[10].x, 16 + 0.5 * 90, 1e-5);
}

// The half width starts at 0 and grows by 0.3 a call, to 53.7 after 179 calls; call 180 ends the
// beam.
TEST_F(Stage16Bullets, ABroadeningBeamEndsAfterFrame180) {
    shotManager.addLaser({.intParam = 3,
                          .segmentCount = 40,
                          .stacked = true,
                          .headX = 224,
                          .headY = 240,
                          .speed = 4.5,
                          .angle = 90,
                          .halfWidth = 0,
                          .hitRadius = 0,
                          .grazeRadius = 0,
                          .kind = "EXTEND"});
    Laser& l = laser(0);
    runLaser(l, 179);
    EXPECT_FALSE(l.dead);
    EXPECT_NEAR(l.segments[0].halfWidth, 179 * 0.3, 1e-9);
    runLaser(l);
    EXPECT_TRUE(l.dead);
}

}  // namespace
