// Stage type 12's small enemies: the set-up of each kind, the first volleys in both laps, the rules by which
// they leave, and their drops (with and without the cancel of the field).
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Stage12Enemies : public Stage12Test {
  protected:
    void SetUp() override {
        Stage12Test::SetUp();
        h->registerImages({"DANGANR", "AURAY", "TYUUDANPI", "WAKUDANPU", "OODAMAPI", "BLASERG", "KOUDANPI",
                           "KNIFEB", "TSUBUDANPU", "FUDAW", "SCOREITEM", "CONECTITEM"});
    }
    // Runs the enemy until the bullet or laser pool grows; the number of the call that did (1 = the first
    // call), or -1.
    static int runToFirstVolley(Zako& z, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            const int before = shotManager.liveBullets + shotManager.liveLasers;
            stage12::enemyUpdate(z);
            if (shotManager.liveBullets + shotManager.liveLasers != before) return n;
        }
        return -1;
    }
    static double aimFrom(double x, double y) {
        return std::atan2(playerManager.y - y, playerManager.x - x) / kDegToRad;
    }
};

TEST_F(Stage12Enemies, FirstCallSetsUpEachKindAndTheAttackBeginsOnTheNext) {
    struct Case {
        const char* kind;
        int hp;
        double body, shot;
        bool entry;
    };
    const Case cases[] = {
        {"RAPID", 10, 8, 48, false},   {"AULA", 120, 16, 48, false},   {"ONMYOU", 20, 8, 24, true},
        {"LASER", 120, 16, 48, false}, {"WALL", 55, 16, 48, false},    {"BLOW", 30, 8, 48, false},
        {"RENSYA", 10, 8, 48, false},  {"WINDER", 120, 16, 48, false}, {"ONMYOUH", 12, 8, 24, true},
    };
    for (const Case& c : cases) {
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, 224, 100));
        stage12::enemyUpdate(z);
        EXPECT_TRUE(z.started) << c.kind;
        EXPECT_EQ(z.hp, c.hp) << c.kind;
        EXPECT_EQ(z.maxHp, c.hp) << c.kind;
        EXPECT_EQ(z.bodyRadius, c.body) << c.kind;
        EXPECT_EQ(z.shotRadius, c.shot) << c.kind;
        EXPECT_EQ(z.state, c.entry ? 0 : 3) << c.kind;
        if (!c.entry) {
            // The set-up call does not move or fire.
            EXPECT_EQ(z.x, 224.0) << c.kind;
            EXPECT_EQ(z.y, 100.0) << c.kind;
            EXPECT_EQ(shotManager.liveBullets + shotManager.liveLasers, 0) << c.kind;
        }
        // The set-up runs once.
        z.hp = 3;
        stage12::enemyUpdate(z);
        EXPECT_EQ(z.hp, 3) << c.kind;
    }
    // The unknown kind is left alone.
    startQuiet();
    Zako& z = enemy(addEnemy("FAIRY", 224, 100));
    stage12::enemyUpdate(z);
    EXPECT_FALSE(z.started);
    EXPECT_EQ(z.y, 100.0);
}

