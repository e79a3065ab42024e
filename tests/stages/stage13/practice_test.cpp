// Tarrick Revette's cards run alone in spell practice: each slot and lap starts its card (the overdrive from
// slot 2 with the lap-2 flag), counts the attempt in the practice file, runs to its end and leads back to the
// practice menu. On the control swap the practice pilot's keys steer the boss; she comes to the middle in
// practice, right above the held ship, so no key is pressed and the card is shot down as well.
#include "stages/practice.h"

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

class Stage13Practice : public Stage13Test {};

TEST_F(Stage13Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        int seconds;
    };
    const Case cases[] = {
        {{0, false, false, 90, "逆境「必殺のエリクサー」"}, 70},
        {{1, false, false, 91, "逆則「反転物理場」"}, 70},
        {{2, false, false, 92, "逆符「リバースロールプレイング」"}, 70},
        {{3, false, false, 93, "翻転「天声阻礙の小鬼」"}, 90},
        {{0, true, false, 94, "逆境「虐殺のラストエリクサー」"}, 70},
        {{1, true, false, 95, "逆符「インバーテッドベロシティ」"}, 70},
        {{2, true, false, 96, "逆則「逆動力学求解」"}, 70},
        {{3, true, false, 97, "翻転「神託阻礙の邪鬼」"}, 90},
        {{1, true, true, 158, "「トランスミッションジャマー」"}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PracticeRun run = playPracticeCard(c);
        EXPECT_LT(run.cardFrames, 181 + c.seconds * 60);  // shot down before its time ran out
        // Whatever the card did to the slow movement is undone at its end.
        EXPECT_FALSE(playerManager.invertSlow);
    }
}

}  // namespace
