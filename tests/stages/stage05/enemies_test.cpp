// Stage type 5's small enemies: their set-up, the gunner's sweep and shots, the laser turret's glide and four
// volleys by lap, the wall crawler's bubbles across the player's lines, and the drops of each.
#include <cmath>
#include <string>
#include <vector>

#include "stage05_fixture.h"

namespace {

// Each test adds one enemy through the fixture, steps it with run and reads the fields and the
// shared bullet, laser and item managers directly. Nothing but the behaviour runs between steps,
// so a rise in a live count within one step is that step's own shot or drop. Tests that loop over
// cases call startQuiet for each case, since the indices they read, such as bullet(0), count from
// an empty field.
class Stage05Enemies : public Stage05Test {
  protected:
    // Runs the enemy's behaviour n times (no contact tests, no removal).
    static void run(int i, int n) {
        for (int k = 0; k < n; ++k) stage05::enemyUpdate(enemy(i));
    }
};

// The numbers come from the first update, not from addEnemy, so tests that lower hp after a set-up
// run rely on the second half here: a later update must not write the full value back.
TEST_F(Stage05Enemies, FirstFrameSetsHitPointsAndRadii) {
    struct Case {
        const char* kind;
        int hp;
        double body, shot;
    };
    const Case cases[] = {{"GUN", 10, 8, 24}, {"LASERMEKA", 30, 16, 48}, {"WALLS", 20, 8, 24}};
    for (const Case& c : cases) {
        startQuiet();
        const int i = addEnemy(c.kind, 100, 100, 0);
        run(i, 1);
        EXPECT_EQ(enemy(i).maxHp, c.hp) << c.kind;
        EXPECT_EQ(enemy(i).hp, c.hp) << c.kind;
        EXPECT_EQ(enemy(i).bodyRadius, c.body) << c.kind;
        EXPECT_EQ(enemy(i).shotRadius, c.shot) << c.kind;
        // Written once: damage taken later stays.
        enemy(i).hp = 3;
        run(i, 1);
        EXPECT_EQ(enemy(i).hp, 3) << c.kind;
    }
}

// Frames are counted after the set-up update, which does not move the gunner: 29 + 60 + 32 = 121
// moving frames account for the whole path. The left gunner ends at x 32 + 58 + 240 + 64 = 394,
// the right one at 416 - 362 = 54, both at y 116 - 128 = -12, above the field.
TEST_F(Stage05Enemies, GunnersSweepAcrossAndBackUpFiringAimedShots) {
    for (int variant : {0, 1}) {
        startQuiet();
        const double x0 = variant == 0 ? 32 : 416;
        const int i = addEnemy("GUN", static_cast<int>(x0), 0, variant);
        run(i, 1);  // set-up
        std::vector<int> shotAt;
        int frames = 0;
        while (!enemy(i).dead && frames < 200) {
            // Read before the update, so a recorded shot carries the count the update started
            // with.
            const int f = enemy(i).stateFrame;
            const int before = shotManager.liveBullets;
            run(i, 1);
            if (shotManager.liveBullets != before) shotAt.push_back(f);
            ++frames;
        }
        EXPECT_EQ(frames, 121);
        ASSERT_EQ(shotAt.size(), 11u);
        EXPECT_EQ(shotAt.front(), 20);
        EXPECT_EQ(shotAt.back(), 70);
        // 29 frames of (2, 4), 60 of (4, 0), 32 of (2, -4), mirrored for the right-hand gunner.
        const double dir = variant == 0 ? 1 : -1;
        EXPECT_EQ(enemy(i).x, x0 + dir * (29 * 2 + 60 * 4 + 32 * 2));
        EXPECT_EQ(enemy(i).y, 29 * 4 - 32 * 4);
        EXPECT_EQ(enemy(i).facing, variant == 0 ? 1 : 2);
        const Bullet& b = bullet(0);
        EXPECT_EQ(b.kind, "GUN");
        EXPECT_EQ(b.speed, 3.5);
        EXPECT_FALSE(b.killOffscreen);
        EXPECT_EQ(itemManager.liveItems, 0);  // it left, it was not shot down
    }
}

// The scatter is checked by replaying the generator: 24 draws are taken, the seed is set again,
// and the drop must use the same draws in the same order. Each item takes its y draw before its x
// draw, so item 0 lies at y 35 + draws[0] and x 85 + draws[1]. Any extra draw before the drop, or
// a swap of the two, breaks the match.
TEST_F(Stage05Enemies, AGunnerShotDownOnItsFirstFrameStillDrops) {
    startQuiet();
    seedRandom(11);
    std::vector<int> draws;
    for (int k = 0; k < 24; ++k) draws.push_back(randomInt(30));
    seedRandom(11);
    const int i = addEnemy("GUN", 100, 50, 0);
    enemy(i).hp = 0;
    enemy(i).started = true;  // already hit before its set-up would have run
    run(i, 1);
    EXPECT_TRUE(enemy(i).dead);
    ASSERT_EQ(itemManager.liveItems, 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(itemManager.items[k].x, 100 - 15 + draws[2 * k + 1]);
        EXPECT_EQ(itemManager.items[k].y, 50 - 15 + draws[2 * k]);
    }
}

// A volley is 3 fans of 18 bullets, or 5 fans of 24 in lap 2, plus a full ring of lasers: 8 x 45
// or 15 x 24 degrees. Only the ends are checked: the first bullet lies on the aim line at the
// lowest speed, and the last fan starts at index 54 - 18 = 36 (lap 2: 120 - 24 = 96), turned by
// lastTurn.
TEST_F(Stage05Enemies, LaserTurretsGlideInFireFourVolleysAndLeave) {
    struct Case {
        bool lap2;
        int bullets, lasers;  // per volley
        double firstSpeed, lastSpeed, lastTurn;
        int laserStep;
    };
    const Case cases[] = {{false, 54, 8, 1.5, 2.5, 15.0, 45}, {true, 120, 15, 1.5, 3.0, 20.0, 24}};
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        playerManager.x = 224;
        playerManager.y = 400;
        const int i = addEnemy("LASERMEKA", 32, 16, 0);
        run(i, 46);  // the glide: 45 moving frames at 45 degrees, then step 3
        EXPECT_EQ(enemy(i).state, 3);
        EXPECT_EQ(shotManager.liveBullets, 0);
        // Taken before the firing update, because the aim is measured from where the turret stands
        // at that moment; it also serves below as the mark for its retreat.
        const double ex = enemy(i).x, ey = enemy(i).y;
        run(i, 1);  // step-3 frame 0 fires
        ASSERT_EQ(shotManager.liveBullets, c.bullets) << c.lap2;
        ASSERT_EQ(shotManager.liveLasers, c.lasers) << c.lap2;
        const double aim = std::atan2(400 - ey, 224 - ex) * kRadToDeg;
        EXPECT_EQ(bullet(0).angle, aim * kDegToRad);
        EXPECT_EQ(bullet(0).speed, c.firstSpeed);
        EXPECT_EQ(bullet(c.bullets - 1).speed, c.lastSpeed);
        const int perFan = c.lap2 ? 24 : 18;
        EXPECT_EQ(bullet(c.bullets - perFan).angle, (aim + c.lastTurn) * kDegToRad);
        const Laser& l = shotManager.laser(c.lasers - 1);
        EXPECT_EQ(l.kind, "STRAIGHT");
        EXPECT_TRUE(l.grazeable);
        EXPECT_EQ(l.segmentCount, 20);
        EXPECT_EQ(l.angle, (static_cast<double>((c.lasers - 1) * c.laserStep) + aim) * kDegToRad);
        // Starts with 0 because the first volley was already fired by the single step above,
        // before this loop begins to watch.
        std::vector<int> volleys{0};
        int frames = 0;
        while (!enemy(i).dead && frames < 1000) {
            const int f = enemy(i).stateFrame;
            const int before = shotManager.liveLasers;
            run(i, 1);
            if (shotManager.liveLasers != before) volleys.push_back(f);
            ++frames;
        }
        EXPECT_EQ(volleys, (std::vector<int>{0, 120, 240, 360}));
        EXPECT_EQ(enemy(i).stateFrame, 422);  // gone on the frame its count passed 420
        EXPECT_LT(enemy(i).x, ex);            // it leaves the way it came
    }
}

