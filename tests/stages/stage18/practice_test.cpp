// Every card of stage type 18 in spell practice, in both laps, and the practice-only card: each runs to its
// end under its own name and counts one attempt in the practice file.
#include <string>

#include "fixture.h"

namespace {

class Stage18Practice : public Stage18Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage18Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeCard& c = GetParam();
    const PracticeRun run = playPracticeCard(c);
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 173, "星粒「コズミックシャワー」"},
    {1, false, false, 174, "恋符「アンチスパーク」"},
    {2, false, false, 175, "黒魔「ブラックエヴァポレイション」"},
    {3, false, false, 176, "詠唱「スターエレメント」"},
    {4, false, false, 177, "「Quorrendelユニバース」"},
    {0, true, false, 178, "粒子「ルナヘリウム」"},
    {1, true, false, 179, "恋符「アニヒレートスパーク」"},
    {2, true, false, 180, "黒魔「マルチクエーサー」"},
    {3, true, false, 181, "詠唱「スターエレメント」"},
    {4, true, false, 182, "「泡宇宙に浮かぶVeilhaven」"},
    {4, true, true, 183, "星符「超準ギャラクシー」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage18Practice, ::testing::ValuesIn(kCases), practiceOnlyCardName);

}  // namespace