TEST_F(Stage12Enemies, FirstVolleysOfEachKindInBothLaps) {
    struct Case {
        const char* kind;
        int x, y, mirror;
        bool lap2;
        int call;   // the call that fires first
        int added;  // bullets (lasers) of that call
        const char* image;
        double speed;
        double fromAim;  // first bullet's angle minus the aim; NAN: not aimed
        double hit, graze;
    };
    const double n = NAN;
    const Case cases[] = {
        {"RAPID", 224, 100, 0, false, 2, 1, "DANGANR", 4.0, 0.0, 3.0, 4.5},
        {"RAPID", 224, 100, 0, true, 2, 1, "DANGANR", 8.0, 0.0, 3.0, 4.5},
        {"AULA", 224, 100, 0, false, 2, 20, "AURAY", 2.5, n, 5.0, 7.5},
        {"AULA", 224, 100, 0, true, 2, 30, "AURAY", 3.0, n, 5.0, 7.5},
        {"ONMYOU", 224, -48, 0, false, 62, 23, "TYUUDANPI", 2.0, -5.0, 5.0, 7.5},
        {"ONMYOU", 224, -48, 0, true, 62, 33, "OODAMAPI", 3.0, -5.0, 15.0, 22.5},
        {"LASER", 224, 100, 0, false, 2, 8, nullptr, 8.0, n, 3.0, 24.0},
        {"LASER", 224, 100, 0, true, 2, 12, nullptr, 8.0, n, 3.0, 24.0},
        {"WALL", 0, 240, 0, false, 2, 40, "KOUDANPI", 2.0, -20.0, 3.5, 5.25},
        {"WALL", 448, 240, 1, true, 2, 40, "KOUDANPI", 3.0, -20.0, 3.5, 5.25},
        {"RENSYA", 224, 0, 0, false, 23, 1, "TSUBUDANPU", 3.0, 0.0, 3.0, 4.5},
        {"RENSYA", 224, 0, 0, true, 23, 1, "TSUBUDANPU", 3.5, 0.0, 3.0, 4.5},
        {"WINDER", 224, -16, 0, false, 2, 2, "TYUUDANPI", 4.0, n, 5.0, 7.5},
        {"WINDER", 224, -16, 0, true, 2, 2, "OODAMAPI", 4.0, n, 15.0, 22.5},
        {"ONMYOUH", 16, 16, 0, false, 63, 20, "FUDAW", 1.0, -15.0, 3.0, 4.5},
        {"ONMYOUH", 432, 16, 1, true, 63, 40, "FUDAW", 1.0, -17.5, 3.0, 4.5},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        Zako& z = enemy(addEnemy(c.kind, c.x, c.y, c.mirror));
        double ex = 0, ey = 0;
        int call = 0;
        for (call = 1; call <= 400; ++call) {
            ex = z.x;
            ey = z.y;
            const int had = shotManager.liveBullets + shotManager.liveLasers;
            stage12::enemyUpdate(z);
            if (shotManager.liveBullets + shotManager.liveLasers != had) break;
        }
        const std::string what = std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1");
        EXPECT_EQ(call, c.call) << what;
        if (!c.image) {
            ASSERT_EQ(shotManager.liveLasers, c.added) << what;
            const Laser& l = shotManager.laser(0);
            EXPECT_EQ(l.kind, "STRAIGHT") << what;
            EXPECT_EQ(l.segmentCount, 10) << what;
            EXPECT_TRUE(l.stacked) << what;
            EXPECT_TRUE(l.grazeable) << what;
            EXPECT_EQ(l.segments[0].speed, c.speed) << what;
            EXPECT_EQ(l.segments[0].hitRadius, c.hit) << what;
            EXPECT_EQ(l.segments[0].grazeRadius, c.graze) << what;
            // Spread round the full circle from work[0], the set-up's draw.
            const double step = degrees(shotManager.laser(1).angle - l.angle);
            EXPECT_NEAR(step, c.lap2 ? 30.0 : 45.0, 1e-6) << what;
            EXPECT_NEAR(degrees(l.angle), z.work[0], 1e-6) << what;
            continue;
        }
        ASSERT_EQ(shotManager.liveBullets, c.added) << what;
        const Bullet& b = shotManager.bullet(0);
        EXPECT_EQ(b.image, pictureManager.getHandle(c.image)) << what;
        EXPECT_EQ(b.speed, c.speed) << what;
        EXPECT_EQ(b.hitRadius, c.hit) << what;
        EXPECT_EQ(b.grazeRadius, c.graze) << what;
        EXPECT_EQ(b.x, ex) << what;  // from where the enemy stood when it fired
        EXPECT_EQ(b.y, ey) << what;
        if (!std::isnan(c.fromAim)) {
            EXPECT_NEAR(degrees(b.angle) - aimFrom(ex, ey), c.fromAim, 1e-6) << what;
        }
    }
}

TEST_F(Stage12Enemies, VolleysAndRingsKeepTheirShapes) {
    // AULA: two rings of "AULA" bullets, the second half a step on and slower; each volley turns 10 more.
    startQuiet();
    Zako& aura = enemy(addEnemy("AULA", 224, 100));
    stage12::enemyUpdate(aura);
    const double base = aura.work[0];
    stage12::enemyUpdate(aura);
    std::vector<Bullet> ring = bulletsOf("AULA");
    ASSERT_EQ(ring.size(), 20u);
    EXPECT_NEAR(degrees(ring[0].angle), base, 1e-9);
    EXPECT_NEAR(degrees(ring[1].angle), base + 36.0, 1e-9);
    EXPECT_NEAR(degrees(ring[10].angle), base + 18.0, 1e-9);
    EXPECT_EQ(ring[10].speed, 1.5);
    EXPECT_EQ(ring[0].fadeFrames, 10.0);
    EXPECT_TRUE(ring[0].spinSprite);
    for (int i = 0; i < 30; ++i) stage12::enemyUpdate(aura);
    ring = bulletsOf("AULA");
    ASSERT_EQ(ring.size(), 40u);
    EXPECT_NEAR(degrees(ring[20].angle), base + 10.0, 1e-9);
    EXPECT_EQ(aura.y, 100.0 + 1.5 * 31);

    // WINDER: two streams turning apart, 3 degrees a volley every 5 frames.
    startQuiet();
    Zako& w = enemy(addEnemy("WINDER", 224, -16));
    for (int i = 0; i < 7; ++i) stage12::enemyUpdate(w);
    std::vector<Bullet> pair = bulletsOf();
    ASSERT_EQ(pair.size(), 4u);
    EXPECT_NEAR(degrees(pair[2].angle), 273.0, 1e-9);
    EXPECT_NEAR(degrees(pair[3].angle), 267.0, 1e-9);
    EXPECT_EQ(pair[0].fadeFrames, 2.0);

    // RENSYA: its interval shortens by one a shot from 21 frames down to every second frame.
    startQuiet();
    Zako& r = enemy(addEnemy("RENSYA", 224, 0));
    std::vector<int> shots;
    for (int call = 1; call <= 400; ++call) {
        const int had = shotManager.liveBullets;
        stage12::enemyUpdate(r);
        if (shotManager.liveBullets != had) shots.push_back(call);
    }
    ASSERT_GT(shots.size(), 25u);
    EXPECT_EQ(shots[0], 23);
    EXPECT_EQ(shots[1] - shots[0], 20);
    EXPECT_EQ(shots[2] - shots[1], 19);
    EXPECT_EQ(shots[shots.size() - 1] - shots[shots.size() - 2], 2);
    EXPECT_EQ(r.work[0], 1.0);
}