// The ring is 60 items at radius 100 in steps of 6 degrees, running from 6 to 360 rather than from
// 0, followed by the connect item at the centre.
TEST_F(Stage05Enemies, ALaserTurretShotDownDropsARingAndAConnectItem) {
    startQuiet();
    const int i = addEnemy("LASERMEKA", 200, 150, 1);
    run(i, 1);
    enemy(i).hp = 0;
    run(i, 1);
    ASSERT_EQ(itemManager.liveItems, 61);
    const double x = enemy(i).x, y = enemy(i).y;
    EXPECT_EQ(itemManager.items[0].x, std::trunc(x + 100 * std::cos(6 * kDegToRad)));
    // Written as the full expression on purpose: the sine of a rounded full turn can fall a hair
    // below zero, and truncation would then give one less than y.
    EXPECT_EQ(itemManager.items[59].y, std::trunc(y + 100 * std::sin(360 * kDegToRad)));
    EXPECT_EQ(itemManager.items[60].kind, ItemConnect);
    EXPECT_EQ(itemManager.items[60].x, std::trunc(x));
}

// Angles follow the screen, where y grows downwards: a player 100 below gives 90 degrees, one 100
// above gives 270.
TEST_F(Stage05Enemies, WallCrawlersDropABubbleAcrossThePlayersLine) {
    struct Case {
        bool lap2;
        double px, py;  // the player relative to the crawler
        double angleDeg;
    };
    const Case cases[] = {
        {false, 0, 100, 90},  {false, 0, -100, 270}, {false, 100, 0, 0},
        {true, -100, 0, 180}, {false, 3, 2, 90},  // on both lines at once: only the vertical line's bubble
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        const int i = addEnemy("WALLS", 200, 200, 0);
        run(i, 1);
        // Placed relative to the crawler only after its set-up update, and again before each step
        // of the loop below, because the crawler keeps walking and would otherwise leave the
        // player's line.
        playerManager.x = enemy(i).x + c.px;
        playerManager.y = enemy(i).y + c.py;
        run(i, 1);
        ASSERT_EQ(shotManager.liveBullets, 1) << c.px << " " << c.py;
        const Bullet& b = bullet(0);
        EXPECT_NEAR(b.angle / kDegToRad, c.angleDeg, 1e-9);
        EXPECT_EQ(b.speedLimit, c.lap2 ? 4.0 : 2.0);
        EXPECT_EQ(b.scaled, c.lap2);
        EXPECT_EQ(b.scale, c.lap2 ? 2.0 : 1.0);
        EXPECT_EQ(b.hitRadius, 15.0);
        // The next bubble no sooner than 60 frames later, however long the player stays on the line.
        int next = 0;
        while (shotManager.liveBullets == 1 && next < 200) {
            playerManager.x = enemy(i).x + c.px;
            playerManager.y = enemy(i).y + c.py;
            run(i, 1);
            ++next;
        }
        EXPECT_EQ(next, 60) << c.px << " " << c.py;
    }
}

