#include "kit/audio/sources.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace kit::audio {
namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// The highest sample rate a sound may have: the mixer steps through a sound's frames at its rate over the
// output's, and a damaged header can claim billions.
constexpr long kHighestRate = 384000;

// One sample of the given format as -1..1.
float sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f != f ? 0.0f : std::clamp(f, -1.0f, 1.0f);
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(std::int16_t(le16(p))) / 32768.0f;
        case 24:
            return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                      std::uint32_t(p[2]) << 24)) /
                   2147483648.0f;
        default:
            return float(std::int32_t(le32(p))) / 2147483648.0f;
    }
}

std::shared_ptr<SoundFile> readWav(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    int channels = 0, rate = 0, bits = 0, format = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(b.data() + at + 4);
        std::size_t body = at + 8;
        std::size_t avail = std::min<std::size_t>(size, b.size() - body);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && avail >= 16) {
            format = le16(b.data() + body);
            channels = le16(b.data() + body + 2);
            rate = int(le32(b.data() + body + 4));
            bits = le16(b.data() + body + 14);
            if (format == 0xFFFE && avail >= 26) format = le16(b.data() + body + 24);  // extensible
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = avail;  // a truncated file keeps what it has
        }
        at = body + std::size_t(size) + (size & 1);
        if (size > b.size()) break;
    }
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!data || channels <= 0 || rate <= 0 || rate > kHighestRate || !(isFloat || isInt)) return nullptr;
    std::size_t frameBytes = std::size_t(channels) * std::size_t(bits / 8);
    auto file = std::make_shared<SoundFile>();
    file->kind = SoundFile::Kind::Pcm;
    file->rate = rate;
    file->frames = std::int64_t(dataSize / frameBytes);
    file->pcm.resize(std::size_t(file->frames) * 2);
    for (std::int64_t i = 0; i < file->frames; ++i) {
        const std::uint8_t* f = data + std::size_t(i) * frameBytes;
        float l = sampleAt(f, bits, isFloat);
        float r = channels > 1 ? sampleAt(f + bits / 8, bits, isFloat) : l;
        file->pcm[std::size_t(i) * 2] = l;
        file->pcm[std::size_t(i) * 2 + 1] = r;
    }
    return file;
}

}  // namespace

// A decoder that found no memory for its own buffer hands over none: the read then reads nothing, and the
// sound fails to open as a damaged one does.
std::size_t memRead(void* dst, std::size_t size, std::size_t count, void* src) {
    auto* m = static_cast<MemoryReader*>(src);
    if (!dst || !m || !m->bytes || size == 0) return 0;
    std::size_t n = std::min(count, (m->bytes->size() - m->at) / size);
    std::memcpy(dst, m->bytes->data() + m->at, n * size);
    m->at += n * size;
    m->bytesRead += n * size;
    return n;
}
int memSeek(void* src, std::int64_t offset, int whence) {
    auto* m = static_cast<MemoryReader*>(src);
    if (!m || !m->bytes) return -1;
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? std::int64_t(m->at)
                                             : std::int64_t(m->bytes->size());
    std::int64_t to = base + offset;
    if (to < 0 || to > std::int64_t(m->bytes->size())) return -1;
    m->at = std::size_t(to);
    return 0;
}
long memTell(void* src) {
    auto* m = static_cast<MemoryReader*>(src);
    return m ? long(m->at) : -1;
}

