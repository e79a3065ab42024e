// The replay tool's playback of whole stages (every case of the play table), as replayrun plays them: the
// whole program on the headless backend with the asset manifest and the game's own draw, fast-forwarded all
// the way, the ship made tough as the recording's pilot had it. BM_Replayrun hashes the final play state only
// (replayrun's default); BM_ReplayrunTrace hashes every update, as --trace and --check do. Each replay is
// recorded once by the pilot beforehand; the figure is game frames (updates) per second of the playback, the
// boot excluded.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "frame/replay_files.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "support/standin_folder.h"

namespace {

StandInFolder& game() {
    static StandInFolder g;
    return g;
}

// The slot of each case's recording, made on first use.
int recordedSlot(const PlayCase& c) {
    static std::map<std::string, int> slots;
    auto it = slots.find(c.name);
    if (it != slots.end()) return it->second;
    const int slot = static_cast<int>(slots.size()) + 1;
    HeadlessProgram program(game().root());
    RecordOptions options;
    options.hashing = HeadlessProgram::Hashing::Off;
    const PlayRun run = recordPlay(program, c, options);
    if (run.end != PlayEnd::Clear || !copyReplayToSlot(slot)) return slots[c.name] = 0;
    return slots[c.name] = slot;
}

void playBackWholeStage(benchmark::State& state, const PlayCase& c, HeadlessProgram::Hashing hashing) {
    if (!game().ready()) {
        state.SkipWithError(game().error().c_str());
        return;
    }
    const int slot = recordedSlot(c);
    if (slot == 0) {
        state.SkipWithError("the pilot's recording did not reach the clear");
        return;
    }
    PlaybackOptions options;  // as replayrun plays: fast-forward, the pilot's toughness
    options.hashing = hashing;
    options.tough = c.tough;
    std::int64_t updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<HeadlessProgram>(game().root());
        state.ResumeTiming();
        const auto run = playBack(*program, replaySlotPath(slot), options);
        if (!run || run->end != PlayEnd::Clear) {
            state.SkipWithError("the playback did not reach the clear");
            return;
        }
        updates += run->updates;
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["frames/play"] = static_cast<double>(updates) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}

const bool registered = [] {
    for (const PlayCase& c : playCases())
        benchmark::RegisterBenchmark((std::string("BM_Replayrun/") + c.name).c_str(), playBackWholeStage, c,
                                     HeadlessProgram::Hashing::Last)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    for (const PlayCase& c : playCases())
        benchmark::RegisterBenchmark((std::string("BM_ReplayrunTrace/") + c.name).c_str(), playBackWholeStage,
                                     c, HeadlessProgram::Hashing::Every)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

}  // namespace
