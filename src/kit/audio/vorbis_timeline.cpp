#include "kit/audio/vorbis_timeline.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kit/data_limits.h"

namespace kit::audio {

// ---- Packets

PacketCursor::PacketCursor(std::span<const std::uint8_t> bytes, std::span<const VorbisTimeline::Page> pages,
                           std::size_t begin, std::size_t end)
    : bytes_(bytes), pages_(pages), end_(end) {
    startAt(begin);
}

void PacketCursor::startAt(std::size_t page) {
    page_ = startPage_ = page;
    entered_ = false;
    open_ = skipping_ = joined_ = false;
    breakPending_ = true;
    breakPage_ = page;
}

namespace {

// The longest packet a cursor joins from pages: a Vorbis packet is a few KB at most, and one that went on for
// ever would be copied whole. A longer one is lost, as a packet across a hole is.
constexpr std::size_t kLongestPacket = std::size_t(1) << 20;

}  // namespace

void PacketCursor::enterPage() {
    header_ = oggPageAt(bytes_, pages_[page_].at);
    bytesRead_ += header_.end - header_.at;
    segment_ = 0;
    segmentAt_ = header_.bodyAt;
    entered_ = true;
    lastEnd_ = header_.lacing.size();
    for (std::size_t k = header_.lacing.size(); k-- > 0;)
        if (header_.lacing[k] < 255) {
            lastEnd_ = k;
            break;
        }
    const bool put = page_ == startPage_;
    startPage_ = end_;  // only the page the cursor was put at is entered fresh
    const auto breakHere = [&] {
        open_ = false;
        breakPending_ = true;
        breakPage_ = page_;
    };
    if (put) {
        skipping_ = header_.continuesPacket();
    } else if (pages_[page_].holeBefore) {
        breakHere();
        skipping_ = header_.continuesPacket();
    } else if (open_ && !header_.continuesPacket()) {
        breakHere();  // the page before left a packet open that this one does not go on with
    } else if (!open_ && !skipping_ && header_.continuesPacket()) {
        skipping_ = true;  // it goes on with a packet that ended on the page before
        ++falseContinuations_;
    } else if (skipping_ && !header_.continuesPacket()) {
        skipping_ = false;
    }
}

bool PacketCursor::next(Packet& packet) {
    for (;;) {
        if (page_ >= end_) {
            open_ = false;
            return false;
        }
        if (!entered_) enterPage();
        const std::span<const std::uint8_t> lacing = header_.lacing;
        while (segment_ < lacing.size()) {
            const std::size_t value = lacing[segment_++];
            const std::size_t at = segmentAt_;
            segmentAt_ += value;
            if (skipping_) {
                skipping_ = value == 255;
                continue;
            }
            if (!open_) {
                open_ = true;
                joined_ = false;
                openFirstPage_ = page_;
                openAt_ = at;
                openSize_ = 0;
            }
            if (joined_) {
                if (joinedBytes_.size() + value > kLongestPacket) {
                    // Too long to be a packet: lost, and what follows it starts afresh.
                    open_ = false;
                    skipping_ = value == 255;
                    breakPending_ = true;
                    breakPage_ = page_;
                    continue;
                }
                joinedBytes_.insert(joinedBytes_.end(), bytes_.begin() + long(at),
                                    bytes_.begin() + long(at + value));
            } else {
                openSize_ += value;
            }
            if (value < 255) {
                open_ = false;
                packet.bytes = joined_ ? std::span<const std::uint8_t>(joinedBytes_)
                                       : bytes_.subspan(openAt_, openSize_);
                packet.firstPage = openFirstPage_;
                packet.lastPage = page_;
                packet.afterBreak = breakPending_;
                packet.breakPage = breakPage_;
                packet.endsPage = segment_ - 1 == lastEnd_;
                breakPending_ = false;
                return true;
            }
        }
        // The page ends within a packet: what it holds of it is kept for the pages after.
        if (open_ && !joined_) {
            joinedBytes_.assign(bytes_.begin() + long(openAt_), bytes_.begin() + long(openAt_ + openSize_));
            joined_ = true;
        }
        ++page_;
        entered_ = false;
    }
}

// ---- Headers

bool takeHeaderPackets(PacketCursor& cursor, std::size_t firstPage, HeaderPackets& headers) {
    cursor.startAt(firstPage);
    PacketCursor::Packet packet;
    for (std::size_t k = 0; k < 3; ++k) {
        if (!cursor.next(packet) || (k > 0 && packet.afterBreak)) return false;
        headers.packets[k].assign(packet.bytes.begin(), packet.bytes.end());
        headers.lastPages[k] = packet.lastPage;
    }
    return true;
}

bool readHeaderPackets(const HeaderPackets& headers, vorbis_info& info, vorbis_comment& comment) {
    for (std::size_t k = 0; k < 3; ++k) {
        ogg_packet packet{};
        // (The library only reads a packet it is given.)
        packet.packet = const_cast<unsigned char*>(headers.packets[k].data());
        packet.bytes = long(headers.packets[k].size());
        packet.b_o_s = k == 0;
        packet.granulepos = -1;
        packet.packetno = ogg_int64_t(k);
        if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0) return false;
    }
    return true;
}

