// The GL renderer against the blend formulas, the draw geometry and golden frames.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/gl/draw2d.h"
#include "kit/gl/text_drawer.h"
#include "render/gl_fixture.h"

namespace rendertest {
namespace {

using kit::gl::Corner;
using kit::gl::Image;
using kit::gl::RegionDraw;

void drawAt(kit::gl::Renderer& r, const Image& img, float x, float y, bool transparent = true) {
    Corner c[4];
    RegionDraw d;
    d.width = img.width;
    d.height = img.height;
    d.destX = x;
    d.destY = y;
    if (kit::gl::regionQuad(img, d, c)) r.drawQuad(img, c, transparent);
}

void fillRect(kit::gl::Renderer& r, int x1, int y1, int x2, int y2, int cr, int cg, int cb) {
    std::vector<float> t;
    kit::gl::rectangleTriangles(x1, y1, x2, y2, true, t);
    r.fillTriangles(t.data(), int(t.size() / 2), std::uint8_t(cr), std::uint8_t(cg), std::uint8_t(cb));
}

int lerp(double s, double d, double a) {
    return int(std::lround(s * a + d * (1 - a)));
}

// Each blend mode of the kit over a known background, with parameter 128 (a = 128 / 255).
TEST_F(GlTest, BlendModesFollowTheirFormulas) {
    const int dr = 100, dg = 150, db = 200;  // background
    const int sr = 200, sg = 100, sb = 50;   // source
    const double a = 128 / 255.0;
    struct Case {
        int mode;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, rgb(sr, sg, sb)},
        {1, rgb(lerp(sr, dr, a), lerp(sg, dg, a), lerp(sb, db, a))},
        {2, rgb(std::min(255, dr + int(std::lround(sr * a))), std::min(255, dg + int(std::lround(sg * a))),
                std::min(255, db + int(std::lround(sb * a))))},
        {3, rgb(std::max(0, dr - int(std::lround(sr * a))), std::max(0, dg - int(std::lround(sg * a))),
                std::max(0, db - int(std::lround(sb * a))))},
        {4, rgb(dr * sr / 255, dg * sg / 255, db * sb / 255)},
        {10, rgb(lerp(255 - sr, dr, a), lerp(255 - sg, dg, a), lerp(255 - sb, db, a))},
        {11,
         rgb(int(std::lround(dr * (sr / 255.0 * a + 1 - a))), int(std::lround(dg * (sg / 255.0 * a + 1 - a))),
             int(std::lround(db * (sb / 255.0 * a + 1 - a))))},
    };
    Image src = renderer.createImage(solid(16, 16, sr, sg, sb));
    fillRect(renderer, 0, 0, 7 * 24, 24, dr, dg, db);
    for (int i = 0; i < 7; ++i) {
        renderer.setBlendMode(cases[i].mode, 128);
        drawAt(renderer, src, float(i * 24 + 4), 4);
    }
    renderer.setBlendMode(0, 0);
    for (int i = 0; i < 7; ++i) {
        std::uint32_t got = pixel(i * 24 + 12, 12);
        EXPECT_TRUE(near(got, cases[i].expected, 2))
            << "mode " << cases[i].mode << ": " << show(got) << " expected " << show(cases[i].expected);
        EXPECT_EQ(pixel(i * 24 + 2, 12), rgb(dr, dg, db)) << "outside the image stays";
    }
    expectGolden("blend_modes", 0, 0, 7 * 24, 24);
}

// The picture's own alpha combines with the blend parameter; transparency off draws it opaque.
TEST_F(GlTest, PictureAlphaAndTransparencyFlag) {
    Image half = renderer.createImage(solid(8, 8, 255, 255, 255, 128));
    fillRect(renderer, 0, 0, 64, 16, 0, 0, 0);
    renderer.setBlendMode(1, 255);
    drawAt(renderer, half, 0, 0);
    renderer.setBlendMode(1, 128);
    drawAt(renderer, half, 16, 0);
    renderer.setBlendMode(0, 0);
    drawAt(renderer, half, 32, 0);
    drawAt(renderer, half, 48, 0, false);
    EXPECT_TRUE(near(pixel(4, 4), rgb(128, 128, 128), 2)) << show(pixel(4, 4));
    EXPECT_TRUE(near(pixel(20, 4), rgb(64, 64, 64), 2)) << show(pixel(20, 4));
    EXPECT_TRUE(near(pixel(36, 4), rgb(128, 128, 128), 2)) << "mode 0 honours the picture's alpha";
    EXPECT_EQ(pixel(52, 4), rgb(255, 255, 255)) << "transparency off is opaque";
}

// The tint multiplies images and shapes alike; 254 is neutral.
TEST_F(GlTest, TintAppliesToImagesAndShapes) {
    Image white = renderer.createImage(solid(8, 8, 255, 255, 255));
    renderer.setTint(128, 255, 64);
    drawAt(renderer, white, 0, 0);
    fillRect(renderer, 10, 0, 18, 8, 255, 255, 255);
    renderer.setTint(254, 254, 254);
    drawAt(renderer, white, 20, 0);
    fillRect(renderer, 30, 0, 38, 8, 200, 100, 0);
    renderer.setTint(300, -5, 254);
    fillRect(renderer, 40, 0, 48, 8, 255, 255, 255);
    EXPECT_TRUE(near(pixel(4, 4), rgb(128, 255, 64), 1)) << show(pixel(4, 4));
    EXPECT_TRUE(near(pixel(14, 4), rgb(128, 255, 64), 1)) << show(pixel(14, 4));
    EXPECT_EQ(pixel(24, 4), rgb(255, 255, 255));
    EXPECT_EQ(pixel(34, 4), rgb(200, 100, 0));
    EXPECT_EQ(pixel(44, 4), rgb(255, 0, 255)) << "tints clamp to 0..255";
    expectGolden("tint", 0, 0, 48, 8);
}

// A 16 x 8 picture, red on the left half and blue on the right, with a green top-left pixel.
kit::gl::Pixels marker() {
    kit::gl::Pixels p{16, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool corner = x == 0 && y == 0;
            p.rgba.insert(p.rgba.end(),
                          {std::uint8_t(corner  ? 0
                                        : x < 8 ? 255
                                                : 0),
                           std::uint8_t(corner ? 255 : 0), std::uint8_t(corner || x < 8 ? 0 : 255), 255});
        }
    return p;
}

TEST_F(GlTest, RotatedScaledAndPivotDraws) {
    Image img = renderer.createImage(marker());
    Corner c[4];
    // A quarter turn clockwise about the centre at scale 2: the left (red) half ends on top.
    RegionDraw d;
    d.width = 16, d.height = 8, d.destX = 40, d.destY = 40, d.pivotX = 8, d.pivotY = 4,
    d.scaleX = d.scaleY = 2;
    d.angle = 3.14159265f / 2;
    ASSERT_TRUE(kit::gl::regionQuad(img, d, c));
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(40, 30), rgb(255, 0, 0));
    EXPECT_EQ(pixel(40, 50), rgb(0, 0, 255));
    EXPECT_EQ(pixel(40, 60), rgb(0, 0, 0)) << "16 pixels scaled by 2 reach 16 below the centre";
    // Pivot (0, 0) at (80, 10), mirrored: the green corner stays at the pivot, the picture runs leftwards.
    RegionDraw m;
    m.width = 16, m.height = 8, m.destX = 80, m.destY = 10, m.flipX = true;
    ASSERT_TRUE(kit::gl::regionQuad(img, m, c));
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(95, 10), rgb(0, 255, 0));
    EXPECT_EQ(pixel(81, 12), rgb(0, 0, 255));
    // Separate x and y scales.
    RegionDraw s;
    s.width = 16, s.height = 8, s.destX = 100, s.destY = 60, s.scaleX = 0.5f, s.scaleY = 3;
    ASSERT_TRUE(kit::gl::regionQuad(img, s, c));
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(101, 80), rgb(255, 0, 0));
    EXPECT_EQ(pixel(106, 80), rgb(0, 0, 255));
    EXPECT_EQ(pixel(109, 80), rgb(0, 0, 0));
    // Scale 0 or not a number draws nothing (and does not fail).
    d.scaleX = d.scaleY = 0;
    EXPECT_FALSE(kit::gl::regionQuad(img, d, c));
    d.scaleX = d.scaleY = std::nanf("");
    EXPECT_FALSE(kit::gl::regionQuad(img, d, c));
    expectGolden("rotated_scaled", 0, 0, 128, 96);
}

