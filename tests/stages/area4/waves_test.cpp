// Area 4's wave enemies, shared bullet kinds and the fairy's parting fire, with the numbers both stage types
// use and the two places (the ring flyer's lap-2 rings, the orb's life) where they differ.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "stages/area4/fixture.h"

namespace {

// Drives wave enemies, pooled bullets and a death effect one update at a time and compares
// positions, counts and angles with exact expected numbers. startQuiet first picks the stage type
// and lap and leaves empty pools, so a pool index or a live count can be read as what the enemy
// under test has just produced. Enemies go through enter or run, which count updates; bullets are
// stepped one by one with runBullet, so bullets that a test leaves alone stay where they were
// fired and the totals keep adding up. Random choices are checked by seeding, drawing the expected
// values, and seeding again before the update.
class Area4Waves : public Area4Test {
  protected:
    // Runs an enemy until its program step is 3 (the entrance done); returns the frames it took.
    static int enter(int i, int limit = 500) {
        int n = 0;
        // The update that brings step 3 is included in the count, so the caller's next runEnemy is
        // the first active frame. If the step never comes, the loop stops at the limit and the
        // caller's exact count fails instead of the test hanging.
        while (enemy(i).state != 3 && n < limit) {
            runEnemy(enemy(i));
            ++n;
        }
        return n;
    }
    // Runs an enemy `n` frames, or until it is dead.
    static int run(int i, int n) {
        int k = 0;
        // The flag is tested before each update, so the update in which the enemy dies is counted:
        // a result of 59 means it died during the 59th call. A result equal to n alone does not
        // tell whether it is still alive.
        while (k < n && !enemy(i).dead) {
            runEnemy(enemy(i));
            ++k;
        }
        return k;
    }
    static std::vector<const Bullet*> bullets() {
        std::vector<const Bullet*> out;
        for (int i = 0; i < shotManager.liveBullets; ++i) out.push_back(&shotManager.bullet(i));
        return out;
    }
};

TEST_F(Area4Waves, FairySpraysTwoRandomBulletsAndLeavesUpward) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(7, lap2);
        h->registerImages({"WAKUDANG", "WAKUDANPI"});
        const int i = addEnemy("SETSHOT", 100, 0, 0);
        EXPECT_EQ(enter(i), 61);
        // 60 frames at 45 degrees, speed 4, slowing over the last third.
        EXPECT_GT(enemy(i).x, 100.0);
        // The enemy starts at y 0, so on a 45 degree course the distance covered in x must equal y
        // itself.
        EXPECT_NEAR(enemy(i).x - 100.0, enemy(i).y, 1e-5);
        EXPECT_EQ(enemy(i).hp, 10);
        EXPECT_EQ(enemy(i).bodyRadius, 8.0);
        EXPECT_EQ(enemy(i).shotRadius, 24.0);

        // The first active frame fires: angle then speed for each bullet, in that order.
        seedRandom(77);
        // Declarators in one declaration are initialised from left to right, so these draws have a
        // fixed order, which they would not have as arguments of one call. Seeding again with 77
        // makes the enemy draw the same four numbers. A speed draw of 12, for instance, stands for
        // 12 / 10 + 0.1 = 1.3.
        const int a1 = randomInt(360), s1 = randomInt(29), a2 = randomInt(360), s2 = randomInt(29);
        seedRandom(77);
        runEnemy(enemy(i));
        ASSERT_EQ(shotManager.liveBullets, 2);
        const Bullet& g = shotManager.bullet(0);
        const Bullet& p = shotManager.bullet(1);
        EXPECT_EQ(g.image, pictureManager.getHandle("WAKUDANG"));
        EXPECT_EQ(g.colour, 3);
        EXPECT_DOUBLE_EQ(g.angle, a1 * kDegToRad);
        EXPECT_DOUBLE_EQ(g.speed, s1 / 10.0 + 0.1);
        EXPECT_EQ(p.colour, 8);
        EXPECT_DOUBLE_EQ(p.angle, a2 * kDegToRad);
        EXPECT_DOUBLE_EQ(p.speed, s2 / 10.0 + 0.1);
        EXPECT_TRUE(g.spinSprite);
        EXPECT_EQ(g.spinSpeed, 150.0);
        EXPECT_EQ(g.fadeFrames, 15.0);
        EXPECT_EQ(g.hitRadius, 3.5);
        EXPECT_EQ(g.grazeRadius, 5.25);

