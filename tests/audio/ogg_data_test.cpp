// Which bytes of an OGG file its decoder is given, and how a file with more than its pages opens, decodes and
// seeks.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "audio/ogg_edit.h"
#include "audio/sound_files.h"
#include "kit/audio/sources.h"
#include "kit/data_limits.h"
#include "media_writers.h"
#include "support/child_process.h"

namespace {

using namespace oggedit;

// Three seconds (or `seconds`) of music of the stand-in music's kind: 22050 Hz mono Vorbis with loop tags.
Bytes standInTune(int seconds = 3) {
    constexpr int kRate = 22050;
    std::vector<float> tune(std::size_t(kRate) * std::size_t(seconds));
    for (std::size_t i = 0; i < tune.size(); ++i)
        tune[i] = 0.25f * float(std::sin(double(i) * (0.04 + 0.03 * double(i / 5512 % 4))));
    return soundfiles::oggVorbis(tune, kRate, {"LOOPSTART=22050", "LOOPLENGTH=44100"});
}

// Four seconds of 44100 Hz mono music with a loud hiss under the tune, at the encoder's best quality: its
// packets are longer than a lacing value. Laid on pages of `lacingPerPage` lacing values each, most packets
// span pages.
constexpr int kHissRate = 44100;
Bytes hissingTune(int lacingPerPage) {
    const mediawriters::VorbisSettings settings =
        streamSettings(kHissRate, 1, 12345, {"LOOPSTART=44100", "LOOPLENGTH=88200"}, lacingPerPage, 1.0f);
    std::uint32_t noise = 12345;
    return mediawriters::oggVorbis(settings, 4 * kHissRate, [&](float* out, long first, int count) {
        for (int i = 0; i < count; ++i) {
            noise = noise * 1664525u + 1013904223u;
            out[i] = 0.25f * float(std::sin(double(first + i) * 0.04)) +
                     0.5f * (float(noise >> 8) / float(1u << 24) - 0.5f);
        }
    });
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

// A page header that is not one: version 0, one segment of 100 bytes, a checksum that does not hold.
const std::uint8_t kFalseHeader[28] = {'O', 'g', 'g', 'S', 0,  0,  1,  2,  3,  4,  5,  6,  7, 8,
                                       9,   10,  11,  12,  13, 14, 15, 16, 17, 18, 19, 20, 1, 100};

// `size` bytes of false page headers: each followed by "OggS" four times, of version 'O'.
Bytes falseHeaders(std::size_t size) {
    Bytes junk;
    while (junk.size() < size) {
        junk.insert(junk.end(), kFalseHeader, kFalseHeader + sizeof kFalseHeader);
        for (int k = 0; k < 4; ++k) junk.insert(junk.end(), {'O', 'g', 'g', 'S'});
    }
    junk.resize(size);
    return junk;
}

TEST(OggData, WhatTheDecoderIsGiven) {
    const Bytes tune = standInTune();
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 4u);
    ASSERT_EQ(pages.back().at + pages.back().size, tune.size()) << "libogg splits the music otherwise";
    const Page& first = pages.front();
    const Page& middle = pages[pages.size() / 2];
    const Page& last = pages.back();
    ASSERT_LE(first.size + 20, 255u) << "the first page is to fit in one segment of another page";
    const Bytes lastCut(tune.begin(), tune.begin() + long(last.at));

    Bytes damagedLast = joined(tune, Bytes(tune.begin() + long(last.at), tune.end()));
    damagedLast[tune.size() + last.size - 1] ^= 0x10;  // a damaged copy of the last page after it
    Bytes changedLast = tune;
    changedLast.back() ^= 0x01;
    Bytes changedMiddle = tune;
    changedMiddle[middle.at + middle.size - 1] ^= 0x01;
    Bytes firstOnly(tune.begin(), tune.begin() + long(first.size));
    Bytes firstChanged = firstOnly;
    firstChanged[first.size - 1] ^= 0x01;
    Bytes junk(500, 'O');
    std::memcpy(junk.data(), "OggS", 4);
    // A page of a version that does not exist, its checksum holding.
    Bytes middleVersion1 = tune;
    middleVersion1[middle.at + 4] = 1;
    setChecksum(middleVersion1, middle.at, middle.headerSize, middle.size);

    // A page header inside the last page's body that claims 88 bytes past its end: vorbisfile, meeting it
    // out of step with the pages, reads that far before it finds it false.
    Bytes falseHeader = joined(tune, Bytes(1000, 0));
    const std::size_t falseAt = tune.size() - 40;
    ASSERT_GT(falseAt, last.at + last.headerSize);
    std::memcpy(falseHeader.data() + falseAt, kFalseHeader, sizeof kFalseHeader);
    setChecksum(falseHeader, last.at, last.headerSize, last.size);
    const Bytes falseHeaderKept(falseHeader.begin(), falseHeader.begin() + long(tune.size() + 88));
    // The same music with junk before its middle page: the false header's claim is as far past the moved
    // last page.
    Bytes falseHeaderMoved = withBeforePage(falseHeader, middle, Bytes(3000, 0x55));

    // A whole page after the music that carries a copy of the first page and 20 zeros: the page around the
    // copy comes first, and is kept whole.
    Bytes nested = joined(tune, Bytes(kFalseHeader, kFalseHeader + 28));
    nested.back() = std::uint8_t(first.size + 20);
    nested.insert(nested.end(), tune.begin(), tune.begin() + long(first.size));
    nested.resize(nested.size() + 20, 0);
    setChecksum(nested, tune.size(), 28, nested.size() - tune.size());

    struct Case {
        const char* what;
        const Bytes& bytes;
        const Bytes& kept;
    };
    const Bytes zerosAfter = joined(tune, Bytes(100000, 0));
    const Bytes zerosBetween = withBeforePage(tune, middle, Bytes(std::size_t(1) << 20, 0));
    const Bytes falseHeadersBetween = withBeforePage(tune, middle, falseHeaders(100000));
    const Bytes cutPageBetween = withBeforePage(
        tune, middle, Bytes(tune.begin() + long(first.at), tune.begin() + long(first.size - 9)));
    const Bytes junkBefore = joined(junk, tune);
    const Bytes cutShort(tune.begin(), tune.end() - 5);
    const Bytes pageStartAfter = joined(tune, {'O', 'g', 'g', 'S', 0});
    const Bytes withoutMiddle = withoutPage(tune, middle);
    const Bytes empty, captureOnly{'O', 'g', 'g', 'S'};
    const Case cases[] = {
        {"the music alone", tune, tune},
        {"zeros after it", zerosAfter, tune},
        {"a damaged copy of its last page after it", damagedLast, tune},
        {"the start of a page header after it", pageStartAfter, tune},
        {"a megabyte of zeros between two of its pages", zerosBetween, tune},
        {"false page headers between two of its pages", falseHeadersBetween, tune},
        {"a page cut short between two of its pages", cutPageBetween, tune},
        {"junk before it", junkBefore, tune},
        {"its last page cut short", cutShort, lastCut},
        {"a byte of its last page changed", changedLast, lastCut},
        {"a byte of a page in its middle changed", changedMiddle, withoutMiddle},
        {"a page in its middle of version 1", middleVersion1, withoutMiddle},
        {"its first page only", firstOnly, firstOnly},
        {"a false header inside its last page", falseHeader, falseHeaderKept},
        {"that and junk before its middle page", falseHeaderMoved, falseHeaderKept},
        {"a whole page inside a later one", nested, nested},
        {"its first page with a byte changed", firstChanged, empty},
        {"a capture pattern and junk", junk, empty},
        {"a capture pattern alone", captureOnly, empty},
        {"nothing", empty, empty},
    };
    for (const Case& c : cases) {
        Bytes kept = c.bytes;
        kit::audio::keepOggPages(kept);
        EXPECT_EQ(kept.size(), c.kept.size()) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_TRUE(kept == c.kept) << c.what << ": other bytes are kept";
    }
}

// One seek of a play buffer, as the mixer's loop makes it, in music damaged between two of its pages: the
// bytes the decoder reads for it, and the samples it lands on against the music decoded in order.
TEST(OggData, ASeekInMusicDamagedBetweenItsPagesReadsTheMusicOnceOrTwiceAndLandsWhereDecodingInOrderDoes) {
    const Bytes tune = standInTune();
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 4u);
    const Page& middle = pages[pages.size() / 2];
    std::uint64_t reads = 0;
    const std::vector<float> inOrder = decodeAll(kit::audio::readSoundFile(tune), reads);
    ASSERT_FALSE(inOrder.empty());

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"nothing damaged", tune},
        {"a megabyte of zeros", withBeforePage(tune, middle, Bytes(std::size_t(1) << 20, 0))},
        {"a megabyte of false page headers",
         withBeforePage(tune, middle, falseHeaders(std::size_t(1) << 20))},
        {"a page cut short", withBeforePage(tune, middle,
                                            Bytes(tune.begin() + long(middle.at),
                                                  tune.begin() + long(middle.at + middle.size / 2)))},
    };
    constexpr std::int64_t kRate = 22050;
    const std::int64_t targets[] = {kRate / 2, kRate * 3 / 2, kRate * 2 + 1000, kRate * 3 - 2000};
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        const std::uint8_t* buffer = bytes.data();
        const auto file = kit::audio::readSoundFile(std::move(bytes));
        ASSERT_TRUE(file) << c.what;
        if (c.bytes == tune) {
            EXPECT_EQ(file->bytes.data(), buffer) << "the intact music is copied";
        }
        std::uint64_t decoderReads = 0;
        EXPECT_TRUE(decodeAll(file, decoderReads) == inOrder)
            << c.what << ": decoded in order, other samples";
        for (const std::int64_t target : targets) {
            kit::audio::Stream stream(file);
            const std::uint64_t before = stream.decoderReads();
            stream.seek(target);
            const std::uint64_t seekReads = stream.decoderReads() - before;
            EXPECT_LE(seekReads, 2 * tune.size()) << c.what << ", a seek to frame " << target;
            const std::vector<float> after = framesFrom(stream, 1000);
            const std::size_t from = std::size_t(target) * 2;
            ASSERT_LE(from + after.size(), inOrder.size());
            EXPECT_TRUE(std::equal(after.begin(), after.end(), inOrder.begin() + long(from)))
                << c.what << ": a seek to frame " << target << " lands on other samples";
        }
    }
}

