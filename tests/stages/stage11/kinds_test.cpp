// Stage type 11's enemies, bullet kinds and the snaking laser at the numbers their rules give: the sword
// lines, the ring burster's clear, the merging rings, the warps, the hops, the saws on their tracks, the
// colour bullets that a band of their own colour detonates, the press that bakes bullets, and the laser's
// break-up.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "stages/stage11/fixture.h"

namespace {

using Stage11Kinds = Stage11Test;

TEST_F(Stage11Kinds, EnemiesSetUpWithTheirHitPointsAndRadii) {
    struct Case {
        const char* kind;
        int hp;
        double body, shot;
    };
    const Case cases[] = {{"ROUND", 200, 16, 48},   {"LITTLE", 5, 8, 24}, {"GATTAI", 5, 8, 24},
                          {"MAKERING", 40, 16, 48}, {"LASER", 10, 8, 24}, {"LUNESSA", 5000, 0, 0}};
    startQuiet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        zakoManager.clear();
        Zako& z = enemy(addEnemy(c.kind, 100, 100, 0));
        stage11::enemyUpdate(z);
        EXPECT_EQ(z.hp, c.hp);
        EXPECT_EQ(z.maxHp, c.hp);
        EXPECT_EQ(z.bodyRadius, c.body);
        EXPECT_EQ(z.shotRadius, c.shot);
    }
}

TEST_F(Stage11Kinds, SwordLinesFireThreeTimesInLap1AndFiveInLap2) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        startQuiet(lap2);
        Zako& z = enemy(addEnemy("LITTLE", 0, 100, 0));
        runEnemy(z, 31);  // the entry move: 31 calls, then the program from stateFrame 0
        ASSERT_EQ(z.state, 3);
        int volleys = 0;
        for (int t = 0; t <= 151 && !z.dead; ++t) {
            const int before = shotManager.liveBullets;
            stage11::enemyUpdate(z);
            if (shotManager.liveBullets > before) {
                ++volleys;
                EXPECT_EQ(shotManager.liveBullets - before, 30);
                EXPECT_EQ(t % (lap2 ? 30 : 60), 0) << t;
            }
        }
        EXPECT_EQ(volleys, lap2 ? 5 : 3);
        EXPECT_TRUE(z.dead);  // gone once its stateFrame passed 150
        // The line: the fastest bullet last, every one aimed alike.
        const Bullet& first = bullet(0);
        const Bullet& last = bullet(29);
        EXPECT_EQ(first.speedLimit, 0.5);
        EXPECT_EQ(last.speedLimit, lap2 ? 0.5 + 0.25 * 29 : 0.5 + 0.125 * 29);
        EXPECT_EQ(first.angle, last.angle);
        EXPECT_EQ(first.image, pictureManager.getHandle(lap2 ? "SWORDR" : "SWORDY"));
        shotManager.clear();
    }
}

TEST_F(Stage11Kinds, RingBursterShotDownClearsTheFieldBeforeItsConnectItems) {
    startQuiet();
    Zako& z = enemy(addEnemy("ROUND", 128, -16, 0));
    runEnemy(z, 62 + 31);  // entry, then stateFrame 30
    ASSERT_EQ(shotManager.liveBullets, 360);
    z.hp = 0;
    stage11::enemyUpdate(z);
    EXPECT_TRUE(z.dead);
    EXPECT_EQ(shotManager.liveBullets, 0);
    ASSERT_EQ(itemManager.liveItems, 362);
    const Item& a = itemManager.items[360];
    const Item& b = itemManager.items[361];
    EXPECT_EQ(a.kind, ItemConnect);
    EXPECT_EQ(b.kind, ItemConnect);
    EXPECT_EQ(static_cast<int>(b.x - a.x), 128);
}

