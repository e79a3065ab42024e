#include "kit/movie/asf_header.h"

#include <cstring>

namespace kit::movie {
namespace {

// Object identifiers as they lie in the file (the first three fields little-endian).
constexpr std::uint8_t kHeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr std::uint8_t kStreamProperties[16] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                                0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr std::uint8_t kVideoMedia[16] = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                                          0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

std::uint64_t le(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

bool asfVideoSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    constexpr std::size_t kObjectHead = 24;  // identifier and 64-bit size
    if (size < 30 || std::memcmp(bytes, kHeaderObject, 16) != 0) return false;
    const std::uint64_t headerSize = le(bytes + 16, 8);
    const std::size_t end = headerSize < size ? static_cast<std::size_t>(headerSize) : size;
    std::size_t at = 30;  // past the object count and two reserved bytes
    while (at + kObjectHead <= end) {
        const std::uint8_t* o = bytes + at;
        const std::uint64_t objectSize = le(o + 16, 8);
        if (objectSize < kObjectHead || objectSize > end - at) return false;
        // Stream properties: stream type, error correction type, time offset (8), type-specific length (4),
        // error correction length (4), flags (2), reserved (4), then the type-specific data.
        constexpr std::size_t kTypeData = kObjectHead + 16 + 16 + 8 + 4 + 4 + 2 + 4;
        if (std::memcmp(o, kStreamProperties, 16) == 0 && objectSize >= kTypeData &&
            std::memcmp(o + kObjectHead, kVideoMedia, 16) == 0) {
            const std::uint64_t typeLength = le(o + kObjectHead + 40, 4);
            // Video: encoded width and height (4 each), a reserved byte, the format's size (2), then the
            // format: its own size (4), width (4) and height (4, negative for top-down rows).
            constexpr std::size_t kVideoData = 4 + 4 + 1 + 2 + 4 + 4 + 4;
            if (typeLength < kVideoData || kTypeData + kVideoData > objectSize) return false;
            const std::uint8_t* v = o + kTypeData;
            const auto encodedW = static_cast<std::int64_t>(le(v, 4));
            const auto encodedH = static_cast<std::int64_t>(le(v + 4, 4));
            const auto formatW = static_cast<std::int32_t>(le(v + 15, 4));
            auto formatH = static_cast<std::int32_t>(le(v + 19, 4));
            if (formatH < 0 && formatH != INT32_MIN) formatH = -formatH;
            if (formatW <= 0 || formatH <= 0 || formatW != encodedW || formatH != encodedH ||
                formatW > 16384 || formatH > 16384)
                return false;
            width = formatW;
            height = formatH;
            return true;
        }
        at += static_cast<std::size_t>(objectSize);
    }
    return false;
}

}  // namespace kit::movie