// Music whose pages break their sequence: a page damaged (the page walk drops it), one given twice, two
// exchanged. Every whole page after the break plays, at its own place: frame k of the music stays its
// sample k, a page's span whose frames never come is silent, so its loop points and its seeks keep agreeing
// with decoding in order.
TEST(OggData, MusicWithAPageMissingGivenTwiceOrOutOfPlacePlaysOnAtItsSamplePositions) {
    const Bytes tune = standInTune(30);
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 12u) << "the music is to have ten audio pages or more";
    const std::size_t k = pages.size() / 2, last = pages.size() - 1;
    const auto intact = kit::audio::readSoundFile(tune);
    ASSERT_TRUE(intact);
    std::uint64_t reads = 0;
    const std::vector<float> inOrder = decodeAll(intact, reads);
    const std::int64_t total = intact->frames;
    ASSERT_EQ(inOrder.size(), std::size_t(total) * 2);

    const auto withByteChanged = [&](std::size_t n) {
        Bytes file = tune;
        file[pages[n].at + pages[n].headerSize + 10] ^= 0x01;
        return file;
    };
    const Bytes pageK(tune.begin() + long(pages[k].at), tune.begin() + long(pages[k].at + pages[k].size));
    Bytes exchanged = withoutPage(tune, pages[k]);
    exchanged.insert(exchanged.begin() + long(pages[k].at + pages[k + 1].size), pageK.begin(), pageK.end());
    ASSERT_EQ(exchanged.size(), tune.size());
    struct Span {
        std::int64_t from = 0, to = 0;
        bool holds(std::int64_t frame) const { return frame >= from && frame < to; }
    };
    constexpr std::int64_t kLongBlock = 2048;  // the music's long block, in samples
    const auto g = [&](std::size_t n) { return pages[n].granule; };
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t breakAt;      // the sample position the break starts at
        std::vector<Span> silent;  // spans of pages whose frames never come
        // Where decoding picks up again: its first packet there laps onto none before it.
        std::vector<Span> loose;
        // The last page read past a hole: it is placed to end where the music ends, its frames the intact
        // music's up to a long block later (what its short last packet cuts).
        Span early;
    };
    const Case cases[] = {
        {"a byte of a page in its middle changed",
         withByteChanged(k),
         g(k - 1),
         {{g(k - 1), g(k)}},
         {{g(k), g(k) + kLongBlock}},
         {}},
        {"a page in its middle given twice", withBeforePage(tune, pages[k + 1], pageK), g(k), {}, {}, {}},
        {"two pages in its middle exchanged",
         exchanged,
         g(k - 1),
         {{g(k - 1), g(k)}},
         {{g(k), g(k) + kLongBlock}, {g(k + 1), g(k + 1) + kLongBlock}},
         {}},
        {"a byte of its last page but one changed",
         withByteChanged(last - 1),
         g(last - 2),
         {{g(last - 2), g(last - 1) - kLongBlock}},
         {{g(last - 1) - kLongBlock, g(last - 1) + kLongBlock}},
         {g(last - 1) + kLongBlock, total}},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        const auto file = kit::audio::readSoundFile(std::move(bytes));
        ASSERT_TRUE(file) << c.what;
        ASSERT_EQ(file->frames, total) << c.what;
        const std::vector<float> frames = decodeAll(file, reads);
        ASSERT_EQ(frames.size() / 2, inOrder.size() / 2) << c.what << ": frames decoded";
        const auto frameIs = [&](std::int64_t at, std::int64_t intactAt) {
            return frames[std::size_t(at) * 2] == inOrder[std::size_t(intactAt) * 2] &&
                   frames[std::size_t(at) * 2 + 1] == inOrder[std::size_t(intactAt) * 2 + 1];
        };
        std::int64_t silentWrong = 0, otherWrong = 0, lastWrong = -1;
        for (std::int64_t at = 0; at < total; ++at) {
            const auto holdsIt = [&](const Span& s) { return s.holds(at); };
            if (std::any_of(c.silent.begin(), c.silent.end(), holdsIt)) {
                if (frames[std::size_t(at) * 2] != 0.0f || frames[std::size_t(at) * 2 + 1] != 0.0f)
                    ++silentWrong;
            } else if (std::none_of(c.loose.begin(), c.loose.end(), holdsIt) && !c.early.holds(at) &&
                       !frameIs(at, at)) {
                ++otherWrong;
                lastWrong = at;
            }
        }
        EXPECT_EQ(silentWrong, 0) << c.what << ": frames of a page that never comes, not silent";
        EXPECT_EQ(otherWrong, 0) << c.what << ": frames other than the intact music's at the same positions, "
                                 << "the last at " << lastWrong;
        if (c.early.to > c.early.from) {
            std::int64_t early = 0;
            while (early <= kLongBlock && !frameIs(c.early.from, c.early.from + early)) ++early;
            std::int64_t wrong = 0;
            for (std::int64_t at = c.early.from; at < c.early.to - early; ++at)
                wrong += !frameIs(at, at + early);
            EXPECT_TRUE(early <= kLongBlock && wrong == 0)
                << c.what << ": the last page does not play (" << wrong
                << " frames other than the intact ones " << early << " frames later)";
        }

        // Seeks from before the break to well after it, as the mixer's loop makes them.
        for (std::int64_t target = c.breakAt - 5000; target < c.breakAt + 200000 && target + 1000 <= total;
             target += 4999) {
            kit::audio::Stream stream(file);
            stream.seek(target);
            const std::vector<float> after = framesFrom(stream, 1000);
            ASSERT_EQ(after.size(), 2000u) << c.what << ", a seek to frame " << target;
            EXPECT_TRUE(std::equal(after.begin(), after.end(), frames.begin() + long(target) * 2))
                << c.what << ": a seek to frame " << target << " lands where decoding in order does not";
        }
    }
}

