// Sample sources of the mixer: a decoded WAV in memory, or an OGG Vorbis stream decoded while it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kit::audio {

// What a sound file holds, shared by every play buffer of the sound.
struct SoundFile {
    enum class Kind { Pcm, Vorbis };
    Kind kind = Kind::Pcm;
    int rate = kDefaultRate;
    std::int64_t frames = 0;          // length in frames
    std::vector<float> pcm;           // Kind::Pcm: interleaved stereo
    std::vector<std::uint8_t> bytes;  // Kind::Vorbis: the whole file
    std::int64_t tagLoopStart = -1;   // "LOOPSTART=" in frames, -1 when absent
    std::int64_t tagLoopLength = -1;  // "LOOPLENGTH=" in frames
    // Kind::Vorbis not as an encoder writes it (in any of its streams a page missing, given twice or out of
    // place, a granule or flag that lies, or streams vorbisfile cannot tell apart), for a Stream to find its
    // way through its pages by itself: where its pages end in `bytes`, its streams one after another on the
    // file's timeline, and the pages after each stream's header packets. 0 and empty for music as an encoder
    // writes it, of one stream or several, sought by vorbisfile.
    std::size_t landingPagesEnd = 0;
    struct Link {
        std::size_t begin;        // where the stream's first page starts in `bytes`
        std::size_t at;           // the page a decoder lands on to give the stream's first frame
        std::int64_t start, end;  // its frames on the file's timeline
        // Where vorbisfile's timeline puts its first frame: a frame vorbisfile tells of as t in the stream
        // lies at start + t - vorbisStart on the file's.
        std::int64_t vorbisStart;
    };
    std::vector<Link> links;
    struct AudioPage {
        std::size_t at;  // where the page starts in `bytes`
        // The frame on the file's timeline its last whole packet ends at, where its granule can say; else -1.
        // Those given only grow along the file.
        std::int64_t mark;
        std::size_t link;  // the stream it belongs to
        // A packet starts on it: a decoder landed there has a whole packet to start from.
        bool startsPacket;
    };
    std::vector<AudioPage> audioPages;
    std::vector<std::size_t> markedPages;  // the audio pages with a mark, in order

    static constexpr int kDefaultRate = 44100;
};

// Reads a RIFF WAV (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; any channel count, the first two
// kept) or an OGG Vorbis file. Null when the bytes are neither or are damaged. An OGG file keeps its Ogg data
// only, as keepOggPages leaves it. When `decoderReads` is given, the bytes the decoder's reads took while
// opening the file are added to it.
std::shared_ptr<const SoundFile> readSoundFile(std::vector<std::uint8_t> bytes,
                                               std::uint64_t* decoderReads = nullptr);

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

// A Vorbis file in memory as vorbisfile reads it, through the three callbacks below (fread, fseek and ftell
// in form). Each is safe with a null buffer or reader: it reads nothing (0), or fails (-1).
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t at = 0;
    std::uint64_t bytesRead = 0;  // what the reads have copied out, all told
};
std::size_t memRead(void* dst, std::size_t size, std::size_t count, void* reader);
int memSeek(void* reader, std::int64_t offset, int whence);
long memTell(void* reader);

// A reading position in a sound file: stereo frames at the file's own rate.
class Stream {
  public:
    explicit Stream(std::shared_ptr<const SoundFile> file);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Next frame; false at the end of the file. A Vorbis file's frame k is the one at sample position k of
    // its timeline, also past pages missing (their frames silent) or given twice (played once).
    bool next(float& left, float& right);
    void seek(std::int64_t frame);
    std::int64_t position() const { return position_; }
    // The bytes the decoder's reads have taken from the file, from the stream's opening on.
    std::uint64_t decoderReads() const;

  private:
    bool refill();
    bool pastHole(std::int64_t readFrom);
    bool land(std::size_t from, std::int64_t frame, bool seeking);
    std::int64_t landOn(std::size_t page);
    bool holdLastPage(std::size_t pageEnd);
    bool nextStream();
    std::size_t linkAt(std::int64_t readTo) const;

    std::shared_ptr<const SoundFile> file_;
    std::int64_t position_ = 0;
    // Vorbis decoding state and a chunk of decoded frames.
    struct Vorbis;
    std::unique_ptr<Vorbis> vorbis_;
    std::vector<float> chunk_;
    std::size_t chunkAt_ = 0;
    // How far the decoder's next frame lies past position_ once the chunk is given: silence to give before
    // it, or when below 0 frames already given to pass over. Nonzero only past a hole, a seek that landed
    // on a page, or where a damaged music's next stream starts.
    std::int64_t gap_ = 0;
    std::vector<float> held_;  // frames read already, to give after the gap
    std::size_t link_ = 0;     // the stream (of file_->links) the decoder's frames come from
};

}  // namespace kit::audio