TEST_F(Stage11Kinds, RingMakerCarrierFiresOnlyInsideTheFieldLimits) {
    startQuiet();
    Zako& z = enemy(addEnemy("MAKERING", 0, 240, 0));
    int fired = 0;
    for (int t = 0; t < 40 && !z.dead; ++t) {
        const int before = shotManager.liveBullets;
        stage11::enemyUpdate(z);
        if (shotManager.liveBullets > before) {
            ++fired;
            EXPECT_GT(z.x, 32.0);
        }
    }
    // From x 0 it passes x 32 on its 17th step; its first shot waits for stateFrame 30.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(bullet(0).kind, "MAKERING");
    Zako& low = enemy(addEnemy("MAKERING", 200, 420, 1));
    const int before = shotManager.liveBullets;
    runEnemy(low, 100);
    EXPECT_EQ(shotManager.liveBullets, before);  // below y 416: moving, never firing
    EXPECT_LT(low.x, 200.0);
}

TEST_F(Stage11Kinds, LaserCarrierFansAlternateTheirCurveInLap2) {
    startQuiet(true);
    Zako& z = enemy(addEnemy("LASER", 0, 0, 0));
    stage11::enemyUpdate(z);
    int fans = 0;
    double turns[3] = {};
    for (int t = 0; t <= 150 && !z.dead; ++t) {
        const int before = shotManager.liveLasers;
        stage11::enemyUpdate(z);
        if (shotManager.liveLasers > before) {
            EXPECT_EQ(shotManager.liveLasers - before, 4);
            turns[fans++] = shotManager.lasers[before].segments.front().turnRateStep;
        }
    }
    ASSERT_EQ(fans, 3);  // stateFrames 45, 90, 135 (0 is above y 16)
    EXPECT_GT(turns[0], 0.0);
    EXPECT_LT(turns[1], 0.0);
    EXPECT_GT(turns[2], 0.0);
    EXPECT_EQ(shotManager.lasers[0].kind, "CHANGE");
    EXPECT_EQ(shotManager.lasers[0].segmentCount, 30);
}

TEST_F(Stage11Kinds, SnakingLaserBreaksUpOnItsSixtiethUpdate) {
    startQuiet();
    shotManager.addLaserFan({.image = 0,
                             .colour = 5,
                             .segmentCount = 40,
                             .count = 1,
                             .headX = 100,
                             .headY = 100,
                             .speed = 4.0,
                             .angle = 30.0,
                             .turnRateLimit = 3.0,
                             .turnRateStep = 1.5,
                             .kind = "CHANGE"});
    Laser& l = shotManager.lasers[0];
    for (int i = 0; i < 59; ++i) stage11::laserUpdate(l);
    EXPECT_FALSE(l.dead);
    EXPECT_EQ(shotManager.liveBullets, 0);
    // The turn test comes first: 0, 1.5, 3 degrees pass it, so the head turned 4.5 degrees in all.
    EXPECT_NEAR(l.segments.front().turnRate * kRadToDeg, 4.5, 1e-6);
    const double hx = l.segments.front().x, hy = l.segments.front().y;
    stage11::laserUpdate(l);
    EXPECT_TRUE(l.dead);
    ASSERT_EQ(shotManager.liveBullets, 8);  // segments 0, 5, ..., 35
    for (int i = 0; i < 8; ++i) {
        const Bullet& b = bullet(i);
        EXPECT_EQ(b.speed, 0.0);
        EXPECT_EQ(b.speedLimit, 1.5);
        EXPECT_NEAR(b.angle, (30.0 + 90.0 * i) * kDegToRad, 1e-6) << i;
        EXPECT_EQ(b.image, pictureManager.getHandle("KOUDANB"));
    }
    EXPECT_NEAR(bullet(0).x, hx + std::cos(l.segments.front().angle) * 4.0, 4.0);
    EXPECT_NEAR(bullet(0).y, hy, 8.0);
}

