// Stage type 20's enemies: the ice-block kinds (their ice, children, splits, life and breaks), the hail
// controller, the ice slave and the falling blocks, with the random draws replays depend on.
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

// Drives the ice enemies one pool update at a time and checks what each leaves behind: its state,
// its random draws, and the bullets, effects and further enemies it adds. SetUp gives the boss
// phase 7, 800 hit points and a running card, because blocks break once the boss is down and the
// falling ones go when the card ends. Tests spawn a record, run passes, then read the shared
// managers. The ring blocks are active (state 3) after one pass, while the SPELL1_1 and SPELL3
// records need 31, so many tests first run 31 passes.
class Stage20Enemies : public Stage20Test {
  protected:
    void SetUp() override {
        Stage20Test::SetUp();
        startIce();
        bossAt(7);
        bossManager.hp = 800;
        bossManager.isSpell = true;
    }
    // Adds an enemy as the programs do (sixth and seventh arguments) and returns its index.
    static int spawn(const char* kind, int x, int y, int param6, int param7) {
        zakoManager.addZako(x, y, 0, 0, 0, param6, param7, 0, kind);
        // Live records fill 0 to liveZakos - 1 and the newest is read as the last one, so the
        // index has to be taken straight after adding. If nothing were added, it would name the
        // previous last record, or be -1 in an empty pool.
        return zakoManager.liveZakos - 1;
    }
    // Runs one enemy pass of the pool; the enemies left.
    static int pass() {
        zakoManager.update();
        return zakoManager.liveZakos;
    }
};

