#pragma once
// Conventions every front-end scene follows: input tests, sounds, fonts, the title music.
#include <cmath>
#include <cstdint>
#include <span>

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

// Labels drawn in `font` on a plate from x `left` to `right`, each with a value after it, the values in one
// column: at valueX, or further right when the widest label needs it to fit from `left` and end `gap` pixels
// before the values; but never so far right that a value `valueWidth` pixels wide ends less than `gap`
// pixels before `right`.
int valueColumn(std::span<const char* const> labels, int font, int valueX, int left, int right,
                int valueWidth, int gap);
// A label ending `gap` pixels before the value column at valueX. One that would start left of `left` starts
// there instead, drawn narrower (scaleX below 1) so that it still ends before the column: a value is never
// drawn over its label, and a label never leaves its plate.
struct LabelPlace {
    int x;
    double scaleX;
};
LabelPlace placeLabelBefore(const char* label, int font, int valueX, int left, int gap);
// Draws a label where placeLabelBefore put it.
void drawLabel(const LabelPlace& at, int y, const char* label, std::uint32_t colour, int font,
               std::uint32_t edge);

// The scene title pair every menu scene draws at the top left.
void drawSceneTitle(const char* title, const char* subtitle);
// Channel 0 plays the title music from its start, looped at 29432 ms; what channel 0 held is not released.
void startTitleMusic();

}  // namespace menu