namespace {

// Headers can read whole and still describe a decoder the library cannot make (a codebook of no entries).
bool decoderCanBeMade(vorbis_info& info) {
    vorbis_dsp_state decoder;
    if (vorbis_synthesis_init(&decoder, &info) != 0) return false;
    vorbis_dsp_clear(&decoder);
    return true;
}

}  // namespace

BlockSizes::BlockSizes(const vorbis_info& info) {
    for (int value = 0; value < 256; ++value) {
        std::uint8_t head = std::uint8_t(value);
        ogg_packet op{};
        op.packet = &head;
        op.bytes = 1;
        const long blockSize = vorbis_packet_blocksize(const_cast<vorbis_info*>(&info), &op);
        sizes_[value] = short(blockSize > 0 ? blockSize : -1);
    }
}

// ---- Set-up estimate

namespace {

// The bits of a Vorbis header, least significant first.
class HeaderBits {
  public:
    explicit HeaderBits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t read(unsigned count) {
        std::uint64_t value = 0;
        if (count > bitsLeft()) {
            ok_ = false;
            bit_ = bytes_.size() * 8;
            return 0;
        }
        for (unsigned k = 0; k < count; ++k, ++bit_)
            value |= std::uint64_t((bytes_[bit_ / 8] >> (bit_ % 8)) & 1u) << k;
        return value;
    }
    void skip(std::uint64_t count) {
        if (count > bitsLeft()) {
            ok_ = false;
            count = bitsLeft();
        }
        bit_ += std::size_t(count);
    }
    std::uint64_t bitsLeft() const { return bytes_.size() * 8 - bit_; }
    bool ok() const { return ok_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t bit_ = 0;
    bool ok_ = true;
};

unsigned bitsFor(std::uint64_t v) {
    unsigned bits = 0;
    for (; v != 0; v >>= 1) ++bits;
    return bits;
}

// The greatest r with r^dimensions no more than entries: the values of a lattice codebook's table.
std::uint64_t latticeValues(std::uint64_t entries, std::uint64_t dimensions) {
    if (entries == 0 || dimensions == 0) return 0;
    const auto fits = [&](std::uint64_t r) {
        std::uint64_t power = 1;
        for (std::uint64_t k = 0; k < dimensions; ++k) {
            if (power > entries / r) return false;
            power *= r;
        }
        return true;
    };
    std::uint64_t low = 1, high = entries;  // fits(low), and every r above high does not
    while (low < high) {
        const std::uint64_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

}  // namespace

std::uint64_t mostMusicSetUpBytes() {
    return kSoundSizeLimit / 16;
}

std::uint64_t estimateSetUpBytes(std::span<const std::uint8_t> identification,
                                 std::span<const std::uint8_t> setUp) {
    // The decoder's buffers: for each channel a long block's samples several times over, and the long
    // block's transform tables.
    constexpr std::size_t kBlockSizesAt = 28;
    std::uint64_t channels = 2, longBlock = 8192;
    if (identification.size() > kBlockSizesAt) {
        channels = identification[11];
        longBlock = std::uint64_t(1) << std::min(identification[kBlockSizesAt] >> 4, 13);
    }
    std::uint64_t bytes = 16384 + (channels + 1) * longBlock * 16;
    if (setUp.size() < 7) return bytes;
    HeaderBits bits(setUp.subspan(7));  // past the packet type and "vorbis"
    const std::uint64_t books = bits.read(8) + 1;
    constexpr std::uint64_t kBookSync = 0x564342;
    for (std::uint64_t book = 0; book < books && bits.ok(); ++book) {
        if (bits.read(24) != kBookSync) break;
        const std::uint64_t dimensions = bits.read(16), entries = bits.read(24);
        if (!bits.ok() || bitsFor(dimensions) + bitsFor(entries) > 24) break;
        // Its code lengths, and the decoder's tables of codes, indices and lengths.
        bytes += 1024 + entries * 10;
        if (bits.read(1) == 0) {  // a length for each entry, or for those used
            const bool sparse = bits.read(1) != 0;
            if ((entries * (sparse ? 1 : 5) + 7) / 8 > bits.bitsLeft() / 8) break;
            for (std::uint64_t entry = 0; entry < entries && bits.ok(); ++entry)
                if (!sparse || bits.read(1) != 0) bits.skip(5);
        } else {  // runs of entries of one length, the length growing by one from run to run
            std::uint64_t entry = 0;
            for (std::uint64_t length = bits.read(5) + 1; entry < entries && bits.ok() && length <= 32;
                 ++length)
                entry += bits.read(bitsFor(entries - entry));
            if (entry != entries) break;
        }
        const std::uint64_t lookup = bits.read(4);
        if (lookup == 0) continue;
        if (lookup > 2 || (lookup == 1 && dimensions == 0)) break;
        bits.skip(64);  // the least value and the step
        const std::uint64_t valueBits = bits.read(4) + 1;
        bits.skip(1);
        const std::uint64_t values = lookup == 1 ? latticeValues(entries, dimensions) : entries * dimensions;
        // The values as read, and each entry's vector as the decoder unpacks it.
        bytes += values * 8 + entries * dimensions * 4;
        bits.skip(values * valueBits);
    }
    return bytes;
}

// ---- The count

namespace {

// A page that begins a stream: its first packet, starting on it, is an identification header.
bool beginsVorbisStream(std::span<const std::uint8_t> b, const OggPage& page) {
    static constexpr std::uint8_t kMagic[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    return page.beginsStream() && !page.continuesPacket() && !page.lacing.empty() &&
           page.lacing[0] >= sizeof kMagic && std::memcmp(b.data() + page.bodyAt, kMagic, sizeof kMagic) == 0;
}

// a - b, or nothing where it does not fit.
std::optional<std::int64_t> difference(std::int64_t a, std::int64_t b) {
    std::int64_t d = 0;
    if (__builtin_sub_overflow(a, b, &d)) return std::nullopt;
    return d;
}

// The value most of them share, the first of those tied; nothing when there are none.
std::optional<std::int64_t> mostShared(const std::vector<std::int64_t>& values) {
    std::optional<std::int64_t> best;
    std::size_t bestCount = 0;
    std::vector<std::int64_t> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (const std::int64_t v : values) {
        const auto [lo, hi] = std::equal_range(sorted.begin(), sorted.end(), v);
        const std::size_t count = std::size_t(hi - lo);
        if (count > bestCount) {
            best = v;
            bestCount = count;
        }
    }
    return best;
}

// The pages of one stream the timeline keeps, from its first page on to the next stream's: those of its
// serial, in the order they come. A page whose number goes back is passed over where it repeats a page kept
// (its granule not past the latest kept, or its body the same as a kept page's); any other keeps its place,
// its number being what is wrong, as is the number of a page that skips ahead where the page after it goes on
// from the page before it. Any other skip ahead follows pages that are missing (a hole).
struct StreamPages {
    // Pages lost just before a page kept.
    struct Hole {
        std::size_t page;      // the page kept after them, of the stream's pages
        std::int64_t skipped;  // the sequence numbers skipped there
        // The pages the bytes dropped there can have been (the larger of their capture patterns and the pages
        // of the stream's largest size they fill), and the pages passed over or of no stream since the page
        // before.
        std::int64_t dropped;

        // The most the evidence allows, and at least one: a page cut out whole leaves nothing behind. A
        // forged number is harmless: it only lets the granule after it be believed, and a granule that agrees
        // with the count puts no silence in.
        std::int64_t lost() const { return std::max<std::int64_t>({skipped, dropped, 1}); }
        // Nothing but the sequence numbers tells of it: the numbers themselves may be what is wrong.
        bool toldByNumbersAlone() const { return dropped == 0; }
    };
    std::vector<Hole> holes;  // in order of their pages
    bool inSequence = true;   // nothing passed over, nothing lost, no number wrong

    const Hole* holeBefore(std::size_t page) const {
        const auto hole =
            std::partition_point(holes.begin(), holes.end(), [&](const Hole& h) { return h.page < page; });
        return hole != holes.end() && hole->page == page ? &*hole : nullptr;
    }
};

// The bytes of a page after its header, to tell a page given again.
std::span<const std::uint8_t> pageBody(std::span<const std::uint8_t> b, const OggPage& page) {
    return b.subspan(page.bodyAt, page.end - page.bodyAt);
}
std::uint64_t bodyKey(std::span<const std::uint8_t> body) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : body) h = (h ^ byte) * 0x100000001b3ull;
    return h;
}

StreamPages keepStreamPages(std::span<const std::uint8_t> b, std::size_t first, std::size_t limit,
                            std::span<const DroppedBytes> dropped, std::vector<VorbisTimeline::Page>& pages) {
    StreamPages kept;
    const OggPage head = oggPageAt(b, first);
    const std::size_t firstPage = pages.size();
    pages.push_back({VorbisTimeline::kNoLead, std::uint32_t(first), false});
    // The stream's pages after its first, and the pages that can have been lost before each.
    struct Candidate {
        std::uint32_t at;
        std::uint32_t evidence;  // pages that can have been there since the candidate before
    };
    std::vector<Candidate> candidates;
    std::size_t largestPage = head.end - head.at;
    for (std::size_t at = head.end; at < limit;) {
        const OggPage page = oggPageAt(b, at);
        if (page.serial == head.serial) largestPage = std::max(largestPage, page.end - page.at);
        at = page.end;
    }
    std::int64_t evidence = 0;
    auto drop = std::partition_point(dropped.begin(), dropped.end(),
                                     [&](const DroppedBytes& d) { return d.before <= first; });
    for (std::size_t at = head.end; at < limit;) {
        const OggPage page = oggPageAt(b, at);
        for (; drop != dropped.end() && drop->before <= at; ++drop)
            if (drop->bytes >= kShortestOggPage)
                evidence += std::int64_t(
                    std::max(drop->capturePatterns, (drop->bytes + largestPage - 1) / largestPage));
        if (page.serial == head.serial) {
            candidates.push_back(
                {std::uint32_t(at), std::uint32_t(std::min<std::int64_t>(evidence, UINT32_MAX))});
            evidence = 0;
        } else {
            ++evidence;  // a page of no stream here
            kept.inSequence = false;
        }
        at = page.end;
    }
    // The bodies of the pages kept, a page for each key, made the first time a page numbered back asks (music
    // as an encoder writes it never does), and the latest granule among the pages kept.
    std::unordered_map<std::uint64_t, std::uint32_t> bodies;
    bool bodiesMade = false;
    const auto keptBody = [&](std::uint32_t at) {
        bodies.try_emplace(bodyKey(pageBody(b, oggPageAt(b, at))), at);
    };
    std::int64_t latestGranule = head.granule;
    const auto repeats = [&](const OggPage& page) {
        if (page.granule >= 0 && page.granule <= latestGranule) return true;
        if (!bodiesMade) {
            for (std::size_t k = firstPage; k < pages.size(); ++k) keptBody(pages[k].at);
            bodiesMade = true;
        }
        const std::span<const std::uint8_t> body = pageBody(b, page);
        const auto kept = bodies.find(bodyKey(body));
        if (kept == bodies.end()) return false;
        const std::span<const std::uint8_t> other = pageBody(b, oggPageAt(b, kept->second));
        return std::equal(body.begin(), body.end(), other.begin(), other.end());
    };
    std::int64_t last = head.sequence;
    evidence = 0;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& c = candidates[k];
        evidence += c.evidence;
        const OggPage page = oggPageAt(b, c.at);
        const std::int64_t sequence = page.sequence;
        // The number of the page after it, or none a page can have.
        const std::int64_t next = k + 1 < candidates.size()
                                      ? std::int64_t(oggPageAt(b, candidates[k + 1].at).sequence)
                                      : std::int64_t(-2);
        std::int64_t skipped = 0;
        if (sequence == last + 1) {
            last = sequence;
        } else if (sequence <= last && repeats(page)) {
            kept.inSequence = false;
            ++evidence;
            continue;
        } else if (sequence <= last || next == last + 2) {
            // Its number is wrong: it takes the place after the page before, unless the page after it has
            // that place's number.
            kept.inSequence = false;
            if (next != last + 1) ++last;
        } else {
            kept.inSequence = false;
            skipped = sequence - last - 1;
            last = sequence;
        }
        if (skipped > 0) kept.holes.push_back({pages.size() - firstPage, skipped, evidence});
        pages.push_back({VorbisTimeline::kNoLead, c.at, skipped > 0});
        if (bodiesMade) keptBody(c.at);
        latestGranule = std::max(latestGranule, page.granule);
        evidence = 0;
    }
    return kept;
}

// What the packets of one stream count, before the stream is laid on the file's timeline.
struct StreamCount {
    bool usable = false;     // its headers read
    bool asWritten = false;  // as an encoder writes it
    int shortBlock = 0, longBlock = 0;
    std::int64_t length = 0;   // its frames
    std::size_t pages = 0;     // of its pages, those it keeps: it ends before a run of packets of no audio
    std::size_t dropPage = 0;  // VorbisTimeline::Link
    std::int64_t dropFrames = 0;
};

// The count of one stream's packets, page by page. E is where the frames of a packet end, counted from the
// stream's first audio packet (0: it primes the decoder) in the stream's own frames before any are dropped
// from its start: its granule, for a stream that starts at 0. After a break the count goes on from where the
// frames decoded before it end, the frames lost in it (a gap) added once the granules tell them.
class StreamCounter {
  public:
    StreamCounter(std::span<const std::uint8_t> b, const VorbisTimeline& timeline,
                  const VorbisTimeline::Link& link, const StreamPages& kept)
        : b_(b), timeline_(timeline), link_(link), kept_(kept), pages_(link.endPage - link.firstPage) {}

