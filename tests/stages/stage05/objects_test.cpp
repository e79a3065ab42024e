// Stage type 5's scripted objects: the floods (levels, the player's air, the game-over stop, the music
// crossfade, the shield that eats shots, the line that follows the dive), the air bubbles, and the tracking
// cannons.
#include <cmath>
#include <string>
#include <vector>

#include "frame/sound_manager.h"
#include "stage05_fixture.h"

namespace {

class Stage05Objects : public Stage05Test {
  protected:
    void startCard(bool lap2 = false) {
        startQuiet(lap2);
        playerManager.setHittable(false);
        bossAt(4);
        bossManager.isSpell = true;
        soundManager.bgmVolume = 153;
    }
    static Effect& add(const char* key, double param = 0.0, double x = 0.0, double y = 0.0) {
        effectManager.addEffect(0, 8, 0, x, y, key, param);
        return effectManager.records().back();
    }
    static Effect* first(const char* key) { return findEffect(key); }
    static double air() { return bossManager.work[stage05::kAirWork]; }
};

TEST_F(Stage05Objects, FloodsRiseToTheirLevels) {
    struct Case {
        const char* key;
        double level;
    };
    for (const Case& c :
         {Case{"FLOODSP1", -16}, Case{"FLOODSP2", 128}, Case{"FLOODSP3", -16}, Case{"FLOODSP2OD", 224}}) {
        startCard();
        playerManager.y = 10;  // above the water while it rises
        add(c.key);
        bossManager.work[stage05::kAirWork] = 3;
        effectPass();
        EXPECT_EQ(air(), 100.0) << c.key;  // full on the first frame
        for (int n = 1; n < 200; ++n) effectPass();
        EXPECT_NEAR(first(c.key)->work[0], c.level, 1e-9) << c.key;
        // The card over, the water sinks at the same speed and the flood ends at the bottom.
        bossManager.isSpell = false;
        int passes = 0;
        while (first(c.key) && passes < 500) {
            effectPass();
            ++passes;
        }
        EXPECT_LT(passes, 500) << c.key;
        EXPECT_NEAR(passes,
                    (464 - c.level) / (c.level == 224   ? 2.0
                                       : c.level == 128 ? 2.8
                                                        : 4.0),
                    1.0)
            << c.key;
    }
}

TEST_F(Stage05Objects, AirRunsOutUnderWaterAndStopsThePlay) {
    struct Case {
        const char* key;
        bool lap2;
        double drain;
    };
    for (const Case& c :
         {Case{"FLOODSP1", false, 0.08}, Case{"FLOODSP1", true, 0.12}, Case{"FLOODSP3", false, 0.1125},
          Case{"FLOODSP2", false, 0.17}, Case{"FLOODSP2", true, 0.19}, Case{"FLOODSP2OD", true, 0.075}}) {
        startCard(c.lap2);
        playerManager.x = 600;  // out of reach of the rising bubbles
        playerManager.y = 450;
        add(c.key);
        // Under water from the third pass on (the first rise step that passes the player).
        int under = 0;
        while (!pauseManager.stopped && under < 5000) {
            effectPass();
            if (first(c.key)->work[0] < playerManager.y) ++under;
        }
        const std::string what = std::string(c.key) + (c.lap2 ? " lap 2" : "");
        EXPECT_NEAR(under, 100 / c.drain, 1.5) << what;
        EXPECT_LE(air(), 0.0) << what;
        pauseManager.stopped = false;
    }
    // A bomb under water fills the air again.
    startCard();
    playerManager.y = 450;
    add("FLOODSP1");
    for (int n = 0; n < 300; ++n) effectPass();
    EXPECT_LT(air(), 80.0);
    playerManager.bombing = true;
    effectPass();
    EXPECT_EQ(air(), 100.0);
    playerManager.bombing = false;
}

TEST_F(Stage05Objects, AboveTheWaterTheAirComesBackAndTheMusicCrossfades) {
    startCard();
    playerManager.y = 450;
    Effect& flood = add("FLOODSP2");
    const double v = 153;
    // Under water the underwater theme fades in over 60 frames.
    int n = 0;
    while (flood.work[2] < v && n < 200) {
        effectPass();
        ++n;
    }
    Effect* f = first("FLOODSP2");
    EXPECT_EQ(f->work[1], 0.0);
    EXPECT_EQ(f->work[2], v);
    const double low = air();
    // Above the line (y 128 once risen) the air refills by 0.23 a frame and the fade turns back halfway.
    for (int k = 0; k < 120; ++k) effectPass();
    playerManager.y = 100;
    for (int k = 0; k < 30; ++k) effectPass();
    f = first("FLOODSP2");
    EXPECT_NEAR(f->work[1], 30 * v / 60, 1e-9);
    EXPECT_GT(air(), low - 121 * 0.17);
    playerManager.y = 450;
    for (int k = 0; k < 10; ++k) effectPass();
    EXPECT_NEAR(first("FLOODSP2")->work[1], 20 * v / 60, 1e-9);
    // FLOODSP1 never refills.
    startCard();
    playerManager.y = 450;
    add("FLOODSP1");
    for (int k = 0; k < 200; ++k) effectPass();
    bossManager.work[stage05::kAirWork] = 50;
    playerManager.y = -100;  // above its line (y -16): no drain, and no refill either
    effectPass();
    EXPECT_EQ(air(), 50.0);
}

TEST_F(Stage05Objects, TheFirstFloodReleasesABubbleEveryNinetyFrames) {
    for (bool lap2 : {false, true}) {
        startCard(lap2);
        playerManager.y = 10;
        add("FLOODSP1");
        seedRandom(31);
        const int x0 = randomInt(352);
        seedRandom(31);
        effectPass();
        ASSERT_EQ(countEffects("BUBBLE"), 1);
        const Effect* b = first("BUBBLE");
        EXPECT_EQ(b->x, x0);
        EXPECT_EQ(b->y, 564.0);
        for (int k = 1; k < 90; ++k) effectPass();
        EXPECT_EQ(countEffects("BUBBLE"), 1);
        effectPass();
        EXPECT_EQ(countEffects("BUBBLE"), 2);
        // A bubble rises 1 pixel a frame (lap 2: 1.5) and sways 64 pixels around its start.
        b = first("BUBBLE");
        EXPECT_EQ(b->y, 564 - (lap2 ? 1.5 : 1.0) * 90);
        EXPECT_EQ(b->x, x0 + 64 * std::sin(0.5 * 89 * kDegToRad));
    }
    // Taken within 32 pixels: +10 air (at most 100) and gone; all bubbles go with the card.
    startCard();
    playerManager.y = 10;
    add("FLOODSP1");
    effectPass();
    bossManager.work[stage05::kAirWork] = 95;
    Effect* b = first("BUBBLE");
    playerManager.x = b->x;
    playerManager.y = b->y - 30;
    effectPass();
    // The bubble (layer 7) fills the air before the flood (layer 8) takes this frame's drain.
    EXPECT_NEAR(air(), 100 - 0.08, 1e-9);
    EXPECT_EQ(countEffects("BUBBLE"), 0);
    for (int k = 0; k < 90; ++k) effectPass();
    EXPECT_EQ(countEffects("BUBBLE"), 1);
    bossManager.isSpell = false;
    effectPass();
    EXPECT_EQ(countEffects("BUBBLE"), 0);
}

TEST_F(Stage05Objects, CirclingBubblesGiveAirWhileThePlayerStaysInside) {
    struct Case {
        bool lap2;
        double reach, full, shrink;
    };
    for (const Case& c : {Case{false, 40, 1.5, 0.00375}, Case{true, 20, 0.75, 0.0025}}) {
        startCard(c.lap2);
        Effect& e = add("BUBBLE2", radiansOfFloat(90.0f), 224, 240);
        for (int k = 0; k < 300; ++k) effectPass();
        Effect* b = first("BUBBLE2");
        EXPECT_EQ(b->work[2], 150.75);  // its orbit stops growing once past 150
        EXPECT_EQ(b->work[0], c.full);
        (void)e;
        bossManager.work[stage05::kAirWork] = 50;
        // The player inside: +0.3 air a frame while it shrinks.
        playerManager.x = b->x;
        playerManager.y = b->y;
        effectPass();
        b = first("BUBBLE2");
        playerManager.x = b->x;
        playerManager.y = b->y;
        EXPECT_NEAR(air(), 50.3, 1e-9);
        EXPECT_NEAR(b->work[0], c.full - c.shrink, 1e-12);
        for (int k = 0; k < 1000; ++k) {
            effectPass();
            b = first("BUBBLE2");
            playerManager.x = b->x;
            playerManager.y = b->y;
        }
        EXPECT_EQ(air(), 100.0);
        EXPECT_EQ(b->work[0], 0.03125);
        // Gone with the card.
        bossManager.isSpell = false;
        effectPass();
        EXPECT_EQ(countEffects("BUBBLE2"), 0);
    }
}

TEST_F(Stage05Objects, TheShieldEatsShotsNearTheBossWhileThePlayerIsAboveItsLine) {
    for (const char* key : {"FLOODSP2", "FLOODSP2OD"}) {
        startCard(true);
        h->registerSounds({"PROTECT"});
        bossManager.x = 224;
        bossManager.y = 136;
        add(key);
        playerManager.x = 224;
        playerManager.y = 199;                                                // above the line at 136 + 64
        playerShotManager.addShot(false, 1, 0, 224, 230, 0, 0, 5, "NORMAL");  // 94 pixels from the boss
        playerShotManager.addShot(false, 1, 0, 324, 136, 0, 0, 5, "NORMAL");  // 100: outside
        effectPass();
        EXPECT_TRUE(playerShotManager.shots[0].dead) << key;
        EXPECT_FALSE(playerShotManager.shots[1].dead) << key;
        EXPECT_EQ(countEffects("SHOTEFFECT"), 1) << key;
        EXPECT_EQ(first(key)->work[4], 10.0) << key;
        // Below the line the shots fly on.
        playerManager.y = 200;
        playerShotManager.addShot(false, 1, 0, 224, 140, 0, 0, 5, "NORMAL");
        effectPass();
        EXPECT_FALSE(playerShotManager.shots[2].dead) << key;
        EXPECT_EQ(first(key)->work[4], 0.0) << key;
    }
}

TEST_F(Stage05Objects, TheOverdriveFloodFollowsTheDive) {
    startCard(true);
    playerManager.y = 10;
    add("FLOODSP2OD");
    for (int k = 0; k < 121; ++k) effectPass();
    EXPECT_NEAR(first("FLOODSP2OD")->work[0], 224.0, 1e-9);
    bossManager.work[stage05::kDepthWork] = 100;
    effectPass();
    EXPECT_NEAR(first("FLOODSP2OD")->work[0], 124.0, 1e-9);
    bossManager.work[stage05::kDepthWork] = 1060;
    effectPass();
    EXPECT_NEAR(first("FLOODSP2OD")->work[0], -16.0, 1e-9);
}

TEST_F(Stage05Objects, TrackingCannonsFireOnlyOnceThePlayerIsBetweenTheirBars) {
    struct Case {
        bool lap2;
        int every, perShot;
        double speed;
    };
    for (const Case& c : {Case{false, 4, 1, 1.0}, Case{true, 3, 2, 1.5}}) {
        startQuiet(c.lap2);
        playerManager.setHittable(false);
        playerManager.x = 300;
        playerManager.y = 600;  // never between the bars at first
        add("TUIBI", 1);
        for (int k = 0; k < 400; ++k) effectPass();
        EXPECT_EQ(shotManager.liveBullets, 0);
        Effect* e = first("TUIBI");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->work[1], -100.0);  // the bars scroll a pixel a frame
        EXPECT_EQ(e->work[3], 416.0);   // the right-hand cannon
        // Between the bars from now on; the aim point follows the player.
        playerManager.y = (e->work[0] + e->work[1]) / 2;
        const int frame = e->frame;
        seedRandom(41);
        const int angle = randomInt(360);
        const int speed = randomInt(7);
        seedRandom(41);
        effectPass();
        e = first("TUIBI");
        EXPECT_EQ(e->work[5], 1.0);
        EXPECT_NEAR(e->work[3], 416 - c.speed, 0.01);
        const int shots = frame % c.every == 0 ? c.perShot : 0;
        ASSERT_EQ(shotManager.liveBullets, shots);
        if (shots > 0) {
            EXPECT_EQ(bullet(0).angle, angle * kDegToRad);
            EXPECT_EQ(bullet(0).speed, 0.5 + speed / 10.0);
        }
        int fired = shotManager.liveBullets;
        int volleys = 0;
        for (int k = 0; k < 12; ++k) {
            effectPass();
            if (shotManager.liveBullets > fired) ++volleys;
            fired = shotManager.liveBullets;
        }
        EXPECT_EQ(volleys, 12 / c.every);
        // The aim point stays inside the corridor.
        EXPECT_LE(e->work[4], e->work[0] - 8);
        EXPECT_GE(e->work[4], e->work[1] + 24);
        // Outside the corridor once triggered: it keeps moving the aim point but fires only between the bars.
        playerManager.y = e->work[0] + 50;
        const int before = shotManager.liveBullets;
        for (int k = 0; k < 12; ++k) effectPass();
        EXPECT_EQ(shotManager.liveBullets, before);
        // Gone when its upper bar passes y 472: 973 frames in all.
        int frames = first("TUIBI")->frame;
        while (first("TUIBI") && frames < 2000) {
            effectPass();
            ++frames;
        }
        EXPECT_EQ(frames, 973);
    }
}

}  // namespace
