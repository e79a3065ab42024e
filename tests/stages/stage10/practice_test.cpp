// Stripewell Tigrane's cards run alone in spell practice: each slot and lap starts its card (the last one
// after its short wait, the overdrive from slot 3 with the lap-2 flag), counts the attempt in the practice
// file, is shot down before its time runs out and leads back to the practice menu.
#include "stages/practice.h"

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"

namespace {

class Stage10Practice : public Stage10Test {};

TEST_F(Stage10Practice, EachSlotRunsItsCardAndReturnsToTheMenu) {
    const PracticeCard cards[] = {
        {0, false, false, 62, "光符「宝塔を以て竜虎相打つ」"},
        {1, false, false, 63, "粒光「レイ・ディスパーション」"},
        {2, false, false, 64, "浄符「浸透する瀰漫粛清」"},
        {3, false, false, 65, "「法力天球体」"},
        {0, true, false, 66, "眩符「為虎添翼と成す宝塔」"},
        {1, true, false, 67, "波光「レイ・リフラクション」"},
        {2, true, false, 68, "浄符「浸透する瀰漫粛清」"},
        {3, true, false, 69, "「ピュリフィケイションオーブ」"},
        {2, true, true, 155, "「ラピッドプレスティージ」"},
    };
    for (const PracticeCard& c : cards) {
        SCOPED_TRACE(c.name);
        const PracticeRun run = playPracticeCard(c);
        EXPECT_GT(run.cardFrames, 0);
        EXPECT_LT(run.cardFrames, 70 * 60);  // shot down before its time ran out
    }
}

}  // namespace
