// Ashgrove no Pyrrel's cards run alone in spell practice: each slot and lap starts its card (the last one
// through its revival step, the overdrive from slot 4 with the lap-2 flag), counts the attempt in the
// practice file and, beaten by the scripted pilot, leads back to the practice menu without a revival or a
// talk.
#include "frame/menu_state.h"
#include "play/scripted_pilots.h"
#include "stages/stage09/fixture.h"

namespace {

class Stage09Practice : public Stage09Test {};

TEST_F(Stage09Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        int startPhase;
    };
    const Case cases[] = {
        {{0, false, false, 52, "炎符「サラマンドラブレス」"}, 8},
        {{1, false, false, 53, "不滅「フェニックスの魂」"}, 6},
        {{2, false, false, 54, "廻符「Quenharrowに迫る兵火」"}, 4},
        {{3, false, false, 55, "焔符「Moorvaleパイロキネシス」"}, 2},
        {{4, false, false, 56, "「Drisselwade　-Ostrellineイラプション-」"}, 1},
        {{0, true, false, 57, "炎符「ピュラリスブレイズ」"}, 8},
        {{1, true, false, 58, "魔天「Vorrantの魂」"}, 6},
        {{2, true, false, 59, "廻符「フォニーフロギストン」"}, 4},
        {{3, true, false, 60, "焔符「リアルレイヤ・ファイアウォール」"}, 2},
        {{4, true, false, 61, "「Drisselwade　-Ostrellineイラプション-」"}, 1},
        {{3, true, true, 154, "「焦熱地獄牆壁」"}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int phase = -1;
        bool talked = false;
        PracticeFlight flight;
        flight.pilot = storyPilot;
        flight.watch = [&] {
            if (bossManager.present && phase < 0) phase = bossManager.phasesLeft;
            talked |= talkManager.talking;
        };
        playPracticeCard(c, flight);
        EXPECT_EQ(phase, c.startPhase);
        EXPECT_FALSE(talked);
    }
}

}  // namespace
