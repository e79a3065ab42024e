/*
 * Draws soft-edged shapes and outlined bitmap text into a picture of 32-bit ARGB pixels. The shape
 * routines work out how much of a pixel they cover, within the painter's clip rectangle, and
 * blendPixel lays the colour over what is there, so later drawing covers earlier drawing. outline
 * and text are built from rect, line and star from polygon. Text is sized before it is drawn:
 * fitScale picks the scale for label, and wrap measures lines by the same width formula without
 * drawing.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bitmap_font.h"

namespace standin {

namespace {

int channel(std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// The shapes rely on this clamp: their coverage formulas run below 0 outside an edge and above 1
// well inside it.
double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

// Replaces the alpha and keeps the colour. Without the clamp an alpha of 256 would shift out of
// the word and turn into 0, fully transparent.
std::uint32_t withAlpha(std::uint32_t c, int alpha) {
    return (c & 0x00FFFFFFu) | static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

// Goes from a at t = 0 to b at t = 1, alpha included, with t held to that range. Halfway from
// 0xFF000000 to 0xFFFFFFFF a colour channel is 127.5, rounded to 128, which gives 0xFF808080.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    t = clamp01(t);
    auto m = [&](int shift) {
        return static_cast<int>(std::lround(channel(a, shift) * (1 - t) + channel(b, shift) * t));
    };
    return argb(m(24), m(16), m(8), m(0));
}

// The white mixed in carries c's own alpha, so only the colour moves and the transparency stays.
std::uint32_t lighter(std::uint32_t c, double t) {
    return mix(c, (c & 0xFF000000u) | 0x00FFFFFFu, t);
}
std::uint32_t darker(std::uint32_t c, double t) {
    return mix(c, c & 0xFF000000u, t);
}

// Source-over blending with colours not premultiplied by alpha. Opaque white at coverage 0.5 over
// an empty pixel gives 0x80FFFFFF: the alpha is halved but the white is not darkened, since the
// sum is divided by the resulting alpha. This checks the picture's bounds only; the clip is up to
// the caller.
void blendPixel(Picture& p, int x, int y, std::uint32_t c, double coverage) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h) return;
    const float a = static_cast<float>(channel(c, 24) / 255.0 * clamp01(coverage));
    // Past this point the resulting alpha is above 0, so the division by it below is sound.
    if (a <= 0) return;
    std::uint32_t& d = p.px[static_cast<std::size_t>(y) * p.w + x];
    const float da = static_cast<float>(channel(d, 24)) / 255.0f;
    const float oa = a + da * (1 - a);
    auto over = [&](int shift) {
        return static_cast<int>((static_cast<float>(channel(c, shift)) * a +
                                 static_cast<float>(channel(d, shift)) * da * (1 - a)) /
                                    oa +
                                0.5f);
    };
    d = argb(static_cast<int>(oa * 255 + 0.5f), over(16), over(8), over(0));
}

// A pixel's coverage is the overlap in x times the overlap in y. From x0 = 1.25 to x1 = 3, column
// 1 gets 0.75 and column 2 gets 1.
void Painter::rect(double x0, double y0, double x1, double y1, std::uint32_t c) {
    const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        const double cy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = ix0; x < ix1; ++x) {
            const double cx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
            blendPixel(pic_, x, y, c, cx * cy);
        }
    }
}

// The border grows inwards. The side bars stop short of the top and bottom ones, so a translucent
// colour is not blended twice in the corners.
void Painter::outline(double x0, double y0, double x1, double y1, double width, std::uint32_t c) {
    rect(x0, y0, x1, y0 + width, c);
    rect(x0, y1 - width, x1, y1, c);
    rect(x0, y0 + width, x0 + width, y1 - width, c);
    rect(x1 - width, y0 + width, x1, y1 - width, c);
}

// Coverage falls from 1 to 0 across one pixel around a circle's edge: with radius 4, a pixel
// centre 4.25 from the middle gets 0.25. The box is a pixel wider than the shape to take in that
// soft rim.
void Painter::ellipse(double cx, double cy, double rx, double ry, std::uint32_t c) {
    if (rx <= 0 || ry <= 0) return;
    const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(cx - rx - 1)));
    const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(cy - ry - 1)));
    const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(cx + rx + 1)));
    const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(cy + ry + 1)));
    const double rmin = std::min(rx, ry);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = (std::sqrt(dx * dx + dy * dy) - 1) * rmin;  // about the distance to the edge
            blendPixel(pic_, x, y, c, 0.5 - d);
        }
}

// r is the outer radius and the band lies inside it. Coverage is the lesser of those for the two
// edges: with r = 10 and width = 2 it is 0.5 at distances 10 and 8, and full at 9.
void Painter::ring(double cx, double cy, double r, double width, std::uint32_t c) {
    const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(cx - r - 1)));
    const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(cy - r - 1)));
    const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(cx + r + 1)));
    const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(cy + r + 1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double cover = std::min(0.5 - (d - r), 0.5 + (d - (r - width)));
            blendPixel(pic_, x, y, c, cover);
        }
}

void Painter::glow(double cx, double cy, double rx, double ry, std::uint32_t c) {
    if (rx <= 0 || ry <= 0) return;
    const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(cx - rx)));
    const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(cy - ry)));
    const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(cx + rx)));
    const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(cy + ry)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // Squared, the fade is steep near the middle and gentle at the rim: halfway out the
            // coverage is 0.25. It reaches 0 at the radius, so the box needs no margin.
            const double t = 1 - std::sqrt(dx * dx + dy * dy);
            if (t > 0) blendPixel(pic_, x, y, c, t * t);
        }
}

void Painter::polygon(const std::vector<Point>& pts, std::uint32_t c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Point& q : pts) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Even-odd rule: each crossing to the right of the point flips the answer, so doubly covered
    // areas of a self-crossing outline are holes. Comparing with > on both ends counts a shared
    // corner consistently and skips level edges, which would divide by zero.
    auto inside = [&](double x, double y) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    // Squared distance from a point to the outline: pixels well away from it are wholly in or out, and only
    // the others are sampled 4 x 4.
    auto nearEdge = [&](double x, double y) {
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const double ex = pts[i].x - pts[j].x, ey = pts[i].y - pts[j].y;
            const double len2 = ex * ex + ey * ey;
            double t = len2 > 0 ? ((x - pts[j].x) * ex + (y - pts[j].y) * ey) / len2 : 0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double dx = pts[j].x + t * ex - x, dy = pts[j].y + t * ey - y;
            // 0.5 is the square of half a pixel's diagonal, so an outline farther off than this
            // cannot touch the pixel.
            if (dx * dx + dy * dy < 0.5) return true;
        }
        return false;
    };
    const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            if (!nearEdge(x + 0.5, y + 0.5)) {
                if (inside(x + 0.5, y + 0.5)) blendPixel(pic_, x, y, c);
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
            if (hits) blendPixel(pic_, x, y, c, hits / 16.0);
        }
}

void Painter::line(double x0, double y0, double x1, double y1, double width, std::uint32_t c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    if (len <= 0) return;
    // Half the width along the line's normal. From (0,0) to (10,0) with width 2 this is (0,1),
    // giving corners at y = 1 and y = -1; the ends are cut flat at the end points.
    const double nx = -(y1 - y0) / len * width / 2, ny = (x1 - x0) / len * width / 2;
    polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

void Painter::star(double cx, double cy, double outer, double inner, int points, double turn,
                   std::uint32_t c) {
    std::vector<Point> pts;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Starts at an outer tip towards smaller y and steps half a point's angle each time, 36
        // degrees for five points. turn is in radians.
        const double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, c);
}

void Painter::text(int x, int y, int scale, const std::string& s, std::uint32_t ink, std::uint32_t edge) {
    auto glyphs = [&](int ox, int oy, std::uint32_t c) {
        for (std::size_t k = 0; k < s.size(); ++k) {
            const std::uint8_t* rows = glyphRows(s[k]);
            // A character without a glyph still takes up its six columns, as the position comes
            // from k.
            if (!rows) continue;
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (rows[r] & (0x10 >> col))
                        rect(ox + (static_cast<int>(k) * 6 + col) * scale, oy + r * scale,
                             ox + (static_cast<int>(k) * 6 + col + 1) * scale, oy + (r + 1) * scale, c);
        }
    };
    // The edge is the text drawn at the eight neighbouring offsets, one pixel thick at whatever
    // scale; the ink must come last to cover its middle.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) glyphs(x + dx, y + dy, edge);
    glyphs(x, y, ink);
}

// The largest scale that fits, or 0 for empty text or no fit. The last character needs no gap
// after it, and 2 pixels are kept for the edge: two characters at scale 2 need 24 - 2 + 2 = 24 by
// 16.
int Painter::fitScale(const std::string& s, int w, int h, int maxScale) {
    const int n = static_cast<int>(s.size());
    if (n == 0) return 0;
    for (int scale = maxScale; scale >= 1; --scale)
        if (n * 6 * scale - scale + 2 <= w && 7 * scale + 2 <= h) return scale;
    return 0;
}

std::vector<std::string> Painter::wrap(const std::string& s, int w, int scale) {
    const auto fits = [&](const std::string& line) {
        return static_cast<int>(line.size()) * 6 * scale - scale + 2 <= w;
    };
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        const std::string word = s.substr(at, end - at);
        // A word too wide by itself is not split: it goes on an empty line and overruns w. At
        // scale 1 and w = 43, seven characters fit, so "one two six" becomes "one two" and "six".
        if (!line.empty() && !fits(line + " " + word)) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool Painter::label(const Rect& r, const std::string& s, std::uint32_t ink, std::uint32_t edge,
                    int maxScale) {
    const int scale = fitScale(s, r.w, r.h, maxScale);
    if (scale == 0) return false;
    const int n = static_cast<int>(s.size());
    const int tw = n * 6 * scale - scale, th = 7 * scale;
    // Centred by the ink's size. The 2 pixels fitScale kept leave at least one on each side, so
    // the edge stays within r.
    text(r.x + (r.w - tw) / 2, r.y + (r.h - th) / 2, scale, s, ink, edge);
    return true;
}

}  // namespace standin