        // Every 20 frames (lap 2: 10) while it stays 240 frames; from frame 181 it rises.
        const double y181 = [&] {
            // With the firing update before it, this completes active frames 0 to 180, so the
            // single update that follows is frame 181, the first that must lower y.
            run(i, 180);
            return enemy(i).y;
        }();
        run(i, 1);
        EXPECT_LT(enemy(i).y, y181);
        EXPECT_EQ(run(i, 1000), 59);
        EXPECT_TRUE(enemy(i).dead);
        // The active life is 1 + 180 + 1 + 59 = 241 updates, frames 0 to 240 with both ends
        // included. Bursts at 0, 20, ... 240 make 13, and at 0, 10, ... 240 make 25, with two
        // bullets each.
        EXPECT_EQ(shotManager.liveBullets, 2 * (lap2 ? 25 : 13));
    }
}

TEST_F(Area4Waves, ShotDownFairyDropsItemsThenLeavesItsPartingFire) {
    startQuiet(7);
    const int i = addEnemy("SETSHOT", 200, 100, 1);
    runEnemy(enemy(i));
    // Set only after one update, because the set-up belongs to the first one; the next update then
    // finds the enemy shot down.
    enemy(i).hp = 0;
    playerManager.x = 120.0;
    playerManager.y = 300.0;
    seedRandom(9);
    runEnemy(enemy(i));
    EXPECT_TRUE(enemy(i).dead);
    const Zako& z = enemy(i);
    // Each score item draws its y offset, then its x offset.
    seedRandom(9);
    ASSERT_EQ(itemManager.liveItems, 16);
    for (int k = 0; k < itemManager.liveItems; ++k) {
        const int r1 = randomInt(30);
        const int r2 = randomInt(30);
        const Item& it = itemManager.items[k];
        EXPECT_EQ(it.x, static_cast<int>(z.x) - 15 + r2);
        EXPECT_EQ(it.y, static_cast<int>(z.y) - 15 + r1);
        EXPECT_EQ(it.kind, ItemScore);
    }
    ASSERT_EQ(countEffects("SETSHOT"), 1);
    const Effect* e = effectManager.findFirst([](const Effect& r) { return r.key == "SETSHOT"; });
    // The player stands below and to the left, so the angle lies between 90 and 180 degrees: seen
    // from (200, 100) it would be atan2(200, -80), about 112. The effect keeps it in degrees,
    // while bullets hold radians.
    EXPECT_DOUBLE_EQ(e->doubleParam, std::atan2(300.0 - z.y, 120.0 - z.x) * kRadToDeg);  // at the player
    EXPECT_EQ(e->x, z.x);
    EXPECT_EQ(e->layer, 0);
}

TEST_F(Area4Waves, PartingFireShootsAlongItsDirectionForItsLife) {
    struct Case {
        bool lap2;
        int life, bullets;
    };
    for (const Case& c : {Case{false, 120, 24}, Case{true, 180, 600}}) {
        SCOPED_TRACE(c.lap2);
        startQuiet(7, c.lap2);
        h->registerImages({"DAENB", "DAENY", "DAENR"});
        effectManager.addEffect(0, 0, 0, 200.0, 200.0, "SETSHOT", 90.0);
        int passes = 0;
        std::vector<int> colours;
        // Only the effect is updated here, so no bullet moves or leaves and the final live count
        // is the number fired. The pass that removes the effect is counted too, which makes passes
        // equal to its life.
        while (effectManager.count() > 0 && passes < 1000) {
            const int before = shotManager.liveBullets;
            effectManager.updateLayer(0);
            ++passes;
            // New bullets are appended to the pool, so the old live count is the index of the
            // first bullet of this pass's burst.
            if (shotManager.liveBullets > before) colours.push_back(shotManager.bullet(before).colour);
        }
        EXPECT_EQ(passes, c.life);
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
        const Bullet& first = shotManager.bullet(0);
        EXPECT_DOUBLE_EQ(first.angle, 90.0 * kDegToRad);
        EXPECT_DOUBLE_EQ(first.speed, c.lap2 ? 6.0 : 3.0);
        EXPECT_EQ(first.hitRadius, 5.0);
        EXPECT_EQ(first.grazeRadius, 7.5);
        // Blue for the first 60 frames, then yellow; in lap 2 red from frame 120.
        EXPECT_EQ(colours.front(), 5);
        EXPECT_EQ(colours.back(), c.lap2 ? 0 : 2);
        if (c.lap2) {
            // A second bullet 36 degrees after the first fits a ring of ten. The 600 bullets of
            // lap 2 are then 60 rings in 180 passes, one every 3 on average; lap 1 averages one
            // bullet every 5 passes.
            EXPECT_DOUBLE_EQ(shotManager.bullet(1).angle, 126.0 * kDegToRad);
        }
    }
}

