#include "kit/audio/sources.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <numeric>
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

std::size_t keepOggPages(std::vector<std::uint8_t>& bytes, std::vector<DroppedBytes>* dropped) {
    // The pages are moved down over what lay between them as they are found; the bytes not yet looked at
    // stay where they were, after the pages kept, so they are checked as they are in the file.
    const std::span<const std::uint8_t> b(bytes);
    PageCheck check(b);
    std::size_t kept = 0;           // the whole pages so far, at the front
    std::size_t lastEnd = 0;        // where the last of them ended in the file
    std::size_t falsePatterns = 0;  // capture patterns since then that start no whole page
    for (std::size_t at = nextCapturePattern(b, 0); at != std::string_view::npos;
         at = nextCapturePattern(b, at)) {
        const std::size_t end = check.wholePageEnd(at);
        if (end == 0) {
            ++falsePatterns;
            ++at;
            continue;
        }
        if (dropped && at != lastEnd) dropped->push_back({kept, at - lastEnd, falsePatterns});
        falsePatterns = 0;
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

// What vorbisfile made of one stream of the file, a link of its chain, as it opened the file.
struct VorbisLink {
    std::size_t begin;  // where its first page starts
    std::uint32_t serial;
    std::int64_t granuleOffset;  // the granule of its first frame
    std::int64_t frames;         // its length on vorbisfile's timeline
    int longBlock;               // in samples
};

// The packets a stream's audio pages can hold, page by page, and which of their granules can be true.
//
// A granule is taken as a landing mark only where it can be true: on an audio page (a header page holds no
// frames, and the decoder is never landed among the headers), never going back, and no further than the
// stream's length nor than the frames the packets since the last mark could give, at most half a long block
// each. Where the sequence skips pages, those that come later in the file (out of place) bring their packets
// to the skip, once; those that never come bring a page's worth of packets each only where bytes were dropped
// before the page after the skip, as many pages as could lie in them and no more packets than their bytes can
// carry (a lacing value and a byte of body each). A sequence number alone, forged far ahead, brings nothing.
class StreamReach {
  public:
    struct Page {
        std::int64_t granule, packets;
        std::uint32_t sequence;
        std::int64_t skipped;  // pages the sequence skips before it
        std::size_t droppedBytes, droppedPages;
    };
    StreamReach(const std::vector<Page>& pages, std::int64_t granuleOffset, std::int64_t frames,
                int longBlock)
        : pages_(pages),
          granuleOffset_(granuleOffset),
          frames_(frames),
          mostPerPacket_(std::max(1, longBlock / 2)),
          credited_(pages.size(), false) {
        // The pages in sequence order are needed only where the sequence skips (never in music as an encoder
        // writes it).
        if (std::none_of(pages.begin(), pages.end(), [](const Page& page) { return page.skipped > 0; }))
            return;
        next_.resize(pages.size() + 1);
        order_.resize(pages.size());
        where_.resize(pages.size());
        sequencesBefore_.assign(pages.size() + 1, 0);
        std::iota(next_.begin(), next_.end(), std::size_t(0));
        std::iota(order_.begin(), order_.end(), std::size_t(0));
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t x, std::size_t y) {
            return pages_[x].sequence < pages_[y].sequence;
        });
        for (std::size_t k = 0; k < order_.size(); ++k) {
            where_[order_[k]] = k;
            const bool another = k == 0 || pages_[order_[k]].sequence != pages_[order_[k - 1]].sequence;
            sequencesBefore_[k + 1] = sequencesBefore_[k] + (another ? 1 : 0);
        }
    }

    // Takes the next page in the file's order; its granule's frame in the stream when it can be true, else
    // -1.
    std::int64_t mark(std::size_t k) {
        const Page& page = pages_[k];
        if (!where_.empty()) take(where_[k]);
        if (!credited_[k]) packetsSince_ += page.packets;
        if (page.skipped > 0) {
            const std::int64_t to = page.sequence, from = to - page.skipped;
            const std::size_t lo = firstFrom(from), hi = firstFrom(to);
            for (std::size_t p = found(lo); p < hi; p = found(p)) {
                credited_[order_[p]] = true;
                packetsSince_ += pages_[order_[p]].packets;
                take(p);
            }
            const std::int64_t neverCome =
                page.skipped - std::int64_t(sequencesBefore_[hi] - sequencesBefore_[lo]);
            const std::int64_t mostPages = std::min<std::int64_t>(neverCome, std::int64_t(page.droppedPages));
            packetsSince_ +=
                std::min<std::int64_t>(std::max<std::int64_t>(mostPages, 0) * kMostPacketsOnAPage,
                                       std::int64_t(page.droppedBytes / 2));
        }
        const std::int64_t at = page.granule < 0 ? -1 : page.granule - granuleOffset_;
        if (at < 0 || at < lastMark_ || at > frames_ || at > reach()) return -1;
        lastMark_ = at;
        packetsSince_ = 0;
        return at;
    }
    // The most frames the pages taken so far can give.
    std::int64_t reach() const { return lastMark_ + packetsSince_ * mostPerPacket_; }

  private:
    // The first page in sequence order whose sequence number is `sequence` or more.
    std::size_t firstFrom(std::int64_t sequence) const {
        return std::size_t(
            std::partition_point(order_.begin(), order_.end(),
                                 [&](std::size_t x) { return pages_[x].sequence < sequence; }) -
            order_.begin());
    }
    // The first page from `p` on in sequence order not taken yet.
    std::size_t found(std::size_t p) {
        while (next_[p] != p) p = next_[p] = next_[next_[p]];
        return p;
    }
    void take(std::size_t p) { next_[p] = p + 1; }

    const std::vector<Page>& pages_;
    const std::int64_t granuleOffset_, frames_, mostPerPacket_;
    std::vector<std::size_t> next_;             // in sequence order: a page taken points past itself
    std::vector<bool> credited_;                // its packets were counted at a skip before it came
    std::vector<std::size_t> order_, where_;    // the pages in sequence order, and each page's place there
    std::vector<std::size_t> sequencesBefore_;  // the different sequence numbers before each place
    std::int64_t lastMark_ = 0, packetsSince_ = 0;
};

