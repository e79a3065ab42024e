// Frames of stage type 3 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the first wave
// of fairies with their rice bullets, and Hesk's first card with its curtain of beams and fan of rays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/dispatch.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "stages/stage03.h"
#include "stages/stages.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"

namespace {

// A w x h sheet of one colour: a soft disc in every cell (or a solid bar), so positions and turns show.
std::vector<std::uint8_t> sheet(int w, int h, int cell, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool bar) {
    kit::gl::Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = 255;
            if (!bar) {
                // Pixel centres are mapped to -1..1 inside their own cell, so the disc repeats per
                // cell; with cell 16, x = 0 gives 0.5 / 16 * 2 - 1 = -0.9375.
                const double dx = ((x % cell) + 0.5) / cell * 2 - 1, dy = ((y % cell) + 0.5) / cell * 2 - 1;
                const double d = std::sqrt(dx * dx + dy * dy);
                // The disc is opaque out to two thirds of the radius, then fades linearly to 0 at
                // the rim: d = 0.9 gives 255 * 0.3, cut to 76.
                a = d >= 1 ? 0 : static_cast<int>(255 * std::min(1.0, 3 * (1 - d)));
            }
            p.rgba.insert(p.rgba.end(), {r, g, b, static_cast<std::uint8_t>(a)});
        }
    return kit::gl::encodePng(p);
}

// The key serves both as the PNG's file name and as the name the picture is registered under. w
// and h measure the whole sheet, while cell is the side of one disc and has no effect on a bar.
struct Sprite {
    const char* key;
    int w, h, cell;
    std::uint8_t r, g, b;
    bool bar;
};
constexpr Sprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60, false},      {"ZAKOBLUE", 480, 32, 32, 70, 90, 240, false},
    {"KEDAMAR", 32, 32, 32, 240, 120, 120, false},     {"KARASU", 128, 64, 32, 40, 40, 40, false},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40, false},
    {"KOMEDANO", 16, 16, 16, 255, 150, 30, false},     {"KOMEDANR", 16, 16, 16, 255, 40, 40, false},
    {"KOMEDANY", 16, 16, 16, 255, 255, 60, false},     {"KOORIDANR", 16, 16, 16, 255, 80, 80, false},
    {"KOORIDANY", 16, 16, 16, 250, 250, 90, false},    {"TSUBUDANG", 16, 16, 16, 60, 230, 60, false},
    {"TSUBUDANY", 16, 16, 16, 230, 230, 40, false},    {"UROKODANY", 16, 16, 16, 240, 220, 80, false},
    {"TYUUDANPI", 16, 16, 16, 250, 120, 200, false},   {"WAKUDANB", 16, 16, 16, 80, 120, 255, false},
    {"BLASERR", 16, 256, 16, 255, 60, 60, true},       {"BLASERY", 20, 256, 20, 255, 230, 60, true},
    {"HESKDOT", 344, 344, 86, 220, 90, 40, false},     {"QUILLETDOT", 344, 344, 86, 200, 60, 60, false},
};

class Stage03Golden : public ::testing::Test {
protected:
    void SetUp() override {
        // A null result skips the test, but TearDown still runs after a skip, which is why it
        // checks gl_ before clearing the pools.
        gl_ = startOffscreenGl();
        if (!gl_) GTEST_SKIP() << "no GL context on the offscreen driver";
        SelectDrawTarget(KitBackBuffer);
        clearStageRoles();
        registerGenericEffects();
        registerStage03();
        joinGameplayHooks();
        joinDrawHooks();
        // Starting from an empty registry keeps pictures registered by an earlier test from
        // answering to these keys.
        pictureManager.pictures = NameRegistry{};
        for (const Sprite& s : kSprites) {
            const std::string rel = std::string("GAMEDATA/img/") + s.key + ".png";
            // The file has to exist in the temporary game before the load on the next line can
            // find it under the same relative path.
            game_.writeFile(rel, sheet(s.w, s.h, s.cell, s.r, s.g, s.b, s.bar));
            pictureManager.addHandle(LoadImageFile(rel.c_str()), s.key);
        }
        statusManager.practice = false;
        statusManager.replaying = false;
        stageManager.stageType = 3;
        stageManager.lap2 = false;
        stageManager.overdrive = false;
        resetPlayObjects();
        // A fixed seed makes the random draws repeat from run to run; otherwise the frames could
        // not be compared with stored pictures.
        seedRandom(2026);
    }
    void TearDown() override {
        if (gl_) {
            clearPlayPools();
            ShutDownKit();
        }
        UseHeadlessBackend();
        clearStageRoles();
        gameplayDrawHook = nullptr;
    }
    // One update and its draw, on a cleared frame.
    void step() {
        updateGameplay();
        // The state advances first, so the frame compared at the end shows the last update with
        // nothing left over from earlier draws.
        EraseDrawTarget();
        drawGameplayFrame();
    }
    void expectGolden(const std::string& name) {
        expectGoldenFrame(*gl_, "tests/stages/golden", name, 32, 16, 384, 448, 8);
    }

    TempGame game_{false};
    GlBackend* gl_ = nullptr;
};

TEST_F(Stage03Golden, FirstWaveOfFairies) {
    for (int i = 0; i < 240; ++i) step();
    // The counts are checked ahead of the picture, so a missing wave or missing bullets can be
    // told from a mere drawing difference.
    EXPECT_EQ(zakoManager.liveZakos, 7);
    EXPECT_GT(shotManager.liveBullets, 0);
    expectGolden("03_wave_a");
}

TEST_F(Stage03Golden, HeskFirstCard) {
    bossManager.spawn(4, 2, pictureManager.getHandle("HESKDOT"), "BOSS", "Harrowe Hesk");
    bossManager.present = true;
    bossManager.x = 224.0;
    bossManager.y = 136.0;
    talkManager.talking = false;
    stageManager.stageFrame = 2100;
    stageManager.hold = true;
    playerManager.setHittable(false);
    // The guard allows at most 1000 steps, so if the card does not reach frame 262 of step 3 the
    // test goes on to its checks instead of hanging.
    int guard = 0;
    while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == 262) && guard++ < 1000) step();
    EXPECT_GT(shotManager.liveLasers, 10);
    expectGolden("03_hesk_card");
}

}  // namespace
