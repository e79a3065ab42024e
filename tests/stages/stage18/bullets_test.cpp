// Stage type 18's bullet behaviours: the move step's late stop at its limits, the familiars' stars, the black
// hole's growth, the stars that stand and go, the bouncing element, and the bubble sheets (their lattices'
// draws, where they put their stars).
#include <cmath>

#include "fixture.h"

namespace {

class Stage18Bullets : public Stage18Test {
  protected:
    void SetUp() override {
        Stage18Test::SetUp();
        startFamiliars();
    }
    static BulletParams of(const char* kind, double x = 200, double y = 200) {
        BulletParams p = stage::shot("STARR", 0, x, y);
        p.kind = kind;
        return p;
    }
};

// The turn and the speed step while they have not passed their limits and are put back onto a limit they
// passed: at the limit the step is taken again, so a bullet at its limit alternates between the limit and one
// step past it (kept as the game moves them: replays depend on it).
TEST_F(Stage18Bullets, ATurnAndASpeedPassTheirLimitsByOneStepAndArePutBackOntoThem) {
    BulletParams p = of("NORMAL");
    p.angularVelocity = 20.0;
    p.turnLimit = 50.0;
    p.speed = 1.0;
    p.speedLimit = 1.5;
    p.acceleration = 0.3;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b, 3);  // turn 20, 40, 60; speed 1.3, 1.6, then back to 1.5
    EXPECT_NEAR(b.turned, 3 * (20.0 * kDegToRad), 1e-12);
    EXPECT_DOUBLE_EQ(b.speed, 1.5);
    runBullet(b);
    EXPECT_DOUBLE_EQ(b.turned, b.turnLimit);
    EXPECT_NEAR(b.speed, 1.8, 1e-12);
    runBullet(b);
    EXPECT_NEAR(b.turned, b.turnLimit + 20.0 * kDegToRad, 1e-12);
    EXPECT_DOUBLE_EQ(b.speed, 1.5);
    // Slowing to a limit of 0 the same way: never below one step under it.
    BulletParams q = of("NORMAL");
    q.speed = 0.25;
    q.acceleration = -0.1;
    Bullet& c = shotManager.bullet(addBullet(q));
    for (int n = 0; n < 10; ++n) {
        runBullet(c);
        EXPECT_GE(c.speed, -0.1 - 1e-12);
        EXPECT_LE(c.speed, 0.25);
    }
}

TEST_F(Stage18Bullets, TheRainingStarDrawsThreeNumbersAtFrame120AndIsRemovedOffTheFieldFromThen) {
    BulletParams p = of("WEMBRY_NORMALATTACK3A", 200, 100);
    p.angle = -90;
    p.speed = 5;
    p.killOffscreen = false;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b, 119);
    EXPECT_LT(b.y, -16.0);  // left the top without being removed
    const std::uint64_t before = draws();
    runBullet(b);
    EXPECT_EQ(draws() - before, 3u);
    EXPECT_TRUE(b.killOffscreen);
    EXPECT_GE(b.x, 32.0);
    EXPECT_LE(b.x, 416.0);
    EXPECT_GT(b.y, 0.0);
}

TEST_F(Stage18Bullets, ABlackHoleGrowsToItsFullScaleOverItsSpeedInFramesAndStays) {
    BulletParams p = of("WEMBRY_BLACKHOLE", 224, 240);
    p.speed = 120;
    p.scaled = true;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b, 60);
    EXPECT_NEAR(b.scale, 1.5 * std::sin(60.0 / 120 * 90 * kDegToRad), 1e-12);
    runBullet(b, 60);
    EXPECT_DOUBLE_EQ(b.scale, 1.5);
    runBullet(b, 10);
    EXPECT_DOUBLE_EQ(b.scale, 1.5);
    EXPECT_DOUBLE_EQ(b.x, 224.0);
}

TEST_F(Stage18Bullets, AStandingStarSetsOffWithItsTurnAtItsStoredAngle) {
    BulletFanParams p = stage::fan("TYUUDANR", 0, 200, 200, 1, 60);
    p.kind = "WEMBRY_STARELEMENT_B1";
    p.intParam = 60;
    p.angle = 90;
    p.speedLimit = 1.0;
    p.acceleration = 1.0 / 30;
    p.turnLimit = 90;
    p.angularVelocity = 1.0;
    shotManager.addBulletFan(p);
    Bullet& b = shotManager.bullet(0);
    runBullet(b, 59);
    EXPECT_DOUBLE_EQ(b.x, 200.0);
    EXPECT_DOUBLE_EQ(b.y, 200.0);
    runBullet(b);
    EXPECT_NEAR(b.angle + b.turned, 180.0 * kDegToRad + 1.0 * kDegToRad, 1e-9);
}

