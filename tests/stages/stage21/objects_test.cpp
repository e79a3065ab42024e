// Stage type 21's objects: the stone blocks' push and crush, their fall, ram and border hits with the shake
// they start, the grids of bullets they break into, the sliding block's landing, the shake's span, and the
// dance card's rings.
#include <string>
#include <vector>

#include "core/player.h"
#include "fixture.h"

namespace {

// Runs the objects' role functions one effect pass at a time on a field set by hand: a test adds a
// record, makes its passes, then reads back the ship, the record's work slots, the sounds and the
// bullets. The blocks take bossManager.work[0] as the signal to break, and work[7] stands at 1
// while a shake runs, so cases that share one field have to put such state back themselves.
class Stage21Objects : public Stage21Test {
  protected:
    void SetUp() override {
        Stage21Test::SetUp();
        startStones();
        bossAt(8, 224.0, 136.0);
        bossManager.hp = 1000;
        bossManager.secondsLeft = 70;
        // Blocks and rings go as soon as the card is over, so the spell flag has to be up before
        // the first pass.
        bossManager.isSpell = true;
        playerManager.x = 224.0;
        playerManager.y = 440.0;
    }
    // Gives back the last record of the key in pool order, which is the new one only if the add
    // found a place behind its namesakes; lastEffect dereferences whatever it found.
    static Effect& add(const char* key, int image, double x, double y, double param) {
        effectManager.addEffect(image, 2, 0, x, y, key, param);
        return lastEffect(key);
    }
    // A thrown block takes its direction in degrees through the image argument, 0 to the right and
    // 180 to the left; the parameter 32 is half its side.
    static Effect& thrown(double x, double y, int degrees) { return add("POBLOCK2", degrees, x, y, 32.0); }
};

struct Push {
    const char* what;
    double blockX, blockY;
    double px, py;
    double toX, toY;
    bool crushed;
};

TEST_F(Stage21Objects, ABlockPushesTheShipOutOnItsNearestSideAndCrushesItAgainstTheBorder) {
    // A pushed ship ends 47 from the block's centre sideways and 57 up or down: 380 + 57 = 437,
    // 224 + 47 = 271. The side is not chosen by the shortest push: on the centre, sideways would
    // be shorter, yet the ship goes up.
    const Push cases[] = {
        {"down, the nearest side", 224, 380, 224, 400, 224, 437, false},
        {"up on a tie: the earlier side", 224, 300, 224, 300, 224, 243, false},
        {"right", 224, 300, 250, 300, 271, 300, false},
        // Pushed to 23, beyond 44: crushed, and the clamp puts the ship at 28.
        {"left into the border", 70, 240, 60, 240, 28, 240, true},
    };
    for (const Push& c : cases) {
        SCOPED_TRACE(c.what);
        effectManager.clear();
        // A ship already hit passes through blocks, so a crush left over from the case before
        // would hide the next push.
        playerManager.hit = false;
        playerManager.x = c.px;
        playerManager.y = c.py;
        thrown(c.blockX, c.blockY, 0);
        const int missesBefore = sounds("MISS");
        effectPass();
        EXPECT_EQ(playerManager.x, c.toX);
        EXPECT_EQ(playerManager.y, c.toY);
        EXPECT_EQ(playerManager.hit, c.crushed);
        EXPECT_EQ(sounds("MISS") - missesBefore, c.crushed ? 1 : 0);
    }
}

TEST_F(Stage21Objects, AShipThatIsInvincibleBombingHitOrDyingPassesThroughABlock) {
    for (bool PlayerManager::*state :
         {&PlayerManager::invincible, &PlayerManager::bombing, &PlayerManager::hit, &PlayerManager::dying}) {
        effectManager.clear();
        // Lowers all four so that each round tests one state alone; with none of them up, this
        // same placing pushes the ship down to 437.
        playerManager.invincible = playerManager.bombing = playerManager.hit = playerManager.dying = false;
        playerManager.*state = true;
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        thrown(224, 380, 0);
        effectPass();
        EXPECT_EQ(playerManager.y, 400.0);
    }
}

TEST_F(Stage21Objects, TheWallBlockDropsInBobsThenRamsThePlayerUntilItStrikesTheBorder) {
    Effect* e = &add("POBLOCK1", pictureManager.getHandle("WALLI"), 112.0, -80.0, 64.0);
    for (int i = 0; i < 60; ++i) effectPass();
    e = &lastEffect("POBLOCK1");
    EXPECT_NEAR(e->y, 103.0, 1e-6);
    for (int i = 60; i < 180; ++i) effectPass();
    e = &lastEffect("POBLOCK1");
    EXPECT_NEAR(e->y, 103.0, 1e-6);  // it bobs in its picture only
    EXPECT_EQ(e->work[4], 0.0);
    // The ship moves right under the block before the aim is taken, which makes the angle exactly
    // 90 degrees; from x 224 it would be about 72.
    playerManager.x = 112.0;
    playerManager.y = 440.0;
    effectPass();  // frame 180: straight down at the player
    EXPECT_NEAR(lastEffect("POBLOCK1").work[4], 90.0, 1e-5);
    // The limit keeps a block that does not strike from hanging the test; the sound count below
    // then fails instead.
    int guard = 0;
    while (lastEffect("POBLOCK1").work[5] == 0.0 && guard++ < 100) effectPass();
    EXPECT_EQ(sounds("DON"), 1);
    EXPECT_EQ(countEffects("SHAKER"), 1);
}

// Both blocks strike within one pass, so neither finds a shake already running and each starts its
// own.
TEST_F(Stage21Objects, TwoBlocksStrikingTheBorderInOneFrameStartTwoShakes) {
    thrown(400, 240, 0);
    thrown(48, 240, 180);
    effectPass();
    EXPECT_EQ(countEffects("SHAKER"), 2);
    EXPECT_EQ(bossManager.work[7], 1.0);
    // While a shake runs, a third block starts none.
    thrown(400, 100, 0);
    effectPass();
    EXPECT_EQ(countEffects("SHAKER"), 2);
    // The third strike is still heard, though it starts no shake.
    EXPECT_EQ(sounds("DON"), 3);
}

TEST_F(Stage21Objects, TheShakeRunsElevenPassesAndThenLetsTheNextOneStart) {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SHAKER", 0.0);
    // The tenth pass still finds the shake alive; the eleventh removes the record and lowers
    // work[7] together.
    for (int i = 0; i < 10; ++i) effectPass();
    EXPECT_EQ(countEffects("SHAKER"), 1);
    EXPECT_EQ(bossManager.work[7], 1.0);
    effectPass();
    EXPECT_EQ(countEffects("SHAKER"), 0);
    EXPECT_EQ(bossManager.work[7], 0.0);
}

struct Grid {
    const char* key;
    bool lap2;
    int half;
    int bullets;
};

TEST_F(Stage21Objects, ABlockBreaksIntoAGridOfBulletsAtTheSignal) {
    // Grid points lie 16 apart from 0 until the block's whole side is reached or passed. Half 64
    // gives 128 / 16 + 1 = 9 a row; half 75 gives 150, which is no multiple of 16, so the row runs
    // on to 160 and has 11.
    const Grid cases[] = {
        {"POBLOCK1", false, 64, 9 * 9 * 4},       // 0 to 128
        {"POBLOCK1", true, 75, 11 * 11 * 4 * 2},  // 0 to 160, two bullets a direction
        {"POBLOCK2", false, 32, 5 * 5 * 2},       //
        {"POBLOCK3", true, 52, 8 * 8 * 4},        // 0 to 112; the parameter is its direction
        {"POBLOCK3", false, 40, 6 * 6 * 4},       // 0 to 80
    };
    for (const Grid& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.lap2 ? " lap 2" : " lap 1"));
        stageManager.lap2 = c.lap2;
        effectManager.clear();
        shotManager.clear();
        // The case before leaves the signal up, which would break the next block on its first
        // pass.
        bossManager.work[0] = 0.0;
        Effect& e = add(c.key, pictureManager.getHandle("WALLI"), 224.0, 240.0, c.half);
        e.frame = 200;
        e.work[2] = 1;
        e.work[5] = 1;
        e.work[0] = 181;  // the sliding block's landing count
        // This kind reads its parameter as a direction, so the half size handed to add is replaced
        // before the first pass.
        if (std::string(c.key) == "POBLOCK3") e.doubleParam = 0.0;
        playerManager.x = 40.0;
        playerManager.y = 40.0;
        // The sliding block needs no signal: it breaks by its own landing count, one pass after
        // 181.
        if (std::string(c.key) != "POBLOCK3") {
            effectPass();
            EXPECT_EQ(shotManager.liveBullets, 0);  // no signal yet
            bossManager.work[0] = 1.0;
        }
        effectPass();
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
        EXPECT_EQ(countEffects(c.key), 0);
    }
}