TEST_F(Area4Waves, RingFlyerThrowsFlowersAndRingsEveryNinetyFrames) {
    struct Case {
        int type;
        bool lap2;
        double ringSpeeds[3];
        int intParam;
    };
    const Case cases[] = {
        {7, false, {2.0, 2.0, 2.0}, 0},
        {7, true, {1.0, 1.5, 2.0}, 0},
        {8, false, {2.0, 2.0, 2.0}, 1},
        {8, true, {1.0, 1.0, 1.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.lap2 ? " lap 2" : " lap 1"));
        startQuiet(c.type, c.lap2);
        const int i = addEnemy("RING", 0, 210, 0);
        runEnemy(enemy(i));  // set up, no move
        EXPECT_EQ(enemy(i).state, 3);
        EXPECT_EQ(enemy(i).x, 0.0);
        run(i, 89);
        EXPECT_EQ(shotManager.liveBullets, 0);
        // Taken before the firing update, since the burst has to start from where the flyer stood
        // before that update's move.
        const double x = enemy(i).x, y = enemy(i).y;
        runEnemy(enemy(i));  // step frame 89
        ASSERT_EQ(shotManager.liveBullets, 20);
        EXPECT_EQ(countKind("FLOWERP"), 5);
        const double a = std::atan2(playerManager.y - y, playerManager.x - x) * kRadToDeg;
        const Bullet& seed = shotManager.bullet(0);
        EXPECT_NEAR(seed.x, x + 64.0 * std::cos(a * kDegToRad), 1e-9);
        EXPECT_NEAR(seed.angle, a * kDegToRad, 1e-12);
        EXPECT_DOUBLE_EQ(seed.speed, c.lap2 ? 3.0 : 2.0);
        // The five flower seeds fill indices 0 to 4, and ring n starts at index 5 + 5n. With an
        // aim of 90 degrees the three rings begin at 105, 125 and 145.
        for (int n = 0; n < 3; ++n) {
            const Bullet& r = shotManager.bullet(5 + 5 * n);
            EXPECT_NEAR(r.angle, (a + 15.0 + 20.0 * n) * kDegToRad, 1e-12) << n;
            EXPECT_DOUBLE_EQ(r.speed, c.ringSpeeds[n]) << n;
            EXPECT_EQ(r.intParam, c.intParam);
            EXPECT_EQ(r.kind, "NORMAL");
        }
        // The next burst 90 frames later; a sine wave across the field; gone at x 416.
        run(i, 89);
        EXPECT_EQ(shotManager.liveBullets, 20);
        runEnemy(enemy(i));
        EXPECT_EQ(shotManager.liveBullets, 40);
        // The 180 are the updates since set-up: 89 + 1 + 89 + 1. At 2 pixels each, 208 updates
        // reach 416 exactly.
        const int lived = 180 + run(i, 1000);
        EXPECT_EQ(lived, 208);  // 2 pixels a frame from x 0
        EXPECT_GE(enemy(i).x, 416.0);
    }
}

