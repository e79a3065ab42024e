// Frames per second of the gameplay draw of a busy frame: a spell-card background of three layers, a boss
// with its aura, ripple, circles, life bar and timer, 2,000 bullets of four layouts in runs, 300 items, 60
// small enemies, 40 player shots, the boss's aura effects and the HUD with its sparks. Only the draw runs
// (no update), on the headless backend (recording off) and, when SDL's offscreen driver gives a GL context,
// on the GL backend (Mesa's software rasteriser here), presented each frame.
#include "core/draw.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_helpers.h"
#include "core/background.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "effects/effect_env.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

// Puts this benchmark's pictures into one folder, "bench", and returns the handle, so a caller can
// store it or rely on the key alone.
int picture(TempGame& game, const std::string& key, int w, int h, std::uint32_t rgba) {
    return benchhelp::picture(game, "bench", key, w, h, rgba);
}

// The busy frame, built once on the installed backend.
void buildScene(TempGame& game) {
    // Both benchmarks build the scene, each on its own backend. Dropping the old names and fonts
    // keeps handles from the earlier backend from being found under the same keys.
    pictureManager.pictures = NameRegistry{};
    gameManager.fonts.clear();
    // Each key gets a font handle of its own, though all eight are made with the same settings.
    for (const char* key : {"SCOREFONT", "FRAMEFONT", "CSTFONT", "CSSFONT", "BOSSNAMEFONT", "TIMERFONT",
                            "TIMERFONTF", "FPSFONT"})
        gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 14, 4, 18, -1, -1, 0), key);
    colorWhite = PackScreenColour(254, 254, 254);
    colorBlack = PackScreenColour(0, 0, 0);
    colorGray = PackScreenColour(128, 128, 128);
    colorYellow = PackScreenColour(255, 255, 0);
    colorBlue = PackScreenColour(0, 0, 255);
    colorLightGreen = PackScreenColour(128, 255, 128);
    bindEffectEnvToGame();
    registerGenericEffects();
    // Roles and play objects left from earlier use are cleared before the scene is filled, so the
    // pools hold just what is added below.
    clearStageRoles();
    resetPlayObjects();
    resetGameplayDraw();
    // Seeded before objects are added, so random choices made while building or drawing start from
    // the same point on either backend.
    seedRandom(4357);

    game.writeFile("GAMEDATA/shader/Ripple.pso", std::string("ripple"));
    rippleShader = LoadCompiledPixelShader("GAMEDATA//shader//Ripple.pso");
    // The index gives the texture corner: d % 2 is u and the integer division d / 2 is v. The
    // order is (0,0), (1,0), (0,1), (1,1), so d = 2 has u = 0 and v = 1.
    for (int d = 0; d < 4; ++d) {
        ScreenShaderVertex& v = rippleVertices[d];
        v.x = v.y = v.z = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = PackByteColour(255, 255, 255, 255);
        v.specular = PackByteColour(0, 0, 0, 0);
        v.u = v.su = static_cast<float>(d % 2);
        v.v = v.sv = static_cast<float>(d / 2);
    }
    shaderEffectsOn = true;

    // Stage 12: its movie is absent, the card background of three layers paints the field.
    const std::string spell = "GAMEDATA/img/back/spell/back12-";
    // The three layers are only written to the folder, not loaded or given a key here as the other
    // pictures are. The 12 in their names matches the stage type set below.
    game.writePng(spell + "1.png", 384, 448, 0x304060FFu);
    game.writePng(spell + "2.png", 300, 300, 0x808080A0u);
    game.writePng(spell + "3.png", 384, 448, 0xC0C0C080u);
    stageManager.stageType = 12;
    stageManager.stageFrame = 2;

    StatusManager& s = statusManager;
    s.frameImage = picture(game, "FRAMEIMG", 640, 480, 0x302040FFu);
    s.lineImage = picture(game, "STGLINE", 224, 2, 0xFFFFFFFFu);
    s.lifeMarkImage = picture(game, "HEART", 150, 15, 0xFF60A0FFu);
    s.bombMarkImage = picture(game, "STAR", 160, 15, 0x60FF60FFu);
    s.pointImage = picture(game, "POINT", 16, 16, 0x8080FFFFu);
    s.score = 123456789;
    s.hiScore = 987654321;
    s.lives = 5;
    s.bombs = 3;
    s.graze = 1234;

    for (const char* key : {"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE"})
        picture(game, key, 256, 256, 0xFFFFFF60u);
    picture(game, "AURA1", 26, 60, 0xFFFFFF80u);
    picture(game, "AURA2", 32, 32, 0xFFFFFF80u);
    picture(game, "EMARKER", 48, 12, 0xFF6060FFu);
    picture(game, "LIGHT", 16, 16, 0xFFFFFFFFu);
    BossManager& b = bossManager;
    // The fields below are assigned after spawn, so they hold whatever values spawn itself gives
    // them.
    b.spawn(3, 3, picture(game, "LUMBRIDOT", 344, 430, 0x8060FFFFu), "BOSS", "Lumbri");
    b.present = b.isSpell = true;
    b.x = 224;
    b.y = 140;
    b.setLifeBar(106, 40, 20, 250, 67, 1);
    b.declarePhase(true, 800, 60, 18.5, 25.0, 1, 1000000);
    // Set after declarePhase for the same reason: this value stands over any that the phase start
    // assigned.
    b.hp = 500;
    b.connectBonus = 250000;  // the HUD's sparks run

    PlayerManager& p = playerManager;
    const int ship = picture(game, "SHIP", 150, 153, 0x40C0FFFFu);
    // One picture serves as both body sheets, so the two arguments share a handle.
    p.setBodySheets(ship, ship);
    p.sprite[0] = picture(game, "MARK0", 64, 64, 0xFF4040C0u);
    p.sprite[1] = picture(game, "MARK1", 48, 48, 0x4040FFC0u);
    p.sprite[2] = p.sprite[3] = picture(game, "OPTION", 16, 16, 0xFFC040FFu);
    p.x = 224;
    p.y = 400;
    p.visible = p.hittable = p.slow = true;

    const int rice = picture(game, "RICE", 12, 20, 0xFFFFFFFFu);
    const int sheetBullet = picture(game, "SHEETB", 16, 12, 0xFFC080FFu);
    const int fire = picture(game, "FIRER", 90, 35, 0xFF8040FFu);
    const int strip = picture(game, "STRIP5", 160, 36, 0x80FF80FFu);
    // Patterns fire runs of one kind: the pool holds runs of 250 bullets of one picture, tint and blend.
    for (int i = 0; i < 2000; ++i) {
        // Integer division gives eight runs, 0 to 7. Bullet 600 is in run 2: the FIRER picture,
        // animated, not additive, brightR 128 + 32 = 160. The last run reaches 240, still within a
        // byte.
        const int run = i / 250;
        BulletParams q;
        q.image = run % 4 == 0 ? rice : run % 4 == 1 ? sheetBullet : run % 4 == 2 ? fire : strip;
        q.sheetSprite = run % 4 == 1;
        q.animated = run % 4 >= 2;
        // Pictures repeat every four runs and blending every three, so no two of the eight runs
        // share both picture and tint. Runs 0, 3 and 6 are additive, 750 bullets in all.
        q.additive = run % 3 == 0;
        q.brightR = 128 + run * 16;
        // The multipliers scatter neighbours in the pool across the field: x stays within 32 to
        // 415 and y within 16 to 463. Bullet 11 lands at x = 32 + 407 % 384 = 55.
        q.x = 32 + (i * 37) % 384;
        q.y = 16 + (i * 53) % 448;
        q.angle = i % 360;
        shotManager.addBullet(q);
    }
    const int item = picture(game, "ITEM", 16, 16, 0xFF4040FFu);
    // Every third item is a point item, 100 of the 300, and the rest are score items; both kinds
    // use the same picture.
    for (int i = 0; i < 300; ++i)
        itemManager.addItem(40 + (i * 29) % 370, 20 + (i * 31) % 440, 0, 90, 0, 10,
                            i % 3 == 0 ? ItemPoint : ItemScore, item);
    const int zako = picture(game, "ZAKO", 32, 32, 0xFF8060FFu);
    for (int i = 0; i < 60; ++i)
        zakoManager.addZako(40 + (i * 61) % 370, 30 + (i * 17) % 300, zako, 0, 0, 0, 0, 0, "NORMAL");
    const int shot = picture(game, "PSHOT", 8, 24, 0xA0FFC0FFu);
    // Shots alternate in their first argument and cycle through five columns, x = 200 to 248,
    // while y climbs by 9 from 380 to 29, so the forty don't stack on one spot.
    for (int i = 0; i < 40; ++i)
        playerShotManager.addShot(i % 2 == 0, 1, shot, 200 + (i % 5) * 12, 380 - i * 9, 10, 4.712, 8,
                                  "NORMAL");
}

