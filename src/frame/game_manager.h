// The program object: program state, the quit flag, the font registry and the frame-pacing fields.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/registry.h"

// GameManager::programState values.
enum ProgramState : std::uint32_t {
    StateBoot = 0,
    StateFrontEnd = 1,
    StateSessionInit = 2,
    StateGameplay = 3,
};

class GameManager {
  public:
    std::uint32_t programState = StateBoot;
    bool quit = false;

    // Frame pacing (the frame loop writes these; the FPS display reads fpsAverage).
    std::int32_t fpsIndex = 0;
    std::int32_t fpsStartMs = 0;
    std::int32_t frameMs[60] = {};
    double fpsAverage =
        0.0;  // mean frame time in ms of the last complete 60-frame cycle; 0.0 before the first

    NameRegistry fonts;

    // The font handle registered under key; a missing key yields 0 (and is inserted with 0).
    int getFontHandle(std::string_view key) { return fonts.get(key); }
    // The same handles, looked up again only after the registry changed: for the per-frame draws.
    int getFontHandle(CachedName& name) { return name.in(fonts); }
    template <FixedName Key>
    int fontHandle() {
        return nameSlot<GameManager, Key>().in(fonts);
    }
    // Stores (key, handle) unless key is already present.
    void addFontHandle(int fontHandle, std::string_view key) { fonts.add(fontHandle, key); }

    // The asset manifest: every font, picture and sound effect, loaded once in the boot frame.
    void loadAssets();

    // The gameplay draw and the FPS display belong to the gameplay layer, which defines them; the
    // program-state machine reaches them through programHooks (frame/program.h).
    void drawGameplay();
    void drawFps();
};

extern GameManager gameManager;
