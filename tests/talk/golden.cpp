/*
 * Makes test pictures in memory as PNG bytes and runs the GL frames they are drawn in. A test
 * passes the bytes to load, which writes them into the temporary game folder and returns a kit
 * image handle, then draws and calls expectGolden. SetUp must have succeeded first, because the
 * comparison reads the frame through the backend pointer it stores. TearDown undoes it for the
 * tests that follow.
 */
#include "golden.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "frame/startup.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"

namespace talktest {

// A w x h picture of one colour with a darker border; `disc` makes it a soft round shape, so the alpha shows.
std::vector<std::uint8_t> picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool disc) {
    kit::gl::Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The disc is opaque out to two thirds of the radius, then fades in a straight line to
            // 0 at the edge: d = 0.9 gives 3 * 0.1 = 0.3 of 255, so 76.
            const int a = disc ? (d >= 1 ? 0 : static_cast<int>(255 * std::min(1.0, 3 * (1 - d)))) : 255;
            const int shade = (x < 6 || y < 6 || x >= w - 6 || y >= h - 6) ? 2 : 1;
            p.rgba.insert(p.rgba.end(), {std::uint8_t(r / shade), std::uint8_t(g / shade),
                                         std::uint8_t(b / shade), std::uint8_t(a)});
        }
    return kit::gl::encodePng(p);
}

std::vector<std::uint8_t> doorLeaf(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool leftHalf) {
    kit::gl::Pixels p{640, 480, {}};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool painted = leftHalf ? x < 320 : x >= 320;
            // Plank seams are the first 4 columns of every 64, with a band of 8 rows at top and
            // bottom, all at half brightness.
            const int shade = (x % 64 < 4 || y < 8 || y >= 472) ? 2 : 1;
            p.rgba.insert(p.rgba.end(), {std::uint8_t(r / shade), std::uint8_t(g / shade),
                                         std::uint8_t(b / shade), std::uint8_t(painted ? 255 : 0)});
        }
    return kit::gl::encodePng(p);
}

void GlFrameTest::SetUp() {
    gl_ = startOffscreenGl();
    ASSERT_TRUE(gl_) << "no GL context on the offscreen driver";
    SelectDrawTarget(KitBackBuffer);
    colorBlack = PackScreenColour(0, 0, 0);
}

void GlFrameTest::TearDown() {
    // The kit is shut down while the GL backend is still the one in use, and the backend is
    // swapped after that.
    ShutDownKit();
    UseHeadlessBackend();
}

int GlFrameTest::load(const std::string& rel, const std::vector<std::uint8_t>& png) {
    game_.writeFile(rel, png);
    return LoadImageFile(rel.c_str());
}

void GlFrameTest::expectGolden(const std::string& name, int x, int y, int w, int h, int tolerance) {
    expectGoldenFrame(*gl_, "tests/talk/golden", name, x, y, w, h, tolerance);
}

}  // namespace talktest
