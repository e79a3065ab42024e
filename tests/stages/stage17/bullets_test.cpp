// Stage type 17's bullet kinds and objects on single records: the storehouse that takes only the first bowl
// near it, the bowl's burst on the floor, the talisman and grain that wait for the release, the raindrop's
// bounce and its freeze under a sun, the shooting star's two draws, the brake-and-go bullet, the switch that
// clicks on every new contact and the shadows that each pass a shot's damage on.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

// Runs the bullet kinds and effect objects of stage type 17 without their boss program. A test
// adds records, sets the boss work slots that the bullets read as signals, and advances one bullet
// at a time with runBullet, so its neighbours stay where they were put. Where a bullet draws
// random numbers, the test seeds the generator, makes the same draws itself, seeds it again and
// compares.
class Stage17Bullets : public Stage17Test {
  protected:
    void SetUp() override {
        Stage17Test::SetUp();
        startQuiet();
        h->registerSounds({"BELL", "CLICK", "LVUN", "DAMAGEA", "DAMAGEB"});
    }
    // The kind selects the behaviour, so one picture serves for all. Removal off the field is
    // switched off so that a bullet near an edge can only end through its own rules. The result is
    // the index that bullet() takes.
    static int add(const char* kind, double x, double y, double speed = 0, double limit = 0,
                   double accel = 0) {
        BulletParams p = stage::shot("OODAMAO", 1, x, y);
        p.kind = kind;
        p.speed = speed;
        p.speedLimit = limit;
        p.acceleration = accel;
        p.killOffscreen = false;
        return addBullet(p);
    }
};

TEST_F(Stage17Bullets, AStorehouseLiftsOnlyTheFirstBowlNearItWhileResting) {
    const int house = add("KURA", 100, 100);
    const int near1 = add("HATI", 110, 100);
    const int near2 = add("HATI", 100, 110);
    const int far = add("HATI", 130, 100);
    // The bowls are given a speed so that the 0 expected below shows the lift stopping the chosen
    // one.
    bullet(near1).speed = bullet(near2).speed = 1.0;
    runBullet(bullet(house));
    EXPECT_EQ(bullet(house).work[0], 1.0);
    // Both near bowls are 10 pixels away, so the order they were added in decides. The chosen one
    // is stopped and turned to 270 degrees, up the screen, with a speed limit of 2 for the rise.
    EXPECT_EQ(bullet(near1).work[6], 1.0);
    EXPECT_EQ(bullet(near1).speed, 0.0);
    EXPECT_EQ(bullet(near1).speedLimit, 2.0);
    EXPECT_EQ(bullet(near1).angle, kThreeHalfPi);
    EXPECT_EQ(bullet(near2).work[6], 0.0);
    EXPECT_EQ(bullet(far).work[6], 0.0);
    // Lifted, it ignores bowls.
    bullet(near2).x = bullet(house).x;
    bullet(near2).y = bullet(house).y;
    runBullet(bullet(house));
    EXPECT_EQ(bullet(near2).work[6], 0.0);
}

TEST_F(Stage17Bullets, ABowlBurstsOnTheFloorDrawingAngleThenSpeedForEachShard) {
    for (bool lap2 : {false, true}) {
        stageManager.lap2 = lap2;
        // The shards of the first lap would otherwise be counted with those of the second.
        shotManager.clear();
        const int b = add("HATI", 200, 470, 1.0, 2.0, 0.0);
        seedRandom(5);
        std::vector<int> draws;
        for (int i = 0; i < (lap2 ? 3 : 2); ++i) {
            // The order matters: angle first, then speed, shard by shard. Draws of 90 and 5 give
            // 270 degrees, straight up, and a speed of 1.5.
            draws.push_back(randomInt(180));
            draws.push_back(randomInt(10));
        }
        seedRandom(5);
        runBullet(bullet(b));
        EXPECT_TRUE(bullet(b).dead);
        const std::vector<Bullet> shards = bulletsOf("NORMAL");
        ASSERT_EQ(shards.size(), lap2 ? 3u : 2u);
        for (std::size_t i = 0; i < shards.size(); ++i) {
            EXPECT_EQ(shards[i].angle, (180 + draws[2 * i]) * kDegToRad);
            EXPECT_EQ(shards[i].speed, 1 + draws[2 * i + 1] / 10.0);
        }
    }
}

TEST_F(Stage17Bullets, TalismansAndGrainsAddedAfterTheReleaseAreReleasedOnTheirFirstFrame) {
    // The release is signalled before the grain exists, so the grain must read the slot's state
    // and cannot rely on seeing it change.
    bossManager.work[4] = 1.0;
    const int grain = add("KOME", 100, 100, 2.0, 0.0, -0.03);
    runBullet(bullet(grain));
    EXPECT_EQ(bullet(grain).work[7], 1.0);
    EXPECT_EQ(bullet(grain).work[2], 2.0);  // its launch speed
    EXPECT_EQ(bullet(grain).work[0], 0.0);  // aimed only from its next frame
    playerManager.x = bullet(grain).x;
    playerManager.y = 300;
    // The player is directly below the grain, so this is atan2 of a negative number and 0, minus a
    // quarter turn, which points up the screen.
    const double away = std::atan2(bullet(grain).y - 300.0, 0.0);  // from the player through the grain
    runBullet(bullet(grain));
    EXPECT_EQ(bullet(grain).work[0], 1.0);
    EXPECT_EQ(bullet(grain).angle, away);
}

