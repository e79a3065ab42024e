// Stage type 8's own bullet kinds (the blood rings, the talisman seeds and talismans, the poison stones),
// Tavi beside the boss in the overdrive card, and the poison of the survival cards with its miss rule.
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "stages/area4/fixture.h"

namespace {

class Stage08Behaviours : public Area4Test {
  protected:
    void begin(bool lap2 = false) {
        startQuiet(8, lap2);
        bossAt("BOSS", 1);
        bossManager.isSpell = true;
    }
    static Bullet& b(int i) { return shotManager.bullet(i); }
    static void runN(int i, int n) {
        for (int k = 0; k < n; ++k) runBullet(b(i));
    }
};

TEST_F(Stage08Behaviours, BloodRingsReddenWhileHeldThenStrike) {
    begin();
    const int i = addBullet("BLOOD", 200, 200, 0, 0.1);
    b(i).colour = 9;
    b(i).acceleration = 0.0125;
    b(i).speedLimit = 2.0;
    runN(i, 50);
    EXPECT_EQ(b(i).brightG, 255);
    EXPECT_DOUBLE_EQ(b(i).speed, 0.1);  // untriggered: it creeps at its first speed
    // The trigger: the count stands at 0 and green and blue fall by truncated steps of 3.2, below 0 as well.
    bossManager.work[2] = 1.0;
    runN(i, 1);  // its count was 51 at the frame's start: it fades and, past 30, speeds up once
    EXPECT_EQ(b(i).frame, 1);
    EXPECT_EQ(b(i).brightG, 251);
    EXPECT_DOUBLE_EQ(b(i).speed, 0.1125);
    runN(i, 3);
    EXPECT_EQ(b(i).brightG, 239);
    EXPECT_EQ(b(i).brightB, 239);
    EXPECT_DOUBLE_EQ(b(i).speed, 0.1125);
    runN(i, 100);
    EXPECT_LT(b(i).brightG, 0);
    EXPECT_EQ(b(i).colour, 9);
    // Let go: 30 frames later it turns red and aims at the player, then speeds up.
    bossManager.work[2] = 0.0;
    playerManager.x = 200.0;
    playerManager.y = 400.0;
    runN(i, 29);
    EXPECT_EQ(b(i).angle, 0.0);
    EXPECT_EQ(b(i).colour, 9);
    const double x = b(i).x, y = b(i).y;
    runBullet(b(i));
    EXPECT_EQ(b(i).colour, 0);
    EXPECT_DOUBLE_EQ(b(i).angle, std::atan2(400.0 - y, 200.0 - x));
    const double s = b(i).speed;
    runBullet(b(i));
    EXPECT_DOUBLE_EQ(b(i).speed, s + 0.0125);
    // A ring fired after the trigger has fallen back never turns.
    const int late = addBullet("BLOOD", 100, 100, 45, 0.2);
    runN(late, 200);
    EXPECT_DOUBLE_EQ(b(late).angle, 45 * kDegToRad);
    EXPECT_DOUBLE_EQ(b(late).speed, 0.2);
}

TEST_F(Stage08Behaviours, TalismanSeedsLayStillTalismansUntilTheRelease) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        begin(lap2);
        h->registerImages({"FUDAB", "FUDAR"});
        const int s = addBullet("MANJILP", 224, 136, 90, 1.5, lap2 ? 5 : 10);
        b(s).acceleration = lap2 ? 0.25 : 0.125;
        b(s).speedLimit = 1.5;
        b(s).angularVelocity = kDegToRad;
        b(s).turnLimit = 90 * kDegToRad;
        runN(s, 59);
        EXPECT_NEAR(b(s).angle, 90 * kDegToRad, 1e-12);
        runBullet(b(s));  // age 60: a quarter turn
        EXPECT_NEAR(b(s).angle, (lap2 ? 0.0 : 180.0) * kDegToRad, 1e-12);
        runN(s, 60);  // to age 120: talismans every 10 frames from 10 to 110, then it stops
        const int per = lap2 ? 8 : 4;
        EXPECT_EQ(countKind("MANJILC"), 11 * per);
        EXPECT_EQ(b(s).speed, 0.0);
        const Bullet& t = b(1);
        EXPECT_EQ(t.image, pictureManager.getHandle(lap2 ? "FUDAR" : "FUDAB"));
        EXPECT_TRUE(t.additive);
        EXPECT_EQ(t.speed, 0.0);
        EXPECT_EQ(t.acceleration, lap2 ? 0.25 : 0.125);
        EXPECT_NEAR(t.angularVelocity, kDegToRad, 1e-15);
        EXPECT_NEAR(b(per).angularVelocity, -kDegToRad, 1e-15);
        EXPECT_NEAR(b(per).turnLimit, (lap2 ? -360.0 : -180.0) * kDegToRad, 1e-12);
        // Still until the boss releases them all; released ones keep moving after the release is lifted.
        const double tx = b(1).x;
        for (int k = 0; k < 20; ++k)
            for (int i = 0; i < shotManager.liveBullets; ++i) runBullet(b(i));
        EXPECT_EQ(b(1).x, tx);
        bossManager.work[0] = 1.0;
        for (int i = 0; i < shotManager.liveBullets; ++i) runBullet(b(i));
        bossManager.work[0] = 0.0;
        for (int k = 0; k < 10; ++k)
            for (int i = 0; i < shotManager.liveBullets; ++i) runBullet(b(i));
        EXPECT_GT(b(s).speed, 0.0);
        EXPECT_NE(b(1).x, tx);
        EXPECT_GT(b(1).turned, 0.0);
    }
    // A talisman laid while the release already holds starts moving on its first update.
    begin();
    bossManager.work[0] = 1.0;
    const int t = addBullet("MANJILC", 100, 100, 0, 0);
    b(t).acceleration = 0.125;
    b(t).speedLimit = 1.5;
    runBullet(b(t));
    EXPECT_EQ(b(t).speed, 0.125);
}

