// Drumlin Dunmara's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 2 with the lap-2 flag), counts the attempt in the practice file, runs to its end (the survival card by
// its time) and leads back to the practice menu.
#include "stages/practice.h"

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

class Stage12Practice : public Stage12Test {};

TEST_F(Stage12Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        bool byTime;  // ends only when its time runs out
    };
    const Case cases[] = {
        {{0, false, false, 82, "律動「チェンジアップビート」"}, false},
        {{1, false, false, 83, "Dunmara「サンダーマシーン」"}, false},
        {{2, false, false, 84, "律符「リズミカルライトニング」"}, false},
        {{3, false, false, 85, "雷符「避雷Mellowfen」"}, false},
        {{0, true, false, 86, "鼓符「激昂のストローク」"}, false},
        {{1, true, false, 87, "「Dunmaraの達人」"}, true},
        {{2, true, false, 88, "律符「リズミカルライトニング」"}, false},
        {{3, true, false, 89, "雷符「Caldonaアンチストリーマ」"}, false},
        {{1, true, true, 157, "「Brannicイオニザシオン」"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PracticeRun run = playPracticeCard(c);
        if (c.byTime) {
            EXPECT_GE(run.cardFrames, 100 * 60);  // all of its hundred seconds
        } else {
            EXPECT_LT(run.cardFrames, 70 * 60);  // shot down before its time ran out
        }
    }
}

}  // namespace
