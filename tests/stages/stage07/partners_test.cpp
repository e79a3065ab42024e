// The partner objects of stage type 7's pair boss and their hand-over with the battle through the boss's work
// values: the puppet that goes down, tells the boss where and restarts its clock, is lifted and revived; the
// shield that cannot break; the sweeper that breaks once and speeds the boss's fans up; the turn from one
// partner into the next; the talk's Valka; the overdrive card's Mirel.
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "stages/area4/fixture.h"

namespace {

class Stage07Partners : public Area4Test {
  protected:
    // A boss in the card of phase `phases` (a spell card running), and a partner of `kind` at (x, y).
    int cardWithPartner(int phases, const char* kind, bool lap2 = false, double x = 224, double y = -184) {
        startQuiet(7, lap2);
        h->registerImages({"PRUNIA", "EVALKADOT", "EMIRELDOT", "BOSSBREAK", "ZAKOBREAKB"});
        bossAt("BOSS", phases, 224, -184);
        bossManager.isSpell = true;
        zakoManager.addZako(static_cast<int>(x), static_cast<int>(y), pictureManager.getHandle("PRUNIA"), 9,
                            1, 0, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    // The partner's entrance: 181 frames, the last of which is its arrival.
    static void arrive(int i) {
        for (int k = 0; k < 181; ++k) runEnemy(enemy(i));
        ASSERT_EQ(enemy(i).state, 3);
        ASSERT_EQ(enemy(i).stateFrame, 0);
    }
    static void runN(int i, int n) {
        for (int k = 0; k < n; ++k) runEnemy(enemy(i));
    }
};

TEST_F(Stage07Partners, PuppetGoesDownTellsTheBossAndIsRevived) {
    struct Case {
        const char* kind;
        bool lap2;
        int threshold;
        int revivalRing;  // bullets of the ring she throws when revived
    };
    const Case cases[] = {
        {"PRUNIA2", false, 3000, 0},
        {"PRUNIA2", true, 3200, 60},
        {"PRUNIAOD", true, 3200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1"));
        const int i = cardWithPartner(c.kind == std::string("PRUNIAOD") ? 99 : 3, c.kind, c.lap2);
        EXPECT_EQ(enemy(i).hp, 0);
        arrive(i);
        EXPECT_EQ(enemy(i).hp, 3500);
        // A move of the small enemies stops one step short of its target.
        EXPECT_NEAR(enemy(i).x, 320.0, 2.0);
        EXPECT_NEAR(enemy(i).y, 136.0, 2.0);
        EXPECT_EQ(countEffects("PRUNIAM"), 1);
        runN(i, 121);
        // Standing: at the player's mirror point through the field's centre.
        playerManager.x = 100.0;
        playerManager.y = 400.0;
        runN(i, 10);
        EXPECT_EQ(enemy(i).x, 348.0);
        EXPECT_EQ(enemy(i).y, 80.0);
        EXPECT_GT(shotManager.liveBullets, 0);

        // At the threshold she stands; one point under it she goes down, once.
        enemy(i).hp = c.threshold;
        runEnemy(enemy(i));
        EXPECT_FALSE(enemy(i).tilted);
        bossManager.phaseFrame = 77;
        enemy(i).hp = c.threshold - 1;
        const double fx = enemy(i).x, fy = enemy(i).y;
        runEnemy(enemy(i));
        EXPECT_TRUE(enemy(i).tilted);
        EXPECT_TRUE(enemy(i).noContact);
        EXPECT_EQ(bossManager.work[0], 1.0);
        EXPECT_EQ(bossManager.work[1], fx);
        EXPECT_EQ(bossManager.work[2], fy);
        EXPECT_EQ(bossManager.phaseFrame, 0);
        EXPECT_EQ(countEffects("BOSSBREAK"), 1);
        bossManager.phaseFrame = 5;
        runEnemy(enemy(i));
        EXPECT_EQ(bossManager.phaseFrame, 5);  // only the first frame down restarts the boss's clock
        EXPECT_EQ(countEffects("BOSSBREAK"), 1);

        // Down: neither moving with the player nor shooting; the rise signal lifts her a pixel a frame.
        const int bullets = shotManager.liveBullets;
        playerManager.x = 300.0;
        runN(i, 10);
        EXPECT_EQ(enemy(i).x, fx);
        EXPECT_EQ(enemy(i).y, fy);
        EXPECT_EQ(shotManager.liveBullets, bullets);
        bossManager.work[3] = 1.0;
        runN(i, 10);
        EXPECT_EQ(enemy(i).y, fy - 10.0);

        // The boss puts its mode back: she revives.
        bossManager.work[0] = 0.0;
        runEnemy(enemy(i));
        EXPECT_FALSE(enemy(i).tilted);
        EXPECT_FALSE(enemy(i).noContact);
        EXPECT_EQ(enemy(i).hp, 3500);
        EXPECT_EQ(enemy(i).stateFrame, 1);
        EXPECT_EQ(countEffects("PRUNIAM"), 2);
        EXPECT_EQ(countEffects("POWERBAN"), 1);
        EXPECT_EQ(shotManager.liveBullets, bullets + c.revivalRing);
    }
}

TEST_F(Stage07Partners, PuppetShotsByKindAndLap) {
    struct Case {
        const char* kind;
        bool lap2;
        int bulletsIn60;  // bullets over her first 60 standing frames (frames 121 to 180)
    };
    const Case cases[] = {
        {"PRUNIA2", false, 10 * 2 + 6 * 4},  // pairs every 6 frames, crosses every 10
        {"PRUNIA2", true, 20 * 2 + 60 * 4},  // pairs every 3 frames, crosses every frame
        {"PRUNIAOD", true, 30 * 8},          // every 2 frames: two pairs and a cross
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1"));
        const int i = cardWithPartner(c.kind == std::string("PRUNIAOD") ? 99 : 3, c.kind, c.lap2);
        arrive(i);
        runN(i, 121);
        EXPECT_EQ(shotManager.liveBullets, 0);
        runN(i, 60);
        EXPECT_EQ(shotManager.liveBullets, c.bulletsIn60);
    }
    // The aimed cross: four bullets spawned 60 pixels out around her, travelling at the aim and its quarter
    // turns in the order 0, 180, 90, 270, from a stop.
    const int i = cardWithPartner(3, "PRUNIA2");
    arrive(i);
    runN(i, 130);
    playerManager.x = 224.0;
    playerManager.y = 400.0;
    shotManager.clear();
    seedRandom(11);
    const int r = randomInt(60);
    seedRandom(11);
    runEnemy(enemy(i));  // frame 130: a cross (multiple of 10), no pair (not of 6)
    ASSERT_EQ(shotManager.liveBullets, 4);
    const Zako& z = enemy(i);
    const double aim = std::atan2(400.0 - z.y, 224.0 - z.x) * kRadToDeg;
    const double turns[] = {0, 180, 90, 270};
    for (int k = 0; k < 4; ++k) {
        const Bullet& b = shotManager.bullet(k);
        EXPECT_NEAR(b.angle, (aim + turns[k]) * kDegToRad, 1e-9) << k;
        const double spawn = (aim - 30.0 + r + turns[k]) * kDegToRad;
        EXPECT_NEAR(b.x, z.x + 60.0 * std::cos(spawn), 1e-9) << k;
        EXPECT_NEAR(b.y, z.y + 60.0 * std::sin(spawn), 1e-9) << k;
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_EQ(b.acceleration, 0.025);
        EXPECT_EQ(b.speedLimit, 3.0);
        EXPECT_EQ(b.colour, 6);
    }
}

TEST_F(Stage07Partners, ShieldTakesValkasShotsAndNeverBreaks) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        const int i = cardWithPartner(5, "PRUNIA1", lap2, 200, 150);
        h->registerSounds({"PROTECT", "BAN"});
        arrive(i);
        EXPECT_EQ(enemy(i).shotRadius, lap2 ? 50.0 : 25.0);
        EXPECT_EQ(countEffects("PRUNIAS"), 1);
        runN(i, 121);
        bossManager.x = 300.7;
        playerManager.x = 150.0;
        playerManager.y = 420.0;
        runEnemy(enemy(i));  // frame 121
        EXPECT_EQ(countEffects("POWERBAN"), 1);
        EXPECT_EQ(enemy(i).x, lap2 ? 150.0 : 300.0);
        EXPECT_EQ(enemy(i).y, lap2 ? 360.0 : 240.0);
        enemy(i).hp = 10;
        runEnemy(enemy(i));
        EXPECT_EQ(enemy(i).hp, 5000);
        const std::vector<std::string> sounds = h->soundsPlayed();
        EXPECT_EQ(sounds.back(), "PROTECT");
        // The card over: in the story she flies off and is gone after 120 frames.
        bossManager.isSpell = false;
        int frames = 0;
        while (!enemy(i).dead && frames < 500) runEnemy(enemy(i)), ++frames;
        EXPECT_EQ(frames, 120);
        EXPECT_LT(enemy(i).y, 0.0);
        EXPECT_EQ(countEffects("BOSSBREAKB"), 0);
    }
    // In practice she explodes at once.
    const int i = cardWithPartner(5, "PRUNIA1");
    statusManager.practice = true;
    arrive(i);
    bossManager.isSpell = false;
    runEnemy(enemy(i));
    EXPECT_TRUE(enemy(i).dead);
    EXPECT_EQ(countEffects("BOSSBREAKB"), 1);
    EXPECT_GT(enemy(i).hp, 0);  // no break effect for her
}

TEST_F(Stage07Partners, OneCardsPartnerBecomesTheNext) {
    // Story: the puppet's card over, she turns into the sweeper where she stood.
    {
        const int i = cardWithPartner(3, "PRUNIA2");
        arrive(i);
        runN(i, 150);
        const int x = static_cast<int>(enemy(i).x), y = static_cast<int>(enemy(i).y);
        bossManager.isSpell = false;
        bossManager.phasesLeft = 2;
        runEnemy(enemy(i));
        EXPECT_TRUE(enemy(i).dead);
        const int s = findEnemy("PRUNIA3");
        ASSERT_GE(s, 0);
        EXPECT_EQ(enemy(s).x, x);
        EXPECT_EQ(enemy(s).y, y);
        EXPECT_EQ(enemy(s).drawMode, 9);
        EXPECT_EQ(countEffects("BOSSBREAKB"), 0);
    }
    // Practice: she explodes instead.
    {
        const int i = cardWithPartner(3, "PRUNIA2");
        statusManager.practice = true;
        arrive(i);
        bossManager.isSpell = false;
        runEnemy(enemy(i));
        EXPECT_EQ(findEnemy("PRUNIA3"), -1);
        EXPECT_EQ(countEffects("BOSSBREAKB"), 1);
        statusManager.practice = false;
    }
    // The sweeper breaks once under 1800, speeds the boss's fans up, and becomes the circler at phase 1.
    {
        const int i = cardWithPartner(2, "PRUNIA3", false, 200, 200);
        bossManager.isSpell = false;
        arrive(i);
        EXPECT_NEAR(enemy(i).x, 64.0, 1.0);
        EXPECT_NEAR(enemy(i).y, 210.0, 1.0);
        runN(i, 200);
        EXPECT_GT(enemy(i).x, 64.0);  // sweeping toward 384
        EXPECT_GT(shotManager.liveBullets, 0);
        enemy(i).hp = 1799;
        runEnemy(enemy(i));
        EXPECT_EQ(enemy(i).work[0], 1.0);
        EXPECT_TRUE(enemy(i).noContact);
        EXPECT_EQ(bossManager.work[0], 1.0);
        const double x = enemy(i).x;
        const int bullets = shotManager.liveBullets;
        runN(i, 100);
        EXPECT_EQ(enemy(i).x, x);  // broken: she neither sweeps nor shoots
        EXPECT_EQ(shotManager.liveBullets, bullets);
        bossManager.phasesLeft = 1;
        runEnemy(enemy(i));
        EXPECT_TRUE(enemy(i).dead);
        EXPECT_GE(findEnemy("PRUNIA4"), 0);
    }
}

TEST_F(Stage07Partners, CirclerFiresTheBossesBeamsWithItsOwnLimit) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        const int i = cardWithPartner(1, "PRUNIA4", lap2, 224, 240);
        arrive(i);
        EXPECT_EQ(enemy(i).work[2], 1.0);
        runN(i, 240);  // frames 0 to 239: circling from 121, a pixel wider each frame
        const double r = std::hypot(enemy(i).x - 224.0, enemy(i).y - 240.0);
        EXPECT_NEAR(r, 118.0, 1e-9);
        runN(i, 240);  // frames 240 to 479: no beams before 480
        EXPECT_EQ(shotManager.liveLasers, 0);
        runEnemy(enemy(i));  // frame 480
        const int lasers = lap2 ? 12 : 8;
        ASSERT_EQ(shotManager.liveLasers, lasers);
        // Fan A turns down (-1) on her first volley, the boss's turns up: the two turn against each other.
        EXPECT_LT(shotManager.laser(0).segments[0].turnRateStep, 0.0);
        EXPECT_GT(shotManager.laser(lasers / 2).segments[0].turnRateStep, 0.0);
        EXPECT_EQ(shotManager.laser(0).segments[0].speedLimit, 8.0);
        EXPECT_EQ(countKind("AULA"), lap2 ? 6 : 0);
        if (lap2) {
            const double base = enemy(i).work[3];
            EXPECT_NEAR(shotManager.bullet(1).angle, (base + 45.0) * kDegToRad, 1e-9);
        }
    }
}

