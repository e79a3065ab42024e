// The stage-type dispatch: the inline type-14 beam, the enemy contact test, one "MISS" per frame.
#include "core/laser.h"
#include "core/zako.h"
#include "gameplay/fixture.h"

namespace {
class DispatchTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 100000;
    }
};
}  // namespace

TEST_F(DispatchTest, AStraightBeamOfType14IsRemovedInItsUpdate120) {
    installTestStage(14);
    start(false, false, 14);
    playerManager.x = 400.0;  // out of the beam's way
    shotManager.addLaser({.segmentCount = 10,
                          .headX = 100.0,
                          .headY = 100.0,
                          .speed = 2.0,
                          .speedLimit = 0.0,
                          .angle = 90.0,
                          .kind = "STRAIGHT"});
    shotManager.addLaser(
        {.segmentCount = 10, .headX = 200.0, .headY = 100.0, .speed = 2.0, .angle = 90.0, .kind = "OTHER"});
    ASSERT_EQ(shotManager.liveLasers, 2);
    const double y0 = shotManager.lasers[0].segments.front().y;
    int updates = 0;
    while (shotManager.liveLasers == 2 && updates < 300) {
        updateGameplay();
        ++updates;
    }
    EXPECT_EQ(updates, 120);
    ASSERT_EQ(shotManager.liveLasers, 1);
    EXPECT_EQ(shotManager.lasers[0].kind, "OTHER");  // other kinds do nothing in type 14
    EXPECT_EQ(shotManager.lasers[0].segments.front().y, 100.0);
    EXPECT_GT(y0, 0.0);
}

TEST_F(DispatchTest, EnemyContactIsStrictAndOnlyOneMissSoundsPerFrame) {
    h->registerSounds({"MISS"});
    start();
    h->frames(5);
    playerManager.x = 224.0;
    playerManager.y = 300.0;
    zakoManager.addZako(224 + 32, 300, 0, 0, BreakRed, 0, 0, 0, "STILL");
    zakoManager.zakos[0].bodyRadius = 100.0;
    zakoManager.update();
    EXPECT_FALSE(playerManager.hit);  // exactly 32 pixels away never touches
    zakoManager.zakos[0].x = 224.0 + 31.0;
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.phaseDeclared = true;
    bossManager.x = 224.0;
    bossManager.y = 301.0;
    bossManager.bodyRadius = 10.0;
    h->kit().clearRecord();
    zakoManager.update();
    bossContactTest();
    EXPECT_TRUE(playerManager.hit);
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"MISS"}));
    // No contact while the enemy is marked noContact, nor while the player is bombing.
    playerManager.hit = false;
    zakoManager.zakos[0].noContact = true;
    zakoManager.update();
    EXPECT_FALSE(playerManager.hit);
}