TEST_F(GlTest, RegionsAreClippedToTheirImageAndQuadsMapCorners) {
    Image img = renderer.createImage(marker());
    Corner c[4];
    // A strip wider and higher than the picture: only the picture is drawn, where it would have been.
    RegionDraw r;
    r.srcX = -4, r.srcY = 2, r.width = 40, r.height = 20, r.destX = 10, r.destY = 10;
    ASSERT_TRUE(kit::gl::regionQuad(img, r, c));
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(13, 12), rgb(0, 0, 0)) << "the 4 columns left of the picture are empty";
    EXPECT_EQ(pixel(14, 12), rgb(255, 0, 0));
    EXPECT_EQ(pixel(29, 12), rgb(0, 0, 255));
    EXPECT_EQ(pixel(30, 12), rgb(0, 0, 0));
    EXPECT_EQ(pixel(14, 16), rgb(0, 0, 0)) << "rows 2..7 of the picture only";
    // Wholly outside, or of zero size: nothing.
    r.srcX = 100;
    EXPECT_FALSE(kit::gl::regionQuad(img, r, c));
    r.srcX = 0, r.width = 0;
    EXPECT_FALSE(kit::gl::regionQuad(img, r, c));
    // Onto a free quad: top-left, top-right, bottom-right, bottom-left; here a stretch to 32 x 32.
    const float xy[8] = {40, 40, 72, 40, 72, 72, 40, 72};
    kit::gl::imageOnCorners(img, xy, c);
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(41, 41), rgb(0, 255, 0));
    EXPECT_EQ(pixel(50, 60), rgb(255, 0, 0));
    EXPECT_EQ(pixel(66, 60), rgb(0, 0, 255));
    // A stretch with a negative extent mirrors.
    const float mirrored[8] = {112, 40, 80, 40, 80, 56, 112, 56};
    kit::gl::imageOnCorners(img, mirrored, c);
    renderer.drawQuad(img, c, true);
    EXPECT_EQ(pixel(111, 41), rgb(0, 255, 0));
    EXPECT_EQ(pixel(84, 50), rgb(0, 0, 255));
    expectGolden("region_quad", 0, 0, 120, 80);
}

