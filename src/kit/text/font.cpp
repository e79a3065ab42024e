/*
 * Finds font files through fontconfig and turns characters into alpha bitmaps with FreeType. A
 * face name is resolved to a file and index, Font::open loads that face plus a fallback at one
 * pixel size, and glyphs are then rendered on first use and kept in the font. Measuring goes
 * through the same glyph cache. The FreeType library, the fontconfig configuration and the list of
 * private files are shared by the whole process. A private file has to be added before a font is
 * opened for its face name to be found.
 */
#include "kit/text/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/stat.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "kit/text/utf8.h"

namespace kit::text {
namespace {

// Not recursive: code that holds it must not call a function that takes it, such as resolveFace or
// Font::glyph.
std::mutex gLock;
// Kept because removing one file means adding the remaining ones again.
std::set<std::string> gPrivateFiles;

// Set up once, on the first call. A failure is remembered as null, so callers have to test for it.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// The same configuration serves adding and matching, which is how private files become visible to
// resolveFace.
FcConfig* config() {
    static FcConfig* c = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return c;
}

// Ids start at 1 and are not handed out again after a font is destroyed.
std::atomic<std::uint64_t> gNextFontId{1};

}  // namespace

// Returns the number of faces in the file, 0 on failure.
int addPrivateFontFile(const std::string& path) {
    std::lock_guard<std::mutex> g(gLock);
    FT_Library lib = library();
    FT_Face face = nullptr;
    // Only a regular file: FreeType's open would wait on a named pipe, and read a device without end.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Face index -1 has FreeType just check the format and fill in the number of faces.
    if (!lib || FT_New_Face(lib, path.c_str(), -1, &face) != 0) return 0;
    int faces = int(face->num_faces);
    FT_Done_Face(face);
    if (faces <= 0 || !FcConfigAppFontAddFile(config(), reinterpret_cast<const FcChar8*>(path.c_str())))
        return 0;
    // A path added twice is held once, so one removal drops it.
    gPrivateFiles.insert(path);
    return faces;
}

// The path must be spelled as it was when added; otherwise nothing changes and the result is
// false.
bool removePrivateFontFile(const std::string& path) {
    std::lock_guard<std::mutex> g(gLock);
    if (!gPrivateFiles.erase(path)) return false;
    // fontconfig only clears the whole application set: add back the files that stay.
    FcConfigAppFontClear(config());
    for (const auto& f : gPrivateFiles)
        FcConfigAppFontAddFile(config(), reinterpret_cast<const FcChar8*>(f.c_str()));
    return true;
}

// fontconfig answers with the nearest match, so true does not mean that the named face is
// installed. On failure `file` and `index` keep their values.
bool resolveFace(const std::string& faceName, std::string& file, int& index) {
    std::lock_guard<std::mutex> g(gLock);
    FcPattern* pat = FcPatternCreate();
    if (!faceName.empty())
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    // A Japanese face as the fallback: the game's texts are Japanese.
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // FcFontMatch expects both substitutions to have been made on the pattern first.
    FcConfigSubstitute(config(), pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config(), pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* f = nullptr;
    int idx = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f;
    if (ok) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(f);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
        index = idx;
    }
    FcPatternDestroy(match);
    return ok;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t length = utf8CharAt(s, i, code);
        out.push_back(length > 0 ? code : 0xFFFD);
        // Moving one byte past an undecodable place keeps the loop from standing still.
        i += length > 0 ? length : 1;
    }
    return out;
}

struct Font::Faces {
    std::vector<FT_Face> faces;  // the named face, then a fallback
    FT_Stroker stroker = nullptr;
    ~Faces() {
        if (stroker) FT_Stroker_Done(stroker);
        for (FT_Face f : faces) FT_Done_Face(f);
    }
};

