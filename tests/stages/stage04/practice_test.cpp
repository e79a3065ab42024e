// Hopsley Nubbi's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 1 with the lap-2 flag), counts the attempt in the practice file and leads back to the practice menu.
#include "frame/menu_state.h"
#include "stages/stage04/fixture.h"

namespace {

using namespace savefile;

class Stage04Practice : public Stage04Test {
protected:
    bool startCard(int slot0, bool lap2, bool overdrive) {
        return h->startPracticeCard(4, true, slot0, lap2, overdrive);
    }
    void TearDown() override {
        statusManager.practice = false;
        stageManager.overdrive = false;
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(false);
        Stage04Test::TearDown();
    }
};

TEST_F(Stage04Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case {
        int slot0;
        bool lap2, overdrive;
        int record;  // attempts at 2k in SAVEDATA\SpellsSP.svd
        const char* name;
    };
    const Case cases[] = {
        {0, false, false, 16, "群符「月の兎と地上の兎」"},
        {1, false, false, 17, "武装兎「サイバートリックスター」"},
        {2, false, false, 18, "「Orrinvastの月移し」"},
        {0, true, false, 19, "注視「刺繍の中にSollenmere在り」"},
        {1, true, false, 20, "巧符「有用兎兵法」"},
        {2, true, false, 21, "「Orrinvastの月移し」"},
        {0, true, true, 149, "「真実の月と贋物の月」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startCard(c.slot0, c.lap2, c.overdrive));
        playerManager.hittable = false;
        std::string declared;
        int frames = 0;
        while (h->inGameplay() && frames < 12000) {
            if (bossManager.phaseDeclared && declared.empty()) declared = bossManager.spellName;
            statusManager.lives = 9;  // practice gives one life; the run must reach its end
            Rows r{RowShot};
            if (playerManager.x < bossManager.x - 4.0) r = r.with(RowRight);
            if (playerManager.x > bossManager.x + 4.0) r = r.with(RowLeft);
            h->frame(r);
            ++frames;
        }
        EXPECT_FALSE(h->inGameplay());
        EXPECT_EQ(declared, c.name);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(SpellPractice));
        EXPECT_EQ(h->saveInt(kSpellsPractice, 2 * c.record), 1);
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 0);
    }
}

}  // namespace