TEST_F(Stage08Behaviours, PoisonStonesBrakeThenEmitHarderAsTheClockRuns) {
    struct Case {
        double clock;
        bool lap2;
        int bulletsIn120;  // children over 120 frames from age 1
    };
    const Case cases[] = {
        {100, false, 4},           // a drop every 30 frames
        {700, false, 8},           // every 15
        {1300, false, 8 + 8},      // and a fan of 8 every 120
        {2500, false, 8 + 8 + 3},  // and aimed drops in the second half: every 20
        {2500, true, 8 + 8 + 6},   // every 10 in lap 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        begin(c.lap2);
        const int s = addBullet("STONE", 224, 240, 270, 0);
        bossManager.work[0] = c.clock;
        runN(s, 120);
        EXPECT_EQ(shotManager.liveBullets - 1, c.bulletsIn120);
        EXPECT_EQ(b(s).x, 224.0);  // it stands
        EXPECT_EQ(b(s).work[0], c.clock);
        for (int i = 1; i < shotManager.liveBullets; ++i) {
            EXPECT_TRUE(b(i).additive);
            EXPECT_EQ(b(i).colour, 7);
        }
    }
    // Clock 0: it brakes from 4 by 0.075 and settles one step past 0.
    begin();
    const int s = addBullet("STONE", 224, 240, 270, 4);
    b(s).acceleration = -0.075;
    b(s).speedLimit = 0.0;
    runN(s, 200);
    EXPECT_NEAR(b(s).speed, -0.05, 1e-9);
    EXPECT_EQ(shotManager.liveBullets, 1);
    // The aimed drop's draws: its angle (radians in single precision), then its distance.
    bossManager.work[0] = 2400;
    b(s).frame = 80;  // no drop (not a multiple of 15) but an aimed drop
    seedRandom(41);
    const int a = randomInt(360);
    const int d = randomInt(45);
    seedRandom(41);
    runBullet(b(s));
    ASSERT_EQ(shotManager.liveBullets, 2);
    const double rad = static_cast<double>(static_cast<float>(a) * 0.017453292f);
    EXPECT_DOUBLE_EQ(b(1).x, b(s).x + d * std::cos(rad));
    EXPECT_DOUBLE_EQ(b(1).y, b(s).y + d * std::sin(rad));
    EXPECT_NEAR(b(1).angle, std::atan2(playerManager.y - b(s).y, playerManager.x - b(s).x), 1e-6);
}