// Music paged as some encoders page it, a page holding one or two lacing values and most ending no packet,
// and with a page in its middle damaged: a seek anywhere (the loop's turn back to LOOPSTART, before the hole,
// after it) gives from its first frame on what decoding the music in order gives there, where it gave silence
// up to the first frame of a packet begun on the page it landed on.
TEST(OggData, ASeekInMusicWhosePacketsSpanPagesGivesFromItsFirstFrameWhatDecodingInOrderDoes) {
    for (const int lacingPerPage : {1, 2}) {
        const Bytes tune = hissingTune(lacingPerPage);
        const std::vector<Page> pages = pagesOf(tune);
        const auto noGranule =
            std::count_if(pages.begin(), pages.end(), [](const Page& p) { return p.granule < 0; });
        ASSERT_GT(std::size_t(noGranule) * 4, pages.size())
            << "a quarter of the pages or more are to end no packet";
        // The hole at three seconds, after the loop's start.
        std::size_t k = 2;
        while (k + 1 < pages.size() && pages[k].granule < 3 * kHissRate) ++k;
        const auto file = kit::audio::readSoundFile(withPageDamaged(tune, pages[k]));
        ASSERT_TRUE(file) << lacingPerPage;
        std::uint64_t reads = 0;
        const std::vector<float> inOrder = decodeAll(file, reads);
        ASSERT_EQ(std::int64_t(inOrder.size() / 2), file->frames) << lacingPerPage;

        std::int64_t wrongSeeks = 0, firstWrong = -1;
        for (std::int64_t target = 0; target < file->frames; target += target == 0 ? kHissRate : 1499) {
            kit::audio::Stream stream(file);
            stream.seek(target);
            const std::vector<float> after = framesFrom(stream, 600);
            const std::size_t from = std::size_t(target) * 2;
            const bool right_ = after.size() == std::min<std::size_t>(1200, inOrder.size() - from) &&
                                std::equal(after.begin(), after.end(), inOrder.begin() + long(from));
            if (!right_ && wrongSeeks++ == 0) firstWrong = target;
        }
        EXPECT_EQ(wrongSeeks, 0) << lacingPerPage
                                 << " lacing values a page: seeks landing on other frames than "
                                 << "decoding in order, the first to frame " << firstWrong;
    }
}

// `seconds` of 44100 Hz mono music with a hiss under its tune, at the encoder's best quality (30 KB a
// second), made as an encoder makes a stream of serial `serial`: joined one after another, such streams are a
// chain, a legal Ogg file.
constexpr int kChainRate = 44100;
Bytes chainStream(int serial, int seconds, const std::vector<std::string>& tags = {}) {
    const mediawriters::VorbisSettings settings = streamSettings(kChainRate, 1, serial, tags, 0, 1.0f);
    std::uint32_t noise = std::uint32_t(serial) * 2654435761u;
    const double pitch = 0.02 + 0.01 * double(serial % 4);
    return mediawriters::oggVorbis(settings, long(seconds) * kChainRate,
                                   [&](float* out, long first, int count) {
                                       for (int i = 0; i < count; ++i) {
                                           noise = noise * 1664525u + 1013904223u;
                                           out[i] = 0.25f * float(std::sin(double(first + i) * pitch)) +
                                                    0.1f * (float(noise >> 8) / float(1u << 24) - 0.5f);
                                       }
                                   });
}
// The stream with every granule of its audio pages `offset` further on, its checksums made right: a stream
// cut from a longer one, whose frames vorbisfile counts from its first granule.
Bytes withGranulesFrom(Bytes stream, std::int64_t offset) {
    for (const Page& page : pagesOf(stream))
        if (page.granule > 0) stream = withGranule(std::move(stream), page, page.granule + offset);
    return stream;
}

// The frames after a seek in `file`, and the bytes its decoder read for the seek and for them, against the
// frames decoded in order.
struct SeekCheck {
    bool sameFrames;
    std::uint64_t reads;
};
SeekCheck seekIn(const std::shared_ptr<const kit::audio::SoundFile>& file, const std::vector<float>& inOrder,
                 std::int64_t target) {
    kit::audio::Stream stream(file);
    const std::uint64_t before = stream.decoderReads();
    stream.seek(target);
    const std::vector<float> after = framesFrom(stream, 1000);
    const std::size_t from = std::size_t(target) * 2;
    const bool same = from <= inOrder.size() &&
                      after.size() == std::min<std::size_t>(2000, inOrder.size() - from) &&
                      std::equal(after.begin(), after.end(), inOrder.begin() + long(from));
    return {same, stream.decoderReads() - before};
}

// Seeks to each of `targets` within the music land where decoding it in order does, and none reads more than
// a quarter of its `size` bytes, as a seek that decoded the file from its start would.
void expectSeeksReadAStretch(const std::shared_ptr<const kit::audio::SoundFile>& file,
                             const std::vector<float>& inOrder, std::size_t size,
                             std::initializer_list<std::int64_t> targets, const char* what) {
    for (const std::int64_t target : targets) {
        if (target >= file->frames) continue;
        const SeekCheck seek = seekIn(file, inOrder, target);
        EXPECT_TRUE(seek.sameFrames) << what << ": a seek to frame " << target
                                     << " lands where decoding in order does not";
        EXPECT_LE(seek.reads, size / 4)
            << what << ": a seek to frame " << target << " reads much of the file's " << size << " bytes";
    }
}

// Streams joined one after another as an encoder writes each (two encoder outputs joined, the second one's
// frames counted from its first granule where it was cut from a longer stream): a seek, as the mixer's loop
// makes it, lands where decoding in order does and reads little of the file, where each such seek decoded the
// file from its start (0.16 s in a 3-minute chain at its loop's turn to 90 s, the mixer and every sound call
// waiting). Played from its start without a seek, as a sound played afresh without a rewind, a chain whose
// first stream is a single audio page plays that stream, where it began with the second.
TEST(OggData, ASeekInAChainOfStreamsAsAnEncoderWritesThemReadsLittleOfItAndLandsWhereDecodingInOrderDoes) {
    const Bytes first = chainStream(1, 12, {"LOOPSTART=441000"});
    const Bytes second = chainStream(2, 12), third = chainStream(3, 12);
    mediawriters::VorbisSettings onePage;
    onePage.rate = kChainRate;
    onePage.streamSerial = 4;
    const Bytes shortFirst = mediawriters::oggVorbis(onePage, 8000, [](float* out, long first, int count) {
        for (int i = 0; i < count; ++i) out[i] = 0.25f * float(std::sin(double(first + i) * 0.03));
    });
    const std::vector<Page> shortPages = pagesOf(shortFirst);
    ASSERT_EQ(std::count_if(shortPages.begin(), shortPages.end(),
                            [](const Page& page) { return page.granule > 0; }),
              1)
        << "the short stream is to hold a single audio page";
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"two streams", joined(first, second)},
        {"three streams", joined(joined(first, second), third)},
        {"three streams, the second cut from a longer one",
         joined(joined(first, withGranulesFrom(second, 10 * kChainRate)), third)},
        {"a stream of a single audio page, then two more", joined(joined(shortFirst, second), third)},
    };
    for (const Case& c : cases) {
        const auto file = kit::audio::readSoundFile(c.bytes);
        ASSERT_TRUE(file) << c.what;
        std::uint64_t reads = 0;
        const std::vector<float> inOrder = decodeAll(file, reads);
        EXPECT_EQ(std::int64_t(inOrder.size() / 2), file->frames) << c.what << ": played from its start";
        ASSERT_GE(file->frames, 24 * kChainRate) << c.what;
        expectSeeksReadAStretch(
            file, inOrder, c.bytes.size(),
            {file->frames / 2 + 1234, 10 * kChainRate, 12 * kChainRate - 500, file->frames - 1500}, c.what);
    }
}

