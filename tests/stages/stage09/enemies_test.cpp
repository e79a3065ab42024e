// Stage type 9's small enemies: hit points and radii, their firing frames and volleys by lap, their paths,
// their drops and the random draws of the drops.
#include <cmath>
#include <utility>
#include <vector>

#include "stages/stage09/fixture.h"

namespace {

class Stage09Enemies : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        h->registerImages({"STARR", "STARY", "FUDAR", "BSTARPU", "DANGANY", "YADANLB", "KOMEDANPU"});
    }
    // Runs one enemy for `calls` calls, or until it is dead (the pool would remove it); returns the bullets
    // added by each call.
    static std::vector<int> run(int index, int calls) {
        std::vector<int> added;
        for (int i = 0; i < calls && !enemy(index).dead; ++i) {
            const int before = shotManager.liveBullets;
            stage09::enemyUpdate(enemy(index));
            added.push_back(shotManager.liveBullets - before);
        }
        return added;
    }
    static int addEnemyWith(const char* kind, int x, int y, int variant, int height) {
        zakoManager.addZako(x, y, 0, 0, 0, variant, height, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    using Volleys = std::vector<std::pair<int, int>>;
};

TEST_F(Stage09Enemies, FirstFrameSetsHitPointsAndRadii) {
    startQuiet();
    struct Case {
        const char* kind;
        int y;
        int hp;
        double body, shot;
    };
    const Case cases[] = {{"SeffectManagerIHOMING", 100, 12, 8, 24},
                          {"MIDDLE", 239, 60, 16, 48},
                          {"MIDDLE", 240, 30, 16, 48},
                          {"KEDAMA", 100, 6, 8, 24},
                          {"RAPID", 100, 12, 8, 24},
                          {"SQUERE", 100, 12, 8, 24},
                          {"WINDER", 100, 10, 8, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        zakoManager.clear();
        const int i = addEnemy(c.kind, 200, c.y, 0);
        stage09::enemyUpdate(enemy(i));
        EXPECT_EQ(enemy(i).hp, c.hp);
        EXPECT_EQ(enemy(i).maxHp, c.hp);
        EXPECT_EQ(enemy(i).bodyRadius, c.body);
        EXPECT_EQ(enemy(i).shotRadius, c.shot);
        EXPECT_FALSE(enemy(i).dead);  // the set-up comes before the hit-point test
    }
    zakoManager.clear();
    const int i = addEnemy("OTHER", 200, 100, 0);
    for (int n = 0; n < 500; ++n) stage09::enemyUpdate(enemy(i));
    EXPECT_FALSE(enemy(i).dead);
    EXPECT_EQ(enemy(i).y, 100.0);
}

TEST_F(Stage09Enemies, CharmThrowerFiresTwoRingsAfterItsEntry) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addEnemy("SeffectManagerIHOMING", 100, 0, 0);
        // 31 entry calls (the 31st switches to the main step), then step frames 59 and 119.
        const auto v = volleys(run(i, 400));
        EXPECT_EQ(v, (Volleys{{31 + 59, 30}, {31 + 119, 30}}));
        const Bullet& b = bullet(0);
        EXPECT_EQ(b.kind, "SeffectManagerIHOMING");
        EXPECT_EQ(b.speed, lap2 ? 3.0 : 2.0);
        EXPECT_EQ(b.intParam, lap2 ? 1 : 0);
        EXPECT_EQ(b.hitRadius, 3.0);
        EXPECT_TRUE(enemy(i).dead);  // it left the field after step frame 300
    }
}

TEST_F(Stage09Enemies, GunshipCrossesSprayingStarRingsAndLeavesAConnectItem) {
    for (bool lap2 : {false, true}) {
        for (int variant : {0, 1}) {
            SCOPED_TRACE(std::to_string(lap2) + " variant " + std::to_string(variant));
            startQuiet(lap2);
            const int i = addEnemy("MIDDLE", variant == 0 ? 0 : 448, 80, variant);
            const auto added = run(i, 200);
            const auto v = volleys(added);
            ASSERT_EQ(v.size(), 36u);  // step frames 0, 5, ..., 175
            EXPECT_EQ(v[0], (std::pair<int, int>{1, lap2 ? 15 : 6}));
            EXPECT_TRUE(enemy(i).dead);
            EXPECT_EQ(enemy(i).x, variant == 0 ? 180 * 3.5 : 448 - 180 * 3.0);
            EXPECT_EQ(bullet(0).image, pictureManager.getHandle(lap2 ? "STARR" : "STARY"));
            EXPECT_EQ(bullet(0).speed, 1.5);
        }
    }
    startQuiet();
    const int i = addEnemy("MIDDLE", 100, 80, 0);
    stage09::enemyUpdate(enemy(i));
    enemy(i).hp = 0;
    stage09::enemyUpdate(enemy(i));
    EXPECT_TRUE(enemy(i).dead);
    ASSERT_EQ(itemManager.liveItems, 1);
    EXPECT_EQ(itemManager.items[0].kind, ItemConnect);
}

