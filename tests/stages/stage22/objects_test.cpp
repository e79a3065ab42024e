// Stage type 22's objects: the field overlays added at their phases and gone with their card, the camera's
// sounds once per frame reached, the drones' spread, shots and end, and the energy balls' shield and burst.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

class Stage22Objects : public Stage22Test {
  protected:
    void SetUp() override {
        Stage22Test::SetUp();
        startQuietPlay();
    }
    // Steps the boss until phaseStep is 3, where the attack can be run, and returns the steps
    // taken. The talk flag is cleared after each step so that no talk is still running in the
    // next, and 1000 steps is the cap if the phase never gets there.
    int intro() {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < 1000) {
            runBoss();
            talkManager.talking = false;
            ++n;
        }
        return n;
    }
    // The phase's attack run up to and including attack frame t.
    void attackTo(bool lap2, int phase, int t) {
        // The order matters: fresh empties the pools and sets the lap and phase, intro brings the
        // phase to its attack, and only then can attack frames be counted. runToAttackFrame stops
        // with frame t still to be played, so one more boss step plays it.
        fresh(lap2, phase);
        intro();
        runToAttackFrame(t);
        runBoss();
    }
};

// A row gives lap, phase, attack frame, effect key and the count expected. The laps differ in
// places: phase 11 adds nine VEXLEYRING effects in lap 1 and one in lap 2.
TEST_F(Stage22Objects, EachCardAddsItsOverlaysAtItsFrame) {
    struct Overlay {
        bool lap2;
        int phase, frame;
        const char* key;
        int count;
    };
    for (const Overlay& o :
         {Overlay{false, 17, 330, "DDOWN", 1}, Overlay{true, 17, 330, "DMFRAME", 1},
          Overlay{true, 99, 330, "DDOWN", 1}, Overlay{false, 15, 120, "MBORDER", 1},
          Overlay{true, 15, 120, "MBORDER", 1}, Overlay{false, 13, 270, "TIMEBACK", 1},
          Overlay{true, 13, 270, "TIMEBACK", 1}, Overlay{false, 11, 120, "VEXLEYRING", 9},
          Overlay{true, 11, 120, "VEXLEYRING", 1}, Overlay{false, 10, 60, "MATRIXSWITCH", 1},
          Overlay{true, 10, 60, "MATRIXSWITCH", 1}}) {
        SCOPED_TRACE(testing::Message() << (o.lap2 ? "lap 2 phase " : "lap 1 phase ") << o.phase);
        // Tests both sides of the frame: for 330 the attack is played through 329 with no overlay
        // yet, and the next boss step must add them all at once.
        attackTo(o.lap2, o.phase, o.frame - 1);
        EXPECT_EQ(countEffects(o.key), 0);
        runBoss();
        EXPECT_EQ(countEffects(o.key), o.count);
    }
    // The mirror line is the one the line picture draws.
    EXPECT_EQ(findEffect("MBORDER") == nullptr, true);
    // The rows after phase 15 emptied the effect pool, so the mirror card has to be played again
    // before its line can be looked at.
    attackTo(false, 15, 120);
    EXPECT_EQ(findEffect("MBORDER")->image, pictureManager.getHandle("MOLINE"));
    EXPECT_EQ(findEffect("MBORDER")->layer, 5);
}

TEST_F(Stage22Objects, TheClockTintAppearsOnlyAtTheFirstTurnOfTheClock) {
    attackTo(false, 13, 270);
    // With a loop of about 120 frames, 400 steps pass frame 270 about three more times, so a
    // repeated tint would show up in the count.
    ASSERT_EQ(countEffects("TIMEBACK"), 1);
    // The counter loops over 210 to 330 from now on: the next turn adds no tint.
    for (int n = 0; n < 400; ++n) runBoss();
    EXPECT_EQ(countEffects("TIMEBACK"), 1);
}

// All six overlays are added under one phase, since the end depends on isSpell alone: they last
// through a pass with it set and are gone after a single pass without it.
TEST_F(Stage22Objects, OverlaysEndWithTheirCard) {
    bossAt(17);
    bossManager.isSpell = true;
    for (const char* key : {"DMFRAME", "DDOWN", "MBORDER", "TIMEBACK", "VEXLEYRING", "MATRIXSWITCH"})
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, key, 0.0);
    effectPass();
    EXPECT_EQ(countEffects("DDOWN"), 1);
    bossManager.isSpell = false;
    effectPass();
    for (const char* key : {"DMFRAME", "DDOWN", "MBORDER", "TIMEBACK", "VEXLEYRING", "MATRIXSWITCH"})
        EXPECT_FALSE(hasEffect(key)) << key;
}

TEST_F(Stage22Objects, TheCameraSoundsItsFlashesOncePerFrameReached) {
    bossAt(17);
    bossManager.isSpell = true;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "DDOWN", 0.0);
    for (int n = 0; n < 29; ++n) effectPass();
    EXPECT_EQ(sounds("LVUN"), 0);
    // Paused passes must neither advance the camera's frame nor sound it again: 29 passes, 5
    // paused ones and 1 more give exactly one LVUN.
    pauseManager.paused = true;
    for (int n = 0; n < 5; ++n) effectPass();
    pauseManager.paused = false;
    effectPass();
    EXPECT_EQ(sounds("LVUN"), 1);
    for (int n = 0; n < 200; ++n) effectPass();
    EXPECT_EQ(sounds("LVUN"), 3);
    EXPECT_EQ(sounds("BVUN"), 1);
}