TEST_F(Stage11Kinds, MergingBulletsMeetIntoLargerOnes) {
    startQuiet();
    const int small = pictureManager.getHandle("SYOUDANG");
    const auto green = [&](double x, double y, double angle) {
        return addBullet(
            {.image = small, .intParam = 99, .x = x, .y = y, .speed = 0.0, .angle = angle, .kind = "GATTAI"});
    };
    green(100, 100, 0);
    green(90, 95, 90);  // 11.2 pixels away: closer than 12
    stage11::bulletUpdate(bullet(0));
    // The new bullet lies half the absolute distance to the lower right, heading the plain mean angle.
    ASSERT_EQ(shotManager.liveBullets, 3);
    EXPECT_TRUE(bullet(0).dead);
    EXPECT_TRUE(bullet(1).dead);
    const Bullet& mid = bullet(2);
    EXPECT_EQ(mid.kind, "GATTAI");
    EXPECT_EQ(mid.image, pictureManager.getHandle("TYUUDANG"));
    EXPECT_EQ(mid.x, 105.0);
    EXPECT_EQ(mid.y, 102.5);
    EXPECT_NEAR(mid.angle, 45.0 * kDegToRad, 1e-6);
    EXPECT_EQ(mid.intParam, 99);

    // Two mid-size ones make a large plain bullet; a small one beside a mid-size one does not merge.
    shotManager.clear();
    addBullet(
        {.image = pictureManager.getHandle("TYUUDANG"), .intParam = 99, .x = 50, .y = 50, .kind = "GATTAI"});
    addBullet(
        {.image = pictureManager.getHandle("TYUUDANG"), .intParam = 99, .x = 55, .y = 50, .kind = "GATTAI"});
    green(52, 52, 0);
    stage11::bulletUpdate(bullet(2));  // small: its neighbours are mid-size, no merge
    EXPECT_FALSE(bullet(2).dead);
    stage11::bulletUpdate(bullet(0));
    ASSERT_EQ(shotManager.liveBullets, 4);
    EXPECT_EQ(bullet(3).kind, "NORMAL");
    EXPECT_EQ(bullet(3).image, pictureManager.getHandle("OODAMAG"));
    EXPECT_EQ(bullet(3).hitRadius, 15.0);
}

// The partner that an update pass finds through its grid is the one the walk of the whole pool finds, pass
// after pass: crowded rings that merge in chains (a bullet marked dead still merges in its own step; the
// mid-size bullets merge in the pass that made them), bullets that cross cells, leave the screen or stand at
// no number, and a partner that another kind moves, which sends the search back to the walk.
TEST_F(Stage11Kinds, MergeGridChoosesThePartnerTheWalkChooses) {
    using Record = std::tuple<int, std::uint64_t, std::uint64_t, int, bool>;
    const auto play = [&](bool grid, bool strayPartner) {
        startQuiet(true);
        stage11::useMergeGrid(grid);
        const int small = pictureManager.getHandle("SYOUDANG");
        const int mid = pictureManager.getHandle("TYUUDANG");
        std::uint32_t seed = 12345;
        const auto draw = [&](std::uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double>((seed >> 8) % n);
        };
        for (int ring = 0; ring < 40; ++ring) {
            const double cx = draw(800) - 80.0, cy = draw(640) - 80.0;
            for (int k = 0; k < 12; ++k) {
                const double x = cx + draw(40) - 20.0, y = cy + draw(40) - 20.0;
                addBullet({.image = k % 3 == 0 ? mid : small,
                           .intParam = 99,
                           .killOffscreen = ring % 4 == 0,
                           .x = x,
                           .y = y,
                           .speed = draw(30) / 10.0,
                           .angle = draw(360),
                           .kind = "GATTAI"});
            }
            if (ring == 30) addBullet({.image = small, .intParam = 99, .x = std::nan(""), .kind = "GATTAI"});
            if (ring == 20 && strayPartner)
                addBullet({.image = small, .intParam = 99, .x = cx, .y = cy, .speed = 1.0, .kind = "NORMAL"});
        }
        std::vector<std::vector<Record>> passes;
        for (int f = 0; f < 40; ++f) {
            shotManager.updateBullets();
            std::vector<Record>& pass = passes.emplace_back();
            for (const Bullet& b : shotManager.bullets)
                pass.emplace_back(b.id, std::bit_cast<std::uint64_t>(b.x), std::bit_cast<std::uint64_t>(b.y),
                                  b.image, b.dead);
        }
        stage11::useMergeGrid(true);
        return passes;
    };
    const auto filed = play(true, false);
    EXPECT_EQ(filed, play(false, false));
    EXPECT_EQ(play(true, true), play(false, true));
    // The rings did merge, into mid-size and large bullets, and some merged in chains within one pass.
    ASSERT_FALSE(filed.empty());
    const int large = pictureManager.getHandle("OODAMAG");
    const auto& last = filed.back();
    EXPECT_TRUE(
        std::any_of(last.begin(), last.end(), [&](const Record& r) { return std::get<3>(r) == large; }));
    EXPECT_LT(filed.front().size(), 40u * 12u);
}