TEST_F(Stage05Enemies, WallCrawlersWalkThreeSidesThenGo) {
    for (int variant : {0, 1}) {
        startQuiet();
        // Outside the crawler's whole path on both axes, so the player is never level with it and
        // no bubbles are dropped during the walk.
        playerManager.x = 600;
        playerManager.y = 600;
        const double x0 = variant == 0 ? 0 : 448, y0 = variant == 0 ? 432 : 48;
        const int i = addEnemy("WALLS", static_cast<int>(x0), static_cast<int>(y0), variant);
        run(i, 1);
        int frames = 0;
        while (!enemy(i).dead && frames < 1000) {
            run(i, 1);
            ++frames;
        }
        EXPECT_EQ(frames, 576);
        const double dir = variant == 0 ? 1 : -1;
        // 191 steps across, 192 up (down), 192 back.
        EXPECT_EQ(enemy(i).x, x0 + dir * (191 * 2 - 192 * 2));
        EXPECT_EQ(enemy(i).y, y0 - dir * 192 * 2);
    }
    // Shot down: a 4 x 4 grid of score items.
    startQuiet();
    const int i = addEnemy("WALLS", 200, 200, 0);
    run(i, 1);
    enemy(i).hp = -1;
    run(i, 1);
    ASSERT_EQ(itemManager.liveItems, 16);
    // The grid is centred on 202, not 200, as the crawler has already taken a step of 2. Items
    // fill column by column with y running fastest, 16 apart, so item 1 is below item 0 and item 4
    // opens the next column.
    EXPECT_EQ(itemManager.items[0].x, 202 - 32);
    EXPECT_EQ(itemManager.items[0].y, 200 - 32);
    EXPECT_EQ(itemManager.items[1].y, 200 - 16);
    EXPECT_EQ(itemManager.items[4].x, 202 - 16);
}

}  // namespace
