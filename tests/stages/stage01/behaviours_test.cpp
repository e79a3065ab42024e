// Stage type 1's bullet, laser and small-enemy behaviours, with the numbers of their edge cases.
#include <cmath>

#include "frame/picture_manager.h"
#include "stages/stage01/fixture.h"

namespace {

// Expected angles below are written in degrees and multiplied by this. The parameter structs take
// degrees, while the stored bullets and laser segments hold radians.
constexpr double kD = kDegToRad;

// Setup for the bullet tests: the stage runs without its timeline and the shot list starts empty,
// so the indices and live counts in a test refer to bullets the test itself caused.
class Stage01Bullets : public Stage01Test {
  protected:
    void SetUp() override {
        Stage01Test::SetUp();
        startWithoutTimeline();
        shotManager.clear();
    }
    // Returns the last stored element, so this relies on addBullet appending the new bullet at the
    // end.
    static Bullet& add(BulletParams p) {
        shotManager.addBullet(p);
        return shotManager.bullets[shotManager.bullets.size() - 1];
    }
    // Calls the stage's behaviour function directly on one bullet instead of the manager's pass
    // over the list. A test can therefore step one bullet without touching the others.
    static Bullet& step(Bullet& b, int n = 1) {
        for (int i = 0; i < n; ++i) stage01::bulletUpdate(b);
        return b;
    }
};

// With a step of 0.075 the speed is 3.45 after 46 updates, still under 3.5, so update 47 adds once
// more and gives 3.525. The limit is a threshold to cross, not a value the speed is clamped to.
TEST_F(Stage01Bullets, NormalAcceleratesUntilPastItsLimit) {
    struct Case {
        double start, acceleration, limit;
        int frames;
        double end;
    };
    const Case cases[] = {
        {0.0, 0.075, 3.5, 47, 3.525},  // tested before the step: ends one step past the limit
        {0.0, 0.75, 4.0, 6, 4.5},
        {2.0, -0.5, 3.0, 10, 2.0},  // slowing towards a limit above its speed: never changes
        {2.0, 0.0, 1.0, 10, 2.0},
    };
    for (const Case& c : cases) {
        Bullet& b = add({.speed = c.start, .speedLimit = c.limit, .acceleration = c.acceleration});
        step(b, c.frames);
        EXPECT_NEAR(b.speed, c.end, 1e-12) << c.acceleration;
        // Twenty further updates show that the speed has settled, not that it merely passed
        // through the expected value at that count.
        step(b, 20);
        EXPECT_NEAR(b.speed, c.end, 1e-12) << c.acceleration;
    }
}

TEST_F(Stage01Bullets, NormalTurnsUntilPastItsTurnLimit) {
    Bullet& b = add({.speed = 1.0, .angle = 0.0, .turnLimit = 2.0, .angularVelocity = 0.75});
    step(b, 10);
    EXPECT_NEAR(b.angle, 3 * 0.75 * kD, 1e-12);  // 0, 0.75, 1.5 pass the test; 2.25 does not
    // The negative direction also shows that the test includes the limit itself: 0 and -1 both
    // pass it, so the turn ends at -2 degrees.
    Bullet& c = add({.speed = 1.0, .turnLimit = -1.0, .angularVelocity = -1.0});
    step(c, 10);
    EXPECT_NEAR(c.angle, -2 * kD, 1e-12);
}

// For this kind the turn limit is a pause length. The parameter is converted to radians and an
// update count is compared with it: 15, 30 and 45 degrees give 0.26, 0.52 and 0.79, all below one
// update, while 60 gives 1.05 and needs a second. The angular velocity acts as a mode: 1 swings by
// +45 degrees first, 2 by -45, and 0 not at all.
TEST_F(Stage01Bullets, StopperPausesByItsTurnLimitInRadiansAndSwingsBothWays) {
    struct Case {
        double turnLimit, mode;
        int pause;  // updates from the one that stops it to the one that starts it again
        double firstTurn;
    };
    const Case cases[] = {{15, 1, 1, 45}, {30, 2, 1, -45}, {45, 1, 1, 45}, {60, 2, 2, -45}, {15, 0, 1, 0}};
    for (const Case& c : cases) {
        Bullet& b = add({.speed = 0.1,
                         .speedLimit = 2.0,
                         .angle = 90,
                         .turnLimit = c.turnLimit,
                         .angularVelocity = c.mode,
                         .acceleration = 0.1,
                         .kind = "STOPPER"});
        const double start = b.angle;
        step(b);  // speed 0: paused
        int updates = 1;
        // Here work[0] turns to 2 on the update that starts the bullet again. The bound of 10
        // keeps the loop finite if that never happens.
        while (b.work[0] != 2 && updates < 10) {
            step(b);
            ++updates;
        }
        EXPECT_EQ(updates, c.pause) << c.turnLimit;
        // The turn is 45 degrees as a single-precision number. It differs from the double value by
        // about 2e-8, which the tolerance of 1e-15 would reject, so the long literal can't be
        // replaced by 45 * kD.
        EXPECT_NEAR(b.angle - start,
                    c.firstTurn == 0 ? 0 : (c.firstTurn > 0 ? 0.7853981852531433 : -0.7853981852531433),
                    1e-15);
        // Speeds up to its limit, slows again, and the next pause swings back.
        int guard = 0;
        // Waiting for 1 before waiting for 2 again is what skips the rest of the present run.
        // Without this loop the next one would end at once, as work[0] is still 2.
        while (b.work[0] != 1 && guard < 200) {
            step(b);
            ++guard;
        }
        while (b.work[0] != 2 && guard < 400) {
            step(b);
            ++guard;
        }
        EXPECT_NEAR(b.angle, start, 1e-15) << c.turnLimit;
        // A bullet's frame starts at 1 and grows by one per update, pauses included. The guard
        // carries on through both loops, so it holds the total of their updates.
        EXPECT_EQ(b.frame, 1 + updates + guard);
    }
}

TEST_F(Stage01Bullets, MiddleShotShedsGrainsAndStaysOffFieldFor179Frames) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        stageManager.lap2 = lap2;
        shotManager.clear();
        seedRandom(3);
        // Placed outside the field at no speed with off-screen removal switched off, so what ends
        // it is its own age and not its position.
        add({.killOffscreen = false, .x = -60, .y = -60, .speed = 0.0, .kind = "MIDDLESHOT"});
        const int every = lap2 ? 75 : 105;
        for (int f = 1; f < every; ++f) shotManager.updateBullets();
        ASSERT_EQ(shotManager.liveBullets, 1);
        shotManager.updateBullets();
        ASSERT_EQ(shotManager.liveBullets, lap2 ? 6 : 4);
        // Seeding again with the same number repeats the draw made when the grains were shed. This
        // holds as long as the bullet takes no other random number before that point.
        seedRandom(3);
        const int start = randomInt(360);
        for (int i = 1; i < shotManager.liveBullets; ++i) {
            const Bullet& g = shotManager.bullets[i];
            EXPECT_EQ(g.kind, "NORMAL");
            EXPECT_EQ(g.colour, 9);
            EXPECT_EQ(g.speed, 0.5);
            EXPECT_DOUBLE_EQ(g.angle, ((i - 1) * (lap2 ? 72 : 120) + static_cast<double>(start)) * kD);
        }
        EXPECT_EQ(shotManager.bullets[0].work[1], 27.5);
        // The grains leave the field; the slow bullet itself is kept until its frame 180.
        int updates = every;
        // The frame starts at 1, so 178 updates bring it to 179 and the bullet must still exist.
        // One more update brings it to 180 and it goes.
        while (updates < 178) {
            shotManager.updateBullets();
            ++updates;
        }
        EXPECT_EQ(shotManager.bullets[0].kind, "MIDDLESHOT");
        shotManager.updateBullets();
        // Later grains may still be alive and move into slot 0, so the check accepts either an
        // empty list or another kind in that slot.
        EXPECT_EQ(shotManager.liveBullets == 0 || shotManager.bullets[0].kind != "MIDDLESHOT", true);
    }
}

