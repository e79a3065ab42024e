// Sound and movie files made in memory: RIFF WAV, Ogg Vorbis and WMV in an ASF container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mediawriters {

// A RIFF WAV with a plain fmt chunk; format 1 is integer PCM, 3 is IEEE float.
std::vector<std::uint8_t> wav(int format, int channels, int rate, int bits, const std::uint8_t* data,
                              std::size_t size);
// 16-bit PCM; `samples` are interleaved, one value per channel per frame.
std::vector<std::uint8_t> wavPcm16(const std::vector<std::int16_t>& samples, int channels, int rate);

struct VorbisSettings {
    int rate = 44100;
    int channels = 1;  // oggVorbisChannels only: oggVorbis writes one
    float quality = 0.4f;
    int streamSerial = 12345;
    int chunk = 1024;               // samples handed to the encoder at a time
    std::vector<std::string> tags;  // comment tags such as "LOOPSTART=4410"
    // Above 0: each audio page holds this many lacing values (255 bytes each at most), so packets span pages
    // and many pages end no packet (granule -1), as some encoders page a stream. 0: libogg's own paging.
    int lacingPerPage = 0;
};
// A mono Ogg Vorbis file of `total` samples; fill(out, first, count) writes samples first .. first+count-1.
// Empty when the encoder refuses the settings.
std::vector<std::uint8_t> oggVorbis(const VorbisSettings& s, long total,
                                    const std::function<void(float* out, long first, int count)>& fill);
// The same of `s.channels` channels: fill(channel, out, first, count) writes that channel's samples. Files
// made with different serials, laid one after another, are a chain of streams, as two encoder outputs joined.
std::vector<std::uint8_t> oggVorbisChannels(
    const VorbisSettings& s, long total,
    const std::function<void(int channel, float* out, long first, int count)>& fill);

struct WmvSettings {
    int width = 64, height = 48, fps = 10, frames = 20;
    int gopSize = 10;
    int bitRate = 300000;
};
// A WMV2 movie; paint(i, rgba) fills frame i as width x height RGBA pixels. Made in memory, never through a
// file. Empty when FFmpeg has no WMV encoder or refuses the settings.
std::vector<std::uint8_t> wmv(const WmvSettings& s,
                              const std::function<void(int frame, std::uint8_t* rgba)>& paint);

}  // namespace mediawriters
