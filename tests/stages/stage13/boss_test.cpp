// Tarrick Revette's battle: the phase table of both laps and the overdrive card with the cards' records,
// the intros, the first volley of every phase, the ends of type 13's own (the mid-boss's life and bomb, the
// slow movement put back, the double end of the control swap), and the card programs' frames: the turn-over,
// the inverted slow movement, the control swap under held keys and the final turn's stages.
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "frontend/spellcard_table.h"

namespace {

using namespace savefile;

class Stage13Boss : public Stage13Test {
  protected:
    void SetUp() override {
        Stage13Test::SetUp();
        h->registerImages({"REVETTEPIC", "SPELLFRAME", "SCOREITEM", "EXTENDITEM", "BOMBITEM", "HANTENR",
                           "HANTENB", "KOMEDANR", "KOMEDANB", "DAENR", "YADANR", "YADANPI", "TYUUDANY",
                           "TYUUDANB", "TYUUDANLB", "TYUUDANR", "KOUDANPU"});
        h->registerSounds(
            {"BBREAK", "SPELLGET", "SPELLATTACK", "FAILED", "CONS", "CONB", "BVUN", "SHOT", "BAN"});
    }
    // A boss (or mid-boss) at the start of a phase, standing at (224, 136).
    void freshPhase(bool lap2, const char* kind, int phases, bool overdrive = false) {
        startQuiet(lap2);
        stageManager.overdrive = overdrive;
        bossAt(phases, 224.0, 136.0, kind);
    }
};

constexpr std::uint64_t kCarried = 777;  // stands for the spell bonus carried over from the phase before

TEST_F(Stage13Boss, PhaseTableDeclaresEachPhaseOfBothLaps) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        bool spell;
        int hp, seconds;
        double body;
        std::uint64_t bonus;
        const char* name;
        int record;                                   // -1 for non-spells
        double barX1, barX2, barLength1, barLength2;  // barX1 -1: no bar set in a story play
        int barColour, barMode;
    };
    std::vector<Case> cases;
    for (bool lap2 : {false, true}) {
        // The mid-boss: the same values in both laps.
        cases.push_back({lap2, "MIDDLE", 5, false, 600, 40, 45, 0, "", -1, 198.5, 40, 158.5, 158.5, 2, 1});
        cases.push_back({lap2, "MIDDLE", 4, false, 500, 40, 45, 0, "", -1, -1, 0, 0, 0, 0, 2});
        cases.push_back({lap2, "MIDDLE", 3, false, 700, 40, 45, 0, "", -1, 198.5, 40, 158.5, 158.5, 2, 1});
        cases.push_back({lap2, "MIDDLE", 2, false, 1000, 60, 45, 0, "", -1, -1, 0, 0, 0, 0, 2});
        cases.push_back({lap2, "MIDDLE", 1, false, 625, 40, 18.5, 0, "", -1, -1, 0, 0, 0, 0, 2});
        cases.push_back({lap2, "BOSS", 8, false, 700, 40, 18.5, 0, "", -1, 106, 40, 250, 67, 1, 1});
        cases.push_back({lap2, "BOSS", 6, false, 700, 40, 18.5, kCarried, "", -1, 106, 40, 250, 67, 1, 1});
        cases.push_back({lap2, "BOSS", 4, false, 1000, 50, 18.5, kCarried, "", -1, 106, 40, 250, 67, 1, 1});
        cases.push_back({lap2, "BOSS", 2, false, 900, 40, 18.5, kCarried, "", -1, 106, 40, 250, 67, 1, 1});
    }
    const Case cards[] = {
        {false, "BOSS", 7, true, 1000, 70, 18.5, 12000000, "逆境「必殺のエリクサー」", 90, -1, 0, 0, 0, 0, 2},
        {false, "BOSS", 5, true, 1000, 70, 18.5, 12500000, "逆則「反転物理場」", 91, -1, 0, 0, 0, 0, 2},
        {false, "BOSS", 3, true, 950, 70, 18.5, 13000000, "逆符「リバースロールプレイング」", 92, -1, 0, 0, 0,
         0, 2},
        {false, "BOSS", 1, true, 1800, 90, 18.5, 13500000, "翻転「天声阻礙の小鬼」", 93, -1, 0, 0, 0, 0, 2},
        {true, "BOSS", 7, true, 1000, 70, 18.5, 15000000, "逆境「虐殺のラストエリクサー」", 94, -1, 0, 0, 0,
         0, 2},
        {true, "BOSS", 5, true, 1000, 70, 18.5, 15500000, "逆符「インバーテッドベロシティ」", 95, -1, 0, 0, 0,
         0, 2},
        {true, "BOSS", 3, true, 950, 70, 18.5, 16000000, "逆則「逆動力学求解」", 96, -1, 0, 0, 0, 0, 2},
        {true, "BOSS", 1, true, 1800, 90, 18.5, 16500000, "翻転「神託阻礙の邪鬼」", 97, -1, 0, 0, 0, 0, 2},
        {true, "BOSS", 99, true, 1000, 99, 18.5, 9999999999ULL, "「トランスミッションジャマー」", 158, 40, 40,
         0, 317, 1, 2},
    };
    cases.insert(cases.end(), std::begin(cards), std::end(cards));
    for (const Case& c : cases) {
        freshPhase(c.lap2, c.kind, c.phases, c.phases == 99);
        bossManager.spellBonus = kCarried;
        bossManager.spellName = "";
        bossManager.lifeBarX1 = -1;
        stage13::bossBattle(bossManager);
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        ASSERT_TRUE(bossManager.phaseDeclared) << what;
        EXPECT_EQ(bossManager.isSpell, c.spell) << what;
        EXPECT_EQ(bossManager.maxHp, c.hp) << what;
        EXPECT_EQ(bossManager.secondsLeft, c.seconds) << what;
        EXPECT_EQ(bossManager.bodyRadius, c.body) << what;
        EXPECT_EQ(bossManager.shotRadius, 25.0) << what;
        EXPECT_EQ(bossManager.spellBonus, c.bonus) << what;
        EXPECT_STREQ(bossManager.spellName, c.name) << what;
        EXPECT_EQ(bossManager.lifeBarMode, c.barMode) << what;
        EXPECT_EQ(bossManager.lifeBarX1, c.barX1) << what;
        if (c.barX1 >= 0) {
            EXPECT_EQ(bossManager.lifeBarX2, c.barX2) << what;
            EXPECT_EQ(bossManager.lifeBarY, 20.0) << what;
            EXPECT_EQ(bossManager.lifeBarLength1, c.barLength1) << what;
            EXPECT_EQ(bossManager.lifeBarLength2, c.barLength2) << what;
            EXPECT_EQ(bossManager.lifeBarColour2, c.barColour) << what;
        }
        if (c.spell) {
            EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 1) << what;
            EXPECT_EQ(h->saveInt(kSpells, 2 * c.record + 1), 0) << what;
            EXPECT_STREQ(spellCardDeclaredName(c.record), c.name) << what;
            const Effect* cut = findEffect("CUTIN");
            ASSERT_NE(cut, nullptr) << what;
            EXPECT_EQ(cut->image,
                      c.phases == 99 ? bossManager.cutInImage[0] : pictureManager.getHandle("REVETTEPIC"))
                << what;
        }
    }
    // The overdrive card is not in the lap-1 set; the mid-boss has no eighth phase.
    for (const auto& [lap2, kind, phases] :
         {std::tuple{false, "BOSS", 99}, std::tuple{true, "MIDDLE", 8}, std::tuple{true, "BOSS", 9}}) {
        freshPhase(lap2, kind, phases);
        for (int i = 0; i < 5; ++i) stage13::bossBattle(bossManager);
        EXPECT_FALSE(bossManager.phaseDeclared) << kind << " " << phases;
    }
}

