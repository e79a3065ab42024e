// Enemy bullets: adding fans and rings, the pool's cap and pass rule, graze and hit, off-screen removal,
// cancelling and clearing with their effects and items, and the fade-in and layouts of the draw.
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/gameplay.h"
#include "core/playhash.h"
#include "core_fixture.h"
#include "kit/backend.h"

namespace core_test {
namespace {

using BulletTest = CoreTest;

// The step and the base angle are given in degrees and stored in radians: bullet 2 gets 72 * 2 +
// 10.5 = 154.5 degrees. The turn limit and the angular velocity go through the same factor.
TEST_F(BulletTest, FanCoversWholeDegreeStepsFromTheBaseAngle) {
    shotManager.addBulletFan({.image = handle("SYOUDANB"),
                              .count = 5,
                              .angleStep = 72,
                              .x = 100,
                              .y = 50,
                              .speed = 2.0,
                              .angle = 10.5,
                              .turnLimit = 30,
                              .angularVelocity = 1.5});
    ASSERT_EQ(shotManager.liveBullets, 5);
    for (int i = 0; i < 5; ++i) {
        const Bullet& b = shotManager.bullets[i];
        EXPECT_EQ(b.id, i);
        EXPECT_DOUBLE_EQ(b.angle, (72.0 * i + 10.5) * 0.01745329238474369);
        // The factor is pi / 180 rounded to single precision, so a conversion that used the double
        // value would fail these exact comparisons. The check above allows a few units in the last
        // place, this one none.
        EXPECT_EQ(b.angle, (72 * i + 10.5) * 0.01745329238474369);  // bit for bit
        EXPECT_EQ(b.turnLimit, 30 * 0.01745329238474369);
        EXPECT_EQ(b.angularVelocity, 1.5 * 0.01745329238474369);
        EXPECT_EQ(b.x, 100.0);
        EXPECT_EQ(b.y, 50.0);
        EXPECT_TRUE(b.fadingIn);
        EXPECT_EQ(b.frame, 1);
    }
    EXPECT_EQ(shotManager.nextBulletId, 5);
}

// The spawn angle places a bullet on the circle and the travel angle aims it, both advancing by
// the same step. Bullet 1 sits at 30 + 90 = 120 degrees, about (190, 117.3), but flies at 45 + 90
// = 135 degrees.
TEST_F(BulletTest, RingStartsEachBulletOnTheCircleAndTravelsIndependently) {
    shotManager.addBulletRing(
        {.count = 4, .angleStep = 90, .x = 200, .y = 100, .angle = 45, .spawnAngle = 30, .spawnRadius = 20});
    ASSERT_EQ(shotManager.liveBullets, 4);
    for (int i = 0; i < 4; ++i) {
        const double a = (90 * i + 30.0) * 0.01745329238474369;
        const Bullet& b = shotManager.bullets[i];
        EXPECT_EQ(b.x, 200 + 20 * std::cos(a));
        EXPECT_EQ(b.y, 100 + 20 * std::sin(a));
        EXPECT_EQ(b.angle, (90 * i + 45.0) * 0.01745329238474369);
    }
    // With radius 0 a ring is the fan.
    shotManager.clear();
    // The ring fills slots 0 to 2 and the fan slots 3 to 5, so bullet i of one is compared with
    // bullet i + 3 of the other.
    shotManager.addBulletRing({.count = 3, .angleStep = 120, .x = 50, .y = 60, .angle = 7, .spawnRadius = 0});
    shotManager.addBulletFan({.count = 3, .angleStep = 120, .x = 50, .y = 60, .angle = 7});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shotManager.bullets[i].x, shotManager.bullets[i + 3].x);
        EXPECT_EQ(shotManager.bullets[i].y, shotManager.bullets[i + 3].y);
        EXPECT_EQ(shotManager.bullets[i].angle, shotManager.bullets[i + 3].angle);
    }
}

TEST_F(BulletTest, AddsPastTheCapAreRefusedOneByOne) {
    for (int i = 0; i < 4998; ++i) shotManager.addBullet({});
    // Only two places are left, so the fan's first two bullets go in and the other three are
    // refused. A refused bullet uses up no id, which is why the next id ends at 5000 and not 5003.
    shotManager.addBulletFan({.count = 5, .angleStep = 10});
    EXPECT_EQ(shotManager.liveBullets, 5000);
    EXPECT_EQ(shotManager.nextBulletId, 5000);
    shotManager.addBullet({});
    shotManager.addBulletRing({.count = 3});
    EXPECT_EQ(shotManager.liveBullets, 5000);
    EXPECT_EQ(shotManager.nextBulletId, 5000);
    shotManager.addBulletFan({.count = 0});
    shotManager.addBulletFan({.count = -4});
    EXPECT_EQ(shotManager.liveBullets, 5000);
    // A clear (a boss phase's end) keeps counting ids; only a play start begins again at 0.
    shotManager.clear();
    shotManager.addBullet({});
    EXPECT_EQ(shotManager.bullets[0].id, 5000);
    shotManager.resetForPlay();
    shotManager.addBullet({});
    EXPECT_EQ(shotManager.bullets[0].id, 0);
}

