// Frames of a stage type drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/tempgame.h"

class GlBackend;

// A w x h sheet of one colour: a soft disc in every cell (or a solid bar), so positions and turns show.
std::vector<std::uint8_t> discSheet(int w, int h, int cell, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                    bool bar);

struct GoldenSprite {
    const char* key;
    int w, h, cell;
    std::uint8_t r, g, b;
    bool bar = false;
};

class StageGoldenTest : public ::testing::Test {
  protected:
    // The GL backend (the test fails without a GL context), the stage type's row and effects, the hooks, the
    // sprites registered under their keys, and a fresh lap-1 story play of the type seeded with 2026.
    void startStage(int stageType, void (*registerStage)(), std::span<const GoldenSprite> sprites);
    void TearDown() override;
    // One update and its draw, on a cleared frame.
    void step();
    // The play field (32, 16, 384 x 448) against tests/stages/golden/<name>.png.
    void expectGolden(const std::string& name);

    TempGame game_{false};
    GlBackend* gl_ = nullptr;
};