TEST_F(Area4Waves, HeavyOrbBurstsOnItsFirstActiveFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(7, lap2);
        const int i = addEnemy("HOKAN", -57, 240, 0);
        EXPECT_EQ(enter(i), 56);
        EXPECT_EQ(enemy(i).hp, 125);
        seedRandom(5);
        const int r = randomInt(360);
        seedRandom(5);
        runEnemy(enemy(i));
        ASSERT_EQ(shotManager.liveBullets, 30);
        EXPECT_EQ(countKind("HOKANL"), 30);
        // The indices checked below fit this order: the leading bullet of each colour at 0 and 1,
        // the other 14 of the first colour at 2 to 15, the other 14 of the second from 16. Within
        // a colour the step is 24 degrees, and the second colour is offset by 12, hence r + 36 at
        // index 16.
        const Bullet& red = shotManager.bullet(0);
        const Bullet& blue = shotManager.bullet(1);
        EXPECT_DOUBLE_EQ(red.angle, r * kDegToRad);
        EXPECT_EQ(red.intParam, 1);
        EXPECT_DOUBLE_EQ(red.speed, 4.0);
        EXPECT_DOUBLE_EQ(red.acceleration, -0.075);
        EXPECT_DOUBLE_EQ(blue.angle, (r + 12) * kDegToRad);
        EXPECT_EQ(blue.intParam, 1);
        EXPECT_DOUBLE_EQ(blue.acceleration, -0.019);
        EXPECT_DOUBLE_EQ(shotManager.bullet(2).angle, (r + 24) * kDegToRad);
        EXPECT_EQ(shotManager.bullet(2).intParam, 0);
        EXPECT_DOUBLE_EQ(shotManager.bullet(16).angle, (r + 36) * kDegToRad);
        // The next burst after 120 frames (lap 2: 60); gone after 560 active frames.
        run(i, lap2 ? 59 : 119);
        EXPECT_EQ(shotManager.liveBullets, 30);
        runEnemy(enemy(i));
        EXPECT_EQ(shotManager.liveBullets, 60);
        EXPECT_EQ(run(i, 1000), lap2 ? 500 : 440);
        // Both laps live 561 active updates, frames 0 to 560. Lap 1 fires at 0, 120, ... 480. Lap
        // 2 fires at 0, 60, ... 480, which makes nine, so frame 540 must bring no further burst.
        EXPECT_EQ(shotManager.liveBullets, lap2 ? 9 * 30 : 5 * 30);
        // Revives the same pool entry to test the shot-down branch without another entrance. The
        // item count of exactly 1 also demands that leaving at the end of its time dropped
        // nothing.
        enemy(i).dead = false;
        enemy(i).hp = 0;
        runEnemy(enemy(i));
        ASSERT_EQ(itemManager.liveItems, 1);
        EXPECT_EQ(itemManager.items[0].kind, ItemConnect);
    }
}

TEST_F(Area4Waves, OrbDriftsAndFiresBulletsThatTurnBack) {
    struct Case {
        int type;
        bool lap2;
        int life;
    };
    for (const Case& c : {Case{7, false, 240}, Case{8, false, 300}, Case{7, true, 240}}) {
        SCOPED_TRACE(std::to_string(c.type) + (c.lap2 ? " lap 2" : " lap 1"));
        startQuiet(c.type, c.lap2);
        const int i = addEnemy("KEDAMA", 48, -34, 0);
        runEnemy(enemy(i));
        EXPECT_EQ(enemy(i).state, 3);
        EXPECT_EQ(enemy(i).y, -34.0);  // no move on the set-up frame
        run(i, 30);
        EXPECT_EQ(shotManager.liveBullets, 0);
        runEnemy(enemy(i));  // step frame 30
        ASSERT_EQ(shotManager.liveBullets, c.lap2 ? 2 : 1);
        const Bullet& b = shotManager.bullet(0);
        EXPECT_DOUBLE_EQ(b.angle, (c.lap2 ? 330.0 : 0.0) * kDegToRad);  // left of the centre: to the right
        EXPECT_DOUBLE_EQ(b.speedLimit, -b.speed);
        // It slows, stops and comes back: after 240 frames its speed has reached the negative limit.
        Bullet copy = b;
        // Steps a copy, so the bullet in the pool stays as fired. The loop runs well past the
        // turning point to show that the speed settles at the negative limit instead of falling
        // further.
        for (int k = 0; k < 560; ++k) copy.moveNormal();
        EXPECT_NEAR(copy.speed, -(c.lap2 ? 3.25 : 3.0), 0.02);
        // The 31 updates are the 30 silent ones and the firing one; the set-up update is left out.
        // Life is thus counted from frame 0 to frame c.life inclusive.
        EXPECT_EQ(31 + run(i, 1000), c.life + 1);
    }
    // Shot down in lap 2 it fires two bullets 30 degrees apart around the aim, drawn larger.
    startQuiet(7, true);
    const int i = addEnemy("KEDAMA", 224, 100, 0);
    runEnemy(enemy(i));
    enemy(i).hp = 0;
    runEnemy(enemy(i));
    EXPECT_EQ(itemManager.liveItems, 15);
    ASSERT_EQ(shotManager.liveBullets, 2);
    // 75 and 105 are 90 minus and plus 15, so this relies on the player being straight below x 224
    // after startQuiet.
    EXPECT_NEAR(shotManager.bullet(0).angle, 75.0 * kDegToRad, 1e-6);
    EXPECT_NEAR(shotManager.bullet(1).angle, 105.0 * kDegToRad, 1e-6);
    EXPECT_TRUE(shotManager.bullet(0).scaled);
    EXPECT_EQ(shotManager.bullet(0).scale, 1.25);
}

