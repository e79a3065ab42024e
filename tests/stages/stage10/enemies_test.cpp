// Stage type 10's small enemies: hit points and radii, the entry, the first volleys of each kind in both
// laps, the swing of the small robots, the timers by which they leave, and their drops.
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Stage10Enemies : public Stage10Test {
  protected:
    void SetUp() override {
        Stage10Test::SetUp();
        h->registerImages({"DANGANY", "DANGANR", "DANGANO", "KOUDANR", "OODAMAR", "SYOUDANB", "SYOUDANR",
                           "ENERGY", "SCOREITEM", "CONECTITEM"});
    }
    // Runs the enemy until the bullet pool grows; the number of the call that did (1 = the first), or -1.
    static int runToFirstVolley(Zako& z, int limit = 700) {
        for (int n = 1; n <= limit; ++n) {
            const int before = shotManager.liveBullets;
            stage10::enemyUpdate(z);
            if (shotManager.liveBullets != before) return n;
        }
        return -1;
    }
    static void run(Zako& z, int calls) {
        for (int n = 0; n < calls; ++n) stage10::enemyUpdate(z);
    }
    // Calls until the enemy is dead; how many.
    static int runToEnd(Zako& z, int limit = 2000) {
        int n = 0;
        while (!z.dead && n < limit) {
            stage10::enemyUpdate(z);
            ++n;
        }
        return n;
    }
    static double aimFrom(double x, double y) {
        return std::atan2(playerManager.y - y, playerManager.x - x) * kRadToDeg;
    }
};

TEST_F(Stage10Enemies, SetUpAndEntryOfEachKind) {
    struct Case {
        const char* kind;
        int hp;
        double body, shot;
        bool comesDown;
    };
    const Case cases[] = {
        {"RAPID", 120, 16, 48, true}, {"HWINDER", 10, 8, 24, true},   {"WALLA", 5, 8, 24, false},
        {"WALLB", 5, 8, 24, false},   {"ITEMSHOT", 50, 16, 48, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, 224, -16));
        stage10::enemyUpdate(z);
        EXPECT_EQ(z.hp, c.hp);
        EXPECT_EQ(z.maxHp, c.hp);
        EXPECT_EQ(z.bodyRadius, c.body);
        EXPECT_EQ(z.shotRadius, c.shot);
        if (c.comesDown) {
            // 60 frames down at 4 pixels a frame, the main program from the 61st call's end on.
            EXPECT_EQ(z.state, 0);
            EXPECT_NEAR(z.y, -12.0, 1e-9);
            run(z, 59);
            EXPECT_EQ(z.state, 0);
            run(z, 1);
            EXPECT_EQ(z.state, 3);
            EXPECT_EQ(z.stateFrame, 0);
            EXPECT_FALSE(z.moving);
            EXPECT_GT(z.y, 150.0);  // well into the field
        } else {
            // The turrets start their program on the next call, where they stand.
            EXPECT_EQ(z.state, 3);
            EXPECT_EQ(z.y, -16.0);
        }
        EXPECT_EQ(shotManager.liveBullets, 0);
    }
}

