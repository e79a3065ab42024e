#include "kit/audio/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace kit::audio {
namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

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

OggPage oggPageAt(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint8_t* h = b.data() + at;
    OggPage page;
    page.at = at;
    page.type = h[5];
    page.granule = std::int64_t(le32(h + 6) | std::uint64_t(le32(h + 10)) << 32);
    page.serial = le32(h + 14);
    page.sequence = le32(h + 18);
    page.lacing = b.subspan(at + kOggHeaderSize, h[kOggSegmentCountAt]);
    page.bodyAt = at + kOggHeaderSize + page.lacing.size();
    page.end = page.bodyAt;
    for (const std::uint8_t value : page.lacing) page.end += value;
    return page;
}

}  // namespace kit::audio
