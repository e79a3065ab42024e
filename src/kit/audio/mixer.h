// The kit's own sound mixer: WAV effects and OGG Vorbis music mixed in software and fed to SDL2 audio.
// It works without a sound device (the game then runs silent) and tests pull its samples directly.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kit::audio {

constexpr int kOutputRate = 44100;  // stereo float frames per second
constexpr int kSilenceCentibels = -10000;

// Attenuation of a 0..255 option volume in hundredths of a decibel: trunc(5000 * log10(v / 255)),
// -10000 (silence) for v <= 0, never below -10000 nor above 0 (255 -> 0, 128 -> -1496, 64 -> -3001).
int centibelsFromVolume(int volume);
// Linear gain of an attenuation in hundredths of a decibel; -10000 and below is exact silence.
float gainFromCentibels(int centibels);

// A sound's play types: 1 plays once in the background, 3 loops.
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;

class Sound;

class Mixer {
  public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default SDL audio device and starts feeding it. False (and silence) when there is none.
    bool openDevice();
    void closeDevice();
    bool hasDevice() const { return device_ != 0; }

    // Decodes the header of a WAV or OGG Vorbis file held in `bytes` and keeps it as a sound with
    // `buffers` play buffers (overlapping plays). Returns a sound id > 0, or -1 when the bytes are not a
    // sound this mixer reads.
    int load(std::vector<std::uint8_t> bytes, int buffers);
    // Each of these returns 0, or -1 for an unknown or released id (and then does nothing).
    int release(int id);
    // Play type 3 loops, anything else plays once. Without `fromStart` a sound that is playing keeps
    // playing and a halted one resumes where it stopped (a fresh one starts at 0); with it a free buffer,
    // or the one started longest ago, starts from the beginning.
    int play(int id, int playType, bool fromStart);
    int halt(int id);  // stops every buffer and keeps the positions
    int setVolumeCentibels(int id, int centibels);
    int setLoopBackMs(int id, int ms);  // where a looped play jumps back to
    int isPlaying(int id);              // 1 playing, 0 silent, -1 unknown id
    // Position of the buffer started last, in milliseconds (-1 for an unknown id).
    int positionMs(int id);
    // Loop points read from the file's "LOOPSTART=" and "LOOPLENGTH=" tags, in frames; -1 when absent.
    std::int64_t tagLoopStart(int id);
    std::int64_t tagLoopLength(int id);
    int sampleRate(int id);

    // Freezes or continues every sound at once (the window losing focus); halted flags stay as they are.
    void setPaused(bool paused);

    // Mixes `frames` stereo frames (interleaved left, right) into `out`. This is what the device pulls;
    // tests call it directly.
    void mix(float* out, int frames);

  private:
    static void deviceCallback(void* self, std::uint8_t* stream, int bytes);

    std::mutex lock_;
    std::unordered_map<int, std::unique_ptr<Sound>> sounds_;
    int nextId_ = 1;
    std::uint64_t playSerial_ = 0;
    bool paused_ = false;
    std::uint32_t device_ = 0;
    bool ownsAudioSubsystem_ = false;
};

}  // namespace kit::audio
