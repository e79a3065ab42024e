// Small sound files made in memory for the mixer tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundfiles {

// A 16-bit PCM WAV; `samples` are interleaved, one value per channel per frame.
std::vector<std::uint8_t> wav16(const std::vector<std::int16_t>& samples, int channels, int rate);
// A mono 32-bit float WAV.
std::vector<std::uint8_t> wavFloat(const std::vector<float>& samples, int rate);
// A mono OGG Vorbis file of `samples` with the given comment tags ("LOOPSTART=4410" ...); with
// `lacingPerPage` above 0 its audio pages hold that many lacing values each, packets spanning pages.
std::vector<std::uint8_t> oggVorbis(const std::vector<float>& samples, int rate,
                                    const std::vector<std::string>& tags, int lacingPerPage = 0);

}  // namespace soundfiles
