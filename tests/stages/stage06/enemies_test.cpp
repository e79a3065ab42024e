// Stage type 6's small enemies: their set-up values, the update on which each fires and what, the waiting
// rings that all leave together, the chase and the ram, the leaves, and the drops when shot down.
#include <cmath>
#include <set>
#include <vector>

#include "kit/kit.h"
#include "stages/stage06/fixture.h"

namespace {

class Stage06Enemies : public Stage06Test {
  protected:
    // Updates enemy i `n` times (its behaviour only, as the enemy pass runs it).
    static void run(int i, int n) {
        for (int k = 0; k < n && i < zakoManager.liveZakos && !enemy(i).dead; ++k)
            stage06::enemyUpdate(enemy(i));
    }
    static int items(int kind) {
        int n = 0;
        for (int i = 0; i < itemManager.liveItems; ++i) n += itemManager.items[i].kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(Stage06Enemies, SetUpGivesEachKindItsValuesAndEntry) {
    struct Case {
        const char* kind;
        int variant;
        int hp;
        double body, shot;
        int entryCalls;  // calls until the program runs (state 3)
        int facing;
        int sx, sy;  // the direction of the entry move (0: none)
    };
    const Case cases[] = {
        {"REFLECT", 0, 10, 8, 24, 1, 1, 0, 0},   {"REFLECT", 1, 10, 8, 24, 1, 2, 0, 0},
        {"FALL", 0, 10, 8, 24, 1, 0, 0, 0},      {"HOMING", 1, 10, 8, 24, 1, 0, 0, 0},
        {"MIDDLE", 0, 200, 16, 48, 61, 0, 0, 1}, {"LITTLE", 1, 25, 8, 24, 61, 0, 0, 1},
        {"WALL", 0, 85, 16, 48, 46, 0, 1, 0},    {"WALL", 1, 85, 16, 48, 46, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.variant);
        startQuiet();
        const int i = addEnemy(c.kind, 200, 100, c.variant);
        int calls = 0;
        while (enemy(i).state != 3 && calls < 200) {
            stage06::enemyUpdate(enemy(i));
            ++calls;
        }
        const Zako& z = enemy(i);
        EXPECT_EQ(calls, c.entryCalls);
        EXPECT_EQ(z.hp, c.hp);
        EXPECT_EQ(z.maxHp, c.hp);
        EXPECT_EQ(z.bodyRadius, c.body);
        EXPECT_EQ(z.shotRadius, c.shot);
        EXPECT_EQ(z.stateFrame, 0);
        EXPECT_EQ(z.facing, c.facing);
        EXPECT_FALSE(z.moving);
        // An entry carries the enemy well into the field along its axis only.
        EXPECT_EQ(c.sx == 0, std::abs(z.x - 200) < 1e-9);
        EXPECT_EQ(c.sy == 0, std::abs(z.y - 100) < 1e-9);
        EXPECT_GT((z.x - 200) * c.sx + (z.y - 100) * c.sy, c.sx == 0 && c.sy == 0 ? -1.0 : 100.0);
        EXPECT_EQ(shotManager.liveBullets, 0);
    }
}

TEST_F(Stage06Enemies, EachKindFiresOnItsUpdates) {
    struct Case {
        const char* kind;
        int variant;
        bool lap2;
        std::vector<int> volleys;  // the updates (1 = the first) that add bullets, as far as checked
        int firstVolley;           // bullets of the first
    };
    const Case cases[] = {
        {"REFLECT", 0, false, {3, 18, 33}, 1},  {"REFLECT", 1, true, {3, 8, 13}, 1},
        {"FALL", 0, false, {3, 48, 93}, 2},     {"FALL", 0, true, {3, 23, 43}, 2},
        {"HOMING", 0, false, {11, 21, 31}, 1},  {"HOMING", 1, false, {11, 41, 71}, 1},
        {"HOMING", 1, true, {16, 31, 46}, 2},   {"LITTLE", 0, false, {62, 107, 152}, 24},
        {"LITTLE", 0, true, {62, 92, 122}, 45}, {"MIDDLE", 0, false, {62, 72, 82}, 24},
        {"MIDDLE", 0, true, {62, 67, 72}, 24},  {"WALL", 0, false, {47, 92, 137}, 84},
        {"WALL", 1, true, {47, 77, 107}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.variant << " lap2 " << c.lap2);
        startQuiet(c.lap2);
        playerManager.x = 200.0;
        playerManager.y = 100.0;  // the chasers sit still on the player... far from any wall
        const int i = addEnemy(c.kind, 200, 200, c.variant);
        std::vector<int> volleys;
        int first = -1;
        for (int call = 1; call <= 200 && volleys.size() < c.volleys.size(); ++call) {
            const int before = shotManager.liveBullets;
            stage06::enemyUpdate(enemy(i));
            if (shotManager.liveBullets > before) {
                volleys.push_back(call);
                if (first < 0) first = shotManager.liveBullets - before;
            }
        }
        EXPECT_EQ(volleys, c.volleys);
        EXPECT_EQ(first, c.firstVolley);
    }
}

TEST_F(Stage06Enemies, FirstBulletsCarryTheirKindsAndValues) {
    startQuiet(true);
    addEnemy("REFLECT", 100, 50, 1);
    run(0, 3);
    ASSERT_EQ(shotManager.liveBullets, 1);
    const Bullet& r = bullet(0);
    EXPECT_EQ(r.kind, "REFLECT");
    EXPECT_EQ(r.intParam, 3);  // reflections allowed in lap 2
    EXPECT_NEAR(r.angle, 225.0 * kDegToRad, 1e-12);
    EXPECT_EQ(r.speed, 2.0);
    EXPECT_EQ(r.colour, 5);
    EXPECT_EQ(r.hitRadius, 3.5);
    EXPECT_EQ(r.grazeRadius, 5.25);
    EXPECT_EQ(r.fadeFrames, 10.0);

    // The faller's two pieces of ice each draw their own speed, the first piece first.
    startQuiet();
    addEnemy("FALL", 100, 50, 0);
    run(0, 2);
    seedRandom(77);
    const int s1 = randomInt(10);
    const int s2 = randomInt(10);
    seedRandom(77);
    run(0, 1);
    ASSERT_EQ(shotManager.liveBullets, 2);
    EXPECT_EQ(bullet(0).speed, 1 + s1 / 10.0);
    EXPECT_EQ(bullet(1).speed, 1 + s2 / 10.0);
    EXPECT_EQ(bullet(0).angle, 0.0);
    EXPECT_NEAR(bullet(1).angle, 180.0 * kDegToRad, 1e-12);
    EXPECT_NEAR(bullet(0).turnLimit, 90.0 * kDegToRad, 1e-12);
    EXPECT_NEAR(bullet(1).turnLimit, -90.0 * kDegToRad, 1e-12);
    EXPECT_NEAR(bullet(1).angularVelocity, -0.75 * kDegToRad, 1e-12);

    // The small gunner's three rings: spawn angles a - 5, a + 5, a at radii 40, 40, 55.
    startQuiet();
    playerManager.x = 200.0;
    playerManager.y = 300.0;
    addEnemy("LITTLE", 200, 100, 0);
    run(0, 62);
    ASSERT_EQ(shotManager.liveBullets, 24);
    const Zako& z = enemy(0);
    const double aim = std::atan2(300.0 - z.y, 200.0 - z.x) * kRadToDeg;
    const double radii[3] = {40, 40, 55}, spawn[3] = {-5, 5, 0}, travel[3] = {-4, 4, 0};
    for (int ring = 0; ring < 3; ++ring) {
        const Bullet& b = bullet(8 * ring);
        EXPECT_NEAR(b.x, z.x + radii[ring] * std::cos((aim + spawn[ring]) * kDegToRad), 1e-9) << ring;
        EXPECT_NEAR(b.angle, (aim + travel[ring]) * kDegToRad, 1e-9) << ring;
        EXPECT_EQ(b.speed, 1.5);
    }
}

TEST_F(Stage06Enemies, WaitingRingsOfOneMidSizeEnemyAllLeaveTogether) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        addEnemy("MIDDLE", 224, 0, 0);
        std::vector<int> firstMove;
        std::vector<double> x0, y0;
        int firstEmission = -1;
        // The gameplay order: the bullet pass, then the enemy pass.
        for (int frame = 0; frame < 400; ++frame) {
            for (int i = 0; i < shotManager.liveBullets; ++i) {
                const Bullet& b = bullet(i);
                stage06::bulletUpdate(shotManager.bullet(i));
                if (firstMove[i] < 0 && (b.x != x0[i] || b.y != y0[i])) firstMove[i] = frame;
            }
            const int before = shotManager.liveBullets;
            if (zakoManager.liveZakos > 0) stage06::enemyUpdate(enemy(0));
            if (before == 0 && shotManager.liveBullets > 0) firstEmission = frame;
            for (int i = before; i < shotManager.liveBullets; ++i) {
                firstMove.push_back(-1);
                x0.push_back(bullet(i).x);
                y0.push_back(bullet(i).y);
            }
        }
        EXPECT_EQ(shotManager.liveBullets, lap2 ? 17 * 24 : 9 * 24);
        EXPECT_EQ(std::set<int>(firstMove.begin(), firstMove.end()), std::set<int>{firstEmission + 91});
    }
}

TEST_F(Stage06Enemies, ChaserFollowsThePlayerFor240FramesThenFliesOn) {
    startQuiet();
    // The player above and to the left: the aims are negative and are turned by 360.
    playerManager.x = 40.0;
    playerManager.y = 20.0;
    addEnemy("HOMING", 400, 460, 1);
    run(0, 1);
    for (int k = 0; k < 239; ++k) {
        run(0, 1);
        const Zako& z = enemy(0);
        EXPECT_GT(z.work[2], 180.0);
        EXPECT_LT(z.work[2], 270.0);
        EXPECT_EQ(z.facing, 2);
    }
    EXPECT_EQ(enemy(0).stateFrame, 239);
    const double heading = enemy(0).work[2];
    EXPECT_NEAR(heading, std::atan2(20.0 - enemy(0).y, 40.0 - enemy(0).x) * kRadToDeg + 360.0, 1e-6);
    playerManager.x = 440.0;  // from now on it no longer looks
    for (int k = 0; k < 3; ++k) {
        const double x = enemy(0).x, y = enemy(0).y;
        run(0, 1);
        EXPECT_EQ(enemy(0).work[2], heading);
        EXPECT_NEAR(enemy(0).x - x, 1.5 * std::cos(heading * kDegToRad), 1e-9);
        EXPECT_NEAR(enemy(0).y - y, 1.5 * std::sin(heading * kDegToRad), 1e-9);
        EXPECT_EQ(enemy(0).facing, 2);
    }
    // It leaves the field and is removed there without drops.
    run(0, 600);
    EXPECT_TRUE(enemy(0).dead);
    EXPECT_EQ(itemManager.liveItems, 0);
}

TEST_F(Stage06Enemies, RammerFiresUntil480ThenRamsAndStopsTurningAfter700) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        addEnemy("WALL", 224, 60, 0);
        run(0, 46);  // the entry
        ASSERT_EQ(enemy(0).state, 3);
        // From the top-left corner toward a player far down the field's diagonal, the ram lasts past 700.
        playerManager.x = 1.0 + 4460.0;
        playerManager.y = -15.0 + 5260.0;
        int lastVolley = -1;
        bool movedOnLastVolley = false;
        double heading700 = 0.0;
        for (int k = 0; k < 760 && !enemy(0).dead; ++k) {
            const int frame = enemy(0).stateFrame;
            if (frame == 480) {
                enemy(0).x = 1.0;
                enemy(0).y = -15.0;
            }
            const int before = shotManager.liveBullets;
            const double y = enemy(0).y;
            run(0, 1);
            if (shotManager.liveBullets > before) {
                lastVolley = frame;
                movedOnLastVolley = enemy(0).y != y;
            }
            if (frame == 699) {
                heading700 = enemy(0).work[2];
                playerManager.x = 0.0;  // a late turn of the player is not followed
            }
        }
        EXPECT_EQ(lastVolley, lap2 ? 480 : 450);
        EXPECT_EQ(movedOnLastVolley, lap2);  // in lap 2 the ram starts in the update of the last volley
        EXPECT_GT(enemy(0).stateFrame, 701);
        EXPECT_EQ(enemy(0).work[2], heading700);
        EXPECT_TRUE(enemy(0).dead);  // out at the far corner, without drops
        EXPECT_EQ(itemManager.liveItems, 0);
    }
}

