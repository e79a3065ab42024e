// The kit's operations on the SDL2 + OpenGL backend (offscreen driver), and the same calls on the headless
// backend giving the same results to the caller.
#include "kit/gl/gl_backend.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/handles.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "render/gl_fixture.h"
#include "support/screen_levels.h"
#include "support/tempgame.h"

namespace {

// A stand-in game folder with a picture sheet, a sound, both shader files and a font.
void fillGame(TempGame& game) {
    game.writePng("GAMEDATA/img/sheet.png", 64, 32, 0x20C040FFu);
    game.writeWav("GAMEDATA/se/shot.wav", 200);
    game.writeFile("GAMEDATA/shader/Ripple.pso", std::string("compiled"));
    game.writeFile("GAMEDATA/shader/Mosaic.pso", std::string("compiled"));
    game.writeFile("GAMEDATA/shader/Other.pso", std::string("compiled"));
    game.writeFile("GAMEDATA/movie/stage01.wmv", std::string(3000, 'x'));  // not a movie FFmpeg can read
}

// The movies the kit could not open, as its hook was told of them.
std::vector<std::string> unopenedMovies;
void noteUnopenedMovie(const char* path) {
    unopenedMovies.emplace_back(path);
}

// Runs the same calls on whichever backend is active and notes every result a caller sees, and each movie the
// backend could not open.
std::vector<std::string> script() {
    std::vector<std::string> out;
    unopenedMovies.clear();
    SetUnopenedMovieHook(&noteUnopenedMovie);
    auto note = [&](const std::string& what, long long v) { out.push_back(what + "=" + std::to_string(v)); };
    auto valid = [](KitHandle h) { return h > 0 ? 1 : h; };
    KitHandle sheet = LoadImageFile("GameData\\IMG\\sheet.png", 0);
    note("load", valid(sheet));
    note("missing", LoadImageFile("GAMEDATA/img/none.png", 0));
    int w = 0, h = 0;
    note("size", ReadImageSize(sheet, &w, &h));
    note("w", w);
    note("h", h);
    KitHandle cell = CarveSubImage(48, 16, 32, 32, sheet);  // clipped to 16 x 16
    note("carve", valid(cell));
    ReadImageSize(cell, &w, &h);
    note("cw", w);
    note("ch", h);
    note("carveOutside", CarveSubImage(100, 0, 8, 8, sheet));
    KitHandle blank = CreateBlankImage(384, 448, 0);
    note("blank", valid(blank));
    note("capture", CaptureDrawTargetToImage(32, 16, 416, 464, blank, 1));
    note("invert", FilterImage(cell, KitFilterInvert));
    note("drawAt", DrawImageAt(10, 10, sheet, 1));
    note("drawCell", DrawImageRegionAngled(100, 100, 0, 0, 16, 16, 2.0, 0.5, cell, 1));
    note("drawBad", DrawImageAt(0, 0, 0, 1));
    note("drawStale", DrawImageAt(0, 0, 12345, 1));
    note("quad", DrawImageOnQuad(0, 0, 10, 0, 10, 10, 0, 10, sheet, 1));
    note("rect", DrawRectangleShape(0, 0, 640, 480, PackScreenColour(0, 0, 0), 1));
    note("ripple", valid(LoadCompiledPixelShader("GAMEDATA//shader//Ripple.pso")));
    KitHandle mosaic = LoadCompiledPixelShader("GAMEDATA//shader//Mosaic.pso");
    note("mosaic", valid(mosaic));
    note("other", LoadCompiledPixelShader("GAMEDATA//shader//Other.pso"));
    note("absent", LoadCompiledPixelShader("GAMEDATA//shader//Absent.pso"));
    KitHandle font = CreateFontToHandle("IPA Pゴシック", 16, 6, 19, -1, -1, 0, -1);
    note("font", valid(font));
    note("measure>0", MeasureTextWithFont("最高点 123", -1, font) > 0);
    note("measureBad", MeasureTextWithFont("x", -1, 0));
    note("text", DrawTextWithFont(5, 5, "一時停止", PackScreenColour(254, 254, 254), font, 0, 0));
    note("textScaled",
         DrawTextWithFontScaled(5, 25, 0.5, 1.0, "一時停止", PackScreenColour(254, 254, 254), font));
    note("textScaledBad", DrawTextWithFontScaled(5, 25, 0.5, 1.0, "x", PackScreenColour(254, 254, 254), 0));
    KitHandle se = OpenSoundFile("GAMEDATA/se/shot.wav", 3, -1);
    note("sound", valid(se));
    note("soundMissing", OpenSoundFile("GAMEDATA/se/none.wav", 3, -1));
    note("volume", ScaleSoundVolume(153, se));
    note("start", StartSound(se, KitPlayBack, 1));
    note("playing", IsSoundPlaying(se));
    note("halt", HaltSound(se));
    note("halted", IsSoundPlaying(se));
    note("release", ReleaseImageHandle(se));
    note("afterRelease", IsSoundPlaying(se));
    note("releaseCell", ReleaseImageHandle(cell));
    note("drawReleased", DrawImageAt(0, 0, cell, 1));
    note("releaseTwice", ReleaseImageHandle(cell));
    note("drawSheet", DrawImageAt(0, 0, sheet, 1));
    KitHandle movie = LoadImageFile("GameData/movie/Stage01.wmv", 0);
    note("movie", valid(movie));
    ReadImageSize(movie, &w, &h);
    note("mw", w);
    note("mh", h);
    note("movieStart", StartImageMovie(movie, 1, 0));
    note("moviePause", PauseImageMovie(movie, 0));
    note("movieSeek", SeekImageMovie(movie, 0));
    note("moviePos", ReadImageMoviePosition(movie));
    note("movieDraw", DrawImageAt(-100, 0, movie, 0));
    note("movieRelease", ReleaseImageHandle(movie));
    note("movieGone", ReadImageMoviePosition(movie));
    note("missingMovie", LoadImageFile("GameData/movie/none.wmv", 0));
    SetUnopenedMovieHook(nullptr);
    for (const std::string& path : unopenedMovies) out.push_back("unopened " + path);
    return out;
}

// A 1 x 1 PNG whose header claims w x h: a few hundred bytes that would decode to gigabytes.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h) {
    kit::gl::Pixels one{1, 1, std::vector<std::uint8_t>(4, 255)};
    std::vector<std::uint8_t> png = kit::gl::encodePng(one);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));  // "IHDR" and its data
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

class GlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fillGame(game);
    }
    void TearDown() override {
        ShutDownKit();
        UseHeadlessBackend();
        // Give the render tests their own context back.
        rendertest::sharedWindow().makeCurrent();
    }
    GlBackend* startGl(int bits = 32) {
        auto b = std::make_unique<GlBackend>();
        GlBackend* gl = b.get();
        InstallKitBackend(std::move(b));
        ConfigureScreenMode(640, 480, bits, 60);
        ChangeWindowMode(1);
        return StartKit() == 0 ? gl : nullptr;
    }
    TempGame game;
};

TEST_F(GlBackendTest, BothBackendsGiveTheCallerTheSameResults) {
    ConfigureScreenMode(640, 480, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(StartKit(), 0);
    std::vector<std::string> headless = script();
    ShutDownKit();
    ASSERT_TRUE(startGl());
    std::vector<std::string> gl = script();
    EXPECT_EQ(gl, headless);
    // The file that is no movie, which plays black, and the missing one: each said once by the hook.
    ASSERT_GE(headless.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(headless.end() - 2, headless.end()),
              (std::vector<std::string>{"unopened GameData/movie/Stage01.wmv",
                                        "unopened GameData/movie/none.wmv"}));
}

TEST_F(GlBackendTest, PicturesLargerThanTheKitDrawsAreRefusedOnEitherBackend) {
    game.writeFile("GAMEDATA/img/huge.png", pngClaiming(16384, 16384));
    game.writeFile("GAMEDATA/img/tall.png", pngClaiming(1, kMaxImageSide + 1));
    game.writePng("GAMEDATA/img/widest.png", kMaxImageSide, 1);
    game.writePng("GAMEDATA/img/toowide.png", kMaxImageSide + 1, 1);
    for (int backend = 0; backend < 2; ++backend) {
        SCOPED_TRACE(backend == 0 ? "headless" : "gl");
        if (backend == 0) {
            ConfigureScreenMode(640, 480, 32, 60);
            ASSERT_EQ(StartKit(), 0);
        } else {
            ShutDownKit();
            ASSERT_TRUE(startGl());
        }
        EXPECT_EQ(LoadImageFile("GAMEDATA/img/huge.png", 0), -1);
        EXPECT_EQ(LoadImageFile("GAMEDATA/img/tall.png", 0), -1);
        EXPECT_EQ(LoadImageFile("GAMEDATA/img/toowide.png", 0), -1);
        const KitHandle widest = LoadImageFile("GAMEDATA/img/widest.png", 0);
        int w = 0, h = 0;
        EXPECT_EQ(ReadImageSize(widest, &w, &h), 0);
        EXPECT_EQ(w, kMaxImageSide);
        EXPECT_EQ(CreateBlankImage(kMaxImageSide + 1, 4, 0), -1);
    }
}

TEST_F(GlBackendTest, DrawsThroughTheKitOperations) {
    GlBackend* gl = startGl();
    ASSERT_TRUE(gl);
    KitHandle sheet = LoadImageFile("GAMEDATA/img/sheet.png", 0);
    KitHandle cell = CarveSubImage(0, 0, 8, 8, sheet);
    ASSERT_GT(cell, 0);
    EraseDrawTarget();
    DrawRectangleShape(0, 0, 640, 480, PackScreenColour(100, 100, 100), 1);
    DrawImageAt(10, 10, sheet, 1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(100, 10, cell, 1);
    ChooseBlendMode(KitBlendNone, 0);
    SetDrawTint(255, 0, 0);
    DrawRectangleShape(200, 10, 210, 20, PackScreenColour(254, 254, 254), 1);
    SetDrawTint(254, 254, 254);
    FilterImage(cell, KitFilterInvert);
    DrawImageAt(300, 10, cell, 1);
    DrawImageAt(320, 10, sheet, 1);
    kit::gl::Pixels f = gl->renderer().readFrame();
    auto px = [&](int x, int y) { return rendertest::rgb(f.at(x, y)[0], f.at(x, y)[1], f.at(x, y)[2]); };
    EXPECT_EQ(px(12, 12), rendertest::rgb(0x20, 0xC0, 0x40));
    EXPECT_EQ(px(102, 12), rendertest::rgb(0x84, 0xFF, 0xA4));
    EXPECT_EQ(px(205, 15), rendertest::rgb(254, 0, 0)) << "white (254) under a red tint";
    EXPECT_EQ(px(302, 12), rendertest::rgb(0xDF, 0x3F, 0xBF)) << "the inverted cell";
    EXPECT_EQ(px(322, 12), rendertest::rgb(0x20, 0xC0, 0x40)) << "its sheet keeps its colours";
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(gl->renderer().drawCallsLastFrame(), 3)
        << "one batch before the inversion reads the cell back, one after it, and the present";
}

// Text drawn scaled is the same text stretched from its top-left: at scale 1 exactly the plain draw; at
// half the width as wide as half the plain text's ink and as tall as all of it.
TEST_F(GlBackendTest, ScaledTextIsThePlainTextStretchedFromItsTopLeft) {
    GlBackend* gl = startGl();
    ASSERT_TRUE(gl);
    const KitHandle font = CreateFontToHandle("IPA P明朝", 24, 8, 19, -1, -1, 0, -1);
    ASSERT_GT(font, 0);
    const char* text = "Hollin Valka＆Echoway Mirelの残り";
    const std::uint32_t white = PackScreenColour(254, 254, 254), blue = PackScreenColour(0, 0, 255);
    struct Ink {
        int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
    };
    // The ink's box in the band of rows from y to y + 40, and the band's pixels.
    auto inkOf = [](const kit::gl::Pixels& f, int y, std::vector<std::uint8_t>& band) {
        Ink ink;
        band.clear();
        for (int row = y; row < y + 40; ++row)
            for (int x = 0; x < 640; ++x) {
                const std::uint8_t* p = f.at(x, row);
                band.insert(band.end(), p, p + 3);
                if (p[0] + p[1] + p[2] == 0) continue;
                ink = {std::min(ink.x0, x), std::min(ink.y0, row), std::max(ink.x1, x),
                       std::max(ink.y1, row)};
            }
        return ink;
    };
    EraseDrawTarget();
    DrawTextWithFont(20, 10, text, white, font, blue);
    DrawTextWithFontScaled(20, 60, 1.0, 1.0, text, white, font, blue);
    DrawTextWithFontScaled(20, 110, 0.5, 1.0, text, white, font, blue);
    const kit::gl::Pixels f = gl->renderer().readFrame();
    std::vector<std::uint8_t> plainBand, sameBand, halfBand;
    const Ink plain = inkOf(f, 10, plainBand), half = inkOf(f, 110, halfBand);
    inkOf(f, 60, sameBand);
    ASSERT_GT(plain.x1, plain.x0 + 200);
    EXPECT_EQ(sameBand, plainBand) << "scale 1 draws exactly the plain text";
    EXPECT_NEAR(half.x0 - 20, (plain.x0 - 20) / 2.0, 1.0);
    EXPECT_NEAR(half.x1 - 20, (plain.x1 - 20) / 2.0, 2.0);
    EXPECT_EQ(half.y0 - 110, plain.y0 - 10);
    EXPECT_EQ(half.y1 - 110, plain.y1 - 10);
    EXPECT_NEAR(MeasureTextWithFont(text, -1, font) / 2.0, half.x1 - 20, 3.0) << "it measures as drawn";
}

TEST_F(GlBackendTest, ShaderPassesDrawTheCapturedField) {
    GlBackend* gl = startGl();
    ASSERT_TRUE(gl);
    KitHandle sheet = LoadImageFile("GAMEDATA/img/sheet.png", 0);
    KitHandle mosaic = LoadCompiledPixelShader("GAMEDATA//shader//Mosaic.pso");
    ASSERT_GT(mosaic, 0);
    EraseDrawTarget();
    for (int i = 0; i < 20; ++i) DrawImageAngled(40 + i * 18, 40 + i * 20, 1.0, i * 0.3, sheet, 1);
    KitHandle field = CreateBlankImage(384, 448, 0);
    CaptureDrawTargetToImage(32, 16, 416, 464, field, 1);
    ScreenShaderVertex v[4];
    const float xs[4] = {32, 416, 32, 416}, ys[4] = {16, 16, 464, 464};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i], v[i].y = ys[i], v[i].rhw = 1, v[i].diffuse = PackByteColour(255, 255, 255, 255);
        v[i].u = v[i].su = float(i % 2), v[i].v = v[i].sv = float(i / 2);
    }
    EXPECT_EQ(BindShaderTexture(0, field), 0);
    EXPECT_EQ(SelectPixelShader(mosaic), 0);
    EXPECT_EQ(DrawShaderPrimitives(v, 4, KitPrimTriangleStrip), 0);
    ReleaseImageHandle(field);
    // Every 8 x 8 cell of the field is one colour.
    kit::gl::Pixels f = gl->renderer().readFrame();
    for (int cy = 16; cy < 464; cy += 64)
        for (int cx = 32; cx < 416; cx += 64)
            for (int k = 0; k < 8; ++k) EXPECT_EQ(0, std::memcmp(f.at(cx + k, cy + 7 - k), f.at(cx, cy), 3));
}

