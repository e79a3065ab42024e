// Fonts: face names resolved by fontconfig (with the game's private font files added to this program's font
// set), glyphs rasterised by FreeType, edges drawn with its stroker, widths measured from the face's own
// advances. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit::text {

// Adds a font file to the fonts this program sees (not the system's). Returns the number of faces added,
// 0 when the file is not a font.
int addPrivateFontFile(const std::string& path);
// Takes it out again; false when it had not been added.
bool removePrivateFontFile(const std::string& path);
// The file (and face index) fontconfig picks for a face name; the best match when the name is unknown.
bool resolveFace(const std::string& faceName, std::string& file, int& index);

// Decodes UTF-8; bytes that do not form a character give U+FFFD each.
std::u32string decodeUtf8(std::string_view text);

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;            // from the pen position on the baseline to the bitmap's top-left
    std::vector<std::uint8_t> alpha;  // coverage, rows top to bottom
};

struct Glyph {
    GlyphBitmap fill;
    GlyphBitmap edge;  // empty without an edge
    int advance = 0;   // pixels
};

struct FontSpec {
    std::string face;
    int size = 16;      // pixels
    int thickness = 6;  // 0..9; above 6 is bolder
    int edgeSize = 0;   // pixels of edge, 0 for none
    bool italic = false;
    bool antialias = true;
};

class Font {
  public:
    // Null when neither the face nor any fallback can be opened.
    static std::unique_ptr<Font> open(const FontSpec& spec);
    ~Font();

    const FontSpec& spec() const { return spec_; }
    // Width in pixels of the first `byteLength` bytes of `text` (all of it when byteLength < 0).
    int measure(std::string_view text) const;
    const Glyph& glyph(char32_t c) const;
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }
    // A key unique to this font object, for glyph caches.
    std::uint64_t id() const { return id_; }

  private:
    Font() = default;
    struct Faces;
    std::unique_ptr<Faces> faces_;
    FontSpec spec_;
    int ascent_ = 0, lineHeight_ = 0;
    std::uint64_t id_ = 0;
    mutable std::map<char32_t, Glyph> glyphs_;
};

}  // namespace kit::text