TEST_F(Stage13Boss, IntrosLastTheirFramesAndTheFirstVolleyComesOnItsFrame) {
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int introCalls;
        double x, y;  // about where the intro leaves the boss (it starts at (300, 200))
        int firstVolley, bullets;
    };
    const Case cases[] = {
        {false, "MIDDLE", 5, 60, 224, 136, 60, 29}, {true, "MIDDLE", 5, 60, 224, 136, 60, 45},
        {false, "MIDDLE", 4, 60, 224, 136, 60, 15}, {true, "MIDDLE", 4, 60, 224, 136, 60, 24},
        {false, "MIDDLE", 3, 60, 300, 200, 65, 4},  {true, "MIDDLE", 3, 60, 300, 200, 65, 4},
        {false, "MIDDLE", 2, 60, 224, 136, 63, 2},  {true, "MIDDLE", 2, 60, 224, 136, 64, 2},
        {false, "BOSS", 8, 60, 300, 200, 60, 24},   {true, "BOSS", 8, 60, 300, 200, 60, 30},
        {false, "BOSS", 7, 181, 224, 136, 100, 10}, {true, "BOSS", 7, 181, 224, 136, 96, 10},
        {false, "BOSS", 6, 90, 224, 136, 60, 24},   {true, "BOSS", 6, 90, 224, 136, 60, 30},
        {false, "BOSS", 5, 181, 224, 136, 60, 8},   {true, "BOSS", 5, 181, 224, 136, 60, 8},
        {false, "BOSS", 4, 90, 300, 200, 72, 60},   {true, "BOSS", 4, 90, 300, 200, 60, 120},
        {false, "BOSS", 3, 181, 300, 200, 425, 3},  {true, "BOSS", 3, 181, 300, 200, 425, 3},
        {false, "BOSS", 2, 90, 224, 136, 65, 2},    {true, "BOSS", 2, 90, 224, 136, 65, 4},
        {false, "BOSS", 1, 181, 224, 136, 80, 3},   {true, "BOSS", 1, 181, 224, 136, 75, 3},
        {true, "BOSS", 99, 181, 224, 136, 60, 55},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        freshPhase(c.lap2, c.kind, c.phases, c.phases == 99);
        bossManager.x = 300;
        bossManager.y = 200;
        EXPECT_EQ(runIntro(), c.introCalls) << what;
        // A move of the intro's length stops short by its last slow steps.
        EXPECT_NEAR(bossManager.x, c.x, 2.0) << what;
        EXPECT_NEAR(bossManager.y, c.y, 2.0) << what;
        EXPECT_EQ(bossManager.phaseFrame, bossManager.isSpell ? 1 : 0) << what;
        // The player below the boss, where a follower would be.
        playerManager.x = bossManager.x;
        playerManager.y = 400;
        EXPECT_EQ(runToFirstVolley(), c.firstVolley) << what;
        EXPECT_EQ(shotManager.liveBullets, c.bullets) << what;
    }
}

