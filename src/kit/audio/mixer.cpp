#include "kit/audio/mixer.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/audio/sources.h"

namespace kit::audio {

int centibelsFromVolume(int volume) {
    if (volume <= 0) return kSilenceCentibels;
    int cb = int(std::trunc(5000.0 * std::log10(double(volume) / 255.0)));
    return std::clamp(cb, kSilenceCentibels, 0);  // no gain above full volume
}

float gainFromCentibels(int centibels) {
    if (centibels <= kSilenceCentibels) return 0.0f;
    if (centibels >= 0) return 1.0f;
    return float(std::pow(10.0, double(centibels) / 2000.0));
}

namespace {

// One play buffer: its own reading position, resampled to the output rate by linear interpolation.
struct Voice {
    std::unique_ptr<Stream> stream;
    bool playing = false;
    bool looping = false;
    bool primed = false;  // a and b hold the frames around the read position
    bool ended = false;   // reached the end of a one-shot play
    float a[2] = {0, 0}, b[2] = {0, 0};
    double frac = 0.0;
    std::uint64_t serial = 0;  // when it was started, to find the oldest buffer
};

}  // namespace

class Sound {
  public:
    Sound(std::shared_ptr<const SoundFile> file, int buffers) : file_(std::move(file)) {
        voices_.resize(std::size_t(std::clamp(buffers, 1, 16)));
        for (auto& v : voices_) v.stream = std::make_unique<Stream>(file_);
        step_ = double(file_->rate) / double(kOutputRate);
    }

    const SoundFile& file() const { return *file_; }

    void play(int playType, bool fromStart, std::uint64_t serial) {
        bool loop = playType == kPlayLoop;
        if (!fromStart) {
            for (auto& v : voices_)
                if (v.playing) {
                    v.looping = loop;
                    return;  // already playing: keep going
                }
            Voice& v = voices_[last_];
            if (v.ended) rewind(v);
            v.playing = true;
            v.looping = loop;
            return;
        }
        std::size_t pick = voices_.size();
        for (std::size_t i = 0; i < voices_.size() && pick == voices_.size(); ++i)
            if (!voices_[i].playing) pick = i;
        if (pick == voices_.size()) {  // every buffer busy: the oldest starts again
            pick = 0;
            for (std::size_t i = 1; i < voices_.size(); ++i)
                if (voices_[i].serial < voices_[pick].serial) pick = i;
        }
        Voice& v = voices_[pick];
        rewind(v);
        v.playing = true;
        v.looping = loop;
        v.serial = serial;
        last_ = pick;
    }

    void halt() {
        for (auto& v : voices_) v.playing = false;
    }
    bool playing() const {
        return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; });
    }
    int positionMs() const {
        const Voice& v = voices_[last_];
        // The frame under the read position is the one before the stream's cursor once primed.
        std::int64_t frame = v.stream->position() - (v.primed ? 2 : 0);
        return int(std::max<std::int64_t>(0, frame) * 1000 / file_->rate);
    }

    void setGain(float g) { gain_ = g; }
    void setLoopBackMs(int ms) { loopBack_ = std::int64_t(std::max(ms, 0)) * file_->rate / 1000; }

    void mixInto(float* out, int frames) {
        for (auto& v : voices_) {
            if (!v.playing) continue;
            for (int i = 0; i < frames && v.playing; ++i) {
                if (!v.primed) {
                    if (!pull(v, v.a) || !pull(v, v.b)) v.b[0] = v.b[1] = 0.0f;
                    v.primed = true;
                    if (!v.playing) break;
                }
                float t = float(v.frac);
                out[i * 2] += (v.a[0] + (v.b[0] - v.a[0]) * t) * gain_;
                out[i * 2 + 1] += (v.a[1] + (v.b[1] - v.a[1]) * t) * gain_;
                v.frac += step_;
                while (v.frac >= 1.0 && v.playing) {
                    v.frac -= 1.0;
                    v.a[0] = v.b[0];
                    v.a[1] = v.b[1];
                    if (!pull(v, v.b)) {
                        // The last frame has been heard: a one-shot play ends here.
                        if (v.ended) v.playing = false;
                        v.b[0] = v.b[1] = 0.0f;
                        v.ended = true;
                    }
                }
            }
        }
    }

  private:
    void rewind(Voice& v) {
        v.stream->seek(0);
        v.primed = false;
        v.ended = false;
        v.frac = 0.0;
    }

    // Where a looped play turns back: the end of the tagged loop, else the end of the file.
    std::int64_t loopEnd() const {
        const SoundFile& f = *file_;
        if (f.tagLoopStart >= 0 && f.tagLoopLength > 0 && f.tagLoopStart + f.tagLoopLength <= f.frames)
            return f.tagLoopStart + f.tagLoopLength;
        return f.frames;
    }
    std::int64_t loopBack() const {
        if (loopBack_ >= 0) return loopBack_;
        return file_->tagLoopStart >= 0 ? file_->tagLoopStart : 0;
    }

    // Next source frame of a voice, turning back at the loop end when it loops.
    bool pull(Voice& v, float* f) {
        if (v.looping && v.stream->position() >= loopEnd()) {
            std::int64_t back = loopBack();
            v.stream->seek(back < loopEnd() ? back : 0);
        }
        if (v.stream->next(f[0], f[1])) return true;
        if (v.looping && file_->frames > 0) {
            std::int64_t back = loopBack();
            v.stream->seek(back < file_->frames ? back : 0);
            if (v.stream->next(f[0], f[1])) return true;
        }
        if (!v.primed) v.playing = false;  // nothing to play at all
        return false;
    }

    std::shared_ptr<const SoundFile> file_;
    std::vector<Voice> voices_;
    std::size_t last_ = 0;
    double step_ = 1.0;
    float gain_ = 1.0f;
    std::int64_t loopBack_ = -1;
};