TEST_F(Stage07Partners, ValkaOfTheTalkSwapsPlacesWithTheBoss) {
    startQuiet(7);
    h->registerImages({"PRUNIA", "EVALKADOT"});
    zakoManager.addZako(616, 240, pictureManager.getHandle("PRUNIA"), 9, 1, 0, 0, 0, "VALKA");
    const int i = zakoManager.liveZakos - 1;
    talkManager.talking = true;
    talkManager.talkStep = 1;
    runN(i, 5);
    EXPECT_EQ(enemy(i).x, 616.0);  // waits for the talk's second step
    talkManager.talkStep = 2;
    runN(i, 90);
    const double x = enemy(i).x;
    EXPECT_NEAR(x, 320.0, 4.0);
    EXPECT_NEAR(enemy(i).y, 166.0, 1.0);
    EXPECT_EQ(enemy(i).shotRadius, 0.0);
    runN(i, 30);
    EXPECT_EQ(enemy(i).x, x);
    talkManager.talking = false;
    talkManager.talkStep = 0;
    runEnemy(enemy(i));
    EXPECT_EQ(enemy(i).image, pictureManager.getHandle("EVALKADOT"));
    EXPECT_EQ(enemy(i).x, 128.0);  // Valka's picture flies off from x 128
    int frames = 1;
    while (!enemy(i).dead && frames < 500) runEnemy(enemy(i)), ++frames;
    EXPECT_EQ(frames, 90);
    EXPECT_LT(enemy(i).y, 0.0);
}

TEST_F(Stage07Partners, MirelThrowsSixEchoRingsACycle) {
    const int i = cardWithPartner(99, "MIRELOD", true);
    h->registerSounds({"CONB"});
    arrive(i);
    EXPECT_EQ(enemy(i).shotRadius, 0.0);
    runEnemy(enemy(i));  // frame 0
    EXPECT_EQ(countEffects("POWER"), 1);
    EXPECT_EQ(enemy(i).facing, 3);
    runN(i, 119);
    EXPECT_EQ(shotManager.liveBullets, 0);
    runEnemy(enemy(i));  // frame 120: the first ring, at the aim
    ASSERT_EQ(shotManager.liveBullets, 60);
    EXPECT_EQ(countKind("ECHO"), 60);
    EXPECT_FALSE(shotManager.bullet(0).killOffscreen);
    EXPECT_EQ(shotManager.bullet(0).intParam, 1);
    runN(i, 929);  // frames 121 to 1049, then back to 120
    EXPECT_EQ(shotManager.liveBullets, 6 * 60);
    EXPECT_EQ(enemy(i).stateFrame, 120);
    const double spread = enemy(i).work[1];
    EXPECT_EQ(spread, 6 * 7.5);
}

}  // namespace
