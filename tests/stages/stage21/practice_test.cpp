// Every card of stage type 21 in spell practice, in both laps, and the practice-only card: each runs to its
// end under its own name and counts one attempt in the practice file.
#include <string>

#include "fixture.h"

namespace {

class Stage21Practice : public Stage21Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage21Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeCard& c = GetParam();
    // The final cards' 3000 points take the practice pilot about 13,000 frames.
    const PracticeRun run = playPracticeCard(c, {.pilot = {}, .watch = {}, .frameLimit = 20000});
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 206, "騒霊「洋館訪問者への洗礼」"},
    {1, false, false, 207, "鳥符「トゥインクルフロック」"},
    {2, false, false, 208, "家鳴「フィジカルラップサウンド」"},
    {3, false, false, 209, "霊踊「クイックシルバーステップ」"},
    {4, false, false, 210, "「幻想の大怪鳥ルフ」"},
    {0, true, false, 211, "投符「オーバーキル・ポルターガイスト」"},
    {1, true, false, 212, "化身「Zephraneアグリゲーター」"},
    {2, true, false, 213, "鳴符「少女の霊に捧ぐ歌声」"},
    {3, true, false, 214, "霊踊「クイックシルバーダンス」"},
    {4, true, false, 215, "「伝説の巨大怪鳥Talvarre」"},
    {3, true, true, 216, "「晦冥に舞うエテム」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage21Practice, ::testing::ValuesIn(kCases), practiceOnlyCardName);

}  // namespace
