/*
 * Computes vertex positions on the CPU and draws nothing itself. Image draws fill four corners,
 * each pairing a screen position with a position in image pixels, going round from the top-left.
 * Shapes append unindexed triangles to the caller's vector without clearing it, so several shapes
 * can gather in one list. Input that leaves nothing to draw writes nothing: the region draw
 * reports false, while the shapes just leave the vector as it was.
 */
#include "kit/gl/draw2d.h"

#include <algorithm>
#include <cmath>

namespace kit::gl {

bool regionQuad(const ImageView& image, const RegionDraw& d, Corner (&out)[4]) {
    if (!image.valid() || d.width <= 0 || d.height <= 0) return false;
    // A negative scale passes and mirrors about the pivot; only zero is refused, as it would
    // flatten the quad.
    if (!std::isfinite(d.scaleX) || !std::isfinite(d.scaleY) || !std::isfinite(d.angle) ||
        !std::isfinite(d.destX) || !std::isfinite(d.destY) || d.scaleX == 0.0f || d.scaleY == 0.0f)
        return false;
    // Clip the source rectangle to the image, remembering how much was cut on the left and top.
    long x0 = std::clamp<long>(d.srcX, 0, image.width), y0 = std::clamp<long>(d.srcY, 0, image.height);
    long x1 = std::clamp<long>(long(d.srcX) + d.width, 0, image.width);
    long y1 = std::clamp<long>(long(d.srcY) + d.height, 0, image.height);
    if (x1 <= x0 || y1 <= y0) return false;
    // With srcX -10, width 50 and an image 100 wide, x0 is 0 and x1 is 40, so lx is {10, 50}: the
    // visible part stays 10 pixels in.
    float lx[2] = {float(x0 - d.srcX), float(x1 - d.srcX)};  // within the requested region
    float ly[2] = {float(y0 - d.srcY), float(y1 - d.srcY)};
    float c = std::cos(d.angle), s = std::sin(d.angle);
    static constexpr int kCx[4] = {0, 1, 1, 0}, kCy[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        float px = lx[kCx[i]], py = ly[kCy[i]];
        // Mirrors within the requested width, not the clipped one, so 10 and 50 above become 40
        // and 0. Only the placement flips; u and v below still come from px and py.
        float placeX = d.flipX ? float(d.width) - px : px;
        float placeY = d.flipY ? float(d.height) - py : py;
        float ox = (placeX - d.pivotX) * d.scaleX, oy = (placeY - d.pivotY) * d.scaleY;
        out[i].x = d.destX + ox * c - oy * s;
        out[i].y = d.destY + ox * s + oy * c;
        out[i].u = float(d.srcX) + px;
        out[i].v = float(d.srcY) + py;
    }
    return true;
}

void imageOnCorners(const ImageView& image, const float (&xy)[8], Corner (&out)[4]) {
    float w = float(image.width), h = float(image.height);
    const float uv[8] = {0, 0, w, 0, w, h, 0, h};
    for (int i = 0; i < 4; ++i) out[i] = {xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1]};
}

namespace {
void quad(float x0, float y0, float x1, float y1, std::vector<float>& out) {
    // The outline code relies on empty or inverted spans being dropped here.
    if (x1 <= x0 || y1 <= y0) return;
    out.insert(out.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
}
}  // namespace

void rectangleTriangles(int x1, int y1, int x2, int y2, bool filled, std::vector<float>& out) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    float a = float(x1), b = float(y1), c = float(x2), d = float(y2);
    if (filled) {
        quad(a, b, c, d, out);
        return;
    }
    // The sides run between the top and bottom rows, so no pixel is covered twice, which would
    // show in a translucent outline. At height 1 only this top row is left.
    quad(a, b, c, std::min(b + 1, d), out);
    if (d - 1 > b) quad(a, d - 1, c, d, out);
    quad(a, b + 1, std::min(a + 1, c), d - 1, out);
    if (c - 1 > a) quad(c - 1, b + 1, c, d - 1, out);
}

void circleTriangles(float cx, float cy, float radius, bool filled, float thickness,
                     std::vector<float>& out) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy)) return;
    // Larger circles get more segments: radius 10 gives 27, radius 100 gives 162.
    int n = std::clamp(int(radius * 1.5f) + 12, 12, 512);
    // A thickness reaching the centre makes inner 0, and the outline becomes a filled fan.
    float inner = filled ? 0.0f : std::max(0.0f, radius - std::max(thickness, 1.0f));
    const float step = 6.2831853f / float(n);
    for (int i = 0; i < n; ++i) {
        float a0 = step * float(i), a1 = step * float(i + 1);
        float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        float ox0 = cx + c0 * radius, oy0 = cy + s0 * radius, ox1 = cx + c1 * radius, oy1 = cy + s1 * radius;
        if (inner <= 0.0f) {
            out.insert(out.end(), {cx, cy, ox0, oy0, ox1, oy1});
        } else {
            float ix0 = cx + c0 * inner, iy0 = cy + s0 * inner, ix1 = cx + c1 * inner, iy1 = cy + s1 * inner;
            out.insert(out.end(), {ix0, iy0, ox0, oy0, ox1, oy1, ix0, iy0, ox1, oy1, ix1, iy1});
        }
    }
}

void lineTriangles(float x1, float y1, float x2, float y2, float thickness, std::vector<float>& out) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    // Through pixel centres, half a pixel longer at each end so a line covers both end pixels.
    float ax = x1 + 0.5f, ay = y1 + 0.5f, bx = x2 + 0.5f, by = y2 + 0.5f;
    float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    // A single point has no direction, so it takes a horizontal one and becomes a one-pixel-long
    // mark.
    if (len < 1e-6f) {
        dx = 1.0f;
        dy = 0.0f;
    } else {
        dx /= len;
        dy /= len;
    }
    float h = std::max(thickness, 1.0f) * 0.5f;
    float nx = -dy * h, ny = dx * h;
    // From (0, 0) to (3, 0) at thickness 1 this covers x 0 to 4 and y 0 to 1.
    ax -= dx * 0.5f, ay -= dy * 0.5f, bx += dx * 0.5f, by += dy * 0.5f;
    out.insert(out.end(), {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax + nx, ay + ny, bx - nx,
                           by - ny, ax - nx, ay - ny});
}

}  // namespace kit::gl
