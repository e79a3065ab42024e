// Stage type 18's objects of the challenge chain: the boss's eased glide and its replacement by a newer
// mover, the links that end with their formation, and the annihilation of inverted bullets by normal ones
// (an inverted bullet met twice in one pass is destroyed twice, as the game has it).
#include <cmath>

#include "fixture.h"

namespace {

class Stage18Objects : public Stage18Test {
  protected:
    void SetUp() override {
        Stage18Test::SetUp();
        startFamiliars();
        bossAt(6, 100, 100);
        bossManager.isSpell = true;
    }
    static int addSpark(double x, double y, int sign) {
        BulletParams p = stage::shot("BEAMY", 2, x, y);
        p.intParam = sign;
        p.hitRadius = 20.0;
        p.kind = "WEMBRY_SPARK";
        return addBullet(p);
    }
};

TEST_F(Stage18Objects, TheGlideEasesOutAndStopsOneStepShortOfItsTarget) {
    effectManager.addEffect(-1, 0, 0, 190.0, 100.0, "WEMBRY_SINMOVE", 90.0);
    for (int frame = 0; frame < 90; ++frame) {
        effectPass();
        EXPECT_EQ(bossManager.x, std::trunc(std::sin(frame * 90 / 90.0 * kDegToRad) * 90 + 100)) << frame;
    }
    EXPECT_EQ(countEffects("WEMBRY_SINMOVE"), 1);
    effectPass();
    EXPECT_EQ(countEffects("WEMBRY_SINMOVE"), 0);
    EXPECT_LT(bossManager.x, 190.0);
    EXPECT_EQ(bossManager.spriteMode, 0);
}

TEST_F(Stage18Objects, ANewMoverEndsTheOneBeforeAndAPhaseChangeStopsTheBoss) {
    effectManager.addEffect(-1, 0, 0, 300.0, 100.0, "WEMBRY_SINMOVE", 90.0);
    effectPass();
    effectPass();
    effectManager.addEffect(-1, 0, 0, 100.0, 300.0, "WEMBRY_SINMOVE", 60.0);
    effectPass();
    // The old glide, ended by the new one's first pass, runs once more on the next (before it in the pool).
    effectPass();
    EXPECT_EQ(countEffects("WEMBRY_SINMOVE"), 1);
    EXPECT_EQ(findEffect("WEMBRY_SINMOVE")->doubleParam, 60.0);
    effectPass();
    const double x = bossManager.x, y = bossManager.y;
    bossManager.phasesLeft = 5;
    effectPass();
    effectPass();
    EXPECT_EQ(bossManager.x, x);
    EXPECT_EQ(bossManager.y, y);
    EXPECT_EQ(countEffects("WEMBRY_SINMOVE"), 0);
}

TEST_F(Stage18Objects, TheLinksEndWhenNoFamiliarIsLeft) {
    bossManager.isSpell = false;
    bossManager.work[0] = 0.0;
    effectManager.addEffect(-1, 3, 0, 0.0, 0.0, "WEMBRY_SLAVEPARENT", 0.0);
    effectPass();
    EXPECT_EQ(countEffects("WEMBRY_SLAVEPARENT"), 0);
}

TEST_F(Stage18Objects, AnInvertedSparkMetByTwoNormalOnesIsDestroyedTwice) {
    const int inverted = addSpark(200, 200, -1);
    addSpark(205, 200, 1);
    addSpark(195, 200, 1);
    addSpark(400, 400, 1);  // out of reach
    effectManager.addEffect(-1, 7, 0, -1.0, -1.0, "WEMBRY_ANNIHILATION", 0.0);
    const std::uint64_t before = draws();
    effectPass();
    EXPECT_EQ(draws() - before, 2u);
    EXPECT_EQ(sounds("ZBREAK"), 2);
    EXPECT_EQ(countEffects("BULLETEFFECT"), 4);
    EXPECT_EQ(countKind("NORMAL"), 16);
    EXPECT_TRUE(shotManager.bullet(inverted).dead);
    int deadNormals = 0;
    for (int i = 0; i < shotManager.liveBullets; ++i)
        deadNormals += shotManager.bullet(i).intParam > 0 && shotManager.bullet(i).dead ? 1 : 0;
    EXPECT_EQ(deadNormals, 2);
}

TEST_F(Stage18Objects, TheCardsObjectsEndWithTheirCard) {
    effectManager.addEffect(-1, 7, 0, -1.0, -1.0, "WEMBRY_ANNIHILATION", 0.0);
    effectManager.addEffect(-1, 2, 0, -1.0, -1.0, "WEMBRY_DRAWBULLET", 0.0);
    effectPass();
    EXPECT_EQ(countEffects("WEMBRY_ANNIHILATION"), 1);
    bossManager.phasesLeft = 5;
    effectPass();
    EXPECT_EQ(countEffects("WEMBRY_ANNIHILATION"), 0);
    EXPECT_EQ(countEffects("WEMBRY_DRAWBULLET"), 0);
}

}  // namespace
