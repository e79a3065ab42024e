// A story stage played from the first frame to the clear as the program plays it (src/play: the whole program
// on the headless backend, the asset manifest, the real input poll and program frame, the game's own draw; no
// play-state hash, which only the replay checks take), once per benchmark iteration: frames per second of the
// whole play, frames per play and the most bullets alive at once. The play is the play table's case, as the
// tests play it; the dodging pilot's look-ahead would cost more than the game, so its cases are played by the
// weaving pilot instead. The scripted pilots are made tough, so every play reaches the clear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/bullet.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "play/scripted_pilots.h"
#include "support/standin_folder.h"

inline void playStageToClear(benchmark::State& state, int stageType, bool lap2) {
    static StandInFolder game;
    const PlayCase* found = findPlayCase(stageType, lap2);
    if (!game.ready() || !found) {
        state.SkipWithError(found ? game.error().c_str() : "no such play case");
        return;
    }
    PlayCase c = *found;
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