TEST_F(Stage21Objects, TheSlidingBlockStopsOverTheShipFallsAndBreaks182FramesAfterItLands) {
    playerManager.x = 224.0;
    playerManager.y = 440.0;
    add("POBLOCK3", pictureManager.getHandle("WALLI"), 200.0, 240.0, 0.0);
    effectPass();
    EXPECT_EQ(lastEffect("POBLOCK3").x, 200.0);  // above the ship: it does not move this frame
    EXPECT_EQ(lastEffect("POBLOCK3").work[2], 1.0);
    playerManager.x = 100.0;  // out of the way of the fall
    int guard = 0;
    while (lastEffect("POBLOCK3").work[5] == 0.0 && guard++ < 200) effectPass();
    ASSERT_EQ(sounds("DON"), 1);
    int frames = 0;
    // Counts the passes after the one in which the block landed; the limit of 400 ends the loop if
    // it does not break.
    while (shotManager.liveBullets == 0 && frames < 400) {
        effectPass();
        ++frames;
    }
    EXPECT_EQ(frames, 182);
}

TEST_F(Stage21Objects, TheSlidingBlockNeverFallsWhenTheShipIsNeverBelowIt) {
    playerManager.x = 400.0;
    add("POBLOCK3", pictureManager.getHandle("WALLI"), -8.0, 200.0, 0.0);
    for (int i = 0; i < 100; ++i) effectPass();
    EXPECT_EQ(lastEffect("POBLOCK3").work[2], 0.0);
    // 100 passes at 2.5 pixels bring it to 242, still well short of the ship at 400.
    EXPECT_NEAR(lastEffect("POBLOCK3").x, -8.0 + 250.0, 1e-9);
}

TEST_F(Stage21Objects, BlocksAndRingsGoWithTheCardAndARestingBlockLeavesNoBullets) {
    Effect& e = thrown(224, 240, 0);
    e.work[2] = 1;
    e.work[5] = 1;
    effectManager.addEffect(0, 3, 0, 224.0, 240.0, "PELLAMRING", 0.0);
    effectManager.addEffect(0, 3, 0, 224.0, 240.0, "PELLAMRING", 1.0);
    effectPass();
    EXPECT_EQ(countEffects("PELLAMRING"), 2);
    bossManager.isSpell = false;  // the card's end also clears the signal
    // With the signal down the block has no cause to break, so it must vanish without leaving its
    // grid.
    bossManager.work[0] = 0.0;
    effectPass();
    effectPass();
    EXPECT_EQ(countEffects("POBLOCK2"), 0);
    EXPECT_EQ(countEffects("PELLAMRING"), 0);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

}  // namespace
