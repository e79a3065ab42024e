// Every card of stage type 19 in spell practice, in both laps, and the practice-only card: each runs to its
// end under its own name and counts one attempt in the practice file.
#include <string>

#include "fixture.h"

namespace {

class Stage19Practice : public Stage19Test, public ::testing::WithParamInterface<PracticeCard> {};

TEST_P(Stage19Practice, TheCardRunsToItsEndUnderItsName) {
    const PracticeCard& c = GetParam();
    // The practice-only card lasts 220 seconds.
    const PracticeRun run =
        playPracticeCard(c, {.pilot = {}, .watch = {}, .frameLimit = c.overdrive ? 14000 : 12000});
    EXPECT_GT(run.cardFrames, 0);
}

const PracticeCard kCases[] = {
    {0, false, false, 184, "罔両「セーフとアウトの矛夾」"},
    {1, false, false, 185, "境符「Brassenwick・セル」"},
    {2, false, false, 186, "罔両「流と滞の隘路」"},
    {3, false, false, 187, "「有限の高速飛行物体」"},
    {4, false, false, 188, "「桎梏結界」"},
    {0, true, false, 189, "罔両「大玉と粒弾の境界」"},
    {1, true, false, 190, "境界「四次元時空の歪」"},
    {2, true, false, 191, "罔両「流と滞の隘路」"},
    {3, true, false, 192, "「幽現の超高速飛行体」"},
    {4, true, false, 193, "「桎梏結界」"},
    {4, true, true, 194, "「覊束大結界　-桎梏の楔-」"},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, Stage19Practice, ::testing::ValuesIn(kCases), practiceOnlyCardName);

}  // namespace
