#pragma once
// Conventions every front-end scene follows: input tests, sounds, fonts, the title music.
#include <cmath>
#include <cstdint>

#include "core/anglemath.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"

namespace menu {

// A row is pressed on the first frame of its hold.
inline bool pressed(int row) {
    return inputManager.getHeldFrames(row) == 1;
}
// A row repeats on the first frame of its hold and every 8 frames after; the error value -1 never acts.
inline bool repeats(int row) {
    return inputManager.getHeldFrames(row) % 8 == 1;
}

inline int font(const char* key) {
    return gameManager.getFontHandle(key);
}
inline void se(const char* key) {
    soundManager.playSe(key, 1.0);
}

// Pulsing grey level 127..255: the angle in single precision, its sine in double precision rounded back to
// single, then scaled in single precision (the exact steps keep the colours as the game always showed them).
inline int pulse(int frames, int degreesPerFrame) {
    const float angle = static_cast<float>(frames * degreesPerFrame) * kDegToRadF;
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    return static_cast<int>(s * 64.0f + 191.0f);
}
// Single-precision sine of frames * degreesPerFrame degrees.
inline float sineDegreesF(int frames, int degreesPerFrame) {
    return std::sin(static_cast<float>(frames * degreesPerFrame) * kDegToRadF);
}

// A label drawn in `font` with a value after it: the label at x and the value at valueX when the label ends
// at least `gap` pixels before valueX; else the label ends there. A label too long for even that starts at
// the screen's left edge and the value follows it, `gap` pixels after its end: a value is never drawn over
// its label.
struct LabelPlace {
    int labelX;
    int valueX;
};
LabelPlace placeLabelBefore(const char* label, int x, int font, int valueX, int gap);

// The scene title pair every menu scene draws at the top left.
void drawSceneTitle(const char* title, const char* subtitle);
// Channel 0 plays the title music from its start, looped at 29432 ms; what channel 0 held is not released.
void startTitleMusic();

}  // namespace menu
