// OGG music with more in it than its pages: opened with packed false page headers after it, sought in with
// zeros between two of its pages, and the page walk over intact data (the stand-in Stage02.ogg, 9.7 KB). And
// a seek in a music of three streams joined one after another (a chain) beside one stream as long.
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/audio/sources.h"
#include "media_writers.h"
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

// The pages of an Ogg file laid end to end from its start: where each starts, and its granule position.
struct PageAt {
    std::size_t at;
    std::int64_t granule;
};
std::vector<PageAt> pagesOf(const Bytes& file) {
    std::vector<PageAt> pages;
    for (std::size_t at = 0; at + 27 <= file.size();) {
        std::size_t size = 27 + file[at + 26];
        for (std::size_t v = 0; v < file[at + 26]; ++v) size += file[at + 27 + v];
        std::int64_t granule = 0;
        std::memcpy(&granule, file.data() + at + 6, 8);
        pages.push_back({at, granule});
        at += size;
    }
    return pages;
}
// Lets `edit` change the header of the page that starts at `at`, then makes its checksum right.
template <typename Edit>
void editPageHeader(Bytes& file, std::size_t at, Edit edit) {
    std::uint8_t* header = file.data() + at;
    edit(header);
    const long headerSize = 27 + header[26];
    long bodySize = 0;
    for (int v = 0; v < header[26]; ++v) bodySize += header[27 + v];
    ogg_page page{header, headerSize, header + headerSize, bodySize};
    ogg_page_checksum_set(&page);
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

// Times a seek to `target` in a stream opened afresh, and the `framesAfter` frames after it, as the mixer
// makes them; the bytes the decoder read for the last of them.
std::uint64_t timeSeeks(benchmark::State& state, const std::shared_ptr<const kit::audio::SoundFile>& sound,
                        std::int64_t target, int framesAfter) {
    std::uint64_t reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kit::audio::Stream stream(sound);
        const std::uint64_t before = stream.decoderReads();
        state.ResumeTiming();
        stream.seek(target);
        float left = 0, right = 0;
        for (int n = 0; n < framesAfter; ++n)
            if (!stream.next(left, right)) state.SkipWithError("the music ends after the seek");
        state.PauseTiming();
        reads = stream.decoderReads() - before;
        state.ResumeTiming();
    }
    return reads;
}

