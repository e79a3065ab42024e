// Shared set-up of the frame tests: a temporary game folder on a fresh headless backend, and the frame's
// global objects back to their start-up state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/program_globals.h"
#include "support/tempgame.h"

inline void resetFrameGlobals() {
    resetProgramGlobals();
}

class FrameTest : public ::testing::Test {
  protected:
    FrameTest() { resetFrameGlobals(); }
    ~FrameTest() override { resetFrameGlobals(); }

    HeadlessBackend& hb() { return game.headless(); }
    // Screen-log lines written since the test began.
    const std::vector<std::string>& log() { return hb().screenLog(); }
    int countLog(const std::string& line) {
        int n = 0;
        for (const std::string& l : log()) n += l == line;
        return n;
    }
    std::string bytes(const std::string& rel) { return game.readFile(rel); }

    TempGame game;
};

// Little-endian int32 values as file bytes.
inline std::string le32(std::initializer_list<std::int32_t> values) {
    return Le32Bytes(values);
}