TEST_F(BulletTest, NormalKindTurnsAndAcceleratesUpToItsLimits) {
    shotManager.addBullet({.x = 100,
                           .y = 100,
                           .speed = 1.0,
                           .speedLimit = 1.5,
                           .angle = 0,
                           .turnLimit = 2,
                           .angularVelocity = 1,
                           .acceleration = 0.25});
    Bullet& b = shotManager.bullets[0];
    const double step = 0.01745329238474369;
    std::vector<double> speeds, turns;
    for (int i = 0; i < 5; ++i) {
        b.moveNormal();
        speeds.push_back(b.speed);
        turns.push_back(b.turned);
    }
    // speed grows while it has not passed the limit (<=), so it overshoots by one step and stops.
    EXPECT_EQ(speeds, (std::vector<double>{1.25, 1.5, 1.75, 1.75, 1.75}));
    // The turn limit follows the same rule as the speed: a step is taken while the total is not
    // past 2 degrees, so the total runs 1, 2, 3 and then stays at 3.
    EXPECT_DOUBLE_EQ(turns[0], step);
    EXPECT_DOUBLE_EQ(turns[1], 2 * step);
    EXPECT_DOUBLE_EQ(turns[2], 3 * step);  // 2 steps are not past the limit of 2 degrees yet
    EXPECT_EQ(turns[3], turns[2]);
}

// Movement takes its sine and cosine again only when the angle changed: whatever changes the angle between
// steps (a turn, a behaviour's own write, the sign of zero, NaN), each step is the fresh formula's, bit for
// bit.
TEST_F(BulletTest, StepsMatchTheFreshFormulaWhateverChangesTheAngle) {
    struct Case {
        const char* what;
        double startDegrees;
        double angularVelocity;
        bool writes;  // a behaviour writes the angle before step 3
        // In radians, because it is assigned straight to the bullet's angle, whereas the start
        // angle goes through the conversion from degrees in addBullet.
        double written;
    };
    for (const Case& c :
         {Case{"straight", 30, 0, false, 0}, Case{"turning", 30, 1, false, 0}, Case{"zero", 0, 0, false, 0},
          Case{"written", 45, 0, true, 2.5}, Case{"negative zero", 0, 0, true, -0.0},
          Case{"not a number", 10, 0, true, std::nan("")}, Case{"huge", 1e9, 0, false, 0}}) {
        SCOPED_TRACE(c.what);
        shotManager.clear();
        shotManager.addBullet({.x = 200,
                               .y = 200,
                               .speed = 1.5,
                               .angle = c.startDegrees,
                               .turnLimit = 360,
                               .angularVelocity = c.angularVelocity});
        Bullet& b = shotManager.bullets[0];
        double x = b.x, y = b.y;
        for (int step = 0; step < 6; ++step) {
            // Steps count from 0, so the first three moves use the start angle and the last three
            // the written one. In the "written" case that is 45 degrees, then 2.5 radians.
            if (step == 3 && c.writes) b.angle = c.written;
            b.moveNormal();
            // The angle and speed are read after the move because a step turns the bullet before
            // it moves it. Reading them earlier would leave the "turning" case one degree behind.
            x += std::cos(b.angle) * b.speed;
            y += std::sin(b.angle) * b.speed;
            // Comparing bits is needed for the odd cases: NaN never equals itself, and 0.0 == -0.0
            // would hide a changed sign.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.x), std::bit_cast<std::uint64_t>(x)) << step;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.y), std::bit_cast<std::uint64_t>(y)) << step;
        }
    }
}