TEST_F(Stage01Bullets, BossShotRingsAtFrame90AndShedsGrainsAfter120) {
    for (bool lap2 : {false, true}) {
        stageManager.lap2 = lap2;
        shotManager.clear();
        add({.x = 200, .y = 200, .speedLimit = 3.0, .kind = "BOSSSHOT"});
        // Looked up by index on each pass, so the loop doesn't depend on the list keeping its
        // elements in place while bullets are added.
        for (int f = 1; f < 90; ++f) stage01::bulletUpdate(shotManager.bullets[0]);
        EXPECT_EQ(shotManager.bullets[0].acceleration, 0.0);
        stage01::bulletUpdate(shotManager.bullets[0]);
        EXPECT_EQ(shotManager.bullets[0].acceleration, 0.05);
        int steps = 90;
        // Leaves the loop at the first added bullet. It also requires that frame 90 adds none,
        // since the count would then no longer be 1 and steps would stay at 90.
        while (shotManager.liveBullets == 1 && steps < 400) {
            stage01::bulletUpdate(shotManager.bullets[0]);
            ++steps;
        }
        // The first grain: lap 1 at frame 135, lap 2 at frame 124, turned by 30 degrees per frame after 120.
        EXPECT_EQ(steps, lap2 ? 124 : 135);
        // The turn starts from 0 at frame 121, so frame 124 gives 3 * 30 = 90 degrees and frame
        // 135 gives 14 * 30 = 420. The angle is not wrapped to a full circle.
        EXPECT_DOUBLE_EQ(shotManager.bullets[1].angle, ((lap2 ? 3 : 14) * 30.0) * kD);
    }
}