// kIsRate divides the iterations by the elapsed time. One iteration is one drawn frame, so the
// result is frames per second.
void report(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bullets"] = shotManager.liveBullets;
    state.counters["effects"] = static_cast<double>(effectManager.records().size());
}

void BM_GameplayDrawHeadless(benchmark::State& state) {
    TempGame game;
    game.headless().setRecording(false);
    buildScene(game);
    // Thirty untimed draws let first-use work finish before measuring.
    for (int i = 0; i < 30; ++i) gameManager.drawGameplay();
    for (auto _ : state) gameManager.drawGameplay();
    report(state);
    // The pools and roles are globals that outlive this function, so they are emptied for
    // whichever benchmark comes next.
    resetPlayObjects();
    clearStageRoles();
}

void BM_GameplayDrawGl(benchmark::State& state) {
    // The final 0 keeps a value already in the environment, so another driver can be chosen from
    // outside. Both variables are set before StartKit, in time for SDL's start.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempGame game(false);
    auto backend = std::make_unique<GlBackend>();
    // Ownership of the backend moves to the kit in the next statement, so this plain pointer is
    // kept for reaching the renderer. It must not be used once another backend is installed.
    GlBackend* gl = backend.get();
    InstallKitBackend(std::move(backend));
    ConfigureScreenMode(640, 480, 32, 60);
    ChangeWindowMode(1);
    if (StartKit() != 0) {
        // SkipWithError doesn't leave the function, hence the return. The headless backend is put
        // back first, so later benchmarks don't run on one that failed to start.
        state.SkipWithError("no GL context on the offscreen driver");
        UseHeadlessBackend();
        return;
    }
    buildScene(game);
    // Warm up: shaders, glyphs and textures are made on their first use.
    for (int i = 0; i < 30; ++i) {
        EraseDrawTarget();
        gameManager.drawGameplay();
        PresentFrame();
    }
    // Completes the warm-up's outstanding rendering, which would otherwise be charged to the first
    // timed frame.
    gl->renderer().finish();
    int drawCalls = 0;
    for (auto _ : state) {
        EraseDrawTarget();
        gameManager.drawGameplay();
        PresentFrame();
        // Finishing inside the loop counts each frame's rendering in its own iteration, not just
        // the time taken to queue its commands.
        gl->renderer().finish();
        // Read after presenting, and overwritten each time, so the counter reports the last frame.
        drawCalls = gl->renderer().drawCallsLastFrame();
    }
    report(state);
    state.counters["draw_calls"] = drawCalls;
    // Play objects go first, while the kit is still running; then the kit is shut down and the
    // headless backend takes its place.
    resetPlayObjects();
    clearStageRoles();
    ShutDownKit();
    UseHeadlessBackend();
}

}  // namespace

BENCHMARK(BM_GameplayDrawHeadless)->Unit(benchmark::kMicrosecond);
// The rate is measured in wall time because rasterising may run on other threads, which the
// default, the main thread's CPU time, would leave out.
BENCHMARK(BM_GameplayDrawGl)->Unit(benchmark::kMillisecond)->UseRealTime();