TEST_F(Stage08Behaviours, TaviBesideMovesHitsToTheBossFromFrame120) {
    begin(true);
    bossManager.phasesLeft = 99;
    bossManager.hp = 1250;
    addBullet("NORMAL", 100, 100, 0, 0);
    const int i = addEnemy("TAVIOD", 224, 136);
    runEnemy(enemy(i));
    EXPECT_EQ(shotManager.liveBullets, 0);  // its first frame clears the field into items
    EXPECT_GT(itemManager.liveItems, 0);
    EXPECT_EQ(enemy(i).hp, 5000);
    EXPECT_EQ(enemy(i).bodyRadius, 75.0);
    // Entry and the first 120 frames: hits are absorbed.
    for (int k = 0; k < 180; ++k) runEnemy(enemy(i));
    EXPECT_EQ(enemy(i).state, 3);
    enemy(i).hp = 4000;
    for (int k = 0; k < 100; ++k) runEnemy(enemy(i));
    EXPECT_EQ(enemy(i).hp, 5000);
    EXPECT_EQ(bossManager.hp, 1250);
    EXPECT_EQ(countEffects("POWER"), 1);
    for (int k = 0; k < 20; ++k) runEnemy(enemy(i));  // frame 120: unmarked
    enemy(i).hp = 4900;
    runEnemy(enemy(i));
    EXPECT_EQ(bossManager.hp, 1150);
    EXPECT_EQ(enemy(i).hp, 5000);
    // It spirals out and back to the centre, firing turning scales; then two star bursts.
    double farthest = 0;
    for (int k = 0; k < 230; ++k) {
        runEnemy(enemy(i));
        farthest = std::max(farthest, std::hypot(enemy(i).x - 224.0, enemy(i).y - 240.0));
    }
    EXPECT_NEAR(farthest, 295.0, 1.0);
    EXPECT_EQ(enemy(i).x, 224.0);
    EXPECT_EQ(enemy(i).y, 240.0);
    EXPECT_GT(shotManager.liveBullets, 28 * 6);
    // The card over: it vanishes with the break effect and clears the field.
    bossManager.isSpell = false;
    runEnemy(enemy(i));
    EXPECT_TRUE(enemy(i).dead);
    EXPECT_EQ(countEffects("BOSSBREAKB"), 1);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage08Behaviours, PoisonGivesAMissAtItsBulletLimit) {
    struct Case {
        bool lap2;
        int nearBullets;
        bool invincible;
        bool miss;
    };
    const Case cases[] = {
        {false, 11, false, false}, {false, 12, false, true}, {true, 21, false, false},
        {true, 22, false, true},   {false, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nearBullets) + (c.lap2 ? " lap 2" : ""));
        begin(c.lap2);
        h->registerSounds({"MISS"});
        h->kit().clearRecord();
        playerManager.x = 200.0;
        playerManager.y = 300.0;
        playerManager.invincible = c.invincible;
        playerManager.hit = false;
        for (int k = 0; k < c.nearBullets; ++k)
            addBullet("NORMAL", 200 + 63.9 * std::cos(k), 300 + 63.9 * std::sin(k), 0, 0);
        addBullet("NORMAL", 264, 300, 0, 0);  // exactly 64 pixels away: not near
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "POISONS", 0.0);
        effectManager.updateLayer(8);
        EXPECT_EQ(playerManager.hit, c.miss);
        EXPECT_EQ(!h->soundsPlayed().empty(), c.miss);
        playerManager.invincible = false;
        playerManager.hit = false;
    }
    // The field reddens only while the stones' clock runs; the poison ends with the card.
    begin();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "POISONS", 0.0);
    for (int k = 0; k < 10; ++k) effectManager.updateLayer(8);
    const Effect* e = effectManager.findFirst([](const Effect& r) { return r.key == "POISONS"; });
    EXPECT_EQ(e->work[1], 0.0);
    EXPECT_EQ(e->work[3], 12.0);
    bossManager.work[0] = 5.0;
    for (int k = 0; k < 10; ++k) effectManager.updateLayer(8);
    e = effectManager.findFirst([](const Effect& r) { return r.key == "POISONS"; });
    EXPECT_NEAR(e->work[1], 0.36, 1e-12);
    bossManager.isSpell = false;
    effectManager.updateLayer(8);
    EXPECT_EQ(countEffects("POISONS"), 0);
}

}  // namespace
