// Boot time: the boot frame (pad settings, volumes, save files, the whole asset manifest: 27 fonts, 537
// pictures from 155 files and 49 sheets, 47 sounds) from the stand-in folder on the headless backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/program_globals.h"

namespace {

const std::string& standInFolder() {
    // Made on the first call and kept for the process, in a folder apart from the archive
    // benchmark's, so neither disturbs the other's files.
    static const std::string folder = [] {
        const std::string f = std::string(VELMORA_BINARY_DIR) + "/bench-game";
        const std::string cmd =
            std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin '" + f + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::abort();
        return f;
    }();
    return folder;
}

void freshFrame() {
    resetProgramGlobals();
}

// Each pass sets up the backend, folder and globals with the clock stopped, then times a single
// runFrame. The reset is what makes that call a boot again; without it, later passes would measure
// an ordinary frame.
void BM_BootFrame(benchmark::State& state) {
    const std::string& folder = standInFolder();
    std::size_t missing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessBackend& hb = UseHeadlessBackend();
        hb.setRecording(false);
        SetGameFolder(folder);
        freshFrame();
        state.ResumeTiming();
        runFrame();  // program state 0: boot and the whole manifest
        // Counting the missing keys is bookkeeping, so the clock is stopped for it. The count is
        // overwritten in each pass and the last one is reported.
        state.PauseTiming();
        missing = missingManifestKeys().size();
        state.ResumeTiming();
    }
    state.counters["missing_keys"] = static_cast<double>(missing);
}
BENCHMARK(BM_BootFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same preparation as BM_BootFrame, but calling loadAssets directly. The difference between
// the two times is roughly what the boot frame does besides the manifest.
void BM_ManifestOnly(benchmark::State& state) {
    const std::string& folder = standInFolder();
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessBackend& hb = UseHeadlessBackend();
        hb.setRecording(false);
        SetGameFolder(folder);
        freshFrame();
        state.ResumeTiming();
        gameManager.loadAssets();
    }
}
BENCHMARK(BM_ManifestOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
