// Every card of stage types 7 and 8 runs alone in spell practice: each slot and lap starts its card (the
// overdrive cards from their slot with the lap-2 flag), counts the attempt in the practice file, runs to its
// end and leads back to the practice menu.
#include "stages/practice.h"

#include <string>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "stages/area4/fixture.h"

namespace {

struct CardCase : PracticeCard {
    int type;
};

class Area4Practice : public Area4Test, public ::testing::WithParamInterface<CardCase> {};

TEST_P(Area4Practice, CardRunsAloneAndReturnsToTheMenu) {
    const CardCase& c = GetParam();
    underTest(c.type == 8 ? kStage08 : kStage07);
    std::string declared;  // the name the attack starts under
    PracticeFlight flight;
    // Under the boss, or under the field's centre while the boss waits above it.
    flight.pilot = [](int) { return following(bossManager.y < 0 ? 224.0 : bossManager.x); };
    flight.watch = [&] {
        if (bossManager.phaseStep == 3 && declared.empty()) declared = bossManager.spellName;
    };
    flight.frameLimit = 15000;
    playPracticeCard(c.slot0, c.lap2, c.overdrive, c.record, flight);
    EXPECT_EQ(declared, c.name);
    // Every partner ends with its card.
    EXPECT_EQ(zakoManager.liveZakos, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCard, Area4Practice,
    ::testing::Values(CardCase{{0, false, false, 36, "響符「スケーリングエコー」"}, 7},
                      CardCase{{1, false, false, 37, "屏蔽「スゥチナチートゥエン」"}, 7},
                      CardCase{{2, false, false, 38, "操符「傀儡モーファン」"}, 7},
                      CardCase{{3, false, false, 39, "邪道「左建外易タオイズム」"}, 7},
                      CardCase{{0, true, false, 40, "超響符「ダイナミックスケールエコー」"}, 7},
                      CardCase{{1, true, false, 41, "貼壁「ワンジェチィチャン」"}, 7},
                      CardCase{{2, true, false, 42, "教示「神獣鏡前灯」"}, 7},
                      CardCase{{3, true, false, 43, "邪道「左建外易タオイズム」"}, 7},
                      CardCase{{2, true, true, 152, "「邪仙組神丹限界突破」"}, 7},
                      CardCase{{0, false, false, 44, "忌符「Hobbleckの会稽」"}, 8},
                      CardCase{{1, false, false, 45, "式神「神獣檜橋往来」"}, 8},
                      CardCase{{2, false, false, 46, "象符「吉祥喜旋発現す」"}, 8},
                      CardCase{{3, false, false, 47, "Voskarn「満ち満ちる有毒気体」"}, 8},
                      CardCase{{0, true, false, 48, "大忌符「血滴る金花祟り」"}, 8},
                      CardCase{{1, true, false, 49, "式神「神獣檜橋往来」"}, 8},
                      CardCase{{2, true, false, 50, "反象「力宿りし瑞相」"}, 8},
                      CardCase{{3, true, false, 51, "式畏「センシティブマリグナント」"}, 8},
                      CardCase{{1, true, true, 153, "「弐式神速誅罰」"}, 8}),
    [](const ::testing::TestParamInfo<CardCase>& i) {
        return "Type" + std::to_string(i.param.type) + "Slot" + std::to_string(i.param.slot0 + 1) +
               (i.param.overdrive ? "Overdrive" : (i.param.lap2 ? "Lap2" : "Lap1"));
    });

}  // namespace
