// A reading position in a sound file, and the two ways a Vorbis music is decoded: by vorbisfile for music as
// an encoder writes it, or packet by packet along the music's counted timeline for any other.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <optional>

#include "kit/audio/sources.h"

namespace kit::audio {
namespace {

constexpr long kChunkFrames = 1024;
const ov_callbacks kMemoryCallbacks = {memRead, memSeek, nullptr, memTell};

// Appends the frames [from, to) of a decoder's output, one array a channel, as stereo: the first two
// channels, or one on both sides.
void appendStereo(std::vector<float>& out, float** pcm, int channels, long from, long to) {
    const std::size_t at = out.size();
    out.resize(at + std::size_t(to - from) * 2);
    for (long i = from; i < to; ++i) {
        out[at + std::size_t(i - from) * 2] = pcm[0][i];
        out[at + std::size_t(i - from) * 2 + 1] = channels > 1 ? pcm[1][i] : pcm[0][i];
    }
}

}  // namespace

struct Stream::EncoderWritten {
    MemoryReader reader;
    OggVorbis_File vf;
    bool open = false;
    ~EncoderWritten() {
        if (open) ov_clear(&vf);
    }
};

// Decodes a music packet by packet along its counted timeline. A packet's frames are placed where the count
// puts them: decoded after the packet before it, or silent where that packet was lost (a hole), or was no
// packet the decoder could take. A seek starts the decoder at the last page whose lead lies at or before the
// frame, and decoding from any page gives the frames decoding from the start gives: a packet decoded after a
// fresh start primes the decoder, and each one after it gives the frames between its centre and the one
// before, which depend on those two packets alone. So a seek decodes about a page before its frame, whatever
// the granules say.
class Stream::Counted {
  public:
    // The decoder is made for the first stream at once, outside the mixer's callback.
    explicit Counted(const SoundFile& file) : file_(file), timeline_(file.timeline) {
        if (file.frames > 0) enterLink(linkAt(0));
    }
    ~Counted() { clearDecoder(); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    // Makes frame `frame` (within the music) the next to be given.
    void seek(std::int64_t frame) {
        const std::size_t link = linkAt(frame);
        if (link != link_ || !ready_) enterLink(link);
        decoded_.clear();
        decodedAt_ = kNothing;
        if (!ready_) return;
        const VorbisTimeline::Link& l = timeline_.links[link];
        const auto pages = timeline_.pages.begin();
        const auto after =
            std::partition_point(pages + long(l.firstPage), pages + long(l.endPage),
                                 [&](const VorbisTimeline::Page& p) { return p.lead <= frame; });
        const std::size_t page =
            after == pages + long(l.firstPage) ? l.firstPage : std::size_t(after - pages) - 1;
        cursor_->startAt(page);
        restartAt(page);
    }

    // The frames from `position` on, as many as come in one piece; false at the end of the music.
    bool refill(std::int64_t position, std::vector<float>& chunk) {
        chunk.clear();
        const std::vector<VorbisTimeline::Link>& links = timeline_.links;
        for (;;) {
            if (position >= file_.frames) return false;
            if (link_ == kNoLink || position >= links[link_].end || position < links[link_].start) {
                enterLink(linkAt(position));
                decoded_.clear();
                decodedAt_ = ready_ ? kNothing : links[link_].end;
            }
            const std::int64_t linkEnd = links[link_].end;
            const std::int64_t decoded = std::int64_t(decoded_.size() / 2);
            if (decodedAt_ != kNothing && position < decodedAt_) {
                const std::int64_t to = std::min({decodedAt_, linkEnd, position + kChunkFrames});
                chunk.assign(std::size_t(to - position) * 2, 0.0f);
                return true;
            }
            if (decodedAt_ != kNothing && position < decodedAt_ + decoded) {
                const std::int64_t to = std::min(decodedAt_ + decoded, linkEnd);
                chunk.assign(decoded_.begin() + (position - decodedAt_) * 2,
                             decoded_.begin() + (to - decodedAt_) * 2);
                return true;
            }
            if (!ready_ || !decodeNext()) {
                decoded_.clear();
                decodedAt_ = linkEnd;  // what is left of the stream is silent
            }
        }
    }

    std::uint64_t bytesRead() const { return bytesRead_ + (cursor_ ? cursor_->bytesRead() : 0); }

  private:
    static constexpr std::size_t kNoLink = std::size_t(-1);
    static constexpr std::int64_t kNothing = std::numeric_limits<std::int64_t>::min();

    // The stream whose frames `frame` is among.
    std::size_t linkAt(std::int64_t frame) const {
        const std::vector<VorbisTimeline::Link>& links = timeline_.links;
        const auto after = std::partition_point(
            links.begin(), links.end(), [&](const VorbisTimeline::Link& l) { return l.end <= frame; });
        return after == links.end() ? links.size() - 1 : std::size_t(after - links.begin());
    }

    // A decoder for stream `link`, set up from its headers, read on from after them.
    void enterLink(std::size_t link) {
        clearDecoder();
        if (cursor_) bytesRead_ += cursor_->bytesRead();
        const VorbisTimeline::Link& l = timeline_.links[link];
        cursor_.emplace(file_.bytes, timeline_.pages, l.firstPage, l.endPage);
        link_ = link;
        HeaderPackets headers;
        if (!takeHeaderPackets(*cursor_, l.firstPage, headers)) return;
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        setUp_ = true;
        if (!readHeaderPackets(headers, info_, comment_) || vorbis_synthesis_init(&dsp_, &info_) != 0) return;
        vorbis_block_init(&dsp_, &block_);
        blockSizes_.emplace(info_);
        ready_ = true;
        used_ = false;
        restartAt(l.firstPage);
    }

    void clearDecoder() {
        if (ready_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        if (setUp_) {
            vorbis_comment_clear(&comment_);
            vorbis_info_clear(&info_);
        }
        ready_ = setUp_ = false;
    }

    // The next audio packet the decoder takes starts afresh, where page `page`'s lead says.
    void restartAt(std::size_t page) {
        leadPage_ = page;
        fresh_ = true;
    }

    // Hands a packet to the decoder; false where it does not take it.
    bool decode(std::span<const std::uint8_t> bytes) {
        ogg_packet packet{};
        packet.packet = const_cast<unsigned char*>(bytes.data());
        packet.bytes = long(bytes.size());
        packet.granulepos = -1;
        packet.packetno = packetNumber_++;
        used_ = true;
        return vorbis_synthesis(&block_, &packet) == 0 && vorbis_synthesis_blockin(&dsp_, &block_) == 0;
    }

    // Decodes the next audio packet: its frames into decoded_ at decodedAt_, or none (decodedAt_ where they
    // end, silence before it). False after the stream's last packet.
    bool decodeNext() {
        PacketCursor::Packet packet;
        while (cursor_->next(packet)) {
            if (packet.afterBreak) restartAt(packet.breakPage);
            const int blockSize = blockSizes_->of(packet.bytes);
            if (blockSize < 0) continue;  // no audio: passed over, as the count passes over it
            decoded_.clear();
            if (fresh_) {
                fresh_ = false;
                if (used_) vorbis_synthesis_restart(&dsp_);
                const std::int64_t lead = timeline_.pages[leadPage_].lead;
                if (lead != VorbisTimeline::kNoLead) end_ = lead;
                primed_ = decode(packet.bytes);
                dropOutput();
            } else {
                const std::int64_t from = end_;
                const std::int64_t frames = (previous_ + blockSize) / 4;
                // The frames the library drops at the stream's first granule position (VorbisTimeline::Link).
                const VorbisTimeline::Link& link = timeline_.links[link_];
                const std::int64_t dropped =
                    link.dropFrames > 0 && packet.lastPage == link.dropPage && packet.endsPage
                        ? link.dropFrames
                        : 0;
                end_ += frames - dropped;
                if (!primed_) {
                    primed_ = decode(packet.bytes);
                    dropOutput();
                } else if (!decode(packet.bytes)) {
                    // A packet the decoder refuses: the one after it primes a fresh start.
                    vorbis_synthesis_restart(&dsp_);
                    primed_ = false;
                } else {
                    float** pcm = nullptr;
                    const int given = vorbis_synthesis_pcmout(&dsp_, &pcm);
                    const long taken = long(std::clamp<std::int64_t>(given - dropped, 0, frames - dropped));
                    appendStereo(decoded_, pcm, info_.channels, long(dropped), long(dropped) + taken);
                    decoded_.resize(std::size_t(frames - dropped) * 2, 0.0f);
                    vorbis_synthesis_read(&dsp_, given);
                    decodedAt_ = from;
                    previous_ = blockSize;
                    return true;
                }
            }
            previous_ = blockSize;
            decodedAt_ = end_;
            return true;
        }
        return false;
    }

    void dropOutput() {
        float** pcm = nullptr;
        const int given = vorbis_synthesis_pcmout(&dsp_, &pcm);
        if (given > 0) vorbis_synthesis_read(&dsp_, given);
    }

    const SoundFile& file_;
    const VorbisTimeline& timeline_;
    std::size_t link_ = kNoLink;
    std::optional<PacketCursor> cursor_;
    std::optional<BlockSizes> blockSizes_;  // the stream's, once its headers read
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    bool setUp_ = false, ready_ = false, used_ = false;
    ogg_int64_t packetNumber_ = 0;
    bool fresh_ = true;           // the next audio packet starts the decoder afresh
    std::size_t leadPage_ = 0;    // where that packet's place is read
    bool primed_ = false;         // the decoder took the packet before
    int previous_ = 0;            // that packet's block size
    std::int64_t end_ = 0;        // where its frames end on the file's timeline
    std::vector<float> decoded_;  // stereo frames from decodedAt_ on
    std::int64_t decodedAt_ = kNothing;
    std::uint64_t bytesRead_ = 0;  // by the cursors of streams left
};

Stream::Stream(std::shared_ptr<const SoundFile> file) : file_(std::move(file)) {
    if (file_->kind != SoundFile::Kind::Vorbis) return;
    if (!file_->timeline.links.empty()) {
        counted_ = std::make_unique<Counted>(*file_);
        return;
    }
    encoderWritten_ = std::make_unique<EncoderWritten>();
    EncoderWritten& e = *encoderWritten_;
    e.reader.bytes = &file_->bytes;
    e.open = ov_open_callbacks(&e.reader, &e.vf, nullptr, 0, kMemoryCallbacks) == 0;
    // vorbisfile, opening a file of several streams, can leave its decoder set for the last one it looked at:
    // read from there, it passes over the first stream (one of a single audio page) and starts with the
    // second. The decoder starts at the first page, a stream's start.
    if (e.open && e.vf.links > 1) ov_raw_seek(&e.vf, 0);
}

Stream::~Stream() = default;

std::uint64_t Stream::decoderReads() const {
    if (counted_) return counted_->bytesRead();
    return encoderWritten_ ? encoderWritten_->reader.bytesRead : 0;
}

bool Stream::refill() {
    chunk_.clear();
    chunkAt_ = 0;
    if (counted_) return counted_->refill(position_, chunk_);
    if (!encoderWritten_ || !encoderWritten_->open) return false;
    OggVorbis_File& vf = encoderWritten_->vf;
    // Music as an encoder writes it has no holes; a few in a row are passed over, more end it.
    for (int holes = 0; holes < 8;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, int(kChunkFrames), &section);
        if (n == OV_HOLE) {
            ++holes;
            continue;
        }
        if (n <= 0) return false;
        const vorbis_info* info = ov_info(&vf, section);
        appendStereo(chunk_, pcm, info ? info->channels : 1, 0, n);
        return true;
    }
    return false;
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
    chunk_.clear();
    chunkAt_ = 0;
    if (counted_ && frame < file_->frames) counted_->seek(frame);
    if (encoderWritten_ && encoderWritten_->open) ov_pcm_seek(&encoderWritten_->vf, frame);
}

}  // namespace kit::audio