TEST_F(Stage11Kinds, WarpsJumpSixTimesInTheShortCycleAndTwentyFourInTheLong) {
    startQuiet();
    const int s = addBullet({.x = 200, .y = 200, .angle = 0.0, .angularVelocity = 6.0, .kind = "WARPS"});
    const int l = addBullet({.x = 200, .y = 200, .angle = 0.0, .angularVelocity = 6.0, .kind = "WARPL"});
    int shortJumps = 0, longJumps = 0;
    for (int i = 0; i < 181; ++i) {
        const double sx = bullet(s).x, lx = bullet(l).x;
        stage11::bulletUpdate(bullet(s));
        stage11::bulletUpdate(bullet(l));
        shortJumps += bullet(s).x != sx;
        longJumps += bullet(l).x != lx;
    }
    EXPECT_EQ(shortJumps, 18);  // three cycles of six (the first call leaves age 3)
    EXPECT_EQ(longJumps, 24);
    EXPECT_EQ(bullet(s).work[1], 15.0);
}

TEST_F(Stage11Kinds, HoppingRabbitStaysOnItsLineBetweenHops) {
    startQuiet();
    const int i = addBullet({.intParam = 1, .x = 0, .y = 200, .speed = 0.5, .angle = 0.0, .kind = "JUMP"});
    Bullet& b = bullet(i);
    stage11::bulletUpdate(b);
    EXPECT_EQ(b.angle, 135.0);  // only the sprite turns
    EXPECT_EQ(b.work[2], 0.0);
    for (int k = 2; k < 15; ++k) stage11::bulletUpdate(b);
    // At age 15 the hop's top: 60 pixels above the line (sin of 90 degrees in single precision).
    stage11::bulletUpdate(b);
    EXPECT_NEAR(b.y, 140.0, 1e-5);
    while (b.frame != 0) stage11::bulletUpdate(b);
    EXPECT_EQ(b.speed, 0.75);
    EXPECT_NEAR(b.work[3], 48.0, 1e-12);
    stage11::bulletUpdate(b);
    EXPECT_EQ(b.y, 200.0);  // age 0: on the line
}

TEST_F(Stage11Kinds, SawsRunTheirTracks) {
    startQuiet();
    // The band saw: right along the top to x 400, then down (clockwise) while the band bobs.
    const int band = addBullet({.x = 224, .y = 100, .speed = 3.0, .kind = "SAW1"});
    for (int i = 0; i < 59; ++i) stage11::bulletUpdate(bullet(band));
    EXPECT_EQ(bullet(band).x, 400.0);
    EXPECT_EQ(bullet(band).work[0], 0.0);
    EXPECT_EQ(bullet(band).work[1], 1.0);
    EXPECT_NEAR(bullet(band).work[7], std::sin(59 * 0.5 * kDegToRad) * 100, 1e-9);
    // The centre saw starts straight above the field's centre.
    const int centre = addBullet({.x = 224, .y = 240, .speed = 1.0, .kind = "SAW4"});
    stage11::bulletUpdate(bullet(centre));
    EXPECT_NEAR(bullet(centre).x, 224 + 112 * std::cos(271 * kDegToRad), 1e-9);
    EXPECT_NEAR(bullet(centre).y, 240 + 112 * std::sin(271 * kDegToRad), 1e-9);
    // The track saw turns after a leg of intParam pixels along either axis.
    const int sq = addBullet({.intParam = 10,
                              .x = 32,
                              .y = 48,
                              .speed = 2.0,
                              .angle = 0.0,
                              .angularVelocity = 90.0,
                              .kind = "SAW3"});
    for (int i = 0; i < 6; ++i) stage11::bulletUpdate(bullet(sq));
    EXPECT_NEAR(bullet(sq).x, 42.0, 1e-6);
    EXPECT_NEAR(bullet(sq).y, 50.0, 1e-9);  // the sixth step went down
    // The giant saw leaves after 800 frames.
    const int giant = addBullet({.x = 224, .y = 500, .speed = 0.0, .kind = "BIGSAW"});
    for (int i = 0; i < 800; ++i) stage11::bulletUpdate(bullet(giant));
    EXPECT_FALSE(bullet(giant).dead);
    stage11::bulletUpdate(bullet(giant));
    EXPECT_TRUE(bullet(giant).dead);
}