    // Counts the stream whose headers `info` read from `headers`, from `cursor` on (left after them); the
    // pages' leads are set in the stream's own frames (from its first frame on).
    StreamCount count(const HeaderPackets& headers, PacketCursor& cursor, const vorbis_info& info,
                      std::span<VorbisTimeline::Page> leads) {
        StreamCount result;
        result.usable = true;
        result.shortBlock = vorbis_info_blocksize(const_cast<vorbis_info*>(&info), 0);
        result.longBlock = vorbis_info_blocksize(const_cast<vorbis_info*>(&info), 1);
        bool asWritten = kept_.inSequence;
        for (const std::size_t page : headers.lastPages)
            pages_[page - link_.firstPage].completesHeader = true;

        walk(headers, cursor, info, asWritten);
        const std::int64_t usual = usualFrames_ > 0 ? usualFrames_ : result.longBlock / 2;
        // Where the stream's frames start: the offset of its granules from the count, as most pages of its
        // first run say it (a page or two can lie). Where its first audio pages were lost, a granule that
        // their pages could make up tells the frames they held, played as silence; any other is the start
        // of a stream cut from a longer one.
        std::int64_t offset = 0;
        bool firstGranuleLies = false;  // most pages of the first run say the count, not fewer frames
        if (!runs_.empty()) {
            Run& first = runs_.front();
            const std::vector<std::int64_t> offsets = granuleOffsets(0, 0, std::nullopt);
            const auto fewer =
                std::count_if(offsets.begin(), offsets.end(), [](std::int64_t v) { return v < 0; });
            firstGranuleLies = std::size_t(fewer) * 2 < offsets.size();
            if (!first.afterBreak) {
                offset = mostShared(offsets).value_or(0);
            } else {
                const std::int64_t most = lostMost(first, usual, result.longBlock);
                const std::optional<std::int64_t> gap = mostShared(granuleOffsets(0, 0, most));
                if (gap) {
                    first.gap = *gap;
                } else {
                    offset = mostShared(offsets).value_or(0);
                }
            }
            // The gap of each later break, as the run after it says it.
            std::int64_t shift = first.gap;
            for (std::size_t r = 1; r < runs_.size(); ++r) {
                const std::optional<std::int64_t> gap =
                    mostShared(granuleOffsets(r, offset, lostMost(runs_[r], usual, result.longBlock), shift));
                runs_[r].gap = gap.value_or(0);
                shift += runs_[r].gap;
            }
        }
        // The library's drop at the stream's first granule position (VorbisTimeline::Link): the packets
        // before it gave `extra` frames more than it says. At the end of a stream the library cuts the end
        // instead, as the count does below. A stream whose first frames are dropped so has granules that say
        // fewer frames than the count; where most say none fewer, the first granule alone lies, and nothing
        // is dropped for it.
        if (drop_.page != kNone && !drop_.endsStream && !firstGranuleLies) {
            const std::optional<std::int64_t> extra = difference(drop_.end, drop_.granule);
            if (extra && *extra > 0) result.dropFrames = std::min(*extra, drop_.frames);
        }
        result.dropPage = drop_.page;
        const auto dropped = [&](std::int64_t e) {
            return drop_.page != kNone && e >= drop_.end ? result.dropFrames : 0;
        };
        // vorbisfile's seek lands off in a stream whose granules do not start at 0: one cut from a longer
        // stream (into its last page), or one whose first frames are dropped beyond the packet the library
        // drops them from.
        if (offset > 0 || (offset < 0 && result.dropFrames != -offset)) asWritten = false;

        // Each page's frames, gaps added; and where the stream ends: where its last packet's frames end, or
        // before that where the last granule cuts it short.
        std::int64_t end = 0;
        std::int64_t shift = 0;
        std::size_t run = 0;
        for (std::size_t k = 0; k < pages_.size(); ++k) {
            PageCount& p = pages_[k];
            while (run < runs_.size() && runs_[run].firstPage <= k) shift += runs_[run++].gap;
            const OggPage page = oggPageAt(b_, timeline_.pages[link_.firstPage + k].at);
            const std::int64_t granule = page.granule;
            // A stream begins on its first page and ends on its last, and vorbisfile reads the flags so.
            if (page.beginsStream() != (k == 0) || (page.endsStream() && k + 1 < pages_.size()))
                asWritten = false;
            leads[k].lead = p.firstStart != VorbisTimeline::kNoLead
                                ? p.firstStart + shift - dropped(p.firstStart)
                                : VorbisTimeline::kNoLead;
            if (p.lastEnd != VorbisTimeline::kNoLead) {
                const bool last = k == lastAudioPage_;
                end = p.lastEnd + shift;
                const std::optional<std::int64_t> at = difference(granule, offset);
                // The library cuts a last packet short only on the page that ends the stream.
                if (last && page.endsStream() && granule >= 0 && at && *at >= lastAudioStart_ + shift &&
                    *at <= end) {
                    end = *at;
                } else if (!at || *at != p.lastEnd + shift) {
                    asWritten = false;
                }
            } else if (granule != (p.completesHeader ? 0 : -1) || p.completesOther) {
                asWritten = false;
            }
        }
        result.length = std::max<std::int64_t>(0, end - result.dropFrames);
        // A decoder started at a page primes with the first audio packet that starts on it or after it.
        for (std::size_t k = pages_.size() - 1; k-- > 0;)
            if (leads[k].lead == VorbisTimeline::kNoLead) leads[k].lead = leads[k + 1].lead;
        result.asWritten = asWritten && lastAudioPage_ != kNone && !brokenSynthesis_;
        result.pages = pages_.size();
        return result;
    }

