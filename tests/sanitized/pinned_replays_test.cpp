// Every pinned play, recorded by this (Release) build as the play table plays it, then played back by the
// replay tool built with the address and undefined-behaviour sanitizers (run.sh builds it and passes its path
// in VELMORA_SANITIZED_REPLAYRUN): the sanitized build must play each to the Release build's end, update for
// update, on the same score and hash (a play with an ending, which plays back without its talk and roll, to
// the Release build's playback of its replay). A value the sanitized optimiser computes in another order, or
// reads uninitialised, shows up here as a play that ends elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/replay_files.h"
#include "play/headless_program.h"
#include "play/play_cases.h"
#include "play/round_trip.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

struct Job {
    const PlayCase* play = nullptr;
    PlayRun recording;
    // Where the Release build's playback ends: the recording's end, or its own for a play with an ending.
    int updates = 0;
    std::uint64_t hash = 0;
    std::optional<std::uint64_t> challengeScore;  // a boss challenge's, as its HUD shows it
    std::string replay;                           // host path of its saved replay
    ReplayToolRun tool;
};

TEST(SanitizedReplayTool, EveryPinnedPlayEndsOnTheReleaseHash) {
    const char* tool = std::getenv("VELMORA_SANITIZED_REPLAYRUN");
    ASSERT_TRUE(tool && *tool) << "run through tests/sanitized/run.sh, which builds the sanitized replayrun";
    StandInFolder game;
    ASSERT_TRUE(game.ready()) << game.error();

    std::vector<Job> jobs;
    {
        for (const PlayCase& c : playCases()) {
            if (c.pinned.finalHash == 0) continue;  // not pinned yet
            // Each play from a program just started, as its pin was taken.
            HeadlessProgram program(game.root());
            ASSERT_TRUE(program.started());
            Job job;
            job.play = &c;
            RecordOptions o;
            o.hashing = HeadlessProgram::Hashing::Last;
            job.recording = recordPlay(program, c, o);
            ASSERT_EQ(job.recording.end, PlayEnd::Clear) << c.name;
            EXPECT_EQ(job.recording.finalHash.combined(), c.pinned.finalHash)
                << c.name << ": the Release build";
            // Saved as the replay-save scene saves it, then kept under the play's name.
            ASSERT_TRUE(copyReplayToSlot(1)) << c.name;
            job.replay = game.path(std::string("Replay/") + c.name + ".rpy");
            std::error_code ec;
            std::filesystem::copy_file(game.path("Replay/Replay1.rpy"), job.replay,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << ec.message();
            job.updates = job.recording.updates;
            job.hash = job.recording.finalHash.combined();
            job.challengeScore = job.recording.challengeScore;
            if (job.recording.updatesBeforeCut >= 0) {
                PlaybackOptions back;
                back.hashing = HeadlessProgram::Hashing::Last;
                back.tough = c.tough;
                const std::optional<PlayRun> played = playBack(program, replaySlotPath(1), back);
                ASSERT_TRUE(played && played->end == PlayEnd::Clear) << c.name;
                job.updates = played->updates;
                job.hash = played->finalHash.combined();
                job.challengeScore = played->challengeScore;
            }
            jobs.push_back(std::move(job));
        }
        ASSERT_FALSE(jobs.empty());
    }

    // The sanitized tool is slow: a few plays at once, each in its own process and scratch folder.
    const char* jobsVar = std::getenv("JOBS");
    const int parallel = std::max(1, jobsVar ? std::atoi(jobsVar) : 3);
    for (std::size_t first = 0; first < jobs.size(); first += static_cast<std::size_t>(parallel)) {
        std::vector<std::thread> running;
        for (std::size_t i = first; i < std::min(jobs.size(), first + static_cast<std::size_t>(parallel));
             ++i) {
            running.emplace_back([&job = jobs[i], tool] {
                const std::string args =
                    std::string(job.play->tough ? "--tough-pilot " : "") + "'" + job.replay + "'";
                job.tool = runReplayToolAt(tool, args);
            });
        }
        for (std::thread& t : running) t.join();
    }
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.play->name);
        EXPECT_EQ(job.tool.exitCode, 0) << job.tool.out;
        EXPECT_EQ(job.tool.field("end"), "clear") << job.tool.out;
        EXPECT_EQ(job.tool.field("frames"), std::to_string(job.updates)) << job.tool.out;
        EXPECT_EQ(job.tool.field("score"), std::to_string(job.recording.score)) << job.tool.out;
        EXPECT_EQ(job.tool.field("hash"), hex64(job.hash)) << job.tool.out;
        EXPECT_EQ(job.tool.field("challenge-score"),
                  job.challengeScore ? std::to_string(*job.challengeScore) : "")
            << job.tool.out;
    }
}

}  // namespace
