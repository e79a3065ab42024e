// Sarvo Anchorie's battle: the phase table of both laps and the overdrive card as the battle declares it,
// the first volley of every attack, the whirlpool's pull on the player, the mid-boss's retreat, the last
// lap-2 card's held timer and the overdrive's records.
#include <cmath>
#include <limits>
#include <vector>

#include "core/gameplay.h"
#include "core/item.h"
#include "frame/save_data.h"
#include "stages/stage02/fixture.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

class Stage02BossTest : public Stage02Test {
  protected:
    void SetUp() override {
        Stage02Test::SetUp();
        keepShipUntouchable();
    }
    void fresh(bool lap2, const char* kind, int phases, bool practice = false) {
        restartHarness();
        keepShipUntouchable();
        start(lap2, practice);
        bossOnStage(kind, phases);
    }
    // The bullets added by the update that runs attack frame t.
    std::vector<Bullet> volleyAt(int t) {
        runToPhaseFrame(3, t, 5000);
        EXPECT_EQ(bossManager.phaseFrame, t);
        return bulletsOfNextFrame();
    }
};

}  // namespace

TEST_F(Stage02BossTest, PhaseTableAsDeclared) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int hp, seconds;
        std::uint64_t bonus;  // 777: the current bonus carried over
        const char* card;     // null for a non-spell
        int record;           // attempts at 2k of "SAVEDATA\Spells.svd"
        int barMode;
    };
    const Case cases[] = {
        {false, "MIDDLE", 2, 550, 40, 0, nullptr, -1, 2},
        {false, "MIDDLE", 1, 625, 40, 0, nullptr, -1, 2},
        {false, "BOSS", 4, 650, 40, 0, nullptr, -1, 1},
        {false, "BOSS", 3, 1750, 70, 1000000, "舟幽霊「ウォーターストレージ」", 5, 2},
        {false, "BOSS", 2, 600, 40, 777, nullptr, -1, 1},
        {false, "BOSS", 1, 1250, 70, 1500000, "渦符「セイル・ウォッシャー」", 6, 2},
        {true, "MIDDLE", 2, 550, 40, 0, nullptr, -1, 2},
        {true, "MIDDLE", 1, 625, 40, 0, nullptr, -1, 2},
        {true, "BOSS", 5, 600, 40, 0, nullptr, -1, 1},
        {true, "BOSS", 4, 1750, 70, 1750000, "潮符「Wendlecoveの怪異」", 7, 2},
        {true, "BOSS", 3, 600, 40, 777, nullptr, -1, 1},
        {true, "BOSS", 2, 1500, 70, 2500000, "大渦「クルーズ・ウォッシャー」", 8, 2},
        {true, "BOSS", 1, 1000, 70, 2750000, "造波「マキシウェイブアンカーズ」", 9, 2},
        {true, "BOSS", 99, 1600, 99, 9999999999ull, "「海竜の大渦潮」", 147, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases) + (c.lap2 ? " lap 2" : " lap 1"));
        fresh(c.lap2, c.kind, c.phases);
        bossManager.spellBonus = 777;
        const bool wasMid = std::string(c.kind) == "MIDDLE" && c.phases == 2;
        h->runUntil([] { return bossManager.phaseDeclared && bossManager.hp != 750; }, 400);
        ASSERT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.hp, c.hp);
        EXPECT_EQ(bossManager.maxHp, c.hp);
        EXPECT_EQ(bossManager.secondsLeft, c.seconds);
        EXPECT_EQ(bossManager.spellBonus, c.bonus);
        EXPECT_EQ(bossManager.bodyRadius, 18.5);
        EXPECT_EQ(bossManager.shotRadius, 25.0);
        EXPECT_EQ(bossManager.lifeBarMode, c.barMode);
        EXPECT_EQ(bossManager.isSpell, c.card != nullptr);
        if (c.card) {
            EXPECT_STREQ(bossManager.spellName, c.card);
            EXPECT_EQ(h->saveInt(savefile::kSpells, 2 * c.record), 1);
        }
        if (wasMid) {
            EXPECT_EQ(bossManager.x, 450.0);  // the mid-boss enters from the right
        }
    }
}

TEST_F(Stage02BossTest, ABossOutsideItsLapRunsNoPhase) {
    fresh(false, "BOSS", 99);
    h->frames(200);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phasesLeft, 99);
    fresh(false, "BOSS", 5);
    h->frames(50);
    EXPECT_FALSE(bossManager.phaseDeclared);
}

