/*
 * Draws frames of a stage type with generated one-colour sprites and compares them with stored
 * pictures. startStage sets up the GL context, the hooks, the sheets and a fresh seeded play;
 * placeBoss or playFrom then moves the global managers to the wanted moment, step advances and
 * draws, and the expect calls check what was last drawn. The play state sits in those global
 * managers, so startStage must come first in a test.
 */
#include "support/stage_golden.h"

#include <algorithm>
#include <cmath>

#include "core/boss.h"
#include "core/draw.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "effects/register.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/scene3d.h"

std::vector<std::uint8_t> discSheet(int w, int h, int cell, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                    bool bar) {
    kit::gl::Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = 255;
            if (!bar) {
                // Pixel centres are mapped to -1..1 within their cell, and alpha fades over the
                // outer third of the radius. With a cell of 32, x = 16 gives dx = 0.03125; d up to
                // 2/3 gives alpha 255, d = 0.9 gives 76, and the corners give 0.
                const double dx = ((x % cell) + 0.5) / cell * 2 - 1, dy = ((y % cell) + 0.5) / cell * 2 - 1;
                const double d = std::sqrt(dx * dx + dy * dy);
                a = d >= 1 ? 0 : static_cast<int>(255 * std::min(1.0, 3 * (1 - d)));
            }
            p.rgba.insert(p.rgba.end(), {r, g, b, static_cast<std::uint8_t>(a)});
        }
    return kit::gl::encodePng(p);
}

void StageGoldenTest::startStage(int stageType, void (*registerStage)(),
                                 std::span<const GoldenSprite> sprites, unsigned seed) {
    inputManager.stopReplay();
    for (std::int32_t& k : inputManager.keyHold) k = 0;
    for (std::int32_t& p : inputManager.padHold) p = 0;
    gl_ = startOffscreenGl();
    ASSERT_TRUE(gl_) << "no GL context on the offscreen driver";
    SelectDrawTarget(KitBackBuffer);
    clearStageRoles();
    registerGenericEffects();
    registerStage();
    joinGameplayHooks();
    joinDrawHooks();
    pictureManager.pictures = NameRegistry{};
    for (const GoldenSprite& s : sprites) {
        const std::string rel = std::string("GAMEDATA/img/") + s.key + ".png";
        // The sheet has to be on disk before LoadImageFile reads it back by the same relative
        // path.
        game_.writeFile(rel, discSheet(s.w, s.h, s.cell, s.r, s.g, s.b, s.bar));
        pictureManager.addHandle(LoadImageFile(rel.c_str()), s.key);
    }
    // The front end's part of a play start: the team of the stage type (its radii decide the grazes), the
    // mode.
    playerManager.setTeam(stageType % 2 == 0, false);
    statusManager.practice = false;
    statusManager.replaying = false;
    stageManager.stageType = stageType;
    stageManager.lap2 = false;
    stageManager.overdrive = false;
    resetPlayObjects();
    // Seeded last, so that random numbers drawn during the setup do not shift the sequence the
    // play gets.
    seedRandom(seed);
}

void StageGoldenTest::useStandInModels() {
    writeStandInModels(game_);
    useModelReader(true);
    modelReader_ = true;
}

void StageGoldenTest::placeBoss(const GoldenBoss& boss) {
    stageManager.lap2 = boss.lap2;
    bossManager.spawn(boss.phasesLeft, boss.spells, boss.picture ? pictureManager.getHandle(boss.picture) : 0,
                      boss.kind, boss.name);
    bossManager.present = true;
    // The position is set after spawn, so it replaces whatever place spawn chose.
    bossManager.x = boss.x;
    bossManager.y = boss.y;
    talkManager.talking = false;
    stageManager.stageFrame = boss.stageFrame;
    stageManager.hold = boss.holdTimeline;
    playerManager.setHittable(false);
}

void StageGoldenTest::TearDown() {
    if (modelReader_) useModelReader(false);
    // gl_ is null when startStage found no GL context; there is no kit to shut down then.
    if (gl_) {
        clearPlayPools();
        ShutDownKit();
    }
    UseHeadlessBackend();
    clearStageRoles();
    gameplayDrawHook = nullptr;
}

void StageGoldenTest::step() {
    updateGameplay();
    EraseDrawTarget();
    drawGameplayFrame();
}

void StageGoldenTest::steps(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void StageGoldenTest::playFrom(int stageFrame, int frames) {
    stageManager.stageFrame = stageFrame;
    steps(frames);
}

// Looks before each step, so a boss already there costs no step, and once more after the loop, so
// arriving on the last allowed step still counts. The frame must match exactly: a boss already
// past it in this attack step runs on until a later match or the limit.
bool StageGoldenTest::runToAttackFrame(int frame, const std::function<void()>& beforeStep, int limit) {
    const auto there = [frame] { return bossManager.phaseStep == 3 && bossManager.phaseFrame == frame; };
    for (int n = 0; !there() && n < limit; ++n) {
        if (beforeStep) beforeStep();
        step();
    }
    return there();
}

void StageGoldenTest::expectGolden(const std::string& name) {
    expectGoldenFrame(*gl_, "tests/stages/golden", name, 32, 16, 384, 448, 8);
}

void StageGoldenTest::expectGoldenScreen(const std::string& name) {
    expectGoldenFrame(*gl_, "tests/stages/golden", name, 0, 0, 640, 480, 8);
}
