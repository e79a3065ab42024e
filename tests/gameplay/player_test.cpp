// The player ship: speeds, the range rule, the miss window, death, respawn and game over.
#include <cmath>

#include "gameplay/fixture.h"

namespace {
// Keeps waves and the boss out of the way, so that hits and positions come from what each test
// sets by hand.
class PlayerTest : public GameplayTest {
  protected:
    void SetUp() override {
        // Must run first, because it resets testStageOptions.
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 100000;
    }
};

// The rows held for a single frame and the movement expected from it; y grows downward, so Up is
// negative.
struct MoveCase {
    Rows rows;
    double dx, dy;
};
}  // namespace

TEST_F(PlayerTest, NormalAndSlowSpeedsWithTheDiagonalDivisor) {
    start();
    // A diagonal step divides each axis by the square root of 2: 5 becomes about 3.54 per axis,
    // which keeps the length of the step at 5.
    const double d = std::sqrt(2.0);
    const MoveCase cases[] = {
        {Rows{RowRight}, 5.0, 0.0},
        {Rows{RowUp}, 0.0, -5.0},
        {Rows{RowUp, RowRight}, 5.0 / d, -5.0 / d},
        {Rows{RowDown, RowLeft}, -5.0 / d, 5.0 / d},
        {Rows{RowRight, RowSlow}, 2.0, 0.0},
        {Rows{RowUp, RowRight, RowSlow}, 2.0 / d, -2.0 / d},
        {Rows{RowUp, RowDown}, 0.0, 0.0},
    };
    // The ship is put back for each case, so steps do not add up and each one is measured from
    // (224, 300).
    for (const MoveCase& c : cases) {
        playerManager.x = 224.0;
        playerManager.y = 300.0;
        h->frame(c.rows);
        EXPECT_DOUBLE_EQ(playerManager.x, 224.0 + c.dx) << c.rows.bits();
        EXPECT_DOUBLE_EQ(playerManager.y, 300.0 + c.dy) << c.rows.bits();
        EXPECT_EQ(playerManager.slow, c.rows.has(RowSlow));
    }
}

TEST_F(PlayerTest, AStepThatLeavesTheRangeIsDroppedNotClamped) {
    start();
    // A full step left would land on 39.5, outside the range, so the ship does not move at all;
    // clamping would have put it on the edge.
    playerManager.x = 44.5;
    playerManager.y = 300.0;
    h->frame(Rows{RowLeft});
    EXPECT_DOUBLE_EQ(playerManager.x, 44.5);
    playerManager.y = 41.0;
    h->frame(Rows{RowUp});
    EXPECT_DOUBLE_EQ(playerManager.y, 41.0);
    // From 41 the normal step of 5 would reach 36 and is dropped, but the slow step of 2 reaches
    // 39 and is kept. Near an edge, slow movement gets closer than normal movement.
    h->frame(Rows{RowUp, RowSlow});
    EXPECT_DOUBLE_EQ(playerManager.y, 39.0);
}

TEST_F(PlayerTest, SlowFlagsNoSlowBeatsForceSlowAndInvertFlips) {
    start();
    // With the slow row held and both flags set, only noSlow can explain a ship that is not slow.
    playerManager.noSlow = true;
    playerManager.forceSlow = true;
    h->frame(Rows{RowSlow});
    EXPECT_FALSE(playerManager.slow);
    playerManager.noSlow = false;
    playerManager.forceSlow = false;
    playerManager.invertSlow = true;
    h->frame();
    EXPECT_TRUE(playerManager.slow);
    h->frame(Rows{RowSlow});
    EXPECT_FALSE(playerManager.slow);
}

TEST_F(PlayerTest, ABombWithinEightFramesCancelsTheMissTheNinthIsTooLate) {
    for (int bombFrame : {8, 9}) {
        // Each case needs a fresh play. The old harness is destroyed before SetUp builds the next
        // one, so two never exist together.
        h.reset();
        SetUp();
        start();
        h->frames(20);
        const int bombs = statusManager.bombs;
        playerManager.hit = true;  // as a bullet would set it during an update
        // Runs bombFrame - 1 frames, so the bomb row goes down exactly on frame 8 or 9 after the
        // hit.
        for (int f = 1; f < bombFrame; ++f) h->frame();
        h->frame(Rows{RowBomb});
        h->frame();
        if (bombFrame == 8) {
            EXPECT_FALSE(playerManager.dying) << bombFrame;
            EXPECT_TRUE(playerManager.bombing) << bombFrame;
            EXPECT_EQ(statusManager.bombs, bombs - 1);
            EXPECT_EQ(statusManager.lives, 3);
        } else {
            // By now the death has begun or has already taken the life, so either sign is
            // accepted.
            EXPECT_TRUE(playerManager.dying || statusManager.lives == 2) << bombFrame;
            EXPECT_EQ(statusManager.bombs, 3);  // refilled to 3 by the death, none spent
        }
    }
}

