// libFuzzer target: pictures. The bytes as a PNG (each chunk's checksum made right first, so the mutations
// reach the decoder instead of stopping at the checksum) through the GL backend's decoder and through the
// kit's picture load on the headless backend, which reads only the header. Whatever the header claims,
// nothing larger than the kit draws is allocated or accepted.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "kit/gl/pixels.h"

namespace {

// Rewrites the checksum of every whole chunk after the signature.
void FixChunkChecksums(std::vector<std::uint8_t>& b) {
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
                                     std::uint32_t(b[at + 2]) << 8 | b[at + 3];
        if (length > b.size() - at - 12) return;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), b.data() + at + 4, uInt(length + 4));
        std::uint8_t* out = b.data() + at + 8 + length;
        for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::MakeGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    FixChunkChecksums(bytes);
    const kit::gl::Pixels p = kit::gl::decodePng(bytes);
    if (!p.empty()) {
        if (p.width > kMaxImageSide || p.height > kMaxImageSide) __builtin_trap();
        if (p.rgba.size() != std::size_t(p.width) * std::size_t(p.height) * 4) __builtin_trap();
    }

    fuzzsupport::FreshKit();
    fuzzsupport::WriteGameFile("pic.png", bytes.data(), bytes.size());
    const KitHandle h = LoadImageFile("pic.png");
    if (h >= 0) {
        int w = 0, hh = 0;
        if (ReadImageSize(h, &w, &hh) != 0) __builtin_trap();
        if (w <= 0 || hh <= 0 || w > kMaxImageSide || hh > kMaxImageSide) __builtin_trap();
        // A picture the full decoder reads has the size the header gave.
        if (!p.empty() && (w != p.width || hh != p.height)) __builtin_trap();
        ReleaseImageHandle(h);
    }
    return 0;
}
