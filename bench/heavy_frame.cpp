// The heavy frame: 5,000 bullets, 200 lasers of 40 segments, 2,000 items, 300 small enemies and 3,000
// effects, one gameplay update of the pools and the whole gameplay draw, at full and at half load (the cost
// must stay linear). The bullets are what a dense spell card keeps on screen: rings fired every frame from
// four emitters, one ring in five curving, each bullet leaving at the edge; the lasers curl, the enemies
// wander and the effects are a busy card's mix, topped up as they end. Headless with the record off (its
// allocations per draw are counted too), and on the GL backend (SDL's offscreen driver, Mesa's llvmpipe here)
// beside a reference: the very quads the heavy frame drew, sent again as one batch with one texture and one
// blend state, which is what llvmpipe can do at best. And the play-state hash of that state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench_helpers.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/playhash.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "effects/effect_env.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"

// Every allocation of the program is counted, so the benchmark can report those of one draw. (GCC takes the
// replaced operators' free for a mismatch with new.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::size_t allocations = 0;
}  // namespace
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using benchhelp::circlingLaser;
using benchhelp::wanderingEnemy;

void normalBullet(Bullet& b) {
    b.moveNormal();
}

struct KeyMix {
    std::string_view key;
    const char* picture;
    int layer;
    double doubleParam;
};
// What a busy spell card leaves in the pool, on the layers every gameplay draw walks.
constexpr KeyMix kMix[] = {
    {"BULLETEFFECT", "BULLETEFFECT", 0, 3},
    {"BULLETEFFECT", "BULLETEFFECT", 0, 5},
    {"GRAZEFIRE", "GRAZEFIRE", 0, 2},
    {"SHOTLIGHT", "LIGHT", 0, 0},
    {"SHOTEFFECT", "LIGHT", 0, 0},
    {"ITEMSCORE", "LIGHT", 8, 12340},
    {"ZAKOBREAK", "LIGHT", 8, 0},
    {"SEXPLODE", "EXPLODE", 8, 0},
    {"CLIGHTF", "LIGHT", 4, 0},
    {"POWER", "LIGHT", 2, 60},
    {"TARGETTIME", "LIGHT", 3, 100},
    {"PBREAK", "EXPLODE", 8, 0},
};

struct Scene {
    int bullets = 0;  // live bullets the emitters keep
    int bulletImages[16] = {};
    int ring = 0;
    int effects = 0;  // live effects the frame keeps
    int next = 0;
};
Scene scene;

int picture(TempGame& game, const std::string& key, int w, int h, std::uint32_t rgba) {
    return benchhelp::picture(game, "heavy", key, w, h, rgba);
}

// Rings of 40 from four emitters until the pool holds its load again.
void fireRings() {
    while (shotManager.liveBullets + 40 <= scene.bullets) {
        const int r = scene.ring++;
        const bool curving = r % 5 == 4;
        shotManager.addBulletRing({.image = scene.bulletImages[r % 16],
                                   .colour = r % 8,
                                   .count = 40,
                                   .angleStep = 9,
                                   .x = 112.0 + (r % 4) * 64.0,
                                   .y = 120.0 + (r % 3) * 40.0,
                                   .speed = 1.0 + (r % 7) * 0.25,
                                   .angle = static_cast<double>(r * 7 % 360),
                                   .turnLimit = curving ? 120.0 : 0.0,
                                   .angularVelocity = curving ? 0.6 : 0.0,
                                   .spawnAngle = static_cast<double>(r * 7 % 360),
                                   .spawnRadius = 8.0});
    }
}

void topUpEffects() {
    while (effectManager.count() < scene.effects) {
        const KeyMix& m = kMix[scene.next++ % (sizeof kMix / sizeof kMix[0])];
        const int n = scene.next;
        effectManager.addEffect(pictureManager.getHandle(m.picture), m.layer, 0, 40 + (n * 13) % 370,
                                20 + (n * 29) % 440, m.key, m.doubleParam);
    }
}

// The scene on the installed backend: pictures as the manifest makes them (cells carved from sheets).
void buildScene(TempGame& game, double load) {
    pictureManager.pictures = NameRegistry{};
    bindEffectEnvToGame();
    registerGenericEffects();
    clearStageRoles();
    resetPlayObjects();
    resetGameplayDraw();
    seedRandom(4357);
    pauseManager.paused = pauseManager.stopped = false;
    PlayerManager& p = playerManager;
    p.x = 224;
    p.y = 460;
    p.hitRadius = 0.3;
    p.grazeRadius = 50;
    p.magnetRadius = 80;
    p.hit = p.dying = p.bombing = p.invincible = false;
    stageManager.stageType = 1;
    StageRoles row;
    row.bulletUpdate = normalBullet;
    row.laserUpdate = circlingLaser;
    row.enemyUpdate = wanderingEnemy;
    setStageRoles(1, row);

    const int bulletSheet = picture(game, "BULLETSHEET", 256, 256, 0xFF8040C0u);
    const int beam = picture(game, "BEAM", 16, 320, 0x60A0FFC0u);
    for (const char* key : {"BULLETEFFECT", "GRAZEFIRE"}) picture(game, key, 256, 384, 0xFFFFFF80u);
    picture(game, "LIGHT", 16, 16, 0xFFFFFFFFu);
    picture(game, "EXPLODE", 128, 128, 0xFFC080A0u);
    const int item = picture(game, "ITEM", 16, 16, 0xFF4040FFu);
    const int zako = picture(game, "ZAKO", 32, 32, 0xFF8060FFu);
    for (int i = 0; i < 16; ++i) scene.bulletImages[i] = CarveSubImage(i * 16, 0, 16, 16, bulletSheet);
    scene.bullets = static_cast<int>(5000 * load);
    scene.ring = 0;
    // The field fills as a card's would: rings fired and flown, until the emitters only replace what leaves.
    for (int f = 0; f < 600 && (f < 60 || shotManager.liveBullets < scene.bullets - 40); ++f) {
        fireRings();
        shotManager.updateBullets();
    }
    const int lasers = static_cast<int>(200 * load);
    for (int i = 0; i < lasers; ++i)
        shotManager.addLaser({.image = beam,
                              .segmentCount = 40,
                              .beamLength = 320,
                              .headX = 60.0 + i % 300,
                              .headY = 60.0 + (i * 7) % 300,
                              .speed = 2.0,
                              .angle = static_cast<double>(i * 13 % 360)});
    const int items = static_cast<int>(2000 * load);
    for (int i = 0; i < items; ++i)
        itemManager.addItem(40 + (i * 11) % 360, 200 + (i * 3) % 100, 0, 90, 0, 10, ItemScore, item);
    const int zakos = static_cast<int>(300 * load);
    for (int i = 0; i < zakos; ++i)
        zakoManager.addZako(60 + (i * 17) % 300, 60 + (i * 23) % 200, zako, 0, 0, 0, 0, 0, "K");
    scene.effects = static_cast<int>(3000 * load);
    scene.next = 0;
    topUpEffects();
}