// For this kind the boss's work[0] and work[1] hold the marked point. Frames are set by hand to
// firing frames, so the distance from the player to that point decides whether shots appear.
TEST_F(Stage01Bullets, ShooterFiresOnlyWhileThePlayerIsNearTheMarkedPoint) {
    playerManager.x = 200;
    playerManager.y = 400;
    bossManager.work[0] = bossManager.work[1] = 999;
    Bullet& t = add({.x = 96, .y = 48, .kind = "SHOOTER"});
    t.frame = 60;
    stage01::bulletUpdate(t);
    EXPECT_EQ(shotManager.liveBullets, 1);  // (999, 999) is far away
    // The point (250, 420) is about 54 away from the player at (200, 400), inside the reach of 100
    // even before the hit radius is added.
    bossManager.work[0] = 250;              // within 100 + the hit radius of the player
    bossManager.work[1] = 420;
    Bullet& t2 = shotManager.bullets[0];
    t2.frame = 120;
    stage01::bulletUpdate(t2);
    ASSERT_EQ(shotManager.liveBullets, 4);
    // The factor is 180 / pi rounded to single precision, slightly larger than the double value.
    // The exact comparisons below need the same factor, and multiplying by kD does not cancel it
    // exactly.
    const double aim = std::atan2(400 - 48.0, 200 - 96.0) * 57.295780181884766;
    for (int i = 0; i < 3; ++i) {
        const Bullet& b = shotManager.bullets[1 + i];
        EXPECT_EQ(b.colour, 9);
        EXPECT_EQ(b.speed, 1 + 0.5 * i);
        EXPECT_DOUBLE_EQ(b.angle, aim * kD);
    }
    // In lap 2 every 30 frames and faster; in overdrive a light on the player fires it wherever it stands.
    shotManager.clear();
    stageManager.lap2 = true;
    stageManager.overdrive = true;
    bossManager.work[0] = bossManager.work[1] = 999;
    // The point is far away again, so this flag alone makes the shooter fire.
    bossManager.work[7] = 1;
    Bullet& t3 = add({.x = 96, .y = 48, .kind = "SHOOTER"});
    t3.frame = 30;
    stage01::bulletUpdate(t3);
    // Slot 0 is the shooter, 1 to 5 the aimed shots and 6 to 35 a ring of 30 spaced 12 degrees
    // apart. The ring starts 6 degrees off the aim, half a gap, so the aimed line runs between two
    // of its bullets.
    ASSERT_EQ(shotManager.liveBullets, 1 + 5 + 30);
    EXPECT_EQ(shotManager.bullets[5].speed, 5.0);
    EXPECT_EQ(shotManager.bullets[1].colour, 2);
    EXPECT_DOUBLE_EQ(shotManager.bullets[6].angle, (aim + 6) * kD);
    EXPECT_DOUBLE_EQ(shotManager.bullets[7].angle, (12 + (aim + 6)) * kD);
    bossManager.work[7] = 0;
    stageManager.overdrive = false;
}

