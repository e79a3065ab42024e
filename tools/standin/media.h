// Writers of the stand-in media files: PNG pictures, WAV tones, OGG Vorbis music with loop tags, WMV movies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// An RGBA picture (0xAARRGGBB per pixel, top row first).
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    Picture(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, 0u) {}
    void fill(int x, int y, int cw, int ch, std::uint32_t argb);
    void frame(int x, int y, int cw, int ch, std::uint32_t argb);
    // Writes text in the 5 x 7 font inside the rectangle, as large as fits (at least 1), clipped to it.
    void text(int x, int y, int cw, int ch, const std::string& s, std::uint32_t argb);
};

// A distinct, fully opaque colour for a key, and a readable ink on it.
std::uint32_t colourOf(const std::string& key);
std::uint32_t inkOn(std::uint32_t argb);

std::vector<std::uint8_t> encodePng(const Picture& p);
// 16-bit mono PCM.
std::vector<std::uint8_t> encodeWavTone(double frequency, int ms, int rate = 22050);
// Mono Vorbis with the comment tags LOOPSTART= and LOOPLENGTH= (in samples); empty on failure.
std::vector<std::uint8_t> encodeOggTune(std::uint32_t seed, int seconds, int loopStartSamples,
                                        int loopLengthSamples, int rate = 22050);
// An ASF/WMV2 movie of the given size and length: a drifting backdrop with the label and the frame time;
// empty when the encoder is missing.
std::vector<std::uint8_t> encodeWmv(const std::string& label, int w, int h, int fps, int frames);

}  // namespace standin