namespace {

// An Ogg page: "OggS", version, header type, granule position (8 bytes), serial (4), sequence (4), checksum
// (4, little-endian), segment count, one lacing value per segment, then the segments. The checksum is a
// CRC-32 (polynomial 0x04c11db7, not reflected, starting at 0, no final xor) of the whole page with its own
// field taken as zero.
constexpr std::size_t kOggHeaderSize = 27;
constexpr std::size_t kOggVersionAt = 4;
constexpr std::size_t kOggChecksumAt = 22;
constexpr std::size_t kOggSegmentCountAt = 26;
constexpr std::size_t kOggLongestPage = kOggHeaderSize + 255 + 255 * 255;
constexpr std::uint32_t kOggCrcPolynomial = 0x04c11db7;

// The CRC is the remainder of the bytes, as a polynomial over GF(2) times x^32, by the CRC polynomial.
constexpr std::uint32_t crcTimesX(std::uint32_t a) {
    return (a & 0x80000000u) ? (a << 1) ^ kOggCrcPolynomial : a << 1;
}
constexpr std::array<std::uint32_t, 256> kOggCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t r = byte << 24;
        for (int k = 0; k < 8; ++k) r = crcTimesX(r);
        table[byte] = r;
    }
    return table;
}();
constexpr std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) {
    return (crc << 8) ^ kOggCrcTable[(crc >> 24) ^ byte];
}
// The table for a byte followed by none, one, two and three more: four bytes are taken at a time.
constexpr std::array<std::array<std::uint32_t, 256>, 4> kOggCrcSlices = [] {
    std::array<std::array<std::uint32_t, 256>, 4> slices{};
    slices[0] = kOggCrcTable;
    for (std::size_t k = 1; k < 4; ++k)
        for (std::size_t byte = 0; byte < 256; ++byte) slices[k][byte] = crcStep(slices[k - 1][byte], 0);
    return slices;
}();
std::uint32_t crcOver(std::uint32_t crc, const std::uint8_t* p, std::size_t count) {
    for (; count >= 4; p += 4, count -= 4) {
        crc ^= std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        crc = kOggCrcSlices[3][crc >> 24] ^ kOggCrcSlices[2][(crc >> 16) & 0xFF] ^
              kOggCrcSlices[1][(crc >> 8) & 0xFF] ^ kOggCrcSlices[0][crc & 0xFF];
    }
    for (; count > 0; ++p, --count) crc = crcStep(crc, *p);
    return crc;
}
// A product is taken four bits of one factor at a time, from the top, with the other factor's products by
// every polynomial of four bits: a damaged file can ask for one at each of its bytes. What the product's top
// four bits become below them as it is multiplied by x^4 is the byte table's entry for them (n x^28 x^4 is
// n x^24 x^8).
using CrcMultiples = std::array<std::uint32_t, 16>;
constexpr CrcMultiples crcMultiplesOf(std::uint32_t b) {
    CrcMultiples multiples{};
    multiples[1] = b;
    for (std::size_t k = 2; k < 16; k += 2) {
        multiples[k] = crcTimesX(multiples[k / 2]);
        multiples[k + 1] = multiples[k] ^ b;
    }
    return multiples;
}
constexpr std::uint32_t crcMultiply(std::uint32_t a, const CrcMultiples& b) {
    std::uint32_t product = 0;
    for (int shift = 28; shift >= 0; shift -= 4)
        product = (product << 4) ^ kOggCrcTable[product >> 28] ^ b[(a >> shift) & 15u];
    return product;
}
// The CRC of some bytes followed by `count` zeros (at most a page), from the CRC of the first ones: it is the
// CRC times x^(8 count); those powers are made once, when first needed.
std::uint32_t crcFollowedByZeros(std::uint32_t crc, std::size_t count) {
    static const std::vector<std::uint32_t> kByteShifts = [] {
        std::vector<std::uint32_t> shifts(kOggLongestPage + 1);
        shifts[0] = 1;
        for (std::size_t n = 1; n < shifts.size(); ++n) shifts[n] = crcStep(shifts[n - 1], 0);
        return shifts;
    }();
    return crcMultiply(crc, crcMultiplesOf(kByteShifts[count]));
}
// A CRC times x^(8 * 22), for the bytes of a page header before its checksum field: each of its four bytes
// times that power, looked up.
constexpr std::array<std::array<std::uint32_t, 256>, 4> kOggCrcBeforeField = [] {
    std::uint32_t power = 1;
    for (std::size_t k = 0; k < kOggChecksumAt; ++k) power = crcStep(power, 0);
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (std::size_t k = 0; k < 4; ++k) {
        const CrcMultiples multiples = crcMultiplesOf(power);
        for (std::uint32_t byte = 0; byte < 256; ++byte) tables[k][byte] = crcMultiply(byte, multiples);
        for (int bit = 0; bit < 8; ++bit) power = crcTimesX(power);
    }
    return tables;
}();
std::uint32_t crcBeforeField(std::uint32_t crc) {
    return kOggCrcBeforeField[0][crc & 0xFF] ^ kOggCrcBeforeField[1][(crc >> 8) & 0xFF] ^
           kOggCrcBeforeField[2][(crc >> 16) & 0xFF] ^ kOggCrcBeforeField[3][crc >> 24];
}

