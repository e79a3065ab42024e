// Fonts: face lookup, private font files, glyph edges, measuring, UTF-8.
#include "kit/text/font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each byte that cannot be part of a valid character gives its own U+FFFD, so a broken run yields
// as many replacements as it has bytes.
TEST(Utf8, DecodesCharactersAndReplacesBrokenBytes) {
    EXPECT_EQ(kit::text::decodeUtf8("A★撃"), (std::u32string{U'A', U'★', U'撃'}));
    EXPECT_EQ(kit::text::decodeUtf8("\xE3\x80"), (std::u32string{0xFFFD, 0xFFFD})) << "cut character";
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the final
    // a would be read as part of \xAF. C0 AF is a two-byte spelling of the slash, which fits in
    // one byte.
    EXPECT_EQ(kit::text::decodeUtf8("\xC0\xAF"
                                    "a"),
              (std::u32string{0xFFFD, 0xFFFD, U'a'}))
        << "overlong";
    // These bytes would decode to U+D800, half of a UTF-16 pair and not a character.
    EXPECT_EQ(kit::text::decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "surrogate";
    EXPECT_TRUE(kit::text::decodeUtf8("").empty());
}

TEST(Font, FaceNamesResolveThroughFontconfig) {
    std::string file;
    int index = -1;
    ASSERT_TRUE(kit::text::resolveFace("IPA Pゴシック", file, index));
    EXPECT_NE(file.find("ipagp"), std::string::npos) << file;
    // An unknown face still gives a face that has Japanese characters.
    ASSERT_TRUE(kit::text::resolveFace("No Such Face", file, index));
    // Opening goes through the same fallback: a positive advance shows that the substitute face
    // can set a Japanese character.
    auto font = kit::text::Font::open({"No Such Face", 16, 6, 0, false, true});
    ASSERT_TRUE(font);
    EXPECT_GT(font->glyph(U'撃').advance, 0);
}

TEST(Font, PrivateFontFilesJoinThisProgramsFontSet) {
    // A copy under a new name stands in for the game's own font file.
    auto dir = std::filesystem::path(VELMORA_BINARY_DIR) / "font_test";
    std::filesystem::create_directories(dir);
    auto copy = dir / "private.ttf";
    // Overwriting lets the test run again in a build folder that still holds the copy.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", copy,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(kit::text::addPrivateFontFile(copy.string()), 1);
    std::string file;
    int index = 0;
    ASSERT_TRUE(kit::text::resolveFace("DejaVu Sans Mono", file, index));
    EXPECT_TRUE(kit::text::removePrivateFontFile(copy.string()));
    // The first call took the file out of the set, so a second one finds nothing to remove.
    EXPECT_FALSE(kit::text::removePrivateFontFile(copy.string()));
    EXPECT_EQ(kit::text::addPrivateFontFile((dir / "missing.ttf").string()), 0);
}

TEST(Font, MeasuresWithTheFacesOwnAdvancesAndSizes) {
    auto small = kit::text::Font::open({"IPA Pゴシック", 16, 6, 0, false, true});
    auto large = kit::text::Font::open({"IPA Pゴシック", 32, 6, 0, false, true});
    ASSERT_TRUE(small && large);
    int w = small->measure("Score 123");
    EXPECT_GT(w, 30);
    // Twice the size should give twice the width; the 4 leaves room for rounding in the advances.
    EXPECT_NEAR(large->measure("Score 123"), 2 * w, 4);
    EXPECT_EQ(small->measure(""), 0);
    EXPECT_EQ(small->measure("最高点"), 3 * small->glyph(U'最').advance) << "full-width characters";
    EXPECT_EQ(small->measure("i") < small->measure("W"), true) << "a proportional face";
}

TEST(Font, EdgesSurroundTheGlyphAndWeightThickens) {
    auto plain = kit::text::Font::open({"IPA Pゴシック", 24, 6, 0, false, true});
    auto edged = kit::text::Font::open({"IPA Pゴシック", 24, 6, 2, false, true});
    auto heavy = kit::text::Font::open({"IPA Pゴシック", 24, 9, 0, false, true});
    ASSERT_TRUE(plain && edged && heavy);
    const auto& g = edged->glyph(U'A');
    EXPECT_TRUE(plain->glyph(U'A').edge.alpha.empty());
    // The edged font differs from the plain one only in the 2, which could add 2 on both sides, 4
    // in all; 3 is the least accepted.
    EXPECT_GE(g.edge.width, g.fill.width + 3);
    EXPECT_GE(g.edge.height, g.fill.height + 3);
    // Summing the coverage counts partly covered pixels too, so thickening shows even where the
    // bitmap keeps its size.
    auto ink = [](const kit::text::GlyphBitmap& b) {
        long sum = 0;
        for (auto a : b.alpha) sum += a;
        return sum;
    };
    // The heavier l needs over a quarter more ink: for a plain sum of 1000, more than 1250.
    EXPECT_GT(ink(heavy->glyph(U'l').fill), ink(plain->glyph(U'l').fill) * 5 / 4);
}

}  // namespace

// fontconfig keeps its configuration caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name and drops leak reports whose stack passes through the
    // named library.
    return "leak:libfontconfig.so\n";
}
