// Stage type 6's bullet and laser kinds at the numbers where their rules change: reflections and their
// counts, the waits of the stop-and-go and warping bullets, the rabbits at the cage, the stars' flight time
// before a wall counts, the bursts, the wraps, the key-watching orbs, the arms and the grid lasers.
#include <cmath>
#include <vector>

#include "stages/stage06/fixture.h"

namespace {

class Stage06Bullets : public Stage06Test {
  protected:
    void SetUp() override {
        Stage06Test::SetUp();
        startQuiet();
        h->registerImages({"KOUDANR", "BSTARY", "BSTARR", "STARB", "STARY", "STARR", "OODAMAR", "OODAMAG",
                           "OODAMAW", "OODAMAY", "HITOO", "HITOW"});
    }
    static Bullet made(const char* kind, double x, double y, double degrees, double speed, int intParam = 0) {
        Bullet b;
        b.kind = kind;
        b.x = x;
        b.y = y;
        b.angle = degrees * kDegToRad;
        b.speed = speed;
        b.intParam = intParam;
        return b;
    }
    static int image(const char* key) { return pictureManager.getHandle(key); }
};

TEST_F(Stage06Bullets, ReflectingBulletsCountEveryWallAndACornerTwice) {
    struct Case {
        double x, y;
        int limit;
        double reflected;
        double x2, y2, reflectedAfter;
    };
    const Case cases[] = {
        {30, 100, 2, 0, 34, 100, 1},    // left wall: put back by the overshoot
        {420, 100, 2, 0, 412, 100, 1},  // right wall
        {100, 10, 2, 0, 100, 22, 1},    // top
        {100, 470, 2, 0, 100, 458, 1},  // bottom
        {30, 10, 1, 0, 34, 22, 2},      // a corner with one reflection left counts twice
        {30, 100, 2, 2, 30, 100, 2},    // no reflections left: it flies on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " limit " << c.limit);
        Bullet b = made("REFLECT", c.x, c.y, 30.0, 0.0, c.limit);
        b.work[0] = c.reflected;
        stage06::bulletUpdate(b);
        EXPECT_EQ(b.x, c.x2);
        EXPECT_EQ(b.y, c.y2);
        EXPECT_EQ(b.work[0], c.reflectedAfter);
        EXPECT_EQ(b.frame, 2);
    }
    // The angles mirror by single-precision pi (side walls) and two pi (top and bottom).
    Bullet side = made("REFLECT", 30, 100, 200.0, 0.0, 2);
    const double a = side.angle;
    stage06::bulletUpdate(side);
    EXPECT_EQ(side.angle, kPi - a);
    Bullet end = made("REFLECT", 100, 10, 250.0, 0.0, 2);
    const double e = end.angle;
    stage06::bulletUpdate(end);
    EXPECT_EQ(end.angle, kTwoPi - e);
    // A moving one reflects, then moves with the new angle.
    Bullet moving = made("REFLECT", 31, 100, 180.0, 2.0, 2);
    stage06::bulletUpdate(moving);
    EXPECT_NEAR(moving.x, 35.0, 1e-6);
}

TEST_F(Stage06Bullets, StopAndGoWaitsItsFramesThenMovesAsNormal) {
    for (int wait : {0, 3, 180}) {
        Bullet b = made("STOPGO", 100, 100, 0.0, 2.0, wait);
        b.acceleration = 0.5;
        b.speedLimit = 10.0;
        int still = 0;
        while (b.x == 100.0 && still < 500) {
            stage06::bulletUpdate(b);
            ++still;
        }
        // Its age starts at 1: a wait of 0 moves on the first call.
        EXPECT_EQ(still, wait + 1) << wait;
        EXPECT_NEAR(b.x, 102.5, 1e-9) << wait;  // the speed rule ran first
    }
}

TEST_F(Stage06Bullets, WarpingBulletJumpsSixTimesEveryHundredAndFiftyFrames) {
    Bullet b = made("WARP", 100, 100, 30.0, 0.0);
    b.angularVelocity = 5.0 * kDegToRad;
    std::vector<int> jumps;
    for (int call = 1; call <= 320; ++call) {
        const double x = b.x, y = b.y;
        stage06::bulletUpdate(b);
        if (b.x != x || b.y != y) {
            jumps.push_back(call);
            EXPECT_NEAR(std::hypot(b.x - x, b.y - y), 15.0, 1e-9);
        }
    }
    const std::vector<int> expected{125, 130, 135, 140, 145, 150, 275, 280, 285, 290, 295, 300};
    EXPECT_EQ(jumps, expected);
    EXPECT_NEAR(b.work[0], 12 * 5.0 * kDegToRad, 1e-12);  // each jump turned 5 degrees more
    EXPECT_EQ(b.work[1], 15.0);
}

TEST_F(Stage06Bullets, RabbitTurnsIntoASmallRedBulletAtTheCage) {
    h->registerSounds({"BELL"});
    Bullet far = made("RABBIT", 224, -16, 0.0, 0.0);
    far.hitRadius = 5.0;
    far.speedLimit = 4.0;
    far.acceleration = 0.0125;
    stage06::bulletUpdate(far);
    EXPECT_NEAR(far.angle, std::atan2(256.0, 0.0), 1e-12);  // aimed at (224, 240) on its first frame
    EXPECT_EQ(far.work[1], 0.0);
    EXPECT_NEAR(far.speed, 0.0125, 1e-12);

    // Just inside hit radius + 32 of the centre.
    Bullet near = made("RABBIT", 224, 240 - 36.9, 0.0, 1.0);
    near.hitRadius = 5.0;
    near.speedLimit = 4.0;
    near.turnLimit = 90.0 * kDegToRad;
    near.angularVelocity = 0.5 * kDegToRad;
    stage06::bulletUpdate(near);
    EXPECT_EQ(near.work[1], 1.0);
    EXPECT_EQ(near.image, image("KOUDANR"));
    EXPECT_EQ(near.colour, 0);
    EXPECT_EQ(near.hitRadius, 3.5);
    EXPECT_EQ(near.grazeRadius, 5.25);
    EXPECT_EQ(near.acceleration, -0.05);
    EXPECT_EQ(near.speedLimit, 1.25);
    EXPECT_TRUE(near.additive);
    EXPECT_TRUE(near.animated);
    EXPECT_EQ(near.turned, 0.0);  // the turn starts on the next frame
    EXPECT_EQ(h->soundsPlayed(), std::vector<std::string>{"BELL"});
    stage06::bulletUpdate(near);
    EXPECT_NEAR(near.turned, 0.5 * kDegToRad, 1e-15);
}

TEST_F(Stage06Bullets, StarsCountAWallOnlyAfterSixtyFramesOfFlight) {
    struct Case {
        const char* kind;
        double x, flight, done;
        int limit;
        bool turns;
        double x2;
    };
    const Case cases[] = {
        {"STPOIFUL", 30, 60, 0, 1, false, 30},  // too soon: it flies through
        {"STPOIFUL", 30, 61, 0, 1, true, 34},   // reflected, turned yellow
        {"STPOIFUL", 30, 61, 1, 2, true, 34},   // the second: red
        {"STPOIFUL", 30, 61, 1, 1, false, 30},  // no reflections left
        {"LOPOIFUL", 10, 61, 0, 1, true, 432},  // wraps left to right
        {"LOPOIFUL", 440, 61, 0, 1, true, 16},  // and right to left
        {"LOPOIFUL", 20, 61, 0, 1, false, 20},  // still inside x 16
        {"LOPOIFUL", 10, 60, 0, 1, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.kind << " x " << c.x << " flight " << c.flight << " done " << c.done);
        Bullet b = made(c.kind, c.x, 100, 180.0, 0.0, c.limit);
        b.work[1] = c.flight;
        b.work[0] = c.done;
        stage06::bulletUpdate(b);
        EXPECT_EQ(b.x, c.x2);
        if (!c.turns) {
            EXPECT_EQ(b.work[1], c.flight + 1);
            continue;
        }
        const bool first = c.done == 0;
        EXPECT_EQ(b.work[0], c.done + 1);
        EXPECT_EQ(b.image, image(first ? "BSTARY" : "BSTARR"));
        EXPECT_EQ(b.colour, first ? 2 : 0);
        EXPECT_EQ(b.speedLimit, first ? 1.25 : 1.5);
        EXPECT_EQ(b.spin, first ? 4.0 : 8.0);
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_EQ(b.work[1], 1.0);  // flight counted again from the wall
    }
    // A wrapping star never wraps from top to bottom.
    Bullet top = made("LOPOIFUL", 100, 5, 270.0, 0.0, 3);
    top.work[1] = 100;
    stage06::bulletUpdate(top);
    EXPECT_EQ(top.y, 5.0);
    EXPECT_EQ(top.work[0], 0.0);
}

TEST_F(Stage06Bullets, BurstingStarsBurstAtEveryWallTheyPass) {
    struct Case {
        double x, y;
        int intParam;
        bool lap2;
        std::vector<double> angles;  // of the new bullets, in degrees
        const char* star;
        int colour;
        double limit;
    };
    const Case cases[] = {
        {30, 100, 0, false, {-45, 45}, "STARB", 5, 0.75},
        {420, 100, 1, false, {135, 225}, "STARY", 2, 0.75},
        {100, 10, 2, true, {45, 135}, "STARR", 0, 1.5},
        {100, 470, 7, false, {225, 315}, "STARR", 0, 0.75},
        {30, 10, 0, false, {-45, 45, 45, 135}, "STARB", 5, 0.75},  // a corner: two bursts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        shotManager.clear();
        stageManager.lap2 = c.lap2;
        Bullet b = made("BUPOIFUL", c.x, c.y, 0.0, 0.0, c.intParam);
        stage06::bulletUpdate(b);
        EXPECT_TRUE(b.dead);
        ASSERT_EQ(shotManager.liveBullets, static_cast<int>(c.angles.size()));
        for (int i = 0; i < shotManager.liveBullets; ++i) {
            const Bullet& s = bullet(i);
            EXPECT_NEAR(s.angle, c.angles[i] * kDegToRad, 1e-12) << i;
            EXPECT_EQ(s.x, c.x);
            EXPECT_EQ(s.kind, "NORMAL");
            EXPECT_EQ(s.image, image(c.star));
            EXPECT_EQ(s.colour, c.colour);
            EXPECT_EQ(s.speedLimit, c.limit);
            EXPECT_EQ(s.acceleration, 0.025);
            EXPECT_EQ(s.hitRadius, 3.5);
        }
    }
    stageManager.lap2 = false;
    // Inside the field it only flies.
    shotManager.clear();
    Bullet inside = made("BUPOIFUL", 100, 100, 0.0, 1.0);
    inside.speedLimit = 1.0;
    stage06::bulletUpdate(inside);
    EXPECT_FALSE(inside.dead);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage06Bullets, KeyOrbFiresWhileItsRowIsHeld) {
    h->registerSounds({"SHOT"});
    struct Case {
        bool lap2;
        int intParam;
        int row;
        int period;
        int perShot;
    };
    const Case cases[] = {{false, 3, RowLeft, 60, 1}, {false, 4, RowRight, 60, 1}, {true, 3, RowLeft, 30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lap2 " << c.lap2 << " intParam " << c.intParam);
        shotManager.clear();
        stageManager.lap2 = c.lap2;
        shotManager.addBullet({.x = 64, .y = 200, .kind = "TOROI"});
        bullet(0).intParam = c.intParam;
        holdRow(c.row);
        // Before age 121 it only ages.
        for (int i = 0; i < 120; ++i) bulletPass();
        EXPECT_EQ(shotManager.liveBullets, 1);
        EXPECT_EQ(bullet(0).image, 0);
        // The first held frame from then on fires at once, then every period-th held frame.
        std::vector<int> shots;
        for (int f = 0; f < 2 * c.period + 1; ++f) {
            const int before = shotManager.liveBullets;
            bulletPass();
            if (shotManager.liveBullets > before) shots.push_back(f);
            EXPECT_EQ(bullet(0).image, image("OODAMAR"));
        }
        EXPECT_EQ(shots, (std::vector<int>{0, c.period, 2 * c.period}));
        EXPECT_EQ(shotManager.liveBullets, 1 + 3 * c.perShot);
        const Bullet& aimed = bullet(1);
        EXPECT_EQ(aimed.kind, "NORMAL");
        EXPECT_EQ(aimed.image, image("HITOO"));
        EXPECT_EQ(aimed.colour, 1);
        EXPECT_EQ(aimed.speed, c.lap2 ? 3.25 : 1.0);
        const double aim = std::atan2(400.0 - 200.0, 224.0 - 64.0);
        EXPECT_NEAR(aimed.angle, aim + (c.lap2 ? -5.0 * kDegToRad : 0.0), 1e-6);
        // Releasing the key darkens it and starts the count again.
        releaseRows();
        bulletPass();
        EXPECT_EQ(bullet(0).image, image("OODAMAG"));
        EXPECT_EQ(bullet(0).work[0], 0.0);
        holdRow(c.row);
        const int before = shotManager.liveBullets;
        bulletPass();
        EXPECT_GT(shotManager.liveBullets, before);
        releaseRows();
        // The other side's key does nothing.
        holdRow(c.row == RowLeft ? RowRight : RowLeft);
        const int still = shotManager.liveBullets;
        for (int i = 0; i < c.period + 1; ++i) bulletPass();
        EXPECT_EQ(shotManager.liveBullets, still);
        releaseRows();
    }
    stageManager.lap2 = false;

    // An orb watching neither key never reacts; the sound of a firing moment plays even when the cap holds
    // the bullets back.
    shotManager.clear();
    shotManager.addBullet({.x = 64, .y = 200, .kind = "TOROI"});
    bullet(0).intParam = 5;
    bullet(0).frame = 121;
    holdRow(RowLeft);
    holdRow(RowRight);
    for (int i = 0; i < 61; ++i) bulletPass();
    EXPECT_EQ(shotManager.liveBullets, 1);
    EXPECT_EQ(bullet(0).image, 0);
    releaseRows();
    for (int i = 1; i < 400; ++i) shotManager.addBullet({.x = 200, .y = 200, .kind = "NONE"});
    bullet(0).intParam = 3;
    holdRow(RowLeft);
    h->kit().clearRecord();
    bulletPass();
    EXPECT_EQ(shotManager.liveBullets, 400);
    EXPECT_EQ(h->soundsPlayed(), std::vector<std::string>{"SHOT"});
    releaseRows();
}

TEST_F(Stage06Bullets, CirclingOrbTravelsTheRectangleAndWatchesTheKeyOfItsWay) {
    // intParam: 1 right, 2 left, 3 up, 4 down. The row watched by the direction after this frame's move.
    struct Case {
        double x, y;
        int direction;
        double x2, y2;
        int direction2;
        int row;
    };
    const Case cases[] = {
        {64, 49, 3, 64, 48, 1, RowUp},        // up the left side to the top corner: now right, watching up
        {383, 48, 1, 384, 48, 4, RowRight},   // right along the top past 384: now down, watching right
        {384, 431, 4, 384, 432, 2, RowDown},  // down the right side: now left, watching down
        {65, 432, 2, 64, 432, 3, RowLeft},    // left along the bottom: now up, watching left
        {200, 48, 1, 202, 48, 1, RowUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " dir " << c.direction);
        shotManager.clear();
        shotManager.addBullet({.x = c.x, .y = c.y, .kind = "TOROI2"});
        Bullet& b = bullet(0);
        b.intParam = c.direction;
        b.frame = 121;
        holdRow(c.row);
        bulletPass();
        EXPECT_EQ(bullet(0).x, c.x2);
        EXPECT_EQ(bullet(0).y, c.y2);
        EXPECT_EQ(bullet(0).intParam, c.direction2);
        EXPECT_EQ(bullet(0).image, image("OODAMAW"));
        ASSERT_EQ(shotManager.liveBullets, 4);  // a fan of three
        EXPECT_EQ(bullet(1).image, image("HITOW"));
        EXPECT_EQ(bullet(1).colour, 9);
        EXPECT_EQ(bullet(1).speed, 2.0);
        releaseRows();
        bulletPass();
        EXPECT_EQ(bullet(0).image, image("OODAMAY"));
    }
    // It moves before age 121 but does not watch yet.
    shotManager.clear();
    shotManager.addBullet({.x = 64, .y = 200, .kind = "TOROI2"});
    bullet(0).intParam = 3;
    holdRow(RowUp);
    bulletPass();
    EXPECT_EQ(bullet(0).y, 198.0);
    EXPECT_EQ(shotManager.liveBullets, 1);
    releaseRows();
}

TEST_F(Stage06Bullets, ArmBulletRidesTheBossUntilItsArmReaches464) {
    bossAt("BOSS", 3, 224.7, 136.9);
    struct Case {
        int growth;
        int life;  // calls until it is marked dead; 0: never within 600
    };
    for (const Case& c : {Case{1, 464}, Case{5, 93}, Case{0, 0}}) {
        SCOPED_TRACE(c.growth);
        Bullet b = made("HANDLE", 0, 0, 40.0, 0.5, c.growth);
        const double a0 = b.angle;
        stage06::bulletUpdate(b);
        // Placed at its arm's length from the truncated boss position; the first swing is sin 0.
        EXPECT_NEAR(b.x, 224.0, 1e-12);
        EXPECT_NEAR(b.y, 136.0, 1e-12);
        EXPECT_EQ(b.angle, a0);
        stage06::bulletUpdate(b);
        EXPECT_NEAR(b.x, 224.0 + std::cos(a0) * c.growth, 1e-9);
        EXPECT_NEAR(b.angle, a0 + 0.01 * std::sin(0.5 * kDegToRad), 1e-15);
        int calls = 2;
        while (!b.dead && calls < 600) {
            stage06::bulletUpdate(b);
            ++calls;
        }
        EXPECT_EQ(b.dead ? calls : 0, c.life);
    }
}

TEST_F(Stage06Bullets, GridLaserOpensSwellsAndSlides) {
    h->registerSounds({"SLASER", "LVUN"});
    for (const char* kind : {"DLASER", "DLASERY"}) {
        SCOPED_TRACE(kind);
        shotManager.clear();
        shotManager.addLaser({.image = 0,
                              .grazeable = false,
                              .segmentCount = 210,
                              .stripWidth = 26,
                              .beamLength = 256,
                              .headX = 80.0,
                              .headY = -495.0,
                              .speedLimit = -1.0,
                              .angle = 90.0,
                              .halfWidth = 3.0,
                              .hitRadius = 0.0,
                              .grazeRadius = 0.0,
                              .kind = kind});
        Laser& l = shotManager.laser(0);
        const double y0 = l.segments[0].y;
        auto run = [&](int until) {
            while (l.frame <= until) stage06::laserUpdate(l);
        };
        run(139);
        EXPECT_FALSE(l.grazeable);
        EXPECT_NEAR(l.segments[5].halfWidth, 3.0 + 0.8 * 19, 1e-9);
        run(140);
        EXPECT_TRUE(l.grazeable);  // harmful from its frame 140
        run(269);
        // Opened over 29 frames, then the bands of 32: rising, full, falling, flat.
        const double open = 3.0 + 0.8 * 29;
        EXPECT_NEAR(l.segments[0].halfWidth, open, 1e-9);
        EXPECT_NEAR(l.segments[20].halfWidth, open + 59.0, 1e-9);
        EXPECT_GT(l.segments[12].halfWidth, open);
        EXPECT_NEAR(l.segments[32].halfWidth, open, 1e-9);
        EXPECT_EQ(l.segments[0].y, y0);  // nothing slid yet
        EXPECT_EQ(l.segments[0].x, 80.0);
        run(330);  // the first slide frame moves by 0
        EXPECT_EQ(l.segments[0].y, y0);
        run(331);
        EXPECT_NEAR(l.segments[0].y, y0 + 2.0 * std::sin(0.0), 1e-12);
        run(400);
        EXPECT_NE(l.segments[0].y, y0);
        // Along a vertical angle it hardly moves sideways (cos of single-precision 90 degrees); the swaying
        // kind goes left first.
        if (std::string(kind) == "DLASER")
            EXPECT_NEAR(l.segments[0].x, 80.0, 1e-4);
        else
            EXPECT_LT(l.segments[0].x, 79.0);
        // After a whole period of 720 frames it is back where the slide began.
        run(330 + 720);
        EXPECT_NEAR(l.segments[0].y, y0, 1e-6);
        EXPECT_FALSE(l.dead);
    }
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"SLASER", "LVUN", "SLASER", "LVUN"}));
    // Another kind is left alone, and its frame does not advance.
    shotManager.clear();
    shotManager.addLaser({.segmentCount = 4, .kind = "OTHER"});
    stage06::laserUpdate(shotManager.laser(0));
    EXPECT_EQ(shotManager.laser(0).frame, 1);
}

}  // namespace
