// Stage type 14's course objects and the camera heads: the block pushes the player out of the side it is
// deepest in and crushes it against the field's edge, swallows shots (not the light ones) and bullets; the
// bullet wall fires 600 bullets from frame 121 to 240; the saws; the virus counter; the corner cannons; and
// a head's gauge that fills in 334 frames, sounds "BAN", stops the play and paints the field red.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "frame/sound_manager.h"

namespace {

class Stage14Objects : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        h->registerImages({"WALLI", "SAW", "SHOTEFFECT", "BULLETEFFECT", "DANGANY", "DANGANR", "CHARGE",
                           "CRAVVETHDOT", "SEARCH", "SEARCH2", "DAENR", "SYOUDANDB", "ENERGY", "SCOREITEM"});
        h->registerSounds({"MISS", "BAN", "PROTECT"});
        startQuiet();
    }
    static Effect& add(const char* key, double x, double y, double param, int image = 0) {
        effectManager.addEffect(image, 2, 0, x, y, key, param);
        return effectManager.records().back();
    }
};

TEST_F(Stage14Objects, BlockPushesThePlayerOutOfItsDeepestSide) {
    struct Case {
        double px, py;
        double toX, toY;
        bool crushed;
    };
    // The block at (224, 200): the player's box overlaps it from each side.
    const Case cases[] = {
        {224, 180, 224, 143, false},  // d0 largest: pushed up to y - 57
        {224, 220, 224, 257, false},  // d1: pushed down to y + 57
        {204, 200, 177, 200, false},  // d2 (x deepest from the right edge): pushed left to x - 47
        {244, 200, 271, 200, false},  // d3: pushed right to x + 47
    };
    for (const Case& c : cases) {
        effectManager.clear();
        playerManager.x = c.px;
        playerManager.y = c.py;
        playerManager.hit = false;
        Effect& e = add("BLOCK", 224, 200, 0);
        e.update();
        EXPECT_EQ(playerManager.x, c.toX) << c.px << "," << c.py;
        EXPECT_EQ(playerManager.y, c.toY) << c.px << "," << c.py;
        EXPECT_EQ(playerManager.hit, c.crushed);
    }
    // A tie between d0 and d2 goes to the earlier side (d0: up).
    effectManager.clear();
    playerManager.x = 224 - 10;
    playerManager.y = 200 - 10;
    add("BLOCK", 224, 200, 0).update();
    EXPECT_EQ(playerManager.y, 143);
    EXPECT_EQ(playerManager.x, 214);
}

TEST_F(Stage14Objects, BlockCrushesThePlayerAgainstTheFieldEdge) {
    // Pushed down past y 439 is a miss; the player is still moved.
    playerManager.x = 224;
    playerManager.y = 420;
    add("BLOCK", 224, 400, 0).update();
    EXPECT_EQ(playerManager.y, 457);
    EXPECT_TRUE(playerManager.hit);
    // A bombing player is neither pushed nor crushed.
    effectManager.clear();
    playerManager.hit = false;
    playerManager.bombing = true;
    playerManager.y = 420;
    add("BLOCK", 224, 400, 0).update();
    EXPECT_EQ(playerManager.y, 420);
    EXPECT_FALSE(playerManager.hit);
    playerManager.bombing = false;
}

TEST_F(Stage14Objects, BlockSwallowsShotsButNotLightOnesAndBullets) {
    playerManager.x = 100;
    playerManager.y = 400;
    playerShotManager.addShot(false, 0, 0, 224, 200, 10, 0, 1, "NORMAL");
    playerShotManager.addShot(false, 0, 0, 230, 210, 10, 0, 1, "LIGHTH");
    playerShotManager.addShot(false, 0, 0, 224, 232, 10, 0, 1, "NORMAL");  // on the edge: outside
    shotManager.addBullet({.colour = 3, .x = 210, .y = 190});
    add("BLOCK", 224, 200, 0).update();
    EXPECT_TRUE(playerShotManager.shots[0].dead);
    EXPECT_FALSE(playerShotManager.shots[1].dead);
    EXPECT_FALSE(playerShotManager.shots[2].dead);
    EXPECT_TRUE(shotManager.bullet(0).dead);
    EXPECT_EQ(countEffects("SHOTEFFECT"), 1);
    ASSERT_EQ(countEffects("BULLETEFFECT"), 1);
    EXPECT_EQ(findEffect("BULLETEFFECT")->doubleParam, 3.0);
}

