// Ashgrove no Pyrrel's cards run alone in spell practice: each slot and lap starts its card (the last one
// through its revival step, the overdrive from slot 4 with the lap-2 flag), counts the attempt in the
// practice file and, beaten by the scripted pilot, leads back to the practice menu without a revival or a
// talk.
#include <string>

#include "frame/menu_state.h"
#include "play/scripted_pilots.h"
#include "stages/stage09/fixture.h"

namespace {

using namespace savefile;

class Stage09Practice : public Stage09Test {
  protected:
    bool startCard(int slot0, bool lap2, bool overdrive) {
        return h->startPracticeCard(9, false, slot0, lap2, overdrive);
    }
    void TearDown() override {
        statusManager.practice = false;
        stageManager.overdrive = false;
        playerManager.setInvertSlow(false);
        Stage09Test::TearDown();
    }
};

TEST_F(Stage09Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case {
        int slot0;
        bool lap2, overdrive;
        int record;  // attempts at 2k in SAVEDATA\SpellsSP.svd
        const char* name;
        int startPhase;
    };
    const Case cases[] = {
        {0, false, false, 52, "炎符「サラマンドラブレス」", 8},
        {1, false, false, 53, "不滅「フェニックスの魂」", 6},
        {2, false, false, 54, "廻符「Quenharrowに迫る兵火」", 4},
        {3, false, false, 55, "焔符「Moorvaleパイロキネシス」", 2},
        {4, false, false, 56, "「Drisselwade　-Ostrellineイラプション-」", 1},
        {0, true, false, 57, "炎符「ピュラリスブレイズ」", 8},
        {1, true, false, 58, "魔天「Vorrantの魂」", 6},
        {2, true, false, 59, "廻符「フォニーフロギストン」", 4},
        {3, true, false, 60, "焔符「リアルレイヤ・ファイアウォール」", 2},
        {4, true, false, 61, "「Drisselwade　-Ostrellineイラプション-」", 1},
        {3, true, true, 154, "「焦熱地獄牆壁」", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startCard(c.slot0, c.lap2, c.overdrive));
        playerManager.hittable = false;
        std::string declared;
        int phase = -1, frames = 0;
        bool talked = false;
        while (h->inGameplay() && frames < 12000) {
            if (bossManager.present && phase < 0) phase = bossManager.phasesLeft;
            if (bossManager.phaseDeclared && declared.empty()) declared = bossManager.spellName;
            talked |= talkManager.talking;
            statusManager.lives = 9;  // practice gives one life; the run must reach its end
            h->frame(storyPilot(frames));
            ++frames;
        }
        EXPECT_FALSE(h->inGameplay());
        EXPECT_EQ(phase, c.startPhase);
        EXPECT_EQ(declared, c.name);
        EXPECT_FALSE(talked);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(SpellPractice));
        EXPECT_EQ(h->saveInt(kSpellsPractice, 2 * c.record), 1);
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 0);
    }
}

}  // namespace
