// A damaged picture whose chunk before the image data claims far more bytes than the file holds: both picture
// readers refuse it from its chunk table, before libpng allocates the claimed length.
#include "kit/png_chunks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/gl/pixels.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
}

// A chunk with its length and checksum; lengthOverride replaces the length field only.
void chunk(std::vector<std::uint8_t>& b, const char* type, const std::vector<std::uint8_t>& data,
           std::int64_t lengthOverride = -1) {
    put32(b, lengthOverride >= 0 ? static_cast<std::uint32_t>(lengthOverride)
                                 : static_cast<std::uint32_t>(data.size()));
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    put32(b, static_cast<std::uint32_t>(crc32(0L, b.data() + start, static_cast<uInt>(b.size() - start))));
}

// A 2 x 1 grey picture, with an optional text chunk before its image data.
std::vector<std::uint8_t> picture(std::int64_t textLength = -2) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    chunk(b, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 0, 0, 0, 0});
    if (textLength >= -1) chunk(b, "tEXt", {'a', 0, 'b'}, textLength);
    std::vector<std::uint8_t> raw = {0, 10, 200}, packed(64);
    uLongf n = packed.size();
    compress(packed.data(), &n, raw.data(), raw.size());
    packed.resize(n);
    chunk(b, "IDAT", packed);
    chunk(b, "IEND", {});
    return b;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

TEST(PngChunks, OnlyFilesWhoseChunksBeforeTheImageDataFitAreRead) {
    const std::vector<std::uint8_t> good = picture(), text = picture(-1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool fits;
    };
    std::vector<std::uint8_t> cutBeforeData(text.begin(), text.begin() + 40);
    std::vector<std::uint8_t> cutInData(good.begin(), good.end() - 16);  // inside IDAT: read in small pieces
    const Case cases[] = {
        {"plain", good, true},
        {"a text chunk", text, true},
        {"a text chunk claiming 400 MB", picture(0x18000000), false},
        {"a text chunk claiming the largest length", picture(0x7FFFFFFF), false},
        {"a text chunk one byte too long", picture(4), false},
        {"cut inside the text chunk", cutBeforeData, false},
        {"cut inside the image data", cutInData, true},
        {"the signature alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::pngChunksBeforeImageDataFit(c.bytes.data(), c.bytes.size()), c.fits);
    }
    const kit::gl::Pixels p = kit::gl::decodePng(text);
    ASSERT_EQ(p.width, 2);
    EXPECT_EQ(p.at(1, 0)[0], 200);
}

TEST(PngChunks, ATinyPictureClaimingAHugeChunkIsRefusedWithoutAllocatingIt) {
    TempGame game;
    const std::vector<std::uint8_t> damaged = picture(0x18000000);  // 400 MB claimed by a 90-byte file
    game.writeFile("GAMEDATA/img/damaged.png", damaged);
    game.writeFile("GAMEDATA/img/good.png", picture(-1));
    const long before = peakKb();
    EXPECT_TRUE(kit::gl::decodePng(damaged).empty());
    EXPECT_EQ(LoadImageFile("GAMEDATA/img/damaged.png"), -1);
    EXPECT_LT(peakKb() - before, 64 * 1024);
    int w = 0, h = 0;
    EXPECT_EQ(ReadImageSize(LoadImageFile("GAMEDATA/img/good.png"), &w, &h), 0);
    EXPECT_EQ(w, 2);
}
