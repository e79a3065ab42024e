// Hopsley Nubbi's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 1 with the lap-2 flag), counts the attempt in the practice file and leads back to the practice menu.
#include "frame/menu_state.h"
#include "stages/stage04/fixture.h"

namespace {

class Stage04Practice : public Stage04Test {};

TEST_F(Stage04Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    const PracticeCard cards[] = {
        {0, false, false, 16, "群符「月の兎と地上の兎」"},
        {1, false, false, 17, "武装兎「サイバートリックスター」"},
        {2, false, false, 18, "「Orrinvastの月移し」"},
        {0, true, false, 19, "注視「刺繍の中にSollenmere在り」"},
        {1, true, false, 20, "巧符「有用兎兵法」"},
        {2, true, false, 21, "「Orrinvastの月移し」"},
        {0, true, true, 149, "「真実の月と贋物の月」"},
    };
    for (const PracticeCard& c : cards) {
        SCOPED_TRACE(c.name);
        playPracticeCard(c);
    }
}

}  // namespace