// A chain of streams as an encoder writes them is read and sought by vorbisfile, as one stream is: a seek in
// a chain of three streams of 12 s reads what the same seek in one stream of 36 s reads, give or take a page,
// where one that decoded the chain from its start read all of it before the frame.
TEST(OggData, AnIntactChainIsSoughtByVorbisfileReadingWhatASeekInOneStreamReads) {
    const Bytes chain = joined(joined(chainStream(1, 12), chainStream(2, 12)), chainStream(3, 12));
    const Bytes one = chainStream(4, 36);
    const auto chainFile = kit::audio::readSoundFile(chain), oneFile = kit::audio::readSoundFile(one);
    ASSERT_TRUE(chainFile && oneFile);
    EXPECT_TRUE(chainFile->timeline.links.empty()) << "the intact chain is not left to vorbisfile";
    std::uint64_t reads = 0;
    const std::vector<float> chainInOrder = decodeAll(chainFile, reads),
                             oneInOrder = decodeAll(oneFile, reads);
    for (const std::int64_t target : {std::int64_t(18) * kChainRate + 1234, std::int64_t(30) * kChainRate,
                                      std::int64_t(35) * kChainRate}) {
        const SeekCheck inChain = seekIn(chainFile, chainInOrder, target);
        const SeekCheck inOne = seekIn(oneFile, oneInOrder, target);
        EXPECT_TRUE(inChain.sameFrames && inOne.sameFrames) << "a seek to frame " << target;
        EXPECT_LE(inChain.reads, inOne.reads + 8192)
            << "a seek to frame " << target << " reads " << inChain.reads << " bytes of the chain, "
            << inOne.reads << " of one stream";
    }
}

// Streams joined one after another, some of their pages damaged (the page walk drops them, holes in the
// sequence): nine in the second stream before LOOPSTART, where the loop's turn, decoding the chain from its
// start, met them all and stopped the music; a page in each of three; a page in a stream cut from a longer
// one; a stream given twice under one serial. Each plays to its end, turns its loop onto the frames decoding
// in order gives, and is sought reading no more than a stretch of it.
TEST(OggData, AChainOfStreamsWithDamagedPagesPlaysOnTurnsItsLoopAndIsSoughtReadingAStretchOfIt) {
    const Bytes first = chainStream(1, 12, {"LOOPSTART=970200"});
    const Bytes second = chainStream(2, 12), third = chainStream(3, 12);
    const Bytes two = joined(first, second);
    const std::vector<Page> secondPages = pagesAt(second, first.size());
    std::vector<Page> nine;  // every other page of the second stream from its third audio page on
    for (std::size_t k = 4; nine.size() < 9 && k < secondPages.size(); k += 2) nine.push_back(secondPages[k]);
    ASSERT_EQ(nine.size(), 9u);
    ASSERT_LT(nine.back().granule, 10 * kChainRate) << "the damaged pages are to lie before LOOPSTART";
    const Bytes three = joined(two, third);
    const std::vector<Page> thirdPages = pagesAt(third, two.size());
    const std::vector<Page> firstPages = pagesOf(first);
    const Bytes cut = joined(joined(first, withGranulesFrom(second, 10 * kChainRate)), third);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"two streams, nine pages damaged before LOOPSTART", withPagesDamaged(two, nine)},
        {"three streams, a page damaged in each",
         withPagesDamaged(three, {firstPages[firstPages.size() / 2], secondPages[secondPages.size() / 2],
                                  thirdPages[thirdPages.size() / 2]})},
        {"three streams, the second cut from a longer one and a page damaged in it",
         withPagesDamaged(cut, {secondPages[secondPages.size() / 2]})},
        {"a stream given twice, under one serial", joined(first, first)},
    };
    for (const Case& c : cases) {
        const auto file = kit::audio::readSoundFile(c.bytes);
        ASSERT_TRUE(file) << c.what;
        kit::audio::Stream stream(file);
        std::vector<float> inOrder;
        float left = 0, right = 0;
        while (stream.next(left, right)) inOrder.insert(inOrder.end(), {left, right});
        EXPECT_EQ(std::int64_t(inOrder.size() / 2), file->frames) << c.what << ": the music stops early";
        // The mixer's loop turn: back to LOOPSTART once the end is reached.
        const std::int64_t loopStart =
            file->tagLoopStart < file->frames ? file->tagLoopStart : file->frames / 2;
        stream.seek(loopStart);
        const std::vector<float> after = framesFrom(stream, 1000);
        EXPECT_EQ(after.size(), 2000u) << c.what << ": the loop's turn plays nothing";
        EXPECT_TRUE(after.size() == 2000u && std::size_t(loopStart) * 2 + 2000 <= inOrder.size() &&
                    std::equal(after.begin(), after.end(), inOrder.begin() + loopStart * 2))
            << c.what << ": the loop's turn plays other frames than decoding in order";
        expectSeeksReadAStretch(
            file, inOrder, c.bytes.size(),
            {file->frames / 2 + 1234, 13 * std::int64_t(kChainRate) + 77, file->frames - 1500}, c.what);
    }
}

// Every audio page but the last with no granule (-1), as if none of its packets ended there; checksums right.
Bytes withGranulesOnlyOnTheLastPage(Bytes file) {
    const std::vector<Page> audio = audioPagesOf(pagesOf(file));
    for (std::size_t k = 0; k + 1 < audio.size(); ++k) file = withGranule(std::move(file), audio[k], -1);
    return file;
}