TEST_F(Stage13Boss, MidBossLeavesAfterSixtyStillFramesAndItsPhaseTwoLeavesALifeAndABomb) {
    freshPhase(false, "MIDDLE", 2);
    runIntro();
    shotManager.addBullet(stage::shot("DAENR", 0, 100, 100));
    bossManager.hp = 0;
    stage13::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phasesLeft, 1);
    EXPECT_EQ(shotManager.liveBullets, 0);
    // The cancelled bullet's item first, then the life and the bomb.
    ASSERT_EQ(itemManager.liveItems, 3);
    EXPECT_EQ(itemManager.items[1].kind, ItemLife);
    EXPECT_EQ(itemManager.items[1].x, 128);
    EXPECT_EQ(itemManager.items[2].kind, ItemBomb);
    EXPECT_EQ(itemManager.items[2].x, 320);

    // The leave: 60 frames still, then up off the field; gone at its 90th call, untouchable throughout.
    int calls = 0;
    while (bossManager.present && calls < 200) {
        stage13::bossBattle(bossManager);
        ++calls;
        if (calls <= 61) {
            EXPECT_EQ(bossManager.y, 136.0) << calls;
        }
        EXPECT_TRUE(bossManager.invulnerable);
    }
    EXPECT_EQ(calls, 90);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_LT(bossManager.y, 136.0);
}

