// Small helpers shared by the behaviour files of src/effects.
#pragma once

#include <cstdint>

#include "core/anglemath.h"
#include "effects/effect_env.h"
#include "kit/kit.h"

namespace fx {

// Every position and parameter handed to the kit: truncation toward zero, NaN counts as 0.
inline int T(double v) {
    return KitTruncate(v);
}

// The game's named colours (packed the same way on every machine).
inline std::uint32_t white() {
    return PackScreenColour(254, 254, 254);
}
inline std::uint32_t black() {
    return PackScreenColour(0, 0, 0);
}
inline std::uint32_t gray() {
    return PackScreenColour(128, 128, 128);
}
inline std::uint32_t yellow() {
    return PackScreenColour(255, 255, 0);
}
inline std::uint32_t lightBlue() {
    return PackScreenColour(128, 128, 255);
}

// A random direction: float(randomInt(360)) times the single-precision degree factor, widened.
inline double randomDirection() {
    const int degrees = effectEnv.randomInt(360);
    return radiansOfFloat(static_cast<float>(degrees));
}

// Every branch that changed the draw state puts it back.
inline void resetBlend() {
    ChooseBlendMode(KitBlendNone, 0);
}
inline void resetTint() {
    SetDrawTint(254, 254, 254);
}
inline void resetSampling() {
    SetTextureSampling(0);
}

}  // namespace fx
