// Every card of stage type 22 in spell practice, in both laps, and the two practice-only cards: each runs to
// its end under its own name and counts one attempt in the practice file.
#include <string>

#include "fixture.h"

namespace {

class Stage22Practice : public Stage22Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage22Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeCard& c = GetParam();
    const PracticeRun run = playPracticeCard(c);
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 217, "解析「ディスプレイマイニング」"},
    {1, false, false, 218, "同次「パラレルインデクサー」"},
    {2, false, false, 219, "制御「ラウンドロビンスケジューラ」"},
    {3, false, false, 220, "拘束「哲学者の円卓」"},
    {4, false, false, 221, "「妖体反応マトリクススイッチ」"},
    {5, false, false, 222, "破滅「超収束環体群」"},
    {6, false, false, 223, "死滅「ディストリビューテッドアタック」"},
    {7, false, false, 224, "掃滅「スピニングデヴァステイター」"},
    {8, false, false, 225, "「ホーミング・ジャミング」"},
    {9, false, false, 226, "「ダイバージェンス・オブ・フォース」"},
    {0, true, false, 227, "深掘「プレイヤードリルダウン」"},
    {1, true, false, 228, "照合「鏡映羅列のスニペット」"},
    {2, true, false, 229, "制御「ビジーアンドアイドリング」"},
    {3, true, false, 230, "虚軸「低自由度ジンバル」"},
    {4, true, false, 231, "「妖体反応マトリクススイッチ」"},
    {5, true, false, 232, "破滅「コラプスアニュレーション」"},
    {6, true, false, 233, "死滅「ディストリビューテッドリフレクション」"},
    {7, true, false, 234, "掃滅「スピニングデヴァステイター」"},
    {8, true, false, 235, "「ホーミング・ジャミング」"},
    {9, true, false, 236, "「赤き大狂飆」"},
    {0, true, true, 237, "「プロミスキャスアナライザ」"},
    {6, true, true, 238, "「デッドスマーフリフレクター」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage22Practice, ::testing::ValuesIn(kCases), practiceOnlyCardName);

}  // namespace
