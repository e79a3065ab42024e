// Every pinned play, recorded by this (Release) build as the play table plays it, then played back by the
// replay tool built with the address and undefined-behaviour sanitizers (run.sh builds it and passes its path
// in VELMORA_SANITIZED_REPLAYRUN): the sanitized build must play each to the Release build's end, update for
// update, on the same score and hash. A value the sanitized optimiser computes in another order, or reads
// uninitialised, shows up here as a play that ends elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frame/replay_files.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "stages/common/pinned_plays.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

struct Job {
    const PlayCase* play = nullptr;
    PlayRun recording;
    std::string replay;  // host path of its saved replay
    ReplayToolRun tool;
};

TEST(SanitizedReplayTool, EveryPinnedPlayEndsOnTheReleaseHash) {
    const char* tool = std::getenv("VELMORA_SANITIZED_REPLAYRUN");
    ASSERT_TRUE(tool && *tool) << "run through tests/sanitized/run.sh, which builds the sanitized replayrun";
    StandInFolder game;
    ASSERT_TRUE(game.ready()) << game.error();

    std::vector<Job> jobs;
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        int slot = 1;
        for (const PinnedPlay& pin : kPinnedPlays) {
            Job job;
            job.play = nullptr;
            for (const PlayCase& c : playCases())
                if (pin.name == c.name) job.play = &c;
            ASSERT_TRUE(job.play) << pin.name;
            RecordOptions o;
            o.hashing = HeadlessProgram::Hashing::Last;
            job.recording = recordPlay(program, *job.play, o);
            ASSERT_EQ(job.recording.end, PlayEnd::Clear) << pin.name;
            EXPECT_EQ(job.recording.finalHash.combined(), pin.finalHash) << pin.name << ": the Release build";
            ASSERT_TRUE(copyReplayToSlot(slot)) << pin.name;
            job.replay = game.path("Replay/Replay" + std::to_string(slot) + ".rpy");
            ++slot;
            jobs.push_back(std::move(job));
        }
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
        EXPECT_EQ(job.tool.field("frames"), std::to_string(job.recording.updates)) << job.tool.out;
        EXPECT_EQ(job.tool.field("score"), std::to_string(job.recording.score)) << job.tool.out;
        EXPECT_EQ(job.tool.field("hash"), hex64(job.recording.finalHash.combined())) << job.tool.out;
    }
}

}  // namespace
