// Every card of Cravvet and Webbly Arakel runs alone in spell practice: each slot and lap starts its card
// (the overdrive from slot 5 with the lap-2 flag), counts the attempt in the practice file, runs to its end
// and leads back to the practice menu. The ship is kept untouchable, so that the lethal bullets and the
// camera heads' gauges cannot stop a run before its card ends.
#include "stages/practice.h"

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

class Stage14Practice : public Stage14Test {};

TEST_F(Stage14Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        const char* partner;  // the partner a duo card brings in practice
    };
    const Case cases[] = {
        {{0, false, false, 98, "生物兵器「培養天然痘」"}, nullptr},
        {{1, false, false, 99, "化学兵器「サルファマスタードショット」"}, nullptr},
        {{2, false, false, 100, "頭符「空飛ぶ監視カメラ」"}, nullptr},
        {{3, false, false, 101, "飛頭「マルチプリケイティブカメラ」"}, nullptr},
        {{4, false, false, 102, "警備「デュオガーディアン」"}, "ARAKEL3S"},
        {{5, false, false, 103, "「二人のSkyhull衛士」"}, "ARAKEL4S"},
        {{0, true, false, 104, "生物兵器「炭疽菌エアロゾル」"}, nullptr},
        {{1, true, false, 105, "化学兵器「VXビルトインバレット」"}, nullptr},
        {{2, true, false, 106, "首符「監視カメラ飛来」"}, nullptr},
        {{3, true, false, 107, "飛頭「ナインズカメラ」"}, nullptr},
        {{4, true, false, 108, "警備「巡回と追跡のシナジー」"}, "ARAKEL3S"},
        {{5, true, false, 109, "「二人のSkyhull衛士」"}, "ARAKEL4S"},
        {{4, true, true, 159, "「ペアオブアルタエゴイズム」"}, "ARAKELOD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepShipUntouchable();
        ASSERT_TRUE(startPractice(c.slot0, c.lap2, c.overdrive));
        h->runUntil([] { return bossManager.phaseDeclared; }, 100);
        if (c.partner) {
            EXPECT_EQ(countEnemies(c.partner), 1);
        }
        restartHarness();
        keepShipUntouchable();
        const PracticeRun run = playPracticeCard(c);
        EXPECT_GT(run.cardFrames, 180);
        restartHarness();
    }
}

}  // namespace
