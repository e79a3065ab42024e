// Stage type 18's familiars: where they stand (read from the boss's packed work values, about her whole-pixel
// position), their first frame, their star volleys by lap, a beam that finds no way out of the field, and
// their death clearing their bit of the live mask.
#include <cmath>

#include "fixture.h"
#include "stages/common/packed_place.h"

namespace {

class Stage18Familiars : public Stage18Test {
  protected:
    // The boss at (x, y) in a ring phase, familiar k alone in the mask, at (radius, angle) of its place.
    int familiarAt(int kind, int k, double radius, double angle, double bx = 224.7, double by = 136.2) {
        bossAt(9, bx, by);
        bossManager.work[0] = static_cast<double>(1 << (k - 1));
        bossManager.work[k] = stage::packRingPlace(radius, angle);
        bossManager.work[6] = 0.0;
        const char* kinds[4] = {"SLAVE_NORMALATTACK1", "SLAVE_NORMALATTACK2", "SLAVE_NORMALATTACK3",
                                "SLAVE_NORMALATTACK4"};
        zakoManager.addZako(KitTruncate(bx), KitTruncate(by), -1, 10, -1, k, 0, 0, kinds[kind - 1]);
        return zakoManager.liveZakos - 1;
    }
};

TEST_F(Stage18Familiars, AFamiliarStandsOnItsRingPlaceAndFiresNothingOnItsFirstFrame) {
    startFamiliars();
    const int i = familiarAt(1, 2, 80.0, 90.0);
    runEnemy(enemy(i));
    // About the boss's whole-pixel position (224, 136); the angle comes back from the packed value.
    EXPECT_NEAR(enemy(i).x, 224.0 + 80.0 * std::cos(90.0 * kDegToRad), 1e-6);
    EXPECT_NEAR(enemy(i).y, 136.0 + 80.0, 1e-6);
    EXPECT_EQ(enemy(i).hp, 150);
    EXPECT_EQ(enemy(i).state, 3);
    EXPECT_EQ(shotManager.liveBullets, 0);
    // A kind-4 familiar is tougher.
    const int j = familiarAt(4, 4, 0.0, 0.0);
    runEnemy(enemy(j));
    EXPECT_EQ(enemy(j).hp, 200);
}

TEST_F(Stage18Familiars, StarVolleysAreFiveLinesOfTwoInLapOneAndSevenOfThreeInLapTwo) {
    for (const bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startFamiliars(lap2);
        const int i = familiarAt(1, 1, 50.0, 0.0);
        runEnemy(enemy(i));
        enemy(i).counter = 60;
        runEnemy(enemy(i));
        EXPECT_EQ(shotManager.liveBullets, lap2 ? 21 : 10);
        // The first of each line is the second star of the pair, fastest.
        EXPECT_EQ(shotManager.bullet(0).image, pictureManager.getHandle("STARO"));
        EXPECT_DOUBLE_EQ(shotManager.bullet(0).speed, 5.0);
        EXPECT_DOUBLE_EQ(shotManager.bullet(1).speed, 4.7);
        // Every 8 frames through frame 179: 15 volleys a cycle.
        int volleys = 1;
        for (int f = 61; f <= 400; ++f) {
            const int before = shotManager.liveBullets;
            runEnemy(enemy(i));
            if (f <= 179 && shotManager.liveBullets > before) ++volleys;
        }
        EXPECT_EQ(volleys, 15);
    }
}

TEST_F(Stage18Familiars, ABeamThatStaysInsideTheFieldHasNoSegmentsAndStillLivesItsFullClock) {
    startFamiliars();
    // From the top-left corner along the field's diagonal: 84 steps of 7 pixels stay inside.
    const double diagonal = std::atan2(512.0, 448.0) * kRadToDeg;
    const int i = familiarAt(3, 3, 5.0, diagonal, 2.0, -14.0);
    runEnemy(enemy(i));
    enemy(i).counter = 270;
    runEnemy(enemy(i));
    ASSERT_EQ(shotManager.liveLasers, 1);
    EXPECT_EQ(shotManager.laser(0).segmentCount, 0);
    EXPECT_TRUE(shotManager.laser(0).segments.empty());
    EXPECT_EQ(shotManager.laser(0).kind, "SET");
    zakoManager.clear();
    int passes = 0;
    while (shotManager.liveLasers > 0 && passes < 400) {
        shotManager.updateLasers();
        ++passes;
    }
    EXPECT_EQ(passes, 240);
    // Pointing away from the corner it finds the edge: a beam of segments.
    const int j = familiarAt(3, 3, 5.0, diagonal + 180, 100.0, 100.0);
    runEnemy(enemy(j));
    enemy(j).counter = 270;
    runEnemy(enemy(j));
    ASSERT_EQ(shotManager.liveLasers, 1);
    EXPECT_GT(shotManager.laser(0).segmentCount, 0);
}

TEST_F(Stage18Familiars, FamiliarsDyingInOneFrameEachClearTheirOwnBit) {
    startFamiliars();
    bossAt(9, 224, 136);
    bossManager.work[0] = 15.0;
    for (int k = 1; k <= 4; ++k) {
        bossManager.work[k] = stage::packRingPlace(40.0, 90.0 * k);
        zakoManager.addZako(224, 136, -1, 10, -1, k, 0, 0, "SLAVE_NORMALATTACK1");
    }
    zakoManager.update();
    enemy(1).hp = 0;
    enemy(3).hp = -5;
    zakoManager.update();
    EXPECT_EQ(bossManager.work[0], 5.0);  // familiars 1 and 3 live
    EXPECT_EQ(zakoManager.liveZakos, 2);
    EXPECT_EQ(countEffects("ZAKOBREAK"), 2);
}

}  // namespace
