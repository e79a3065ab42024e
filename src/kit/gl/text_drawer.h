// Text on the GL frame: glyphs of kit::text fonts packed into atlas textures (white, coverage in alpha) and
// drawn as sprites, so text follows the blend mode and tint like any image.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "kit/gl/renderer.h"
#include "kit/text/font.h"

namespace kit::gl {

class TextDrawer {
  public:
    explicit TextDrawer(Renderer& renderer) : renderer_(renderer) {}

    // Draws `text` with its top-left at (x, y) in colour 0xRRGGBB, stretched by (scaleX, scaleY) from there.
    // An edged font draws its edge first, in `edgeColour`, under every glyph.
    void draw(const text::Font& font, float x, float y, std::string_view text, std::uint32_t colour,
              std::uint32_t edgeColour, float scaleX = 1.0f, float scaleY = 1.0f);
    // Makes the glyphs of `text` ready, so that drawing it later adds sprites and nothing else (packing a
    // glyph may send the sprites waiting to be drawn to the frame).
    void prepare(const text::Font& font, std::string_view text);
    // Forgets the glyphs of a released font.
    void forget(const text::Font& font);
    void clear();

  private:
    Image glyphImage(const text::Font& font, char32_t c, bool edge);
    Image pack(const text::GlyphBitmap& bm);

    Renderer& renderer_;
    std::map<std::tuple<std::uint64_t, char32_t, bool>, Image> cache_;
    std::vector<Image> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    static constexpr int kPage = 1024;
};

}  // namespace kit::gl
