// Frames of stage type 2 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): wave D in full
// flow (streams of enemies, three-way rings, enemies flying to their posts), and Sarvo Anchorie's first card,
// the rising water.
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
#include "stages/stage02.h"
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
                // The centre of the pixel is mapped to the range -1 to 1 within its own cell, so
                // the disc is symmetric and repeats from cell to cell: with a cell of 16, pixel 0
                // gives -0.9375 and pixel 15 gives 0.9375.
                const double dx = ((x % cell) + 0.5) / cell * 2 - 1, dy = ((y % cell) + 0.5) / cell * 2 - 1;
                const double d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to two thirds of the radius, then a linear fade to 0 at the rim: d =
                // 0.9 gives 3 * 0.1 = 0.3 and an alpha of 76.
                a = d >= 1 ? 0 : static_cast<int>(255 * std::min(1.0, 3 * (1 - d)));
            }
            p.rgba.insert(p.rgba.end(), {r, g, b, static_cast<std::uint8_t>(a)});
        }
    return kit::gl::encodePng(p);
}

// Size of a sheet and of its square cells: 480 x 32 with a cell of 32 holds 15 discs in a row.
struct Sprite {
    const char* key;
    int w, h, cell;
    std::uint8_t r, g, b;
};
constexpr Sprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60},       {"ZAKOBLUE", 480, 32, 32, 70, 90, 240},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40},
    {"UROKODANR", 16, 16, 16, 255, 60, 60},      {"SYOUDANO", 16, 16, 16, 255, 160, 40},
    {"SYOUDANG", 16, 16, 16, 80, 255, 80},       {"SARVODOT", 344, 344, 86, 90, 160, 255},
    {"KOUDANB", 64, 16, 16, 60, 90, 255},        {"MIZUDANPU", 16, 16, 16, 200, 90, 255},
    {"SPELLFRAME", 256, 24, 24, 200, 60, 60},
};

class Stage02Golden : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves gl_ null, and TearDown, which still runs, tells from it that there is
        // no kit to shut down.
        gl_ = startOffscreenGl();
        if (!gl_) GTEST_SKIP() << "no GL context on the offscreen driver";
        SelectDrawTarget(KitBackBuffer);
        // Cleared before the registrations below, so that roles left by another test do not mix
        // with them.
        clearStageRoles();
        registerGenericEffects();
        registerStage02();
        joinGameplayHooks();
        joinDrawHooks();
        pictureManager.pictures = NameRegistry{};
        for (const Sprite& s : kSprites) {
            const std::string rel = std::string("GAMEDATA/img/") + s.key + ".png";
            // The sheet must be on disk before LoadImageFile opens it; the key then leads to its
            // handle.
            game_.writeFile(rel, sheet(s.w, s.h, s.cell, s.r, s.g, s.b, false));
            pictureManager.addHandle(LoadImageFile(rel.c_str()), s.key);
        }
        statusManager.practice = false;
        statusManager.replaying = false;
        stageManager.stageType = 2;
        stageManager.lap2 = false;
        stageManager.overdrive = false;
        resetPlayObjects();
        // A fixed seed repeats the same random draws in each run; without it the frame could not
        // be compared with a stored picture.
        seedRandom(2026);
        playerManager.setHittable(false);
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
        EraseDrawTarget();
        drawGameplayFrame();
    }
    void expectGolden(const std::string& name) {
        expectGoldenFrame(*gl_, "tests/stages/golden", name, 32, 16, 384, 448, 8);
    }

    TempGame game_{false};
    GlBackend* gl_ = nullptr;
};

TEST_F(Stage02Golden, WaveDInFullFlow) {
    // Wave D holds the stage frame at 1000 for 1861 updates, so 480 updates end well inside it.
    // The two minimum counts keep a nearly empty field from being accepted as a golden.
    stageManager.stageFrame = 1000;
    for (int i = 0; i < 480; ++i) step();
    EXPECT_EQ(stageManager.stageFrame, 1000);
    EXPECT_GT(zakoManager.liveZakos, 5);
    EXPECT_GT(shotManager.liveBullets, 5);
    expectGolden("02_wave_d");
}

TEST_F(Stage02Golden, FirstCardRisingWater) {
    // Spawned with 3, where the stage's own entry in lap one is expected with 4, so the fight
    // opens at the card.
    bossManager.spawn(3, 2, pictureManager.getHandle("SARVODOT"), "BOSS", "Sarvo Anchorie");
    bossManager.present = true;
    bossManager.x = 224.0;
    bossManager.y = 136.0;
    talkManager.talking = false;
    // Past the boss entry at 1960, so the script does not bring the boss in a second time.
    stageManager.stageFrame = 1962;
    stageManager.hold = true;
    // Ends the loop after 1000 steps if step 3 never reaches frame 300, so a failure cannot hang
    // the run.
    int guard = 0;
    while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == 300) && guard++ < 1000) step();
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_GT(shotManager.liveBullets, 100);
    expectGolden("02_spell_rising_water");
}

}  // namespace
