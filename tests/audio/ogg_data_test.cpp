// Where the Ogg data of a sound file ends, and how an OGG file with more after its data opens and decodes.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_files.h"
#include "kit/audio/sources.h"
#include "kit/data_limits.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Three seconds of music of the stand-in music's kind: 22050 Hz mono Vorbis with loop tags.
Bytes standInTune() {
    constexpr int kRate = 22050;
    std::vector<float> tune(std::size_t(kRate) * 3);
    for (std::size_t i = 0; i < tune.size(); ++i)
        tune[i] = 0.25f * float(std::sin(double(i) * (0.04 + 0.03 * double(i / 5512 % 4))));
    return soundfiles::oggVorbis(tune, kRate, {"LOOPSTART=22050", "LOOPLENGTH=44100"});
}

std::vector<float> decodeAll(const std::shared_ptr<const kit::audio::SoundFile>& file,
                             std::uint64_t& decoderReads) {
    kit::audio::Stream stream(file);
    std::vector<float> frames;
    float left = 0, right = 0;
    while (stream.next(left, right)) frames.insert(frames.end(), {left, right});
    decoderReads += stream.decoderReads();
    return frames;
}

// The pages of an Ogg file laid end to end, as libogg splits them: where each starts and how long its header
// is.
struct Page {
    std::size_t at, headerSize, size;
};
std::vector<Page> pagesOf(const Bytes& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, long(file.size()));
    std::vector<Page> pages;
    std::size_t at = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        pages.push_back({at, std::size_t(page.header_len), std::size_t(page.header_len + page.body_len)});
        at += pages.back().size;
    }
    ogg_sync_clear(&sync);
    return pages;
}

// Sets the checksum of the page at `at` (of `headerSize` header bytes and `size` in all), with libogg.
void setChecksum(Bytes& file, std::size_t at, std::size_t headerSize, std::size_t size) {
    ogg_page page{file.data() + at, long(headerSize), file.data() + at + headerSize, long(size - headerSize)};
    ogg_page_checksum_set(&page);
}

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(OggData, MusicPaddedWithZerosToTheSoundLimitOpensAndDecodesAsTheMusicAlone) {
    const Bytes tune = standInTune();
    ASSERT_FALSE(tune.empty());
    std::uint64_t aloneReads = 0;
    const auto alone = kit::audio::readSoundFile(tune, &aloneReads);
    ASSERT_TRUE(alone);
    const std::vector<float> aloneFrames = decodeAll(alone, aloneReads);

    Bytes padded = tune;
    padded.resize(kSoundSizeLimit, 0);
    std::uint64_t paddedReads = 0;
    const auto file = kit::audio::readSoundFile(std::move(padded), &paddedReads);
    ASSERT_TRUE(file) << "the padded music does not open";
    EXPECT_EQ(file->rate, alone->rate);
    EXPECT_EQ(file->frames, alone->frames);
    EXPECT_EQ(file->tagLoopStart, 22050);
    EXPECT_EQ(file->tagLoopLength, 44100);
    EXPECT_EQ(file->bytes.size(), tune.size()) << "the zeros are kept with the music";
    const std::vector<float> frames = decodeAll(file, paddedReads);
    EXPECT_EQ(frames.size(), aloneFrames.size());
    EXPECT_TRUE(frames == aloneFrames) << "the padded music decodes to other samples";
    // The decoder's reads, opening the file and decoding it whole, as the game opens it and each of its
    // play buffers does.
    EXPECT_LE(paddedReads, 2 * kSoundSizeLimit);
    EXPECT_EQ(paddedReads, aloneReads) << "the padded music is read otherwise than the music alone";
}

TEST(OggData, WhereTheDataEnds) {
    const Bytes tune = standInTune();
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 4u);
    ASSERT_EQ(pages.back().at + pages.back().size, tune.size()) << "libogg splits the music otherwise";
    const Page& first = pages.front();
    const Page& last = pages.back();
    ASSERT_LE(first.size + 20, 255u) << "the first page is to fit in one segment of another page";

    Bytes damagedLast = joined(tune, Bytes(tune.begin() + long(last.at), tune.end()));
    damagedLast[tune.size() + last.size - 1] ^= 0x10;  // a damaged copy of the last page after it
    Bytes changedLast = tune;
    changedLast.back() ^= 0x01;
    Bytes firstOnly(tune.begin(), tune.begin() + long(first.size));
    Bytes firstChanged = firstOnly;
    firstChanged[first.size - 1] ^= 0x01;
    Bytes junk(500, 'O');
    std::memcpy(junk.data(), "OggS", 4);

    // A page header inside the last page's body that claims 88 bytes past its end: vorbisfile, meeting it
    // out of step with the pages, reads that far before it finds it false.
    Bytes falseHeader = joined(tune, Bytes(1000, 0));
    const std::size_t falseAt = tune.size() - 40;
    ASSERT_GT(falseAt, last.at + last.headerSize);
    const std::uint8_t header[28] = {'O', 'g', 'g', 'S', 0,  0,  1,  2,  3,  4,  5,  6,  7, 8,
                                     9,   10,  11,  12,  13, 14, 15, 16, 17, 18, 19, 20, 1, 100};
    std::memcpy(falseHeader.data() + falseAt, header, sizeof header);
    setChecksum(falseHeader, last.at, last.headerSize, last.size);

    // A whole page after the music that carries a copy of the first page and 20 zeros: the copy is found
    // first from the end, and the page around it ends later.
    Bytes nested = joined(tune, Bytes(header, header + 28));
    nested.back() = std::uint8_t(first.size + 20);
    nested.insert(nested.end(), tune.begin(), tune.begin() + long(first.size));
    nested.resize(nested.size() + 20, 0);
    setChecksum(nested, tune.size(), 28, nested.size() - tune.size());

    struct Case {
        const char* what;
        const Bytes& bytes;
        std::size_t end;
    };
    const Bytes zerosAfter = joined(tune, Bytes(100000, 0));
    const Bytes cutShort(tune.begin(), tune.end() - 5);
    const Bytes pageStartAfter = joined(tune, {'O', 'g', 'g', 'S', 0});
    const Bytes empty, captureOnly{'O', 'g', 'g', 'S'};
    const Case cases[] = {
        {"the music alone", tune, tune.size()},
        {"zeros after it", zerosAfter, tune.size()},
        {"a damaged copy of its last page after it", damagedLast, tune.size()},
        {"the start of a page header after it", pageStartAfter, tune.size()},
        {"its last page cut short", cutShort, last.at},
        {"a byte of its last page changed", changedLast, last.at},
        {"its first page only", firstOnly, first.size},
        {"a false header inside its last page", falseHeader, tune.size() + 88},
        {"a whole page inside a later one", nested, nested.size()},
        {"its first page with a byte changed", firstChanged, 0},
        {"a capture pattern and junk", junk, 0},
        {"a capture pattern alone", captureOnly, 0},
        {"nothing", empty, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::audio::oggDataEnd(c.bytes), c.end) << c.what << " (" << c.bytes.size() << " bytes)";
}

}  // namespace
