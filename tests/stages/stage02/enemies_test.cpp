// The small enemies of stage type 2: hit points, how many bullets each fires over its whole program in each
// lap (which pins down its volley timing), its first volley, its drops, and the "MKUNAI" field cancel.
#include <cmath>

#include "core/gameplay.h"
#include "core/item.h"
#include "stages/stage02/fixture.h"

namespace {

class Stage02EnemyTest : public Stage02Test {
  protected:
    void SetUp() override {
        Stage02Test::SetUp();
        keepShipUntouchable();
    }
    // A play parked on a timeline wait, with one enemy of `kind` at (x, y).
    void lone(bool lap2, const char* kind, int x, int y, int variant = 0, int param2 = 0) {
        restartHarness();
        keepShipUntouchable();
        start(lap2);
        stageManager.stageFrame = 1962;  // waits for a boss that never comes
        stageManager.hold = true;
        zakoManager.addZako(x, y, 0, 1, BreakYellow, variant, param2, 0, kind);
    }
};

}  // namespace

TEST_F(Stage02EnemyTest, BulletsFiredOverTheWholeProgram) {
    struct Case {
        const char* kind;
        bool lap2;
        int x, y, variant, param2;
        int hp;
        int bullets;
        int lifeUpdates;  // updates until the program ends (the enemy leaves)
    };
    const Case cases[] = {
        {"NOSHOT", false, 200, 0, 0, 0, 10, 0, 242},    {"NOSHOT", true, 200, 0, 0, 0, 10, 0, 242},
        {"KARASU", false, 0, 100, 1, 0, 3, 0, 122},     {"KARASU", true, 0, 100, 1, 0, 3, 55, 122},
        {"CWAY", false, 224, 0, 0, 0, 100, 90, 1062},   {"CWAY", true, 224, 0, 0, 0, 100, 549, 1062},
        {"LSHOT", false, 224, 0, 128, 240, 15, 2, 302}, {"LSHOT", true, 224, 0, 128, 240, 15, 30, 302},
        {"MKUNAI", false, 416, 0, 1, 0, 50, 12, 302},   {"MKUNAI", true, 416, 0, 1, 0, 50, 72, 302},
        {"FLOWER", false, 224, 0, 0, 0, 300, 96, 1062}, {"FLOWER", true, 224, 0, 0, 0, 300, 480, 1062},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1"));
        lone(c.lap2, c.kind, c.x, c.y, c.variant, c.param2);
        const int firstId = shotManager.nextBulletId;
        h->frame();
        ASSERT_EQ(zakoManager.liveZakos, 1);
        EXPECT_EQ(zakoManager.zakos[0].hp, c.hp);
        EXPECT_EQ(zakoManager.zakos[0].maxHp, c.hp);
        const int life = 1 + h->runUntil([] { return zakoManager.liveZakos == 0; }, 3000);
        EXPECT_EQ(life, c.lifeUpdates);
        EXPECT_EQ(shotManager.nextBulletId - firstId, c.bullets);
        EXPECT_EQ(itemManager.liveItems, 0);  // left with hit points: no drops
    }
}

TEST_F(Stage02EnemyTest, CeilingCurtainByLapAndHeight) {
    struct Case {
        bool lap2;
        int y;
        int bullets;
    };
    // Lap 1: seven columns, only above y 180; lap 2: forty columns at any height below the top edge.
    const Case cases[] = {{false, 100, 14}, {false, 200, 0}, {true, 200, 80}, {true, 10, 0}};
    for (const Case& c : cases) {
        lone(c.lap2, "CEILING", 264, c.y);
        const int firstId = shotManager.nextBulletId;
        h->frames(32);  // the entry frame, then stateFrame 0 to 30
        EXPECT_EQ(shotManager.nextBulletId - firstId, c.bullets) << c.lap2 << " y " << c.y;
        for (const Bullet& b : shotManager.bullets) {
            EXPECT_GE(b.speed, 1.0);
            EXPECT_LE(b.speed, c.lap2 ? 3.5 : 2.0);
            EXPECT_EQ(b.hitRadius, 3.5);
        }
    }
}

TEST_F(Stage02EnemyTest, DropsWhenShotDown) {
    struct Case {
        const char* kind;
        bool lap2;
        int items;
        int bullets;  // the parting shot
    };
    const Case cases[] = {
        {"NOSHOT", false, 10, 0},  {"NOSHOT", true, 10, 1},  {"KARASU", false, 5, 0},
        {"CEILING", false, 16, 0}, {"CWAY", false, 16, 0},   {"LSHOT", false, 8, 0},
        {"MKUNAI", false, 16, 0},  {"FLOWER", false, 30, 0},
    };
    for (const Case& c : cases) {
        lone(c.lap2, c.kind, 200, 200, 1, 0);
        h->frame();
        zakoManager.zakos[0].hp = 0;
        const int firstId = shotManager.nextBulletId;
        h->frame();
        EXPECT_EQ(zakoManager.liveZakos, 0) << c.kind;
        EXPECT_EQ(itemManager.liveItems, c.items) << c.kind;
        EXPECT_EQ(shotManager.nextBulletId - firstId, c.bullets) << c.kind;
    }
}

TEST_F(Stage02EnemyTest, KnifeThrowerTakesTheFieldsBulletsWithIt) {
    lone(false, "MKUNAI", 200, 200, 0);
    shotManager.addBullet({.x = 100, .y = 100});
    shotManager.addBullet({.x = 300, .y = 300});
    h->frame();
    zakoManager.zakos[0].hp = 0;
    h->frame();
    EXPECT_EQ(shotManager.liveBullets, 0);
    EXPECT_EQ(itemManager.liveItems, 16 + 2);  // ring and connect item, and one item per cancelled bullet
}

TEST_F(Stage02EnemyTest, FlowerRingsSetOffInTurn) {
    // Lap 1: each volley's bullets start to move 3 frames after the volley before.
    lone(false, "FLOWER", 224, 0);
    h->runUntil(
        [] {
            return zakoManager.liveZakos == 1 && zakoManager.zakos[0].state == 3 &&
                   zakoManager.zakos[0].stateFrame == 41;
        },
        200);
    ASSERT_EQ(shotManager.liveBullets, 8);  // the volleys of stateFrame 35 and 40, four bullets each
    const Bullet first = shotManager.bullets[0];
    EXPECT_EQ(first.kind, "FLOWER");
    EXPECT_EQ(first.intParam, 0);
    EXPECT_EQ(shotManager.bullets[4].intParam, 2);
    EXPECT_EQ(first.brightR, 255);
    EXPECT_EQ(shotManager.bullets[4].brightR, 252);
}