TEST_F(BulletTest, BulletsAddedDuringThePassMoveFromTheNextFrameAndRemovalKeepsOrder) {
    StageRoles row;
    // Bullets 0 to 5 have kinds 0, 1, 2, 0, 1, 2. Ids 1 and 4 each add a bullet, which become ids
    // 6 and 7, while ids 2 and 5 die, leaving 0, 1, 3, 4, 6, 7.
    row.bulletUpdate = [](Bullet& b) {
        b.moveNormal();
        if (b.intParam == 1 && b.frame == 1)
            shotManager.addBullet({.intParam = 7, .x = 10, .y = 10, .speed = 1});
        // The behaviour still uses b after adding a bullet, so an add in the middle of a pass must
        // not move the bullets already stored.
        if (b.intParam == 2) b.dead = true;
        b.frame += 1;
    };
    setStageRoles(1, row);
    for (int i = 0; i < 6; ++i)
        shotManager.addBullet({.intParam = i % 3, .grazeable = false, .x = 100.0 + i, .y = 100, .speed = 1});
    shotManager.updateBullets();
    // Two bullets of kind 2 died; two bullets of kind 1 each added one, which has not moved yet.
    ASSERT_EQ(shotManager.liveBullets, 6);
    std::vector<int> ids;
    for (const Bullet& b : shotManager.bullets) ids.push_back(b.id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 4, 6, 7}));
    // Slot 4 holds id 6, the first bullet added during the pass. It is still at its start of x =
    // 10 and reaches 11 only in the second pass.
    EXPECT_EQ(shotManager.bullets[4].x, 10.0);
    EXPECT_EQ(shotManager.bullets[4].frame, 1);
    shotManager.updateBullets();
    EXPECT_EQ(shotManager.bullets[4].x, 11.0);
    // The cursor names a bullet only while a pass runs; outside one it is -1.
    EXPECT_EQ(shotManager.bulletCursor, -1);
}

TEST_F(BulletTest, BehavioursWalkingThePoolSeeRemovalsOnTheSpot) {
    // Static so that the behaviour, which captures nothing, can reach it. It outlives the test
    // body and therefore has to be emptied first.
    static std::vector<std::vector<int>> seen;
    seen.clear();
    StageRoles row;
    row.bulletUpdate = [](Bullet& b) {
        std::vector<int> ids;
        for (const Bullet& o : shotManager.bullets) ids.push_back(o.id);
        seen.push_back(ids);
        // The cursor counts the pool as a walk sees it, without the removed bullets. While id 2 is
        // stepped the pool reads 1, 2, 3 and the cursor is 1, not 2.
        EXPECT_EQ(&shotManager.bullets[shotManager.bulletCursor], &b);
        EXPECT_EQ(shotManager.findBullet(b.id), &b);
        // Even ids die. Bullet 0 is already gone when bullet 1 runs, but bullet 2 still sees
        // itself, as it is removed only after its own behaviour returns.
        b.dead = b.id % 2 == 0;
    };
    setStageRoles(1, row);
    for (int i = 0; i < 4; ++i) shotManager.addBullet({.grazeable = false});
    shotManager.updateBullets();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(seen[1], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen[2], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen[3], (std::vector<int>{1, 3}));
    EXPECT_EQ(shotManager.findBullet(0), nullptr);
    ASSERT_NE(shotManager.findBullet(3), nullptr);
    EXPECT_EQ(shotManager.findBullet(3)->id, 3);
}

// A move along a direction keeps that direction's cos and sin for the next move: every step must land where
// a fresh evaluation lands, when the direction stays, changes, flips sign at zero or alternates.
TEST_F(BulletTest, MovesAlongADirectionLandWhereFreshCosAndSinLand) {
    // The list repeats a direction, flips the sign of zero, turns by half a circle and comes back
    // to earlier values, so a stale cosine or sine would show up as a wrong position.
    const double dirs[] = {0.0, -0.0, 0.0, 1.25, 1.25, 1.25 + 3.1415927410125732, 1.25, -2.5, -2.5, 0.0};
    Bullet b;
    double x = 0.0, y = 0.0;
    for (double d : dirs) {
        b.moveAlong(d, 2.5);
        x += std::cos(d) * 2.5;
        y += std::sin(d) * 2.5;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(b.x), std::bit_cast<std::uint64_t>(x)) << d;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(b.y), std::bit_cast<std::uint64_t>(y)) << d;
        b.angle = d;
        // The second move has the same direction but another speed, 0.75 after 2.5. Whatever is
        // kept between moves must therefore be the bare cosine and sine, without the speed
        // multiplied in.
        b.speed = 0.75;
        b.moveStraight();
        x += std::cos(d) * 0.75;
        y += std::sin(d) * 0.75;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(b.x), std::bit_cast<std::uint64_t>(x)) << d;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(b.y), std::bit_cast<std::uint64_t>(y)) << d;
    }
}

