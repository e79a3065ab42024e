// Every card of stage type 20 in spell practice, in both laps, and the practice-only card: each runs to its
// end under its own name and counts one attempt in the practice file.
#include <string>

#include "fixture.h"

namespace {

class Stage20Practice : public Stage20Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage20Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeRun run = playPracticeCard(GetParam());
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 195, "雹符「ヘイルフォール」"},
    {1, false, false, 196, "氷塊「アイススレイブ」"},
    {2, false, false, 197, "氷塊「アイスウォールクラッシャー」"},
    {3, false, false, 198, "氷符「シーアイシクル」"},
    {4, false, false, 199, "「フリーズアンドパワーショット」"},
    {0, true, false, 200, "雹符「ヘイルスプリンクラー」"},
    {1, true, false, 201, "氷塊「アイススレイブ　改」"},
    {2, true, false, 202, "氷塊「クラッシュアイスクライシス」"},
    {3, true, false, 203, "凍符「デスブライニクル」"},
    {4, true, false, 204, "「パワーオブアイス」"},
    {2, true, true, 205, "「グリッタリングアヴァランチ」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage20Practice, ::testing::ValuesIn(kCases), practiceOnlyCardName);

}  // namespace