// Blocks the walk runs one after another swallow as each would in turn: block by block, the shots then the
// bullets each covers in pool order, a shot or bullet inside two blocks swallowed by both.
TEST_F(Stage14Objects, BlocksOfOneRunSwallowBlockByBlock) {
    playerManager.x = 400;
    playerManager.y = 400;
    add("BLOCK", 128, 200, 0);  // covers x 96..160
    add("BLOCK", 160, 200, 0);  // covers x 128..192
    add("BLOCK", 320, 200, 0);
    playerShotManager.addShot(false, 0, 0, 170, 190, 10, 0, 1, "NORMAL");  // the second block only
    playerShotManager.addShot(false, 0, 0, 150, 200, 10, 0, 1, "NORMAL");  // both of the first two
    playerShotManager.addShot(false, 0, 0, 320, 200, 10, 0, 1, "LIGHTH");
    shotManager.addBullet({.colour = 1, .x = 100, .y = 210});
    shotManager.addBullet({.colour = 2, .x = 140, .y = 190});
    shotManager.addBullet({.colour = 3, .x = 330, .y = 220});
    shotManager.addBullet({.colour = 4, .x = 250, .y = 200});
    effectManager.updateLayer(2);
    struct Swallow {
        const char* key;
        double x, y, colour;
    };
    const Swallow expected[] = {
        {"SHOTEFFECT", 150, 200, 0},   {"BULLETEFFECT", 100, 210, 1}, {"BULLETEFFECT", 140, 190, 2},
        {"SHOTEFFECT", 170, 190, 0},   {"SHOTEFFECT", 150, 200, 0},   {"BULLETEFFECT", 140, 190, 2},
        {"BULLETEFFECT", 330, 220, 3},
    };
    std::vector<const Effect*> added;
    for (const Effect& e : effectManager.records())
        if (e.key != "BLOCK") added.push_back(&e);
    ASSERT_EQ(added.size(), std::size(expected));
    for (std::size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(added[i]->key, expected[i].key);
        EXPECT_EQ(added[i]->x, expected[i].x);
        EXPECT_EQ(added[i]->y, expected[i].y);
        EXPECT_EQ(added[i]->doubleParam, expected[i].colour);
    }
    EXPECT_FALSE(playerShotManager.shots[2].dead);
    EXPECT_FALSE(shotManager.bullet(3).dead);
}

// A block that crushes the player sounds its miss after what the blocks before it in the walk swallowed.
TEST_F(Stage14Objects, CrushAfterASwallowOfTheSameWalkSoundsLast) {
    playerManager.x = 224;
    playerManager.y = 430;
    add("BLOCK", 128, 200, 0);
    add("BLOCK", 224, 400, 0);  // pushes the player down past y 439
    shotManager.addBullet({.x = 128, .y = 200});
    effectManager.updateLayer(2);
    EXPECT_TRUE(playerManager.hit);
    EXPECT_EQ(countEffects("BULLETEFFECT"), 1);
    EXPECT_EQ(soundManager.lastSe, soundManager.getSoundHandle("MISS"));
}

TEST_F(Stage14Objects, BlocksMoveByTheirMotionAndDriftDown) {
    Effect& bob = add("BLOCK", 224, -16, 1);
    Effect& circle = add("BLOCK", 224, -144, 3);
    playerManager.x = 40;
    for (int i = 0; i < 91; ++i) {
        bob.update();
        circle.update();
    }
    // Frame 90: sin 90 = 1 (the bob in single precision), the circle a quarter of 0.75 turn on.
    EXPECT_NEAR(bob.y, -16 + 45.5 + 80.0 * static_cast<double>(std::sin(90.0f * kDegToRadF)), 1e-9);
    EXPECT_NEAR(circle.x, 224 + 120 * std::cos(67.5 * kDegToRad), 1e-9);
    // Motion 0 leaves the field at y 496, motion 1 only at 928.
    Effect& still = add("BLOCK", 224, 495.5, 0);
    still.update();
    EXPECT_TRUE(still.finished);
}

TEST_F(Stage14Objects, BulletWallFlashesThenFires600BulletsFromItsEdge) {
    Effect& wall = add("BWALL", 0, 0, 2);
    wall.update();
    EXPECT_EQ(countEffects("POWER"), 13);
    int frames = 1;
    while (!wall.finished && frames < 400) {
        wall.update();
        ++frames;
    }
    EXPECT_EQ(frames, 241);
    EXPECT_EQ(shotManager.liveBullets, 600);
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        const Bullet& b = shotManager.bullet(i);
        EXPECT_EQ(b.x, 32.0);
        EXPECT_GE(b.y, 16.0);
        EXPECT_LE(b.y, 464.0);
        EXPECT_GE(b.speed, 8.0);
        EXPECT_LE(b.speed, 10.0);
    }
    EXPECT_EQ(countEffects("POWER"), 13);  // the row only once
}

TEST_F(Stage14Objects, SawsCutOnContactAndOnlyDriftWithAStrangeDirection) {
    playerManager.x = 224;
    playerManager.y = 400;
    Effect& saw = add("NOKOYOKO", 224, 385, 0, 0);
    saw.update();
    EXPECT_TRUE(playerManager.hit);  // 15 pixels away
    EXPECT_EQ(saw.x, 226.0);
    playerManager.hit = false;
    Effect& odd = add("NOKOYOKO", 100, 100, 7, 0);
    for (int i = 0; i < 10; ++i) odd.update();
    EXPECT_EQ(odd.x, 100.0);
    EXPECT_EQ(odd.y, 105.0);
    // The circling saw from its ring's right point, a quarter turn in 60 frames.
    Effect& ring = add("NOKOROTA", 224, 100, 76, 0);
    for (int i = 0; i < 60; ++i) ring.update();
    EXPECT_EQ(ring.y, 130.0);
    EXPECT_FALSE(playerManager.hit);
}