// Auras find their bullet by id every frame: the search must give what a walk of the pool gives, for ids
// present and gone, before, inside and after the gap of a pass, and for bullets added during the pass.
TEST_F(BulletTest, FindBulletAgreesWithAWalkOfThePoolThroughAPass) {
    static int checks;
    checks = 0;
    auto walk = [](int id) -> Bullet* {
        for (Bullet& o : shotManager.bullets)
            if (o.id == id) return &o;
        return nullptr;
    };
    auto expectAllAgree = [&walk] {
        // The range runs past both ends, from -2 to one above the next id, so that ids never
        // handed out are looked up too and must give null.
        for (int id = -2; id <= shotManager.nextBulletId + 1; ++id) {
            ASSERT_EQ(shotManager.findBullet(id), walk(id)) << "id " << id;
            ++checks;
        }
    };
    StageRoles row;
    row.bulletUpdate = [](Bullet& b) {
        // This assigns the flag outright, so id 10 has to be named again here, or its step would
        // undo the mark set before the pass.
        b.dead = b.id % 3 == 0 || b.id == 10;
        // Ids 0, 7, ... 84 add one bullet each, 13 in all, which get ids 90 to 102. Bullet 7 is
        // the second to do so and therefore adds id 91.
        if (b.id % 7 == 0) shotManager.addBullet({.grazeable = false});
        // Ids 0, 11, ... 88 compare every id in the middle of the pass, when removed bullets lie
        // behind the cursor and added ones wait at the end.
        if (b.id % 11 == 0) {
            for (int id = -2; id <= shotManager.nextBulletId + 1; ++id) {
                Bullet* found = nullptr;
                for (Bullet& o : shotManager.bullets)
                    if (o.id == id) found = &o;
                ASSERT_EQ(shotManager.findBullet(id), found) << "id " << id << " while stepping " << b.id;
                ++checks;
            }
        }
    };
    setStageRoles(1, row);
    for (int i = 0; i < 90; ++i) shotManager.addBullet({.grazeable = false});
    shotManager.bullets[10].dead = true;  // as left by a behaviour that killed another bullet
    expectAllAgree();
    shotManager.updateBullets();
    expectAllAgree();
    EXPECT_EQ(shotManager.findBullet(9), nullptr);
    ASSERT_NE(shotManager.findBullet(91), nullptr);  // added during the pass
    EXPECT_EQ(shotManager.findBullet(91)->id, 91);
    // The two walks outside the pass make 94 + 107 = 201 checks, so a count above 500 proves that
    // the walks inside the behaviour ran as well.
    EXPECT_GT(checks, 500);
}

// The player stands at (224, 400), team A: hit 0.3, graze 50.
struct ContactCase {
    const char* name;
    // Offset of the bullet from the player, in pixels.
    double dx, dy;
    const char* image;
    bool grazed, hit;
};