// The boss's work slots mean something else here than for the shooter: work[0] is the flag, and
// work[1] and work[2] are the target point.
TEST_F(Stage01Bullets, BugsHomeOnTheBossPointOnlyWhileItsFlagIsOne) {
    Bullet& b = add({.x = 100, .y = 100, .speed = 1.0, .angle = 0, .kind = "BUGS"});
    bossManager.work[0] = 0;
    bossManager.work[1] = 100;
    bossManager.work[2] = 200;
    stage01::bulletUpdate(b);
    EXPECT_EQ(b.x, 101.0);
    bossManager.work[0] = 1;
    stage01::bulletUpdate(b);
    // The first update moved the bullet to x = 101, so the target at (100, 200) lies at (-1, 100)
    // from it. The angle is taken before this update's own move.
    EXPECT_DOUBLE_EQ(b.angle, std::atan2(100.0, -1.0));
    EXPECT_EQ(b.work[1], b.angle);
}

// Builds on the bullet fixture for its setup. Like add, addLaser relies on the new laser being the
// last in the list.
class Stage01Lasers : public Stage01Bullets {
  protected:
    static Laser& addLaser(const LaserParams& p) {
        shotManager.addLaser(p);
        return shotManager.lasers[shotManager.lasers.size() - 1];
    }
};

// A beam dropped from the top first has to pass the bottom, which sets work[5]. From then on a
// player close to its x starts a flare, with work[7] as the trigger and grazeable showing whether
// it is armed.
TEST_F(Stage01Lasers, SensorFlaresWhenThePlayerPassesUnderIt) {
    Laser& l = addLaser({.uncancellable = true,
                         .grazeable = false,
                         .segmentCount = 64,
                         .stacked = true,
                         .stripWidth = 26,
                         .headX = 88,
                         .headY = 0,
                         .speed = 14,
                         .angle = 90,
                         .halfWidth = 2,
                         .hitRadius = 0,
                         .grazeRadius = 0,
                         .kind = "SENSOR"});
    playerManager.x = 300;
    int f = 0;
    while (l.work[5] == 0 && f < 100) {
        stage01::laserUpdate(l);
        ++f;
    }
    EXPECT_EQ(f, 35);  // 0, 14, ... 476: past 464 after 34 moves
    EXPECT_FALSE(l.safeEnds);
    for (int i = 0; i < 20; ++i) stage01::laserUpdate(l);
    EXPECT_EQ(l.work[6], 0.0);  // the player is not under it
    playerManager.x = 90;
    std::vector<bool> harmful;
    // The first of these updates triggers the flare at count 0, so the index i equals the flare's
    // count. At i = 14 there have been 12 widening steps of 0.94, which makes 2 + 11.28 = 13.28.
    // The last index, 91, is the reset.
    for (int i = 0; i < 92; ++i) {
        stage01::laserUpdate(l);
        harmful.push_back(l.grazeable);
        if (i == 14) {
            EXPECT_NEAR(l.segments[0].halfWidth, 2 + 12 * 0.94, 1e-9);  // widened at counts 3..14
        }
    }
    EXPECT_FALSE(harmful[10]);
    EXPECT_TRUE(harmful[11]);  // armed when its count reaches 11
    EXPECT_TRUE(harmful[85]);
    EXPECT_FALSE(harmful[86]);  // disarmed at 86
    EXPECT_EQ(l.segments[0].halfWidth, 2.0);
    EXPECT_EQ(l.segments[0].hitRadius, 0.0);
    EXPECT_EQ(l.work[7], 1.0);  // reset at 91 and, with the player still under it, triggered again
}