void update() {
    playerManager.hit = false;  // a stray hit would skip the player tests of the rest of the run
    itemManager.update();
    fireRings();
    shotManager.updateBullets();
    shotManager.updateLasers();
    zakoManager.update();
    topUpEffects();
}

void report(benchmark::State& state) {
    state.counters["bullets"] = shotManager.liveBullets;
    state.counters["lasers"] = shotManager.liveLasers;
    state.counters["items"] = itemManager.liveItems;
    state.counters["zakos"] = zakoManager.liveZakos;
    state.counters["effects"] = effectManager.count();
}

void BM_HeavyFrameHeadless(benchmark::State& state) {
    TempGame game;
    game.headless().setRecording(false);
    buildScene(game, static_cast<double>(state.range(0)) / 100.0);
    for (int i = 0; i < 60; ++i) {  // the effects reach their steady mix of ages
        update();
        gameManager.drawGameplay();
    }
    std::size_t drawAllocations = 0;
    for (auto _ : state) {
        update();
        const std::size_t before = allocations;
        gameManager.drawGameplay();
        drawAllocations += allocations - before;
    }
    report(state);
    state.counters["allocs/draw"] =
        static_cast<double>(drawAllocations) / static_cast<double>(state.iterations());
    resetPlayObjects();
    clearStageRoles();
}
BENCHMARK(BM_HeavyFrameHeadless)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

// The play-state hash of the heavy frame's state, as a replay check takes it after every update, under each
// hash version.
void BM_HeavyFrameHash(benchmark::State& state) {
    TempGame game;
    game.headless().setRecording(false);
    buildScene(game, 1.0);
    for (int i = 0; i < 60; ++i) {
        update();
        gameManager.drawGameplay();
    }
    const int version = static_cast<int>(state.range(0));
    std::uint64_t sink = 0;
    for (auto _ : state) {
        sink ^= hashPlayState(version).combined();
        benchmark::DoNotOptimize(sink);
    }
    report(state);
    resetPlayObjects();
    clearStageRoles();
}
BENCHMARK(BM_HeavyFrameHash)->ArgName("version")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void drawGlFrame(GlBackend& gl) {
    EraseDrawTarget();
    gameManager.drawGameplay();
    PresentFrame();
    gl.renderer().finish();  // the rasteriser's work counts
}

// The heavy frame's draw on the GL backend (the update runs outside the timing), and the reference: the
// quads of one heavy frame drawn again from one 16x16 picture, alpha blended, in one batch.
void BM_HeavyFrameGl(benchmark::State& state) {
    const bool reference = state.range(0) != 0;
    TempGame game(false);
    GlBackend* gl = startOffscreenGl();
    if (!gl) {
        state.SkipWithError("no GL context on the offscreen driver");
        UseHeadlessBackend();
        return;
    }
    buildScene(game, 1.0);
    for (int i = 0; i < 60;
         ++i) {  // the effects reach their steady mix of ages; glyphs and pictures are made
        update();
        drawGlFrame(*gl);
    }
    std::vector<kit::gl::Renderer::QuadRecord> quads;
    gl->renderer().recordQuads(&quads);
    drawGlFrame(*gl);
    gl->renderer().recordQuads(nullptr);
    const kit::gl::Image white =
        gl->renderer().createImage(kit::gl::Pixels{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255)});
    int drawCalls = 0;
    for (auto _ : state) {
        if (reference) {
            EraseDrawTarget();
            gl->renderer().setBlendMode(1, 128);
            for (const auto& q : quads) {
                const kit::gl::Corner c[4] = {{q.x[0], q.y[0], 0, 0},
                                              {q.x[1], q.y[1], 16, 0},
                                              {q.x[2], q.y[2], 16, 16},
                                              {q.x[3], q.y[3], 0, 16}};
                gl->renderer().drawQuad(white, c, true);
            }
            PresentFrame();
            gl->renderer().finish();
        } else {
            state.PauseTiming();
            update();
            state.ResumeTiming();
            drawGlFrame(*gl);
        }
        drawCalls = gl->renderer().drawCallsLastFrame();
    }
    report(state);
    state.counters["quads"] = static_cast<double>(quads.size());
    state.counters["draw_calls"] = drawCalls;
    resetPlayObjects();
    clearStageRoles();
    ShutDownKit();
    UseHeadlessBackend();
}
BENCHMARK(BM_HeavyFrameGl)
    ->ArgName("reference")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
