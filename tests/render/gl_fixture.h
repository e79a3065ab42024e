// A GL renderer on SDL's offscreen video driver (Mesa's software rasteriser, no display), and comparison
// of frame crops with the golden pictures in tests/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/gl/gl_window.h"
#include "kit/gl/renderer.h"

namespace rendertest {

// Opens one offscreen GL window for the whole test program.
kit::gl::GlWindow& sharedWindow();

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A solid w x h picture of one colour.
    static kit::gl::Pixels solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                 std::uint8_t a = 255);
    // A frame pixel (r, g, b) as drawn so far.
    std::uint32_t pixel(int x, int y);
    // Compares the frame rectangle with tests/golden/<name>.png (support/golden_frame.h); channels may differ
    // by `tolerance` (software rasteriser rounding) on all but a few pixels.
    void expectGolden(const std::string& name, int x, int y, int w, int h, int tolerance = 3);

    kit::gl::Renderer renderer;
    kit::gl::Pixels frame_;  // read back lazily by pixel()
    bool frameFresh_ = false;
};

std::uint32_t rgb(int r, int g, int b);
// "(r, g, b)" for failure messages.
std::string show(std::uint32_t c);
// True when each channel is within `tolerance`.
bool near(std::uint32_t a, std::uint32_t b, int tolerance);

}  // namespace rendertest