TEST_F(Stage02BossTest, FirstVolleyOfEveryAttack) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int t;
        std::size_t count;
        const char* firstKind;
        const char* lastKind;
        double speed, angle;  // of the first bullet (kNone: drawn at random)
        int colour;
    };
    const Case cases[] = {
        {false, "MIDDLE", 2, 120, 2, "NORMAL", "NORMAL", 2.5, 90, 4},
        {true, "MIDDLE", 2, 120, 4, "NORMAL", "NORMAL", 4.0, 90, 4},
        {false, "BOSS", 4, 120, 3, "NORMAL", "NORMAL", 7.0, -90, 4},
        {false, "BOSS", 4, 150, 60, "NORMAL", "NORMAL", kNone, kNone, 5},
        {false, "BOSS", 3, 120, 24, "WATER", "NORMAL", 0.0, kNone, 5},
        {false, "BOSS", 2, 120, 6, "NORMAL", "NORMAL", 7.0, -90, 4},
        {false, "BOSS", 2, 150, 6, "NORMAL", "NORMAL", kNone, kNone, 5},
        {false, "BOSS", 1, 160, 1, "UZU", "UZU", 0.0, kNone, 5},
        {false, "BOSS", 1, 480, 2, "UZU", "ANCHOR", 0.0, kNone, 5},
        {true, "BOSS", 5, 120, 3, "NORMAL", "NORMAL", 7.0, -90, 4},
        {true, "BOSS", 5, 150, 148, "NORMAL", "NORMAL", kNone, kNone, 5},
        {true, "BOSS", 4, 120, 14, "WATER", "WSHOT", 0.0, kNone, 5},
        {true, "BOSS", 3, 150, 36, "NORMAL", "NORMAL", kNone, kNone, 6},
        {true, "BOSS", 2, 135, 1, "UZU", "UZU", 0.0, kNone, 5},
        {true, "BOSS", 2, 420, 2, "UZU", "ANCHOR", 0.0, kNone, 5},
        {true, "BOSS", 1, 60, 3, "CAnchor", "CAnchor", 0.0, kNone, 5},
        {true, "BOSS", 99, 128, 1, "UZUO", "UZUO", 0.0, kNone, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.phases) + (c.lap2 ? " lap 2" : " lap 1") +
                     " t " + std::to_string(c.t));
        fresh(c.lap2, c.kind, c.phases);
        const std::vector<Bullet> v = volleyAt(c.t);
        ASSERT_EQ(v.size(), c.count);
        EXPECT_EQ(v.front().kind, c.firstKind);
        EXPECT_EQ(v.back().kind, c.lastKind);
        EXPECT_EQ(v.front().colour, c.colour);
        if (!std::isnan(c.speed)) {
            EXPECT_EQ(v.front().speed, c.speed);
        }
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(v.front().angle * kRadToDeg, c.angle, 1e-4);
        }
    }
}

TEST_F(Stage02BossTest, BurstsAndCardsKeepTheirShapes) {
    // The lap-1 burst: 30 small, 20 medium, 10 large drops, speeds 0.5 to 2.0 toward the limit 5.0.
    fresh(false, "BOSS", 4);
    const std::vector<Bullet> burst = volleyAt(150);
    ASSERT_EQ(burst.size(), 60u);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        EXPECT_EQ(burst[i].hitRadius, i < 30 ? 3.5 : i < 50 ? 5.0 : 15.0) << i;
        EXPECT_GE(burst[i].speed, 0.5);
        EXPECT_LE(burst[i].speed, 2.0);
        EXPECT_EQ(burst[i].speedLimit, 5.0);
        EXPECT_TRUE(burst[i].additive);
        const double deg = burst[i].angle * kRadToDeg;  // 90 - 10 + 0..20
        EXPECT_GE(deg, 80 - 1e-4);
        EXPECT_LE(deg, 100 + 1e-4);
    }
    // The chained anchors: three, 120 degrees apart, uncancellable and kept off screen.
    fresh(true, "BOSS", 1);
    const std::vector<Bullet> anchors = volleyAt(60);
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_NEAR(anchors[1].angle - anchors[0].angle, 120 * 0.01745329238474369, 1e-12);
    EXPECT_TRUE(anchors[0].uncancellable);
    EXPECT_FALSE(anchors[0].killOffscreen);
    EXPECT_EQ(anchors[0].hitRadius, 35.0);
    // The sprayed shots of the lap-2 water card carry their delay of 20 frames in the angular velocity.
    fresh(true, "BOSS", 4);
    const std::vector<Bullet> spray = volleyAt(120);
    ASSERT_EQ(spray.size(), 14u);
    EXPECT_NEAR(spray[4].angularVelocity * kRadToDeg, 20.0, 1e-6);
    EXPECT_EQ(bossManager.work[5], 19.0);  // one fan: the delay falls by one
}

