// Stage type 22's bullet and laser behaviours on single records: the drums' roll and their solid halves, the
// standing rings, the fading copies, the clock bullets, the orbiting spirits, the lamps, the reflectors, the
// mines and blasts; the ring lasers, the homing snakes' draws, the jamming snake and the narrowing rings.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

// Steps one bullet or laser record at a time through its role function and checks the values it
// leaves against numbers worked out from its parameters. A test fills a shared template, adds the
// record to the pool, keeps the returned index and reads the record back through that index after
// a chosen number of frames. Whatever else a behaviour looks at is set by hand between steps: the
// boss's work value, the player's x, an effect in the pool, the lap flag. The laser tests further
// down run on the same set-up, with the boss at (224, 136).
class Stage22Bullets : public Stage22Test {
  protected:
    void SetUp() override {
        Stage22Test::SetUp();
        startQuietPlay();
        bossAt(18, 224.0, 136.0);
    }
    // Only the kind of a ready stage shot is replaced, so a field that a test does not set keeps
    // the value noFadeShot gave it. Angles in these parameters are in degrees, with 90 pointing
    // down the screen.
    static BulletParams of(const char* kind, double x = 100, double y = 100) {
        BulletParams p = stage22::noFadeShot<"SYOUDANG">(3, x, y);
        p.kind = kind;
        return p;
    }
};

// DRUM and DRUMR get identical parameters and must disagree on grazeable in every frame, so
// exactly one of the pair is solid at a time. The 24 starting phases and 200 frames at 2 degrees
// each carry every pair through more than a full turn.
TEST_F(Stage22Bullets, ADrumRollsAboutItsFallingBaselineAndIsSolidInOneHalfOfItsPhase) {
    for (int phase = 0; phase < 360; phase += 15) {
        BulletParams p = of("DRUM", 100, -184);
        p.speed = 2;
        p.angle = 90;
        p.angularVelocity = 2;
        p.scale = 60;
        p.intParam = phase;
        // The drums start at y -184, above the field, and have to live through all 200 frames.
        p.killOffscreen = false;
        const int d = addBullet(p);
        p.kind = "DRUMR";
        const int r = addBullet(p);
        for (int n = 0; n < 200; ++n) {
            runBullet(bullet(d));
            runBullet(bullet(r));
            const Bullet& a = bullet(d);
            const Bullet& b = bullet(r);
            EXPECT_NE(a.grazeable, b.grazeable) << phase << " " << n;
            EXPECT_EQ(a.x, 100.0);
            // work[0] holds the baseline, which falls by the speed of 2 each frame. Adding 2 takes
            // that step off again, and what remains is the roll, bounded by the scale of 60 with
            // one step of slack.
            EXPECT_LE(std::fabs(a.y - a.work[0] + 2), 60.0 + 2);
        }
        // Empties the pool so that the 24 pairs do not pile up from one phase to the next.
        shotManager.clear();
    }
}

TEST_F(Stage22Bullets, ADrumIsRemovedOnlyOnceItPassesY664) {
    BulletParams p = of("DRUM", 100, 600);
    p.speed = 2;
    p.angle = 90;
    // A scale of 0 takes the roll away, so y follows the baseline alone. In steps of 2 from 600
    // the drum lands on 664 exactly, which is not yet past the limit, and then on 666, the one
    // value the window from 664 to 667 lets through.
    p.scale = 0;
    const int i = addBullet(p);
    int n = 0;
    while (!bullet(i).dead && n < 100) {
        runBullet(bullet(i));
        ++n;
    }
    EXPECT_GT(bullet(i).y, 664);
    EXPECT_LT(bullet(i).y, 667);
}

