// Stage type 13's small enemies on single records: the call of each kind's first volley and its bullets in
// both laps (the arrivals, the fire held outside the field's columns, the ghost that fires on leaving in lap
// 2), the robots' last bursts that leave no drops, and the drops of a kill.
#include <string>

#include "fixture.h"

namespace {

class Stage13Enemies : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        h->registerImages({"SCOREITEM", "CONECTITEM", "DANGANR", "DANGANB", "DANGANW", "OODAMAR", "KOUDANR",
                           "WAKUDANY", "WAKUDANPU", "KOMEDANPI", "KOMEDANLB", "SYOUDANDB", "SYOUDANB"});
    }
    // Calls the enemy until the bullet pool grows (or it dies): the call (from 0) and the bullets it added.
    static std::pair<int, int> firstVolley(int index, int limit = 1000) {
        for (int call = 0; call < limit; ++call) {
            const int before = shotManager.liveBullets;
            Zako& z = enemy(index);
            runEnemy(z);
            if (shotManager.liveBullets != before) return {call, shotManager.liveBullets - before};
            if (z.dead) return {call, 0};
        }
        return {-1, 0};
    }
};

TEST_F(Stage13Enemies, EachKindFiresItsFirstVolleyOnItsCall) {
    struct Case {
        const char* kind;
        int x, y, param1;
        bool lap2;
        int call, bullets;
    };
    const Case cases[] = {
        {"LROBO", 224, 0, 0, false, 31, 5},     {"LROBO", 224, 0, 1, true, 31, 4},
        {"RROBO", 224, -16, 0, false, 121, 12}, {"RROBO", 224, -16, 0, true, 111, 12},
        {"ONMYOU", 224, 432, 0, false, 1, 1},   {"ONMYOU", 0, 432, 0, false, 61, 1},
        {"ONMYOU", 448, 432, 1, true, 31, 1},   {"MIDDLE", 224, 528, 0, false, 136, 16},
        {"MIDDLE", 224, 528, 0, true, 129, 32}, {"LITTLE", 224, 240, 0, false, 1, 32},
        {"LITTLE", 0, 240, 0, true, 61, 32},    {"ONRYOU", -100, 448, 0, true, 1, 16},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.kind) + " at " + std::to_string(c.x) + (c.lap2 ? " lap 2" : "");
        startQuiet(c.lap2);
        const int i = addEnemy(c.kind, c.x, c.y, c.param1);
        EXPECT_EQ(firstVolley(i), std::make_pair(c.call, c.bullets)) << what;
    }
    // In lap 1 a ghost outside the field flies on silently until it leaves the wider box.
    startQuiet(false);
    const int i = addEnemy("ONRYOU", 10, 448);
    runEnemy(enemy(i), 5);
    EXPECT_FALSE(enemy(i).dead);
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage13Enemies, RobotsLastBurstsLeaveNoDropsAndAKillDrops) {
    for (bool lap2 : {false, true}) {
        startQuiet(lap2);
        Zako& big = enemy(addEnemy("RROBO", 224, -16));
        int calls = 0;
        while (!big.dead && calls < 1000) {
            runEnemy(big);
            ++calls;
        }
        EXPECT_EQ(calls, 61 + 501) << lap2;
        EXPECT_EQ(itemManager.liveItems, 0);
        const std::vector<Bullet> last = bulletsOf();
        EXPECT_EQ(last.back().hitRadius, 15.0);
    }
    startQuiet();
    Zako& robot = enemy(addEnemy("LROBO", 224, 0));
    int calls = 0;
    while (!robot.dead && calls < 1000) {
        runEnemy(robot);
        ++calls;
    }
    EXPECT_EQ(calls, 31 + 300);
    EXPECT_EQ(itemManager.liveItems, 0);

    // Kills: the drops of each kind (a ghost also fires its last volley, both volleys in lap 2).
    struct Kill {
        const char* kind;
        bool lap2;
        int items;
    };
    for (const Kill& k : {Kill{"LROBO", false, 7}, Kill{"RROBO", false, 2}, Kill{"ONMYOU", false, 6},
                          Kill{"MIDDLE", false, 2}, Kill{"LITTLE", false, 7}, Kill{"ONRYOU", false, 5},
                          Kill{"ONRYOU", true, 5}}) {
        startQuiet(k.lap2);
        Zako& z = enemy(addEnemy(k.kind, 224, 100, 0));
        runEnemy(z);  // its first call: the set-up
        z.hp = 0;
        shotManager.clear();
        runEnemy(z);
        EXPECT_TRUE(z.dead) << k.kind;
        EXPECT_EQ(itemManager.liveItems, k.items) << k.kind;
        if (std::string(k.kind) == "ONRYOU") {
            EXPECT_EQ(shotManager.liveBullets, k.lap2 ? 16 : 8);
        }
    }
}

}  // namespace