// At speed 0 the beam never reaches the bottom, so it stays unarmed even with the player exactly
// under it. A laser without segments must be handled before its head is read; just its frame
// advances, from 1 to 3 in two updates.
TEST_F(Stage01Lasers, SensorThatNeverDropsNeverFlaresAndAnEmptyBeamOnlyCounts) {
    Laser& l =
        addLaser({.segmentCount = 8, .headX = 90, .headY = 0, .speed = 0, .angle = 90, .kind = "SENSOR"});
    playerManager.x = 90;
    for (int i = 0; i < 300; ++i) stage01::laserUpdate(l);
    EXPECT_EQ(l.work[5], 0.0);
    EXPECT_EQ(l.work[7], 0.0);
    EXPECT_EQ(l.frame, 301);
    Laser empty;
    empty.kind = "SENSOR";
    stage01::laserUpdate(empty);
    empty.kind = "HOMING";
    stage01::laserUpdate(empty);
    EXPECT_EQ(empty.frame, 3);
}

TEST_F(Stage01Lasers, HomingTurnsWithoutWrappingAndSlowsThenSpeedsUp) {
    Laser& l =
        addLaser({.segmentCount = 26, .headX = 200, .headY = 200, .speed = 5, .angle = 0, .kind = "HOMING"});
    // An angle of 3.5 lies outside the range of atan2. The target of about -2.76 is the same
    // direction as 3.52, a tiny turn upwards, but the plain comparison sees a smaller number and
    // turns down by 5 degrees.
    l.segments[0].angle = 3.5;
    // The player up and to the left: atan2 gives about -2.8, below 3.5, so the head turns the long way.
    playerManager.x = 200 - 100;
    playerManager.y = 200 - 40;
    stage01::laserUpdate(l);
    EXPECT_DOUBLE_EQ(l.segments[0].angle, 3.5 - 0.0872664600610733);
    EXPECT_DOUBLE_EQ(l.segments[0].speed, 4.9);
    // Together with the update above this makes 45 updates of slowing. The speed is read back
    // instead of calculated, so the next check covers just the change from losing 0.1 to gaining
    // 0.075 per update.
    for (int i = 1; i < 45; ++i) stage01::laserUpdate(l);
    const double slow = l.segments[0].speed;
    stage01::laserUpdate(l);
    EXPECT_DOUBLE_EQ(l.segments[0].speed, slow + 0.075);
    // It dies once its head leaves the wide box around the field.
    l.segments[0].x = 577;
    stage01::laserUpdate(l);
    EXPECT_TRUE(l.dead);
}

// ---------------------------------------------------------------------------------------------------------
// Small enemies.

class Stage01Enemies : public Stage01Test {
  protected:
    // Items are cleared along with enemies and shots, because the tests count live items to tell a
    // kill from a time-out.
    void SetUp() override {
        Stage01Test::SetUp();
        startWithoutTimeline();
        zakoManager.clear();
        itemManager.clear();
        shotManager.clear();
    }
    static Zako& spawn(const char* kind, int variant = 0, int x = 100, int y = 100, int p2 = 0, int p3 = 0) {
        zakoManager.addZako(x, y, 0, 0, 0, variant, p2, p3, kind);
        return zakoManager.zakos[zakoManager.zakos.size() - 1];
    }
    // Counts the update in which the enemy dies. The limit ends the loop for a kind that never
    // times out, and the wrong count then shows in the comparison.
    static int run(Zako& z, int limit) {
        int n = 0;
        while (!z.dead && n < limit) {
            stage01::enemyUpdate(z);
            ++n;
        }
        return n;
    }
};