TEST_F(PlayerTest, MissCostsPointValueAndTheDeathSequenceRespawns) {
    start();
    h->frames(20);
    statusManager.maxPointValue = 12000;
    playerManager.hit = true;
    for (int i = 0; i < 9; ++i) h->frame();  // the ninth frame of the window turns it into a miss
    EXPECT_TRUE(playerManager.dying);
    // A miss costs 1500: 12000 becomes 10500. At the end of this test 10200 would drop to 8700 and
    // is held at 10000.
    EXPECT_EQ(statusManager.maxPointValue, 10500);
    h->frame();  // first frame of the death
    EXPECT_EQ(statusManager.lives, 2);
    EXPECT_EQ(statusManager.bombs, 3);
    // The ship reappears at y 514 in the middle of the field and rises 1.083 a frame, the first
    // step falling on this same frame.
    EXPECT_DOUBLE_EQ(playerManager.y, 514.0 - 1.083);
    EXPECT_DOUBLE_EQ(playerManager.x, 224.0);
    int pbreak = 0;
    effectManager.forEach([&](const Effect& e) { pbreak += e.key == "PBREAK"; });
    EXPECT_EQ(pbreak, 1);
    // Starts at 1 because the first frame of the death has already run.
    int frames = 1;
    while (playerManager.dying) {
        h->frame();
        ++frames;
    }
    EXPECT_EQ(frames, 91);
    // 91 steps of 1.083 lift the ship by 98.553, to about 415.447. The tolerance absorbs the
    // rounding that repeated steps gather.
    EXPECT_NEAR(playerManager.y, 514.0 - 91 * 1.083, 1e-9);
    EXPECT_TRUE(playerManager.invincible);
    int invincible = 0;
    while (playerManager.invincible) {
        h->frame();
        ++invincible;
    }
    EXPECT_EQ(invincible, 151);  // counted 1..151, off when it passes 150
    statusManager.maxPointValue = 10200;
    // Set only after the invincibility has run out, so that this hit can become a second miss.
    playerManager.hit = true;
    h->frames(9);
    EXPECT_EQ(statusManager.maxPointValue, 10000);  // never below 10000
}

TEST_F(PlayerTest, LastLifeLostEndsThePlayWithOneMarker) {
    start();
    h->frames(20);
    statusManager.lives = 1;
    playerManager.hit = true;
    h->frames(9);
    ASSERT_TRUE(playerManager.dying);
    int frames = 0;
    while (!pauseManager.stopped && frames < 200) {
        h->frame();
        ++frames;
    }
    EXPECT_EQ(frames, 61);  // counted from the first death frame
    EXPECT_EQ(statusManager.lives, 0);
    EXPECT_EQ(statusManager.bombs, 3);  // no refill without lives
    // The ship has been moved to the respawn point but does not rise from it, unlike a death with
    // lives left, where the first frame already takes off 1.083.
    EXPECT_DOUBLE_EQ(playerManager.y, 514.0);
    // The marker is in the recording; the menu keeps recording nothing while stopped.
    h->frames(10);
    const auto bytes = h->readFile(savefile::kReplay);
    int markers = 0;
    // The body begins after the 84 header bytes and is read in 4-byte words; a word of four 0xFF
    // bytes is an end marker.
    for (std::size_t i = 84; i + 4 <= bytes.size(); i += 4) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xFF && bytes[i + 2] == 0xFF && bytes[i + 3] == 0xFF)
            ++markers;
    }
    EXPECT_EQ(markers, 1);
}

TEST_F(PlayerTest, BodyContactWithTheBossUsesTheLargeBoxForTheLargeForm) {
    h->registerImages({"VEXLEY2"});
    start();
    h->frames(20);
    bossManager.spawn(1, 0, pictureManager.getHandle("VEXLEY2"), "BOSS", "x");
    bossManager.present = true;
    bossManager.phaseDeclared = true;  // keep the test boss's script out of it
    bossManager.phasesLeft = 0;
    // Larger than each distance used below (40, 32 and 0), so the box decides the outcome and not
    // the radius.
    bossManager.bodyRadius = 60.0;
    playerManager.x = 224.0;
    playerManager.y = 300.0;
    bossManager.x = 224.0 + 40.0;
    bossManager.y = 300.0;
    bossContactTest();
    EXPECT_TRUE(playerManager.hit);
    // Cleared by hand, since no frame runs between the contact tests to deal with the hit.
    playerManager.hit = false;
    bossManager.image = 0;  // the ordinary box is 32: 40 pixels away never touches
    bossContactTest();
    EXPECT_FALSE(playerManager.hit);
    bossManager.x = 224.0 + 32.0;
    bossManager.image = 0;
    bossContactTest();
    EXPECT_FALSE(playerManager.hit);  // exactly 32 never touches
    // The boss now sits exactly on the ship, so being hidden is the only thing left that prevents
    // contact.
    bossManager.hidden = true;
    bossManager.x = 224.0;
    bossContactTest();
    EXPECT_FALSE(playerManager.hit);
}
