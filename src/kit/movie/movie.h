// Movie images: a movie file (the stage backgrounds are WMV) decoded with FFmpeg's libraries into an RGBA
// picture that follows the movie's clock: play, pause, seek, and at the end either stop on the last frame or
// start over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit::movie {

// Whether FFmpeg's libraries have been loaded: not before the first movie is opened.
bool movieLibrariesLoaded();

// A movie in memory as FFmpeg reads it, through the two callbacks below (its AVIO read and seek). Each is
// safe with a null buffer or input: a read then reads nothing (AVERROR_EOF: FFmpeg takes no 0 from a read),
// a seek fails (-1).
struct MemoryInput {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};
int readMemoryInput(void* input, std::uint8_t* buf, int size);
std::int64_t seekMemoryInput(void* input, std::int64_t offset, int whence);

class Decoder {
  public:
    // Null when the bytes are not a movie FFmpeg can decode (or have no video stream).
    static std::unique_ptr<Decoder> open(std::vector<std::uint8_t> bytes);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int width() const;
    int height() const;
    int durationMs() const;  // 0 when the file does not say
    // Makes rgba() the frame shown at `ms` (the last frame starting at or before it). True when the picture
    // changed. Seeks back when `ms` lies before the current frame.
    bool showFrameAt(int ms);
    const std::vector<std::uint8_t>& rgba() const;  // width x height x 4, rows top to bottom
    int frameMs() const;                            // start of the frame in rgba(), -1 before the first
    // Whether the file was found damaged as it was read so far (its opening included): the decoder concealed
    // or skipped a damaged frame, or the libraries reported an error reading it (a mangled packet the demuxer
    // skipped). The picture is what the decoder made of it; nothing else changes.
    bool damaged() const;

  private:
    Decoder();
    struct State;
    std::unique_ptr<State> s_;
};

// The clock of a movie image. Times are the kit's millisecond clock.
class Player {
  public:
    // Without a decoder (a file that cannot be decoded) the clock still runs and there is no picture.
    // `onDamaged`, when given, is called once, the first time the decoder is found damaged
    // (Decoder::damaged): here already when its opening found it so, else at the update or seek that decoded
    // the damage.
    explicit Player(std::unique_ptr<Decoder> decoder, std::function<void()> onDamaged = {});

    // Play type 3 starts over at the end; any other stops on the last frame. Starting a playing movie
    // changes nothing (the game calls it every frame).
    void start(int playType, std::int64_t nowMs);
    void pause(std::int64_t nowMs);
    void seek(int ms, std::int64_t nowMs);
    int position(std::int64_t nowMs);  // milliseconds
    bool playing() const { return playing_; }
    // Brings the picture to the current position; true when it changed.
    bool update(std::int64_t nowMs);
    Decoder& decoder() { return *decoder_; }
    bool hasPicture() const { return decoder_ != nullptr; }

  private:
    void tellDamage();

    std::unique_ptr<Decoder> decoder_;
    std::function<void()> onDamaged_;
    bool damageTold_ = false;
    bool playing_ = false;
    bool looping_ = false;
    std::int64_t startedAt_ = 0;  // clock at the last start or seek while playing
    std::int64_t base_ = 0;       // position at startedAt_
};

}  // namespace kit::movie