TEST_F(Stage18Bullets, AnElementWithOneBounceIsAGhostUntilItBouncesAndThenLeaves) {
    BulletParams p = of("WEMBRY_QUORRENDEL_CONSEQUENT_ELEMENT", 40, 200);
    p.intParam = 1;
    p.angle = 180;
    p.speed = 5;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b);
    EXPECT_EQ(b.blendValue, 128);
    EXPECT_FALSE(b.grazeable);
    runBullet(b);  // x 30: mirrored to 34, heading right
    EXPECT_DOUBLE_EQ(b.x, 34.0);
    EXPECT_EQ(b.work[2], 1.0);
    EXPECT_EQ(b.blendValue, 255);
    EXPECT_TRUE(b.grazeable);
    EXPECT_FALSE(b.uncancellable);
    EXPECT_EQ(sounds("BELL"), 1);
    b.x = 420;
    runBullet(b);
    EXPECT_GT(b.x, 416.0);  // no bounce left
}

TEST_F(Stage18Bullets, APowerShotBurstsOnceAtTheWallItReaches) {
    BulletParams p = of("WEMBRY_QUORRENDEL_POWER", 34, 200);
    p.angle = 180;
    p.speed = 4;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b);
    EXPECT_EQ(shotManager.liveBullets, 1 + 1 + 3 + 3);
    EXPECT_DOUBLE_EQ(shotManager.bullet(1).x, 32.0);  // at the wall, not where the shot overshot it
    EXPECT_NEAR(shotManager.bullet(1).y, 200.0, 1e-6);
    runBullet(shotManager.bullet(0), 3);
    EXPECT_EQ(shotManager.liveBullets, 8);
}

TEST_F(Stage18Bullets, ABubbleStarOfAnUnknownSheetLivesOneUpdate) {
    BulletParams p = of("WEMBRY_BUBBLE_FADE");
    p.intParam = 7;
    Bullet& b = shotManager.bullet(addBullet(p));
    runBullet(b);
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(countEffects("BULLETEFFECT"), 1);
}

// A sheet draws one radius per lattice point and two numbers per attempt on every update, and its
// placement (four numbers) on its first.
TEST_F(Stage18Bullets, ABubbleSheetRebuildsItsLatticeEveryUpdate) {
    struct Case {
        int intParam;
        int points, attempts;
    };
    for (const Case c : {Case{12, 11 * 23, 12}, Case{22, 11 * 23, 6}, Case{23, 5 * 12, 6},
                         Case{11, 5 * 9, 12}, Case{24, 5 * 9, 6}}) {
        SCOPED_TRACE(c.intParam);
        shotManager.clear();
        BulletParams p = of("WEMBRY_BUBBLE_SHEET", 0, 0);
        p.intParam = c.intParam;
        addBullet(p);
        std::uint64_t before = draws();
        runBullet(shotManager.bullet(0));
        EXPECT_EQ(draws() - before, static_cast<std::uint64_t>(4 + c.points + 2 * c.attempts));
        before = draws();
        runBullet(shotManager.bullet(0));
        EXPECT_EQ(draws() - before, static_cast<std::uint64_t>(c.points + 2 * c.attempts));
    }
}

TEST_F(Stage18Bullets, ABubbleSheetPutsNoStarNearThePlayerNorOutsideTheField) {
    playerManager.x = 120;
    playerManager.y = 120;
    BulletParams p = of("WEMBRY_BUBBLE_SHEET", 0, 0);
    p.intParam = 12;
    addBullet(p);
    int stars = 0;
    for (int n = 0; n < 229 && shotManager.liveBullets > 0; ++n) {
        const int before = shotManager.liveBullets;
        runBullet(shotManager.bullet(0));
        for (int i = before; i < shotManager.liveBullets; ++i) {
            const Bullet& s = shotManager.bullet(i);
            ++stars;
            EXPECT_EQ(s.kind, "WEMBRY_BUBBLE_FADE");
            EXPECT_GE((s.x - 120) * (s.x - 120) + (s.y - 120) * (s.y - 120), 4096.0);
            EXPECT_TRUE(s.x >= 0 && s.x <= 448 && s.y >= -16 && s.y <= 496);
        }
    }
    EXPECT_GT(stars, 0);
    runBullet(shotManager.bullet(0));
    EXPECT_TRUE(shotManager.bullet(0).dead);  // gone at frame 230
}

TEST_F(Stage18Bullets, ALatticeStepOfNoColumnsTakesOneAndMovesTheBossToAFinitePoint) {
    bossAt(9, 224, 136);
    effectManager.addEffect(-1, 0, 0, 50.0, 67.0, "WEMBRY_LATTICEMOVE", 90.0);
    effectPass();
    const Effect* move = findEffect("WEMBRY_SINMOVE");
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(std::isfinite(move->x));
    EXPECT_TRUE(std::isfinite(move->y));
    // The usual lattice: 6 columns from 96 to 352, 5 rows from 80 to 192; from the middle one step away.
    effectManager.clear();
    effectManager.addEffect(-1, 0, 0, 605.0, 67.0, "WEMBRY_LATTICEMOVE", 90.0);
    effectPass();
    move = findEffect("WEMBRY_SINMOVE");
    ASSERT_NE(move, nullptr);
    EXPECT_GE(move->x, 96.0);
    EXPECT_LE(move->x, 352.0);
    EXPECT_GE(move->y, 80.0);
    EXPECT_LE(move->y, 192.0);
}

}  // namespace