// Each damaged music below against the music it was made from. Every frame keeps its place, counted from the
// packets: outside the spans a hole made silent, the frames decoding in order gives are the intact music's at
// the same positions, and the music is as long. A seek, as the mixer's loop makes it, gives from its frame on
// the frames decoding in order gives there, and reads little of the file.
//  - Audio pages cut out whole, nothing left in their place: the page after them says by its granule where
//    their frames lie, their frames silent between (one page's were taken as lying past what the packets
//    since the last granule could give, 8.85 s of silence and the music's end cut; two or more, as one
//    page's, every later frame and the loop's turn early by what the others held).
//  - Zeros from inside an audio page into the next, past its capture pattern (the bytes of two pages and one
//    capture pattern dropped), and the first three audio pages zeroed whole (no capture pattern left): their
//    frames silent, where every later frame came 3.7 s early.
//  - The first four audio pages of a music damaged (dropped by the page walk), and of a chain's second
//  stream:
//    the stream starts with their silence, where the lost stretch was dropped and every later frame, and the
//    loop points, came 6.6 s (9.5 s in the chain) early.
//  - A granule forged back to 1000: the count passes over it, where seeks into that page and the next gave
//    other frames or none, and a loop whose LOOPSTART lay there stopped the music.
//  - No granule on any audio page but the last: a seek near the end decodes about a page, where it decoded
//  the
//    stream from its start.
//  - Three streams of other rates, block sizes and channel counts: every seek on the in-order frames, and
//  those
//    the frames of each stream decoded alone, where a seek from a stream of short blocks into one of long
//    blocks landed 30 to 250 frames off; with a page of each broken, their frames silent and the music as
//    long, where it ended 30,000 frames early.
//  - A stream's last page numbered at or below the page before it: it plays, where it was passed over as a
//  page
//    given twice (a stream of one audio page played nothing).
//  - Sequence numbers raised by five from a page of a chain's second stream on, no page lost: no frame
//  silent,
//    where the packets across the raise were lost.
TEST(OggData, EveryFrameOfAMusicKeepsItsPlaceCountedFromItsPackets) {
    constexpr int kRate = 44100;
    const Bytes twenty = tuneOf(kRate, 1, 20 * kRate, 1);
    const std::vector<Page> twentyPages = audioPagesOf(pagesOf(twenty));
    ASSERT_GE(twentyPages.size(), 8u);
    const Page& cut = twentyPages[twentyPages.size() / 2];
    const Page& beforeCut = twentyPages[twentyPages.size() / 2 - 1];
    const Page& afterCut = twentyPages[twentyPages.size() / 2 + 1];

    const Bytes thirtySix = tuneOf(kRate, 1, 36 * kRate, 2, {"LOOPSTART=441000"});
    const std::vector<Page> thirtySixPages = audioPagesOf(pagesOf(thirtySix));
    const std::vector<Page> firstFour(thirtySixPages.begin(), thirtySixPages.begin() + 4);

    const Bytes first = tuneOf(kRate, 1, 12 * kRate, 3, {"LOOPSTART=661500"}),
                second = tuneOf(kRate, 1, 12 * kRate, 4);
    const Bytes chain = joined(first, second);
    const std::vector<Page> secondPages = audioPagesOf(pagesAt(second, first.size()));
    const std::vector<Page> secondsFirstFour(secondPages.begin(), secondPages.begin() + 4);
    std::uint64_t reads = 0;
    const std::int64_t firstFrames =
        std::int64_t(decodeAll(kit::audio::readSoundFile(first), reads).size() / 2);

    const Page& forged = thirtySixPages[thirtySixPages.size() / 2];
    const Bytes sixty = tuneOf(kRate, 1, 60 * kRate, 5);

    struct Span {
        std::int64_t from, to;
    };
    const Bytes mixedParts[] = {tuneOf(22050, 1, 5 * 22050, 6), tuneOf(kRate, 2, 5 * kRate, 7),
                                tuneOf(48000, 2, 5 * 48000, 8)};
    std::vector<float> mixedAlone;  // each stream decoded alone, one after another
    for (const Bytes& part : mixedParts) {
        const std::vector<float> frames = decodeAll(kit::audio::readSoundFile(part), reads);
        mixedAlone.insert(mixedAlone.end(), frames.begin(), frames.end());
    }
    const Bytes mixed = joined(joined(mixedParts[0], mixedParts[1]), mixedParts[2]);
    // A page broken in each of the mixed streams, and the span of its frames and of its neighbours' on the
    // file's timeline. Two or more pages follow it: the last page's granule can cut its last packet short, so
    // alone after a hole it cannot tell where the packets before it end.
    Bytes mixedBroken = mixed;
    std::vector<Span> mixedHoles;
    {
        std::size_t at = 0;
        std::int64_t start = 0;
        for (const Bytes& part : mixedParts) {
            const std::vector<Page> audio = audioPagesOf(pagesAt(part, at));
            const std::size_t k = (audio.size() - 2) / 2;
            mixedBroken = withPageDamaged(std::move(mixedBroken), audio[k]);
            mixedHoles.push_back({start + (k > 0 ? audio[k - 1].granule : 0), start + audio[k + 1].granule});
            at += part.size();
            start += audio.back().granule;
        }
    }

    // Two and four audio pages cut out whole from the middle of the 36 s music.
    const std::size_t middle = thirtySixPages.size() / 2;
    const auto cutFromMiddle = [&](std::size_t count) {
        Bytes file = thirtySix;
        for (std::size_t k = middle + count; k-- > middle;) file = withoutPage(file, thirtySixPages[k]);
        return file;
    };
    const Span cutSpan[] = {{thirtySixPages[middle - 1].granule, thirtySixPages[middle + 2].granule},
                            {thirtySixPages[middle - 1].granule, thirtySixPages[middle + 4].granule}};
    // 4,242 zeros from inside audio page 6 of the 36 s music into page 7, past its capture pattern.
    Bytes zeroedAcross = thirtySix;
    {
        const Page& six = thirtySixPages[6];
        const std::size_t from = six.at + six.size - 1000;
        std::fill(zeroedAcross.begin() + long(from), zeroedAcross.begin() + long(from + 4242), 0);
        ASSERT_GT(from + 4242, thirtySixPages[7].at + 4);
        ASSERT_LT(from + 4242, thirtySixPages[8].at);
    }
    // The first three audio pages zeroed whole.
    Bytes firstThreeZeroed = thirtySix;
    std::fill(firstThreeZeroed.begin() + long(thirtySixPages[0].at),
              firstThreeZeroed.begin() + long(thirtySixPages[3].at), 0);
    // A stream's last page numbered as the page before it: a stream of a single audio page, and one of many.
    const auto lastNumberedBack = [](const Bytes& music) {
        const std::vector<Page> pages = pagesOf(music);
        return withSequence(music, pages.back(), sequenceOf(music, pages[pages.size() - 2]));
    };
    const Bytes onePage = tuneOf(kRate, 1, 3000, 9);
    // The chain's second stream, its sequence numbers raised by five from its fourth audio page on.
    Bytes raisedChain = chain;
    for (std::size_t k = 3; k < secondPages.size(); ++k)
        raisedChain =
            withSequence(std::move(raisedChain), secondPages[k], sequenceOf(raisedChain, secondPages[k]) + 5);

    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<float> intact;  // the frames it was made from
        std::vector<Span> silent;   // where a hole's frames may be silent instead
        std::vector<std::int64_t> targets;
        std::uint64_t mostSeekReads;  // the most bytes a seek reads for its frame and the thousand after it
    };
    const auto intactOf = [&](const Bytes& bytes) {
        return decodeAll(kit::audio::readSoundFile(bytes), reads);
    };
    const auto spread = [](std::int64_t frames) {
        std::vector<std::int64_t> targets;
        for (std::int64_t k = 0; k < 40; ++k) targets.push_back(frames * k / 40 + 17 * k);
        return targets;
    };
    const std::int64_t twentyFrames = 20 * kRate, chainFrames = 24 * kRate;
    const std::int64_t mixedFrames = std::int64_t(mixedAlone.size() / 2);
    const Case cases[] = {
        {"an audio page cut out whole",
         withoutPage(twenty, cut),
         intactOf(twenty),
         {{beforeCut.granule, afterCut.granule}},
         {beforeCut.granule - 1, beforeCut.granule + 100, cut.granule - 1, cut.granule, afterCut.granule,
          twentyFrames - 500},
         16384},
        {"its first four audio pages damaged",
         withPagesDamaged(thirtySix, firstFour),
         intactOf(thirtySix),
         {{0, thirtySixPages[4].granule}},
         spread(36 * kRate),
         16384},
        {"the first four audio pages of a chain's second stream damaged",
         withPagesDamaged(chain, secondsFirstFour),
         intactOf(chain),
         {{firstFrames, firstFrames + secondPages[4].granule}},
         spread(chainFrames),
         16384},
        {"a granule forged back to 1000",
         withGranule(thirtySix, forged, 1000),
         intactOf(thirtySix),
         {},
         {thirtySixPages[thirtySixPages.size() / 2 - 1].granule, forged.granule - 300, forged.granule,
          thirtySixPages[thirtySixPages.size() / 2 + 1].granule - 1},
         16384},
        {"no granule on its audio pages but the last",
         withGranulesOnlyOnTheLastPage(sixty),
         intactOf(sixty),
         {},
         {60 * kRate - 3000, 60 * kRate - 44100, 30 * kRate, 1000},
         16384},
        {"three streams of 22050, 44100 and 48000 Hz", mixed, mixedAlone, {}, spread(mixedFrames), 32768},
        {"two audio pages cut out whole",
         cutFromMiddle(2),
         intactOf(thirtySix),
         {cutSpan[0]},
         spread(36 * kRate),
         16384},
        {"four audio pages cut out whole",
         cutFromMiddle(4),
         intactOf(thirtySix),
         {cutSpan[1]},
         spread(36 * kRate),
         16384},
        {"zeros from inside an audio page into the next",
         zeroedAcross,
         intactOf(thirtySix),
         {{thirtySixPages[5].granule, thirtySixPages[8].granule}},
         spread(36 * kRate),
         16384},
        {"its first three audio pages zeroed whole",
         firstThreeZeroed,
         intactOf(thirtySix),
         {{0, thirtySixPages[3].granule}},
         spread(36 * kRate),
         16384},
        {"a page broken in each of three streams of 22050, 44100 and 48000 Hz", mixedBroken, mixedAlone,
         mixedHoles, spread(mixedFrames), 32768},
        {"the last page of a stream of one audio page numbered as the page before it",
         lastNumberedBack(onePage),
         intactOf(onePage),
         {},
         {0, 1000, 2500},
         16384},
        {"the last page of a stream of many numbered as the page before it",
         lastNumberedBack(thirtySix),
         intactOf(thirtySix),
         {},
         {36 * kRate - 3000, 36 * kRate - 200},
         16384},
        {"sequence numbers raised by five in a chain's second stream, no page lost",
         raisedChain,
         intactOf(chain),
         {},
         spread(chainFrames),
         16384},
    };
    for (const Case& c : cases) {
        const auto file = kit::audio::readSoundFile(c.bytes);
        ASSERT_TRUE(file) << c.what;
        const std::int64_t frames = std::int64_t(c.intact.size() / 2);
        EXPECT_EQ(file->frames, frames) << c.what << ": its length";
        const std::vector<float> inOrder = decodeAll(file, reads);
        ASSERT_EQ(std::int64_t(inOrder.size() / 2), file->frames) << c.what << ": decoded in order";
        std::int64_t wrong = 0, firstWrong = -1, silenced = 0;
        for (std::int64_t at = 0; at < std::min(frames, file->frames); ++at) {
            const std::size_t k = std::size_t(at) * 2;
            if (inOrder[k] == c.intact[k] && inOrder[k + 1] == c.intact[k + 1]) continue;
            const bool mayBeSilent = std::any_of(c.silent.begin(), c.silent.end(),
                                                 [&](const Span& s) { return at >= s.from && at < s.to; });
            if (mayBeSilent && inOrder[k] == 0.0f && inOrder[k + 1] == 0.0f) {
                ++silenced;
                continue;
            }
            if (wrong++ == 0) firstWrong = at;
        }
        EXPECT_EQ(wrong, 0) << c.what
                            << ": frames other than the intact music's at their positions, the first at "
                            << firstWrong << " (" << silenced << " silent in the hole)";
        std::vector<std::int64_t> targets = c.targets;
        if (file->tagLoopStart >= 0) targets.push_back(file->tagLoopStart);
        for (const std::int64_t target : targets) {
            if (target < 0 || target >= file->frames) continue;
            const SeekCheck seek = seekIn(file, inOrder, target);
            EXPECT_TRUE(seek.sameFrames)
                << c.what << ": a seek to frame " << target << " lands where decoding in order does not";
            EXPECT_LE(seek.reads, c.mostSeekReads) << c.what << ": a seek to frame " << target;
        }
    }
}

