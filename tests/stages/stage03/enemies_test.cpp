// Stage type 3's small enemies, each run on its own: set-up, first volleys (count, angle, speed), paths,
// lifetimes and drops, in both laps.
#include <cmath>
#include <vector>

#include "stages/stage03/fixture.h"

namespace {

class Stage03Enemies : public Stage03Test {
  protected:
    void prepare(bool lap2 = false) {
        start(lap2);
        zakoManager.clear();
        shotManager.clear();
        itemManager.clear();
        playerManager.setX(224.0);
        playerManager.setY(400.0);
    }
    static Zako enemy(int x, int y, const char* kind, int variant) {
        Zako z;
        z.x = x;
        z.y = y;
        z.kind = kind;
        z.param1 = variant;
        return z;
    }
    // Runs the behaviour n times; returns the bullets added by the last call.
    std::vector<Bullet> step(Zako& z, int n = 1) {
        int first = 0;
        for (int i = 0; i < n; ++i) {
            first = shotManager.nextBulletId;
            stage03::enemyUpdate(z);
        }
        std::vector<Bullet> out;
        for (const Bullet& b : shotManager.bullets)
            if (b.id >= first) out.push_back(b);
        return out;
    }
};

TEST_F(Stage03Enemies, SmallFairyFiresTurningRicePairsAndFliesItsLoop) {
    prepare();
    Zako z = enemy(64, 0, "SHOTLITTLE", 0);
    EXPECT_TRUE(step(z).empty());  // the set-up frame neither moves nor fires
    EXPECT_EQ(z.hp, 8);
    EXPECT_EQ(z.shotRadius, 24.0);
    EXPECT_EQ(z.state, 3);
    seedRandom(99);
    const int a0 = randomInt(360);
    const int a1 = randomInt(360);
    seedRandom(99);
    const std::vector<Bullet> v = step(z);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0].angle, a0 * kDegToRad);
    EXPECT_DOUBLE_EQ(v[1].angle, a1 * kDegToRad);
    EXPECT_EQ(v[0].speed, 1.5);
    EXPECT_DOUBLE_EQ(v[0].turnLimit, -90 * kDegToRad);
    EXPECT_DOUBLE_EQ(v[1].angularVelocity, 0.7 * kDegToRad);
    EXPECT_EQ(v[0].y, 0.0);  // fired before the move
    EXPECT_EQ(z.y, 4.0);
    step(z, 149);
    EXPECT_TRUE(z.dead);  // 150 frames of its loop
    EXPECT_EQ(z.x, 364.0);
    EXPECT_EQ(z.y, 0.0);
    EXPECT_EQ(itemManager.liveItems, 0);  // left without drops

    // Lap 2: a pair every 5 frames; shot down, it leaves an aimed 5-way fan and six items.
    prepare(true);
    Zako m = enemy(384, 0, "SHOTLITTLE", 1);
    step(m, 2);
    const int pairs = shotManager.liveBullets;
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(shotManager.bullets[0].speed, 2.0);
    EXPECT_DOUBLE_EQ(shotManager.bullets[1].turnLimit, 135 * kDegToRad);
    step(m, 40);
    EXPECT_LT(m.x, 384.0);  // variant 1 works from the right
    m.hp = 0;
    const std::vector<Bullet> drop = step(m);
    ASSERT_EQ(drop.size(), 5u);
    const double aim = std::atan2(400.0 - m.y, 224.0 - m.x) * 57.295780181884766;
    EXPECT_NEAR(degrees(drop[0].angle), aim - 60.0, 1e-4);
    EXPECT_NEAR(degrees(drop[4].angle), aim + 60.0, 1e-4);
    EXPECT_EQ(drop[0].acceleration, 0.5);
    EXPECT_EQ(drop[0].speedLimit, 4.0);
    EXPECT_TRUE(m.dead);
    EXPECT_EQ(itemManager.liveItems, 6);
}

TEST_F(Stage03Enemies, SunflowerCurtainApproachesThenSweepsItsVolleys) {
    struct Case {
        bool lap2;
        int variant, y, hp;
        std::vector<double> speeds;
        double firstAngle;
    };
    const Case cases[] = {
        {false, 0, 76, 125, {1.25, 1.5}, 150.0},
        {false, 1, 404, 60, {1.25, 1.5}, 330.0},
        {true, 0, 344, 60, {0.75, 0.75, 1.0, 1.0, 1.25, 1.25}, 150.0},
        {true, 1, 136, 125, {0.75, 0.75, 1.25, 1.25, 1.75, 1.75}, 330.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lap2 << " " << c.variant);
        prepare(c.lap2);
        Zako z = enemy(c.variant == 0 ? -6 : 461, c.y, "CURTAIN", c.variant);
        EXPECT_TRUE(step(z, 56).empty());  // the 56-frame approach
        EXPECT_EQ(z.hp, c.hp);
        EXPECT_EQ(z.state, 3);
        const std::vector<Bullet> v = step(z);
        ASSERT_EQ(v.size(), c.speeds.size());
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].speed, c.speeds[i]);
        EXPECT_NEAR(degrees(v[0].angle), c.firstAngle, 1e-5);
        if (c.lap2) {
            EXPECT_NEAR(degrees(v[1].angle), c.firstAngle - 120.0, 1e-5);
        }
    }
    // It leaves after 570 frames of firing, without drops; shot down it rings ten items and a connect item.
    prepare();
    Zako z = enemy(-6, 76, "CURTAIN", 0);
    step(z, 56 + 570);
    EXPECT_FALSE(z.dead);
    step(z);
    EXPECT_TRUE(z.dead);
    EXPECT_EQ(itemManager.liveItems, 0);
    Zako shot = enemy(-6, 76, "CURTAIN", 0);
    step(shot, 60);
    shot.hp = 0;
    step(shot);
    ASSERT_EQ(itemManager.liveItems, 11);
    EXPECT_EQ(itemManager.items[10].kind, ItemConnect);
    EXPECT_EQ(itemManager.items[0].x, std::trunc(shot.x + 50.0));
}