TEST_F(Stage13Boss, TurnOverGlidesItsBulletsForNinetyFramesTwiceAPassInLapTwo) {
    for (bool lap2 : {false, true}) {
        freshPhase(lap2, "BOSS", 7);
        runIntro();
        std::vector<int> on, off;
        double was = 0.0;
        while (bossManager.phaseFrame < 700 && on.size() < 4) {
            const int t = bossManager.phaseFrame;
            stage13::bossBattle(bossManager);
            if (bossManager.work[0] != was) (bossManager.work[0] == 1.0 ? on : off).push_back(t);
            was = bossManager.work[0];
            if (bossManager.phaseFrame == 91 && t != 90) break;  // the cycle restarted
        }
        if (!lap2) {
            EXPECT_EQ(on, (std::vector<int>{300}));
            EXPECT_EQ(off, (std::vector<int>{390}));
        } else {
            EXPECT_EQ(on, (std::vector<int>{300, 480}));
            EXPECT_EQ(off, (std::vector<int>{390, 570}));
        }
    }
    // The rings of frame 270: one on the mirrored player (lap 2: also on the boss and the player's row
    // mirrored), 30 bullets each, never removed off the field.
    for (bool lap2 : {false, true}) {
        freshPhase(lap2, "BOSS", 7);
        atAttack(270, 224, 136);
        playerManager.x = 100;
        playerManager.y = 400;
        stage13::bossBattle(bossManager);
        std::vector<Bullet> rings;  // the arrows of this frame's fan are "HANTEN" too, without a lifetime
        for (const Bullet& b : bulletsOf("HANTEN"))
            if (b.intParam == 180) rings.push_back(b);
        ASSERT_EQ(rings.size(), lap2 ? 90u : 30u);
        for (const Bullet& b : rings) EXPECT_FALSE(b.killOffscreen);
        const double r = lap2 ? 96.0 : 75.0;
        const double a = bossManager.work[3] * kDegToRad;
        EXPECT_NEAR(rings[0].x, 348 + r * std::cos(a), 1e-9);
        EXPECT_NEAR(rings[0].y, 80 + r * std::sin(a), 1e-9);
        if (lap2) {
            EXPECT_NEAR(rings[30].x, 224 + r * std::cos(a), 1e-9);
            EXPECT_NEAR(rings[60].x, 100 + r * std::cos(a), 1e-9);
            EXPECT_NEAR(rings[60].y, 80 + r * std::sin(a), 1e-9);
        }
    }
}

TEST_F(Stage13Boss, InvertedSlowFlipsOnItsFramesWithTheFlashAndIsUndoneAtTheEnd) {
    struct Case {
        bool lap2;
        int phases;
        std::vector<int> flips;  // up to frame 900
    };
    const Case cases[] = {
        {false, 5, {450, 810}},
        {true, 5, {375, 525, 675, 825}},
        {true, 99, {330, 390, 450, 510, 570, 630, 690, 750, 810, 870}},
    };
    for (const Case& c : cases) {
        freshPhase(c.lap2, "BOSS", c.phases, c.phases == 99);
        bossManager.maxHp = 100000;
        runIntro();
        bossManager.hp = 100000;
        std::vector<int> flips;
        bool was = false;
        while (bossManager.phaseFrame <= 900) {
            const int t = bossManager.phaseFrame;
            const int flashes = countEffects("HANTEN");
            stage13::bossBattle(bossManager);
            if (playerManager.invertSlow != was) {
                flips.push_back(t);
                EXPECT_EQ(countEffects("HANTEN"), flashes + 1) << t;
            }
            was = playerManager.invertSlow;
            shotManager.clear();
        }
        EXPECT_EQ(flips, c.flips) << c.phases;
        // Ended while inverted (on a frame without volleys): the slow movement is normal again, and only
        // phase 5 leaves its score ring.
        playerManager.setInvertSlow(true);
        itemManager.clear();
        bossManager.phaseFrame = 250;
        bossManager.hp = 0;
        stage13::bossBattle(bossManager);
        EXPECT_FALSE(playerManager.invertSlow);
        EXPECT_EQ(itemManager.liveItems, c.phases == 5 ? 16 : 0);
    }
}

