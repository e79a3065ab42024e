// The first volleys of every phase of both laps (the attack frame and what it fires), the heads the cards
// send out, and the timing rules the attack programs share: the normal attacks' fans only after the first
// wander, the headless boss unhittable until her card lets her be hit, the overdrive's fans that need her
// hit points down.
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Stage14Attacks : public Stage14Test {
  protected:
    void SetUp() override {
        Stage14Test::SetUp();
        h->registerImages({"CRAVVETDOT", "CRAVVETNHDOT", "CRAVVETHDOT", "ARAKELPIC", "CRAVVETPIC",
                           "SPELLFRAME", "SYOUDANDB", "SYOUDANR", "VIRUSPU", "VIRUSO", "SKULLR", "SKULLPU",
                           "SKULLDB", "TYUUDANPU", "UROKODANB", "UROKODANG", "UROKODANPI", "BLASERR"});
    }
    // The phase, fresh, with the boss at (224, 136), no talk.
    void freshPhase(bool lap2, const char* kind, int phases) {
        startQuiet(lap2);
        bossAt(phases, 224.0, 136.0, kind);
    }
    // Battle calls until a bullet of the kind is in the pool; the attack frame of that call, or -1.
    int runToFirstOf(const char* kind, int limit = 3000) {
        for (int n = 0; n < limit; ++n) {
            const int t = bossManager.phaseFrame;
            stage14::bossBattle(bossManager);
            if (bossManager.phaseStep == 3 && countKind(kind) > 0) return t;
        }
        return -1;
    }
};

TEST_F(Stage14Attacks, FirstVolleyOfEachPhase) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int frame;  // attack frame of the first volley
        int bullets, lasers;
        const char* bulletKind;
    };
    const Case cases[] = {
        {false, "MIDDLE", 5, 125, 9, 0, "NORMAL"},   {true, "MIDDLE", 5, 122, 10, 0, "NORMAL"},
        {false, "MIDDLE", 4, 122, 5, 0, "NORMAL"},   {true, "MIDDLE", 4, 122, 10, 0, "NORMAL"},
        {false, "MIDDLE", 3, 125, 11, 0, "NORMAL"},  {true, "MIDDLE", 3, 122, 11, 0, "NORMAL"},
        {false, "MIDDLE", 2, 126, 8, 0, "DEATH"},    {true, "MIDDLE", 2, 124, 12, 0, "DEATH"},
        {false, "BOSS", 8, 120, 12, 0, "NECK1"},     {true, "BOSS", 8, 120, 20, 0, "NECK1"},
        {false, "BOSS", 7, 180, 0, 8, nullptr},      {true, "BOSS", 7, 180, 0, 10, nullptr},
        {false, "BOSS", 6, 120, 1, 0, "NECK2"},      {true, "BOSS", 6, 120, 1, 0, "NECK2"},
        {false, "BOSS", 3, 480, 12, 0, "STOPANDGO"}, {true, "BOSS", 3, 450, 18, 0, "STOPANDGO"},
        {false, "BOSS", 2, 120, 6, 0, "NECK4"},      {true, "BOSS", 2, 135, 10, 0, "NECK4"},
        {false, "BOSS", 1, 120, 1, 0, "NECK5"},      {true, "BOSS", 1, 120, 1, 0, "NECK5"},
        {true, "BOSS", 99, 450, 18, 0, "STOPANDGO"},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        freshPhase(c.lap2, c.kind, c.phases);
        EXPECT_EQ(runToFirstVolley(), c.frame) << what;
        EXPECT_EQ(shotManager.liveBullets, c.bullets) << what;
        EXPECT_EQ(shotManager.liveLasers, c.lasers) << what;
        if (c.bulletKind) {
            EXPECT_EQ(countKind(c.bulletKind), c.bullets) << what;
        }
    }
}

TEST_F(Stage14Attacks, PhaseFourHeadsTurnAStreamAfterTheTalk) {
    freshPhase(true, "BOSS", 4);
    // The intro's talk is started and ended at once here.
    while (bossManager.phaseStep != 3) {
        stage14::bossBattle(bossManager);
        talkManager.talking = false;
    }
    EXPECT_EQ(runToFirstVolley(), 120);
    ASSERT_EQ(countKind("NECK3"), 1);
    EXPECT_EQ(bossManager.work[0], 22.5);
    EXPECT_EQ(shotManager.bullet(0).colour, 7);
    EXPECT_EQ(shotManager.bullet(0).speedLimit, -1.0);  // the first of a turn
}

TEST_F(Stage14Attacks, NormalAttacksFanOnlyAfterTheFirstWander) {
    struct Case {
        bool lap2;
        int phases;
        int firstFan;
    };
    for (const Case& c : {Case{false, 8, 270}, Case{true, 8, 260}, Case{false, 6, 300}, Case{true, 6, 280}}) {
        freshPhase(c.lap2, "BOSS", c.phases);
        EXPECT_EQ(runToFirstOf("STOPANDGO"), c.firstFan) << c.lap2 << " " << c.phases;
    }
}

TEST_F(Stage14Attacks, CardsSendTheirHeadsAt60AndTheBossGoesHeadless) {
    struct Case {
        bool lap2;
        int phases;
        const char* head;
        int count;
    };
    for (const Case& c : {Case{false, 7, "HEAD1", 1}, Case{false, 5, "HEAD2", 5}, Case{true, 5, "HEAD2", 9},
                          Case{false, 3, "HEAD3", 3}, Case{true, 3, "HEAD3", 4}, Case{true, 1, "HEAD4", 1},
                          Case{true, 99, "HEAD3", 4}}) {
        SCOPED_TRACE(std::string(c.head) + " " + std::to_string(c.phases));
        freshPhase(c.lap2, "BOSS", c.phases);
        runToAttackFrame(60);
        EXPECT_EQ(countEffects(c.head), 0);
        stage14::bossBattle(bossManager);
        EXPECT_EQ(countEffects(c.head), c.count);
        EXPECT_EQ(bossManager.image, pictureManager.getHandle("CRAVVETNHDOT"));
        const std::vector<double> params = effectParams(c.head);
        if (c.count > 1) {
            const float step = static_cast<float>(360 / c.count) * kDegToRadF;
            EXPECT_EQ(params[1], static_cast<double>(step));
        }
        const Effect* head = findEffect(c.head);
        EXPECT_EQ(head->y, bossManager.y - 30);
        EXPECT_EQ(head->layer, 7);
    }
}

TEST_F(Stage14Attacks, GuardCardsKeepTheBossUnhittableUntil300) {
    for (int phases : {5, 3}) {
        freshPhase(false, "BOSS", phases);
        runToAttackFrame(300);
        EXPECT_TRUE(bossManager.invulnerable) << phases;
        stage14::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.invulnerable) << phases;
    }
}

TEST_F(Stage14Attacks, OverdriveFlyAwayFansNeedHerHitPointsDown) {
    freshPhase(true, "BOSS", 99);
    runToAttackFrame(480);
    EXPECT_EQ(countKind("STOPANDGOOD"), 0);
    bossManager.hp = 483;
    stage14::bossBattle(bossManager);  // f = 480, a multiple of 60
    ASSERT_EQ(countKind("STOPANDGOOD"), 36);
    const double aim = stage::aimDegrees(bossManager.x, bossManager.y);
    EXPECT_EQ(bulletsOf("STOPANDGOOD")[0].intParam, static_cast<int>((aim + 210) * kDegToRad));
    EXPECT_EQ(bulletsOf("STOPANDGOOD")[18].intParam, static_cast<int>((aim - 210) * kDegToRad));
}

}  // namespace