TEST_F(Stage03Enemies, FurBallFiresFromItsSpawnPointThenCirclesTheCentre) {
    prepare();
    Zako z = enemy(224, 0, "KEDAMA", 0);
    step(z);
    EXPECT_EQ(z.work[0], 240.0);
    const std::vector<Bullet> v = step(z);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 224.0);
    EXPECT_EQ(v[0].y, 0.0);
    EXPECT_NEAR(degrees(v[1].angle) - degrees(v[0].angle), 60.0, 1e-5);
    EXPECT_EQ(v[0].speed, 1.0);
    EXPECT_EQ(z.x, 463.0);  // its first point on the ring, right of the field
    EXPECT_EQ(z.y, 248.0);
    step(z, 239);
    EXPECT_FALSE(z.dead);
    step(z);
    EXPECT_TRUE(z.dead);

    // Lap 2 fires faster grains 15 degrees apart; shot down it drops four items and a large aimed ball.
    prepare(true);
    Zako m = enemy(224, 0, "KEDAMA", 1);
    step(m);
    const std::vector<Bullet> w = step(m);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(degrees(w[1].angle) - degrees(w[0].angle), 15.0, 1e-5);
    EXPECT_EQ(w[0].speed, 6.0);
    EXPECT_EQ(m.x, 463.0);
    EXPECT_EQ(m.y, 231.0);  // variant 1 turns the other way
    m.hp = 0;
    const std::vector<Bullet> drop = step(m);
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0].hitRadius, 15.0);
    EXPECT_EQ(drop[0].speed, 0.75);
    EXPECT_EQ(itemManager.liveItems, 4);
}

TEST_F(Stage03Enemies, SunflowerWedgesAndTheCancelWhenShotDown) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        prepare(lap2);
        Zako z = enemy(0, 116, "SHOTMIDDLE", 0);
        step(z);
        const std::vector<Bullet> v = step(z);
        ASSERT_EQ(v.size(), 220u);  // four wedges of 1 + 2 + ... + 10
        EXPECT_EQ(v[0].speed, lap2 ? 4.0 : 1.5);
        EXPECT_EQ(v.back().brightR, 165);
        EXPECT_EQ(z.x, 2.0);
        // The next volley comes 120 (lap 1) or 60 frames later.
        const int next = lap2 ? 60 : 120;
        step(z, next - 1);
        EXPECT_EQ(shotManager.liveBullets, 220);
        step(z);
        EXPECT_EQ(shotManager.liveBullets, 440);
        z.hp = 0;
        step(z);
        EXPECT_EQ(shotManager.liveBullets, 0);
        EXPECT_EQ(itemManager.liveItems, 15 + 440);  // the ring, then one item per cancelled bullet
    }
}

TEST_F(Stage03Enemies, CrowsDiveToADrawnHeightAndDropBullets) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        prepare(lap2);
        seedRandom(7);
        const int r = randomInt(216);
        seedRandom(7);
        Zako z = enemy(224, 0, "KARASU", 1);
        step(z);
        EXPECT_EQ(z.work[0], 360.0 + r);
        EXPECT_EQ(z.facing, 1);
        const int first = lap2 ? 14 : 44;
        step(z, first);
        EXPECT_EQ(shotManager.liveBullets, 0);
        const std::vector<Bullet> v = step(z);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(degrees(v[0].angle), 90.0, 1e-4);
        EXPECT_EQ(v[0].acceleration, lap2 ? 0.05 : 0.025);
        EXPECT_EQ(v[0].speedLimit, lap2 ? 6.0 : 3.0);
        EXPECT_EQ(v[0].hitRadius, 5.0);
        step(z, 240 - first - 1);
        EXPECT_FALSE(z.dead);
        step(z);
        EXPECT_TRUE(z.dead);    // 240 frames of flight
        EXPECT_GT(z.x, 447.0);  // close to the edge: the last step of a move is never applied
    }
}

}  // namespace
