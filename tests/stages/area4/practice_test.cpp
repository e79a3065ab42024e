// Every card of stage types 7 and 8 runs alone in spell practice: each slot and lap starts its card (the
// overdrive cards from their slot with the lap-2 flag), counts the attempt in the practice file, runs to its
// end and leads back to the practice menu.
#include "stages/practice.h"

#include <string>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "stages/area4/fixture.h"

namespace {

using namespace savefile;

struct CardCase {
    int type;
    int slot0;
    bool lap2, overdrive;
    int record;  // attempts at 2k in SAVEDATA\SpellsSP.svd
    const char* name;
};

class Area4Practice : public Area4Test, public ::testing::WithParamInterface<CardCase> {
  protected:
    bool startCard(const CardCase& c) {
        return h->startPracticeCard(c.type, c.type == 8, c.slot0, c.lap2, c.overdrive);
    }
    void TearDown() override {
        statusManager.practice = false;
        stageManager.overdrive = false;
        Area4Test::TearDown();
    }
};

TEST_P(Area4Practice, CardRunsAloneAndReturnsToTheMenu) {
    const CardCase& c = GetParam();
    ASSERT_TRUE(startCard(c));
    playerManager.hittable = false;
    std::string declared;
    int frames = 0;
    while (h->inGameplay() && frames < 15000) {
        if (bossManager.phaseStep == 3 && declared.empty()) declared = bossManager.spellName;
        statusManager.lives = 9;  // practice gives one life; the run must reach its end
        // Under the boss, or under the field's centre while the boss waits above it.
        const double tx = bossManager.y < 0 ? 224.0 : bossManager.x;
        Rows r{RowShot};
        if (playerManager.x < tx - 4.0) r = r.with(RowRight);
        if (playerManager.x > tx + 4.0) r = r.with(RowLeft);
        h->frame(r);
        ++frames;
    }
    EXPECT_FALSE(h->inGameplay());
    EXPECT_EQ(declared, c.name);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(menuManager.scene, static_cast<unsigned>(SpellPractice));
    EXPECT_EQ(h->saveInt(kSpellsPractice, 2 * c.record), 1);
    EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 0);
    // Every partner ends with its card.
    EXPECT_EQ(zakoManager.liveZakos, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCard, Area4Practice,
    ::testing::Values(CardCase{7, 0, false, false, 36, "響符「スケーリングエコー」"},
                      CardCase{7, 1, false, false, 37, "屏蔽「スゥチナチートゥエン」"},
                      CardCase{7, 2, false, false, 38, "操符「傀儡モーファン」"},
                      CardCase{7, 3, false, false, 39, "邪道「左建外易タオイズム」"},
                      CardCase{7, 0, true, false, 40, "超響符「ダイナミックスケールエコー」"},
                      CardCase{7, 1, true, false, 41, "貼壁「ワンジェチィチャン」"},
                      CardCase{7, 2, true, false, 42, "教示「神獣鏡前灯」"},
                      CardCase{7, 3, true, false, 43, "邪道「左建外易タオイズム」"},
                      CardCase{7, 2, true, true, 152, "「邪仙組神丹限界突破」"},
                      CardCase{8, 0, false, false, 44, "忌符「Hobbleckの会稽」"},
                      CardCase{8, 1, false, false, 45, "式神「神獣檜橋往来」"},
                      CardCase{8, 2, false, false, 46, "象符「吉祥喜旋発現す」"},
                      CardCase{8, 3, false, false, 47, "Voskarn「満ち満ちる有毒気体」"},
                      CardCase{8, 0, true, false, 48, "大忌符「血滴る金花祟り」"},
                      CardCase{8, 1, true, false, 49, "式神「神獣檜橋往来」"},
                      CardCase{8, 2, true, false, 50, "反象「力宿りし瑞相」"},
                      CardCase{8, 3, true, false, 51, "式畏「センシティブマリグナント」"},
                      CardCase{8, 1, true, true, 153, "「弐式神速誅罰」"}),
    [](const ::testing::TestParamInfo<CardCase>& i) {
        return "Type" + std::to_string(i.param.type) + "Slot" + std::to_string(i.param.slot0 + 1) +
               (i.param.overdrive ? "Overdrive" : (i.param.lap2 ? "Lap2" : "Lap1"));
    });

}  // namespace
