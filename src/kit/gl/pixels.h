// RGBA pixel buffers and PNG files: what images are decoded into and what frames are read back as.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::gl {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
    std::uint8_t* at(int x, int y) {
        return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

// Decodes a PNG file of any colour type into RGBA. Empty pixels when the bytes are not a readable PNG or the
// picture is larger than kMaxImageSide on a side (refused from its header, before anything is allocated).
Pixels decodePng(const std::vector<std::uint8_t>& bytes);
// Encodes RGBA pixels as a PNG file (empty on failure).
std::vector<std::uint8_t> encodePng(const Pixels& pixels);

}  // namespace kit::gl
