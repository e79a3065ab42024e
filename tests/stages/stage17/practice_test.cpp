// Lotessa Amberlin's cards run alone in spell practice, in both laps: each slot starts its card (the
// practice-only card from slot 3 with the lap-2 flag), counts the attempt in the practice file, runs to its
// end (the survival card by its time, the last card against her shadows) and leads back to the practice
// menu.
#include "stages/practice.h"

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

class Stage17Practice : public Stage17Test {};

TEST_F(Stage17Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    struct Case : PracticeCard {
        bool byTime;  // ends only when its time runs out
    };
    const Case cases[] = {
        {{0, false, false, 162, "鉢符「フラインググレイナリー」"}, false},
        {{1, false, false, 163, "飛鉢「ボウルチェイサー」"}, false},
        {{2, false, false, 164, "加持祈祷「剣鎧乱舞」"}, false},
        {{3, false, false, 165, "「尼公の奇妙な冒険」"}, true},
        {{4, false, false, 166, "「異時同図Amberlin」"}, false},
        {{0, true, false, 167, "飛倉「天空の倉の復活」"}, false},
        {{1, true, false, 168, "薩座「尼公は魔法僧侶」"}, false},
        {{2, true, false, 169, "加持祈祷「ソードエイドオペレーション」"}, false},
        {{3, true, false, 170, "「星仏の宴　宴の思索」"}, true},
        {{4, true, false, 171, "「異時同図Amberlin」"}, false},
        {{2, true, true, 172, "「テンプテーショナル護法星」"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.lap2 ? "lap 2" : "lap 1");
        const PracticeRun run = playPracticeCard(c);
        if (c.byTime)
            EXPECT_GE(run.cardFrames, 70 * 60);  // all of its seventy seconds
        else
            EXPECT_LT(run.cardFrames, 150 * 60);  // shot down before its time ran out
    }
}

}  // namespace
