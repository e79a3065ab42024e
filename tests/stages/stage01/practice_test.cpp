// The practice-only fortress card of stage type 1 through the spell-practice timeline: the boss comes at the
// overdrive counter, its attempt and capture go to record 146 of the practice file, it cannot be hurt before
// its lights are out, and the inverted-slow flag is cleared when it ends.
#include "stages/practice.h"

#include <cstring>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "stages/stage01/fixture.h"

namespace {

TEST_F(Stage01Test, FortressInSpellPractice) {
    installPracticeStageScript();
    keepShipUntouchable();
    menuManager.cardCursor = 1;  // "SPELLCARD 2": the boss's trap-light slot, whose overdrive is the fortress
    ASSERT_TRUE(h->startPlay({.stageType = 1, .lap2 = true, .practice = true}));
    stageManager.overdrive = true;
    h->runUntil([] { return bossManager.phaseDeclared; }, 200);
    ASSERT_TRUE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phasesLeft, 99);
    EXPECT_STREQ(bossManager.spellName, "「ルミネフォートレス」");
    EXPECT_EQ(bossManager.spellBonus, 9999999999u);
    EXPECT_EQ(bossManager.secondsLeft, 99);
    EXPECT_EQ(h->saveInt("SAVEDATA\\SpellsSP.svd", 292), 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 292), 0);

    // Untouchable through the intro and the first 300 attack frames, though the player shoots all along.
    bool hurt = false;
    h->runUntil(
        [&] {
            hurt = hurt || bossManager.hp < 750;
            return bossManager.phaseStep == 3 && bossManager.phaseFrame > 300;
        },
        1000, Rows{RowShot});
    EXPECT_FALSE(hurt);
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_EQ(effectParams("LIGHT3").size(), 2u);

    playerManager.invertSlow = true;
    bossManager.hp = 0;
    h->runUntil([] { return bossManager.defeated; }, 10);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_EQ(h->saveInt("SAVEDATA\\SpellsSP.svd", 293), 1);
    // Back to the practice menu after the defeat.
    h->runUntil([] { return gameManager.programState != StateGameplay; }, 400);
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, SpellPractice);
}

}  // namespace