TEST_F(GlTest, ShapesFilledAndOutlined) {
    std::vector<float> t;
    kit::gl::rectangleTriangles(4, 4, 24, 6, true, t);  // a 2-pixel bar: rows 4 and 5 only
    renderer.fillTriangles(t.data(), int(t.size() / 2), 255, 255, 255);
    t.clear();
    kit::gl::rectangleTriangles(30, 20, 4, 10, false, t);
    renderer.fillTriangles(t.data(), int(t.size() / 2), 0, 255, 0);
    t.clear();
    kit::gl::circleTriangles(60, 20, 12, true, 1, t);
    renderer.fillTriangles(t.data(), int(t.size() / 2), 255, 0, 0);
    t.clear();
    kit::gl::circleTriangles(90, 20, 12, false, 2, t);
    kit::gl::lineTriangles(4, 40, 100, 44, 3, t);
    renderer.fillTriangles(t.data(), int(t.size() / 2), 0, 128, 255);
    EXPECT_EQ(pixel(10, 5), rgb(255, 255, 255));
    EXPECT_EQ(pixel(10, 6), rgb(0, 0, 0)) << "the end of a rectangle is exclusive";
    EXPECT_EQ(pixel(4, 15), rgb(0, 255, 0));
    EXPECT_EQ(pixel(29, 15), rgb(0, 255, 0));
    EXPECT_EQ(pixel(15, 15), rgb(0, 0, 0)) << "an outline leaves the inside";
    EXPECT_EQ(pixel(60, 20), rgb(255, 0, 0));
    EXPECT_EQ(pixel(90, 20), rgb(0, 0, 0));
    EXPECT_EQ(pixel(90, 9), rgb(0, 128, 255));
    t.clear();
    kit::gl::circleTriangles(10, 10, 0, true, 1, t);
    kit::gl::circleTriangles(10, 10, -3, false, 1, t);
    EXPECT_TRUE(t.empty());
    expectGolden("shapes", 0, 0, 110, 50);
}

TEST_F(GlTest, CaptureCopiesWhatWasDrawnSoFar) {
    Image img = renderer.createImage(marker());
    drawAt(renderer, img, 100, 100);
    Image blank = renderer.createBlankImage(32, 32, false);
    renderer.capture(96, 96, 128, 128, blank);
    renderer.clearFrame();
    EXPECT_EQ(pixel(104, 104), rgb(0, 0, 0));
    drawAt(renderer, blank, 0, 0);
    EXPECT_EQ(pixel(4, 4), rgb(0, 255, 0));
    EXPECT_EQ(pixel(6, 6), rgb(255, 0, 0));
    EXPECT_EQ(pixel(14, 6), rgb(0, 0, 255));
    EXPECT_EQ(pixel(2, 2), rgb(0, 0, 0)) << "a capture is opaque";
    // A rectangle partly off the frame copies what is on it, where it belongs in the image.
    Image edge = renderer.createBlankImage(16, 16, false);
    renderer.capture(-8, -8, 8, 8, edge);
    kit::gl::Pixels e = renderer.readImage(edge);
    EXPECT_EQ(e.at(12, 12)[1], 255) << "frame (4, 4), green, lands at (12, 12)";
    EXPECT_EQ(e.at(3, 3)[1], 0);
}

