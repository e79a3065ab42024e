// Where each frame of a music lies, counted from its packets.
//
// A Vorbis packet gives, once decoded after the packet before it, the frames between the two packets'
// centres: (previous block size + its own) / 4 of them; the first packet a decoder takes only primes it. So
// the place of every frame of a stream follows from the block sizes of its packets (the mode bit at the head
// of each), counted from its first audio packet, whatever the pages' granule positions say. The granules are
// needed only where the count cannot go: where the stream's frames start (a stream cut from a longer one
// starts past 0, one whose first frames are to be dropped before it), how many frames the pages lost in a
// hole held (and whether a hole only the sequence numbers tell of lost any), and where the last packet is cut
// short. A granule is believed there only where it can be true.
#pragma once

#include <vorbis/codec.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "kit/audio/ogg_pages.h"

namespace kit::audio {

// The streams of a music and the pages a decoder reads, each page with where the frames of a decoder started
// on it lie.
struct VorbisTimeline {
    // A stream of the file (one link of a chain): its pages are pages[firstPage, endPage), its headers first.
    struct Link {
        std::size_t firstPage, endPage;
        std::int64_t start, end;  // its frames on the file's timeline
        // The Vorbis library, meeting the first granule position of a stream and finding the packets before
        // it gave more frames than it says, drops the difference from the frames of the packet it came with
        // (the last to end on that page), as far as they go. dropFrames of the packet that is the last to end
        // on page dropPage are dropped so, and every frame after them comes that much earlier.
        std::size_t dropPage;
        std::int64_t dropFrames;
    };
    struct Page {
        // Where the frames of the first whole audio packet that starts on the page, or on a page after it,
        // end on the file's timeline: a decoder started at the page, that packet priming it, gives the frames
        // from there on. kNoLead when none does. Leads only grow along a stream's pages.
        std::int64_t lead;
        std::uint32_t at;  // where the page starts in the bytes
        // Pages of its stream are missing just before it (dropped as damaged, or out of place): a packet
        // begun before it is lost.
        bool holeBefore;
    };
    static constexpr std::int64_t kNoLead = std::numeric_limits<std::int64_t>::max();

    std::vector<Link> links;
    std::vector<Page> pages;
};

// The whole packets of a stream, read from its pages in order as a decoder takes them. A packet is whole when
// all its segments lie on pages with no hole between them. Where a packet cannot be whole (a hole, or a page
// whose header says it goes on with no packet open, or that it does not where one is), what was read of it is
// dropped and the packet after the break is marked as following one: a decoder starts afresh there.
class PacketCursor {
  public:
    struct Packet {
        std::span<const std::uint8_t> bytes;
        std::size_t firstPage, lastPage;  // the pages it starts and ends on
        // Packets were lost before it, or the cursor was put where it starts: nothing laps onto it.
        bool afterBreak;
        std::size_t breakPage;  // the page at which the break was met
        bool endsPage;          // no packet ends after it on its last page: a granule there is its own
    };

    // A cursor over pages[begin, end) of the timeline, one stream's.
    PacketCursor(std::span<const std::uint8_t> bytes, std::span<const VorbisTimeline::Page> pages,
                 std::size_t begin, std::size_t end);

    // Reads on from the start of page `page`, a packet going on onto it passed over.
    void startAt(std::size_t page);
    // The next whole packet; false after the last page. `bytes` stays valid until the next call.
    bool next(Packet& packet);

    // The bytes of the pages read so far, headers included.
    std::uint64_t bytesRead() const { return bytesRead_; }
    // Pages whose flag said their first packet went on from the page before where none was open: their
    // first segments were passed over. No packet is lost by it, but no encoder writes it.
    std::size_t falseContinuations() const { return falseContinuations_; }

  private:
    void enterPage();