    // After a count that read across the holes before pages `holes` (in order): whether the granules after
    // each say of the count what those before it say, so that nothing was lost there and the numbers alone
    // were wrong. The granules between two such places, or a place and a break, are taken together, as most
    // of them say it; the last page's, which can cut its last packet short, agrees where it cuts within it.
    std::vector<bool> agreeAcross(std::span<const std::size_t> holes) const {
        std::vector<std::size_t> breaks;  // in order, as the runs are
        for (const Run& run : runs_)
            if (run.afterBreak) breaks.push_back(run.firstPage);
        std::vector<std::size_t> marks(holes.begin(), holes.end());
        marks.insert(marks.end(), breaks.begin(), breaks.end());
        marks.push_back(0);
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        const auto granuleAt = [&](std::size_t k) {
            return oggPageAt(b_, timeline_.pages[link_.firstPage + k].at).granule;
        };
        std::vector<bool> agree(holes.size(), false);
        bool known = false;       // the granules since the last break say something:
        std::int64_t before = 0;  // this
        std::size_t hole = 0, nextBreak = 0;
        for (std::size_t m = 0; m < marks.size(); ++m) {
            const std::size_t from = marks[m], to = m + 1 < marks.size() ? marks[m + 1] : pages_.size();
            for (; nextBreak < breaks.size() && breaks[nextBreak] < from; ++nextBreak) {
            }
            const bool isBreak = nextBreak < breaks.size() && breaks[nextBreak] == from;
            if (isBreak) known = false;
            std::vector<std::int64_t> values;
            bool holdsLast = false;
            for (std::size_t k = from; k < to; ++k) {
                if (pages_[k].lastEnd == VorbisTimeline::kNoLead) continue;
                if (k == lastAudioPage_) {
                    holdsLast = true;
                    continue;
                }
                if (const std::int64_t granule = granuleAt(k); granule >= 0)
                    if (const auto value = difference(granule, pages_[k].lastEnd)) values.push_back(*value);
            }
            const std::optional<std::int64_t> here = mostShared(values);
            for (; hole < holes.size() && holes[hole] < from; ++hole) {
            }
            if (hole < holes.size() && holes[hole] == from && !isBreak && known) {
                if (here) {
                    agree[hole] = *here == before;
                } else if (holdsLast) {
                    const std::int64_t granule = granuleAt(lastAudioPage_);
                    const std::optional<std::int64_t> at = difference(granule, before);
                    agree[hole] =
                        granule >= 0 && at && *at >= lastAudioStart_ && *at <= pages_[lastAudioPage_].lastEnd;
                }
            }
            if (here) {
                known = true;
                before = *here;
            }
        }
        return agree;
    }