TEST_F(BulletTest, GrazeAndHitAtTheRadiiWithThePrefilterBox) {
    const ContactCase cases[] = {
        {"inside the graze circle", 31.9, 0, "SYOUDANB", true, false},
        {"exactly 32 px aside is outside the box", 32.0, 0, "SYOUDANB", false, false},
        {"large picture tested outside the box", 40.0, 30.0, "KAKUR", true, false},
        {"large picture beyond the graze circle", 54.0, 0, "KAKUB", false, false},
        {"hit radius 3 + 0.3, just inside", 3.29, 0, "SYOUDANB", true, true},
        {"hit radius exactly on the edge does not hit", 3.3, 0, "SYOUDANB", true, false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for every case, since the graze count, the hit flag and the effects would
        // otherwise carry over to the next one.
        SetUp();
        shotManager.addBullet({.image = handle(c.image),
                               .colour = 6,
                               .x = 224 + c.dx,
                               .y = 400 + c.dy,
                               .hitRadius = 3,
                               .grazeRadius = 4});
        // A bullet that is still fading in is not tested against the player, so the fade is ended
        // by hand here and in the tests below.
        shotManager.bullets[0].fadingIn = false;
        shotManager.updateBullets();
        EXPECT_EQ(statusManager.graze, c.grazed ? 1 : 0);
        // One graze raises the value by 20 from its starting 10000.
        EXPECT_EQ(statusManager.maxPointValue, c.grazed ? 10020 : 10000);
        EXPECT_EQ(playerManager.hit, c.hit);
        const auto fx = effects();
        ASSERT_EQ(fx.size(), c.grazed ? 1u : 0u);
        if (c.grazed) {
            EXPECT_EQ(fx[0]->key, "GRAZEFIRE");
            EXPECT_EQ(fx[0]->x, 224 + c.dx);
            // The graze effect carries the bullet's colour, 6 here, in this parameter.
            EXPECT_EQ(fx[0]->doubleParam, 6.0);
        }
    }
}

TEST_F(BulletTest, GrazeOnceMissStillTestedAndFadingInIgnored) {
    shotManager.addBullet({.x = 224, .y = 420, .grazeRadius = 4});
    Bullet& b = shotManager.bullets[0];
    shotManager.updateBullets();  // fading in: no test at all
    EXPECT_EQ(statusManager.graze, 0);
    b.fadingIn = false;
    // At 20 px the bullet is inside the 54 px graze distance in all three passes, yet only the
    // first one counts.
    for (int i = 0; i < 3; ++i) shotManager.updateBullets();
    EXPECT_EQ(statusManager.graze, 1);
    EXPECT_EQ(b.grazeCount, 1);
    b.y = 400.0;  // now on the player: the miss test still runs after the graze
    shotManager.updateBullets();
    EXPECT_TRUE(playerManager.hit);
    EXPECT_EQ(statusManager.graze, 1);
}

TEST_F(BulletTest, NoTestWhileThePlayerCannotBeHitAndNoMissWhileNotHittable) {
    const auto run = [&](auto setup) {
        // The reset has to come before the setup, which would otherwise be undone. It also lowers
        // the flag raised by the previous run, so each flag is tried alone.
        SetUp();
        setup();
        shotManager.addBullet({.x = 224, .y = 400});
        shotManager.bullets[0].fadingIn = false;
        shotManager.updateBullets();
    };
    // Any one of these three flags turns off the graze as well as the hit, even with the bullet
    // exactly on the player.
    for (bool PlayerManager::*flag :
         {&PlayerManager::dying, &PlayerManager::bombing, &PlayerManager::invincible}) {
        run([&] { playerManager.*flag = true; });
        EXPECT_EQ(statusManager.graze, 0);
    }
    // A player who is merely not hittable still collects the graze; only the hit is held back.
    run([] { playerManager.hittable = false; });
    EXPECT_EQ(statusManager.graze, 1);
    EXPECT_FALSE(playerManager.hit);
    SetUp();
    // A bullet that is not grazeable skips the whole contact test, so it cannot hit the player
    // either.
    shotManager.addBullet({.grazeable = false, .x = 224, .y = 400});
    shotManager.bullets[0].fadingIn = false;
    shotManager.updateBullets();
    EXPECT_EQ(statusManager.graze, 0);
    EXPECT_FALSE(playerManager.hit);
}

TEST_F(BulletTest, GrazeCountersStopAtTheirCaps) {
    // The values start just below their caps so that the grazes run into them: 49990 + 20 would
    // already be 50010, but the value stops at 50000.
    statusManager.maxPointValue = 49990;
    statusManager.connecting = true;
    statusManager.connectTimeLimit = 1258;
    stageManager.stageType = 18;
    // The fixture fills only row 1, so stage type 18 needs a copy of it for its bullets to have a
    // behaviour.
    setStageRoles(18, *stageRoles(1));
    bossManager.multiplier = 3.998;
    // The five bullets are 10 to about 10.8 px from the player, well within the graze distance and
    // far outside the hit distance of 0 + 0.3, so all of them graze and none hits.
    for (int i = 0; i < 5; ++i) shotManager.addBullet({.x = 224.0 + i, .y = 410, .hitRadius = 0});
    for (Bullet& b : shotManager.bullets) b.fadingIn = false;
    shotManager.updateBullets();
    EXPECT_EQ(statusManager.graze, 5);
    EXPECT_EQ(statusManager.maxPointValue, 50000);
    EXPECT_EQ(statusManager.connectTimeLimit, 1260);
    EXPECT_EQ(bossManager.multiplier, 4.0);
    EXPECT_EQ(playerManager.bombRefillDelay, 60);
}

// A bullet stays while x is within 0 to 448 and y within -16 to 496. The edges themselves still
// count as inside, and 0.01 beyond is enough to be removed. Without killOffscreen even (-500, 900)
// is kept.
TEST_F(BulletTest, OffScreenRemovalBounds) {
    struct Case {
        double x, y;
        bool kill, dies;
    } cases[] = {
        {200, 496, true, false},   {200, 496.01, true, true}, {200, -16, true, false},
        {200, -16.01, true, true}, {0, 200, true, false},     {-0.01, 200, true, true},
        {448, 200, true, false},   {448.01, 200, true, true}, {-500, 900, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        shotManager.addBullet({.grazeable = false, .killOffscreen = c.kill, .x = c.x, .y = c.y});
        shotManager.updateBullets();
        EXPECT_EQ(shotManager.liveBullets, c.dies ? 0 : 1) << c.x << ", " << c.y;
    }
}

// Bullets at: inside, uncancellable, on the field's left edge, inside; the cancel keeps pool order.
void addCancelSet() {
    // The fractions matter: the effects and items are placed at whole pixels cut towards zero, so
    // this bullet leaves its own at (100, 200).
    shotManager.addBullet({.colour = 1, .x = 100.7, .y = 200.2});
    shotManager.addBullet({.uncancellable = true, .colour = 2, .x = 150, .y = 200});
    // The field's edge does not count as inside. A cancel removes this bullet too, but without
    // leaving an effect or an item.
    shotManager.addBullet({.colour = 3, .x = 32.0, .y = 200});
    shotManager.addBullet({.colour = 4, .x = 300.9, .y = 463.9});
}

TEST_F(BulletTest, CancelAllTurnsFieldBulletsIntoEffectsAndItemsInPoolOrder) {
    addCancelSet();
    shotManager.cancelAll();
    // Three of the four bullets go, but only the two inside the field leave anything behind, hence
    // two effects and two items below.
    ASSERT_EQ(shotManager.liveBullets, 1);
    EXPECT_TRUE(shotManager.bullets[0].uncancellable);
    const auto fx = effects();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0]->key, "BULLETEFFECT");
    EXPECT_EQ(fx[0]->x, 100.0);
    EXPECT_EQ(fx[0]->y, 200.0);
    EXPECT_EQ(fx[0]->doubleParam, 1.0);
    EXPECT_EQ(fx[0]->image, handle("BULLETEFFECT"));
    EXPECT_EQ(fx[1]->x, 300.0);
    EXPECT_EQ(fx[1]->doubleParam, 4.0);
    ASSERT_EQ(itemManager.liveItems, 2);
    const Item& it = itemManager.items[0];
    EXPECT_EQ(it.x, 100.0);
    EXPECT_EQ(it.y, 200.0);
    EXPECT_EQ(it.speed, -3.0);
    EXPECT_EQ(it.direction, 90.0);
    EXPECT_EQ(it.acceleration, 0.05);
    EXPECT_EQ(it.pickupRadius, 10.0);
    EXPECT_EQ(it.kind, ItemPoint);
    EXPECT_EQ(it.image, handle("SHOTSCOREITEM"));
    EXPECT_EQ(itemManager.items[1].x, 300.0);
}