TEST_F(Area4Waves, FlyerOfWideRingsAimsThenDivesAtThePlayer) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(7, lap2);
        const int i = addEnemy("LITTLE", -32, 120, 0);
        EXPECT_EQ(enter(i), 61);
        runEnemy(enemy(i));
        ASSERT_EQ(shotManager.liveBullets, lap2 ? 20 : 10);
        EXPECT_EQ(countKind("WIDE"), lap2 ? 20 : 10);
        EXPECT_EQ(shotManager.bullet(0).intParam, 1);
        EXPECT_EQ(shotManager.bullet(1).intParam, 0);
        // The flyer keeps the base angle of its latest ring in work[1] and the direction of its
        // dive in work[0], both in degrees.
        const double a = enemy(i).work[1];
        EXPECT_NEAR(shotManager.bullet(1).angle, (a + (lap2 ? 18 : 36)) * kDegToRad, 1e-12);
        run(i, 480);
        // These are active frames 0 to 480: nine rings mean one every 60 frames, and the 13 of lap
        // 2 one every 40.
        EXPECT_EQ(shotManager.liveBullets, (lap2 ? 20 : 10) * (lap2 ? 13 : 9));
        const double aim = enemy(i).work[0];
        playerManager.x = 10.0;  // the dive keeps the direction taken at frame 481
        run(i, 20);
        EXPECT_EQ(enemy(i).work[0], aim);
        EXPECT_EQ(run(i, 1000), 160);
    }
}

TEST_F(Area4Waves, FlowerSeedOpensIntoPetalsThatCircleItsCourse) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(7, lap2);
        h->registerImages({"KOMEDANPI", "KOMEDANLB"});
        const int s = addBullet("FLOWERP", 100, 100, 30, 2);
        runBullet(shotManager.bullet(s));
        const int petals = lap2 ? 8 : 5;
        ASSERT_EQ(shotManager.liveBullets, 1 + petals);
        const Bullet& p = shotManager.bullet(1);
        EXPECT_EQ(p.kind, "FLOWERC");
        EXPECT_EQ(p.image, pictureManager.getHandle(lap2 ? "KOMEDANLB" : "KOMEDANPI"));
        // A petal uses its motion fields as storage: speedLimit and acceleration hold the point
        // where the seed opened, and scale holds the seed's course in radians. That is why scaled
        // must stay false, or the course would count as a drawing size.
        EXPECT_EQ(p.speedLimit, 100.0);
        EXPECT_EQ(p.acceleration, 100.0);
        EXPECT_DOUBLE_EQ(p.scale, 30 * kDegToRad);
        EXPECT_FALSE(p.scaled);
        EXPECT_NEAR(p.y, 100.0 - 16.0, 1e-9);  // 16 pixels out at 270
        EXPECT_NEAR(shotManager.bullet(2).angle, (270.0 + (lap2 ? 45 : 72)) * kDegToRad, 1e-12);
        // A seed whose first update is not its first frame never flowers.
        shotManager.bullet(s).frame = 5;
        const int later = addBullet("FLOWERP", 50, 50, 0, 1);
        shotManager.bullet(later).frame = 2;
        runBullet(shotManager.bullet(later));
        EXPECT_EQ(shotManager.liveBullets, 2 + petals);

        // Each petal circles a centre that travels the seed's course: always 16 pixels out, one degree a
        // frame.
        Bullet& petal = shotManager.bullet(1);
        double lastTurn = 0.0;
        for (int k = 1; k <= 100; ++k) {
            runBullet(petal);
            const double cx = petal.work[0], cy = petal.work[1];
            EXPECT_NEAR(std::hypot(petal.x - cx, petal.y - cy), 16.0, 1e-9);
            const double turn = std::atan2(petal.y - cy, petal.x - cx);
            // The first pass has no earlier angle to compare with.
            if (k > 1) {
                // std::remainder folds the difference into the range from -pi to pi, so a step
                // from 179.5 to -179.5 degrees counts as +1 and not -359. The sign also fixes the
                // sense of rotation.
                EXPECT_NEAR(std::remainder(turn - lastTurn, 2 * M_PI), kDegToRad, 1e-6);
            }
            lastTurn = turn;
        }
        // After 100 updates the centre is 101 steps along the course: 100 + 202 * cos(30 degrees),
        // about 274.94.
        EXPECT_NEAR(petal.work[0], 100.0 + 101 * 2 * std::cos(30 * kDegToRad), 1e-9);
    }
}