TEST_F(Stage20Enemies, IceBlockKindsShowTheirIceSplitIntoTheirChildAndBreakOnTheirConditions) {
    struct Case {
        const char* kind;
        const char* ice;
        const char* child;
        // Whether the block is gone one pass after the player's bombing or dying flag goes up.
        bool breaksOnBomb, breaksOnDeath;
    };
    const Case cases[] = {
        {"IceEnemy", "ICEENEMY", "IceEnemy2", false, false},
        {"IceEnemy2", "ICEENEMY2", "IceEnemy2", true, false},
        {"IceEnemyEx", "ICEENEMY", "IceEnemyEx2", false, false},
        {"IceEnemyEx2", "ICEENEMY_EX", "IceEnemyEx2", true, true},
        {"IceEnemyLast", "ICEENEMY", "IceEnemy2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The effects must go too: the ice check below compares the whole list of parameters, so
        // ice left from the previous kind would add a second entry.
        zakoManager.clear();
        effectManager.clear();
        shotManager.clear();
        const int i = spawn(c.kind, 200, 200, 150, 2);
        const std::uint64_t before = draws();
        pass();
        EXPECT_EQ(drawsSince(before), 1u);  // its picture
        // Exactly one ice effect, carrying 148 for a block spawned with 150.
        EXPECT_EQ(effectParams(c.ice), std::vector<double>{148.0});
        EXPECT_EQ(enemy(i).bodyRadius, 16.0);
        EXPECT_EQ(enemy(i).shotRadius, 24.0);
        EXPECT_EQ(enemy(i).state, 3);
        // Hit for 3 points: it splits on its 7th active update.
        enemy(i).hp -= 3;
        int splitAt = -1;
        for (int u = 1; u <= 7 && splitAt < 0; ++u) {
            pass();
            // A child of another kind is proof of the split by itself. The two kinds that split
            // into their own kind would match the parent here, so the next line asks for a second
            // record instead.
            if (findEnemy(c.child) >= 0 && std::string(c.child) != c.kind) splitAt = u;
            if (std::string(c.child) == c.kind && countEnemies(c.kind) > 1) splitAt = u;
        }
        EXPECT_EQ(splitAt, 7);
        // Splitting refills the parent's hit points, here the 3 taken above.
        EXPECT_EQ(enemy(i).hp, enemy(i).maxHp);
        int child = -1;
        for (int k = 0; k < zakoManager.liveZakos; ++k)
            if (k != i && zakoManager.zakos[k].kind == c.child) child = k;
        ASSERT_GE(child, 0);
        // The parent's work[0] is read after the splitting pass; the child's value is one more
        // than what it shows by then, cut to a whole number.
        EXPECT_EQ(enemy(child).param1, KitTruncate(enemy(i).work[0] + 1.0));  // the life it had left
        // One less than the 2 the parent was spawned with.
        EXPECT_EQ(enemy(child).param2, 1);
        EXPECT_LE(std::hypot(enemy(child).x - 200.0, enemy(child).y - 200.0), 31.0);
        // The player's bomb and death.
        zakoManager.clear();
        // A new block gets one pass before the flag goes up, so that it is already active and the
        // flag alone decides whether it breaks.
        spawn(c.kind, 200, 200, 150, 2);
        pass();
        playerManager.bombing = true;
        pass();
        EXPECT_EQ(countEnemies(c.kind) == 0, c.breaksOnBomb);
        // Lowered before the next block is spawned, so that the death check does not also see a
        // bomb.
        playerManager.bombing = false;
        zakoManager.clear();
        spawn(c.kind, 200, 200, 150, 2);
        pass();
        playerManager.dying = true;
        pass();
        EXPECT_EQ(countEnemies(c.kind) == 0, c.breaksOnDeath);
        playerManager.dying = false;
    }
}

TEST_F(Stage20Enemies, AnUnhurtRingBlockLivesExactly150UpdatesAndCrumblesIntoFourPieces) {
    spawn("IceEnemy", 200, 200, 150, 2);
    int updates = 0;
    std::uint64_t lastDraws = 0;
    // The cap of 400 makes a block that never leaves fail the count below instead of hanging the
    // test.
    while (countEnemies("IceEnemy") == 1 && updates < 400) {
        const std::uint64_t before = draws();
        pass();
        // Overwritten on each pass, so after the loop it holds the draws of the breaking pass
        // alone: eight for the four pieces.
        lastDraws = drawsSince(before);
        ++updates;
    }
    EXPECT_EQ(updates, 150);
    EXPECT_EQ(lastDraws, 8u);
    EXPECT_EQ(countEffects("ICEBREAk"), 4);
    EXPECT_EQ(sounds("ZBREAK"), 1);
    EXPECT_EQ(countEnemies("IceEnemy2"), 0);  // never hurt, never split
}

TEST_F(Stage20Enemies, BlocksBreakWhenTheBossIsDown) {
    for (const char* kind : {"IceEnemy", "IceEnemyEx", "IceEnemyLast", "SPELL2"}) {
        zakoManager.clear();
        // The previous kind's turn left the boss at 0, which would break this block at once.
        bossManager.hp = 800;
        spawn(kind, 200, 200, 150, 2);
        // Forty passes take SPELL2 past its 31 passes of entry too, and stay well short of the
        // blocks' life of 150.
        for (int u = 0; u < 40; ++u) pass();
        EXPECT_EQ(countEnemies(kind), 1) << kind;
        bossManager.hp = 0;
        pass();
        EXPECT_EQ(countEnemies(kind), 0) << kind;
    }
}

TEST_F(Stage20Enemies, TheLastFieldsBlocksFireEvery14UpdatesAtFullHitPointsForTheirFirst99) {
    bossManager.hp = 1800;
    spawn("IceEnemyLast", 300, 200, 150, 2);
    std::vector<int> added;
    for (int u = 0; u < 150; ++u) {
        // Only the enemies are updated here, not the shots, so bullets pile up and the difference
        // is what this pass fired.
        const int before = shotManager.liveBullets;
        pass();
        added.push_back(shotManager.liveBullets - before);
    }
    const auto v = volleys(added);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), (std::pair<int, int>{15, 2}));  // its 15th active update
    // From 15 in steps of 14 the volleys fall on 15, 29, 43, 57, 71, 85 and 99; the next would be
    // 113, past the limit checked below.
    for (size_t k = 1; k < v.size(); ++k) EXPECT_EQ(v[k].first - v[k - 1].first, 14);
    EXPECT_LT(v.back().first, 100);
}

TEST_F(Stage20Enemies, HailControllerWithIndexZeroLeavesAtOnceOthersFireTwoRingsOnce) {
    spawn("SPELL1_1", 224, 136, 130, 0);
    pass();
    EXPECT_EQ(countEnemies("SPELL1_1"), 0);
    EXPECT_EQ(shotManager.liveBullets, 0);
    const int c = spawn("SPELL1_1", 224, 136, 144, 1);
    const std::uint64_t before = draws();
    for (int u = 0; u < 31; ++u) pass();
    // One draw for each pass of the entry, before a single bullet is out.
    EXPECT_EQ(drawsSince(before), 31u);
    EXPECT_EQ(enemy(c).state, 3);
    EXPECT_EQ(shotManager.liveBullets, 0);
    pass();
    // Enemy and bullets share the key: countKind counts the bullets, countEnemies the controller.
    EXPECT_EQ(countKind("SPELL1_1"), 12);
    for (int u = 0; u < 20; ++u) pass();
    // Still 12 after 20 more passes, so the rings are not repeated.
    EXPECT_EQ(shotManager.liveBullets, 12);
    EXPECT_LT(enemy(c).y, 136.0);  // it rises
    // The controller was spawned with 7 phases left; a change of phase removes it on the next
    // pass.
    bossManager.phasesLeft = 6;
    pass();
    EXPECT_EQ(countEnemies("SPELL1_1"), 0);
}

