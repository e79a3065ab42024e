// The effects on the game's own managers (no scripted play): bullets blocked by the companion, numbers drawn
// through the status record, random draws from the game's generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/status.h"
#include "effects/effect_env.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/random.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

// Runs a few effects against the game's own managers, to check that the bound environment reaches
// the real bullet list, the real number drawing and the real random generator. The effect pool,
// the bullet list and the environment are globals shared with other tests, so the fixture binds
// the environment anew and empties the pool and bullets before each test, then empties both again
// afterwards.
class GameBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        kit = &UseHeadlessBackend();
        kit->setRecording(true);
        bindEffectEnvToGame();
        registerGenericEffects();
        effectManager.clear();
        shotManager.bullets.clear();
    }
    void TearDown() override {
        effectManager.clear();
        shotManager.bullets.clear();
    }
    // Fields not named here keep the defaults of Bullet. Bullets are indexed in the order of the
    // calls, which the checks rely on.
    static void addBullet(int colour, double x, double y, bool uncancellable = false) {
        Bullet b;
        b.colour = colour;
        b.x = x;
        b.y = y;
        b.uncancellable = uncancellable;
        shotManager.bullets.add(std::move(b));
    }
    HeadlessBackend* kit = nullptr;
};

TEST_F(GameBinding, CompanionBlocksTheGamesBulletsInItsBand) {
    // The band is placed relative to the player, so the test holds wherever the player starts.
    const double px = effectEnv.playerX(), py = effectEnv.playerY();
    // The band lies 30 to 60 pixels above the companion, which floats 60 above the player.
    addBullet(4, px, py - 105);
    // This one is level with the companion itself, so it lies below the band. The next lies inside
    // it, 40 above the companion, but cannot be cancelled.
    addBullet(2, px, py - 60);
    addBullet(1, px + 10, py - 100, true);
    effectManager.addEffect(0, 1, 0, 0, 0, "PRUNIA", 0);
    effectManager.updateLayer(1);
    // A blocked bullet is marked dead and stays in the list, so all three can still be reached by
    // index.
    ASSERT_EQ(shotManager.bullets.size(), 3);
    EXPECT_TRUE(shotManager.bullets[0].isDead());
    EXPECT_FALSE(shotManager.bullets[1].isDead());
    EXPECT_FALSE(shotManager.bullets[2].isDead());
    const Effect* sparkle = effectManager.findFirst([](Effect& e) { return e.key == "BULLETEFFECT"; });
    ASSERT_NE(sparkle, nullptr);
    // The sparkle carries the blocked bullet's colour in its parameter.
    EXPECT_EQ(sparkle->doubleParam, 4);
    EXPECT_EQ(sparkle->layer, 0);
}

TEST_F(GameBinding, ScorePopUpDrawsItsDigitsThroughTheStatusRecord) {
    const int font = CreateFontToHandle("IPA Pゴシック", 12, 1, 18, -1, -1, 0);
    // The pop-up looks its font up by this key.
    gameManager.addFontHandle(font, "FUKIDASHIFONT");
    effectManager.addEffect(0, 8, 0, 100, 200, "ITEMSCOREH", 1234);
    effectManager.updateLayer(8);
    std::string shown;
    for (const KitRecordEntry& e : kit->record())
        if (e.op == "DrawTextWithFont") shown += e.args[2];
    // Digits drawn one by one from the units, with one comma.
    EXPECT_NE(shown.find(','), std::string::npos);
    // The digits arrive in reverse, so the test looks for each one instead of comparing the whole
    // number.
    for (char digit : std::string("1234")) EXPECT_NE(shown.find(digit), std::string::npos) << digit;
}

TEST_F(GameBinding, SparkDrawsComeFromTheGamesGenerator) {
    seedRandom(4357);
    const int expected = [] {
        seedRandom(4357);
        return randomInt(15);
    }();
    // Puts the generator back to where the expected value was taken; any extra draw before the
    // spark's own would shift the result.
    seedRandom(4357);
    effectManager.addEffect(0, 4, 0, 500, 330, "CLIGHTF", 0);
    effectManager.updateLayer(4);
    effectManager.updateLayer(4);
    const Effect* spark = effectManager.findFirst([](Effect&) { return true; });
    ASSERT_NE(spark, nullptr);
    // The second pass, at frame 1, stores the lifetime: 15 plus the draw.
    EXPECT_EQ(spark->work[0], 15 + expected);
}

}  // namespace