TEST_F(Stage10Enemies, FirstVolleysOfEachKindInBothLaps) {
    struct Case {
        const char* kind;
        bool lap2;
        int call;   // the call that fires first (entry included)
        int added;  // bullets of that call
        const char* image;
        double speed;
        double firstAngle;  // degrees; NAN: aimed - aimOffset
        double aimOffset;
    };
    const double aimed = NAN;
    const Case cases[] = {
        // The big robot: the slow fan at its counter 60, at a random angle.
        {"RAPID", false, 61 + 61, 15, "DANGANY", 2, -1, 0},
        {"RAPID", true, 61 + 31, 30, "DANGANY", 2, -1, 0},
        // The small robot: straight down on its first main frame.
        {"HWINDER", false, 61 + 1, 1, "DANGANO", 2, 90, 0},
        {"HWINDER", true, 61 + 1, 3, "DANGANO", 2.5, 45, 0},
        // The turrets at main frame 120, around the player's direction.
        {"WALLA", false, 1 + 120, 6, "SYOUDANB", 1, aimed, 30},
        {"WALLA", true, 1 + 120, 12, "SYOUDANB", 1.5, aimed, 15},
        {"WALLB", false, 1 + 120, 1, "SYOUDANR", 1, aimed, 0},
        {"WALLB", true, 1 + 120, 10, "SYOUDANR", 1, aimed, 4},
        // The orb carrier fires only its parting ring, aimed exactly.
        {"ITEMSHOT", false, 61 + 501, 10, "OODAMAR", 4, aimed, 0},
        {"ITEMSHOT", true, 61 + 501, 20, "OODAMAR", 6, aimed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1"));
        startQuiet(c.lap2);
        Zako& z = enemy(addEnemy(c.kind, 224, 100));
        const int call = runToFirstVolley(z);
        EXPECT_EQ(call, c.call);
        ASSERT_EQ(shotManager.liveBullets, c.added);
        const Bullet& b = bullet(0);
        EXPECT_EQ(b.image, pictureManager.getHandle(c.image));
        EXPECT_EQ(b.speed, c.speed);
        if (c.firstAngle >= 0) {
            EXPECT_NEAR(degrees(b.angle), c.firstAngle, 1e-5);
        } else if (std::isnan(c.firstAngle)) {
            EXPECT_NEAR(degrees(b.angle), aimFrom(z.x, z.y) - c.aimOffset, 1e-5);
        }
    }
}

TEST_F(Stage10Enemies, BigRobotCyclesItsFansAndPartsWithARingAroundThePlayer) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startQuiet(lap2);
        Zako& z = enemy(addEnemy("RAPID", 224, 100));
        run(z, 61);  // the entry
        // Main frames: count the fast fans of the first cycle and the random draws by their slow fans.
        int slow = 0, fast = 0, lastSlow = 0;
        std::vector<int> slowFrames;
        for (int main = 1; main <= 500; ++main) {
            const int before = shotManager.liveBullets;
            stage10::enemyUpdate(z);
            const int added = shotManager.liveBullets - before;
            if (added == 0) continue;
            if (bullet(before).image == pictureManager.getHandle("DANGANY")) {
                ++slow;
                slowFrames.push_back(main);
                lastSlow = main;
            } else if (slow == 1) {
                ++fast;
            }
        }
        // Lap 1: counter 60 on main frame 61, a cycle of 181 frames; 15 fast fans (counter 124 to 180).
        // Lap 2: counter 30 on main frame 31, a cycle of 91 frames; 15 fast fans (counter 62 to 90).
        EXPECT_EQ(slowFrames[0], lap2 ? 31 : 61);
        EXPECT_EQ(slowFrames[1] - slowFrames[0], lap2 ? 91 : 181);
        EXPECT_EQ(fast, 15);
        EXPECT_GT(lastSlow, 0);
        EXPECT_FALSE(z.dead);
        shotManager.clear();
        stage10::enemyUpdate(z);  // main frame 501
        EXPECT_TRUE(z.dead);
        const std::vector<Bullet> orbs = bulletsOf();
        ASSERT_EQ(orbs.size(), lap2 ? 20u : 10u);
        EXPECT_EQ(orbs[0].image, pictureManager.getHandle("OODAMAR"));
        EXPECT_EQ(orbs[0].speed, lap2 ? 6.0 : 4.0);
        EXPECT_NEAR(degrees(orbs[0].angle), aimFrom(z.x, z.y) - (lap2 ? 9 : 18), 1e-5);
        EXPECT_NEAR(degrees(orbs[1].angle - orbs[0].angle), lap2 ? 18 : 36, 1e-5);
        EXPECT_EQ(itemManager.liveItems, 0);  // leaving by its timer drops nothing
    }
}

TEST_F(Stage10Enemies, SmallRobotSwingsItsShotsAfterEachShot) {
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        startQuiet();
        Zako& z = enemy(addEnemy("HWINDER", 224, -80, variant));
        run(z, 61);
        std::vector<double> angles;
        for (int main = 1; main <= 300 && !z.dead; ++main) {
            const int before = shotManager.liveBullets;
            stage10::enemyUpdate(z);
            if (shotManager.liveBullets > before && main < 300)
                angles.push_back(degrees(bullet(before).angle));
        }
        ASSERT_EQ(angles.size(), 10u);  // main frames 1, 31, ..., 271
        // The swing is taken after each shot from the frame of that shot: 0 after frames 0 and ... 60 degrees
        // times the sine of twice the frame, in single precision.
        EXPECT_NEAR(angles[0], 90.0, 1e-5);
        EXPECT_NEAR(angles[1], 90.0, 1e-5);
        const double sign = variant == 0 ? 1.0 : -1.0;
        const float a = static_cast<float>(sign * 2 * 30) * 0.017453292f;
        const double expected =
            static_cast<double>(60.0f * static_cast<float>(std::sin(static_cast<double>(a))));
        EXPECT_NEAR(angles[2], 90.0 + expected, 1e-5);
        EXPECT_NEAR(angles[2], 90.0 + sign * 51.961524, 1e-4);
        // Main frame 300: one aimed red shot, then gone.
        EXPECT_TRUE(z.dead);
        const Bullet& last = bullet(shotManager.liveBullets - 1);
        EXPECT_EQ(last.image, pictureManager.getHandle("KOUDANR"));
        EXPECT_EQ(last.speed, 4.0);
        EXPECT_NEAR(degrees(last.angle), aimFrom(z.x, z.y), 1e-5);
    }
}

