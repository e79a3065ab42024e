// Every row of the play table, as a player would play it: recorded through the program frame on the headless
// backend (the pilot at the keys, the whole asset manifest loaded, the game's own draw), saved into a replay
// slot as the game saves it, then played back by the game itself (fast-forwarded in stretches) and twice by
// the shipped replay tool. Every playback reaches the clear with the recording's score and final hash, and
// the game's own playback matches the recording update for update and writes no save file.
#include "play/round_trip.h"

#include <gtest/gtest.h>

#include "play/headless_program.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

class RoundTripTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(RoundTripTest, RecordedPlayReachesTheClearAndPlaysBackAlikeInTheGameAndTheTool) {
    StandInFolder game;
    ASSERT_TRUE(game.ready()) << game.error();
    RoundTrip trip;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        trip = runRoundTrip(program, GetParam());
    }
    EXPECT_TRUE(trip.ok()) << trip.summary();
    EXPECT_GT(trip.recording.score, 0u);
    ASSERT_TRUE(trip.playback);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const ReplayToolRun tool = runReplayTool("'" + game.path("Replay/Replay1.rpy") + "'");
        EXPECT_EQ(tool.exitCode, 0) << tool.out;
        EXPECT_EQ(tool.field("end"), "clear") << tool.out;
        EXPECT_EQ(tool.field("score"), std::to_string(trip.recording.score)) << tool.out;
        EXPECT_EQ(tool.field("frames"), std::to_string(trip.recording.updates)) << tool.out;
        EXPECT_EQ(tool.field("hash"), hex64(trip.recording.finalHash.combined())) << tool.out;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCase, RoundTripTest,
                         ::testing::ValuesIn(playCases().begin(), playCases().end()),
                         [](const ::testing::TestParamInfo<PlayCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