// Notes how a Stream is to find its way through the file's pages. vorbisfile's own seek is kept for music as
// an encoder writes it: each of its streams (the links vorbisfile found) of a serial no other has, its pages
// in sequence, their flags and granules as they must be (-1 on a page that ends no packet, 0 on a header page
// that does, and a landing mark on an audio page that does). Its bisection can loop for ever on granules and
// flags that lie, and it counts frames across a missing page from the granule before it. Any other music
// keeps its pages for the Stream to land on by itself, stream by stream, each stream's frames on the file's
// timeline after those of the streams before it, as vorbisfile lays them and no longer than its pages can
// hold. `dropped` is what the page walk took out before each page.
void notePages(SoundFile& file, std::size_t pagesEnd, const std::vector<DroppedBytes>& dropped,
               const std::vector<VorbisLink>& vorbisLinks) {
    const std::span<const std::uint8_t> b(file.bytes);
    bool asWritten = true;
    // vorbisfile finds a page's stream by its serial, the first stream of it.
    std::vector<std::uint32_t> serials;
    for (const VorbisLink& link : vorbisLinks) serials.push_back(link.serial);
    std::sort(serials.begin(), serials.end());
    if (std::adjacent_find(serials.begin(), serials.end()) != serials.end()) asWritten = false;

    std::vector<SoundFile::Link> links;
    std::vector<SoundFile::AudioPage> audioPages;
    std::vector<std::size_t> markedPages;
    std::size_t at = 0, droppedAt = 0;
    std::int64_t start = 0, vorbisStart = 0;
    for (std::size_t n = 0; n < vorbisLinks.size(); ++n) {
        const VorbisLink& link = vorbisLinks[n];
        const std::size_t linkEnd =
            n + 1 < vorbisLinks.size() ? std::min(vorbisLinks[n + 1].begin, pagesEnd) : pagesEnd;
        if (at != link.begin) asWritten = false;  // a stream begins inside a page
        std::vector<StreamReach::Page> pages;
        std::vector<std::size_t> pageAt;
        std::vector<bool> pageStartsPacket;
        std::size_t startAt = link.begin;  // where its audio begins
        bool audioBegun = false;
        std::int64_t packetsSeen = 0;
        std::uint32_t sequence = 0;
        bool first = true, lastValueGoesOn = false;  // lastValueGoesOn: the page before ends within a packet
        for (; at < linkEnd; at = oggPageAt(b, at).end) {
            const OggPageInfo page = oggPageAt(b, at);
            while (droppedAt < dropped.size() && dropped[droppedAt].before < at) ++droppedAt;
            const bool droppedBefore = droppedAt < dropped.size() && dropped[droppedAt].before == at;
            // vorbisfile passes over a page of another stream where it does not begin one.
            if (page.serial != link.serial) {
                asWritten = false;
                continue;
            }
            std::int64_t skipped = 0;
            if (!first && page.sequence != sequence + 1) {
                asWritten = false;
                if (page.sequence > sequence) skipped = std::int64_t(page.sequence) - sequence - 1;
            }
            sequence = page.sequence;
            const std::uint8_t type = b[at + kOggHeaderTypeAt];
            const bool continued = (type & kOggContinuedPacket) != 0;
            if (((type & kOggFirstPage) != 0) != first || continued != lastValueGoesOn ||
                (page.endsStream && page.end != linkEnd))
                asWritten = false;
            first = false;
            // A packet starts on the page where it does not go on from the page before, or where one ends
            // before its last lacing value.
            const std::size_t values = b[at + kOggSegmentCountAt];
            std::int64_t packets = 0;
            bool startsPacket = values > 0 && !continued;
            for (std::size_t k = 0; k < values; ++k) {
                const bool ends = b[at + kOggHeaderSize + k] < 255;
                packets += ends;
                startsPacket = startsPacket || (ends && k + 1 < values);
            }
            if (values > 0) lastValueGoesOn = b[at + kOggHeaderSize + values - 1] == 255;
            // The three header packets (identification, comments, setup) come first; the page ending the
            // third is still theirs, and where audio begins on it too, the decoder starts the stream there.
            if (packetsSeen < 3) {
                if (page.granule != 0 && (page.granule != -1 || packets > 0)) asWritten = false;
                packetsSeen += packets;
                if (packetsSeen > 3 || (packetsSeen == 3 && lastValueGoesOn)) {
                    startAt = at;
                    audioBegun = true;
                }
                continue;
            }
            if (!audioBegun) {
                startAt = at;
                audioBegun = true;
            }
            pages.push_back({page.granule, packets, page.sequence, skipped,
                             droppedBefore ? dropped[droppedAt].bytes : 0,
                             !droppedBefore || dropped[droppedAt].bytes < kShortestPage
                                 ? 0
                                 : std::max<std::size_t>(1, dropped[droppedAt].capturePatterns)});
            pageAt.push_back(at);
            pageStartsPacket.push_back(startsPacket);
        }
        StreamReach reach(pages, link.granuleOffset, link.frames, link.longBlock);
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const std::int64_t mark = reach.mark(k);
            if (pages[k].packets > 0 ? mark < 0 : pages[k].granule != -1) asWritten = false;
            if (mark >= 0) markedPages.push_back(audioPages.size());
            audioPages.push_back({pageAt[k], mark < 0 ? -1 : start + mark, n, pageStartsPacket[k]});
        }
        // The stream gives no more frames than its pages can hold, whatever its last granule says.
        const std::int64_t frames = std::min(link.frames, reach.reach());
        links.push_back({link.begin, startAt, start, start + frames, vorbisStart});
        start += frames;
        // (Lengths that lie can add up past what the sum holds, as they do in vorbisfile's own.)
        vorbisStart += std::min(link.frames, std::numeric_limits<std::int64_t>::max() - vorbisStart);
    }
    if (asWritten) return;
    file.landingPagesEnd = pagesEnd;
    file.links = std::move(links);
    file.audioPages = std::move(audioPages);
    file.markedPages = std::move(markedPages);
    file.frames = start;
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

