// The tests' replay player (tests/harness_replay): plays a harness recording to its end and prints the same
// final hash as the recording; refuses damaged replays with a message and a non-zero exit.
#include <cstdio>
#include <string>

#include "gameplay/fixture.h"
#include "support/replay_tool.h"

TEST_F(GameplayTest, ReplayRunnerPlaysAGameOverReplayToItsMarker) {
    start();
    h->recordHashes(true);
    // The ship sits under the waves and the boss's aimed fans until its lives run out. The slow row is held
    // throughout: a frame with nothing held leaves nothing in the file, and the end marker is read as soon as
    // the frame after the last recorded triple (kept as the game has it).
    h->runUntil([] { return pauseManager.stopped; }, 20000, Rows{RowSlow});
    ASSERT_TRUE(pauseManager.stopped);
    ASSERT_FALSE(h->hashes().empty());
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(h->hashes().back()));
    const int advanced = h->advancedUpdates();
    const std::uint64_t score = statusManager.score;
    inputManager.closeReplayFile();
    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay1.rpy"));

    const ReplayToolRun r = runHarnessReplay("--test-stage 1 " + h->path("Replay/Replay1.rpy"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.field("hash"), expected) << r.out;
    EXPECT_EQ(r.field("frames"), std::to_string(advanced)) << r.out;
    EXPECT_EQ(r.field("score"), std::to_string(score)) << r.out;
}

TEST_F(GameplayTest, ReplayRunnerRefusesDamagedReplays) {
    const unsigned char shortFile[20] = {};
    WriteWholePlainFile("Replay/Short.rpy", shortFile, sizeof shortFile);
    ReplayToolRun r = runHarnessReplay(h->path("Replay/Short.rpy"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("damaged replay"), std::string::npos) << r.out;

    // A good header whose body holds a row 12 triple.
    std::vector<unsigned char> bad(84 + 12, 0);
    bad[4] = 1;                                // stage type 1
    bad[84 + 4] = 12;                          // row 12
    bad[84 + 8] = 1;                           // hold 1
    WriteWholePlainFile("Replay/Bad.rpy", bad.data(), bad.size());
    r = runHarnessReplay(h->path("Replay/Bad.rpy"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("row 12"), std::string::npos) << r.out;

    r = runHarnessReplay(h->path("Replay/Missing.rpy"));
    EXPECT_EQ(r.exitCode, 3);
    r = runHarnessReplay("");
    EXPECT_EQ(r.exitCode, 2);
}
