// Stage type 16's small enemies: the materialising entry at the field's centre, untouchable, growing and
// brightening to its target; the robots' and orbs' first volleys; the drops.
#include "fixture.h"

namespace {

class Stage16Enemies : public Stage16Test {
  protected:
    void SetUp() override {
        Stage16Test::SetUp();
        startQuiet();
        h->registerImages(
            {"DANGANB", "DANGANW", "DANGANY", "KOORIDANDB", "SWORDW", "CONECTITEM", "SCOREITEM"});
        h->registerSounds({"SHOT", "WATER"});
    }
    static Zako& spawn(const char* kind, int tx, int ty, int turn = 0) {
        zakoManager.addZako(9999, 9999, 0, 0, 0, tx, ty, turn, kind);
        return enemy(zakoManager.liveZakos - 1);
    }
};

// The tint rises by 2 a frame over the entry's 91 frames (the attack begins once the count exceeds 90).
TEST_F(Stage16Enemies, ARobotMaterialisesAtTheCentreUntouchableAndGrowsToItsTarget) {
    Zako& z = spawn("MROBOK", 128, 106);
    runEnemy(z);
    EXPECT_EQ(z.shotRadius, 0.0);
    EXPECT_EQ(z.brightR, 2);
    EXPECT_NEAR(z.scale, 1.0 / 90, 1e-12);
    runEnemy(z, 89);
    EXPECT_EQ(z.state, 0);
    EXPECT_EQ(z.brightR, 180);
    runEnemy(z);
    // The glide places it a frame behind its count: it ends within a pixel and a half of its target.
    EXPECT_NEAR(z.x, 128.0, 1.5);
    EXPECT_NEAR(z.y, 106.0, 1.5);
    EXPECT_EQ(z.state, 3);
    EXPECT_EQ(z.shotRadius, 48.0);
    EXPECT_EQ(z.bodyRadius, 16.0);
    EXPECT_EQ(z.brightR, 182);
}

TEST_F(Stage16Enemies, AnOrbComesInOverSixtyOneFramesRisingByFour) {
    Zako& z = spawn("ONMYOUS", 200, 240);
    runEnemy(z, 61);
    EXPECT_EQ(z.state, 3);
    EXPECT_EQ(z.brightR, 244);
    EXPECT_EQ(z.shotRadius, 24.0);
}

TEST_F(Stage16Enemies, AStreamRobotFiresFromTwentyPointsAlongTwoBaseDirectionsFromFrame60) {
    Zako& z = spawn("MROBOK", 224, 106);
    runEnemy(z, 91);
    ASSERT_EQ(z.state, 3);
    runEnemy(z, 60);
    EXPECT_EQ(shotManager.liveBullets, 0);
    runEnemy(z);
    EXPECT_EQ(shotManager.liveBullets, 40);
    // The first point at 45 degrees fires up (270) and to the left (180).
    EXPECT_NEAR(degrees(bullet(0).angle), 270.0, 1e-4);
    EXPECT_NEAR(degrees(bullet(1).angle), 180.0, 1e-4);
}

TEST_F(Stage16Enemies, KillingAStreamRobotClearsTheFieldAndLeavesAConnectPair) {
    Zako& z = spawn("MROBOK", 224, 106);
    runEnemy(z, 91);
    addBullet({.x = 100, .y = 100, .speed = 1});
    z.hp = 0;
    runEnemy(z);
    EXPECT_TRUE(z.dead);
    EXPECT_EQ(shotManager.liveBullets, 0);
    int connect = 0;
    for (int i = 0; i < itemManager.liveItems; ++i)
        connect += itemManager.items[i].kind == ItemConnect ? 1 : 0;
    EXPECT_EQ(connect, 2);
}

}  // namespace
