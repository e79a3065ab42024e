/*
 * Wraps the media writers so a test can turn samples into a complete WAV or OGG file in memory,
 * with float samples copied as they are, neither rescaled nor clipped.
 */
#include "audio/sound_files.h"

#include <cstring>

#include "media_writers.h"

namespace soundfiles {

std::vector<std::uint8_t> wav16(const std::vector<std::int16_t>& samples, int channels, int rate) {
    return mediawriters::wavPcm16(samples, channels, rate);
}

std::vector<std::uint8_t> wavFloat(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> data(samples.size() * 4);
    std::memcpy(data.data(), samples.data(), data.size());
    // Format tag 3 marks IEEE float samples in a WAV header.
    return mediawriters::wav(3, 1, rate, 32, data.data(), data.size());
}

std::vector<std::uint8_t> oggVorbis(const std::vector<float>& samples, int rate,
                                    const std::vector<std::string>& tags, int lacingPerPage) {
    mediawriters::VorbisSettings s;
    s.rate = rate;
    s.tags = tags;
    s.lacingPerPage = lacingPerPage;
    return mediawriters::oggVorbis(
        s, static_cast<long>(samples.size()), [&](float* out, long first, int count) {
            // The offset counts samples, and only the length is in bytes.
            std::memcpy(out, samples.data() + first, static_cast<std::size_t>(count) * sizeof(float));
        });
}

}  // namespace soundfiles