// The music with every audio page's granule `by` further on (or back), its checksums made right.
Bytes withGranulesMoved(Bytes music, std::int64_t by) {
    for (const Page& page : audioPagesOf(pagesOf(music)))
        music = withGranule(std::move(music), page, page.granule + by);
    return music;
}

// Legal music of unusual shapes is decoded as it always was. A stream whose granules say 500 frames fewer
// than its packets give (the Vorbis library drops them from the last packet of its first audio page), and a
// chain whose first stream is one audio page cut short at its end, are read by vorbisfile, where the count
// took the first's 500 frames off its start and the second's cut for the first's, and decoded them otherwise.
// The first with a page damaged in its middle is decoded by the stream itself, the library's drop where the
// library makes it: its frames outside the hole are the intact music's.
TEST(OggData, LegalMusicOfUnusualShapesIsDecodedAsVorbisfileDecodesIt) {
    constexpr int kRate = 44100;
    const Bytes trimmed = withGranulesMoved(tuneOf(kRate, 1, 10 * kRate, 31), -500);
    const Bytes onePageFirst = joined(tuneOf(kRate, 1, 3000, 32), tuneOf(kRate, 1, 6 * kRate, 33));
    for (const Bytes* music : {&trimmed, &onePageFirst}) {
        const auto file = kit::audio::readSoundFile(*music);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->timeline.links.empty())
            << (music == &trimmed ? "the trimmed stream" : "the chain") << " is not left to vorbisfile";
    }
    std::uint64_t reads = 0;
    const std::vector<float> intact = decodeAll(kit::audio::readSoundFile(trimmed), reads);
    ASSERT_EQ(intact.size() / 2, std::size_t(10 * kRate - 500));
    const std::vector<Page> audio = audioPagesOf(pagesOf(trimmed));
    const Page& hole = audio[audio.size() / 2];
    const auto damaged = kit::audio::readSoundFile(withPageDamaged(trimmed, hole));
    ASSERT_TRUE(damaged && !damaged->timeline.links.empty());
    const std::vector<float> frames = decodeAll(damaged, reads);
    ASSERT_EQ(frames.size(), intact.size());
    // The hole's frames, on the trimmed timeline: from the page before it to the page after it.
    const std::int64_t from = audio[audio.size() / 2 - 1].granule, to = audio[audio.size() / 2 + 1].granule;
    std::int64_t wrong = 0, firstWrong = -1;
    for (std::int64_t at = 0; at < std::int64_t(frames.size() / 2); ++at) {
        if (at >= from && at < to) continue;
        if (frames[std::size_t(at) * 2] != intact[std::size_t(at) * 2] && wrong++ == 0) firstWrong = at;
    }
    EXPECT_EQ(wrong, 0) << "frames other than the intact music's, the first at " << firstWrong;
}

// A stream of a single audio page (a tenth of a second of 22050 Hz), of serial `serial`.
Bytes tinyStream(std::uint32_t serial) {
    static const Bytes tiny = tuneOf(22050, 1, 2205, 1);
    Bytes stream = tiny;
    for (const Page& page : pagesOf(tiny)) {
        for (int b = 0; b < 4; ++b) stream[page.at + 14 + std::size_t(b)] = std::uint8_t(serial >> (8 * b));
        setChecksum(stream, page.at, page.headerSize, page.size);
    }
    return stream;
}