// Where a page that starts at `at` ends by what its header says; past the end of the bytes when its header
// itself is cut off.
std::size_t pageEndByHeader(std::span<const std::uint8_t> b, std::size_t at) {
    if (b.size() - at < kOggHeaderSize) return b.size() + 1;
    const std::size_t segments = b[at + kOggSegmentCountAt];
    if (b.size() - at - kOggHeaderSize < segments) return b.size() + 1;
    std::size_t end = at + kOggHeaderSize + segments;
    for (std::size_t k = 0; k < segments; ++k) end += b[at + kOggHeaderSize + k];
    return end;
}

bool capturePatternAt(std::span<const std::uint8_t> b, std::size_t at) {
    return b.size() - at >= 4 && std::memcmp(b.data() + at, "OggS", 4) == 0;
}
// The first "OggS" that starts at `from` or later, or npos. Only an 'O' can start one: the search for it goes
// over zeros and other filler at the speed of memory.
std::size_t nextCapturePattern(std::span<const std::uint8_t> b, std::size_t from) {
    while (from < b.size()) {
        const void* o = std::memchr(b.data() + from, 'O', b.size() - from);
        if (!o) break;
        from = std::size_t(static_cast<const std::uint8_t*>(o) - b.data());
        if (capturePatternAt(b, from)) return from;
        ++from;
    }
    return std::string_view::npos;
}

// Tells which page headers in the bytes start a whole page, asked in order of where they start. A page none
// of whose bytes were read for another is read for its length and checksum. The pages that damaged bytes
// claim overlap one another, though (false headers can be packed a few bytes apart): a page that starts
// among bytes already read is checked from running CRCs and sums of the bytes instead, made as far on as such
// pages reach, so each byte is read two or three times at most whatever the headers claim.
class PageCheck {
  public:
    explicit PageCheck(std::span<const std::uint8_t> b) : b_(b) {}

    // Where the whole page that starts at `at` ends, or 0 when there is none: its header and segment table
    // within the bytes, its version 0 (the only one there is), its body within the bytes and its checksum
    // holding. A header of another version or whose segment table is cut off is passed over at once.
    std::size_t wholePageEnd(std::size_t at) {
        if (b_.size() - at < kOggHeaderSize || b_[at + kOggVersionAt] != 0) return 0;
        const std::size_t segments = b_[at + kOggSegmentCountAt];
        if (b_.size() - at - kOggHeaderSize < segments) return 0;
        const std::size_t table = at + kOggHeaderSize;
        std::size_t end = table + segments;
        if (at >= readUntil_) {
            for (std::size_t k = table; k < table + segments; ++k) end += b_[k];
            readUntil_ = std::min(end, b_.size());
            if (end > b_.size()) return 0;
            const std::uint8_t zeros[4] = {};
            std::uint32_t crc = crcOver(0, b_.data() + at, kOggChecksumAt);
            crc = crcOver(crc, zeros, 4);
            crc = crcOver(crc, b_.data() + at + kOggSegmentCountAt, end - at - kOggSegmentCountAt);
            return crc == le32(b_.data() + at + kOggChecksumAt) ? end : 0;
        }
        runTo(at, table + segments);
        end += sums_[table + segments - from_] - sums_[table - from_];
        if (end > b_.size()) return 0;
        runTo(at, end);
        // The CRC of the bytes before the page, its header up to the field as zeros and the field, followed
        // by as many zeros as the rest of the page, takes from the CRC of the bytes up to its end all but the
        // page's CRC with its field as zeros.
        std::uint32_t beforeBody = crcBeforeField(crcs_[at - from_]);
        beforeBody = crcOver(beforeBody, b_.data() + at + kOggChecksumAt, 4);
        const std::uint32_t crc =
            crcs_[end - from_] ^ crcFollowedByZeros(beforeBody, end - at - kOggSegmentCountAt);
        return crc == le32(b_.data() + at + kOggChecksumAt) ? end : 0;
    }

  private:
    // Makes the running CRCs and sums reach `to`, from `at` or before. They go on from where they stopped
    // while they hold a few longest pages, and start again at `at` when they would hold more or stopped
    // before it: `at` only ever grows, and `to` is no more than a longest page past it.
    void runTo(std::size_t at, std::size_t to) {
        constexpr std::size_t kLongestRun = 4 * kOggLongestPage;
        if (crcs_.empty()) {
            crcs_.assign(kLongestRun + 1, 0);
            sums_.assign(kLongestRun + 1, 0);
        }
        if (to - from_ > kLongestRun || reached_ <= at) from_ = reached_ = at;
        std::uint32_t crc = crcs_[reached_ - from_], sum = sums_[reached_ - from_];
        for (; reached_ < to; ++reached_) {
            crc = crcStep(crc, b_[reached_]);
            sum += b_[reached_];
            crcs_[reached_ - from_ + 1] = crc;
            sums_[reached_ - from_ + 1] = sum;
        }
    }

