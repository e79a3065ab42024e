// OGG music with more in it than its pages: opened with packed false page headers after it, sought in with
// zeros between two of its pages, and the page walk over intact data (the stand-in Stage02.ogg, 9.7 KB).
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kit/audio/sources.h"
#include "support/standin_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& standInMusic() {
    static const Bytes music = [] {
        std::string error;
        const std::string folder = StandInFolder::sharedData(&error);
        std::ifstream in(folder + "/GAMEDATA/music/Stage02.ogg", std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!error.empty() || bytes.empty()) std::abort();
        return bytes;
    }();
    return music;
}

// The music followed by `filler` over and over, `size` bytes in all.
Bytes musicThen(std::string_view filler, std::size_t size) {
    Bytes file = standInMusic();
    while (file.size() < size) file.insert(file.end(), filler.begin(), filler.end());
    file.resize(size);
    return file;
}

// 64 MiB: the music, then "OggS" packed (each header's version is the next 'O'), or "OggS" and a zero packed
// (version 0, each claiming a page that overlaps the next thousand).
void BM_OggOpenPackedFalseHeaders(benchmark::State& state) {
    using namespace std::string_view_literals;
    const Bytes file = musicThen(state.range(0) == 0 ? "OggS"sv : "OggS\0"sv, std::size_t(64) << 20);
    for (auto _ : state) {
        state.PauseTiming();
        Bytes bytes = file;
        state.ResumeTiming();
        auto sound = kit::audio::readSoundFile(std::move(bytes));
        if (!sound) state.SkipWithError("the music does not open");
        state.PauseTiming();
        sound.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_OggOpenPackedFalseHeaders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A seek to a quarter of the music with `range(0)` MiB of zeros before its middle page, as the mixer's loop
// seeks a play buffer.
void BM_OggSeekDamagedBetweenPages(benchmark::State& state) {
    const Bytes& music = standInMusic();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(music.size()));
    std::memcpy(buffer, music.data(), music.size());
    ogg_sync_wrote(&sync, long(music.size()));
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        starts.push_back(at);
        at += std::size_t(page.header_len + page.body_len);
    }
    ogg_sync_clear(&sync);
    const long middle = long(starts[starts.size() / 2]);
    Bytes file(music.begin(), music.begin() + middle);
    file.resize(file.size() + (std::size_t(state.range(0)) << 20), 0);
    file.insert(file.end(), music.begin() + middle, music.end());
    const auto sound = kit::audio::readSoundFile(std::move(file));
    if (!sound) {
        state.SkipWithError("the music does not open");
        return;
    }
    std::uint64_t reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kit::audio::Stream stream(sound);
        const std::uint64_t before = stream.decoderReads();
        state.ResumeTiming();
        stream.seek(sound->frames / 4);
        state.PauseTiming();
        reads = stream.decoderReads() - before;
        state.ResumeTiming();
    }
    state.counters["bytes_read"] = double(reads);
}
BENCHMARK(BM_OggSeekDamagedBetweenPages)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// The page walk over 64 MiB of whole pages (the music chained to itself), which it leaves as they are.
void BM_OggWalkIntactPages(benchmark::State& state) {
    Bytes file;
    while (file.size() + standInMusic().size() <= std::size_t(64) << 20)
        file.insert(file.end(), standInMusic().begin(), standInMusic().end());
    for (auto _ : state) {
        state.PauseTiming();
        Bytes bytes = file;
        state.ResumeTiming();
        kit::audio::keepOggPages(bytes);
        if (bytes.size() != file.size()) state.SkipWithError("pages were dropped");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_OggWalkIntactPages)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