// Hit points and radii are not set by spawning but by the first update, from the kind and, for
// SHOTMANY, the variant: 200 for 0 and 300 for 1. In each case the shot radius is three times the
// body radius.
TEST_F(Stage01Enemies, HitPointsAndRadiiOnTheFirstFrame) {
    struct Case {
        const char* kind;
        int variant, hp;
        double body, shot;
    };
    const Case cases[] = {
        {"NOSHOT", 0, 10, 8, 24},     {"NOSHOTMIDDLE", 0, 60, 16, 48}, {"SHOTMIDDLE", 2, 100, 16, 48},
        {"SHOTMANY", 0, 200, 16, 48}, {"SHOTMANY", 1, 300, 16, 48},    {"KEDAMA", 1, 3, 8, 24},
        {"FORWARDER", 0, 5, 8, 24},   {"CIRCLER", 0, 100, 16, 48},
    };
    for (const Case& c : cases) {
        Zako& z = spawn(c.kind, c.variant);
        stage01::enemyUpdate(z);
        EXPECT_EQ(z.hp, c.hp) << c.kind;
        EXPECT_EQ(z.maxHp, c.hp) << c.kind;
        EXPECT_EQ(z.bodyRadius, c.body) << c.kind;
        EXPECT_EQ(z.shotRadius, c.shot) << c.kind;
        EXPECT_TRUE(z.started);
    }
    // A kind the stage doesn't know is left alone, so started stays false.
    Zako& other = spawn("UNKNOWN");
    stage01::enemyUpdate(other);
    EXPECT_FALSE(other.started);
}

TEST_F(Stage01Enemies, LifetimesOfTheKindsThatTimeOut) {
    struct Case {
        const char* kind;
        int variant, updates;
    };
    // NOSHOT: 61 entering + 241 main; NOSHOTMIDDLE 151 + 151; SHOTMIDDLE 46 + 541; SHOTMANY 61 + 1001;
    // KEDAMA 1 + 121; CIRCLER 1 + 481.
    const Case cases[] = {{"NOSHOT", 0, 302},    {"NOSHOTMIDDLE", 0, 302}, {"SHOTMIDDLE", 3, 587},
                          {"SHOTMANY", 0, 1062}, {"KEDAMA", 1, 122},       {"CIRCLER", 0, 482}};
    for (const Case& c : cases) {
        Zako& z = spawn(c.kind, c.variant);
        EXPECT_EQ(run(z, 3000), c.updates) << c.kind;
        EXPECT_EQ(itemManager.liveItems, 0) << c.kind;  // timed out: no drops
    }
}

TEST_F(Stage01Enemies, KedamaIsInItsMainStateFromItsSecondFrame) {
    Zako& z = spawn("KEDAMA", 2, 448, 100);
    seedRandom(4);
    stage01::enemyUpdate(z);
    EXPECT_EQ(z.state, 3);
    // Repeating the seed shows that work[0] takes the first random number drawn in the first
    // update. A new draw placed before it would change this value.
    seedRandom(4);
    EXPECT_EQ(z.work[0], randomInt(240));
}

TEST_F(Stage01Enemies, ForwarderWaits61FramesThenFallsFiringPairs) {
    Zako& z = spawn("FORWARDER", 0, 92, -32);
    for (int i = 0; i < 61; ++i) stage01::enemyUpdate(z);
    EXPECT_EQ(z.y, -32.0);
    EXPECT_EQ(z.state, 3);
    // The first update in the main state already moves the enemy, by 3 down. It counts as
    // main-state frame 0, which is why 90 more updates reach frame 90 below.
    stage01::enemyUpdate(z);
    EXPECT_EQ(z.y, -29.0);
    // Lap 1: the first pair at main-state frame 90, 30 degrees either side of the aim, speed 1.75.
    int n = 0;
    while (shotManager.liveBullets == 0 && n < 200) {
        stage01::enemyUpdate(z);
        ++n;
    }
    EXPECT_EQ(n, 90);
    ASSERT_EQ(shotManager.liveBullets, 2);
    EXPECT_EQ(shotManager.bullets[0].speed, 1.75);
    EXPECT_NEAR(shotManager.bullets[1].angle - shotManager.bullets[0].angle, 60 * kD, 1e-9);
    EXPECT_EQ(shotManager.bullets[0].colour, static_cast<int>(z.work[0]));
}