// A 256 x 64 picture: red and green across, blue down, and alpha falling from the centre when `faded`.
std::vector<std::uint8_t> gradientPng(bool faded) {
    kit::gl::Pixels p{256, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int d = std::abs(x - 128) + 2 * std::abs(y - 32);
            p.rgba.insert(p.rgba.end(), {std::uint8_t(x), std::uint8_t(255 - x), std::uint8_t(y * 4 + 3),
                                         std::uint8_t(faded ? std::max(0, 255 - 2 * d) : 255)});
        }
    return kit::gl::encodePng(p);
}

// What a scene leaves of the frame: the frame read back, the field copy captured from it, and the window it
// is shown in; then what the frame is drawn into, as GL reports it, and a pixel of black with ten additive
// draws of (3, 2, 3) stacked on it.
struct Shot {
    kit::gl::Pixels frame, captured, window;
    kit::gl::Renderer::ColourTarget target;
    std::array<std::uint8_t, 3> stacked{};
};

// Config.cfg's third line at 0 asks for a 16-bit screen: every pixel of the frame lies on the 5-6-5 levels,
// however it was drawn (a stretched gradient, sprites blended every way, text, shapes, the captured field
// through the mosaic shader), and so does what is read back of it (the capture the game draws again, the
// window it is shown in at a whole scale), windowed or full screen. The same scene at 32 bits keeps its 8-bit
// values, and the 16-bit picture, frame and window, is that picture within three levels: each draw stacked on
// a pixel may move it by up to one.
TEST_F(GlBackendTest, ASixteenBitScreenDrawsEveryPixelOnTheFiveSixFiveLevels) {
    game.writeFile("GAMEDATA/img/gradient.png", gradientPng(false));
    game.writeFile("GAMEDATA/img/glow.png", gradientPng(true));
    auto scene = [&](int bits, bool windowed, Shot& shot) {
        auto b = std::make_unique<GlBackend>();
        GlBackend* gl = b.get();
        InstallKitBackend(std::move(b));
        ConfigureScreenMode(640, 480, bits, 60);
        ChangeWindowMode(windowed ? 1 : 0);
        ASSERT_EQ(StartKit(), 0);
        const KitHandle gradient = LoadImageFile("GAMEDATA/img/gradient.png", 0);
        const KitHandle glow = LoadImageFile("GAMEDATA/img/glow.png", 0);
        const KitHandle font = CreateFontToHandle("IPA Pゴシック", 20, 6, 19, -1, -1, 0, -1);
        const KitHandle mosaic = LoadCompiledPixelShader("GAMEDATA//shader//Mosaic.pso");
        ASSERT_GT(gradient, 0);
        ASSERT_GT(glow, 0);
        ASSERT_GT(font, 0);
        ASSERT_GT(mosaic, 0);

        EraseDrawTarget();
        SetTextureSampling(1);
        DrawImageStretched(0, 0, 640, 480, gradient, 0);
        const int modes[] = {KitBlendAlpha,    KitBlendAdd,         KitBlendSubtract,
                             KitBlendMultiply, KitBlendInvertAlpha, KitBlendMultiplyAlpha};
        for (int i = 0; i < 6; ++i) {
            ChooseBlendMode(modes[i], 150);
            DrawImageAngled(120 + (i % 3) * 200, 120 + (i / 3) * 240, 1.3, 0.4 * i, glow, 1);
        }
        ChooseBlendMode(KitBlendAlpha, 100);
        PaintCircle(320, 240, 90, PackScreenColour(37, 201, 90), 1);
        ChooseBlendMode(KitBlendNone, 0);
        DrawTextWithFont(40, 440, "一時停止 Pause 0123", PackScreenColour(254, 254, 254), font,
                         PackScreenColour(90, 30, 170), 0);
        SetTextureSampling(0);
        // The field copy: captured, and drawn back through the mosaic shader over the field's right half.
        const KitHandle field = CreateBlankImage(384, 448, 0);
        ASSERT_EQ(CaptureDrawTargetToImage(32, 16, 416, 464, field, 1), 0);
        const KitImageInfo* info = kit::findImage(field);
        ASSERT_NE(info, nullptr);
        shot.captured =
            gl->renderer().readImage({static_cast<const kit::gl::Texture*>(info->backend.texture),
                                      info->backend.x, info->backend.y, info->width, info->height});
        ScreenShaderVertex v[4];
        const float xs[4] = {224, 416, 224, 416}, ys[4] = {16, 16, 464, 464};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i], v[i].y = ys[i], v[i].rhw = 1, v[i].diffuse = PackByteColour(255, 255, 255, 255);
            v[i].u = v[i].su = 0.5f + 0.5f * float(i % 2), v[i].v = v[i].sv = float(i / 2);
        }
        BindShaderTexture(0, field);
        SelectPixelShader(mosaic);
        EXPECT_EQ(DrawShaderPrimitives(v, 4, KitPrimTriangleStrip), 0);
        shot.frame = gl->renderer().readFrame();
        gl->showFrame();
        int w = 0, h = 0;
        gl->drawableSize(w, h);
        shot.window = gl->renderer().readWindow(w, h);
        shot.target = gl->renderer().frameColourTarget();
        EraseDrawTarget();
        ChooseBlendMode(KitBlendAdd, 255);
        for (int i = 0; i < 10; ++i) DrawRectangleShape(0, 0, 16, 16, PackScreenColour(3, 2, 3), 1);
        ChooseBlendMode(KitBlendNone, 0);
        const kit::gl::Pixels stacked = gl->renderer().readFrame();
        std::copy_n(stacked.at(8, 8), 3, shot.stacked.begin());
        ShutDownKit();
        UseHeadlessBackend();
    };
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        Shot deep, sixteen;
        ASSERT_NO_FATAL_FAILURE(scene(32, windowed, deep));
        ASSERT_NO_FATAL_FAILURE(scene(16, windowed, sixteen));
        ASSERT_EQ(sixteen.captured.width, 384);
        ASSERT_EQ(sixteen.window.width, deep.window.width);
        EXPECT_GT(offLevels(deep.frame), 640 * 480 / 2) << "32 bits keep the values between the levels";
        EXPECT_GT(offLevels(deep.captured), 384 * 448 / 2);
        EXPECT_EQ(offLevels(sixteen.frame), 0);
        EXPECT_EQ(offLevels(sixteen.captured), 0) << "the field copy";
        // A whole scale shows the frame's own pixels; a full screen of another size filters between them.
        if (windowed) {
            ASSERT_EQ(sixteen.window.width, 640);
            EXPECT_EQ(offLevels(sixteen.window), 0) << "the window";
        }
        EXPECT_EQ(levelsApart(sixteen.frame, deep.frame), 0);
        EXPECT_EQ(levelsApart(sixteen.window, deep.window), 0);
        // The levels are the target's own, not the read-back's: the frame is drawn into GL_RGB565, and each
        // of ten draws of less than half a level lands back on level 0 there, where 8 bits add them up.
        EXPECT_EQ(sixteen.target.internalFormat, GL_RGB565);
        EXPECT_EQ(sixteen.target.red, 5);
        EXPECT_EQ(sixteen.target.green, 6);
        EXPECT_EQ(sixteen.target.blue, 5);
        EXPECT_EQ(deep.target.red, 8);
        EXPECT_EQ(deep.target.green, 8);
        EXPECT_EQ(deep.target.blue, 8);
        EXPECT_EQ(sixteen.stacked, (std::array<std::uint8_t, 3>{0, 0, 0}));
        EXPECT_EQ(deep.stacked, (std::array<std::uint8_t, 3>{30, 20, 30}));
    }
}