TEST_F(GlTest, SubImagesShareThePixelsAndInvertWorksOnAPrivateCopy) {
    Image sheet = renderer.createImage(marker());
    Image left = kit::gl::Renderer::subImage(sheet, 0, 0, 8, 8);
    Image right = kit::gl::Renderer::subImage(sheet, 8, 0, 8, 8);
    EXPECT_EQ(left.texture, sheet.texture) << "a view, not a copy";
    Image clipped = kit::gl::Renderer::subImage(sheet, 12, 4, 100, 100);
    EXPECT_EQ(clipped.width, 4);
    EXPECT_EQ(clipped.height, 4);
    EXPECT_FALSE(kit::gl::Renderer::subImage(sheet, 40, 0, 8, 8).valid());
    renderer.invertImage(left);
    EXPECT_TRUE(left.texture != sheet.texture || left.x != sheet.x || left.y != sheet.y)
        << "a copy of its own";
    drawAt(renderer, left, 0, 0);
    drawAt(renderer, right, 10, 0);
    drawAt(renderer, sheet, 20, 0);
    EXPECT_EQ(pixel(0, 0), rgb(255, 0, 255));
    EXPECT_EQ(pixel(3, 3), rgb(0, 255, 255));
    EXPECT_EQ(pixel(13, 3), rgb(0, 0, 255));
    EXPECT_EQ(pixel(23, 3), rgb(255, 0, 0)) << "the sheet keeps its colours";
}

TEST_F(GlTest, SamplingNearestOrBilinear) {
    Image img = renderer.createImage(marker());
    Corner c[4];
    RegionDraw d;
    d.width = 16, d.height = 8, d.scaleX = d.scaleY = 4;
    ASSERT_TRUE(kit::gl::regionQuad(img, d, c));
    renderer.drawQuad(img, c, true);
    renderer.setBilinear(true);
    d.destY = 40;
    ASSERT_TRUE(kit::gl::regionQuad(img, d, c));
    renderer.drawQuad(img, c, true);
    renderer.setBilinear(false);
    std::uint32_t sharp = pixel(32, 16), soft = pixel(32, 56);
    EXPECT_TRUE(sharp == rgb(0, 0, 255) || sharp == rgb(255, 0, 0));
    EXPECT_GT(soft >> 16 & 255, 40u) << show(soft);
    EXPECT_GT(soft & 255, 40u) << show(soft);
}

// Pictures share atlas pages and alpha, additive and inverted draws share one blend state, so only the
// subtracting and multiplying blend states and a picture too large for an atlas start batches.
TEST_F(GlTest, SpritesBatchUntilTheBlendStateOrTextureChanges) {
    Image a = renderer.createImage(marker());
    Image b = renderer.createImage(solid(4, 4, 9, 9, 9));
    Image cellA = kit::gl::Renderer::subImage(a, 0, 0, 8, 8),
          cellB = kit::gl::Renderer::subImage(a, 8, 0, 8, 8);
    renderer.present(640, 480);
    for (int i = 0; i < 1000; ++i) drawAt(renderer, i % 2 ? cellA : cellB, float(i % 600), float(i % 400));
    for (int i = 0; i < 100; ++i) {
        renderer.setBlendMode(i % 2 ? 1 : 10, i);
        drawAt(renderer, a, 0, 0);
    }
    renderer.setBlendMode(2, 255);
    for (int i = 0; i < 100; ++i) {
        renderer.setBilinear(i % 3 == 0);
        drawAt(renderer, i % 2 ? a : b, 0, 0, i % 5 != 0);
    }
    fillRect(renderer, 0, 0, 4, 4, 1, 2, 3);
    renderer.flush();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 1);
    for (int mode : {3, 1, 4, 11, 0}) {
        renderer.setBlendMode(mode, 128);
        drawAt(renderer, a, 0, 0);
    }
    renderer.flush();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 1 + 4)
        << "subtract, the shared state, multiply twice in a row, shared";
    renderer.setBlendMode(1, 255);
    Image big = renderer.createImage(solid(kit::gl::kAtlasMaxSide + 1, 2, 1, 1, 1));
    drawAt(renderer, big, 0, 0);
    drawAt(renderer, a, 0, 0);
    renderer.flush();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 5 + 2) << "a large picture has a texture of its own";
    renderer.setBlendMode(0, 0);
}