TEST_F(Stage20Enemies, IceSlaveIgnoresItsOwnHitPointsAndFiresRingsFrom200) {
    const int s = spawn("SPELL2", 224, 166, 150, 2);
    std::vector<int> added;
    for (int u = 0; u < 31 + 250; ++u) {
        const int before = shotManager.liveBullets;
        pass();
        added.push_back(shotManager.liveBullets - before);
        // Written after every pass, so each later update starts with hit points far below zero and
        // the slave must still stay.
        enemy(s).hp = -50;
    }
    EXPECT_EQ(countEnemies("SPELL2"), 1);
    const auto v = volleys(added);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), (std::pair<int, int>{31 + 240, 60}));  // active frame 240, lap 1: 15 x 4
}

TEST_F(Stage20Enemies, FallingBlockBreaksAfterFiveHitPointsAndShootsThreeAimedPairsInLapOne) {
    const int b = spawn("SPELL3", 200, 100, 3, 3);
    for (int u = 0; u < 31; ++u) pass();
    EXPECT_EQ(enemy(b).state, 3);
    EXPECT_EQ(enemy(b).scale, 0.6);
    pass();
    // The first active pass moves it 3 down, from 100 to 103.
    EXPECT_EQ(enemy(b).y, 103.0);
    // Stands for a hit beyond the five points; the next pass marks the block broken in work[1] and
    // takes away its shot radius.
    enemy(b).hp = 100;
    pass();
    EXPECT_EQ(enemy(b).work[1], 1.0);
    EXPECT_EQ(enemy(b).shotRadius, 0.0);
    std::vector<int> added;
    while (countEnemies("SPELL3") == 1 && added.size() < 100) {
        const int before = shotManager.liveBullets;
        pass();
        added.push_back(shotManager.liveBullets - before);
    }
    // Counted from the first pass after the break: three pairs, 9 passes apart, before the block
    // leaves.
    EXPECT_EQ(volleys(added), (std::vector<std::pair<int, int>>{{8, 2}, {17, 2}, {26, 2}}));
}

TEST_F(Stage20Enemies, AnUnhitFallingBlockFallsOffTheBottomAndALandingOneBurstsNextUpdate) {
    spawn("SPELL3", 200, 400, 3, 3);
    const int od = spawn("SPELLOD", 100, 400, 3, 3);
    for (int u = 0; u < 31; ++u) pass();
    int landedAt = -1;
    for (int u = 1; u <= 60 && countEnemies("SPELLOD") == 1; ++u) {
        pass();
        // Testing landedAt first keeps the first landing and stops reading the record once it is
        // known, as the block leaves soon after.
        if (landedAt < 0 && enemy(od).work[2] == 1.0) landedAt = u;
    }
    // After 21 passes it is at 463, still short of 464; the 22nd takes it to 466.
    EXPECT_EQ(landedAt, 22);  // 400 + 3 x 22 > 464
    EXPECT_EQ(countKind("NORMAL"), 120);
    EXPECT_EQ(countEnemies("SPELL3"), 1);
    // At 3 a pass, the other block needs 39 active passes to get below 514 (400 + 117 = 517), so
    // it outlives the landing and is gone within these 20.
    for (int u = 0; u < 20; ++u) pass();
    EXPECT_EQ(countEnemies("SPELL3"), 0);  // below 514
}

TEST_F(Stage20Enemies, FallingBlocksEndWithTheirSpell) {
    spawn("SPELL3", 200, 100, 3, 3);
    for (int u = 0; u < 31; ++u) pass();
    // Only the card flag changes; the boss keeps its hit points and phase, so the flag alone must
    // remove the block.
    bossManager.isSpell = false;
    pass();
    EXPECT_EQ(countEnemies("SPELL3"), 0);
}

}  // namespace