// Size and edge are clamped rather than refused. Null comes back when FreeType did not start or
// neither face could be loaded.
std::unique_ptr<Font> Font::open(const FontSpec& specIn) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    FontSpec spec = specIn;
    spec.size = std::clamp(spec.size, 1, 512);
    spec.edgeSize = std::clamp(spec.edgeSize, 0, 32);
    std::unique_ptr<Font> font(new Font);
    font->faces_ = std::make_unique<Faces>();
    for (const std::string& name : {spec.face, std::string("IPAPGothic")}) {
        std::string file;
        int index = 0;
        // resolveFace takes gLock itself, so the lock below is taken after it returns; the other
        // order would deadlock.
        if (!resolveFace(name, file, index)) continue;
        FT_Face face = nullptr;
        std::lock_guard<std::mutex> g(gLock);
        if (FT_New_Face(lib, file.c_str(), index, &face) != 0) continue;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.size));
        font->faces_->faces.push_back(face);
    }
    if (font->faces_->faces.empty()) return nullptr;
    FT_Face main = font->faces_->faces[0];
    // FreeType's metrics are in 64ths of a pixel, rounded up here: 1000 is 15.6 pixels and gives
    // 16.
    font->ascent_ = int((main->size->metrics.ascender + 63) >> 6);
    font->lineHeight_ = int((main->size->metrics.height + 63) >> 6);
    if (spec.edgeSize > 0) {
        FT_Stroker_New(lib, &font->faces_->stroker);
        // The radius is in 64ths of a pixel too, so an edge of 2 is passed as 128.
        FT_Stroker_Set(font->faces_->stroker, FT_Fixed(spec.edgeSize) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // The clamped values are stored, and glyph() works from these.
    font->spec_ = spec;
    font->id_ = gNextFontId++;
    return font;
}

// Defined here, where Faces is a complete type and can be deleted.
Font::~Font() = default;

namespace {

void copyBitmap(const FT_Bitmap& bm, int left, int top, GlyphBitmap& out) {
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.left = left;
    out.top = top;
    out.alpha.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Rows are `pitch` bytes apart, which can be more than the width needs.
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            // Monochrome bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10 is
            // byte 1, shifted right by 5. They widen to 0 or 255, so both modes yield the same
            // format.
            std::uint8_t v =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
            out.alpha[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = v;
        }
}

// Renders a glyph (of the outline, or of its stroked border) into `out`.
bool render(FT_Glyph glyph, bool antialias, GlyphBitmap& out) {
    // On success the final 1 frees the glyph passed in and `glyph` becomes the new bitmap, so the
    // caller must not use or free its own handle afterwards.
    if (FT_Glyph_To_Bitmap(&glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO, nullptr, 1) != 0)
        return false;
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    copyBitmap(bg->bitmap, bg->left, bg->top, out);
    FT_Done_Glyph(glyph);
    return true;
}

}  // namespace

const Glyph& Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    // The entry is made before rendering, so a character that fails to load stays cached as it is
    // and is not tried again.
    Glyph& g = glyphs_[c];
    std::lock_guard<std::mutex> lock(gLock);
    FT_Face face = faces_->faces[0];
    // Index 0 means that a face lacks the character. If all of them lack it, the first face's
    // missing-glyph shape is drawn.
    FT_UInt index = 0;
    for (FT_Face f : faces_->faces)
        if ((index = FT_Get_Char_Index(f, FT_ULong(c))) != 0) {
            face = f;
            break;
        }
    // Embedded bitmaps are refused because the weight, slant and edge steps need an outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The strength is in 64ths of a pixel: size 24 at thickness 8 gives 24 x 2 x 2 = 96, or
        // 1.5 pixels.
        if (spec_.thickness > 6)  // heavier weights embolden the outline
            FT_Outline_Embolden(&slot->outline, FT_Pos(spec_.size * (spec_.thickness - 6) * 2));
        if (spec_.italic) {
            // In 16.16 fixed point, x gains about 0.21 of y: a point 20 pixels above the baseline
            // moves right by about 4.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // Rounded to the nearest pixel. Weight, slant and edge change the shape but not this advance.
    g.advance = int((slot->advance.x + 32) >> 6);
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return g;
    if (faces_->stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph border = nullptr;
        if (FT_Glyph_Copy(glyph, &border) == 0) {
            // Works on a copy, as the fill still needs the plain outline. The 0 picks the outer
            // border, and the 1 frees the copy once it is replaced by the stroked shape.
            if (FT_Glyph_StrokeBorder(&border, faces_->stroker, 0, 1) == 0)
                render(border, spec_.antialias, g.edge);
            else
                FT_Done_Glyph(border);
        }
    }
    render(glyph, spec_.antialias, g.fill);
    return g;
}

// Adds up the advances without kerning or the edge's width, and renders characters not yet cached
// on the way.
int Font::measure(std::string_view text) const {
    int width = 0;
    for (char32_t c : decodeUtf8(text)) width += glyph(c).advance;
    return width;
}

}  // namespace kit::text