// Packed pictures sit side by side in one texture: scaled up with bilinear sampling, a picture's edge shows
// its own colour, never its neighbour's.
TEST_F(GlTest, PackedPicturesDoNotBleedIntoEachOther) {
    Image red = renderer.createImage(solid(4, 4, 255, 0, 0));
    Image blue = renderer.createImage(solid(4, 4, 0, 0, 255));
    ASSERT_EQ(red.texture, blue.texture) << "both in one atlas page";
    renderer.setBilinear(true);
    for (int i = 0; i < 2; ++i) {
        Corner c[4];
        RegionDraw d;
        d.width = d.height = 4;
        d.scaleX = d.scaleY = 8;
        d.destX = float(i * 48);
        ASSERT_TRUE(kit::gl::regionQuad(i ? blue : red, d, c));
        renderer.drawQuad(i ? blue : red, c, true);
    }
    renderer.setBilinear(false);
    for (int y : {0, 15, 31})
        for (int x : {0, 31}) {
            EXPECT_EQ(pixel(x, y), rgb(255, 0, 0)) << x << "," << y;
            EXPECT_EQ(pixel(48 + x, y), rgb(0, 0, 255)) << x << "," << y;
        }
}

// A picture's place in an atlas is given back when its last image goes; a new picture may take it, and the
// sprites already drawn from the old one still show the old pixels.
TEST_F(GlTest, AFreedAtlasPlaceIsUsedAgainAfterItsSpritesAreDrawn) {
    const int pages = renderer.atlasPageCount();
    Image first = renderer.createImage(solid(300, 300, 0, 255, 0));
    const int x = first.x, y = first.y;
    drawAt(renderer, first, 0, 0);
    first = {};
    Image second = renderer.createImage(solid(300, 300, 255, 0, 255));
    EXPECT_EQ(second.x, x);
    EXPECT_EQ(second.y, y);
    drawAt(renderer, second, 320, 0);
    EXPECT_EQ(pixel(10, 10), rgb(0, 255, 0)) << "drawn before its place was used again";
    EXPECT_EQ(pixel(330, 10), rgb(255, 0, 255));
    EXPECT_EQ(renderer.atlasPageCount(), pages);
}

