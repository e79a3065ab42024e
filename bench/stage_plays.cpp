// Every case of the play table (src/play/play_cases.h) played from the first frame to the clear as the
// program plays it (the whole program on the headless backend, the asset manifest, the real input poll and
// program frame, the game's own draw; no play-state hash, which only the replay checks take), once per
// benchmark iteration: one benchmark per stage type and lap (BM_StagePlay/Stage01Lap1, ...), with frames per
// second of the whole play, frames per play and the most bullets alive at once. The dodging pilot's
// look-ahead would cost more than the game, so its cases are played by the weaving pilot instead. The
// scripted pilots are made tough, so every play reaches the clear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/bullet.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "play/scripted_pilots.h"
#include "support/standin_folder.h"

namespace {

void playToClear(benchmark::State& state, PlayCase c) {
    static StandInFolder game;
    if (!game.ready()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (!c.script) {
        c.script = &weavingPilot;
        c.tough = true;
    }
    std::int64_t frames = 0;
    int maxBullets = 0;
    RecordOptions options;
    options.hashing = HeadlessProgram::Hashing::Off;
    options.eachFrame = [&](int) { maxBullets = std::max(maxBullets, shotManager.liveBullets); };
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<HeadlessProgram>(game.root());
        state.ResumeTiming();
        const PlayRun run = recordPlay(*program, c, options);
        if (run.end != PlayEnd::Clear) {
            state.SkipWithError("the play did not reach the clear");
            return;
        }
        frames += run.programFrames;
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_play"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_bullets"] = maxBullets;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

const bool registered = [] {
    for (const PlayCase& c : playCases())
        benchmark::RegisterBenchmark((std::string("BM_StagePlay/") + c.name).c_str(), playToClear, c)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
