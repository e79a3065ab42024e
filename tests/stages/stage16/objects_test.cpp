// Stage type 16's scripted objects on single records: the charge marks' bombs, the wall blocks' push and
// crush, the explosion chains round the border (and their draws, made on a running pass only), the wings.
#include <utility>

#include "fixture.h"

namespace {

// Runs the scripted effect records of stage type 16 one at a time, without the timeline that would
// add them. Each test adds records by hand, sets the card flag or the player's position, and then
// counts passes, so an expected value belongs to an exact pass number. SetUp makes the player
// hittable and not yet hit, because the block tests read the hit flag.
class Stage16Objects : public Stage16Test {
  protected:
    void SetUp() override {
        Stage16Test::SetUp();
        startQuiet();
        h->registerImages({"CHARGE", "KAKUR", "KAKUY", "KAKUB", "KAKUG", "WALLI", "EXPLODE", "SYOUDANB",
                           "KOMEDANB", "ENERGY"});
        h->registerSounds({"BAN", "MISS", "SEXPLODE"});
        bossAt(12);
        playerManager.invincible = false;
        playerManager.hit = false;
    }
    // Lists positions in the manager's order, finished records included, so the chain test can
    // find its first link at index 0 and the next at index 1.
    static std::vector<std::pair<double, double>> linksOf(const char* key) {
        std::vector<std::pair<double, double>> out;
        effectManager.forEach([&](const Effect& e) {
            if (e.key == key) out.emplace_back(e.x, e.y);
        });
        return out;
    }
};

TEST_F(Stage16Objects, AChargeMarkFiresItsBombAfterItsFramesAndAnUnknownColourFiresNothing) {
    effectManager.addEffect(1, 2, 0, 100, 100, "PANDB", 60.0);
    effectManager.addEffect(7, 2, 0, 200, 100, "PANDB", 60.0);
    // The last argument, 60, is the mark's life in passes: 59 passes leave the field empty and the
    // 60th fires.
    passOf("PANDB", 59);
    EXPECT_EQ(shotManager.liveBullets, 0);
    passOf("PANDB");
    ASSERT_EQ(shotManager.liveBullets, 1);
    EXPECT_EQ(bullet(0).kind, "BOMB");
    EXPECT_EQ(bullet(0).colour, 2);
    EXPECT_EQ(bullet(0).hitRadius, 70.0);
    // Both marks sound, though only the one with a known colour adds a bullet.
    EXPECT_EQ(sounds("BAN"), 2);
    EXPECT_FALSE(liveEffect("PANDB"));
}

TEST_F(Stage16Objects, AMarkOfTheNormalAttacksGoesWhenACardRunsAndTheCorridorsWhenNone) {
    effectManager.addEffect(0, 2, 0, 100, 100, "PANDB", 60.0);
    effectManager.addEffect(0, 2, 0, 100, 100, "PANDBMINIS", 120.0);
    bossManager.isSpell = true;
    // One pass is far short of the lives of 60 and 120, so only the card flag can end a mark here,
    // and no bomb may come of it.
    passOf("PANDB");
    passOf("PANDBMINIS");
    EXPECT_FALSE(liveEffect("PANDB"));
    EXPECT_TRUE(liveEffect("PANDBMINIS"));
    bossManager.isSpell = false;
    passOf("PANDBMINIS");
    EXPECT_FALSE(liveEffect("PANDBMINIS"));
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage16Objects, ARisingBlockPushesThePlayerUpAndCrushesItAgainstTheTop) {
    bossManager.isSpell = true;
    playerManager.x = 224;
    playerManager.y = 80;
    effectManager.addEffect(0, 2, 0, 224, 100, "WBLOCK", 0.0);
    passOf("WBLOCK");
    EXPECT_EQ(playerManager.y, 43.0);
    EXPECT_FALSE(playerManager.hit);
    playerManager.y = 60;
    // The first push put the player 57 above the block's starting y (100 to 43). From 90 the same
    // offset would give 33, so 39 is the limit at the top, and being held there is the crush.
    findEffect("WBLOCK")->y = 90;
    passOf("WBLOCK");
    EXPECT_EQ(playerManager.y, 39.0);
    EXPECT_TRUE(playerManager.hit);
}

TEST_F(Stage16Objects, AFallingBlockPushingThePlayerUpNeverCrushes) {
    bossManager.isSpell = true;
    playerManager.x = 224;
    playerManager.y = 60;
    // The last argument, 1.0, makes the block a falling one. The player ends at the same 39 as in
    // the crush, so only the direction spares it.
    effectManager.addEffect(0, 2, 0, 224, 90, "WBLOCK", 1.0);
    passOf("WBLOCK");
    EXPECT_EQ(playerManager.y, 39.0);
    EXPECT_FALSE(playerManager.hit);
}

TEST_F(Stage16Objects, AChainTurnsTheCornerWithItsOverflow) {
    bossManager.isSpell = true;
    effectManager.addEffect(300, 2, 0, 416, 40, "EVACEXP", 0.0);
    passOf("EVACEXP", 3);
    const auto links = linksOf("EVACEXP");
    ASSERT_EQ(links.size(), 2u);
    // A step of 30 up from y 40 would reach 10, which is 6 past the top edge at 16. Those 6 pixels
    // are spent along the top instead: 416 - 6 = 410.
    EXPECT_EQ(links[1], std::make_pair(410.0, 16.0));
    EXPECT_EQ(findEffect("EVACEXP")->doubleParam, 1.0);
}

TEST_F(Stage16Objects, AChainGoesOnceRoundTheFieldAndEndsBesideItsStart) {
    bossManager.isSpell = true;
    effectManager.addEffect(300, 2, 0, 416, 300, "EVACEXP", 0.0);
    for (int pass = 0; pass < 400; ++pass) effectPass();
    // Every link fired five bullets (nothing moves them here): up the right wall, round the field in steps of
    // 30 pixels and up the right wall again to just below y 300.
    EXPECT_EQ(shotManager.liveBullets, 56 * 5);
    EXPECT_FALSE(liveEffect("EVACEXP"));
}

TEST_F(Stage16Objects, AnExplosionDrawsItsCellOnItsFirstRunningPassNotWhilePaused) {
    bossManager.isSpell = true;
    effectManager.addEffect(300, 2, 0, 416, 300, "EVACEXP", 0.0);
    const std::uint64_t before = randomPosition().draws;
    pauseManager.paused = true;
    // Paused passes must leave the random sequence alone, or the length of a pause would change
    // every later draw.
    passOf("EVACEXP", 3);
    EXPECT_EQ(randomPosition().draws, before);
    pauseManager.paused = false;
    passOf("EVACEXP");
    EXPECT_EQ(randomPosition().draws, before + 2);
    passOf("EVACEXP");
    EXPECT_EQ(randomPosition().draws, before + 2 + 8);
}

}  // namespace