TEST_F(Stage22Bullets, AStandingBulletVanishesOnItsLifeFrameWithItsFlash) {
    BulletParams p = of("STOP");
    p.intParam = 240;
    const int i = addBullet(p);
    // intParam is the life in frames: 239 runs leave the bullet alive and the 240th ends it.
    // Comparing the whole parameter list also proves that exactly one flash was added.
    runBullet(bullet(i), 239);
    EXPECT_FALSE(bullet(i).dead);
    runBullet(bullet(i));
    EXPECT_TRUE(bullet(i).dead);
    EXPECT_EQ(effectParams("BULLETEFFECT"), std::vector<double>{3.0});
    EXPECT_EQ(bullet(i).x, 100.0);
}

TEST_F(Stage22Bullets, CopiesFadeOnlyOnceTheBossSaysSoAndClockBulletsRunOnlyWithTheClock) {
    BulletParams p = of("TRANSPARENT");
    p.blendValue = 2;
    p.speed = 1;
    p.angle = 90;
    const int copy = addBullet(p);
    BulletParams t = of("TIME");
    t.speed = 1;
    t.angle = 90;
    const int clock = addBullet(t);
    // Both bullets read this one boss value. At 0 the copy still moves but keeps its blend, while
    // the clock bullet stands still; at 1 the copy fades and the clock bullet moves.
    bossManager.work[0] = 0;
    runBullet(bullet(copy));
    runBullet(bullet(clock));
    EXPECT_EQ(bullet(copy).blendValue, 2);
    EXPECT_EQ(bullet(copy).y, 101.0);
    EXPECT_EQ(bullet(clock).y, 100.0);
    bossManager.work[0] = 1;
    // Three frames for a blend of 2: it must end at exactly 0 and not run on below it.
    runBullet(bullet(copy), 3);
    runBullet(bullet(clock));
    EXPECT_EQ(bullet(copy).blendValue, 0);
    EXPECT_EQ(bullet(clock).y, 101.0);
}

TEST_F(Stage22Bullets, ASpiritFliesOutToItsRadiusThenCirclesTheCentre) {
    BulletParams p = of("RING", 224, 240);
    p.speed = 1;
    p.angle = 0;
    p.angularVelocity = 1;
    p.intParam = 64;
    const int i = addBullet(p);
    // At speed 1 the radius of 64 takes 64 frames. On arrival work[0] turns to 1 and the frame
    // counter starts afresh, which is why it reads 1 here and not 64.
    runBullet(bullet(i), 64);
    EXPECT_EQ(bullet(i).work[0], 1);
    EXPECT_EQ(bullet(i).frame, 1);
    for (int n = 0; n < 100; ++n) {
        runBullet(bullet(i));
        EXPECT_NEAR(std::hypot(bullet(i).x - 224, bullet(i).y - 240), 64, 1e-9);
    }
}

// The lamp at x 128 is lit while the player is less than 32 pixels away sideways: 12 and 31 light
// it, 32 does not. Three lit frames in a row give one click, and going dark in between allows the
// next. Colour 2 is the lit state and 9 the dark one.
TEST_F(Stage22Bullets, ALampLightsOnThePlayersColumnAndClicksOncePerLighting) {
    BulletParams p = of("LAMP", 128, 48);
    const int i = addBullet(p);
    playerManager.x = 300;
    runBullet(bullet(i));
    EXPECT_EQ(bullet(i).brightR, 160);
    playerManager.x = 140;
    runBullet(bullet(i), 3);
    EXPECT_EQ(bullet(i).brightR, 255);
    EXPECT_EQ(bullet(i).colour, 2);
    EXPECT_EQ(sounds("CLICK"), 1);
    playerManager.x = 160;  // 32 away: outside the band
    runBullet(bullet(i));
    EXPECT_EQ(bullet(i).colour, 9);
    playerManager.x = 159;
    runBullet(bullet(i));
    EXPECT_EQ(sounds("CLICK"), 2);
}