// The on-screen log on a 16-bit screen is drawn over a copy of the frame before it is widened: the window
// shows the line at the picture's top-left, every pixel of it on the 5-6-5 levels as the rest of that screen
// (drawn over the widened window, the line's glyphs and its dark band fell between them), and the frame the
// game captures and reads keeps its pixels.
TEST_F(GlBackendTest, ASixteenBitScreenDrawsItsOnScreenLogOnTheFiveSixFiveLevels) {
    game.writeFile("GAMEDATA/img/gradient.png", gradientPng(false));
    GlBackend* gl = startGl(16);
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(gl->renderer().sixteenBitFrame());
    const KitHandle gradient = LoadImageFile("GAMEDATA/img/gradient.png", 0);
    ASSERT_GT(gradient, 0);
    EraseDrawTarget();
    SetTextureSampling(1);
    DrawImageStretched(0, 0, 640, 480, gradient, 0);
    SetTextureSampling(0);
    PrintScreenLog("R3 file not found: SAVEDATA\\Flags.svd 一時停止\n");
    const kit::gl::Pixels frame = gl->renderer().readFrame();
    ASSERT_EQ(offLevels(frame), 0);
    gl->showFrame();
    int w = 0, h = 0;
    gl->drawableSize(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const kit::gl::Pixels window = gl->renderer().readWindow(w, h);
    EXPECT_EQ(offLevels(window), 0);
    // The line shows at the top-left, and only there.
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool same = std::memcmp(frame.at(x, y), window.at(x, y), 3) == 0;
            if (y >= 30) {
                ASSERT_TRUE(same) << "(" << x << ", " << y << ")";
            }
            differing += same ? 0 : 1;
        }
    EXPECT_GT(differing, 500);
    EXPECT_EQ(gl->renderer().readFrame().rgba, frame.rgba) << "the frame carries the log";
}

}  // namespace
