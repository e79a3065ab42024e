#include "support/screen_levels.h"

#include <cstdlib>

namespace {
// True when the byte is a level of a channel of `bits` bits widened to 8.
bool onLevel(int byte, int bits) {
    const int top = (1 << bits) - 1;
    const int v = (byte * top + 127) / 255;
    return (v * 255 + top / 2) / top == byte;
}
}  // namespace

int offLevels(const kit::gl::Pixels& p) {
    int off = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        off += !onLevel(p.rgba[i], 5) || !onLevel(p.rgba[i + 1], 6) || !onLevel(p.rgba[i + 2], 5);
    return off;
}

int levelsApart(const kit::gl::Pixels& a, const kit::gl::Pixels& b) {
    int far = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4)
        for (std::size_t ch = 0; ch < 3; ++ch)
            far += std::abs(a.rgba[i + ch] - b.rgba[i + ch]) > (ch == 1 ? 12 : 25);
    return far;
}
