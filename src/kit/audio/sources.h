// Sample sources of the mixer: a decoded WAV in memory, or an OGG Vorbis stream decoded while it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kit/audio/vorbis_timeline.h"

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
    // place, a granule or flag that lies, a packet that is no audio, streams of other block sizes or serials
    // vorbisfile cannot tell apart): where each of its frames lies, counted from its packets, for a Stream to
    // decode it by itself. Empty for music as an encoder writes it, of one stream or several, decoded and
    // sought by vorbisfile.
    VorbisTimeline timeline;

    static constexpr int kDefaultRate = 44100;
};

// Reads a RIFF WAV (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; any channel count, the first two
// kept) or an OGG Vorbis file. Null when the bytes are neither or are damaged. An OGG file keeps its Ogg data
// only, as keepOggPages leaves it. When `decoderReads` is given, the bytes the decoder's reads took while
// opening the file are added to it.
std::shared_ptr<const SoundFile> readSoundFile(std::vector<std::uint8_t> bytes,
                                               std::uint64_t* decoderReads = nullptr);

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
    // its timeline, also past pages missing (their frames silent) or given twice (played once): after a seek
    // to k, the frames are those decoding from the start gives from k on.
    bool next(float& left, float& right);
    void seek(std::int64_t frame);
    std::int64_t position() const { return position_; }
    // The bytes the decoder's reads have taken from the file, from the stream's opening on.
    std::uint64_t decoderReads() const;

  private:
    bool refill();

    std::shared_ptr<const SoundFile> file_;
    std::int64_t position_ = 0;
    // A Vorbis file's decoder: vorbisfile's, or the one that follows the file's counted timeline.
    struct EncoderWritten;
    class Counted;
    std::unique_ptr<EncoderWritten> encoderWritten_;
    std::unique_ptr<Counted> counted_;
    std::vector<float> chunk_;  // decoded frames from the one before position_ on, stereo
    std::size_t chunkAt_ = 0;
};

}  // namespace kit::audio