TEST_F(Stage14Objects, VirusCountsWhatReachesThePlayerAndMissesAt80) {
    bossManager.isSpell = true;
    Effect& v = add("VIRUS", 0, 0, 0);
    for (int i = 0; i < 79; ++i) shotManager.addBullet({.x = playerManager.x + 10, .y = playerManager.y});
    shotManager.addBullet({.x = playerManager.x + 40, .y = playerManager.y});
    v.update();
    EXPECT_EQ(v.work[2], 79.0);
    EXPECT_FALSE(shotManager.bullet(79).dead);
    EXPECT_FALSE(playerManager.hit);
    v.update();  // the absorbed ones are not counted twice
    EXPECT_EQ(v.work[2], 79.0);
    shotManager.addBullet({.x = playerManager.x, .y = playerManager.y + 5});
    shotManager.addBullet({.x = playerManager.x, .y = playerManager.y - 5});
    v.update();
    EXPECT_EQ(v.work[2], 80.0);  // never above 80
    EXPECT_TRUE(playerManager.hit);
    playerManager.hit = false;
    playerManager.bombing = true;
    v.update();
    EXPECT_EQ(v.work[2], 0.0);
    playerManager.bombing = false;
    bossManager.isSpell = false;
    v.update();
    EXPECT_TRUE(v.finished);
}

TEST_F(Stage14Objects, CornerCannonsFireAimedPairsUntilATalk) {
    Effect& hit = add("HIT", 0, 0, 0);
    for (int i = 0; i < 61; ++i) hit.update();
    ASSERT_EQ(shotManager.liveBullets, 12);  // six pairs at frame 60
    const Bullet& left = shotManager.bullet(0);
    const Bullet& right = shotManager.bullet(1);
    EXPECT_EQ(left.x, 32.0);
    EXPECT_EQ(right.x, 416.0);
    EXPECT_NEAR(left.angle, std::atan2(playerManager.y - 16, playerManager.x - 32), 1e-6);
    talkManager.talking = true;
    hit.update();
    EXPECT_TRUE(hit.finished);
}

TEST_F(Stage14Objects, HeadGaugeFillsIn334FramesThenBanStopAndRedField) {
    bossManager.isSpell = true;
    bossManager.x = 224;
    bossManager.y = 136;
    // The head rises, then hunts: the player straight below, in the cone from its first look.
    Effect& head = add("HEAD1", 224, 106, 0.0, pictureManager.getHandle("CRAVVETHDOT"));
    playerManager.x = 224;
    playerManager.y = 160;
    int frames = 0;
    double last = 0;
    while (!pauseManager.stopped && frames < 1000) {
        head.update();
        // Keep the player under the head and away from its bullets' effect on the test.
        playerManager.x = head.x;
        playerManager.y = head.y + 40;
        shotManager.clear();
        if (head.work[3] > last && last == 0) last = head.work[3];
        ++frames;
    }
    ASSERT_TRUE(pauseManager.stopped);
    EXPECT_EQ(head.work[3], 100.0);
    EXPECT_EQ(soundManager.lastSe, soundManager.getSoundHandle("BAN"));  // the last sound of that pass
    // The gauge starts after frame 120 and fills at 0.3 a frame: 334 frames.
    EXPECT_EQ(frames - 121, 334);
    EXPECT_EQ(last, 0.3);
    // Stopped, the head stays where it is and keeps its full gauge.
    const double x = head.x;
    head.update();
    EXPECT_EQ(head.x, x);
    EXPECT_EQ(head.work[3], 100.0);
    bossManager.isSpell = false;
    head.update();
    EXPECT_TRUE(head.finished);
    pauseManager.stopped = false;
}

TEST_F(Stage14Objects, HeadGaugeEmptiesWhileTheShipBombsAndFallsOutOfSight) {
    bossManager.isSpell = true;
    Effect& head = add("HEAD1", 224, 200, 0.0);
    for (int i = 0; i < 121; ++i) head.update();
    head.work[3] = 50;
    playerManager.x = 40;  // out of the cone and the sight radius
    playerManager.y = 440;
    head.update();
    EXPECT_DOUBLE_EQ(head.work[3], 49.9);
    playerManager.bombing = true;
    head.update();
    EXPECT_EQ(head.work[3], 0.0);
    playerManager.bombing = false;
}

TEST_F(Stage14Objects, LightShotsPassThroughHeadsAndOthersVanish) {
    bossManager.isSpell = true;
    Effect& head = add("HEAD3", 224, 200, 0.0);
    playerShotManager.addShot(false, 0, 0, 230, 200, 10, 0, 1, "NORMAL");
    playerShotManager.addShot(false, 0, 0, 220, 205, 10, 0, 1, "LIGHTH");
    head.update();
    EXPECT_TRUE(playerShotManager.shots[0].dead);
    EXPECT_FALSE(playerShotManager.shots[1].dead);
}

}  // namespace