    std::span<const std::uint8_t> bytes_;
    std::span<const VorbisTimeline::Page> pages_;
    std::size_t end_;
    std::size_t page_ = 0;       // the page being read
    bool entered_ = false;       // its header was read
    OggPage header_;             // of the page being read
    std::size_t segment_ = 0;    // the next segment of it
    std::size_t segmentAt_ = 0;  // where that segment starts
    std::size_t lastEnd_ = 0;    // the page's last segment that ends a packet, or its segment count
    std::size_t startPage_ = 0;  // where the cursor was put
    // The packet being read: open when segments of it were taken and it has not ended.
    bool open_ = false;
    std::size_t openFirstPage_ = 0;
    std::size_t openAt_ = 0, openSize_ = 0;  // its bytes while they lie on one page
    bool joined_ = false;                    // they span pages: copied into `joinedBytes_`
    std::vector<std::uint8_t> joinedBytes_;
    bool skipping_ = false;  // passing over the rest of a packet begun before a break
    bool breakPending_ = false;
    std::size_t breakPage_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::size_t falseContinuations_ = 0;
};

// The highest sample rate a sound may have: the mixer steps through a sound's frames at its rate over the
// output's, and a damaged header can claim billions.
inline constexpr long kHighestSoundRate = 384000;

// The most packets in a row that are no audio, and their most bytes, a stream's audio may hold: a decoder
// passes over them all before it gives a frame again, and the mixer's callback has 23 ms. A stream ends
// before more of them (no encoder writes any).
inline constexpr std::size_t kMostPacketsOfNoAudioInARow = 1024;
inline constexpr std::size_t kMostBytesOfNoAudioInARow = std::size_t(1) << 20;

// The most streams a music may have. A game's music is one stream, or a few joined one after another; each
// stream costs its own set-up, which the Vorbis library keeps for every stream of a file it opens (20,000
// one-page streams took 2 GB of it).
inline constexpr std::size_t kMostMusicStreams = 64;

// The most memory the decoders' set-ups of all of a music's streams may take together, as estimated from
// their headers before the Vorbis library reads them: a set-up header of a few bytes can describe codebooks
// of millions of entries, and the library does not survive a failed allocation. A music is opened by the
// reader and by each of up to 16 play buffers, all within the sound limit.
std::uint64_t mostMusicSetUpBytes();

// What the set-up of a stream will take, estimated from its identification and set-up headers: every
// codebook's tables as the library unpacks and decodes them, and the decoder's buffers. The estimate for a
// set-up header that cannot be read goes as far as it reads.
std::uint64_t estimateSetUpBytes(std::span<const std::uint8_t> identification,
                                 std::span<const std::uint8_t> setUp);

// A music as its packets count it.
struct CountedMusic {
    // Why the music cannot be played, or empty: no stream whose headers read, more streams than a music has,
    // or set-ups too large.
    std::string refusal;
    int rate = 0;  // the first stream's, whose frames the file's timeline counts
    std::int64_t frames = 0;
    std::int64_t tagLoopStart = -1, tagLoopLength = -1;
    // Every stream as an encoder writes it: pages in sequence and of their stream alone, flags and granules
    // that agree with the count, streams of one block size pair and serials of their own. vorbisfile's own
    // seek lands exactly in such a music.
    bool asWritten = false;
    VorbisTimeline timeline;
};

// Counts the music whose whole pages lie at the front of `bytes`, up to `pagesEnd` (as keepOggPages leaves
// them), `dropped` what the page walk dropped before each page.
CountedMusic countMusic(std::span<const std::uint8_t> bytes, std::size_t pagesEnd,
                        const std::vector<DroppedBytes>& dropped);

// A stream's three header packets (identification, comments, set-up), whole and with no break between them.
struct HeaderPackets {
    std::vector<std::uint8_t> packets[3];
    std::size_t lastPages[3];  // the pages each ends on
};
// Takes them from the cursor, put at the stream's first page; false when they are not there whole.
bool takeHeaderPackets(PacketCursor& cursor, std::size_t firstPage, HeaderPackets& headers);
// Reads them into the Vorbis library's set-up: false where they do not read. `info` and `comment` are
// initialised by the caller and cleared by it whatever this returns.
bool readHeaderPackets(const HeaderPackets& headers, vorbis_info& info, vorbis_comment& comment);

// The block size of each audio packet of a stream, or -1 for a packet that is no audio (a header, an empty
// packet, a mode the set-up does not have). The type bit and the mode number (six bits at the most) lie in a
// packet's first byte, so the library is asked once for each value of it, not for every packet.
class BlockSizes {
  public:
    explicit BlockSizes(const vorbis_info& info);
    int of(std::span<const std::uint8_t> packet) const { return packet.empty() ? -1 : sizes_[packet[0]]; }

  private:
    short sizes_[256];
};

}  // namespace kit::audio
