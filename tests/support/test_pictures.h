// Pictures made from a rule per pixel for the render tests, so that turns, scales, cells and blends show in
// the frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/gl/pixels.h"

struct Rgba {
    int r, g, b, a;
};

template <class F>
std::vector<std::uint8_t> picture(int w, int h, F f) {
    kit::gl::Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = f(x, y);
            p.rgba.insert(p.rgba.end(),
                          {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), std::uint8_t(c.a)});
        }
    return kit::gl::encodePng(p);
}

// A soft disc with a darker top-left quarter, so turns show.
inline std::vector<std::uint8_t> disc(int w, int h, int r, int g, int b) {
    return picture(w, h, [=](int x, int y) {
        const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
        const double d = std::sqrt(dx * dx + dy * dy);
        const int a = d >= 1 ? 0 : static_cast<int>(255 * (1 - d * d));
        const int s = (dx < 0 && dy < 0) ? 2 : 1;
        return Rgba{r / s, g / s, b / s, a};
    });
}

// A w x h picture of diagonal stripes in two colours.
inline std::vector<std::uint8_t> stripes(int w, int h, Rgba a, Rgba b, int period) {
    return picture(w, h, [=](int x, int y) { return ((x + y) / period) % 2 ? a : b; });
}