    std::span<const std::uint8_t> b_;
    std::size_t readUntil_ = 0;           // the bytes before it were read for a page
    std::size_t from_ = 0, reached_ = 0;  // the stretch of bytes the runs stand for
    std::vector<std::uint32_t> crcs_;     // crcs_[k]: the CRC of the bytes [from_, from_ + k)
    std::vector<std::uint32_t> sums_;     // sums_[k]: the sum of the same bytes
};

}  // namespace

std::size_t keepOggPages(std::vector<std::uint8_t>& bytes) {
    // The pages are moved down over what lay between them as they are found; the bytes not yet looked at
    // stay where they were, after the pages kept, so they are checked as they are in the file.
    const std::span<const std::uint8_t> b(bytes);
    PageCheck check(b);
    std::size_t kept = 0;     // the whole pages so far, at the front
    std::size_t lastEnd = 0;  // where the last of them ended in the file
    for (std::size_t at = nextCapturePattern(b, 0); at != std::string_view::npos;
         at = nextCapturePattern(b, at)) {
        const std::size_t end = check.wholePageEnd(at);
        if (end == 0) {
            ++at;
            continue;
        }
        if (kept != at) std::memmove(bytes.data() + kept, bytes.data() + at, end - at);
        kept += end - at;
        at = lastEnd = end;
    }
    if (kept == 0) {
        bytes.clear();
        return 0;
    }
    // vorbisfile looks for pages from places of its own (a seek lands anywhere): a page header it meets
    // before the end whose page runs past it fails there on its checksum and the search goes on, where at the
    // end of the data it would wait for bytes that never come. What followed the last page is kept as far on
    // as such a header claims (a header can lie in a page's body), and no further than the file goes.
    const std::size_t tail = std::min(bytes.size() - lastEnd, kOggLongestPage);
    if (kept != lastEnd) std::memmove(bytes.data() + kept, bytes.data() + lastEnd, tail);
    const std::span<const std::uint8_t> data(bytes.data(), kept + tail);
    std::size_t dataEnd = kept;
    for (std::size_t at = nextCapturePattern(data, kept > kOggLongestPage ? kept - kOggLongestPage : 0);
         at < kept; at = nextCapturePattern(data, at + 1))
        dataEnd = std::max(dataEnd, std::min(pageEndByHeader(data, at), data.size()));
    bytes.resize(dataEnd);
    return kept;
}

