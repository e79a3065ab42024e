/*
 * Turns strings into coloured quads, one glyph at a time. A draw decodes the UTF-8 text and looks
 * each glyph up in a cache keyed by font id, character and edge or fill; a miss packs the bitmap
 * into the newest page and remembers the resulting view. Packing fills a page left to right in
 * rows and opens another page when the rows run out, so earlier pages are not revisited.
 */
#include "kit/gl/text_drawer.h"

#include <algorithm>

namespace kit::gl {

Image TextDrawer::pack(const text::GlyphBitmap& bm) {
    // With a one-pixel margin on both sides, the largest glyph that fits is 1022 pixels a side;
    // empty or larger ones yield an invalid image, which draw() skips.
    if (bm.width <= 0 || bm.height <= 0 || bm.width > kPage - 2 || bm.height > kPage - 2) return {};
    // Shelves of glyphs, one pixel apart so bilinear draws do not pick up a neighbour.
    if (pages_.empty() || shelfX_ + bm.width + 1 > kPage) {
        shelfX_ = 1;
        // The next row starts below the tallest glyph of this one: a row at 1 with height 20 is
        // followed by one at 22.
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + bm.height + 1 > kPage) {
        // White and transparent, so bilinear draws blend glyph edges towards white, not towards black.
        Pixels blank{kPage, kPage, std::vector<std::uint8_t>(std::size_t(kPage) * kPage * 4, 255)};
        for (std::size_t i = 3; i < blank.rgba.size(); i += 4) blank.rgba[i] = 0;
        pages_.push_back(renderer_.createImage(blank));
        shelfX_ = 1;
        shelfY_ = 1;
        shelfH_ = 0;
    }
    Pixels p{bm.width, bm.height, {}};
    p.rgba.reserve(bm.alpha.size() * 4);
    for (std::uint8_t a : bm.alpha) p.rgba.insert(p.rgba.end(), {255, 255, 255, a});
    renderer_.writeImage(pages_.back(), shelfX_, shelfY_, p, true);  // a part of the page not used yet
    Image img = Renderer::subImage(pages_.back(), shelfX_, shelfY_, bm.width, bm.height);
    shelfX_ += bm.width + 1;
    shelfH_ = std::max(shelfH_, bm.height);
    return img;
}

Image TextDrawer::glyphImage(const text::Font& font, char32_t c, bool edge) {
    auto key = std::make_tuple(font.id(), c, edge);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const text::Glyph& g = font.glyph(c);
    // An empty result is cached too, so a blank glyph is not packed again at each draw.
    Image img = pack(edge ? g.edge : g.fill);
    cache_.emplace(key, img);
    return img;
}

void TextDrawer::draw(const text::Font& font, float x, float y, std::string_view text, std::uint32_t colour,
                      std::uint32_t edgeColour, float scaleX, float scaleY) {
    std::u32string chars = text::decodeUtf8(text);
    int edge = font.spec().edgeSize;
    // Every length across is times scaleX and every length down times scaleY (exact at scale 1).
    float baseline = y + float(edge + font.ascent()) * scaleY;
    for (int pass = edge > 0 ? 0 : 1; pass < 2; ++pass) {
        bool edgePass = pass == 0;
        std::uint32_t c = edgePass ? edgeColour : colour;
        // Each pass restarts the pen at the same place, so the fill lands over its edge.
        float pen = x + float(edge) * scaleX;
        for (char32_t ch : chars) {
            const text::Glyph& g = font.glyph(ch);
            const text::GlyphBitmap& bm = edgePass ? g.edge : g.fill;
            Image img = glyphImage(font, ch, edgePass);
            if (img.valid()) {
                float gx = pen + float(bm.left) * scaleX, gy = baseline - float(bm.top) * scaleY;
                float w = float(img.width), h = float(img.height);
                float dw = w * scaleX, dh = h * scaleY;
                Corner q[4] = {
                    {gx, gy, 0, 0}, {gx + dw, gy, w, 0}, {gx + dw, gy + dh, w, h}, {gx, gy + dh, 0, h}};
                // The narrowing casts keep the low byte: 0xFF8000 gives 255, 128, 0.
                renderer_.drawQuadColoured(img, q, std::uint8_t(c >> 16), std::uint8_t(c >> 8),
                                           std::uint8_t(c));
            }
            // Glyphs without an image still advance the pen.
            pen += float(g.advance) * scaleX;
        }
    }
}

void TextDrawer::prepare(const text::Font& font, std::string_view text) {
    const bool edged = font.spec().edgeSize > 0;
    for (char32_t ch : text::decodeUtf8(text)) {
        glyphImage(font, ch, false);
        if (edged) glyphImage(font, ch, true);
    }
}

void TextDrawer::forget(const text::Font& font) {
    // Only cache entries go; their page space stays taken until clear().
    for (auto it = cache_.begin(); it != cache_.end();)
        it = std::get<0>(it->first) == font.id() ? cache_.erase(it) : std::next(it);
}

void TextDrawer::clear() {
    cache_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

}  // namespace kit::gl