TEST_F(BulletTest, CancelAllWhilePausedOrWithThePlayerHitSpawnsLess) {
    addCancelSet();
    // A pause does not protect the bullets: they are still removed, but leave neither effects nor
    // items.
    pauseManager.paused = true;
    shotManager.cancelAll();
    EXPECT_EQ(shotManager.liveBullets, 1);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(itemManager.liveItems, 0);

    SetUp();
    addCancelSet();
    // With the player hit the effects still appear and only the items are withheld.
    playerManager.hit = true;
    shotManager.cancelAll();
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_EQ(itemManager.liveItems, 0);
}

TEST_F(BulletTest, ClearUnderACancelFlagTurnsEveryBulletIntoAnEffectAndAnItem) {
    addCancelSet();
    // Far outside the field, where cancelAll would leave nothing. A clear under the flag converts
    // it all the same, along with the uncancellable bullet and the one on the edge.
    shotManager.addBullet({.colour = 9, .x = -100, .y = 900});
    statusManager.cancelBullets = true;
    pauseManager.paused = true;  // no pause, bounds or player test in a clear
    playerManager.dying = true;
    shotManager.clear();
    statusManager.cancelBullets = false;
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(shotManager.nextBulletId, 5);
    const auto fx = effects();
    ASSERT_EQ(fx.size(), 5u);
    const double colours[] = {1, 2, 3, 4, 9};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fx[i]->doubleParam, colours[i]);
    EXPECT_EQ(fx[4]->x, -100.0);
    EXPECT_EQ(itemManager.liveItems, 5);

    SetUp();
    addCancelSet();
    shotManager.clear();  // no flag: the bullets vanish
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(itemManager.liveItems, 0);
}