// A music of many streams joined one after another, each of a single audio page: one of more streams than a
// music has is refused as damaged before its streams are read (the decoder reads nothing of it), where 20,000
// such streams (71 MB) took 2 GB and 19 s to open, and a memory limit crashed the Vorbis library. As many as
// a music may have open and play each stream after the one before.
TEST(OggData, AMusicOfMoreStreamsThanAMusicHasIsRefusedBeforeItsStreamsAreRead) {
    struct Case {
        std::size_t streams;
        bool opens;
    };
    const Case cases[] = {
        {kit::audio::kMostMusicStreams, true}, {kit::audio::kMostMusicStreams + 1, false}, {2000, false}};
    std::uint64_t aloneReads = 0;
    const std::int64_t oneStream =
        std::int64_t(decodeAll(kit::audio::readSoundFile(tinyStream(1)), aloneReads).size() / 2);
    ASSERT_GT(oneStream, 0);
    for (const Case& c : cases) {
        Bytes music;
        for (std::size_t k = 0; k < c.streams; ++k)
            music = joined(std::move(music), tinyStream(std::uint32_t(k + 1)));
        std::uint64_t reads = 0;
        const auto file = kit::audio::readSoundFile(music, &reads);
        EXPECT_EQ(file != nullptr, c.opens) << c.streams << " streams";
        if (!file) {
            EXPECT_EQ(reads, 0u) << c.streams << " streams: the decoder read them";
            continue;
        }
        EXPECT_EQ(file->frames, std::int64_t(c.streams) * oneStream) << c.streams << " streams";
        EXPECT_EQ(std::int64_t(decodeAll(file, reads).size() / 2), file->frames) << c.streams << " streams";
    }
}

// Writes the bits of a Vorbis header, least significant first.
class HeaderWriter {
  public:
    void put(std::uint64_t value, int bits) {
        for (int k = 0; k < bits; ++k, ++bit_) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> k) & 1u) bytes_.back() |= std::uint8_t(1u << (bit_ % 8));
        }
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    Bytes bytes_;
    std::size_t bit_ = 0;
};

// Puts a packet, of these bytes and granule position, into a stream being paged.
using PutPacket = std::function<void(const Bytes& bytes, std::int64_t granule)>;

// The packets of the music's first stream paged again as libogg pages them, what goes in for each packet (its
// place among the stream's packets, and the packet) said by `edit`, which puts none, it, or others.
Bytes repaged(
    const Bytes& music,
    const std::function<void(std::size_t k, const ogg_packet& packet, const PutPacket& put)>& edit) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(music.size()));
    std::memcpy(buffer, music.data(), music.size());
    ogg_sync_wrote(&sync, long(music.size()));
    ogg_stream_state in, out;
    ogg_page page;
    ogg_packet packet;
    bool begun = false;
    Bytes file;
    std::int64_t number = 0;
    const PutPacket put = [&](const Bytes& bytes, std::int64_t granule) {
        Bytes copy = bytes;
        ogg_packet made{copy.data(), long(copy.size()), number == 0, 0, granule, number};
        ++number;
        ogg_stream_packetin(&out, &made);
        while (ogg_stream_pageout(&out, &page)) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };
    for (std::size_t k = 0; ogg_sync_pageout(&sync, &page) == 1;) {
        if (!begun) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            begun = true;
        } else if (ogg_page_serialno(&page) != in.serialno) {
            break;
        }
        ogg_stream_pagein(&in, &page);
        while (ogg_stream_packetout(&in, &packet) == 1) edit(k++, packet, put);
    }
    if (begun) {
        while (ogg_stream_flush(&out, &page)) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
        ogg_stream_clear(&in);
        ogg_stream_clear(&out);
    }
    ogg_sync_clear(&sync);
    return file;
}
Bytes bytesOf(const ogg_packet& packet) {
    return Bytes(packet.packet, packet.packet + packet.bytes);
}

// The music's identification and comment headers followed by `setUp`, and nothing after them.
Bytes withSetUpHeader(const Bytes& music, const Bytes& setUp) {
    return repaged(music, [&](std::size_t k, const ogg_packet& packet, const PutPacket& put) {
        if (k < 2) put(bytesOf(packet), packet.granulepos);
        if (k == 2) put(setUp, 0);
    });
}

// A music whose audio holds, after its 40th audio packet, a run of one-byte packets that are no audio: the
// decoder passes over them before it gives a frame again, in the mixer's callback, and a million of them took
// 33 ms there (the callback has 23 ms). As many as a stream's audio may hold in a row are passed over and the
// music plays on to its end; one more, and the stream ends before them, the decoder never reading them.
TEST(OggData, ARunOfTooManyPacketsOfNoAudioEndsTheStreamBeforeIt) {
    const Bytes tune = standInTune(4);
    const auto withRun = [&](std::size_t count) {
        return repaged(tune, [&](std::size_t k, const ogg_packet& packet, const PutPacket& put) {
            put(bytesOf(packet), packet.granulepos);
            if (k == 3 + 40)
                for (std::size_t n = 0; n < count; ++n) put(Bytes{0x01}, -1);  // the type bit of a header
        });
    };
    std::uint64_t reads = 0;
    const std::int64_t whole = std::int64_t(decodeAll(kit::audio::readSoundFile(tune), reads).size() / 2);
    constexpr std::size_t kMost = kit::audio::kMostPacketsOfNoAudioInARow;
    for (const std::size_t count : {kMost, kMost + 1, std::size_t(1000000)}) {
        const Bytes music = withRun(count);
        const auto file = kit::audio::readSoundFile(music);
        ASSERT_TRUE(file) << count;
        kit::audio::Stream stream(file);
        std::int64_t frames = 0;
        float left = 0, right = 0;
        while (stream.next(left, right)) ++frames;
        if (count <= kMost) {
            EXPECT_EQ(frames, whole) << count << " packets of no audio: the music stops";
            continue;
        }
        EXPECT_LT(frames, whole / 2) << count << " packets of no audio: the music plays on past them";
        EXPECT_EQ(frames, file->frames) << count;
        EXPECT_LT(stream.decoderReads(), tune.size())
            << count << " packets of no audio: the decoder read them";
    }
}

// A set-up header of 3 KB whose 256 codebooks claim 8 million entries each, their lengths in one run: the
// Vorbis library takes 8 MB for each codebook's lengths as it reads the header, 2 GB, and where the memory is
// not there writes through the null pointer its allocation gave. Such a music is refused before the library
// reads it, also under a memory limit the game runs in.
TEST(OggData, ASetUpHeaderClaimingMoreMemoryThanAMusicTakesIsRefusedBeforeTheLibraryReadsIt) {
    HeaderWriter setUp;
    setUp.put(5, 8);
    for (const char c : std::string("vorbis")) setUp.put(std::uint8_t(c), 8);
    setUp.put(255, 8);  // 256 codebooks
    constexpr std::uint64_t kEntries = (std::uint64_t(1) << 23) - 1;
    for (int book = 0; book < 256; ++book) {
        setUp.put(0x564342, 24);
        setUp.put(1, 16);         // dimensions
        setUp.put(kEntries, 24);  // entries
        setUp.put(1, 1);          // lengths in runs
        setUp.put(22, 5);         // of 23 bits, the first run
        setUp.put(kEntries, 23);  // every entry in it
        setUp.put(0, 4);          // no lookup table
    }
    const Bytes music = withSetUpHeader(standInTune(1), setUp.bytes());
    ASSERT_FALSE(music.empty());
    const ChildRun run = runInChild(
        [&](int out) {
            const auto file = kit::audio::readSoundFile(music);
            sayToParent(out, file ? "opened" : "refused");
            return 0;
        },
        60, std::uint64_t(1) << 30);
    EXPECT_TRUE(run.ended && run.status == 0) << "the reader did not end by itself: " << run.said;
    EXPECT_EQ(run.said, "refused\n");
}

