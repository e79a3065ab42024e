// libFuzzer target: the game's music, an OGG Vorbis file read by the sound-file reader and decoded while it
// plays. The bytes are taken as Ogg pages, each page's checksum made right first (otherwise the page walk
// drops every page a mutation touched, and a page missing, given twice or out of place is never met). The
// music is decoded in order from its start, which must end at its length; then played from the start, sought
// to its loop start, its middle, near its end, the start, past its end, where some of its pages end and where
// a decoder started on some pages begins, and looped as the mixer loops it: each turn back a seek to the loop
// start. Every frame given after a seek is, bit for bit, the frame decoding in order gave at its position.
// Every read is bounded, so a file claiming hours of frames costs no more than a small one.
// Half the mutations are made page by page: a page dropped, given twice, moved, or its granule position,
// sequence number, serial, header type or version changed, up to three at once, so a break in the pages'
// sequence meets a granule that lies.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "asan_options.h"
#include "kit/audio/sources.h"

namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;
constexpr std::size_t kGranuleAt = 6;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kHeaderTypeAt = 5;
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kSequenceAt = 18;

// Frames read after each seek, and in all for one input: a damaged file can claim 2^40 frames or more.
constexpr std::int64_t kFramesAfterSeek = 3000;
constexpr std::int64_t kFramesInAll = 300000;
// Frames decoded in order from the start, which every frame given after a seek is checked against.
constexpr std::int64_t kFramesInOrder = 400000;

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting at 0, no final xor.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t r = byte << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[byte] = r;
    }
    return table;
}();

// The end of the page that starts at `at` by its header, or 0 when its header, segment table or body runs
// past the bytes.
std::size_t PageEnd(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (b.size() - at < kPageHeaderSize) return 0;
    const std::size_t segments = b[at + kSegmentCountAt];
    std::size_t end = at + kPageHeaderSize + segments;
    if (end > b.size()) return 0;
    for (std::size_t k = 0; k < segments; ++k) end += b[at + kPageHeaderSize + k];
    return end <= b.size() ? end : 0;
}

bool CapturePatternAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.size() - at >= 4 && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S';
}

// Sets the checksum of every page that lies whole in the bytes, walking from page to page (past junk a byte
// at a time). Returns the granule positions of the pages, in order.
std::vector<std::int64_t> FixPageChecksums(std::vector<std::uint8_t>& b) {
    std::vector<std::int64_t> granules;
    for (std::size_t at = 0; at < b.size();) {
        const std::size_t end = CapturePatternAt(b, at) ? PageEnd(b, at) : 0;
        if (end == 0) {
            ++at;
            continue;
        }
        for (std::size_t k = 0; k < 4; ++k) b[at + kChecksumAt + k] = 0;
        std::uint32_t crc = 0;
        for (std::size_t k = at; k < end; ++k) crc = (crc << 8) ^ kCrcTable[(crc >> 24) ^ b[k]];
        for (std::size_t k = 0; k < 4; ++k) b[at + kChecksumAt + k] = std::uint8_t(crc >> (8 * k));
        std::uint64_t granule = 0;
        for (std::size_t k = 0; k < 8; ++k) granule |= std::uint64_t(b[at + kGranuleAt + k]) << (8 * k);
        granules.push_back(std::int64_t(granule));
        at = end;
    }
    return granules;
}

// A stream and what it may still read for this input. Every frame given moves the position on by one, never
// past the file's length; the frames given are those decoding the music in order from its start gives at the
// same positions, as far as that decoding went.
struct Player {
    const kit::audio::SoundFile& file;
    kit::audio::Stream& stream;
    const std::vector<float>& inOrder;  // stereo, from frame 0 on
    std::int64_t budget = kFramesInAll;