TEST_F(Stage17Bullets, ARaindropBouncesThenSettlesAndASunFreezesAndBurstsIt) {
    const int drop = add("RAIN", 100, 460, 5, 5, 0.125);
    runBullet(bullet(drop));  // 465: below the floor next frame
    runBullet(bullet(drop));
    EXPECT_EQ(bullet(drop).work[3], 1.0);  // one bounce
    EXPECT_LT(bullet(drop).speed, 0.0);
    bossManager.work[1] = 1.0;
    const double x = bullet(drop).x, y = bullet(drop).y;
    int frames = 0;
    // The limit of 400 ends the loop even if the drop never bursts.
    while (!bullet(drop).dead && frames < 400) {
        runBullet(bullet(drop));
        ++frames;
        if (!bullet(drop).dead) {
            EXPECT_EQ(bullet(drop).x, x);
            EXPECT_EQ(bullet(drop).y, y);
        }
    }
    EXPECT_EQ(frames, 212);  // its clock, counting two a frame from 0, passes 420 on its 212th frame
    EXPECT_EQ(countKind("NORMAL"), 1);
}

TEST_F(Stage17Bullets, AShootingStarsColourAndPictureAreDrawnApart) {
    BulletParams p = stage::shot("BSTARY", 2, 200, 200);
    p.kind = "HOSI";
    p.intParam = 1;
    const int star = addBullet(p);
    // Frame 15 is one on which the star fires its fan, so a single run is enough.
    bullet(star).frame = 15;
    seedRandom(77);
    const int i = randomInt(9);
    const int j = randomInt(9);
    seedRandom(77);
    runBullet(bullet(star));
    const std::vector<Bullet> fan = bulletsOf("NORMAL");
    ASSERT_EQ(fan.size(), 5u);
    // The codes for indexes 7 and 8 are swapped against the picture order: drawing 7 for the
    // colour gives code 8, while drawing 7 for the picture gives STARPI.
    constexpr int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};
    static const char* const kStars[] = {"STARR", "STARO",  "STARY",  "STARG",  "STARLB",
                                         "STARB", "STARDB", "STARPI", "STARPU", "STARW"};
    EXPECT_EQ(fan[0].colour, kCodes[i]);
    EXPECT_EQ(fan[0].image, pictureManager.getHandle(kStars[j]));
}

TEST_F(Stage17Bullets, AStopBulletBrakesRestsAndRingsOnItsSixtiethFrame) {
    h->kit().clearRecord();
    const int b = add("STOP", 100, 100, 0.2, 3.0, 0.02);
    runBullet(bullet(b), 3);
    EXPECT_EQ(bullet(b).work[0], 1.0);
    EXPECT_EQ(bullet(b).speed, 0.0);
    // The frame count starts again when the bullet comes to rest. From here 59 runs stay silent,
    // the 60th rings with the bullet still at rest, and the one after adds the acceleration: 0 +
    // 0.02.
    EXPECT_EQ(bullet(b).frame, 1);
    runBullet(bullet(b), 59);
    EXPECT_TRUE(h->soundsPlayed().empty());
    EXPECT_EQ(bullet(b).speed, 0.0);
    runBullet(bullet(b));
    EXPECT_EQ(h->soundsPlayed(), std::vector<std::string>{"BELL"});
    EXPECT_EQ(bullet(b).speed, 0.0);
    runBullet(bullet(b));
    EXPECT_EQ(bullet(b).speed, 0.02);
}

TEST_F(Stage17Bullets, ASwitchClicksOnEveryNewContactAndTwoShadowsTakeOneShotTwice) {
    bossAt(1, 224, -999);
    bossManager.isSpell = true;
    bossManager.hp = bossManager.maxHp = 5000;
    effectManager.addEffect(0, 5, 0, 100, 100, "BSWITCH", 0.0);
    h->kit().clearRecord();
    // The player touches the switch, stays on it, leaves and returns, which makes two new contacts
    // in four passes.
    for (double x : {100.0, 100.0, 300.0, 100.0}) {
        playerManager.x = x;
        playerManager.y = 100;
        // The boss program normally takes this signal back to 0, but it does not run here, so the
        // test does it.
        bossManager.work[1] = 0.0;
        effectPass();
    }
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"CLICK", "CLICK"}));

    effectManager.clear();
    effectManager.addEffect(0, 3, 0, 200, 200, "BSHADOW", 0.0);
    effectManager.addEffect(0, 3, 0, 240, 200, "BSHADOW", 0.0);
    // The shot lies midway between the shadows, 20 pixels from each, and the boss itself is far
    // off the field at y -999. Each shadow passes on the full 12, so the boss loses 24.
    playerShotManager.addShot(false, 12, 0, 220, 200, 0, 270, 3, "NORMAL");
    effectPass();
    EXPECT_EQ(bossManager.hp, 5000 - 2 * 12);
    EXPECT_EQ(statusManager.score, 20u);
}

}  // namespace
