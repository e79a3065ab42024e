#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"

void expectGoldenFrame(GlBackend& gl, const std::string& goldenDir, const std::string& name, int x, int y,
                       int w, int h, int tolerance) {
    const kit::gl::Pixels f = gl.renderer().readFrame();
    kit::gl::Pixels crop{w, h, {}};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const std::uint8_t* p = f.at(x + col, y + row);
            crop.rgba.insert(crop.rgba.end(), {p[0], p[1], p[2], 255});
        }
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/" + goldenDir + "/" + name + ".png";
    if (const char* update = std::getenv("VELMORA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        const std::vector<std::uint8_t> bytes = kit::gl::encodePng(crop);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden " << path << " (run with VELMORA_UPDATE_GOLDEN=1 to write it)";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const kit::gl::Pixels golden = kit::gl::decodePng(bytes);
    ASSERT_EQ(golden.width, w);
    ASSERT_EQ(golden.height, h);
    int off = 0;
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(crop.rgba[std::size_t(i) * 4 + k]) - int(golden.rgba[std::size_t(i) * 4 + k])) >
                tolerance) {
                ++off;
                break;
            }
    EXPECT_LE(off, w * h / 200) << name << ": " << off << " pixels differ";
}