TEST_F(Stage09Enemies, MineLayerLaysStillMinesOnlyInsideTheField) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addEnemy("KEDAMA", 16, 300, 0);  // on the left edge: x = 16 + 3n
        const auto v = volleys(run(i, 300));
        // Inside from step frame 6 (x 34); mines every 20 (10) frames: step frames 20.. (10..) while y > 16.
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v[0].first, 1 + (lap2 ? 10 : 20));
        EXPECT_EQ(bullet(0).speed, 0.0);
        EXPECT_TRUE(bullet(0).uncancellable);
        EXPECT_EQ(bullet(0).hitRadius, 5.0);
        EXPECT_TRUE(enemy(i).dead);
        // y = 300 - 3n leaves the inner field after step frame 94 (y 18 > 16, then 15).
        EXPECT_EQ(v.back().first, 1 + (lap2 ? 90 : 80));
    }
}

TEST_F(Stage09Enemies, GhostFiresFansOverTheMiddleOnASinePath) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addEnemyWith("RAPID", 16, 200, 0, 20);
        const auto v = volleys(run(i, 400));
        ASSERT_FALSE(v.empty());
        const int perVolley = 5 * (lap2 ? 5 : 3);
        for (const auto& [call, n] : v) EXPECT_EQ(n, perVolley);
        // x = 16 + 1.5 n: over 64 from step frame 33; the first firing frame after that.
        const int period = lap2 ? 24 : 45;
        const int first = ((33 + period - 1) / period) * period;
        EXPECT_EQ(v[0].first, 1 + first);
        EXPECT_EQ(bullet(1).speed, bullet(0).speed);
        EXPECT_EQ(bullet(5).speed, 2.0);
        // The path: 20 pixels of sine around 200.
        startQuiet(lap2);
        const int j = addEnemyWith("RAPID", 16, 200, 0, 20);
        run(j, 61);  // step frame 60: sin(90 degrees)
        EXPECT_NEAR(enemy(j).y, 220.0, 1e-6);
        const int k = addEnemyWith("RAPID", 432, 200, 1, 20);
        run(k, 91);  // step frame 90: 3 x 20 x sin(90 degrees), in single precision
        EXPECT_NEAR(enemy(k).y, 260.0, 1e-5);
        EXPECT_NEAR(enemy(k).x, 432 - 90 * 1.2, 1e-9);
    }
}

TEST_F(Stage09Enemies, SquareShooterFiresAnOpeningSquareEverySixtyFrames) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addEnemy("SQUERE", 200, 0, 0);
        const auto v = volleys(run(i, 230));
        ASSERT_GE(v.size(), 3u);
        EXPECT_EQ(v[0], (std::pair<int, int>{46 + 59, lap2 ? 40 : 20}));
        EXPECT_EQ(v[1].first, 46 + 119);
        // The top side starts at the square's upper left corner and opens from 225 degrees.
        const Bullet& b = bullet(0);
        EXPECT_EQ(b.speedLimit, 1.5);
        EXPECT_EQ(b.acceleration, 0.0125);
        EXPECT_NEAR(std::remainder(b.angle * kRadToDeg - 225.0, 360.0), 0.0, 1e-4);
        const Bullet& b1 = bullet(1);
        EXPECT_NEAR(b1.x - b.x, lap2 ? 14.2 : 32.0, 1e-9);
        EXPECT_NEAR(std::remainder(b1.angle * kRadToDeg - (lap2 ? 235.0 : 247.5), 360.0), 0.0, 1e-4);
    }
}

TEST_F(Stage09Enemies, FanShooterFiresPairsAroundThePlayerThenWithdraws) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        const int i = addEnemy("WINDER", 16, 61, 0);
        const auto v = volleys(run(i, 240));
        const int period = lap2 ? 4 : 8;
        EXPECT_EQ(v.front(), (std::pair<int, int>{46, 2}));
        EXPECT_EQ(v.size(), static_cast<size_t>(180 / period + 1));
        EXPECT_TRUE(enemy(i).dead);
        EXPECT_EQ(bullet(0).speed, lap2 ? 8.0 : 4.0);
        EXPECT_NEAR(std::abs(std::remainder((bullet(1).angle - bullet(0).angle) * kRadToDeg, 360.0)), 30.0,
                    1e-4);
    }
}

TEST_F(Stage09Enemies, ScoreDropsDrawTheYOffsetFirst) {
    startQuiet();
    const int i = addEnemy("SeffectManagerIHOMING", 100, 200, 0);
    stage09::enemyUpdate(enemy(i));
    enemy(i).hp = 0;
    seedRandom(77);
    stage09::enemyUpdate(enemy(i));
    ASSERT_EQ(itemManager.liveItems, 10);
    seedRandom(77);
    for (int k = 0; k < 10; ++k) {
        const int r1 = randomInt(30);
        const int r2 = randomInt(30);
        EXPECT_EQ(itemManager.items[k].y, static_cast<int>(enemy(i).y) - 15 + r1) << k;
        EXPECT_EQ(itemManager.items[k].x, static_cast<int>(enemy(i).x) - 15 + r2) << k;
    }
}

}  // namespace
