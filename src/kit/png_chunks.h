// A PNG's chunks before its image data, checked against the file before libpng reads them: libpng allocates
// (and clears) a chunk's declared length before it finds that the file ends sooner, so one damaged length
// would cost up to 2 GB and seconds for a file of a hundred bytes. The image data itself is read in small
// pieces, and what follows it is not read at all, so only the chunks up to the first IDAT matter.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kit {

// True when every chunk from the signature up to the first IDAT lies inside the bytes. A file for which this
// is false could not be decoded anyway: it ends inside a chunk (or before any image data) that libpng must
// read.
inline bool pngChunksBeforeImageDataFit(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 8;  // after the signature
    while (size >= at && size - at >= 8) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
        const std::uint8_t* type = bytes + at + 4;
        if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T') return true;
        if (length > size - at - 8 || size - at - 8 - length < 4) return false;  // data and checksum
        at += 12 + std::size_t(length);
    }
    return false;
}

// A PNG in memory as libpng reads it: pngRead is its read callback, with a PngSource as the io pointer. A
// read past the end, into no buffer or from no source is a libpng error (png_error, which does not return),
// and reads nothing.
struct PngSource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};
inline void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n == 0) return;
    if (!out || !src || !src->bytes) png_error(png, "no buffer");
    if (n > src->bytes->size() - src->at) png_error(png, "short file");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

}  // namespace kit