TEST_F(Stage12Enemies, RapidHomesForSixtyFramesThenFliesStraightAndLeavesOnItsFrame180) {
    startQuiet();
    Zako& z = enemy(addEnemy("RAPID", 224, 40));
    stage12::enemyUpdate(z);  // set-up
    stage12::enemyUpdate(z);
    EXPECT_NEAR(z.y, 45.0, 1e-9);  // 5 pixels straight at the player below
    for (int i = 1; i < 60; ++i) stage12::enemyUpdate(z);
    playerManager.x = 400.0;  // too late: the heading is fixed after 60 frames
    const double heading = z.work[0];
    stage12::enemyUpdate(z);
    EXPECT_EQ(z.work[0], heading);
    // Keep it inside the field: it still goes at its frame 180 (its 181st call), without a drop.
    int calls = 62;
    while (!z.dead && calls < 400) {
        z.y = 200.0;
        stage12::enemyUpdate(z);
        ++calls;
    }
    EXPECT_EQ(z.stateFrame, 180);
    EXPECT_EQ(calls, 181);
    EXPECT_GT(z.hp, 0);
    EXPECT_EQ(itemManager.liveItems, 0);
}

TEST_F(Stage12Enemies, EachKindLeavesByItsOwnRule) {
    struct Case {
        const char* kind;
        int x, y, mirror;
        double px, py;  // placed here after the set-up to be on the point of leaving
        bool leaves;
    };
    const Case cases[] = {
        {"RAPID", 224, 100, 0, 224, 490, true}, {"AULA", 224, 100, 0, 224, 479, true},
        {"AULA", 224, 100, 0, 224, 478, false}, {"WALL", 0, 240, 0, 447, 240, true},
        {"WALL", 0, 240, 0, 445, 240, false},   {"WALL", 448, 240, 1, 1, 240, true},
        {"WALL", 448, 240, 1, 3, 240, false},   {"RENSYA", 224, 0, 0, 224, 479, true},
        {"WINDER", 224, 0, 0, 224, 479, true},  {"LASER", 224, 0, 0, 224, 479, true},
        {"BLOW", 64, 480, 0, 64, 1, true},      {"BLOW", 64, 480, 0, 64, 2, false},
    };
    for (const Case& c : cases) {
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, c.x, c.y, c.mirror));
        stage12::enemyUpdate(z);
        z.x = c.px;
        z.y = c.py;
        stage12::enemyUpdate(z);
        const std::string what =
            std::string(c.kind) + " " + std::to_string(c.px) + "," + std::to_string(c.py);
        EXPECT_EQ(z.dead, c.leaves) << what;
        EXPECT_EQ(itemManager.liveItems, 0) << what;  // leaving drops nothing
    }
    // The orbs come in from above the field: only the attack leaves upwards.
    for (const char* kind : {"ONMYOU", "ONMYOUH"}) {
        startQuiet();
        Zako& z = enemy(addEnemy(kind, 16, -4));
        stage12::enemyUpdate(z);
        EXPECT_FALSE(z.dead) << kind;
        int calls = 1;
        while (z.state == 0 && calls < 100) {
            stage12::enemyUpdate(z);
            ++calls;
        }
        EXPECT_EQ(calls, 61) << kind;
        z.y = 0.5;
        for (int i = 0; i < 300 && !z.dead; ++i) stage12::enemyUpdate(z);
        EXPECT_TRUE(z.dead) << kind;
        EXPECT_LT(z.y, 0.0) << kind;
    }
}