  private:
    static constexpr std::size_t kNone = std::size_t(-1);
    struct PageCount {
        std::int64_t firstStart = VorbisTimeline::kNoLead;  // E of the first audio packet starting on it
        std::int64_t lastEnd = VorbisTimeline::kNoLead;     // E of that packet
        bool completesHeader = false, completesOther = false;
    };
    // The packets from the stream's start or from a break on, up to the next break.
    struct Run {
        std::size_t firstPage;  // of the stream's pages: where the run's first packet starts
        bool afterBreak;
        std::int64_t creditedPages;  // lost in the break before it
        std::int64_t gap = 0;        // the frames lost there
    };

    void walk(const HeaderPackets& headers, PacketCursor& cursor, const vorbis_info& info, bool& asWritten) {
        PacketCursor::Packet packet;
        std::int64_t e = 0;
        int previous = -1;  // the block size of the packet before, -1 where the next primes the decoder
        bool breakSince = false;
        std::size_t breakPage = 0;
        std::size_t framesPage = kNone;
        std::int64_t pageFrames = 0;
        const BlockSizes blockSizes(info);
        const int longBlock = vorbis_info_blocksize(const_cast<vorbis_info*>(&info), 1);
        std::size_t noAudioPackets = 0, noAudioBytes = 0;  // in a row, since the last audio packet
        std::size_t endPage = headers.lastPages[2] + 1;  // after the last page a packet of the stream ends on
        while (cursor.next(packet)) {
            PageCount& last = pages_[packet.lastPage - link_.firstPage];
            if (packet.afterBreak) {
                breakSince = true;
                breakPage = packet.breakPage;
            }
            const int blockSize = blockSizes.of(packet.bytes);
            if (blockSize < 0) {
                last.completesOther = true;
                asWritten = false;
                if (++noAudioPackets > kMostPacketsOfNoAudioInARow ||
                    (noAudioBytes += packet.bytes.size()) > kMostBytesOfNoAudioInARow) {
                    pages_.resize(endPage - link_.firstPage);  // the stream ends after its last audio
                    break;
                }
                continue;
            }
            noAudioPackets = noAudioBytes = 0;
            endPage = packet.lastPage + 1;
            if (runs_.empty() || breakSince) {
                const std::size_t from = breakSince ? breakPage : packet.firstPage;
                const StreamPages::Hole* hole =
                    breakSince ? kept_.holeBefore(from - link_.firstPage) : nullptr;
                runs_.push_back({from - link_.firstPage, breakSince, hole ? hole->lost() : 0});
                previous = -1;
                breakSince = false;
            }
            if (packet.bytes.size() == 1 && blockSize == longBlock)
                checkOneByteLongPacket(info, packet.bytes);
            lastAudioStart_ = e;
            if (previous >= 0) {
                const std::int64_t frames = (previous + blockSize) / 4;
                e += frames;
                // The frames of the packets that end on a page, the most of any page kept.
                pageFrames = packet.lastPage == framesPage ? pageFrames + frames : frames;
                framesPage = packet.lastPage;
                usualFrames_ = std::max(usualFrames_, pageFrames);
            }
            last.lastEnd = e;
            PageCount& start = pages_[packet.firstPage - link_.firstPage];
            if (start.firstStart == VorbisTimeline::kNoLead) start.firstStart = e;
            // The packet the library meets the stream's first granule position with.
            if (drop_.page == kNone && runs_.size() == 1 && !runs_[0].afterBreak && packet.endsPage) {
                const OggPage page = oggPageAt(b_, timeline_.pages[packet.lastPage].at);
                if (page.granule >= 0)
                    drop_ = {packet.lastPage, e, previous >= 0 ? (previous + blockSize) / 4 : 0, page.granule,
                             page.endsStream()};
            }
            previous = blockSize;
            lastAudioPage_ = packet.lastPage - link_.firstPage;
        }
        if (cursor.falseContinuations() > 0) asWritten = false;
    }

