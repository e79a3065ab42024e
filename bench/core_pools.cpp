// The pools at play: one update of bullets, lasers, items and small enemies at full and at half load, and a
// bomb's cancel of a full bullet pool. Run on the headless backend with its record switched off.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_helpers.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

using benchhelp::circlingLaser;
using benchhelp::wanderingEnemy;

// The bullet update that resetPlay installs for the stage. It moves first and turns afterwards, so
// a bullet's first step follows the angle it was created with.
void normalBullet(Bullet& b) {
    b.moveNormal();
    b.angle += 0.1;  // small circles in place, so the pool stays full
}

// Brings the globals to a known start: player placed, flags cleared, pools emptied. Both
// benchmarks call it before adding objects.
void resetPlay() {
    static HeadlessBackend* hb = nullptr;
    // Only the first call installs the backend and makes the two pictures; later calls find them
    // by key.
    if (!hb) {
        hb = &UseHeadlessBackend();
        hb->setRecording(false);
        const int beam = CreateBlankImage(16, 320, 1);
        pictureManager.addHandle(beam, "BEAM");
        pictureManager.addHandle(CreateBlankImage(16, 16, 1), "SYOUDANB");
    }
    pauseManager.paused = pauseManager.stopped = false;
    playerManager.x = 224;
    playerManager.y = 460;
    playerManager.hitRadius = 0.3;
    playerManager.grazeRadius = 50;
    playerManager.magnetRadius = 80;
    playerManager.hit = playerManager.dying = playerManager.bombing = playerManager.invincible = false;
    // This number has to match the one given to setStageRoles below, or the three update functions
    // would be registered for a stage that isn't being played.
    stageManager.stageType = 1;
    StageRoles row;
    row.bulletUpdate = normalBullet;
    row.laserUpdate = circlingLaser;
    row.enemyUpdate = wanderingEnemy;
    setStageRoles(1, row);
    // A fixed seed gives each run the same random sequence, so timings are comparable.
    seedRandom(4357);
    shotManager.resetForPlay();
    itemManager.clear();
    zakoManager.clear();
    effectManager.clear();
}

// Positions come from the index, not the random generator. For i = 10, x is 40 + 370 % 370 = 40
// and y is 20 + 530 % 400 = 150. The x values repeat every ten bullets, while y spreads over 400
// rows.
void fillBullets(int n) {
    const int img = pictureManager.getHandle("SYOUDANB");
    for (int i = 0; i < n; ++i)
        shotManager.addBullet({.image = img,
                               .killOffscreen = false,
                               .x = 40.0 + (i * 37) % 370,
                               .y = 20.0 + (i * 53) % 400,
                               .speed = 1.0,
                               .angle = static_cast<double>(i % 360)});
}

// Scales all four pools by one factor: 1.0 asks for 5000 bullets, 200 lasers, 2000 items and 300
// enemies, and 0.5 for half of each. The reset comes first because the bullets and lasers look up
// pictures that it creates.
void fillPlay(double load) {
    resetPlay();
    fillBullets(static_cast<int>(5000 * load));
    const int lasers = static_cast<int>(200 * load);
    for (int i = 0; i < lasers; ++i)
        shotManager.addLaser({.image = pictureManager.getHandle("BEAM"),
                              .segmentCount = 40,
                              .beamLength = 320,
                              .headX = 60.0 + i % 300,
                              .headY = 60.0 + (i * 7) % 300,
                              .speed = 2.0,
                              .angle = static_cast<double>(i * 13 % 360)});
    const int items = static_cast<int>(2000 * load);
    for (int i = 0; i < items; ++i)
        itemManager.addItem(40 + (i * 11) % 360, 200 + (i * 3) % 100, 0, 90, 0, 10, ItemScore, 0);
    const int zakos = static_cast<int>(300 * load);
    for (int i = 0; i < zakos; ++i)
        zakoManager.addZako(60 + (i * 17) % 300, 60 + (i * 23) % 200, 0, 0, 0, 0, 0, 0, "K");
}

void updatePools() {
    playerManager.hit = false;  // a stray hit would skip the player tests of the rest of the run
    itemManager.update();
    shotManager.updateBullets();
    shotManager.updateLasers();
    zakoManager.update();
}

void BM_PoolUpdate(benchmark::State& state) {
    // The argument is a percentage, so 50 becomes a load of 0.5.
    const double load = static_cast<double>(state.range(0)) / 100.0;
    fillPlay(load);
    for (auto _ : state) updatePools();
    // These are read after the last update, so they show how full the pools still were and whether
    // the timing stands for the intended load.
    state.counters["bullets"] = shotManager.liveBullets;
    state.counters["lasers"] = shotManager.liveLasers;
    state.counters["items"] = itemManager.liveItems;
    state.counters["zakos"] = zakoManager.liveZakos;
}
BENCHMARK(BM_PoolUpdate)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_CancelAllFullBulletPool(benchmark::State& state) {
    resetPlay();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass has cancelled the bullets, so the pools are emptied and 5000 bullets
        // added again with the clock stopped. Only cancelAll is timed.
        shotManager.resetForPlay();
        itemManager.clear();
        effectManager.clear();
        fillBullets(5000);
        state.ResumeTiming();
        shotManager.cancelAll();
    }
    // Items are cleared before each cancel, so this counts those present after the last one, not a
    // sum over the passes.
    state.counters["items"] = itemManager.liveItems;
}
BENCHMARK(BM_CancelAllFullBulletPool)->Unit(benchmark::kMicrosecond);

}  // namespace