TEST_F(Stage11Kinds, ColourBulletsDetonateOnlyInABandOfTheirColour) {
    startQuiet();
    effectManager.addEffect(0, 1, 0, 32.0, 100.0, "COLORFULT", 1.0);  // a blue horizontal band, y 100..164
    const int red = addBullet({.intParam = 0, .x = 200, .y = 130, .kind = "COLOR"});
    const int blue = addBullet({.intParam = 1, .x = 200, .y = 130, .kind = "COLOR"});
    const int edge = addBullet({.intParam = 1, .x = 200, .y = 100, .kind = "COLOR"});  // on the edge: outside
    bulletPass();
    EXPECT_FALSE(bullet(red).dead);
    EXPECT_TRUE(bullet(blue).dead);
    EXPECT_FALSE(bullet(edge).dead);
    ASSERT_EQ(countKind("BOMB"), 1);
    Bullet& blast = bullet(shotManager.liveBullets - 1);
    EXPECT_EQ(blast.image, pictureManager.getHandle("KAKUB"));
    EXPECT_EQ(blast.hitRadius, 70.0);
    EXPECT_EQ(blast.scale, 0.0);
    // The blast swells for 14 frames to 0.63, holds, shrinks, and is gone at age 60.
    for (int i = 0; i < 30; ++i) stage11::bulletUpdate(blast);
    EXPECT_NEAR(blast.scale, 0.63, 1e-9);
    for (int i = 30; i < 58; ++i) stage11::bulletUpdate(blast);
    EXPECT_FALSE(blast.dead);
    stage11::bulletUpdate(blast);
    EXPECT_TRUE(blast.dead);
    EXPECT_NEAR(blast.scale, 0.0, 1e-9);
    // While the player bombs no band detonates anything.
    playerManager.bombing = true;
    const int kept = addBullet({.intParam = 1, .x = 200, .y = 130, .kind = "COLOR"});
    stage11::bulletUpdate(bullet(kept));
    EXPECT_FALSE(bullet(kept).dead);
    playerManager.bombing = false;
}

TEST_F(Stage11Kinds, PressBakesBulletsOnlyInItsHotFrames) {
    startQuiet();
    effectManager.addEffect(0, 7, 0, 224.0, 240.0, "HOTPRESS", 0.0);
    Effect& press = effectManager.records().back();
    const int inside = addBullet({.x = 300, .y = 300, .speed = 1.0, .angle = 90.0, .kind = "MELT"});
    const int outside = addBullet({.x = 314, .y = 300, .speed = 1.0, .angle = 90.0, .kind = "MELT"});
    press.frame = 165;
    bulletPass();
    EXPECT_EQ(bullet(inside).work[0], 0.0);
    press.frame = 166;
    bulletPass();
    EXPECT_EQ(bullet(inside).work[0], 1.0);
    EXPECT_TRUE(bullet(inside).uncancellable);
    EXPECT_EQ(bullet(inside).speed, 0.0);
    EXPECT_EQ(bullet(inside).image, pictureManager.getHandle("SYOUDANR"));
    EXPECT_EQ(bullet(outside).work[0], 0.0);  // x 314 is past ex + 90
    const double y = bullet(inside).y;
    bulletPass();
    EXPECT_EQ(bullet(inside).y, y);  // baked in place
}

}  // namespace