// Opens the Vorbis file the reader holds and reads its length, rate and loop tags, and what vorbisfile made
// of each of its streams.
std::shared_ptr<SoundFile> openVorbis(MemoryReader& reader, std::vector<VorbisLink>& links) {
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
    for (int link = 0; link < vf.links; ++link)
        links.push_back({std::size_t(vf.offsets[link]), std::uint32_t(vf.serialnos[link]),
                         vf.pcmlengths[2 * link], vf.pcmlengths[2 * link + 1],
                         vorbis_info_blocksize(ov_info(&vf, link), 1)});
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
    std::vector<DroppedBytes> dropped;
    const std::size_t pagesEnd = keepOggPages(b, &dropped);
    if (b.empty()) return nullptr;
    if (b.size() < size) b.shrink_to_fit();
    MemoryReader reader{&b};
    std::vector<VorbisLink> links;
    std::shared_ptr<SoundFile> file = openVorbis(reader, links);
    if (decoderReads) *decoderReads += reader.bytesRead;
    if (!file) return nullptr;
    file->bytes = std::move(b);
    notePages(*file, pagesEnd, dropped, links);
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
        // vorbisfile, opening a file of several streams, can leave its decoder set for the last one it looked
        // at: read from there, it passes over the first stream (one of a single audio page) and starts with
        // the second. The decoder starts at the first page, a stream's start.
        if (vorbis_->open && vorbis_->vf.links > 1) ov_raw_seek(&vorbis_->vf, 0);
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
    OggVorbis_File& vf = vorbis_->vf;
    const bool landing = file_->landingPagesEnd != 0;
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
        const ogg_int64_t readFrom = ov_raw_tell(&vf);
        const long n = ov_read_float(&vf, &pcm, int(kChunkFrames), &section);
        if (n == OV_HOLE) {
            if (++holes > kMostHolesInARow) return false;
            if (landing && !pastHole(readFrom)) return false;
            continue;
        }
        if (n <= 0) return false;
        holes = 0;
        long to = n;  // the frames of the read that lie within their stream
        bool streamEnds = false;
        if (landing) {
            // The decoder went on into the next stream: its first frame is where that stream starts, after
            // silence where the stream before gave fewer frames than its length.
            const std::vector<SoundFile::Link>& links = file_->links;
            const std::size_t link = linkAt(ov_raw_tell(&vf));
            if (link != link_) {
                link_ = link;
                gap_ = links[link].start - position_;
            }
            // Frames a stream gives past its length (its last granule says less than its pages hold) are not
            // played: the next stream starts where it ends.
            const std::int64_t room = links[link_].end - (position_ + gap_);
            if (room < n) {
                to = long(std::max<std::int64_t>(room, 0));
                streamEnds = true;
            }
            if (gap_ > 0) {
                appendStereo(held_, vf, section, pcm, 0, to);
                if (streamEnds) nextStream();
                continue;
            }
        }
        const long skip = long(std::min<std::int64_t>(-gap_, to));  // frames given already
        gap_ += skip;
        if (skip < to) appendStereo(chunk_, vf, section, pcm, skip, to);
        // (The frames are taken first: landing the decoder frees them.)
        if (streamEnds && !nextStream() && chunk_.empty()) return false;
        if (!chunk_.empty()) return true;
    }
}

