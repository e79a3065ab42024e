// Whole plays of stage types 7 and 8, each lap, from frame 0 to the clear, recorded with scripted input and
// played back in the test and by the shipped replay tool: the play-state hashes are equal every frame
// (fast-forward included), the clear writes the lap's records, every card of the lap was tried, and the
// playbacks write nothing.
#include <string>
#include <vector>

#include "frame/menu_state.h"
#include "stages/area4/fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

// The scripted pilot: always shooting, skipping the talks, weaving before the boss and following the boss's
// x during the fights (or, while the boss is away above the field, the centre). Its choices read the play
// state, so the rows differ from play to play; the replay keeps them.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x;
    if (bossManager.present) {
        const double tx = bossManager.y < 0 ? 224.0 : bossManager.x;
        if (px < tx - 4.0) r = r.with(RowRight);
        if (px > tx + 4.0) r = r.with(RowLeft);
        if (playerManager.y < 380.0) r = r.with(RowDown);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 4 == 0) r = r.with(RowUp);
    if (phase == 3 && f % 4 == 0) r = r.with(RowDown);
    return r;
}

struct PlayCase {
    int type;
    bool lap2;
    std::vector<int> cards;  // attempt indices of the lap's cards
};

class Area4Play : public Area4Test, public ::testing::WithParamInterface<PlayCase> {};

// The stand-in draw in both laps, as the replay tool draws.
TEST_P(Area4Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    const PlayCase& c = GetParam();
    h->recordHashes(true);
    const size_t recordStart = h->hashes().size();
    int midBossFrame = -1, bossFrame = -1;
    const StagePlay play =
        playStage(*h, {.stageType = c.type, .teamB = c.type == 8, .lap2 = c.lap2}, pilot, 60000, [&] {
            if (bossManager.present && bossManager.kind == "MIDDLE" && midBossFrame < 0)
                midBossFrame = stageManager.stageFrame;
            if (bossManager.present && bossManager.kind == "BOSS" && bossFrame < 0)
                bossFrame = stageManager.stageFrame;
            return true;
        });
    ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
    EXPECT_EQ(midBossFrame, 602);
    EXPECT_EQ(bossFrame, 3001);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
    const int slot = c.lap2 ? c.type + 17 : c.type - 1;
    EXPECT_EQ(h->saveInt(kFlags, slot), 1);
    EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
    EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
    for (int k : c.cards) EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
    const std::vector<std::uint64_t> recorded(h->hashes().begin() + static_cast<std::ptrdiff_t>(recordStart),
                                              h->hashes().end());
    expectReplayPlaysBack(*h, recorded, play.frames, slot, c.cards.front());
}

INSTANTIATE_TEST_SUITE_P(BothTypesBothLaps, Area4Play,
                         ::testing::Values(PlayCase{7, false, {72, 74, 76, 78}}, PlayCase{7, true, {80, 82, 84, 86}},
                                           PlayCase{8, false, {88, 90, 92, 94}},
                                           PlayCase{8, true, {96, 98, 100, 102}}),
                         [](const ::testing::TestParamInfo<PlayCase>& i) {
                             return "Type" + std::to_string(i.param.type) + (i.param.lap2 ? "Lap2" : "Lap1");
                         });

}  // namespace
