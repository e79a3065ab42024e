// Ogg pages as the music reader meets them: the walk that keeps a file's whole pages, and what the header of
// a kept page says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kit::audio {

// Bytes the page walk dropped before a whole page: how many, and how many capture patterns ("OggS") began in
// them, the most pages they can have been.
struct DroppedBytes {
    std::size_t before;  // where the page after them starts once the pages are laid end to end
    std::size_t bytes, capturePatterns;
};

// Leaves in `bytes` the whole Ogg pages they hold, in order, each moved down over what lay before it: a page
// is whole when its header, segment table and body lie within the bytes, its version is 0 and its checksum
// holds; junk, zeros and cut or damaged pages between whole pages are dropped. After the last page the bytes
// that followed it stay as far on as a page header in the last page's reach claims (no further than they
// go), so vorbisfile, meeting such a header out of step with the pages, finds it false as it did in the whole
// file. Intact Ogg data stays as it is, none of it moved. Empty when no page is whole. Linear in the bytes'
// size, whatever false page headers they hold. Returns the size of the whole pages, at the front. When
// `dropped` is given, what was dropped before each page is added to it, in order.
std::size_t keepOggPages(std::vector<std::uint8_t>& bytes, std::vector<DroppedBytes>* dropped = nullptr);

// The shortest page: a header, one lacing value and one byte of body.
inline constexpr std::size_t kShortestOggPage = 29;

// The header of a page the walk kept: "OggS", version, header type, granule position (8 bytes), serial (4),
// sequence (4), checksum (4), segment count, one lacing value per segment, then the segments.
struct OggPage {
    std::size_t at = 0, end = 0;  // where the page starts and ends
    std::size_t bodyAt = 0;       // where its first segment starts
    std::uint8_t type = 0;        // header type flags
    std::int64_t granule = -1;    // -1 where no packet ends on it
    std::uint32_t serial = 0, sequence = 0;
    std::span<const std::uint8_t> lacing;  // one value per segment

    bool continuesPacket() const { return (type & 0x01) != 0; }
    bool beginsStream() const { return (type & 0x02) != 0; }
    bool endsStream() const { return (type & 0x04) != 0; }
    // Its last segment is a whole 255 bytes: the packet on it goes on onto the next page.
    bool leavesPacketOpen() const { return !lacing.empty() && lacing.back() == 255; }
};
// The page that starts at `at`, one the walk kept (it lies whole within the bytes).
OggPage oggPageAt(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace kit::audio