namespace {

const ov_callbacks kMemoryCallbacks = {memRead, memSeek, nullptr, memTell};

constexpr std::size_t kOggHeaderTypeAt = 5;
constexpr std::uint8_t kOggContinuedPacket = 0x01;
constexpr std::uint8_t kOggLastPage = 0x04;
constexpr std::size_t kOggGranuleAt = 6;
constexpr std::size_t kOggSerialAt = 14;
constexpr std::size_t kOggSequenceAt = 18;

// What the walk over a file's whole pages needs of the page at `at`; a page end past the bytes when no page
// header is there.
struct OggPageInfo {
    std::size_t end;
    std::int64_t granule;  // -1 when no packet ends on the page
    std::uint32_t serial, sequence;
    bool endsStream;
};
OggPageInfo oggPageAt(std::span<const std::uint8_t> b, std::size_t at) {
    if (!capturePatternAt(b, at) || b.size() - at < kOggHeaderSize) return {b.size() + 1, -1, 0, 0, false};
    const std::uint8_t* h = b.data() + at;
    const std::uint64_t granule = le32(h + kOggGranuleAt) | std::uint64_t(le32(h + kOggGranuleAt + 4)) << 32;
    return {pageEndByHeader(b, at), std::int64_t(granule), le32(h + kOggSerialAt), le32(h + kOggSequenceAt),
            (h[kOggHeaderTypeAt] & kOggLastPage) != 0};
}

// The most packets a page can end: one lacing value below 255 for each.
constexpr std::int64_t kMostPacketsOnAPage = 255;
// The shortest page: a header, one lacing value and one byte of body.
constexpr std::size_t kShortestPage = kOggHeaderSize + 2;

constexpr std::uint8_t kOggFirstPage = 0x02;

// Notes how a Stream is to find its way through the file's pages. vorbisfile's own seek is kept for music as
// an encoder writes it: one stream, its pages in sequence, their flags and granules as they must be (-1 on a
// page that ends no packet, 0 on a header page that does, and a landing mark on an audio page that does). Its
// bisection can loop for ever on granules and flags that lie, and it counts frames across a missing page from
// the granule before it. Any other music of one stream keeps its pages for the Stream to land on by itself;
// one of several streams (each with granules of its own) is sought by decoding from its start. `droppedBytes`
// is what the page walk took out between the pages, and `longBlock` the stream's long block in samples.
void notePages(SoundFile& file, std::size_t pagesEnd, std::size_t droppedBytes, int longBlock) {
    const std::span<const std::uint8_t> b(file.bytes);
    struct Walked {
        std::size_t at;
        std::int64_t granule, packets, missingBefore;  // missingBefore: pages the sequence skips before it
        bool header, startsPacket;
    };
    std::vector<Walked> pages;
    bool asWritten = true;
    std::int64_t lastGranule = -1, packetsSeen = 0;
    std::uint32_t serial = 0, sequence = 0;
    bool lastValueGoesOn = false;  // the page before ends within a packet
    for (std::size_t at = 0; at < pagesEnd;) {
        const OggPageInfo page = oggPageAt(b, at);
        if (at > 0 && page.serial != serial) {
            file.severalStreams = true;
            return;
        }
        std::int64_t skipped = 0;
        if (at > 0 && page.sequence != sequence + 1) {
            asWritten = false;
            if (page.sequence > sequence) skipped = std::int64_t(page.sequence - sequence - 1);
        }
        serial = page.serial;
        sequence = page.sequence;
        if (page.granule >= 0) lastGranule = page.granule;
        const std::uint8_t type = b[at + kOggHeaderTypeAt];
        const bool continued = (type & kOggContinuedPacket) != 0;
        if (((type & kOggFirstPage) != 0) != (at == 0) || continued != lastValueGoesOn ||
            (page.endsStream && page.end != pagesEnd))
            asWritten = false;
        // A packet starts on the page where it does not go on from the page before, or where one ends before
        // its last lacing value.
        const std::size_t values = b[at + kOggSegmentCountAt];
        std::int64_t packets = 0;
        bool startsPacket = values > 0 && !continued;
        for (std::size_t k = 0; k < values; ++k) {
            const bool ends = b[at + kOggHeaderSize + k] < 255;
            packets += ends;
            startsPacket = startsPacket || (ends && k + 1 < values);
        }
        if (values > 0) lastValueGoesOn = b[at + kOggHeaderSize + values - 1] == 255;
        // The three header packets (identification, comments, setup) come first; the page ending the third
        // is still theirs.
        const bool header = packetsSeen < 3;
        if (header && page.granule != 0 && (page.granule != -1 || packets > 0)) asWritten = false;
        pages.push_back({at, page.granule, packets, skipped, header, startsPacket});
        packetsSeen += packets;
        at = page.end;
    }
    // vorbisfile counts frames from the stream's first granule: the length is the last granule less it.
    const std::int64_t firstGranule = std::max<std::int64_t>(0, lastGranule - file.frames);
    // A granule is taken as a landing mark only where it can be true: on an audio page (a header page holds
    // no frames, and the decoder is never landed among the headers), never going back, and no further than
    // the last page's nor than the frames the packets since the last mark could give (at most half a long
    // block each, and a page's worth of packets for each page the sequence skips, which may lie dropped or
    // out of place). The stream gives no more frames than its pages can hold, whatever its last granule says.
    const std::int64_t mostPerPacket = std::max(1, longBlock / 2);
    const std::int64_t mostSkipped = std::int64_t(pages.size() + droppedBytes / kShortestPage);
    std::int64_t lastMark = 0, packetsSince = 0, skippedSince = 0;
    const auto reach = [&] {
        return lastMark +
               (packetsSince + std::min(skippedSince, mostSkipped) * kMostPacketsOnAPage) * mostPerPacket;
    };
    std::vector<SoundFile::AudioPage> audioPages;
    for (const Walked& page : pages) {
        if (page.header) continue;
        packetsSince += page.packets;
        skippedSince += page.missingBefore;
        const std::int64_t at = page.granule < 0 ? -1 : page.granule - firstGranule;
        const bool trusted = at >= lastMark && at <= file.frames && at <= reach();
        audioPages.push_back({page.at, trusted ? at : -1, page.startsPacket});
        if (trusted) {
            lastMark = at;
            packetsSince = skippedSince = 0;
        }
        if (page.packets > 0 ? !trusted : page.granule != -1) asWritten = false;
    }
    if (asWritten) return;
    file.landingPagesEnd = pagesEnd;
    file.audioPages = std::move(audioPages);
    file.frames = std::min(file.frames, reach());
}

std::int64_t tagValue(const vorbis_comment* vc, std::string_view name) {
    for (int i = 0; vc && i < vc->comments; ++i) {
        std::string_view c(vc->user_comments[i], std::size_t(std::max(0, vc->comment_lengths[i])));
        if (c.size() <= name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(c[k])) == name[k];
        if (!same) continue;
        std::int64_t v = 0;
        std::size_t k = name.size();
        if (k >= c.size() || c[k] < '0' || c[k] > '9') return -1;
        for (; k < c.size() && c[k] >= '0' && c[k] <= '9' && v < (std::int64_t(1) << 40); ++k)
            v = v * 10 + (c[k] - '0');
        return v;
    }
    return -1;
}

// Whether the decoder can be set up for each stream of the file. Headers can be read whole and still describe
// a decoder libvorbis cannot make (a codebook of no entries): read in order it then gives nothing, but its
// seek goes on and divides by zero.
bool decodersSetUp(OggVorbis_File& vf) {
    for (long link = 0; link < ov_streams(&vf); ++link) {
        vorbis_info* info = ov_info(&vf, int(link));
        vorbis_dsp_state decoder;
        if (!info || vorbis_synthesis_init(&decoder, info) != 0) return false;
        vorbis_dsp_clear(&decoder);
    }
    return true;
}

// Opens the Vorbis file the reader holds and reads its length, rate and loop tags, and its long block.
std::shared_ptr<SoundFile> openVorbis(MemoryReader& reader, int& longBlock) {
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, kMemoryCallbacks) != 0) return nullptr;
    auto file = std::make_shared<SoundFile>();
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (!info || info->rate <= 0 || info->rate > kHighestRate || total < 0 || !decodersSetUp(vf)) {
        ov_clear(&vf);
        return nullptr;
    }
    file->kind = SoundFile::Kind::Vorbis;
    file->rate = int(info->rate);
    file->frames = total;
    longBlock = vorbis_info_blocksize(info, 1);
    vorbis_comment* vc = ov_comment(&vf, -1);
    file->tagLoopStart = tagValue(vc, "LOOPSTART=");
    file->tagLoopLength = tagValue(vc, "LOOPLENGTH=");
    ov_clear(&vf);
    return file;
}