TEST_F(Stage12Enemies, BlowFiresOnlyAboveTheLineAndSweepsInVolleys) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        Zako& z = enemy(addEnemy("BLOW", 64, 480));
        stage12::enemyUpdate(z);
        double yBefore = z.y;
        int call = 1;
        while (shotManager.liveBullets == 0 && call < 400) {
            yBefore = z.y;
            stage12::enemyUpdate(z);
            ++call;
        }
        EXPECT_LT(yBefore, 300.0) << lap2;
        EXPECT_GE(yBefore + 1.75, 300.0) << lap2;
        // A sweep: lap 1 from the aim - 90 every second frame by 15, lap 2 from the aim - 45 every frame by
        // 10; a new sweep after 32 (16) frames.
        const double aim = z.work[1];
        for (int i = 0; i < (lap2 ? 16 : 32); ++i) stage12::enemyUpdate(z);
        const std::vector<Bullet> knives = bulletsOf();
        ASSERT_EQ(knives.size(), 17u) << lap2;
        EXPECT_NEAR(degrees(knives[0].angle), aim + (lap2 ? -45.0 : -90.0), 1e-9);
        EXPECT_NEAR(degrees(knives[1].angle), aim + (lap2 ? -35.0 : -75.0), 1e-9);
        EXPECT_EQ(z.stateFrame, 1);
    }
    // Once it is above the line y 76 it drifts sideways, to the left with the mirror flag.
    startQuiet();
    Zako& left = enemy(addEnemy("BLOW", 200, 80, 1));
    stage12::enemyUpdate(left);
    for (int i = 0; i < 10; ++i) stage12::enemyUpdate(left);
    EXPECT_LT(left.x, 200.0);
}

TEST_F(Stage12Enemies, DropsScoreItemsOrConnectItemsAndSomeCancelTheField) {
    struct Case {
        const char* kind;
        int scoreItems;
        bool connect;
        bool cancels;
    };
    const Case cases[] = {
        {"RAPID", 10, false, false},  {"AULA", 0, true, true},    {"ONMYOU", 10, false, false},
        {"LASER", 0, true, true},     {"WALL", 0, true, true},    {"BLOW", 0, true, false},
        {"RENSYA", 10, false, false}, {"WINDER", 0, true, false}, {"ONMYOUH", 15, false, false},
    };
    for (const Case& c : cases) {
        startQuiet();
        Zako& z = enemy(addEnemy(c.kind, 200, 100));
        stage12::enemyUpdate(z);  // the set-up runs even on the frame it dies
        shotManager.clear();
        BulletParams p;
        p.x = 300.0;
        p.y = 300.0;
        shotManager.addBullet(p);
        z.hp = 0;
        seedRandom(99);
        stage12::enemyUpdate(z);
        const std::string what = c.kind;
        EXPECT_TRUE(z.dead) << what;
        int score = 0, connect = 0, cancelled = 0;
        std::vector<std::pair<int, int>> at;
        for (int i = 0; i < itemManager.liveItems; ++i) {
            const Item& it = itemManager.items[i];
            if (it.kind == ItemScore && it.image == pictureManager.getHandle("SCOREITEM")) {
                ++score;
                at.push_back({static_cast<int>(it.x), static_cast<int>(it.y)});
            } else if (it.kind == ItemConnect && it.image == pictureManager.getHandle("CONECTITEM")) {
                ++connect;
                EXPECT_EQ(it.x, z.x) << what;
            } else {
                ++cancelled;  // items of the cancelled bullets
            }
        }
        EXPECT_EQ(score, c.scoreItems) << what;
        EXPECT_EQ(connect, c.connect ? 1 : 0) << what;
        EXPECT_EQ(cancelled > 0, c.cancels) << what;
        bool stillThere = false;
        for (const Bullet& b : bulletsOf()) stillThere |= b.x == 300.0 && b.y == 300.0;
        EXPECT_EQ(stillThere, !c.cancels) << what;
        if (c.cancels) {
            EXPECT_EQ(shotManager.liveBullets, 0) << what;
        }
        if (c.scoreItems > 0) {
            // Within 15 pixels of the enemy, the y offset drawn before the x offset.
            seedRandom(99);
            for (int i = 0; i < c.scoreItems; ++i) {
                const int r2 = randomInt(30);
                const int r1 = randomInt(30);
                EXPECT_EQ(at[i].first, static_cast<int>(z.x + r1 - 15)) << what << " " << i;
                EXPECT_EQ(at[i].second, static_cast<int>(z.y + r2 - 15)) << what << " " << i;
            }
        }
    }
}

}  // namespace