    // Reads up to `count` frames; false when the stream ended first.
    bool read(std::int64_t count) {
        float left = 0.0f, right = 0.0f;
        for (std::int64_t i = 0; i < count; ++i) {
            if (budget <= 0) return true;
            const std::int64_t at = stream.position();
            if (!stream.next(left, right)) {
                if (stream.position() != at) __builtin_trap();
                // Decoding in order ended at the same place, or went on further than it was followed.
                if (at < std::int64_t(inOrder.size() / 2)) __builtin_trap();
                return false;
            }
            --budget;
            if (stream.position() != at + 1 || stream.position() > file.frames) __builtin_trap();
            if (at < std::int64_t(inOrder.size() / 2)) {
                const float frame[2] = {left, right};
                if (std::memcmp(frame, inOrder.data() + at * 2, sizeof frame) != 0) __builtin_trap();
            }
        }
        return true;
    }
    void seek(std::int64_t frame) {
        stream.seek(frame);
        if (stream.position() != std::clamp<std::int64_t>(frame, 0, file.frames)) __builtin_trap();
    }
};

// The music decoded in order from its start, as far as `most` frames; where it ends within them, that is its
// length.
std::vector<float> DecodeInOrder(const std::shared_ptr<const kit::audio::SoundFile>& file,
                                 std::int64_t most) {
    kit::audio::Stream stream(file);
    std::vector<float> frames;
    float left = 0.0f, right = 0.0f;
    while (std::int64_t(frames.size() / 2) < most && stream.next(left, right))
        frames.insert(frames.end(), {left, right});
    if (std::int64_t(frames.size() / 2) < most && std::int64_t(frames.size() / 2) != file->frames)
        __builtin_trap();
    return frames;
}

// Where each page that lies whole in the bytes starts and ends, walking as FixPageChecksums does.
std::vector<std::pair<std::size_t, std::size_t>> PagesOf(const std::vector<std::uint8_t>& b) {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    for (std::size_t at = 0; at < b.size();) {
        const std::size_t end = CapturePatternAt(b, at) ? PageEnd(b, at) : 0;
        if (end == 0) {
            ++at;
            continue;
        }
        pages.emplace_back(at, end);
        at = end;
    }
    return pages;
}

void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
}
std::uint64_t GetLe(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < bytes; ++k) v |= std::uint64_t(b[at + k]) << (8 * k);
    return v;
}

