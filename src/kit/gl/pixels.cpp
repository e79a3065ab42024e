/*
 * Converts between PNG files in memory and RGBA pixel buffers through libpng's simplified API,
 * returning an empty result on failure.
 */
#include "kit/gl/pixels.h"

#include <png.h>

#include <cstring>

#include "kit/kit.h"
#include "kit/png_chunks.h"

namespace kit::gl {

Pixels decodePng(const std::vector<std::uint8_t>& bytes) {
    Pixels out;
    if (bytes.size() < 8 || !pngChunksBeforeImageDataFit(bytes.data(), bytes.size())) return out;
    png_image img;
    std::memset(&img, 0, sizeof img);
    // libpng requires the structure zeroed and its version set before the first call.
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return out;
    if (img.width == 0 || img.height == 0 || img.width > png_uint_32(kMaxImageSide) ||
        img.height > png_uint_32(kMaxImageSide)) {
        png_image_free(&img);
        return out;
    }
    // Set between the two read calls: it makes libpng convert to 4 bytes a pixel, and
    // PNG_IMAGE_SIZE depends on it. A 2 x 3 picture needs 24 bytes.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return out;
    }
    // Filled in only after the whole read succeeded, so a damaged file never yields a partial
    // picture.
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba = std::move(rgba);
    return out;
}

std::vector<std::uint8_t> encodePng(const Pixels& pixels) {
    std::vector<std::uint8_t> out;
    // libpng trusts the dimensions, so a buffer shorter than they imply would be read past its
    // end.
    if (pixels.empty() || pixels.rgba.size() < std::size_t(pixels.width) * std::size_t(pixels.height) * 4)
        return out;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(pixels.width);
    img.height = png_uint_32(pixels.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer given, this call measures the file; the next one writes it and sets
    // size to the bytes used.
    if (!png_image_write_get_memory_size(img, size, 0, pixels.rgba.data(), 0, nullptr)) return out;
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace kit::gl
