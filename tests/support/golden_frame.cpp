/*
 * Compares a crop of a rendered frame with a golden PNG, or rewrites that PNG when the environment
 * asks for it. The crop is copied out first, so the same pixels serve as new golden picture, as
 * comparison input and as failure picture. One pass over both pictures counts the differing
 * pixels, remembers the first and builds the difference picture, which is written only if the
 * count is over the limit.
 */
#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/gl/gl_backend.h"

namespace {

namespace fs = std::filesystem;

// An error in making the folder is not looked at here: the file then fails to open, and the
// stream's state reports it.
bool writePng(const fs::path& path, const kit::gl::Pixels& pixels) {
    const std::vector<std::uint8_t> bytes = kit::gl::encodePng(pixels);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

}  // namespace

void expectGoldenPixels(const kit::gl::Pixels& frame, const std::string& goldenDir, const std::string& name,
                        int x, int y, int w, int h, int tolerance) {
    ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= frame.width && y + h <= frame.height)
        << name << ": the crop lies outside the " << frame.width << " x " << frame.height << " frame";
    kit::gl::Pixels crop{w, h, {}};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const std::uint8_t* p = frame.at(x + col, y + row);
            // Alpha is fixed at 255 and takes no part in the comparison, which reads three
            // channels.
            crop.rgba.insert(crop.rgba.end(), {p[0], p[1], p[2], 255});
        }
    const fs::path golden =
        fs::path(VELMORA_SOURCE_DIR) / goldenDir / (name + ".png");  // an absolute dir stays
    if (const char* update = std::getenv("VELMORA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        EXPECT_TRUE(writePng(golden, crop)) << "cannot write " << golden;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden " << golden << " (run with VELMORA_UPDATE_GOLDEN=1 to write it)";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const kit::gl::Pixels expected = kit::gl::decodePng(bytes);
    // The sizes must match before the loop below, which uses one index for both pictures.
    ASSERT_EQ(expected.width, w) << golden;
    ASSERT_EQ(expected.height, h) << golden;

    kit::gl::Pixels diff{w, h, {}};
    diff.rgba.reserve(crop.rgba.size());
    int off = 0, first = -1;
    for (int i = 0; i < w * h; ++i) {
        const std::uint8_t* a = &crop.rgba[std::size_t(i) * 4];
        const std::uint8_t* g = &expected.rgba[std::size_t(i) * 4];
        bool differs = false;
        // One channel is enough: with a tolerance of 8, a difference of 8 passes and 9 marks the
        // pixel.
        for (int k = 0; k < 3; ++k) differs = differs || std::abs(int(a[k]) - int(g[k])) > tolerance;
        if (differs) {
            // The index runs row by row, so in a crop 100 wide 250 is reported as (50, 2), counted
            // from the crop's corner and not the frame's.
            if (first < 0) first = i;
            ++off;
            diff.rgba.insert(diff.rgba.end(), {255, 0, 0, 255});
        } else {
            // Dividing the sum of three channels by 12 gives a quarter of their mean: white
            // becomes 63, dark enough for the red to stand out.
            const auto dim = static_cast<std::uint8_t>((int(g[0]) + int(g[1]) + int(g[2])) / 12);
            diff.rgba.insert(diff.rgba.end(), {dim, dim, dim, 255});
        }
    }
    // relative_path() drops the root of an absolute folder, which would otherwise replace the
    // build folder in the join.
    const fs::path out = fs::path(VELMORA_BINARY_DIR) / "golden-diff" / fs::path(goldenDir).relative_path();
    const fs::path actualPath = out / (name + ".actual.png"), diffPath = out / (name + ".diff.png");
    std::error_code ec;
    // Integer division: a crop of 100 x 50 may have 25 differing pixels, one of fewer than 200
    // pixels none.
    if (off <= w * h / 200) {
        fs::remove(actualPath, ec);  // no picture of an older failure stays behind
        fs::remove(diffPath, ec);
        return;
    }
    const bool written = writePng(actualPath, crop) && writePng(diffPath, diff);
    // More pixels differ than the limit, which is at least 0, so first is a valid index here.
    const std::uint8_t* a = &crop.rgba[std::size_t(first) * 4];
    const std::uint8_t* g = &expected.rgba[std::size_t(first) * 4];
    ADD_FAILURE() << name << ": " << off << " of " << w * h << " pixels differ from " << golden.string()
                  << "; the first at (" << first % w << ", " << first / w << ") is (" << int(a[0]) << ", "
                  << int(a[1]) << ", " << int(a[2]) << "), the golden (" << int(g[0]) << ", " << int(g[1])
                  << ", " << int(g[2]) << ")\n"
                  << (written ? "  drawn: " + actualPath.string() + "\n  difference: " + diffPath.string()
                              : "  (the actual and difference pictures could not be written to " +
                                    out.string() + ")");
}

void expectGoldenFrame(GlBackend& gl, const std::string& goldenDir, const std::string& name, int x, int y,
                       int w, int h, int tolerance) {
    expectGoldenPixels(gl.renderer().readFrame(), goldenDir, name, x, y, w, h, tolerance);
}