// After 61 entering updates, f equals the main-state frame. Volleys come at 35, 40 and 45; the
// next would be due at 50, just past the loop.
TEST_F(Stage01Enemies, ShotManyVariantOneInLap2FiresFourEveryFiveFramesFrom35) {
    stageManager.lap2 = true;
    Zako& z = spawn("SHOTMANY", 1, 224, -48);
    for (int i = 0; i < 61; ++i) stage01::enemyUpdate(z);
    ASSERT_EQ(z.state, 3);
    std::vector<int> volleys;
    for (int f = 0; f < 50; ++f) {
        const int before = shotManager.liveBullets;
        stage01::enemyUpdate(z);
        if (shotManager.liveBullets != before) {
            volleys.push_back(f);
            EXPECT_EQ(shotManager.liveBullets - before, 4);
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{35, 40, 45}));
    // The last bullet of the first volley. Just the enemy is updated in this test, so the bullet
    // still has the values it was fired with. Its turn limit of 60 degrees is the STOPPER case
    // that pauses for two updates.
    const Bullet& b = shotManager.bullets[3];
    EXPECT_EQ(b.kind, "STOPPER");
    EXPECT_EQ(b.speed, 3.0);
    EXPECT_EQ(b.speedLimit, 3.0);
    EXPECT_EQ(b.acceleration, 0.1);
    EXPECT_DOUBLE_EQ(b.turnLimit, 60 * kD);
    EXPECT_EQ(b.colour, 2);
    EXPECT_DOUBLE_EQ(b.angle, (z.work[1] + 180 - 0 + 45) * kD);
}

TEST_F(Stage01Enemies, ShotDownDropsByKind) {
    struct Case {
        const char* kind;
        bool lap2;
        int items, bullets;
    };
    const Case cases[] = {
        {"NOSHOT", false, 10, 0},      {"NOSHOT", true, 10, 1},      {"NOSHOTMIDDLE", false, 1, 0},
        {"NOSHOTMIDDLE", true, 1, 40}, {"SHOTMIDDLE", false, 20, 0}, {"SHOTMANY", false, 30, 0},
        {"KEDAMA", false, 5, 0},       {"FORWARDER", false, 8, 0},   {"CIRCLER", false, 16, 0},
        {"CIRCLER", true, 16, 30},
    };
    for (const Case& c : cases) {
        stageManager.lap2 = c.lap2;
        itemManager.clear();
        shotManager.clear();
        Zako& z = spawn(c.kind, 0, 150, 150);
        // The first update has to run before the hit points are set to 0, because it writes them
        // itself. Clearing the shots afterwards leaves just those fired by the death in the count.
        stage01::enemyUpdate(z);
        shotManager.clear();
        z.hp = 0;
        stage01::enemyUpdate(z);
        EXPECT_TRUE(z.dead) << c.kind;
        EXPECT_EQ(itemManager.liveItems, c.items) << c.kind << " lap2 " << c.lap2;
        EXPECT_EQ(shotManager.liveBullets, c.bullets) << c.kind << " lap2 " << c.lap2;
    }
    stageManager.lap2 = false;
}

TEST_F(Stage01Enemies, DropPositionsAreTruncatedBeforeTheOffsets) {
    Zako& z = spawn("KEDAMA", 1, 0, 0);
    stage01::enemyUpdate(z);
    // Set directly because spawn takes whole numbers. Truncation goes towards zero: 100.9 becomes
    // 100 and -20.7 becomes -20, where rounding down would give -21.
    z.x = 100.9;
    z.y = -20.7;
    z.hp = 0;
    seedRandom(8);
    stage01::enemyUpdate(z);
    seedRandom(8);
    ASSERT_EQ(itemManager.liveItems, 5);
    for (int i = 0; i < 5; ++i) {
        // The vertical offset is drawn before the horizontal one. Swapping the two draws would
        // exchange the offsets and move the items for the same seed.
        const int dy = randomInt(30);
        const int dx = randomInt(30);
        EXPECT_EQ(itemManager.items[i].x, 100 - 15 + dx);
        EXPECT_EQ(itemManager.items[i].y, -20 - 15 + dy);
    }
}

}  // namespace