    // A packet of one byte in a long block has room for the window flags after the mode number only where
    // the set-up has few modes: the library's decoder refuses it otherwise, though its block size reads.
    // The decoder here starts afresh after it, where vorbisfile laps over it.
    void checkOneByteLongPacket(const vorbis_info& info, std::span<const std::uint8_t> packet) {
        if (checkedOneByte_) return;
        checkedOneByte_ = true;
        vorbis_dsp_state decoder;
        if (vorbis_synthesis_init(&decoder, const_cast<vorbis_info*>(&info)) != 0) {
            brokenSynthesis_ = true;
            return;
        }
        vorbis_block block;
        vorbis_block_init(&decoder, &block);
        std::uint8_t byte = packet[0];
        ogg_packet op{};
        op.packet = &byte;
        op.bytes = 1;
        op.granulepos = -1;
        brokenSynthesis_ = vorbis_synthesis(&block, &op) != 0;
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&decoder);
    }

    // The most frames a break can have lost: its pages, and the packets across its edges. A page lost can
    // have held more than any page kept: each is taken to hold up to twice the fullest.
    static std::int64_t lostMost(const Run& run, std::int64_t usual, int longBlock) {
        return run.creditedPages * 2 * usual + longBlock;
    }

    // What the granules of run `r`'s pages say of the count: each granule less the count where its page's
    // last packet ends (and `offset` and `shift`), those within [0, most] alone when `most` is given.
    std::vector<std::int64_t> granuleOffsets(std::size_t r, std::int64_t offset,
                                             std::optional<std::int64_t> most, std::int64_t shift = 0) const {
        const std::size_t from = runs_[r].firstPage;
        const std::size_t to = r + 1 < runs_.size() ? runs_[r + 1].firstPage : pages_.size();
        std::vector<std::int64_t> values;
        std::size_t audioPages = 0;
        for (std::size_t k = from; k < to; ++k) audioPages += pages_[k].lastEnd != VorbisTimeline::kNoLead;
        for (std::size_t k = from; k < to; ++k) {
            const PageCount& p = pages_[k];
            // The last page's granule can cut its last packet short: it tells the start only where no other
            // page does, and then only of frames past it (a stream cut from a longer one).
            if (p.lastEnd == VorbisTimeline::kNoLead || (k == lastAudioPage_ && audioPages > 1)) continue;
            const std::int64_t granule = oggPageAt(b_, timeline_.pages[link_.firstPage + k].at).granule;
            if (granule < 0) continue;
            const std::optional<std::int64_t> value = difference(granule, offset);
            const std::optional<std::int64_t> at =
                value ? difference(*value, p.lastEnd + shift) : std::nullopt;
            if (!at || (most && (*at < 0 || *at > *most)) || (k == lastAudioPage_ && *at < 0)) continue;
            values.push_back(*at);
        }
        return values;
    }