TEST_F(Stage13Boss, ControlSwapMovesTheBossByTheKeysAndHoldsTheShipInTheMiddle) {
    for (bool lap2 : {false, true}) {
        freshPhase(lap2, "BOSS", 3);
        bossManager.x = 300;
        bossManager.y = 200;
        runIntro();
        // In the story the boss stays where phase 4 left her.
        EXPECT_EQ(bossManager.x, 300.0);
        EXPECT_EQ(bossManager.y, 200.0);
        EXPECT_EQ(bossManager.spriteMode, 0);

        // Up to frame 120 the keys are the ship's.
        playerManager.x = 100;
        playerManager.y = 400;
        holdRow(0);
        holdRow(1);
        while (bossManager.phaseFrame <= 120) stage13::bossBattle(bossManager);
        EXPECT_EQ(bossManager.x, 300.0);
        EXPECT_EQ(playerManager.x, 100.0);
        EXPECT_EQ(countEffects("HANTEN"), 1);  // the flash of frame 120

        // Then left and up move the boss 2 pixels a frame; the ship is put back at (224, 240).
        for (int i = 0; i < 10; ++i) stage13::bossBattle(bossManager);
        EXPECT_EQ(bossManager.x, 280.0);
        EXPECT_EQ(bossManager.y, 180.0);
        EXPECT_EQ(bossManager.spriteMode, 2);
        EXPECT_EQ(playerManager.x, 224.0);
        EXPECT_EQ(playerManager.y, 240.0);

        // Left and right together: no move across, facing right.
        releaseRows();
        holdRow(0);
        holdRow(2);
        stage13::bossBattle(bossManager);
        EXPECT_EQ(bossManager.x, 280.0);
        EXPECT_EQ(bossManager.spriteMode, 1);

        // The boss stays within x 64..384, y 48..432.
        releaseRows();
        holdRow(2);
        holdRow(3);
        bossManager.x = 383;
        bossManager.y = 431;
        stage13::bossBattle(bossManager);
        EXPECT_EQ(bossManager.x, 384.0);
        EXPECT_EQ(bossManager.y, 432.0);
        releaseRows();
        holdRow(0);
        holdRow(1);
        bossManager.x = 65;
        bossManager.y = 49;
        stage13::bossBattle(bossManager);
        EXPECT_EQ(bossManager.x, 64.0);
        EXPECT_EQ(bossManager.y, 48.0);
        releaseRows();
    }
    // In spell practice the intro first brings her to (224, 136).
    restartHarness();
    ASSERT_TRUE(startPractice(2, false, false));
    while (bossManager.phaseStep != 3 && h->inGameplay()) h->frame();
    EXPECT_EQ(bossManager.phasesLeft, 3);
    EXPECT_NEAR(bossManager.x, 224.0, 2.0);
    EXPECT_NEAR(bossManager.y, 136.0, 2.0);
}

TEST_F(Stage13Boss, ControlSwapBurstsFireInTheFirstHalfOfEvery180Counts) {
    for (bool lap2 : {false, true}) {
        freshPhase(lap2, "BOSS", 3);
        atAttack(541);
        std::vector<int> fired;
        for (int k = 0; k < 360; ++k) {
            const int before = countKind("NORMAL");
            const int t = bossManager.phaseFrame;
            stage13::bossBattle(bossManager);
            // The three-way fans come every 5 frames; the rest are the bursts.
            const int added = countKind("NORMAL") - before - (t % 5 == 0 ? 3 : 0);
            if (added > 0) {
                EXPECT_EQ(added, lap2 ? 10 : 9) << k;
                fired.push_back(k);
            }
        }
        std::vector<int> expected;
        for (int k = 0; k < 360; ++k)
            if (k % 180 < 90 && k % (lap2 ? 8 : 15) == 0) expected.push_back(k);
        EXPECT_EQ(fired, expected);
    }
}

TEST_F(Stage13Boss, FinalTurnTurnsHorizontallyThenACycleLaterVertically) {
    freshPhase(false, "BOSS", 1);
    runIntro();
    EXPECT_EQ(countEffects("TURN"), 1);
    // Already below 700 in the first cycle: the horizontal turn first.
    bossManager.hp = 600;
    while (bossManager.work[3] < 2) stage13::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phaseFrame, 121);
    EXPECT_EQ(bossManager.work[0], 1.0);
    EXPECT_EQ(bossManager.work[1], 0.0);
    int cycles = 0;
    int last = bossManager.phaseFrame;
    while (bossManager.work[3] < 4) {
        stage13::bossBattle(bossManager);
        if (bossManager.phaseFrame < last) ++cycles;
        last = bossManager.phaseFrame;
    }
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(bossManager.phaseFrame, 121);
    EXPECT_EQ(bossManager.work[1], 1.0);
}

}  // namespace
