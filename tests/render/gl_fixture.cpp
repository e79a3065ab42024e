#include "render/gl_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "support/golden_frame.h"

namespace rendertest {

kit::gl::GlWindow& sharedWindow() {
    static kit::gl::GlWindow* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* w = new kit::gl::GlWindow;
        w->open("render test", kit::gl::kFrameWidth, kit::gl::kFrameHeight, true, false);
        return w;
    }();
    return *window;
}

void GlTest::SetUp() {
    auto& w = sharedWindow();
    ASSERT_TRUE(w.isOpen()) << "no GL 3.3 core context on the offscreen driver: " << w.error();
    w.makeCurrent();
    ASSERT_TRUE(renderer.init());
}

void GlTest::TearDown() {
    renderer.shutdown();
}

kit::gl::Pixels GlTest::solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    kit::gl::Pixels p{w, h, {}};
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

std::uint32_t GlTest::pixel(int x, int y) {
    frame_ = renderer.readFrame();
    const std::uint8_t* p = frame_.at(x, y);
    return rgb(p[0], p[1], p[2]);
}

std::uint32_t rgb(int r, int g, int b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

std::string show(std::uint32_t c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%u, %u, %u)", c >> 16 & 255, c >> 8 & 255, c & 255);
    return buf;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(a >> s & 255) - int(b >> s & 255)) > tolerance) return false;
    return true;
}

void GlTest::expectGolden(const std::string& name, int x, int y, int w, int h, int tolerance) {
    expectGoldenPixels(renderer.readFrame(), "tests/golden", name, x, y, w, h, tolerance);
}

}  // namespace rendertest

// Mesa's driver (unloaded at exit, so its frames have no module) and fontconfig keep a few allocations to the
// end of the process. Leaks in our own code are checked by the other test programs, which run the same code
// paths without a GL driver.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