TEST_F(Stage02BossTest, WhirlpoolPullDrawsThePlayerInAndTurnsThem) {
    fresh(false, "BOSS", 0);
    bossManager.x = 224;
    bossManager.y = 240;
    struct Case {
        double x, y;
        int t;
        bool bombing, dying, invincible;
        bool moves;
    };
    const Case cases[] = {
        {100, 400, 2, false, false, false, true}, {100, 400, 3, false, false, false, false},
        {100, 400, 2, true, false, false, false}, {100, 400, 2, false, true, false, false},
        {100, 400, 2, false, false, true, false},
    };
    for (const Case& c : cases) {
        playerManager.x = c.x;
        playerManager.y = c.y;
        playerManager.bombing = c.bombing;
        playerManager.dying = c.dying;
        playerManager.invincible = c.invincible;
        stage02::whirlpoolPull(c.t, 0.75, 0.015);
        if (!c.moves) {
            EXPECT_EQ(playerManager.x, c.x);
            EXPECT_EQ(playerManager.y, c.y);
            continue;
        }
        const double before = std::hypot(c.x - 224, c.y - 240);
        EXPECT_NEAR(std::hypot(playerManager.x - 224, playerManager.y - 240), before - 0.75, 1e-9);
        const double turned =
            std::atan2(playerManager.y - 240, playerManager.x - 224) - std::atan2(c.y - 240, c.x - 224);
        EXPECT_NEAR(turned, 0.015, 1e-6);
    }
    playerManager.bombing = playerManager.dying = playerManager.invincible = false;
    // Pulled beyond the border, the player is put on it.
    playerManager.x = 30;
    playerManager.y = 240;
    stage02::whirlpoolPull(0, 0.75, 0.015);
    EXPECT_EQ(playerManager.x, 44.0);
    playerManager.x = 224;
    playerManager.y = 460;
    stage02::whirlpoolPull(0, 0.75, 0.015);
    EXPECT_EQ(playerManager.y, 443.0);
}

TEST_F(Stage02BossTest, MidBossRetreatsAndIsDefeatedAfter120Frames) {
    fresh(false, "MIDDLE", 1);
    h->frames(119);
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_FALSE(bossManager.intangible);
    EXPECT_TRUE(bossManager.invulnerable);
    const double y = bossManager.y;
    h->frame();
    EXPECT_FALSE(bossManager.present);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_LT(bossManager.y, y + 1e-9);  // on its way up and out
}

TEST_F(Stage02BossTest, LastCardHoldsItsTimerThenDeclaresLate) {
    fresh(true, "BOSS", 1);
    int frames = 0;
    while (!bossManager.phaseDeclared && frames < 400) {
        h->frame();
        ++frames;
        if (!bossManager.phaseDeclared) {
            EXPECT_EQ(bossManager.hp, 750);  // a full bar while the timer stands
            EXPECT_EQ(bossManager.secondsLeft, 70);
        }
    }
    EXPECT_EQ(frames, 181);
    EXPECT_EQ(bossManager.hp, 1000);
    EXPECT_TRUE(bossManager.invulnerable);
    int untouchable = 0;
    while (bossManager.invulnerable && untouchable < 400) {
        h->frame();
        ++untouchable;
    }
    EXPECT_EQ(untouchable, 119);
    EXPECT_EQ(bossManager.phaseStep, 3);
    EXPECT_EQ(bossManager.phaseFrame, 1);
}

TEST_F(Stage02BossTest, OverdriveKeepsItsRecordsAndEndsWithoutItems) {
    fresh(true, "BOSS", 99, true);
    playerManager.invertSlow = true;
    const int attempts = h->saveInt(savefile::kSpellsPractice, 294);
    h->runUntil([] { return bossManager.phaseStep == 3 && bossManager.phaseFrame == 128; }, 1000);
    EXPECT_TRUE(bossManager.invulnerable);  // untouchable through the intro and 127 attack frames
    EXPECT_EQ(h->saveInt(savefile::kSpellsPractice, 294), attempts + 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 294), 0);  // practice keeps its own records
    h->frame();
    EXPECT_FALSE(bossManager.invulnerable);
    const int items = itemManager.liveItems;
    const int bullets = shotManager.liveBullets;
    bossManager.hp = 0;
    h->frame();
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_LE(itemManager.liveItems, items + bullets);         // cancelled drops only: no ring of score items
    EXPECT_EQ(h->saveInt(savefile::kSpellsPractice, 295), 1);  // captured
}