// Where a stream's frames run past its end, the decoder lands at the next stream's start, whose first frame
// comes just after them. False after the last stream.
bool Stream::nextStream() {
    const std::vector<SoundFile::Link>& links = file_->links;
    if (link_ + 1 >= links.size()) return false;
    ++link_;
    return ov_raw_seek(&vorbis_->vf, ogg_int64_t(links[link_].at)) == 0;
}

// The stream whose pages the decoder's reads have reached up to `readTo`: its frames are that stream's.
std::size_t Stream::linkAt(std::int64_t readTo) const {
    const std::vector<SoundFile::Link>& links = file_->links;
    const auto after = std::partition_point(links.begin(), links.end(), [&](const SoundFile::Link& link) {
        return std::int64_t(link.begin) < readTo;
    });
    return after == links.begin() ? 0 : std::size_t(after - links.begin()) - 1;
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
    return oggPageAt(b, breakAt).endsStream ? holdLastPage(at) : land(breakAt, position_, false);
}

// vorbisfile lands on no last page of a stream: its granule may end the stream within its last packet, and
// where its frames begin is not known. Past a hole it is read on as it comes to its end at `pageEnd`, its
// frames held and placed to end where the stream ends (a short last packet's frames early by what it cuts,
// a long block at most).
bool Stream::holdLastPage(std::size_t pageEnd) {
    OggVorbis_File& vf = vorbis_->vf;
    held_.clear();
    link_ = linkAt(std::int64_t(pageEnd));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, int(kChunkFrames), &section);
        if (n <= 0 || ov_raw_tell(&vf) > ogg_int64_t(pageEnd)) break;
        appendStereo(held_, vf, section, pcm, 0, n);
    }
    const SoundFile::Link& link = file_->links[link_];
    gap_ = link.end - std::int64_t(held_.size() / 2) - position_;
    // A read past the page took frames of the next stream: it starts again from its first.
    if (ov_raw_tell(&vf) > ogg_int64_t(pageEnd) && link_ + 1 < file_->links.size())
        ov_raw_seek(&vf, ogg_int64_t(file_->links[link_ + 1].at));
    return !held_.empty();
}