TEST_F(Stage06Enemies, ShotDownEnemiesDropTheirItems) {
    struct Case {
        const char* kind;
        int score, connect;
        bool clearsField;
    };
    const Case cases[] = {
        {"REFLECT", 4, 0, false}, {"FALL", 4, 0, false},  {"LITTLE", 10, 0, false},
        {"HOMING", 1, 0, false},  {"MIDDLE", 0, 1, true}, {"WALL", 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        startQuiet();
        addEnemy(c.kind, 200, 150, 0);
        run(0, 1);
        for (int k = 0; k < 3; ++k) shotManager.addBullet({.x = 300, .y = 300});
        enemy(0).hp = 0;
        stage06::enemyUpdate(enemy(0));
        EXPECT_TRUE(enemy(0).dead);
        EXPECT_EQ(items(ItemScore), c.score);
        EXPECT_EQ(items(ItemConnect), c.connect);
        // The large ones cancel every bullet into a point item.
        EXPECT_EQ(shotManager.liveBullets, c.clearsField ? 0 : 3);
        EXPECT_EQ(itemManager.liveItems, c.score + c.connect + (c.clearsField ? 3 : 0));
        const int ex = KitTruncate(enemy(0).x), ey = KitTruncate(enemy(0).y);
        for (int i = 0; i < itemManager.liveItems; ++i) {
            const Item& it = itemManager.items[i];
            if (it.kind != ItemScore) continue;
            EXPECT_GE(it.x, ex - 15);
            EXPECT_LE(it.x, ex + 15);
            EXPECT_GE(it.y, ey - 15);
            EXPECT_LE(it.y, ey + 15);
        }
        if (c.connect == 2) {
            EXPECT_EQ(itemManager.items[0].x, KitTruncate(enemy(0).x - 64));
            EXPECT_EQ(itemManager.items[1].x, KitTruncate(enemy(0).x + 64));
        }
    }
    // An enemy that leaves by its own test drops nothing.
    startQuiet();
    addEnemy("LITTLE", 400, 100, 0);
    run(0, 2000);
    EXPECT_TRUE(enemy(0).dead);
    EXPECT_GE(enemy(0).x, 448.0);
    EXPECT_EQ(itemManager.liveItems, 0);
}

}  // namespace