Mixer::Mixer() = default;

Mixer::~Mixer() {
    closeDevice();
}

namespace {
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints every failed probe of a device on stderr; SDL tries several before it gives up. Its
// error handler is set once, before SDL loads the library (the same copy is shared), so a machine without a
// sound device gets only the game's own line.
void quietenAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;  // no ALSA: nothing to quieten (the library stays loaded for SDL otherwise)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        set(&quietAlsaError);
}
}  // namespace

bool Mixer::openDevice() {
    if (device_) return true;
    quietenAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
            return false;
        }
        ownsAudioSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to whatever the device takes
    if (!device_) {
        std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Mixer::closeDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
}

void Mixer::deviceCallback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<Mixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

int Mixer::load(std::vector<std::uint8_t> bytes, int buffers) {
    auto file = readSoundFile(std::move(bytes));
    if (!file) return -1;
    auto sound = std::make_unique<Sound>(std::move(file), buffers);
    std::lock_guard<std::mutex> g(lock_);
    int id = nextId_++;
    sounds_.emplace(id, std::move(sound));
    return id;
}

int Mixer::release(int id) {
    std::unique_ptr<Sound> gone;  // freed outside the lock
    std::lock_guard<std::mutex> g(lock_);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return -1;
    gone = std::move(it->second);
    sounds_.erase(it);
    return 0;
}

#define VELMORA_WITH_SOUND(id, ret)         \
    std::lock_guard<std::mutex> g(lock_);   \
    auto found = sounds_.find(id);          \
    if (found == sounds_.end()) return ret; \
    Sound& s = *found->second

int Mixer::play(int id, int playType, bool fromStart) {
    VELMORA_WITH_SOUND(id, -1);
    s.play(playType, fromStart, ++playSerial_);
    return 0;
}

int Mixer::halt(int id) {
    VELMORA_WITH_SOUND(id, -1);
    s.halt();
    return 0;
}

int Mixer::setVolumeCentibels(int id, int centibels) {
    VELMORA_WITH_SOUND(id, -1);
    s.setGain(gainFromCentibels(centibels));
    return 0;
}

int Mixer::setLoopBackMs(int id, int ms) {
    VELMORA_WITH_SOUND(id, -1);
    s.setLoopBackMs(ms);
    return 0;
}

int Mixer::isPlaying(int id) {
    VELMORA_WITH_SOUND(id, -1);
    return s.playing() ? 1 : 0;
}

int Mixer::positionMs(int id) {
    VELMORA_WITH_SOUND(id, -1);
    return s.positionMs();
}

std::int64_t Mixer::tagLoopStart(int id) {
    VELMORA_WITH_SOUND(id, -1);
    return s.file().tagLoopStart;
}

std::int64_t Mixer::tagLoopLength(int id) {
    VELMORA_WITH_SOUND(id, -1);
    return s.file().tagLoopLength;
}

int Mixer::sampleRate(int id) {
    VELMORA_WITH_SOUND(id, -1);
    return s.file().rate;
}

#undef VELMORA_WITH_SOUND

void Mixer::setPaused(bool paused) {
    std::lock_guard<std::mutex> g(lock_);
    paused_ = paused;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + std::size_t(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> g(lock_);
    if (paused_) return;
    for (auto& [id, sound] : sounds_) sound->mixInto(out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kit::audio