TEST_F(BulletTest, CancelOfAFullPoolKeepsOnlyTheUncancellableInOrder) {
    // The uncancellable bullets are numbers 7, 1007, 2007, 3007 and 4007. The other 4995 each
    // leave one effect and one item, so both of those pools must hold that many at once.
    for (int i = 0; i < 5000; ++i)
        shotManager.addBullet({.uncancellable = i % 1000 == 7, .intParam = i, .x = 100, .y = 100});
    shotManager.cancelAll();
    ASSERT_EQ(shotManager.liveBullets, 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(shotManager.bullets[k].intParam, 1000 * k + 7);
    EXPECT_EQ(itemManager.liveItems, 4995);
    EXPECT_EQ(effectManager.count(), 4995);
}

// ---------------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------------

double arg(const KitRecordEntry& e, int i) {
    // The record keeps arguments as text, so they are parsed back before numbers are compared.
    return std::stod(e.args[static_cast<std::size_t>(i)]);
}

TEST_F(BulletTest, FadeInShrinksFromThreeTimesToNormalThenDrawsWithItsBlend) {
    shotManager.addBullet(
        {.image = handle("SYOUDANB"), .blendValue = 200, .x = 100, .y = 50, .angle = 90, .fadeFrames = 4});
    std::vector<double> scales;
    for (int i = 0; i < 7; ++i) {
        // Emptying the record before each draw makes it hold one frame at a time. The checks after
        // the loop therefore see only the seventh draw, made when the fade is over.
        hb->clearRecord();
        shotManager.drawBullets();
        const auto d = drawsOf("DrawImageAngled");
        ASSERT_EQ(d.size(), 1u);
        scales.push_back(arg(d[0], 2));
    }
    // Counter 1..5 while fading (2/4 per frame from 3), then the normal size.
    EXPECT_EQ(scales, (std::vector<double>{2.5, 2.0, 1.5, 1.0, 0.5, 1.0, 1.0}));
    const auto blends = drawsOf("ChooseBlendMode");
    ASSERT_GE(blends.size(), 2u);
    EXPECT_EQ(blends[0].args, (std::vector<std::string>{"1", "200"}));
    EXPECT_FALSE(shotManager.bullets[0].fadingIn);
    // Rotation: angle + pi/2 in single precision.
    const auto d = drawsOf("DrawImageAngled");
    // The tolerance is smaller than the 4.4e-8 between half a pi in single and in double
    // precision, so the double value would fail here.
    EXPECT_NEAR(arg(d[0], 3), 90 * 0.01745329238474369 + 1.5707963705062866, 1e-8);
}

TEST_F(BulletTest, ZeroFadeLengthDrawsAtNormalSize) {
    // The bullet is still marked as fading in, but a length of 0 leaves nothing to divide by, so
    // the very first draw uses its own scale of 2.
    shotManager.addBullet({.image = handle("SYOUDANB"), .scaled = true, .fadeFrames = 0, .scale = 2.0});
    shotManager.drawBullets();
    const auto d = drawsOf("DrawImageAngled");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(arg(d[0], 2), 2.0);
}

TEST_F(BulletTest, PausedDrawKeepsCountersAndStillDraws) {
    shotManager.addBullet({.image = handle("HITOO"), .spinSprite = true, .spinSpeed = 5, .animated = true});
    Bullet& b = shotManager.bullets[0];
    pauseManager.paused = true;
    for (int i = 0; i < 10; ++i) shotManager.drawBullets();
    EXPECT_EQ(b.fadeCounter, 0.0);
    EXPECT_EQ(b.spin, 0.0);
    EXPECT_EQ(b.animTick, 0);
    EXPECT_EQ(drawsOf("DrawImageRegionAngled").size(), 10u);
    pauseManager.paused = false;
    b.fadingIn = false;
    for (int i = 0; i < 14; ++i) shotManager.drawBullets();
    // Fourteen unpaused draws at 5 each; the ten paused ones added nothing.
    EXPECT_EQ(b.spin, 70.0);
    EXPECT_EQ(b.animFrame, 2);  // "HITOO" steps every 7 drawn frames
    const auto d = drawsOf("DrawImageRegionAngled").back();
    // The animation counter advances after the picture is drawn, so the step to frame 2 made by
    // this draw shows only in the next one.
    EXPECT_EQ(d.args[2], "22");  // the 14th draw still shows cell 1 of 22 x 32
    EXPECT_EQ(d.args[4], "22");
}

TEST_F(BulletTest, GenericAnimationDrawsUnscaledCellsOnceFadedIn) {
    // The strip is cut into cells 32 px wide and 36 high. Half a cell is taken off the position to
    // centre it, which gives the 16 and 18 below.
    const int fire = picture("ODDANIM", 160, 36);
    shotManager.addBullet({.image = fire, .animated = true, .x = 100.9, .y = 50.5});
    shotManager.bullets[0].fadingIn = false;
    for (int i = 0; i < 8; ++i) shotManager.drawBullets();
    const auto d = drawsOf("DrawImageRegion");
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0].args[0], "84");      // trunc(100.9 - 16)
    EXPECT_EQ(d[0].args[1], "32");      // trunc(50.5 - 18)
    EXPECT_EQ(d.back().args[2], "32");  // cell 1 after 4 drawn frames (the last draw still shows it)
    // A frame lasts four draws here, so eight draws lead to frame 2.
    EXPECT_EQ(shotManager.bullets[0].animFrame, 2);
}

