// The callbacks through which the kit's decoders (vorbisfile, FFmpeg, libpng) read a file held in memory. A
// decoder whose own allocation failed hands its read no buffer: the read must then read nothing rather than
// copy into it, and no callback may follow a null reader.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/error.h>
}

#include "kit/audio/sources.h"
#include "kit/movie/movie.h"
#include "kit/png_chunks.h"
#include "support/child_process.h"

namespace {

void quietPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// pngRead called as libpng calls it, with the kit's quiet error handling: "libpng error" when it raised one.
std::string pngReadOnce(kit::PngSource* src, png_bytep out, png_size_t n) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, nullptr);
    if (!png) return "no libpng";
    std::string answer = "read";
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, src, kit::pngRead);
        kit::pngRead(png, out, n);
    } else {
        answer = "libpng error";
    }
    png_destroy_read_struct(&png, nullptr, nullptr);
    return answer;
}

TEST(DecoderReads, ANullBufferOrReaderReadsNothingAndLeavesThePlace) {
    const std::vector<std::uint8_t> bytes(16, 0x5A);
    std::uint8_t buf[8] = {};
    // Each reader stands at byte 4 of the bytes; `at` is where it stands after the call.
    struct Case {
        const char* what;
        std::function<std::string(std::size_t& at)> call;
        std::string answer;
    };
    const Case cases[] = {
        {"Vorbis read into no buffer",
         [&](std::size_t& at) {
             kit::audio::MemoryReader r{&bytes, 4};
             const std::size_t n = kit::audio::memRead(nullptr, 1, 8, &r);
             at = r.at;
             return std::to_string(n);
         },
         "0"},
        {"Vorbis read from no reader",
         [&](std::size_t&) { return std::to_string(kit::audio::memRead(buf, 1, 8, nullptr)); }, "0"},
        {"Vorbis seek of no reader",
         [&](std::size_t&) { return std::to_string(kit::audio::memSeek(nullptr, 0, SEEK_SET)); }, "-1"},
        {"Vorbis tell of no reader",
         [&](std::size_t&) { return std::to_string(kit::audio::memTell(nullptr)); }, "-1"},
        {"movie read into no buffer",
         [&](std::size_t& at) {
             kit::movie::MemoryInput in{bytes, 4};
             const int n = kit::movie::readMemoryInput(&in, nullptr, 8);
             at = in.at;
             return std::to_string(n);
         },
         std::to_string(AVERROR_EOF)},
        {"movie read from no input",
         [&](std::size_t&) { return std::to_string(kit::movie::readMemoryInput(nullptr, buf, 8)); },
         std::to_string(AVERROR_EOF)},
        {"movie seek of no input",
         [&](std::size_t&) { return std::to_string(kit::movie::seekMemoryInput(nullptr, 0, SEEK_SET)); },
         "-1"},
        {"PNG read into no buffer",
         [&](std::size_t& at) {
             kit::PngSource src{&bytes, 4};
             const std::string answer = pngReadOnce(&src, nullptr, 8);
             at = src.at;
             return answer;
         },
         "libpng error"},
        {"PNG read from no source", [&](std::size_t&) { return pngReadOnce(nullptr, buf, 8); },
         "libpng error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In a child of its own: a callback that copies into nothing ends only that child.
        const ChildRun r = runInChild([&](int out) {
            std::size_t at = 4;
            const std::string answer = c.call(at);
            sayToParent(out, answer + " at " + std::to_string(at));
            return 0;
        });
        EXPECT_TRUE(r.ended) << "the call did not end by itself\n" << r.said;
        EXPECT_EQ(r.said, c.answer + " at 4\n");
    }
}

}  // namespace
