// Frames drawn by the real GL backend (SDL's offscreen driver), compared with the pictures in
// tests/talk/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/tempgame.h"

class GlBackend;

namespace talktest {

// A w x h picture of one colour with a darker border; `disc` makes it a soft round shape, so the alpha shows.
std::vector<std::uint8_t> picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool disc);
// A full-screen door leaf: one half of the 640 x 480 picture painted with planks, the other half clear.
std::vector<std::uint8_t> doorLeaf(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool leftHalf);

// Installs and starts the GL backend (the test is skipped without a GL context) and puts the headless one
// back.
class GlFrameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the picture into the game folder and loads it.
    int load(const std::string& rel, const std::vector<std::uint8_t>& png);
    // Compares a rectangle of the frame drawn so far with the golden picture `name`.
    void expectGolden(const std::string& name, int x, int y, int w, int h, int tolerance = 8);

    TempGame game_{false};
    GlBackend* gl_ = nullptr;
};

}  // namespace talktest
