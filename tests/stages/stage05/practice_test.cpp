// Ripplan Kalvo's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 2 with the lap-2 flag), floods the field, counts the attempt in the practice file and, beaten by a
// pilot that keeps its air with bombs, leads back to the practice menu.
#include <string>

#include "frame/menu_state.h"
#include "play/scripted_pilots.h"
#include "stage05_fixture.h"

namespace {

using namespace savefile;

class Stage05Practice : public Stage05Test {
  protected:
    bool startCard(int slot0, bool lap2, bool overdrive) {
        return h->startPracticeCard(5, false, slot0, lap2, overdrive);
    }
    void TearDown() override {
        stageManager.overdrive = false;
        playerManager.setInvertSlow(false);
        Stage05Test::TearDown();
    }
};

TEST_F(Stage05Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case {
        int slot0;
        bool lap2, overdrive;
        int record;  // attempts at 2k in SAVEDATA\SpellsSP.svd
        const char* name;
        const char* flood;
    };
    const Case cases[] = {
        {0, false, false, 22, "緊急「エンジンルーム・イナデーション」", "FLOODSP1"},
        {1, false, false, 23, "泳符「船渠への素潜り」", "FLOODSP2"},
        {2, false, false, 24, "新技術「河童のエアーテーブル」", "FLOODSP3"},
        {0, true, false, 25, "覆水「機関室完全水没」", "FLOODSP1"},
        {1, true, false, 26, "泳符「船渠への素潜り」", "FLOODSP2"},
        {2, true, false, 27, "水符「サブマージエイディング」", "FLOODSP3"},
        {1, true, true, 150, "「命懸けディープシュノーケリング」", "FLOODSP2OD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startCard(c.slot0, c.lap2, c.overdrive));
        playerManager.hittable = false;
        std::string declared;
        bool flooded = false;
        int frames = 0;
        while (h->inGameplay() && frames < 12000) {
            if (bossManager.phaseDeclared && declared.empty()) declared = bossManager.spellName;
            flooded |= countEffects(c.flood) > 0;
            toughPilot();
            h->frame(floodPilot(frames));
            ++frames;
        }
        EXPECT_FALSE(h->inGameplay());
        EXPECT_FALSE(pauseManager.stopped);  // the air never ran out
        EXPECT_EQ(declared, c.name);
        EXPECT_TRUE(flooded);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(SpellPractice));
        EXPECT_EQ(h->saveInt(kSpellsPractice, 2 * c.record), 1);
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 0);
    }
}

}  // namespace