    std::span<const std::uint8_t> b_;
    const VorbisTimeline& timeline_;
    const VorbisTimeline::Link& link_;
    const StreamPages& kept_;
    std::vector<PageCount> pages_;
    std::vector<Run> runs_;
    std::size_t lastAudioPage_ = kNone;
    // Where the library drops the frames the stream's first granule position says are too many: the page,
    // E of the packet and its frames, the granule, and whether the page ends the stream.
    struct Drop {
        std::size_t page = kNone;
        std::int64_t end = 0, frames = 0, granule = 0;
        bool endsStream = false;
    } drop_;
    std::int64_t lastAudioStart_ = 0;  // E before the stream's last audio packet
    // The most frames the packets ending on one page give: the pages lost in a hole are taken to have held
    // no more each.
    std::int64_t usualFrames_ = 0;
    bool checkedOneByte_ = false, brokenSynthesis_ = false;
};

// Counts a stream whose headers read. The holes the sequence numbers alone tell of are first read across:
// where the granules after one agree with the count, nothing was lost there (a number raised, two exchanged)
// and the packets go on across it with no break; the others are holes, and the stream is counted again.
StreamCount countStream(std::span<const std::uint8_t> b, VorbisTimeline& timeline,
                        const VorbisTimeline::Link& link, StreamPages& kept, const HeaderPackets& headers,
                        PacketCursor& cursor, const vorbis_info& info) {
    const std::span<VorbisTimeline::Page> pages =
        std::span(timeline.pages).subspan(link.firstPage, link.endPage - link.firstPage);
    std::vector<StreamPages::Hole> across;
    std::erase_if(kept.holes, [&](const StreamPages::Hole& hole) {
        if (!hole.toldByNumbersAlone()) return false;
        across.push_back(hole);
        pages[hole.page].holeBefore = false;
        return true;
    });
    StreamCounter counter(b, timeline, link, kept);
    StreamCount count = counter.count(headers, cursor, info, pages);
    if (across.empty()) return count;
    std::vector<std::size_t> at;
    for (const StreamPages::Hole& hole : across) at.push_back(hole.page);
    const std::vector<bool> agree = counter.agreeAcross(at);
    if (std::all_of(agree.begin(), agree.end(), [](bool a) { return a; })) return count;
    for (std::size_t k = 0; k < across.size(); ++k) {
        if (agree[k]) continue;
        kept.holes.push_back(across[k]);
        pages[across[k].page].holeBefore = true;
    }
    std::sort(kept.holes.begin(), kept.holes.end(),
              [](const StreamPages::Hole& x, const StreamPages::Hole& y) { return x.page < y.page; });
    PacketCursor again(b, timeline.pages, link.firstPage, link.endPage);
    HeaderPackets unused;
    takeHeaderPackets(again, link.firstPage, unused);  // they were whole before: no hole lies among them
    StreamCounter recounter(b, timeline, link, kept);
    return recounter.count(headers, again, info, pages);
}

std::int64_t tagValue(const vorbis_comment& vc, std::string_view name) {
    for (int i = 0; i < vc.comments; ++i) {
        std::string_view c(vc.user_comments[i], std::size_t(std::max(0, vc.comment_lengths[i])));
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

}  // namespace

CountedMusic countMusic(std::span<const std::uint8_t> b, std::size_t pagesEnd,
                        const std::vector<DroppedBytes>& dropped) {
    CountedMusic music;
    const std::span<const std::uint8_t> pages = b.first(pagesEnd);
    // Where each stream starts, counted before any of them is read.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < pagesEnd;) {
        const OggPage page = oggPageAt(pages, at);
        if (beginsVorbisStream(pages, page)) {
            if (starts.size() == kMostMusicStreams) {
                music.refusal =
                    "more streams than a music has (" + std::to_string(kMostMusicStreams) + " at most)";
                return music;
            }
            starts.push_back(at);
        }
        at = page.end;
    }
    if (starts.empty()) {
        music.refusal = "no Vorbis stream";
        return music;
    }
    bool asWritten = starts.front() == 0;
    std::vector<std::uint32_t> serials;
    std::uint64_t setUpBytes = 0;
    int shortBlock = 0, longBlock = 0;
    bool first = true;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t limit = s + 1 < starts.size() ? starts[s + 1] : pagesEnd;
        VorbisTimeline::Link link{music.timeline.pages.size(), 0, 0, 0, 0, 0};
        StreamPages kept = keepStreamPages(pages, starts[s], limit, dropped, music.timeline.pages);
        link.endPage = music.timeline.pages.size();
        link.start = link.end = music.frames;
        serials.push_back(oggPageAt(pages, starts[s]).serial);

        PacketCursor cursor(pages, music.timeline.pages, link.firstPage, link.endPage);
        HeaderPackets headers;
        StreamCount count;
        if (takeHeaderPackets(cursor, link.firstPage, headers)) {
            setUpBytes += estimateSetUpBytes(headers.packets[0], headers.packets[2]);
            if (setUpBytes > mostMusicSetUpBytes()) {
                music.refusal = "set-ups larger than a music's (" + std::to_string(setUpBytes) + " bytes)";
                return music;
            }
            vorbis_info info;
            vorbis_comment comment;
            vorbis_info_init(&info);
            vorbis_comment_init(&comment);
            if (readHeaderPackets(headers, info, comment) && info.rate > 0 && decoderCanBeMade(info)) {
                count = countStream(pages, music.timeline, link, kept, headers, cursor, info);
                if (first) {
                    music.rate = int(std::min<long>(info.rate, kHighestSoundRate + 1));
                    music.tagLoopStart = tagValue(comment, "LOOPSTART=");
                    music.tagLoopLength = tagValue(comment, "LOOPLENGTH=");
                    shortBlock = count.shortBlock;
                    longBlock = count.longBlock;
                    first = false;
                } else if (count.shortBlock != shortBlock || count.longBlock != longBlock) {
                    // vorbisfile's seek into a stream laps by the long block of the stream it sought from
                    asWritten = false;
                }
            }
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
        }
        asWritten = asWritten && count.usable && count.asWritten;
        link.end = link.start + count.length;
        if (count.usable) link.endPage = link.firstPage + count.pages;
        link.dropPage = count.dropPage;
        link.dropFrames = count.dropFrames;
        for (std::size_t k = link.firstPage; k < link.endPage; ++k)
            if (music.timeline.pages[k].lead != VorbisTimeline::kNoLead)
                music.timeline.pages[k].lead += link.start;
        music.frames = link.end;
        music.timeline.links.push_back(link);
    }
    if (first) {
        music.refusal = "no stream whose headers read";
        return music;
    }
    if (music.rate > kHighestSoundRate) {
        music.refusal = "a sample rate no sound has";
        return music;
    }
    std::sort(serials.begin(), serials.end());
    if (std::adjacent_find(serials.begin(), serials.end()) != serials.end()) asWritten = false;
    music.asWritten = asWritten;
    return music;
}

}  // namespace kit::audio
