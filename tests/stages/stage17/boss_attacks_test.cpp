// Lotessa Amberlin's attack programs: the first volley of every phase of both laps (its frame and size), the
// rice-grain ellipses' reversals, the storehouses' refill, the talisman ring centred on the player, the
// lotus launches in turn, the survival card's timeline and the shadows' regrouping.
#include <map>
#include <vector>

#include "fixture.h"

namespace {

class Stage17Attacks : public Stage17Test {
  protected:
    // The phase of a lap declared and through its intro, the boss where the row puts it.
    void attackOf(bool lap2, int phase) {
        restartHarness();
        startWithoutTimeline(lap2, phase == 99);
        bossAt(phase);
        runIntro();
        shotManager.clear();
    }
};

TEST_F(Stage17Attacks, TheFirstVolleyOfEveryPhase) {
    struct Case {
        bool lap2;
        int phase;
        int frame;  // the attack frame of the first volley
        int bullets, lasers;
    };
    const Case cases[] = {
        {false, 8, 120, 30, 0}, {false, 7, 120, 8, 0}, {false, 6, 150, 40, 0}, {false, 5, 210, 60, 0},
        {false, 4, 240, 60, 0}, {false, 3, 240, 0, 6}, {false, 2, 60, 1, 0},   {false, 1, 270, 120, 0},
        {true, 8, 120, 30, 0},  {true, 7, 120, 8, 0},  {true, 6, 120, 40, 0},  {true, 5, 210, 60, 0},
        {true, 4, 120, 60, 0},  {true, 3, 240, 0, 18}, {true, 2, 60, 1, 0},    {true, 1, 270, 180, 0},
        {true, 99, 240, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        SCOPED_TRACE(c.lap2 ? "lap 2" : "lap 1");
        attackOf(c.lap2, c.phase);
        EXPECT_EQ(runToFirstVolley(4000), c.frame);
        EXPECT_EQ(shotManager.liveBullets, c.bullets);
        EXPECT_EQ(shotManager.liveLasers, c.lasers);
    }
}

TEST_F(Stage17Attacks, TheTalismanRingIsCentredOnThePlayer) {
    attackOf(false, 5);
    playerManager.x = 300;
    playerManager.y = 420;
    runToAttackFrame(211);
    ASSERT_EQ(countKind("HATIFUDA"), 60);
    double sx = 0, sy = 0;
    for (const Bullet& b : bulletsOf("HATIFUDA")) {
        sx += b.x;
        sy += b.y;
    }
    EXPECT_NEAR(sx / 60, 300.0, 1e-6);
    EXPECT_NEAR(sy / 60, 420.0, 1e-6);
}

TEST_F(Stage17Attacks, ALotusIsSentInTurnAt360AndEvery301Frames) {
    attackOf(false, 3);
    std::vector<std::pair<int, double>> sent;  // attack frame, lotus number
    for (int n = 0; n < 1300; ++n) {
        const int c = bossManager.phaseFrame;
        runBoss();
        effectManager.forEach([&](Effect& e) {
            if (e.key == "LOTESSAHASU" && e.work[1] == 1.0) {
                sent.push_back({c, e.doubleParam});
                e.work[1] = 0.0;
            }
        });
    }
    EXPECT_EQ(sent, (std::vector<std::pair<int, double>>{{360, 0.0}, {360, 1.0}, {360, 2.0}, {360, 0.0}}));
    EXPECT_EQ(countEffects("TARGETTIME"), 4);
}

TEST_F(Stage17Attacks, TheStorehousesComeBackToTheirEmptySlots) {
    attackOf(false, 7);
    runToAttackFrame(230);
    ASSERT_EQ(countKind("KURA"), 8);
    // Slot 3 leaves the pool: the next frame puts it back, and only it.
    shotManager.bullets.removeIf([](const Bullet& b) { return b.kind == "KURA" && b.intParam == 3; });
    ASSERT_EQ(countKind("KURA"), 7);
    runBoss();
    EXPECT_EQ(countKind("KURA"), 8);
    EXPECT_EQ(bulletsOf("KURA").back().intParam, 3);
}

TEST_F(Stage17Attacks, TheSurvivalCardsTimeline) {
    struct Block {
        int from, to;
        const char* kind;
        int lap1, lap2;  // bullets of the kind added over the block
    };
    const Block blocks[] = {
        {60, 360, "RAIN", 60, 150},     {480, 780, "STAR", 75, 150},    {810, 811, "SUN", 1, 1},
        {1500, 1800, "STAR", 150, 150}, {1920, 2220, "RAIN", 150, 300}, {2340, 2640, "STAR", 150, 300},
        {2670, 2671, "SUN", 1, 1},      {3460, 3760, "STAR", 150, 300}, {3760, 4300, "ANY", 0, 0},
    };
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        attackOf(lap2, 2);
        std::map<int, std::vector<std::string>> added;  // attack frame -> kinds added
        while (bossManager.phaseFrame < 4300) {
            const int c = bossManager.phaseFrame;
            runBoss();
            for (const Bullet& b : shotManager.bullets) added[c].push_back(std::string(b.kind.view()));
            shotManager.clear();
        }
        for (const Block& k : blocks) {
            int n = 0;
            for (int c = k.from; c < k.to; ++c) {
                for (const std::string& kind : added[c]) {
                    const bool star = kind == "NORMAL" || kind == "HOSI";
                    n += std::string(k.kind) == "ANY" || kind == k.kind ||
                         (std::string(k.kind) == "STAR" && star);
                }
            }
            EXPECT_EQ(n, lap2 ? k.lap2 : k.lap1) << k.from;
        }
    }
}

TEST_F(Stage17Attacks, ASwitchMakesTheShadowsRegroupInTurn) {
    attackOf(false, 1);
    runToAttackFrame(121);
    EXPECT_EQ(countEffects("BSWITCH"), 5);
    EXPECT_EQ(countEffects("BSHADOW"), 6);
    EXPECT_EQ(bossManager.y, -999.0);
    for (int turn = 1; turn <= 4; ++turn) {
        bossManager.work[1] = 1.0;
        runBoss();
        EXPECT_EQ(bossManager.work[0], turn % 3);
        EXPECT_EQ(bossManager.work[1], 0.0);
        EXPECT_EQ(countEffects("BSHADOW"), 6 + 6 * turn);  // the old ones end on their own pass
    }
}

}  // namespace