std::shared_ptr<SoundFile> readVorbis(std::vector<std::uint8_t>& b, std::uint64_t* decoderReads) {
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return nullptr;
    // vorbisfile goes over whatever lies between pages again at every step of a search: backwards from the
    // end for the last page (the time grew with the square of a file's padding), and in a seek's bisection,
    // which also lands on other samples than decoding in order gives. It is given the whole pages alone, and
    // the rest is not kept.
    const std::size_t size = b.size();
    const std::size_t pagesEnd = keepOggPages(b);
    if (b.empty()) return nullptr;
    if (b.size() < size) b.shrink_to_fit();
    MemoryReader reader{&b};
    int longBlock = 0;
    std::shared_ptr<SoundFile> file = openVorbis(reader, longBlock);
    if (decoderReads) *decoderReads += reader.bytesRead;
    if (!file) return nullptr;
    file->bytes = std::move(b);
    notePages(*file, pagesEnd, size - pagesEnd, longBlock);
    return file;
}

}  // namespace

std::shared_ptr<const SoundFile> readSoundFile(std::vector<std::uint8_t> bytes, std::uint64_t* decoderReads) {
    if (auto wav = readWav(bytes)) return wav;
    return readVorbis(bytes, decoderReads);
}

struct Stream::Vorbis {
    MemoryReader reader;
    OggVorbis_File vf;
    bool open = false;
    ~Vorbis() {
        if (open) ov_clear(&vf);
    }
};

