// libFuzzer target: the sound-file reader (RIFF WAV of every sample format, and OGG Vorbis), and a stream
// over what it read: played from the start, sought and played again.
#include <cmath>
#include <cstdint>
#include <vector>

#include "asan_options.h"
#include "kit/audio/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = kit::audio::readSoundFile(std::vector<std::uint8_t>(data, data + size));
    if (!file) return 0;
    if (file->frames < 0 || file->rate <= 0) __builtin_trap();
    kit::audio::Stream s(file);
    // WAV samples are read as -1..1; Vorbis output is the decoder's own and is not judged here.
    const bool pcm = file->kind == kit::audio::SoundFile::Kind::Pcm;
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 20000 && s.next(l, r); ++i)
        if (pcm && !(std::fabs(l) <= 1.0f && std::fabs(r) <= 1.0f)) __builtin_trap();
    s.seek(file->frames / 2);
    for (int i = 0; i < 1000 && s.next(l, r); ++i) {
    }
    s.seek(file->frames + 10);
    s.next(l, r);
    return 0;
}