TEST_F(GlTest, BuiltInScreenShaders) {
    // A checker of 4-pixel squares over the field, then each shader over its part.
    kit::gl::Pixels checker{64, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = ((x / 4) + (y / 4)) % 2;
            checker.rgba.insert(checker.rgba.end(),
                                {std::uint8_t(on ? 255 : 20), std::uint8_t(x * 4), std::uint8_t(y * 4), 255});
        }
    Image pic = renderer.createImage(checker);
    drawAt(renderer, pic, 0, 0);
    drawAt(renderer, pic, 64, 0);
    auto vertices = [](float x0, float y0, float x1, float y1) {
        std::vector<kit::gl::ShaderVertex> v(4);
        float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i)
            v[std::size_t(i)] = {xs[i],        ys[i],        0,           1, 0xffffffffu, 0, float(i % 2),
                                 float(i / 2), float(i % 2), float(i / 2)};
        return v;
    };
    // Ripple: a 64 x 64 square captured and drawn back through the shader, as a triangle list.
    Image square = renderer.createBlankImage(64, 64, false);
    renderer.capture(0, 0, 64, 64, square);
    auto strip = vertices(0, 0, 64, 64);
    kit::gl::ShaderVertex list[6] = {strip[0], strip[1], strip[2], strip[3], strip[2], strip[1]};
    const float ripple[4] = {0.07f, 3.141592654f * 25.0f, 0, 0};
    renderer.drawShaded(kit::gl::ScreenShader::Ripple, square, list, 6, 4, ripple);
    // Mosaic: a triangle strip, no constants.
    Image field = renderer.createBlankImage(64, 64, false);
    renderer.capture(64, 0, 128, 64, field);
    auto quad = vertices(64, 0, 128, 64);
    const float none[4] = {0, 0, 0, 0};
    renderer.drawShaded(kit::gl::ScreenShader::Mosaic, field, quad.data(), 4, 5, none);
    // Each mosaic cell of 8 pixels is one colour.
    kit::gl::Pixels f = renderer.readFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(0, std::memcmp(f.at(64 + 16 + x, 8 + y), f.at(64 + 16, 8), 3));
    // The ripple leaves the corners of its square alone and moves the inside.
    EXPECT_EQ(0, std::memcmp(f.at(1, 1), checker.at(1, 1), 3));
    int moved = 0;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) moved += std::memcmp(f.at(x, y), checker.at(x, y), 3) != 0;
    EXPECT_GT(moved, 50);
    // An unknown primitive type draws nothing.
    renderer.drawShaded(kit::gl::ScreenShader::Mosaic, field, quad.data(), 4, 2, none);
    expectGolden("screen_shaders", 0, 0, 128, 64);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(GlTest, TextLineWithEdgeUnderTintAndBlend) {
    kit::gl::TextDrawer text(renderer);
    auto edged = kit::text::Font::open({"IPA Pゴシック", 20, 6, 2, false, true});
    auto plain = kit::text::Font::open({"IPA Pゴシック", 16, 6, 0, false, true});
    ASSERT_TRUE(edged && plain);
    std::vector<float> t;
    kit::gl::rectangleTriangles(0, 0, 200, 60, true, t);
    renderer.fillTriangles(t.data(), int(t.size() / 2), 40, 80, 160);
    text.draw(*edged, 4, 2, "Score 最高点", 0xffff00, 0x000000);
    renderer.setTint(255, 0, 255);
    text.draw(*plain, 4, 34, "Tint", 0xffffff, 0);
    renderer.setTint(254, 254, 254);
    renderer.setBlendMode(1, 128);
    text.draw(*plain, 60, 34, "Half", 0xffffff, 0);
    renderer.setBlendMode(0, 0);
    // Yellow inside the letters, black edge around them.
    kit::gl::Pixels f = renderer.readFrame();
    int yellow = 0, black = 0, magenta = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint8_t* p = f.at(x, y);
            yellow += p[0] > 240 && p[1] > 240 && p[2] < 20;
            black += p[0] < 10 && p[1] < 10 && p[2] < 10;
        }
    for (int y = 34; y < 56; ++y)
        for (int x = 0; x < 50; ++x)
            magenta += f.at(x, y)[0] > 240 && f.at(x, y)[1] < 20 && f.at(x, y)[2] > 240;
    EXPECT_GT(yellow, 100);
    EXPECT_GT(black, 100);
    EXPECT_GT(magenta, 20) << "the tint colours text";
    expectGolden("text_edge", 0, 0, 200, 60);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// The frame is shown scaled into the window with its aspect kept: here a window of 1000 x 480 gets bars of
// 180 pixels left and right, and the frame's top row stays on top.
TEST(Present, ScalesTheFrameKeepingItsAspect) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kit::gl::GlWindow window;
    ASSERT_TRUE(window.open("present", 1000, 480, true, false)) << window.error();
    {
        kit::gl::Renderer r;
        ASSERT_TRUE(r.init());
        std::vector<float> t;
        kit::gl::rectangleTriangles(0, 0, 640, 240, true, t);
        r.fillTriangles(t.data(), int(t.size() / 2), 255, 0, 0);
        t.clear();
        kit::gl::rectangleTriangles(0, 240, 640, 480, true, t);
        r.fillTriangles(t.data(), int(t.size() / 2), 0, 0, 255);
        int w = 0, h = 0;
        window.drawableSize(w, h);
        ASSERT_EQ(w, 1000);
        r.present(w, h);
        kit::gl::Pixels p = r.readWindow(w, h);
        auto at = [&](int x, int y) { return rgb(p.at(x, y)[0], p.at(x, y)[1], p.at(x, y)[2]); };
        EXPECT_EQ(at(100, 100), rgb(0, 0, 0));
        EXPECT_EQ(at(900, 100), rgb(0, 0, 0));
        EXPECT_EQ(at(200, 100), rgb(255, 0, 0));
        EXPECT_EQ(at(790, 400), rgb(0, 0, 255));
        EXPECT_EQ(r.drawCallsLastFrame(), 2) << "both rectangles in one batch, then the present";
        r.shutdown();
    }
    window.close();
    sharedWindow().makeCurrent();
}

}  // namespace
}  // namespace rendertest