TEST_F(Stage22Bullets, AReflectorHeadsForItsDroneAndTurnsAtThePlayerWithin8Pixels) {
    // The last value, 72, is what the bullet's intParam is matched with. The second bullet below
    // carries 5, which no effect has, and so keeps its heading.
    effectManager.addEffect(0, 10, 0, 100, 200, "MARK", 72.0);
    BulletParams p = of("DRDOS", 100, 100);
    p.speed = 2;
    p.intParam = 72;
    const int i = addBullet(p);
    runBullet(bullet(i));
    // The target lies 100 pixels straight below. The record holds its angle in radians, unlike the
    // parameters.
    EXPECT_EQ(bullet(i).angle, std::atan2(100.0, 0.0));
    // After 48 frames at speed 2 the bullet has covered 96 of the 100 pixels. It came within 8
    // after about 46, so the turn has happened, and the single bell shows that it happened once.
    runBullet(bullet(i), 47);
    EXPECT_EQ(bullet(i).work[0], 1);
    EXPECT_EQ(sounds("BELL"), 1);
    // Without a matching effect it flies straight on.
    BulletParams q = of("DRDOS", 10, 10);
    q.speed = 1;
    q.intParam = 5;
    const int j = addBullet(q);
    runBullet(bullet(j), 5);
    EXPECT_EQ(bullet(j).x, 15.0);
    EXPECT_EQ(bullet(j).y, 10.0);
}

TEST_F(Stage22Bullets, AMineSwellsReddensAndBurstsIntoABlastThatGrowsHoldsAndShrinks) {
    BulletParams p = of("BOMBTYU");
    p.intParam = 30;
    p.scaled = true;
    p.scale = 1;
    const int i = addBullet(p);
    // intParam is the wait before the swelling: for 29 frames the scale stays as given.
    runBullet(bullet(i), 29);
    EXPECT_EQ(bullet(i).scale, 1);
    std::vector<int> blue;
    for (int n = 0; n < 30; ++n) {
        runBullet(bullet(i));
        blue.push_back(bullet(i).brightB);
    }
    // The last swelling frames pass below 0; the record keeps what it computed.
    EXPECT_EQ(blue[0], 246);
    // The readings fit a step of 8.5 cut to a whole number each frame. 255 - 8.5 gives 246, and
    // above 0 each cut makes the loss 9, so 28 frames leave 3. Below 0 the cut goes the other way:
    // -5.5 becomes -5, then -13.5 becomes -13.
    EXPECT_EQ(blue[27], 3);
    EXPECT_EQ(blue[28], -5);
    EXPECT_EQ(blue[29], -13);
    runBullet(bullet(i));
    EXPECT_TRUE(bullet(i).dead);
    EXPECT_EQ(sounds("BAN"), 1);
    // The blast is the newest record, so it sits at the end of the pool. The kind is asserted
    // because everything after it would otherwise measure the wrong bullet.
    const int bomb = shotManager.liveBullets - 1;
    ASSERT_EQ(bullet(bomb).kind, "BOMB");
    EXPECT_EQ(bullet(bomb).hitRadius, 70);
    double top = 0;
    int life = 0;
    while (!bullet(bomb).dead && life < 100) {
        runBullet(bullet(bomb));
        top = std::max(top, bullet(bomb).scale);
        ++life;
    }
    EXPECT_EQ(life, 59);
    EXPECT_NEAR(top, 1.4, 1e-9);
    EXPECT_NEAR(bullet(bomb).scale, 0.0, 1e-9);
}

class Stage22Lasers : public Stage22Bullets {
  protected:
    // Returns the new laser's index, relying on records being appended at the end of the pool.
    static int addLaser(const LaserParams& p) {
        shotManager.addLaser(p);
        return shotManager.liveLasers - 1;
    }
    // Defaults for a laser starting where the boss stands. A speed of 4.5 losing 0.05 a frame
    // reaches 0 after 90 frames.
    static LaserParams ofLaser(const char* kind, int segments = 61) {
        return {.image = 0,
                .intParam = 0,
                .grazeable = false,
                .segmentCount = segments,
                .stripWidth = 26,
                .beamLength = 256,
                .headX = 224,
                .headY = 136,
                .speed = 4.5,
                .acceleration = -0.05,
                .halfWidth = 2,
                .hitRadius = 0,
                .grazeRadius = 0,
                .kind = kind};
    }
};

