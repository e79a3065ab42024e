// Frames of the generic effects drawn by the real GL backend (SDL's offscreen driver), compared with the
// pictures in tests/effects/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fake_play.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"

namespace {

// A w x h sprite: a soft disc of one colour (or a full rectangle), so turns and scales show.
std::vector<std::uint8_t> sprite(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool disc) {
    // The pixel list starts empty and grows by four bytes per pixel, row by row from the top, so
    // it ends at w * h * 4 bytes.
    kit::gl::Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are mapped to -1..1 on both axes: with w = 8, x = 0 gives -0.875 and x
            // = 7 gives 0.875, so the disc is symmetric and becomes an ellipse when w and h
            // differ.
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Opacity falls off linearly from the centre: d = 0.5 gives 127. Corners lie beyond d
            // = 1, where the formula would go negative and wrap in the byte.
            const int a = disc ? (d >= 1 ? 0 : static_cast<int>(255 * (1 - d))) : 255;
            // A darker left edge and top edge make orientation visible.
            const int shade = (x < w / 8 || y < h / 8) ? 2 : 1;
            // Only the colour is halved on the edges, not the alpha. The bands use integer
            // division, so a sprite 4 pixels high has no dark top row, just the left band.
            p.rgba.insert(p.rgba.end(), {std::uint8_t(r / shade), std::uint8_t(g / shade),
                                         std::uint8_t(b / shade), std::uint8_t(a)});
        }
    return kit::gl::encodePng(p);
}

class EffectRender : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so expectGolden never dereferences a
    // null gl; TearDown still runs.
    void SetUp() override {
        gl = startOffscreenGl();
        ASSERT_TRUE(gl) << "no GL context on the offscreen driver";
    }
    // The pool is emptied while the kit is still up, because clearing it gives back images that
    // records own. The headless backend is then put back for tests that follow in the same
    // process.
    void TearDown() override {
        effectManager.clear();
        ShutDownKit();
        UseHeadlessBackend();
    }

    // The key doubles as the file's base name. Each test calls this before asking imageHandle for
    // the same key.
    void addPicture(FakePlay& play, const std::string& key, std::vector<std::uint8_t> png) {
        const std::string rel = "GAMEDATA/img/" + key + ".png";
        game.writeFile(rel, png);
        play.picturePaths.emplace_back(key, rel);
    }

    // One frame: a dark field, then every layer in the game's order.
    void drawFrame() {
        EraseDrawTarget();
        // The last two coordinates are the far corner, not a size: 416 - 32 = 384 and 464 - 16 =
        // 448, the area spark_burst compares.
        DrawRectangleShape(32, 16, 416, 464, PackScreenColour(40, 40, 60), 1);
        drawAllLayers();
    }

    void expectGolden(const std::string& name, int x, int y, int w, int h, int tolerance = 8) {
        expectGoldenFrame(*gl, "tests/effects/golden", name, x, y, w, h, tolerance);
    }

    TempGame game{false};
    GlBackend* gl = nullptr;
};

TEST_F(EffectRender, SpellCardDeclaration) {
    FakePlayScope scope(false);
    FakePlay& p = scope.play;
    p.bossPresent = p.spellCard = true;
    p.spellName = "星符「テストの宣言」";
    addPicture(p, "SPELLFRAME", sprite(256, 24, 200, 60, 60, false));
    addPicture(p, "SPELLSTRING", sprite(96, 12, 120, 160, 255, false));
    addPicture(p, "PORTRAIT", sprite(208, 224, 255, 200, 150, true));
    effectManager.addEffect(p.imageHandle("SPELLFRAME"), 8, 0, 0, 0, "SPELLFRAME", 0);
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLNAME", 0);
    effectManager.addEffect(p.imageHandle("PORTRAIT"), 5, 0, 0, 0, "CUTIN", 0);
    // Each call also advances the effects by a pass, so the count selects the moment compared:
    // changing it needs a new golden picture.
    for (int i = 0; i < 30; ++i) drawFrame();
    expectGolden("spellcard_declaration", 0, 0, 640, 480);
}

TEST_F(EffectRender, StageTitleAndClear) {
    FakePlayScope scope(false);
    FakePlay& p = scope.play;
    p.lives = 3;
    addPicture(p, "ITEMLINE", sprite(384, 4, 254, 254, 254, false));
    effectManager.addEffect(0, 8, 0, 0, 0, "BGMNAME", 7);
    effectManager.addEffect(p.imageHandle("ITEMLINE"), 8, 0, 0, 0, "ITEMLINE", 0);
    effectManager.addEffect(0, 8, 0, 0, 0, "STAGECLEAR", 2);
    for (int i = 0; i < 75; ++i) drawFrame();
    expectGolden("stage_title", 0, 0, 640, 480);
}

TEST_F(EffectRender, BurstOfSparks) {
    FakePlayScope scope(false);
    FakePlay& p = scope.play;
    addPicture(p, "ZAKOBREAKR", sprite(64, 64, 255, 80, 80, true));
    addPicture(p, "EXPLODE", sprite(128, 128, 255, 200, 80, true));
    addPicture(p, "BULLETEFFECT", sprite(256, 320, 120, 200, 255, true));
    addPicture(p, "LEFFECT", sprite(8, 8, 255, 255, 200, true));
    addPicture(p, "GRAZEFIRE", sprite(36, 48, 255, 160, 60, true));
    effectManager.addEffect(p.imageHandle("ZAKOBREAKR"), 8, 0, 120, 150, "ZAKOBREAK", 0);
    effectManager.addEffect(p.imageHandle("EXPLODE"), 8, 0, 300, 150, "SEXPLODE", 0);
    effectManager.addEffect(p.imageHandle("EXPLODE"), 8, 0, 220, 330, "BEXPLODE", 0);
    // Layer 0 is walked before layer 8, so these lie under the explosions. The last argument
    // cycles: i % 3 gives 0, 1, 2, 0, 1, 2 and i % 4 gives 0, 1, 2, 3, 0, 1.
    for (int i = 0; i < 6; ++i) {
        effectManager.addEffect(p.imageHandle("BULLETEFFECT"), 0, 0, 80 + 50 * i, 400, "BULLETEFFECT", i % 3);
        effectManager.addEffect(p.imageHandle("LEFFECT"), 0, 0, 100 + 40 * i, 250, "SHOTLIGHT", 0);
        effectManager.addEffect(p.imageHandle("GRAZEFIRE"), 0, 0, 300, 260 + 10 * i, "GRAZEFIRE", i % 4);
    }
    for (int i = 0; i < 8; ++i) drawFrame();
    expectGolden("spark_burst", 32, 16, 384, 448);
}

}  // namespace