// The decoder landed on audio page `page`: where the frame it gives next lies on the file's timeline, from
// what vorbisfile tells, or -1 where vorbisfile cannot tell, tells of another stream (it found the page's
// serial in an earlier one, or read on into the next), or tells of a frame before the stream or past the next
// page's mark (a granule that lies).
std::int64_t Stream::landOn(std::size_t page) {
    OggVorbis_File& vf = vorbis_->vf;
    const std::vector<SoundFile::AudioPage>& pages = file_->audioPages;
    const std::vector<std::size_t>& marked = file_->markedPages;
    const SoundFile::AudioPage& p = pages[page];
    const SoundFile::Link& link = file_->links[p.link];
    const auto nextMark =
        std::partition_point(marked.begin(), marked.end(), [&](std::size_t k) { return k <= page; });
    const std::int64_t mostAt =
        nextMark == marked.end() ? link.end : std::min(link.end, pages[*nextMark].mark);
    if (ov_raw_seek(&vf, ogg_int64_t(p.at)) != 0) return -1;
    const std::int64_t told = ov_pcm_tell(&vf);
    if (told < link.vorbisStart || vf.current_link != int(p.link)) return -1;
    const std::int64_t inLink = told - link.vorbisStart;
    if (inLink > mostAt - link.start) return -1;
    return link.start + inLink;
}