Stream::Stream(std::shared_ptr<const SoundFile> file) : file_(std::move(file)) {
    if (file_->kind == SoundFile::Kind::Vorbis) {
        vorbis_ = std::make_unique<Vorbis>();
        vorbis_->reader.bytes = &file_->bytes;
        vorbis_->open = ov_open_callbacks(&vorbis_->reader, &vorbis_->vf, nullptr, 0, kMemoryCallbacks) == 0;
    }
}

Stream::~Stream() = default;

std::uint64_t Stream::decoderReads() const {
    return vorbis_ ? vorbis_->reader.bytesRead : 0;
}

namespace {

// A hole is where vorbisfile finds pages missing from the sequence (damaged ones the page walk dropped, a
// page given twice, pages out of place); each is passed by landing on a page further on. A damaged stretch
// gives one, pages out of place one or two in a row, and the page landed on has frames to give. More than
// this many in a row with nothing to give between is no music any more, and each costs the decoder a seek
// within one call of the audio callback: the stream ends there, as a damaged one always did.
constexpr int kMostHolesInARow = 8;
constexpr long kChunkFrames = 1024;
// The pages a landing tries, stepping back a packet at a time: one is enough unless packets span pages.
constexpr int kMostLandings = 4;

// Appends the frames [from, to) of what ov_read_float gave, as stereo.
void appendStereo(std::vector<float>& out, OggVorbis_File& vf, int section, float** pcm, long from, long to) {
    vorbis_info* info = ov_info(&vf, section);
    const bool stereo = info && info->channels > 1;
    const std::size_t at = out.size();
    out.resize(at + std::size_t(to - from) * 2);
    for (long i = from; i < to; ++i) {
        out[at + std::size_t(i - from) * 2] = pcm[0][i];
        out[at + std::size_t(i - from) * 2 + 1] = stereo ? pcm[1][i] : pcm[0][i];
    }
}

}  // namespace

bool Stream::refill() {
    chunk_.clear();
    chunkAt_ = 0;
    if (!vorbis_ || !vorbis_->open) return false;
    for (int holes = 0;;) {
        if (gap_ > 0) {
            const std::int64_t n = std::min<std::int64_t>(gap_, kChunkFrames);
            chunk_.assign(std::size_t(n) * 2, 0.0f);
            gap_ -= n;
            return true;
        }
        if (!held_.empty()) {
            chunk_.swap(held_);
            held_.clear();
            const std::int64_t skip = std::min<std::int64_t>(-gap_, std::int64_t(chunk_.size() / 2));
            gap_ += skip;
            chunkAt_ = std::size_t(skip) * 2;
            if (chunkAt_ < chunk_.size()) return true;
            chunk_.clear();
            chunkAt_ = 0;
            continue;
        }
        float** pcm = nullptr;
        int section = 0;
        const ogg_int64_t readFrom = ov_raw_tell(&vorbis_->vf);
        const long n = ov_read_float(&vorbis_->vf, &pcm, int(kChunkFrames), &section);
        if (n == OV_HOLE) {
            if (++holes > kMostHolesInARow) return false;
            // A file of several streams, each with granules of its own, reads on where the hole leaves it.
            if (file_->landingPagesEnd != 0 && !pastHole(readFrom)) return false;
            continue;
        }
        if (n <= 0) return false;
        const long skip = long(std::min<std::int64_t>(-gap_, n));  // frames given already
        gap_ += skip;
        if (skip == n) continue;
        appendStereo(chunk_, vorbis_->vf, section, pcm, skip, n);
        return true;
    }
}

// The decoder reports a hole as it takes the page that breaks the sequence, the last of those its read took
// from `readFrom` on. Read on from there, it would count its frames on from before the hole, a missing page's
// length behind the file's timeline (or a page given twice ahead) until a later page's granule sets it
// right: the loop points, and seeks, would no longer agree with the frames. It lands instead where the
// frames not given yet begin, and gives the missing ones as silence, so frame k stays the file's sample k;
// the frames of a page given again are passed over.
bool Stream::pastHole(std::int64_t readFrom) {
    const std::span<const std::uint8_t> b(file_->bytes);
    const std::int64_t readTo = ov_raw_tell(&vorbis_->vf);
    std::size_t at = std::size_t(std::max<std::int64_t>(readFrom, 0)), breakAt = at;
    while (readFrom >= 0 && at < std::size_t(readTo) && at < file_->landingPagesEnd) {
        breakAt = at;
        at = oggPageAt(b, at).end;
    }
    // Not found (the decoder took it before this read): its frames are given as they come.
    if (readFrom < 0 || readTo <= readFrom || at != std::size_t(readTo)) return true;
    return oggPageAt(b, breakAt).endsStream ? holdLastPage(at) : land(breakAt, position_);
}