// Granules a damaged music's pages carry that cannot be true: its setup header's page given a granule of 2^40
// with a hole in the music, or its last page given one (where the stream gave silence up to it, for ever,
// past a hole, and claimed 2^40 frames without one), also with a sequence number a million pages ahead and
// nothing missing (where the sequence's skip stood for pages that never came, 40 min of silence before the
// last page, and with junk before a page in its middle, hours). The music plays to an end within what its
// pages can hold, and the loop's turn back to LOOPSTART plays on as decoding in order.
TEST(OggData, ForgedGranulesInDamagedMusicNeitherStopTheGameNorMakeTheMusicEndless) {
    const Bytes tune = standInTune(20);
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 8u);
    const std::size_t last = pages.size() - 1;
    const Bytes holed = withPageDamaged(tune, pages[last / 2]);
    constexpr std::int64_t kHalfLongBlock = 1024;  // the most frames a packet of the music gives
    constexpr std::int64_t kForged = std::int64_t(1) << 40;
    const Bytes aheadLast = withSequence(withGranule(tune, pages[last], kForged), pages[last],
                                         sequenceOf(tune, pages[last]) + 1000000);
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t mostFrames;  // what its pages can hold
    };
    const Case cases[] = {
        {"the setup header's page", withGranule(holed, pages[1], kForged), pages[last].granule},
        {"the last page", withGranule(holed, pages[last], kForged),
         pages[last - 1].granule + packetsEndingOn(tune, pages[last]) * kHalfLongBlock},
        // No hole: vorbisfile's own seek, whose bisection can loop for ever on granules that lie, is not
        // asked.
        {"the last page, with no hole", withGranule(tune, pages[last], kForged),
         pages[last - 1].granule + packetsEndingOn(tune, pages[last]) * kHalfLongBlock},
        {"the last page, its sequence number a million ahead", aheadLast,
         pages[last - 1].granule + packetsEndingOn(tune, pages[last]) * kHalfLongBlock},
        {"that, and junk before a page in its middle",
         withBeforePage(aheadLast, pages[last / 2], Bytes(3000, 0x55)),
         pages[last - 1].granule + packetsEndingOn(tune, pages[last]) * kHalfLongBlock},
    };
    for (const Case& c : cases) {
        const auto file = kit::audio::readSoundFile(c.bytes);
        ASSERT_TRUE(file) << c.what;
        EXPECT_LE(file->frames, c.mostFrames) << c.what;
        kit::audio::Stream stream(file);
        std::vector<float> inOrder;
        float left = 0, right = 0;
        while (std::int64_t(inOrder.size() / 2) <= c.mostFrames && stream.next(left, right))
            inOrder.insert(inOrder.end(), {left, right});
        ASSERT_LE(std::int64_t(inOrder.size() / 2), c.mostFrames) << c.what << ": the music does not end";
        ASSERT_GT(inOrder.size(), 2u * 22050 + 2000) << c.what;
        // The mixer's loop turn: back to LOOPSTART once the end is reached.
        stream.seek(22050);
        const std::vector<float> after = framesFrom(stream, 1000);
        ASSERT_EQ(after.size(), 2000u) << c.what << ": the loop's turn plays nothing";
        EXPECT_TRUE(std::equal(after.begin(), after.end(), inOrder.begin() + 2 * 22050))
            << c.what << ": the loop's turn plays other frames than decoding in order";
    }
}

// A music whose setup header has a byte changed, its page's checksum made right, and a hole: the headers
// still read, but many such describe a decoder libvorbis cannot make, whose seek divided by zero and ended
// the game at the loop's first turn. Each opens as a damaged sound, or plays to its end and seeks.
TEST(OggData, MusicWhoseSetupHeaderIsChangedOpensAsADamagedSoundOrPlaysAndSeeks) {
    const Bytes tune = standInTune(8);
    const std::vector<Page> pages = pagesOf(tune);
    ASSERT_GE(pages.size(), 5u);
    ASSERT_EQ(pages[1].granule, 0) << "page 1 is to hold the comments and the setup header";
    const Bytes holed =
        withGranule(withPageDamaged(tune, pages[pages.size() / 2]), pages[1], std::int64_t(1) << 40);
    int refused = 0, played = 0;
    for (std::size_t at = pages[1].at + pages[1].headerSize; at < pages[1].at + pages[1].size; at += 7) {
        Bytes bytes = holed;
        bytes[at] ^= 0x01;
        setChecksum(bytes, pages[1].at, pages[1].headerSize, pages[1].size);
        const auto file = kit::audio::readSoundFile(std::move(bytes));
        if (!file) {
            ++refused;
            continue;
        }
        kit::audio::Stream stream(file);
        float left = 0, right = 0;
        for (std::int64_t n = 0; n < file->frames && stream.next(left, right); ++n) {
        }
        for (const std::int64_t target : {std::int64_t(22050), file->frames / 2, std::int64_t(0)}) {
            stream.seek(target);
            framesFrom(stream, 1000);
        }
        ++played;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

// The music with its identification header claiming `rate` samples a second (a field of 32 bits), its page's
// checksum made right.
Bytes withRate(const Bytes& tune, std::uint32_t rate) {
    const std::vector<Page> pages = pagesOf(tune);
    const std::uint8_t idMagic[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto magic = std::search(tune.begin(), tune.end(), std::begin(idMagic), std::end(idMagic));
    if (pages.empty() || magic == tune.end()) return {};
    const std::size_t rateAt =
        std::size_t(magic - tune.begin()) + sizeof idMagic + 5;  // past version, channels
    if (rateAt + 4 > pages[0].size) return {};
    Bytes file = tune;
    for (std::size_t k = 0; k < 4; ++k) file[rateAt + k] = std::uint8_t(rate >> (8 * k));
    setChecksum(file, pages[0].at, pages[0].headerSize, pages[0].size);
    return file;
}

// A music whose identification header claims a rate no sound has is damaged, as a WAV of such a rate is.
// libvorbis reads any rate of 32 bits: one of 2^31 or more was kept as below zero, and the mixer, stepping
// backwards, drew the line through the music's first two frames on and on, ever louder; any other past the
// WAV reader's highest made it step through that many frames for each it gives, some 50 million for each
// call of the audio callback at 2^31 - 1.
TEST(OggData, MusicClaimingARateNoSoundHasIsRefusedAsDamaged) {
    const Bytes tune = standInTune(1);
    ASSERT_TRUE(withRate(tune, 22050) == tune) << "the encoder's identification header is laid out otherwise";
    struct Case {
        const char* what;
        Bytes bytes;
        bool opens;
    };
    const Case cases[] = {
        {"the music as it is, 22050", tune, true},
        {"384000, the highest a WAV may have", withRate(tune, 384000), true},
        {"384001", withRate(tune, 384001), false},
        {"2^31 - 1", withRate(tune, 0x7FFFFFFFu), false},
        {"2^31 + 22050", withRate(tune, 0x80000000u + 22050), false},
        {"2^32 - 1", withRate(tune, 0xFFFFFFFFu), false},
    };
    for (const Case& c : cases) {
        const auto file = kit::audio::readSoundFile(c.bytes);
        EXPECT_EQ(file != nullptr, c.opens) << "a rate of " << c.what;
        if (!file) continue;
        EXPECT_GT(file->rate, 0) << "a rate of " << c.what;
        // What opens plays from its start, and again after a seek back as a looped play makes it.
        kit::audio::Stream stream(file);
        float left = 0, right = 0;
        std::int64_t frames = 0;
        while (frames < 1000 && stream.next(left, right)) ++frames;
        stream.seek(0);
        while (frames < 2000 && stream.next(left, right)) ++frames;
        EXPECT_EQ(frames, 2000) << "a rate of " << c.what;
    }
}

}  // namespace
