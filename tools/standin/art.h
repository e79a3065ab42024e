// Drawing on stand-in pictures: anti-aliased shapes blended over what is there (0xAARRGGBB colours), so
// sprites get soft edges and transparent surroundings, and keys written with a dark edge that reads on any
// background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media.h"

namespace standin {

struct Point {
    double x, y;
};

struct Rect {
    int x, y, w, h;
    double cx() const { return x + w / 2.0; }
    double cy() const { return y + h / 2.0; }
    int shorter() const { return w < h ? w : h; }
};

// Colours.
constexpr std::uint32_t argb(int a, int r, int g, int b) {
    return static_cast<std::uint32_t>(a & 255) << 24 | static_cast<std::uint32_t>(r & 255) << 16 |
           static_cast<std::uint32_t>(g & 255) << 8 | static_cast<std::uint32_t>(b & 255);
}
constexpr std::uint32_t kWhite = argb(255, 255, 255, 255);
constexpr std::uint32_t kBlack = argb(255, 0, 0, 0);
std::uint32_t withAlpha(std::uint32_t c, int alpha);
// t = 0 gives a, 1 gives b (alpha too).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);
std::uint32_t lighter(std::uint32_t c, double t);  // towards white
std::uint32_t darker(std::uint32_t c, double t);   // towards black

// Blends c over the pixel with the given coverage (0..1); outside the picture nothing happens.
void blendPixel(Picture& p, int x, int y, std::uint32_t c, double coverage = 1.0);

// Shapes, clipped to the clip rectangle (a sheet's cell), blended over the pixels.
class Painter {
  public:
    Painter(Picture& p, Rect clip) : pic_(p), clip_(clip) {}
    Picture& picture() { return pic_; }
    const Rect& clip() const { return clip_; }

    void rect(double x0, double y0, double x1, double y1, std::uint32_t c);
    void outline(double x0, double y0, double x1, double y1, double width, std::uint32_t c);
    void ellipse(double cx, double cy, double rx, double ry, std::uint32_t c);
    void disc(double cx, double cy, double r, std::uint32_t c) { ellipse(cx, cy, r, r, c); }
    void ring(double cx, double cy, double r, double width, std::uint32_t c);
    // A soft radial light: alpha falls from the centre to 0 at radius r (ry for an oval).
    void glow(double cx, double cy, double rx, double ry, std::uint32_t c);
    // Any simple polygon (even-odd rule); pixels on its outline are sampled 4 x 4.
    void polygon(const std::vector<Point>& pts, std::uint32_t c);
    void line(double x0, double y0, double x1, double y1, double width, std::uint32_t c);
    void star(double cx, double cy, double outer, double inner, int points, double turn, std::uint32_t c);
    // Text in the 5 x 7 font at a whole scale, its top-left at (x, y), with a one-pixel dark edge.
    void text(int x, int y, int scale, const std::string& s, std::uint32_t ink, std::uint32_t edge);
    // The largest scale (at most maxScale) at which s fits w pixels wide and h high with its edge; 0 if none.
    static int fitScale(const std::string& s, int w, int h, int maxScale);
    // s broken at its spaces into the fewest lines, each as long as fits w pixels wide at the scale with its
    // edge (a word longer than that stands on a line alone).
    static std::vector<std::string> wrap(const std::string& s, int w, int scale);
    // s centred in the rectangle at the largest scale that fits (up to maxScale); false when it does not fit.
    bool label(const Rect& r, const std::string& s, std::uint32_t ink, std::uint32_t edge, int maxScale = 6);

  private:
    Picture& pic_;
    Rect clip_;
};

}  // namespace standin