// One change to the pages of `b`; false when it has no page to change or the result would not fit.
bool MutatePages(std::vector<std::uint8_t>& b, std::size_t maxSize, std::minstd_rand& rng) {
    const auto pages = PagesOf(b);
    if (pages.empty()) return false;
    const auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    const std::size_t page = pick(pages.size()), at = pages[page].first, end = pages[page].second;
    switch (pick(8)) {
        case 0: {  // a granule position at an edge, or another page's, or near its own
            static constexpr std::int64_t kGranules[] = {
                -1,        0,         1, std::int64_t(1) << 32, std::int64_t(1) << 40, std::int64_t(1) << 62,
                INT64_MAX, INT64_MIN, -2};
            // Unsigned, so a granule near the largest wraps as the field does.
            std::uint64_t g = std::uint64_t(kGranules[pick(std::size(kGranules))]);
            if (rng() % 3 == 0) g = GetLe(b, pages[pick(pages.size())].first + kGranuleAt, 8);
            if (rng() % 3 == 0) g = GetLe(b, at + kGranuleAt, 8) + pick(4097) - 2048;
            PutLe(b, at + kGranuleAt, g, 8);
            return true;
        }
        case 1:  // a sequence number a little off
            PutLe(b, at + kSequenceAt, GetLe(b, at + kSequenceAt, 4) + pick(5) - 2, 4);
            return true;
        case 2:  // the page dropped
            b.erase(b.begin() + long(at), b.begin() + long(end));
            return true;
        case 3: {  // the page given twice, or again before another page
            if (b.size() + (end - at) > maxSize) return false;
            const std::vector<std::uint8_t> copy(b.begin() + long(at), b.begin() + long(end));
            const std::size_t to = rng() % 2 ? end : pages[pick(pages.size())].first;
            b.insert(b.begin() + long(to), copy.begin(), copy.end());
            return true;
        }
        case 4:  // the page moved after the next one
            if (page + 1 >= pages.size() || pages[page + 1].first != end) return false;
            std::rotate(b.begin() + long(at), b.begin() + long(end),
                        b.begin() + long(pages[page + 1].second));
            return true;
        case 5:  // a continued, first or last page flag changed
            b[at + kHeaderTypeAt] ^= std::uint8_t(1u << pick(3));
            return true;
        case 6:  // a version that does not exist: the page walk drops it as damaged
            b[at + kVersionAt] = std::uint8_t(1 + pick(255));
            return true;
        default:  // another stream's serial
            PutLe(b, at + kSerialAt, GetLe(b, at + kSerialAt, 4) ^ (std::uint64_t(1) << pick(32)), 4);
            return true;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    std::minstd_rand rng(seed);
    if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<std::uint8_t> b(data, data + size);
    bool changed = false;
    for (std::size_t n = 1 + rng() % 3; n > 0; --n) changed = MutatePages(b, maxSize, rng) || changed;
    if (!changed || b.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, b.data(), b.size());
    return b.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::vector<std::int64_t> granules = FixPageChecksums(bytes);
    const auto file = kit::audio::readSoundFile(std::move(bytes));
    if (!file || file->kind != kit::audio::SoundFile::Kind::Vorbis) return 0;
    if (file->frames < 0 || file->rate <= 0 || file->rate > 384000)
        __builtin_trap();  // the highest rate taken
    const std::int64_t frames = file->frames;

    const std::vector<float> inOrder = DecodeInOrder(file, kFramesInOrder);

    // Seeks on one stream, each read on for a while.
    {
        kit::audio::Stream stream(file);
        Player p{*file, stream, inOrder};
        p.read(kFramesAfterSeek);
        // (A damaged file can claim up to 2^63 - 1 frames.)
        const std::int64_t pastEnd = std::min<std::int64_t>(frames, INT64_MAX - 10) + 10;
        std::vector<std::int64_t> targets = {file->tagLoopStart, frames / 2, frames - 1000, 0, pastEnd};
        // Where a page's last packet ends by its granule, and the frame before: the first and last frames of
        // a page's span; and where a decoder started on a page gives its first frame, and the frame before.
        const auto around = [&](std::int64_t frame) {
            if (frame < 0) return;
            targets.push_back(frame);
            targets.push_back(frame - 1);
        };
        for (const std::size_t k : {granules.size() / 3, granules.size() / 2, granules.size() - 1})
            if (k < granules.size()) around(granules[k]);
        const auto& pages = file->timeline.pages;
        for (const std::size_t k : {pages.size() / 3, pages.size() / 2, pages.size() - 1})
            if (k < pages.size() && pages[k].lead != kit::audio::VorbisTimeline::kNoLead)
                around(pages[k].lead);
        // Within what was decoded in order, a few more spread over it.
        const std::int64_t decoded = std::int64_t(inOrder.size() / 2);
        for (std::int64_t k = 1; k < 8; ++k) targets.push_back(decoded * k / 8 + k);
        for (const std::int64_t target : targets) {
            if (target < 0) continue;
            p.seek(target);
            p.read(kFramesAfterSeek);
        }
    }

    // Looped as a play buffer loops: to the loop end, or to the end of the file, and back to the loop start.
    kit::audio::Stream stream(file);
    Player p{*file, stream, inOrder};
    const bool tagged = file->tagLoopStart >= 0 && file->tagLoopLength > 0 &&
                        file->tagLoopStart + file->tagLoopLength <= frames;
    const std::int64_t loopEnd = tagged ? file->tagLoopStart + file->tagLoopLength : frames;
    const std::int64_t back = file->tagLoopStart >= 0 ? file->tagLoopStart : 0;
    for (int turn = 0; turn < 4 && p.budget > 0; ++turn) {
        const bool whole = p.read(loopEnd - stream.position());
        if (p.budget <= 0) break;
        if (whole && stream.position() >= loopEnd) {
            p.seek(back < loopEnd ? back : 0);
        } else {
            // The stream ended before the loop end: the mixer turns back at once.
            if (frames <= 0) break;
            p.seek(back < frames ? back : 0);
        }
    }
    return 0;
}
