// Stage type 7's bullet and laser kinds: the band and echo-frame bullets that read the mid-boss's work
// values, the creeping kunai, the slowing orbs with their halo and sparks, the fading walls, the returning
// echo rings and the curving beams.
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "stages/area4/fixture.h"

namespace {

class Stage07Bullets : public Area4Test {
  protected:
    void SetUp() override {
        Area4Test::SetUp();
        startQuiet(7);
        bossAt("MIDDLE", 2);
    }
    static Bullet& b(int i) { return shotManager.bullet(i); }
    static void runN(int i, int n) {
        for (int k = 0; k < n; ++k) runBullet(b(i));
    }
};

TEST_F(Stage07Bullets, BandBulletsNeverCrossTheBandsEdges) {
    h->registerSounds({"BELL"});
    bossManager.work[0] = 100.0;  // band top
    bossManager.work[1] = 200.0;  // band bottom
    const int above = addBullet("MUSIcalcManager", 100, 90, 90, 3);
    const int inside = addBullet("MUSIcalcManager", 150, 150, 90, 3);
    const int below = addBullet("MUSIcalcManager", 200, 250, 270, 3);
    double minBelow = 1e9, maxAbove = -1e9;
    for (int k = 0; k < 200; ++k) {
        bossManager.work[0] += 0.5;  // the band moves down
        bossManager.work[1] += 0.5;
        for (int i : {above, inside, below}) runBullet(b(i));
        maxAbove = std::max(maxAbove, b(above).y - std::trunc(bossManager.work[0]));
        minBelow = std::min(minBelow, b(below).y - std::trunc(bossManager.work[1]));
        EXPECT_GE(b(inside).y, std::trunc(bossManager.work[0]) - 3.0);
        EXPECT_LE(b(inside).y, std::trunc(bossManager.work[1]) + 3.0);
    }
    EXPECT_LE(maxAbove, 3.5);  // bounced back down at most one step past the edge
    EXPECT_GE(minBelow, -3.5);
    EXPECT_GT(h->soundsPlayed().size(), 3u);
    EXPECT_EQ(b(above).work[0], 0.0);
    EXPECT_EQ(b(inside).work[0], 1.0);
    EXPECT_EQ(b(below).work[0], 2.0);
    // At a band restart every bullet takes its side again, on that one frame.
    bossManager.work[0] = 400.0;
    bossManager.work[1] = 450.0;
    bossManager.work[5] = 1.0;
    b(below).y = 300.0;
    runBullet(b(below));
    EXPECT_EQ(b(below).work[0], 0.0);
}

TEST_F(Stage07Bullets, EchoFrameBulletsRattleInsideOrAreThrownOff) {
    h->registerSounds({"BELL"});
    bossManager.phasesLeft = 1;
    // The frame: x extent from work 1 (100), y extent from work 0 (80): left 114, right 334, top 180, bottom
    // 290.
    bossManager.work[0] = 80.0;
    bossManager.work[1] = 100.0;
    struct Case {
        double x, y, angle;
        int place;
        double thrownAngle;  // -1: rattles inside
    };
    const Case cases[] = {
        {200, 240, 0, 1, -1},             // inside
        {60, 240, 0, 2, kPi},             // left of the frame, moving right: thrown back left
        {380, 240, 180, 3, 0.0},          // right of the frame, moving left
        {200, 100, 90, 4, kThreeHalfPi},  // above, moving down
        {200, 320, 270, 5, kHalfPi},      // below, moving up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        shotManager.clear();
        const int i = addBullet("MUSIC", c.x, c.y, c.angle, 2);
        runBullet(b(i));
        EXPECT_EQ(b(i).work[2], c.place);
        for (int k = 0; k < 200 && b(i).work[0] == 0.0; ++k) runBullet(b(i));
        EXPECT_EQ(b(i).work[0], 1.0);
        if (c.thrownAngle >= 0) {
            EXPECT_EQ(b(i).angle, c.thrownAngle);
            EXPECT_EQ(b(i).speed, 2.5);
        } else {
            EXPECT_EQ(b(i).speed, 2.0);  // bounced inside at its own speed
            EXPECT_NEAR(b(i).angle, kPi, 1e-9);
        }
    }
    // A bullet below and beside the frame goes round it: its place turns to the side it passes.
    shotManager.clear();
    const int i = addBullet("MUSIC", 60, 400, 0, 2);
    runBullet(b(i));
    EXPECT_EQ(b(i).work[2], 2.0);
    runN(i, 30);
    EXPECT_EQ(b(i).work[2], 5.0);
    EXPECT_EQ(b(i).work[0], 0.0);
}

TEST_F(Stage07Bullets, EchoFrameOfNines) {
    // The lap-1 card sets its frame to 9999 for the second half of its cycle: a bullet then counts as inside
    // a frame larger than the field and bounces off the field's walls, once.
    bossManager.work[0] = 9999.0;
    bossManager.work[1] = 9999.0;
    const int i = addBullet("MUSIC", 400, 240, 0, 4);
    runBullet(b(i));
    EXPECT_EQ(b(i).work[2], 1.0);
    runN(i, 10);
    EXPECT_EQ(b(i).work[4], 1.0);
    EXPECT_NEAR(b(i).angle, kPi, 1e-9);
    EXPECT_LT(b(i).x, 416.0);
    // The next wall lets it go.
    runN(i, 200);
    EXPECT_LT(b(i).x, 32.0);
    EXPECT_EQ(b(i).work[4], 1.0);
    // A new cycle (work 4 of the boss) makes every bullet take its place again.
    bossManager.work[0] = 50.0;
    bossManager.work[1] = 50.0;
    bossManager.work[4] = 1.0;
    runBullet(b(i));
    EXPECT_EQ(b(i).work[2], 2.0);
}

TEST_F(Stage07Bullets, CreepingKunaiTurnOnlyFromFrame181) {
    h->registerSounds({"BELL"});
    const int i = addBullet("ZOMBIE", 200, 200, 0, 0.25, 1);
    b(i).angularVelocity = 1.25 * kDegToRad;
    b(i).turnLimit = 90 * kDegToRad;
    b(i).acceleration = 0.0125;
    b(i).speedLimit = 4.5;
    runN(i, 179);
    EXPECT_EQ(b(i).angle, 0.0);
    EXPECT_DOUBLE_EQ(b(i).x, 200 + 179 * 0.25);
    EXPECT_TRUE(h->soundsPlayed().empty());
    runBullet(b(i));  // frame 180: the bell, still no turn
    EXPECT_EQ(h->soundsPlayed().size(), 1u);
    EXPECT_EQ(b(i).angle, 0.0);
    runBullet(b(i));
    EXPECT_DOUBLE_EQ(b(i).angle, 1.25 * kDegToRad);
    runN(i, 200);
    // The test comes before the turn: it stops once its accumulated turn has passed 90 degrees.
    EXPECT_GT(b(i).turned, 90 * kDegToRad);
    EXPECT_LE(b(i).turned, (90 + 1.25) * kDegToRad + 1e-9);
}

TEST_F(Stage07Bullets, AuraOrbsStopReaimAndSpark) {
    for (int intParam : {0, 1}) {
        SCOPED_TRACE(intParam);
        shotManager.clear();
        effectManager.clear();
        const int i = addBullet("AULA", 200, 100, 0, 2.5, intParam);
        b(i).acceleration = -0.5;
        runBullet(b(i));
        EXPECT_EQ(countEffects("AURAWAKU"), 1);
        EXPECT_TRUE(b(i).scaled);
        const Effect* halo = effectManager.findFirst([](const Effect& e) { return e.key == "AURAWAKU"; });
        EXPECT_EQ(halo->doubleParam, b(i).id);
        runN(i, 4);  // 2.5 - 5 x 0.5: stopped on its fifth frame, which is also its first spark's
        EXPECT_EQ(b(i).speed, 0.0);
        EXPECT_EQ(b(i).work[0], 1.0);
        EXPECT_EQ(b(i).work[1], 1.0);
        EXPECT_EQ(countEffects("AURASPARK"), 1);
        runN(i, 5);
        EXPECT_EQ(countEffects("AURASPARK"), 1);
        runBullet(b(i));
        EXPECT_EQ(countEffects("AURASPARK"), 2);  // every 6 frames of its life
        runN(i, 8);                               // work 1 reaches 15
        EXPECT_EQ(b(i).work[1], 15.0);
        EXPECT_EQ(b(i).speed, 0.0);
        seedRandom(3);
        const int offset = randomInt(30);
        seedRandom(3);
        const double aim = std::atan2(playerManager.y - b(i).y, playerManager.x - b(i).x) * kRadToDeg;
        runBullet(b(i));  // work 1 = 16: the aim and the offset
        EXPECT_NEAR(b(i).work[2], aim, 1e-9);
        EXPECT_EQ(b(i).work[3], offset);
        EXPECT_DOUBLE_EQ(b(i).speed, 0.025);
        if (intParam == 0)
            EXPECT_DOUBLE_EQ(b(i).angle, (b(i).work[2] - 15.0 + offset) * kDegToRad);
        else
            EXPECT_EQ(b(i).angle, 0.0);  // keeps its first direction
        // The pulse of its drawn size, in single precision, repeats every 20 frames.
        const double s = b(i).scale;
        runN(i, 20);
        EXPECT_NEAR(b(i).scale, s, 1e-6);
        EXPECT_GT(s, 0.8);
        EXPECT_LT(s, 0.95);
    }
}

TEST_F(Stage07Bullets, WallsFadeAroundTheBossByTruncatedSteps) {
    bossManager.x = 200.5;
    bossManager.y = 200.9;
    const int i = addBullet("WALL", 250, 200, 0, 0);  // 50 pixels from the boss
    b(i).blendValue = 255;
    b(i).grazeable = true;
    std::vector<int> down;
    for (int k = 0; k < 30; ++k) {
        runBullet(b(i));
        down.push_back(b(i).blendValue);
    }
    EXPECT_EQ((std::vector<int>(down.begin(), down.begin() + 4)), (std::vector<int>{246, 237, 228, 219}));
    EXPECT_EQ(down.back(), -5);  // it stops once it is no longer above 0
    EXPECT_FALSE(b(i).grazeable);
    // Back beyond 112 pixels it fades in by 8 a frame and may end above 255.
    b(i).x = 400.0;
    b(i).blendValue = 251;
    runBullet(b(i));
    EXPECT_EQ(b(i).blendValue, 259);
    EXPECT_TRUE(b(i).grazeable);
    // Exactly 112 pixels (12544 squared) counts as far.
    b(i).x = 200 + 112;
    b(i).y = 200;
    b(i).blendValue = 100;
    runBullet(b(i));
    EXPECT_EQ(b(i).blendValue, 108);
}

TEST_F(Stage07Bullets, EchoRingsReturnOnceFromFarOutside) {
    h->registerImages({"OODAMAG"});
    const int i = addBullet("ECHO", 224, 240, 0, 2, 1);
    b(i).killOffscreen = false;
    int frames = 0;
    while (b(i).work[0] == 0.0 && frames < 2000) runBullet(b(i)), ++frames;
    EXPECT_EQ(b(i).work[0], 1.0);
    EXPECT_LT(b(i).x, 816.0);
    EXPECT_EQ(b(i).image, pictureManager.getHandle("OODAMAG"));
    EXPECT_EQ(b(i).colour, 3);
    EXPECT_EQ(b(i).hitRadius, 11.25);
    EXPECT_EQ(b(i).grazeRadius, 22.5);
    EXPECT_TRUE(b(i).additive);
    EXPECT_FALSE(b(i).dead);
    // Leaving the field does not remove it: only its second bounce does, at the far wall.
    while (!b(i).dead && frames < 4000) runBullet(b(i)), ++frames;
    EXPECT_TRUE(b(i).dead);
    EXPECT_EQ(b(i).work[0], 2.0);
    EXPECT_LT(b(i).x, -368.0 + 10.0);
}

TEST_F(Stage07Bullets, TaoBeamsCurveAndDieAtFrame181) {
    LaserParams p;
    p.segmentCount = 20;
    p.stacked = true;
    p.headX = 224;
    p.headY = 240;
    p.speed = 0;
    p.speedLimit = 8;
    p.acceleration = 0.075;
    p.turnRateStep = 1;
    p.turnRateLimit = 9999;
    p.kind = "TAO";
    shotManager.addLaser(p);
    Laser& l = shotManager.laser(0);
    for (int k = 0; k < 179; ++k) runLaser(l);
    EXPECT_FALSE(l.dead);
    EXPECT_EQ(l.frame, 180);
    // The head turned a degree a frame; the tail follows a segment behind.
    EXPECT_NEAR(l.segments[0].angle, 179 * kDegToRad, 1e-9);
    EXPECT_NEAR(l.segments[1].angle, l.segments[0].angle - kDegToRad, 1e-12);
    EXPECT_LE(l.segments[0].speed, 8.0 + 0.075);
    runLaser(l);
    EXPECT_TRUE(l.dead);
}

}  // namespace
