// Stage type 20's scripted objects: the ice over blocks and frozen bullets, the crumbs, and the boss's
// wander step and move.
#include <vector>

#include "fixture.h"

namespace {

// Runs the scripted effects one pass at a time and checks how long they live, what ends them and
// where they move the boss. SetUp provides a living boss with time on the clock and a card
// running, since a move ends when the boss is down or out of time and most of the ice ends with
// the card. Tests add a record by its key, run effect passes, and then look the record up again or
// read the boss's position.
class Stage20Objects : public Stage20Test {
  protected:
    void SetUp() override {
        Stage20Test::SetUp();
        startIce();
        bossAt(7, 224.0, 136.0);
        bossManager.hp = 800;
        bossManager.secondsLeft = 60;
        bossManager.isSpell = true;
    }
    static void add(const char* key, double x, double y, double param, int layer = 7) {
        effectManager.addEffect(pictureManager.getHandle("ICE1"), layer, 0, x, y, key, param);
    }
    // Runs the wander step and then the move to its end; the boss's x before and after.
    static std::pair<int, int> wander(double x) {
        bossManager.x = x;
        const int from = bossManager.getX();
        effectManager.addEffect(0, 7, 0, 120.0, 20.0, "RANDMOVEFENNOW", 50.0);
        // Sixty passes leave room for the wander step and for the whole move it starts; the caller
        // checks that the move is gone.
        for (int f = 0; f < 60; ++f) effectPass();
        return {from, bossManager.getX()};
    }
};

TEST_F(Stage20Objects, TheBossStepsAwayFromAPointOnTheSideOfTheFieldItIsNear) {
    // The distance is random, so the range is tried twenty times, each from the same x.
    for (int k = 0; k < 20; ++k) {
        const auto [from, to] = wander(350.0);
        // From 350, right of the middle, the boss must go left, so the difference is taken as from
        // - to; from 90 below it is turned round.
        EXPECT_GE(from - to, 20);
        EXPECT_LE(from - to, 80);  // randomInt(60) + 20, the last step a hair short of it
        EXPECT_EQ(bossManager.spriteMode, 0);
        EXPECT_FALSE(hasEffect("MOVEFENNOW"));
    }
    for (int k = 0; k < 20; ++k) {
        const auto [from, to] = wander(90.0);
        EXPECT_GE(to - from, 20);
        EXPECT_LE(to - from, 80);
    }
}

TEST_F(Stage20Objects, ANewWanderStepEndsTheMoveThatRuns) {
    bossManager.x = 224.0;
    effectManager.addEffect(0, 7, 0, 120.0, 20.0, "RANDMOVEFENNOW", 50.0);
    effectPass();
    effectPass();
    ASSERT_EQ(countEffects("MOVEFENNOW"), 1);
    // Added while the first move still runs. If that one stayed, two moves would be counted at the
    // end, both shifting the boss.
    effectManager.addEffect(0, 7, 0, 120.0, 20.0, "RANDMOVEFENNOW", 50.0);
    effectPass();
    effectPass();  // the old move, marked finished, runs once more and goes
    EXPECT_EQ(countEffects("MOVEFENNOW"), 1);
}

TEST_F(Stage20Objects, AMoveOfNoLengthEndsAtOnceAndTheBossStays) {
    bossManager.x = 200.0;
    // The target of 100 differs from the boss's x of 200, so an unchanged x shows that not even
    // one step was taken.
    effectManager.addEffect(0, 0, 0, 100.0, 100.0, "MOVEFENNOW", 0.0);
    effectPass();
    EXPECT_FALSE(hasEffect("MOVEFENNOW"));
    EXPECT_EQ(bossManager.x, 200.0);
}

TEST_F(Stage20Objects, TheMoveEndsWhenTheBossIsDownOrOutOfTime) {
    effectManager.addEffect(0, 0, 0, 100.0, 100.0, "MOVEFENNOW", 70.0);
    // Still there after one pass of its 70, so it is the clock that ends it on the next pass and
    // not its length.
    effectPass();
    EXPECT_TRUE(hasEffect("MOVEFENNOW"));
    bossManager.secondsLeft = 0;
    effectPass();
    EXPECT_FALSE(hasEffect("MOVEFENNOW"));
}

TEST_F(Stage20Objects, IceOfOneFrameEndsOnItsFirstRunningPassAfterBeingDrawn) {
    add("ICEENEMY", 200.0, 200.0, 1.0);
    effectPass();
    EXPECT_FALSE(hasEffect("ICEENEMY"));
    // A parameter of 3 survives two passes and goes on the third, as a parameter of 1 goes on the
    // first.
    add("ICEENEMY", 200.0, 200.0, 3.0);
    effectPass();
    effectPass();
    EXPECT_TRUE(hasEffect("ICEENEMY"));
    effectPass();
    EXPECT_FALSE(hasEffect("ICEENEMY"));
}

TEST_F(Stage20Objects, IceAndCrumbsEndWithTheirPhaseKind) {
    struct Case {
        const char* key;
        bool duringSpell;  // lives while the boss is in a card (else outside one)
    };
    const Case cases[] = {{"ICEENEMY", true}, {"ICEENEMY2", true}, {"ICEENEMY_EX", true},
                          {"ICESHOT", false}, {"ICEBREAk", true},  {"ICE_SHOT_BREAK", false}};
    for (const Case& c : cases) {
        effectManager.clear();
        // Set before the first pass, which would otherwise already end the record. The parameter
        // of 100 keeps its life from running out within the two passes.
        bossManager.isSpell = c.duringSpell;
        add(c.key, 200.0, 200.0, 100.0, 0);
        effectPass();
        EXPECT_TRUE(hasEffect(c.key)) << c.key;
        bossManager.isSpell = !c.duringSpell;
        effectPass();
        EXPECT_FALSE(hasEffect(c.key)) << c.key;
    }
}

TEST_F(Stage20Objects, APausedGameKeepsCrumbsInPlaceButStillEndsThem) {
    add("ICEBREAk", 200.0, 200.0, 5.0, 0);
    effectPass();
    const Effect* e = findEffect("ICEBREAk");
    ASSERT_NE(e, nullptr);
    // Copied before the next pass, because the record is looked up anew afterwards instead of
    // trusting the old pointer.
    const double x = e->x, y = e->y;
    pauseManager.paused = true;
    const std::uint64_t before = draws();
    effectPass();
    e = findEffect("ICEBREAk");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, x);
    EXPECT_EQ(e->y, y);
    // A paused pass draws nothing, so pausing does not shift the random sequence that replays rely
    // on.
    EXPECT_EQ(drawsSince(before), 0u);
    // The end of the phase kind is still checked during a pause, so the crumb goes although it
    // does not move.
    bossManager.isSpell = false;
    effectPass();
    EXPECT_FALSE(hasEffect("ICEBREAk"));
    // The flag is in a shared manager and is put back by hand.
    pauseManager.paused = false;
}

TEST_F(Stage20Objects, ACrumbFallsForFortyFrames) {
    add("ICE_SHOT_BREAK", 200.0, 200.0, 5.0, 0);
    // This crumb lives only outside a card, and SetUp started one.
    bossManager.isSpell = false;
    int frames = 0;
    while (hasEffect("ICE_SHOT_BREAK") && frames < 100) {
        effectPass();
        ++frames;
    }
    // The parameter of 5 is not its life: the 40th pass removes it.
    EXPECT_EQ(frames, 40);
}

}  // namespace
