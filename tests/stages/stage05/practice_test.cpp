// Ripplan Kalvo's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 2 with the lap-2 flag), floods the field, counts the attempt in the practice file and, beaten by a
// pilot that keeps its air with bombs, leads back to the practice menu.
#include "frame/menu_state.h"
#include "play/scripted_pilots.h"
#include "stage05_fixture.h"

namespace {

class Stage05Practice : public Stage05Test {};

TEST_F(Stage05Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        const char* flood;
    };
    const Case cases[] = {
        {{0, false, false, 22, "緊急「エンジンルーム・イナデーション」"}, "FLOODSP1"},
        {{1, false, false, 23, "泳符「船渠への素潜り」"}, "FLOODSP2"},
        {{2, false, false, 24, "新技術「河童のエアーテーブル」"}, "FLOODSP3"},
        {{0, true, false, 25, "覆水「機関室完全水没」"}, "FLOODSP1"},
        {{1, true, false, 26, "泳符「船渠への素潜り」"}, "FLOODSP2"},
        {{2, true, false, 27, "水符「サブマージエイディング」"}, "FLOODSP3"},
        {{1, true, true, 150, "「命懸けディープシュノーケリング」"}, "FLOODSP2OD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool flooded = false;
        PracticeFlight flight;
        flight.pilot = [](int frame) {
            toughPilot();
            return floodPilot(frame);
        };
        flight.watch = [&] { flooded |= countEffects(c.flood) > 0; };
        playPracticeCard(c, flight);
        EXPECT_FALSE(pauseManager.stopped);  // the air never ran out
        EXPECT_TRUE(flooded);
    }
}

}  // namespace
