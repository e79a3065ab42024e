// Bombs of both teams and team B's summon: duration, rings, random draws, invincibility, cancels.
#include "gameplay/fixture.h"

namespace {
// Fixture for the bomb tests. Waves are off and the boss frame lies far beyond the few hundred
// frames a test runs, so the bullet counts below depend on what each test adds itself.
class BombTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 100000;
    }
    int countShots(const char* kind) {
        int n = 0;
        for (const PlayerShot& s : playerShotManager.shots) n += s.kind == kind;
        return n;
    }
};
}  // namespace

TEST_F(BombTest, TeamABombLasts181FramesFiresRingsAndEndsInvincible) {
    start(false);
    h->frames(20);
    h->frame(Rows{RowBomb});
    ASSERT_TRUE(playerManager.bombing);
    EXPECT_EQ(statusManager.bombs, 2);
    // Starts at 1 because the press frame has already run with the bomb active. The loop also
    // counts the frame on which bombing turns false, so a total of 181 means bombing was still set
    // after 180 of them.
    int frames = 1;
    int rings = playerShotManager.liveShots / 15;
    while (playerManager.bombing) {
        // A ring shows only as a net rise in live shots. One fired on a frame where as many shots
        // vanish goes uncounted, hence the lower bound below instead of an exact number.
        const int before = playerShotManager.liveShots;
        h->frame(Rows{RowBomb});  // holding the row starts no second bomb
        if (playerShotManager.liveShots > before) ++rings;
        ++frames;
    }
    EXPECT_EQ(frames, 181);
    EXPECT_EQ(statusManager.bombs, 2);
    EXPECT_GE(rings, 40);  // 46 pairs fired; a few cut short by the 200-shot cap
    EXPECT_TRUE(playerManager.invincible);
    EXPECT_EQ(playerManager.stateFrames, 30);
    int invincible = 0;
    while (playerManager.invincible) {
        h->frame();
        // The frame that clears the flag is counted too, so 121 means 120 further frames end with
        // the ship still invincible.
        ++invincible;
    }
    EXPECT_EQ(invincible, 121);
}

TEST_F(BombTest, TeamABombRingPointsOrbitTheCentreInSinglePrecision) {
    float x = 0, y = 0;
    // The centre is (224, 240) and the radius 144: 180 degrees gives x = 224 - 144 = 80, and 90
    // degrees gives y = 240 + 144 = 384. The other coordinate needs a tolerance, as the sine or
    // cosine is not exactly zero there.
    PlayerManager::orbitPoint(180, x, y);
    EXPECT_FLOAT_EQ(x, 224.0f - 144.0f);
    EXPECT_NEAR(y, 240.0f, 1e-4);
    PlayerManager::orbitPoint(90, x, y);
    EXPECT_NEAR(x, 224.0f, 1e-4);
    EXPECT_FLOAT_EQ(y, 384.0f);
}

TEST_F(BombTest, TeamABombErasesEnemyBulletsEveryFrame) {
    start(false);
    h->frames(20);
    for (int i = 0; i < 50; ++i)
        shotManager.addBullet({.x = 100.0 + i, .y = 100.0, .speed = 1.0, .angle = 90.0});
    ASSERT_EQ(shotManager.liveBullets, 50);
    h->frame(Rows{RowBomb});
    EXPECT_EQ(shotManager.liveBullets, 0);
    // Added after the press frame, so this bullet vanishes only if the bomb erases on later frames
    // as well.
    shotManager.addBullet({.x = 100.0, .y = 100.0, .speed = 1.0, .angle = 90.0});
    shotManager.addBullet({.uncancellable = true, .x = 100.0, .y = 100.0, .speed = 1.0, .angle = 90.0});
    h->frame();
    EXPECT_EQ(shotManager.liveBullets, 1);  // only the uncancellable one stays
}

TEST_F(BombTest, TeamBBombBoxShrinksAndDraws91RandomLightShots) {
    start(true);
    h->frames(20);
    h->frame(Rows{RowBomb});
    ASSERT_TRUE(playerManager.bombing);
    int lights = countShots("LIGHTH");
    int frames = 1;
    while (playerManager.bombing) {
        const int before = countShots("LIGHTH");
        h->frame();
        // A rise adds one however many shots appeared. One shot on every other frame, from the
        // first to the 181st, gives 91.
        if (countShots("LIGHTH") > before) ++lights;
        ++frames;
    }
    EXPECT_EQ(frames, 181);
    EXPECT_EQ(lights, 91);
    EXPECT_DOUBLE_EQ(playerManager.bombShrink, 0.0);
    // The light shots live 180 frames and bounce inside the box only while the bomb runs.
    for (const PlayerShot& s : playerShotManager.shots) {
        if (s.kind == "LIGHTH") {
            EXPECT_EQ(s.damage, 11);
        }
    }
}

TEST_F(BombTest, BombShotsDoNoDamageDuringATalk) {
    start(true);
    h->frames(20);
    h->frame(Rows{RowBomb});
    talkManager.talking = true;
    // Drops the shots fired on the press frame, before the talk began, so the damage check sees
    // only shots made during it.
    playerShotManager.clear();
    playerManager.updateBomb();
    playerManager.updateBomb();
    // Reset before the ASSERT, which on failure would leave the test at once with the flag still
    // set.
    talkManager.talking = false;
    ASSERT_GT(playerShotManager.liveShots, 0);
    for (const PlayerShot& s : playerShotManager.shots) EXPECT_EQ(s.damage, 0);
}

TEST_F(BombTest, TeamBSummonInSlowMovementAbsorbsAHitAndCannotBeRecalled) {
    start(true);
    h->frames(20);
    for (int i = 0; i < 10; ++i)
        shotManager.addBullet({.x = 200.0, .y = 100.0 + i, .speed = 0.5, .angle = 90.0});
    h->frame(Rows{RowBomb, RowSlow});
    EXPECT_FALSE(playerManager.bombing);
    EXPECT_EQ(playerManager.summonState, 1);
    EXPECT_EQ(statusManager.bombs, 2);
    EXPECT_TRUE(playerManager.invincible);
    EXPECT_EQ(playerManager.stateFrames, 30);
    EXPECT_EQ(shotManager.liveBullets, 0);
    int prunia = 0;
    effectManager.forEach([&](const Effect& e) { prunia += e.key == "PRUNIA"; });
    EXPECT_EQ(prunia, 1);
    // A second press while the summon is out does nothing and keeps the bomb.
    h->frame();
    // The empty frame before this one releases both rows, so this is a new press and not a held
    // key.
    h->frame(Rows{RowBomb, RowSlow});
    EXPECT_EQ(statusManager.bombs, 2);
    // A pending hit while summonState is 1 is absorbed: the summon goes out and the ship turns invincible.
    playerManager.invincible = false;
    // Invincibility was cleared first; otherwise the check after the frame could not show that
    // absorbing the hit sets it again.
    playerManager.hit = true;
    statusManager.maxPointValue = 20000;
    h->frame();
    EXPECT_FALSE(playerManager.hit);
    EXPECT_FALSE(playerManager.dying);
    EXPECT_EQ(playerManager.summonState, 2);
    EXPECT_TRUE(playerManager.invincible);
    // Absorbing the hit costs 750 here: 20000 - 750 = 19250.
    EXPECT_EQ(statusManager.maxPointValue, 19250);
}