TEST_F(Stage22Lasers, ARingGlidesOutThenStaysHurtsFromFrame80AndBurstsOnItsFrame) {
    for (bool lap2 : {false, true}) {
        stageManager.lap2 = lap2;
        // Without this the first lap's burst would be counted again in the second.
        shotManager.clear();
        LaserParams p = ofLaser("RING");
        p.intParam = 210;
        const int i = addLaser(p);
        runLaser(laser(i), 79);
        EXPECT_FALSE(laser(i).grazeable);
        runLaser(laser(i));
        EXPECT_TRUE(laser(i).grazeable);
        // This brings the ring to frame 100, past the 90 it needs to stop. The runs from here on
        // add 40, 69 and 1, so it dies on frame 210, its intParam.
        runLaser(laser(i), 20);
        const double cx = laser(i).headX;
        runLaser(laser(i), 40);
        EXPECT_EQ(laser(i).headX, cx);  // its speed went below 0: it stays
        runLaser(laser(i), 69);
        EXPECT_FALSE(laser(i).dead);
        runLaser(laser(i));
        EXPECT_TRUE(laser(i).dead);
        EXPECT_EQ(countKind("NORMAL2"), lap2 ? 40 : 30);
    }
}

TEST_F(Stage22Lasers, AHomingSnakeDrawsOnEverySecondBounce) {
    LaserParams p = ofLaser("HOMING", 26);
    p.headX = 40;
    p.headY = 240;
    p.angle = 180;
    p.speed = 10;
    p.acceleration = 0;
    const int i = addLaser(p);
    const std::uint64_t before = randomPosition().draws;
    runLaser(laser(i));  // the first bounce: aimed, no draw
    EXPECT_EQ(randomPosition().draws, before);
    EXPECT_EQ(laser(i).work[5], 1);
    // Puts the head back at the left edge, facing left, so that the very next frame bounces again.
    // Segment angles are in radians, while the 180 above was in degrees.
    laser(i).segments.front().x = 30;
    laser(i).segments.front().angle = kPi;
    runLaser(laser(i));  // the second: one draw
    EXPECT_EQ(randomPosition().draws, before + 1);
}

TEST_F(Stage22Lasers, AJammingSnakeSpeedsUpToItsLimitAndThenHoldsItExactly) {
    LaserParams p = ofLaser("JAMHOMING", 40);
    p.speed = 0;
    p.speedLimit = 8;
    p.acceleration = 0.0075;
    const int i = addLaser(p);
    // 8 / 0.0075 is about 1066.7, so the limit is met on frame 1067, where the bare sum would be
    // 8.0025. The exact comparison 33 frames later holds only if the speed is set to the limit
    // itself.
    runLaser(laser(i), 1100);
    EXPECT_EQ(laser(i).segments.front().speed, 8.0);
    EXPECT_FALSE(laser(i).safeEnds);
}

TEST_F(Stage22Lasers, ANarrowingRingFliesOffAndDiesBeyondItsReach) {
    LaserParams p = ofLaser("RING2");
    p.intParam = -5;
    p.speed = 1;
    p.acceleration = 0.075;
    p.angle = 0;
    const int i = addLaser(p);
    runLaser(laser(i));
    // intParam shifts the first segment by -5 and the first frame moves it by the speed of 1,
    // giving 220.
    EXPECT_NEAR(laser(i).segments[0].x, 224 - 5 + 1, 1e-9);
    int n = 1;
    while (!laser(i).dead && n < 1000) {
        runLaser(laser(i));
        ++n;
    }
    // The reach depends on intParam as well: -5 + 32 + 416 = 443, and the head must be beyond that
    // when the laser dies.
    EXPECT_GT(laser(i).headX, -5 + 32 + 416);
}

}  // namespace