TEST_F(Area4Waves, StopAndGoBulletsHangThenRelaunch) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(8, lap2);
        h->registerSounds({"BELL"});
        h->registerImages({"TYOUDANPU"});
        h->kit().clearRecord();
        const int a = addBullet("HOKANL", 200, 200, 0, 4, 1);
        shotManager.bullet(a).acceleration = -0.075;
        const int b = addBullet("HOKANL", 200, 300, 0, 2, 0);
        shotManager.bullet(b).acceleration = -0.019;
        // Both bullets advance in the same pass, so they reach the relaunch on the same update
        // although their speeds and decelerations differ.
        for (int k = 0; k < 89; ++k) runBullet(shotManager.bullet(a)), runBullet(shotManager.bullet(b));
        const double x89 = shotManager.bullet(a).x;
        for (int k = 0; k < 120; ++k) runBullet(shotManager.bullet(a)), runBullet(shotManager.bullet(b));
        EXPECT_EQ(shotManager.bullet(a).x, x89);  // frames 90 to 209: hanging
        EXPECT_TRUE(h->soundsPlayed().empty());
        runBullet(shotManager.bullet(a));
        runBullet(shotManager.bullet(b));
        EXPECT_EQ(h->soundsPlayed(), std::vector<std::string>{"BELL"});  // only the intParam-1 bullet rings
        for (int k : {a, b}) {
            EXPECT_EQ(shotManager.bullet(k).colour, 7);
            EXPECT_EQ(shotManager.bullet(k).image, pictureManager.getHandle("TYOUDANPU"));
            EXPECT_EQ(shotManager.bullet(k).speed, lap2 ? 4.0 : 2.0);
        }
        // The relaunching update, the 210th, already moves the bullet by its new speed.
        EXPECT_DOUBLE_EQ(shotManager.bullet(a).x, x89 + (lap2 ? 4.0 : 2.0));
    }
}

TEST_F(Area4Waves, WideBulletsTurnStraightDownAtFrameSixty) {
    startQuiet(7);
    h->registerSounds({"BELL"});
    const int i = addBullet("WIDE", 200, 200, 10, 2.5, 1);
    for (int k = 0; k < 59; ++k) runBullet(shotManager.bullet(i));
    EXPECT_DOUBLE_EQ(shotManager.bullet(i).angle, 10 * kDegToRad);
    const double x = shotManager.bullet(i).x;
    runBullet(shotManager.bullet(i));
    EXPECT_EQ(shotManager.bullet(i).angle, kHalfPi);
    // The turn takes effect before that update's move: on the old heading x would have grown by
    // 2.5 * cos(10 degrees), about 2.46.
    EXPECT_NEAR(shotManager.bullet(i).x, x, 1e-6);
    EXPECT_EQ(h->soundsPlayed(), std::vector<std::string>{"BELL"});
}

}  // namespace