TEST_F(Stage22Objects, DronesSpreadOutCircleTheCentreAndBlowUpWhenTheirCardEnds) {
    bossAt(6, 224, 76);
    bossManager.isSpell = true;
    // For this effect the x place carries the radius of the spread, not a position; the drones
    // circle (224, 240).
    effectManager.addEffect(0, 8, 0, 176, 0.5, "DDOS_KOGATAKI", 72.0);
    for (int n = 0; n < 130; ++n) effectPass();
    const Effect* e = findEffect("DDOS_KOGATAKI");
    ASSERT_NE(e, nullptr);
    // The radius grows as 176 times the sine of 0.75 degrees per frame. It stops at frame 119, at
    // 89.25 degrees or about 175.98 pixels, so after 130 passes it still has that value.
    EXPECT_NEAR(std::hypot(e->x - 224, e->y - 240), 176 * std::sin(0.75 * 119 * kDegToRad), 1e-6);
    // Lap 1's drones fire at the player every 120 frames from 240.
    effectManager.clear();
    shotManager.clear();
    effectManager.addEffect(0, 8, 0, 176, 0.5, "DDOS_KOGATAKI", 0.0);
    // Far enough for the shot of frame 240 and well short of the one at 360, hence one bullet.
    for (int n = 0; n < 241; ++n) effectPass();
    EXPECT_EQ(shotManager.liveBullets, 1);
    bossManager.isSpell = false;
    effectPass();
    EXPECT_FALSE(hasEffect("DDOS_KOGATAKI"));
    EXPECT_EQ(sounds("SEXPLODE"), 1);
}

// The rule is the reverse of the card drones': these live while isSpell is false and go on the
// first pass that finds it true.
TEST_F(Stage22Objects, TheNonSpellsDronesBlowUpWhenTheNextCardBegins) {
    bossAt(5);
    bossManager.isSpell = false;
    effectManager.addEffect(0, 8, 0, 176, -0.25, "N_KOGATAKI1", 36.0);
    effectManager.addEffect(0, 8, 0, 224, 128, "N_KOGATAKI2", 0.0);
    for (int n = 0; n < 200; ++n) effectPass();
    EXPECT_EQ(countEffects("N_KOGATAKI1"), 1);
    EXPECT_EQ(countEffects("N_KOGATAKI2"), 1);
    bossManager.isSpell = true;
    effectPass();
    EXPECT_EQ(countEffects("N_KOGATAKI1"), 0);
    EXPECT_EQ(countEffects("N_KOGATAKI2"), 0);
}

// Lap 1 adds a DRILL laser, lap 2 a DRILL2 as well. The pools are emptied for each lap so that
// index 0 is that lap's own laser, and the laser's intParam of 2 is the effect's last value.
TEST_F(Stage22Objects, ADrillDroneFiresItsFirstLaserOnItsFirstPassFromWhereTheBossStood) {
    for (bool lap2 : {false, true}) {
        stageManager.lap2 = lap2;
        effectManager.clear();
        shotManager.clear();
        bossAt(4, 224, 240);
        bossManager.isSpell = true;
        effectManager.addEffect(0, 8, 0, 224, 240, "SD_KOGATAKI", 2.0);
        effectPass();
        ASSERT_EQ(shotManager.liveLasers, lap2 ? 2 : 1);
        EXPECT_EQ(laser(0).kind, "DRILL");
        EXPECT_EQ(laser(0).intParam, 2);
        EXPECT_EQ(laser(0).segments.front().x, 224);
        if (lap2) {
            EXPECT_EQ(laser(1).kind, "DRILL2");
        }
    }
}

TEST_F(Stage22Objects, AnEnergyBallAbsorbsShotsAndBurstsWhenALaserHeadReachesIt) {
    bossAt(3, 224, -284);
    bossManager.isSpell = true;
    effectManager.addEffect(0, 2, 0, 128, 240, "ITEMSHOTEX", 0.0);
    effectPass();
    // The shot is about 3 pixels from the ball's centre at (128, 240), close enough to be
    // absorbed.
    playerShotManager.addShot(false, 1, 0, 130, 242, 0, 270, 4, "NORMAL");
    effectPass();
    EXPECT_EQ(sounds("PROTECT"), 1);
    EXPECT_EQ(itemManager.liveItems, 1);  // the first absorbed shot leaves an item
    // The head starts 4 pixels above the ball's centre. The burst removes the ball, leaves 40
    // bullets and stops the laser instead of deleting it: the front segment's speed goes from 3 to
    // 0.
    shotManager.addLaser({.segmentCount = 4, .headX = 128, .headY = 236, .speed = 3, .kind = "JAMHOMING"});
    effectPass();
    EXPECT_FALSE(hasEffect("ITEMSHOTEX"));
    EXPECT_EQ(shotManager.liveBullets, 40);
    EXPECT_EQ(shotManager.laser(0).segments.front().speed, 0.0);
}

}  // namespace
