// A front end running on the headless backend in a temporary game folder: save files created by the boot
// step, scenes driven frame by frame with scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "frontend/frontend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/program_globals.h"
#include "support/tempgame.h"

inline std::string le32s(std::initializer_list<std::int32_t> values) {
    return Le32Bytes(values);
}

class FrontEndTest : public ::testing::Test {
  protected:
    FrontEndTest() {
        resetGlobals();
        bootSetup();
        installFrontEnd();
        // The replay check asks the stage types' descriptors for a boss challenge's sets, as the joined game
        // lets it.
        programHooks.challengeSets = &challengeSetsOfType;
        gameManager.programState = StateFrontEnd;
    }
    ~FrontEndTest() override { resetGlobals(); }

    static void resetGlobals() { resetProgramGlobals(); }

    HeadlessBackend& hb() { return game.headless(); }

    // One program frame with the given keys held (all others released).
    void frame(std::initializer_list<int> keys = {}) {
        hb().releaseAllKeys();
        for (int k : keys) hb().setKey(k, true);
        inputManager.update();
        runFrame();
    }
    // A fresh press: one frame held, then one released frame.
    void press(int key) {
        frame({key});
        frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Waits out the decide lock so the next decide or cancel acts.
    void settle() { frames(16); }
    // Straight to a scene, as if the title had opened it.
    void enter(FrontEndScene scene) {
        menuManager.scene = scene;
        menuManager.frameCounter = 1;
        menuManager.cursor = 0;
    }
    void writeInts(const char* path, std::initializer_list<std::int32_t> values) {
        std::string rel = path;
        for (char& c : rel)
            if (c == '\\') c = '/';
        game.writeFile(rel, le32s(values));
    }
    int countSe(const std::string& key) {
        int n = 0;
        for (const std::string& s : hb().recordOf({"StartSound"})) n += s.find(key) != std::string::npos;
        return n;
    }

    TempGame game;
};