TEST_F(Stage10Enemies, TurretsClimbOrDescendThenLeaveSideways) {
    struct Case {
        const char* kind;
        int variant;
        double dy, dx;
        int facing;
    };
    for (const Case& c : {Case{"WALLA", 0, -2, 2, 1}, Case{"WALLA", 1, -2, -2, 2}, Case{"WALLB", 0, 2, 2, 1},
                          Case{"WALLB", 1, 2, -2, 2}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.variant));
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, 48, 240, c.variant));
        stage10::enemyUpdate(z);  // set-up
        run(z, 224);              // main frames 1 to 224: along the side
        EXPECT_EQ(z.y, 240 + 224 * c.dy);
        EXPECT_EQ(z.x, 48.0);
        EXPECT_EQ(z.facing, 0);
        run(z, 1);
        EXPECT_EQ(z.x, 48 + c.dx);
        EXPECT_EQ(z.facing, c.facing);
        // Gone on main frame 434.
        const int calls = runToEnd(z);
        EXPECT_EQ(calls, 434 - 225);
        EXPECT_EQ(itemManager.liveItems, 0);
    }
}

TEST_F(Stage10Enemies, OrbCarrierCannotBeHurtUntilItsOrbShows) {
    startQuiet();
    Zako& z = enemy(addEnemy("ITEMSHOT", 224, -16));
    for (int n = 0; n < 61 + 30; ++n) {
        stage10::enemyUpdate(z);
        z.hp = 1;  // shot at every frame until the orb shows
    }
    stage10::enemyUpdate(z);  // main frame 31: the orb, and hit points held once more
    EXPECT_FALSE(z.dead);
    EXPECT_EQ(countEffects("ITEMSHOT"), 1);
    EXPECT_EQ(z.work[0], 1.0);
    z.hp = 0;
    stage10::enemyUpdate(z);
    EXPECT_TRUE(z.dead);
    ASSERT_EQ(itemManager.liveItems, 2);
    EXPECT_EQ(itemManager.items[0].kind, ItemConnect);
    EXPECT_EQ(itemManager.items[0].x, z.x - 64);
    EXPECT_EQ(itemManager.items[1].x, z.x + 64);
}

TEST_F(Stage10Enemies, DropsWhenShotDown) {
    struct Case {
        const char* kind;
        int items;
        int kind0;
        int draws;
    };
    for (const Case& c : {Case{"RAPID", 2, ItemConnect, 0}, Case{"HWINDER", 2, ItemScore, 4},
                          Case{"WALLA", 12, ItemScore, 0}, Case{"WALLB", 12, ItemScore, 0}}) {
        SCOPED_TRACE(c.kind);
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, 200, 100));
        stage10::enemyUpdate(z);
        z.hp = 0;
        seedRandom(77);
        stage10::enemyUpdate(z);
        EXPECT_TRUE(z.dead);
        ASSERT_EQ(itemManager.liveItems, c.items);
        EXPECT_EQ(itemManager.items[0].kind, c.kind0);
        // The draws, y offset first.
        seedRandom(77);
        if (c.draws > 0) {
            const int r1 = randomInt(30);
            const int r2 = randomInt(30);
            EXPECT_EQ(itemManager.items[0].x, static_cast<int>(z.x) - 15 + r2);
            EXPECT_EQ(itemManager.items[0].y, static_cast<int>(z.y) - 15 + r1);
        }
    }
    // The twelve items of the turrets: four columns of three (climbing), three of four (descending).
    for (const char* kind : {"WALLA", "WALLB"}) {
        SCOPED_TRACE(kind);
        startQuiet();
        Zako& z = enemy(addEnemy(kind, 200, 100));
        stage10::enemyUpdate(z);
        z.hp = 0;
        stage10::enemyUpdate(z);  // it moves on, then drops where it is
        const int x0 = static_cast<int>(z.x), y0 = static_cast<int>(z.y);
        const bool a = std::string(kind) == "WALLA";
        const int rows = a ? 3 : 4;
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(itemManager.items[i].x, x0 - (a ? 32 : 24) + 16 * (i / rows)) << i;
            EXPECT_EQ(itemManager.items[i].y, y0 - (a ? 24 : 32) + 16 * (i % rows)) << i;
        }
    }
}

}  // namespace