// vorbisfile lands on no last page of a stream: its granule may end the stream within its last packet, and
// where its frames begin is not known. Past a hole it is read on as it comes to its end at `pageEnd`, its
// frames held and placed to end where the stream ends (a short last packet's frames early by what it cuts,
// a long block at most).
bool Stream::holdLastPage(std::size_t pageEnd) {
    held_.clear();
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vorbis_->vf, &pcm, int(kChunkFrames), &section);
        if (n <= 0 || ov_raw_tell(&vorbis_->vf) > ogg_int64_t(pageEnd)) break;
        appendStereo(held_, vorbis_->vf, section, pcm, 0, n);
    }
    gap_ = file_->frames - std::int64_t(held_.size() / 2) - position_;
    return !held_.empty();
}

// Lands the decoder, from the page at `from` on, before the first page whose mark lies past `frame`: on the
// page before it (its last packet laps onto the next page's first), or on it when it is the page at `from`
// itself. The decoder drops what it has of a packet begun before the page it lands on and takes the next
// whole one to start from: where its first frame still lies past `frame` (packets span pages), it steps back
// to the page before that starts a packet, a few at most and never before `from`, so that what follows
// `frame` is what decoding in order gives. vorbisfile knows where the frames it gives from there lie: gap_ is
// set by it.
bool Stream::land(std::size_t from, std::int64_t frame) {
    const std::vector<SoundFile::AudioPage>& pages = file_->audioPages;
    std::size_t first = 0;
    while (first < pages.size() && pages[first].at < from) ++first;
    std::size_t past = first;
    while (past < pages.size() && pages[past].mark <= frame) ++past;
    if (past >= pages.size()) return false;  // no page further on brings frames not given yet
    std::size_t landing = past == first ? first : past - 1;
    for (int landings = 1;; ++landings) {
        if (ov_raw_seek(&vorbis_->vf, ogg_int64_t(pages[landing].at)) != 0) return false;
        const std::int64_t decoderAt = ov_pcm_tell(&vorbis_->vf);
        if (decoderAt < 0) return false;
        if (decoderAt <= frame || landing == first || landings == kMostLandings) {
            gap_ = decoderAt - position_;
            return true;
        }
        do --landing;
        while (landing > first && !pages[landing].startsPacket);
    }
}

bool Stream::next(float& left, float& right) {
    if (position_ >= file_->frames) return false;
    if (file_->kind == SoundFile::Kind::Pcm) {
        left = file_->pcm[std::size_t(position_) * 2];
        right = file_->pcm[std::size_t(position_) * 2 + 1];
    } else {
        if (chunkAt_ >= chunk_.size() && !refill()) return false;
        left = chunk_[chunkAt_];
        right = chunk_[chunkAt_ + 1];
        chunkAt_ += 2;
    }
    ++position_;
    return true;
}

void Stream::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, file_->frames);
    position_ = frame;
    if (vorbis_ && vorbis_->open) {
        chunk_.clear();
        chunkAt_ = 0;
        held_.clear();
        gap_ = 0;
        // Music as an encoder writes it is sought by vorbisfile. Other music is landed on the page before the
        // frame's, found from the start as decoding in order meets them, and decoded on to it; where no page
        // can be landed on (the frame lies past every mark, or the file holds several streams) it is decoded
        // from its start, which costs a pass over the music but cannot loop.
        if (file_->landingPagesEnd == 0 && !file_->severalStreams) {
            ov_pcm_seek(&vorbis_->vf, frame);
        } else if (file_->severalStreams || !land(0, frame)) {
            const std::int64_t decoderAt = ov_raw_seek(&vorbis_->vf, 0) == 0 ? ov_pcm_tell(&vorbis_->vf) : -1;
            if (decoderAt < 0) {
                position_ = file_->frames;  // nothing to decode from: the music ends here
                return;
            }
            gap_ = decoderAt - position_;
        }
    }
}

}  // namespace kit::audio