TEST_F(Stage02BossTest, HitPointThresholdsPickTheDropsAndTheAnchors) {
    // Bullets added at attack frame t with the boss at `hp`: whirlpool drop size (hit radius of the first
    // bullet) and how many "ANCHOR" bullets come with it.
    struct Case {
        int phases;
        int t;
        int hp;
        double firstHit;
        int anchors;
        int total;
    };
    const Case cases[] = {
        // The great whirlpool, t 420: one drop, then one anchor at 750 and above, two below.
        {2, 420, 1001, 3.5, 1, 2},
        {2, 420, 1000, 5.0, 1, 2},
        {2, 420, 751, 5.0, 1, 2},
        {2, 420, 750, 5.0, 1, 2},
        {2, 420, 749, 5.0, 2, 3},
        {2, 420, 501, 5.0, 2, 3},
        {2, 420, 500, 15.0, 2, 3},
        // The overdrive, t 128: the first drop, by hit points.
        {99, 128, 1201, 3.5, 0, 1},
        {99, 128, 1200, 5.0, 0, 1},
        {99, 128, 401, 5.0, 0, 1},
        {99, 128, 400, 15.0, 0, 1},
        // The overdrive, t 405 (no drop): one aimed anchor from 1000 up, two below; the ring of five from
        // 600.
        {99, 405, 1000, 35.0, 1, 1},
        {99, 405, 999, 35.0, 2, 2},
        {99, 405, 601, 35.0, 2, 2},
        {99, 405, 600, 35.0, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phases) + " t " + std::to_string(c.t) + " hp " +
                     std::to_string(c.hp));
        fresh(true, "BOSS", c.phases);
        h->runUntil([&c] { return bossManager.phaseStep == 3 && bossManager.phaseFrame == c.t; }, 2000);
        ASSERT_EQ(bossManager.phaseFrame, c.t);
        bossManager.hp = c.hp;
        const int first = shotManager.nextBulletId;
        h->frame();
        std::vector<Bullet> v;
        for (const Bullet& b : shotManager.bullets)
            if (b.id >= first) v.push_back(b);
        ASSERT_EQ(static_cast<int>(v.size()), c.total);
        EXPECT_EQ(v.front().hitRadius, c.firstHit);
        int anchors = 0;
        for (const Bullet& b : v) anchors += b.kind == "ANCHOR";
        EXPECT_EQ(anchors, c.anchors);
    }
}

TEST_F(Stage02BossTest, OverdrivePullSwaysOneWayThenTheOther) {
    fresh(true, "BOSS", 0);
    bossManager.x = 224;
    bossManager.y = 240;
    playerManager.bombing = playerManager.dying = playerManager.invincible = false;
    struct Case {
        double step;  // boss work[3] before the pull
        double turn;  // work[2] after it
    };
    const Case cases[] = {{0, 0.0}, {45, 0.0375}, {90, 0.0}, {135, -0.0375}};
    for (const Case& c : cases) {
        playerManager.x = 100;
        playerManager.y = 240;
        bossManager.work[3] = c.step;
        stage02::whirlpoolPull(0, 1.5, 0.0, true);
        EXPECT_NEAR(bossManager.work[2], c.turn, 1e-9) << c.step;
        EXPECT_NEAR(bossManager.work[4], c.turn / 0.0375 * 1.5, 1e-7) << c.step;
        EXPECT_EQ(bossManager.work[3], c.step + 1);
        const double turned =
            std::atan2(playerManager.y - 240, playerManager.x - 224) - std::atan2(0.0, -124.0);
        EXPECT_NEAR(std::remainder(turned, 2 * M_PI), c.turn, 1e-6) << c.step;
        EXPECT_NEAR(std::hypot(playerManager.x - 224, playerManager.y - 240), 124 - 1.5, 1e-9);
    }
}

TEST_F(Stage02BossTest, TideCardSpraysFasterWhileDrainingAndBoundsItsDelay) {
    struct Case {
        int t;
        bool draining;
        double delayBefore, delayAfter;
        int bullets;
    };
    const Case cases[] = {
        {130, false, 15, 15, 4},      // rising: drops only, no spray off the 20-frame beat
        {130, true, 20, 20.1, 10},    // draining: a spray every 10 frames, the delay creeps back up
        {130, true, 20.1, 20.1, 10},  // ... but not beyond 20
        {140, false, 10, 9, 14},      // rising: drops and a spray; the delay falls while at least 10
        {140, false, 9, 9, 14},       // ... and stops at 9
        {140, true, 15, 15.1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t) + (c.draining ? " draining" : " rising") + " delay " +
                     std::to_string(c.delayBefore));
        fresh(true, "BOSS", 4);
        h->runUntil([&c] { return bossManager.phaseStep == 3 && bossManager.phaseFrame == c.t; }, 2000);
        ASSERT_EQ(bossManager.phaseFrame, c.t);
        bossManager.work[5] = c.delayBefore;
        if (c.draining) {
            bossManager.work[3] = 1.0;
            bossManager.work[2] = 1000;  // drops still in play: the drain goes on
        }
        const int first = shotManager.nextBulletId;
        h->frame();
        int added = 0;
        for (const Bullet& b : shotManager.bullets) added += b.id >= first;
        EXPECT_EQ(added, c.bullets);
        EXPECT_DOUBLE_EQ(bossManager.work[5], c.delayAfter);
    }
}