// A seek to a quarter of the music with `range(0)` MiB of zeros before its middle page, as the mixer's loop
// seeks a play buffer.
void BM_OggSeekDamagedBetweenPages(benchmark::State& state) {
    const Bytes& music = standInMusic();
    const std::vector<PageAt> pages = pagesOf(music);
    const long middle = long(pages[pages.size() / 2].at);
    Bytes file(music.begin(), music.begin() + middle);
    file.resize(file.size() + (std::size_t(state.range(0)) << 20), 0);
    file.insert(file.end(), music.begin() + middle, music.end());
    const auto sound = kit::audio::readSoundFile(std::move(file));
    if (!sound) {
        state.SkipWithError("the music does not open");
        return;
    }
    state.counters["bytes_read"] = double(timeSeeks(state, sound, sound->frames / 4, 0));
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

// `seconds` of 44100 Hz stereo music, a tune over a little hiss at the encoder's quality 0.4 (about 16 KB a
// second), a stream of serial `serial`.
Bytes stereoStream(int serial, int seconds, const std::vector<std::string>& tags) {
    mediawriters::VorbisSettings settings;
    settings.rate = 44100;
    settings.channels = 2;
    settings.streamSerial = serial;
    settings.tags = tags;
    std::uint32_t noise = std::uint32_t(serial);
    return mediawriters::oggVorbisChannels(
        settings, long(seconds) * 44100, [&](int channel, float* out, long first, int count) {
            for (int i = 0; i < count; ++i) {
                noise = noise * 1664525u + 1013904223u;
                const long t = first + i;
                out[i] =
                    0.25f *
                        float(std::sin(double(t) * (0.02 + 0.005 * channel + 0.01 * double(t / 11025 % 4)))) +
                    0.05f * (float(noise >> 8) / float(1u << 24) - 0.5f);
            }
        });
}

// The stream with no granule position on any audio page but its last (-1, as if no packet ended there), each
// page's checksum made right: its frames are found by counting its packets alone.
Bytes withGranulesOnlyOnTheLastPage(const Bytes& stream) {
    Bytes file = stream;
    std::vector<PageAt> audioPages = pagesOf(file);
    std::erase_if(audioPages, [](const PageAt& page) { return page.granule <= 0; });
    for (std::size_t k = 0; k + 1 < audioPages.size(); ++k)
        editPageHeader(file, audioPages[k].at,
                       [](std::uint8_t* header) { std::memset(header + 6, 0xFF, 8); });
    return file;
}

// 3 minutes of music, LOOPSTART at 90 s: one stream (0), three streams of 60 s joined as an encoder writes
// each (1), those three with a page damaged in each, dropped by the page walk (2), and the one stream with no
// granule position but on its last page (3).
const std::shared_ptr<const kit::audio::SoundFile>& threeMinutes(int kind) {
    static const std::array<std::shared_ptr<const kit::audio::SoundFile>, 4> files = [] {
        const std::vector<std::string> tags = {"LOOPSTART=3969000"};
        const Bytes one = stereoStream(1, 180, tags);
        Bytes chain, damaged;
        for (int serial = 1; serial <= 3; ++serial) {
            Bytes stream = stereoStream(serial, 60, serial == 1 ? tags : std::vector<std::string>{});
            chain.insert(chain.end(), stream.begin(), stream.end());
            // A byte of the page found halfway through the stream changed.
            stream[stream.size() / 2 + 100] ^= 0x01;
            damaged.insert(damaged.end(), stream.begin(), stream.end());
        }
        return std::array{kit::audio::readSoundFile(one), kit::audio::readSoundFile(chain),
                          kit::audio::readSoundFile(damaged),
                          kit::audio::readSoundFile(withGranulesOnlyOnTheLastPage(one))};
    }();
    return files[std::size_t(kind)];
}

// One seek as the mixer makes it and the 1024 frames after it, a callback's worth: to LOOPSTART (90 s, the
// loop's turn) or 10 s before the end, in `threeMinutes(range(0))`.
void BM_OggSeekChain(benchmark::State& state) {
    const auto& sound = threeMinutes(int(state.range(0)));
    if (!sound) {
        state.SkipWithError("the music does not open");
        return;
    }
    const std::int64_t target = state.range(1) == 0 ? 90 * 44100 : sound->frames - 10 * 44100;
    state.counters["bytes_read"] = double(timeSeeks(state, sound, target, 1024));
    state.counters["file_bytes"] = double(sound->bytes.size());
}
BENCHMARK(BM_OggSeekChain)
    ->ArgNames({"kind", "near_end"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Times the open of `music`, each from a copy of its bytes made outside the timing, as a sound file's read
// hands them over.
void timeOpens(benchmark::State& state, const Bytes& music) {
    bool opens = false;
    for (auto _ : state) {
        state.PauseTiming();
        Bytes bytes = music;
        state.ResumeTiming();
        opens = kit::audio::readSoundFile(std::move(bytes)) != nullptr;
    }
    state.counters["opens"] = opens ? 1 : 0;
    state.counters["file_bytes"] = double(music.size());
}

// Opening 3 minutes of music (one stream, as threeMinutes' kind 0), which counts its packets: as an encoder
// writes it (0), read by vorbisfile after the count; a page damaged in its middle (1); its sequence numbers
// raised by five from its middle on, nothing lost (2), and two pages cut out whole from its middle (3),
// breaks the numbers alone tell of, read across once and, for the pages cut, counted again.
void BM_OggOpenThreeMinutes(benchmark::State& state) {
    static const std::array<Bytes, 4> files = [] {
        const Bytes one = stereoStream(1, 180, {"LOOPSTART=3969000"});
        std::vector<PageAt> pages = pagesOf(one);
        const std::size_t middle = pages.size() / 2;
        Bytes damaged = one, raised = one;
        damaged[pages[middle].at + 200] ^= 0x01;
        for (std::size_t k = middle; k < pages.size(); ++k)
            editPageHeader(raised, pages[k].at, [](std::uint8_t* header) {
                std::uint32_t sequence = 0;
                std::memcpy(&sequence, header + 18, 4);
                sequence += 5;
                std::memcpy(header + 18, &sequence, 4);
            });
        Bytes cut(one.begin(), one.begin() + long(pages[middle].at));
        cut.insert(cut.end(), one.begin() + long(pages[middle + 2].at), one.end());
        return std::array{one, damaged, raised, cut};
    }();
    const Bytes& music = files[std::size_t(state.range(0))];
    timeOpens(state, music);
}
BENCHMARK(BM_OggOpenThreeMinutes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Opening a music of `range(0)` streams joined one after another, each a stream of a single audio page (a
// tenth of a second of 22050 Hz mono, 3.5 KB): as many as a music may have (64), and 2,000, which is refused
// before its streams are read.
void BM_OggOpenManyStreams(benchmark::State& state) {
    mediawriters::VorbisSettings settings;
    settings.rate = 22050;
    const Bytes tiny = mediawriters::oggVorbis(settings, 2205, [](float* out, long first, int count) {
        for (int i = 0; i < count; ++i) out[i] = 0.25f * float(std::sin(double(first + i) * 0.04));
    });
    Bytes music;
    for (std::int64_t k = 0; k < state.range(0); ++k) {
        Bytes stream = tiny;
        for (const PageAt& page : pagesOf(stream))  // each page given the stream's own serial
            editPageHeader(stream, page.at, [&](std::uint8_t* header) {
                for (int b = 0; b < 4; ++b) header[14 + b] = std::uint8_t(std::uint32_t(k + 1) >> (8 * b));
            });
        music.insert(music.end(), stream.begin(), stream.end());
    }
    timeOpens(state, music);
}
BENCHMARK(BM_OggOpenManyStreams)->Arg(64)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