// Lands the decoder, from the page at `from` on, before the first page whose mark lies past `frame`: on the
// page before it (its last packet laps onto the next page's first), or on it when it is the page at `from`
// itself. The decoder drops what it has of a packet begun before the page it lands on and takes the next
// whole one to start from: where its first frame still lies past `frame` (packets span pages), it steps back
// to the page before that starts a packet, a few at most and never before `from`, so that what follows
// `frame` is what decoding in order gives. vorbisfile knows where the frames it gives from there lie: gap_ is
// set by it. When none of those will do (granules that lie), it lands on the nearest mark before `frame`.
// Past a hole (not `seeking`), the frames may begin after `frame`, silence before them, and where no page can
// be landed on the stream ends. A seek lands, where no mark of the stream the frame lies in will do, on that
// stream's start: it never decodes more than from the stream's start or a mark before the frame.
bool Stream::land(std::size_t from, std::int64_t frame, bool seeking) {
    const std::vector<SoundFile::AudioPage>& pages = file_->audioPages;
    const std::vector<std::size_t>& marked = file_->markedPages;
    const std::vector<SoundFile::Link>& links = file_->links;
    const auto settle = [&](std::size_t link, std::int64_t decoderAt) {
        link_ = link;
        gap_ = decoderAt - position_;
        return true;
    };
    const std::size_t first =
        std::size_t(std::partition_point(pages.begin(), pages.end(),
                                         [&](const SoundFile::AudioPage& p) { return p.at < from; }) -
                    pages.begin());
    // Marks only grow along the file: the first marked page from `first` on whose mark lies past `frame`.
    const auto pastMark = std::max(
        std::partition_point(marked.begin(), marked.end(),
                             [&](std::size_t k) { return pages[k].mark <= frame; }),
        std::partition_point(marked.begin(), marked.end(), [&](std::size_t k) { return k < first; }));
    const std::size_t past = pastMark == marked.end() ? pages.size() : *pastMark;
    // The stream `frame` lies in, for a seek.
    const std::size_t frameLink = std::size_t(std::max<std::ptrdiff_t>(
        std::partition_point(links.begin(), links.end(),
                             [&](const SoundFile::Link& l) { return l.start <= frame; }) -
            links.begin() - 1,
        0));
    if (first < pages.size()) {
        std::size_t landing = past == first ? first : past - 1;
        for (int landings = 1;; ++landings) {
            const std::int64_t decoderAt = landOn(landing);
            const bool last = landing == first || landings == kMostLandings;
            if (decoderAt >= 0 && (decoderAt <= frame || (!seeking && last)))
                return settle(pages[landing].link, decoderAt);
            if (last) break;
            do --landing;
            while (landing > first && !pages[landing].startsPacket);
        }
        // The nearest mark before, within the frame's stream for a seek: its frames begin no later than it.
        if (pastMark != marked.begin() && *(pastMark - 1) >= first &&
            (!seeking || pages[*(pastMark - 1)].mark >= links[frameLink].start)) {
            const std::size_t k = *(pastMark - 1);
            const std::int64_t decoderAt = landOn(k);
            if (decoderAt >= 0 && decoderAt <= frame) return settle(pages[k].link, decoderAt);
        }
        // Past a hole with no mark before: the next mark, its frames where it says, silence before them.
        if (!seeking && past < pages.size()) {
            const std::int64_t decoderAt = landOn(past);
            if (decoderAt >= 0) return settle(pages[past].link, decoderAt);
        }
    }
    if (!seeking || links.empty()) return false;
    // The decoder landed where the frame's stream starts gives its first frame, as decoding in order does.
    if (ov_raw_seek(&vorbis_->vf, ogg_int64_t(links[frameLink].at)) != 0) return false;
    return settle(frameLink, links[frameLink].start);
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
        // Music as an encoder writes it is sought by vorbisfile. Other music is landed on by the stream
        // itself (above), never further back than the start of the stream the frame lies in.
        if (file_->landingPagesEnd == 0) {
            ov_pcm_seek(&vorbis_->vf, frame);
        } else if (frame < file_->frames && !land(0, frame, true)) {
            position_ = file_->frames;  // nothing to decode from: the music ends here
        }
    }
}

}  // namespace kit::audio
