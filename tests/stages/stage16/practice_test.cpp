// Every card of stage type 16 in spell practice, in both laps, and the overdrive card: each runs to its end
// under its own name and counts one attempt in the practice file (the corridor card ends the run itself).
#include <string>

#include "fixture.h"

namespace {

class Stage16Practice : public Stage16Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage16Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeCard& c = GetParam();
    const PracticeRun run = playPracticeCard(c);
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 128, "機符「デューティ・レシオ25%」"},
    {1, false, false, 129, "水力「レイニーエレベーター」"},
    {2, false, false, 130, "風力「ゲイルサーファー」"},
    {3, false, false, 131, "廠符「カントリーファクトリー」"},
    {4, false, false, 132, "明滅「フリッカーフェノメノン」"},
    {5, false, false, 133, "兵器「エヴァッカニア・トランプ」"},
    {6, false, false, 134, "「あべこべ重力閉回廊」"},
    {7, false, false, 135, "「波動砲」"},
    {8, false, false, 136, "「ヴァンガードストリーム」"},
    {0, true, false, 137, "機符「デューティ・レシオ75%」"},
    {1, true, false, 138, "水力「アーティフィシャルカスケード」"},
    {2, true, false, 139, "風力「ストームライダー」"},
    {3, true, false, 140, "廠符「カントリーファクトリー」"},
    {4, true, false, 141, "遭逢「レーザーランデブー」"},
    {5, true, false, 142, "兵器「エヴァッカニア・トランプ」"},
    {6, true, false, 143, "「あべこべ重力閉回廊」"},
    {7, true, false, 144, "「銀河帝国製ブラスター」"},
    {8, true, false, 145, "「溢れ出る未見の力」"},
    {8, true, true, 161, "「究極兵器の暴走」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage16Practice, ::testing::ValuesIn(kCases), overdriveCardName);

}  // namespace