TEST_F(BulletTest, SheetAndStillLayouts) {
    const int sheet = picture("SHEETB", 84, 32);
    const int skull = picture("SKULLR", 32, 32);
    shotManager.addBullet({.image = sheet, .sheetSprite = true, .x = 10, .y = 20, .angle = 0});
    shotManager.addBullet({.image = sheet, .sheetSprite = true, .animated = true, .x = 30, .y = 40});
    shotManager.addBullet({.image = skull, .x = 50, .y = 60, .angle = 45});
    for (Bullet& b : shotManager.bullets) b.fadingIn = false;
    // The animation runs through six steps over the sheet's three cells of 84 / 3 = 28 px, and
    // step 3 shows the cell that starts at x = 28.
    shotManager.bullets[1].animFrame = 9;  // 9 mod 6 = 3: the middle cell
    shotManager.drawBullets();
    const auto about = drawsOf("DrawImageAngledAbout");
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(about[0].args[2], "8");
    EXPECT_EQ(about[0].args[3], "6");
    const auto cells = drawsOf("DrawImageRegionAngledAbout");
    ASSERT_EQ(cells.size(), 1u);
    // In order: position, the cell's corner, its size, the point it turns about, the scale and the
    // angle.
    EXPECT_EQ(std::vector<std::string>(cells[0].args.begin(), cells[0].args.begin() + 10),
              (std::vector<std::string>{"30", "40", "28", "0", "28", "32", "14", "24", "1", "0"}));
    const auto still = drawsOf("DrawImageAngled");
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].args[3], "0");  // skulls stay upright
    // Sampling is switched on and back off just once in the whole pass.
    EXPECT_EQ(hb->recordOf({"SetTextureSampling"}),
              (std::vector<std::string>{"SetTextureSampling(1)", "SetTextureSampling(0)"}));
}

// Without a record the headless backend hears no draw, and the pass skips them: the counters the draw
// advances and the draw state it leaves must be what the drawing pass gives, frame by frame, paused or not.
TEST_F(BulletTest, AnUnheardDrawAdvancesAndLeavesTheStateAsTheDrawnOne) {
    const auto play = [&](bool recording) {
        SetUp();
        // This has to follow SetUp, which turns recording on again.
        hb->setRecording(recording);
        const int fire = picture("ODDANIM", 160, 36);
        shotManager.addBullet(
            {.image = handle("HITOO"), .spinSprite = true, .spinSpeed = 5, .animated = true});
        shotManager.addBullet({.image = fire, .animated = true, .x = 100.9, .y = 50.5, .fadeFrames = 3});
        shotManager.addBullet({.brightR = 10,
                               .image = handle("SYOUDANB"),
                               .additive = true,
                               .blendValue = 99,
                               .fadeFrames = 0});
        shotManager.addBullet({.image = handle("KAKUR"),
                               .spinSprite = true,
                               .spinSpeed = -7,
                               .scaled = true,
                               .fadeFrames = 6,
                               .scale = 2.0});
        std::vector<std::uint64_t> hashes;
        std::vector<std::vector<int>> states;
        // Start from a tint and blend unlike those a pass leaves behind, so the states show
        // whether the pass really set them.
        SetDrawTint(1, 2, 3);
        ChooseBlendMode(KitBlendSubtract, 7);
        for (int frame = 0; frame < 24; ++frame) {
            // The pause begins after five draws, while the fade of 6 frames is still running, so a
            // counter that moved during it would change the hashes.
            pauseManager.paused = frame >= 5 && frame < 9;
            if (frame == 16) shotManager.clear();  // an empty pool leaves the state alone
            shotManager.drawBullets();
            hashes.push_back(hashPlayState().part(PlayPart::Bullets));
            const KitDrawState& d = CurrentKitDrawState();
            states.push_back({d.blendMode, d.blendParam, d.tintR, d.tintG, d.tintB, d.sampling});
            // Changed after the frame's state was stored. Frame 16 therefore still shows what
            // frame 15 left, and frame 17, drawing an empty pool, must keep these new values.
            if (frame == 16) {
                SetDrawTint(4, 5, 6);
                ChooseBlendMode(KitBlendAlpha, 8);
            }
        }
        return std::pair{hashes, states};
    };
    const auto drawn = play(true);
    // Confirms which path the run took; if both had drawn, or neither, the comparison would prove
    // nothing.
    ASSERT_FALSE(KitDrawsUnheard());
    const auto unheard = play(false);
    ASSERT_TRUE(KitDrawsUnheard());
    EXPECT_EQ(unheard.first, drawn.first);
    EXPECT_EQ(unheard.second, drawn.second);
    EXPECT_EQ(drawn.second[0], (std::vector<int>{0, 0, 254, 254, 254, 0}));
    EXPECT_EQ(drawn.second[16], (std::vector<int>{0, 0, 254, 254, 254, 0}));
    EXPECT_EQ(drawn.second[17], (std::vector<int>{KitBlendAlpha, 8, 4, 5, 6, 0}));
}

TEST_F(BulletTest, PlayStartBeginsBulletIdsAgainButPhaseClearsDoNot) {
    shotManager.addBulletFan({.count = 3});
    bossManager.cancelBullets = true;
    shotManager.clear();  // a boss phase's end
    bossManager.cancelBullets = false;
    shotManager.addBullet({});
    // The fan used ids 0 to 2 and the clear left the counter alone, so the next bullet is 3.
    EXPECT_EQ(shotManager.bullets[0].id, 3);
    resetPlayObjects();
    shotManager.addBullet({});
    EXPECT_EQ(shotManager.bullets[0].id, 0);
}

}  // namespace
}  // namespace core_test
