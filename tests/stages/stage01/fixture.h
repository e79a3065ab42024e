#pragma once
// A play of stage type 1 on the headless backend, with its timeline optionally switched off so that a test
// can put the boss, a bullet or an enemy in a chosen state and run one behaviour step at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/stage01/stage01.h"
#include "support/playharness.h"

class Stage01Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        registerGenericEffects();
        stage01::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        gameplayTraceHook = nullptr;
        clearStageRoles();
    }
    // A recorded play of type 1 whose timeline does nothing: only the behaviours and the boss battle run.
    void startWithoutTimeline(bool lap2 = false, bool overdrive = false) {
        StageRoles r = *stageRoles(1);
        r.stageScript = nullptr;
        setStageRoles(1, r);
        ASSERT_TRUE(h->startPlay({.stageType = 1, .lap2 = lap2}));
        stageManager.overdrive = overdrive;
    }
    static void spawnBoss(const char* kind, int phasesLeft) {
        bossManager.spawn(phasesLeft, 2, 0, kind, "Lumbri Glimmerfly");
        bossManager.present = true;
    }
    // Declares the current phase (one battle step), then puts it in its attack step at phase frame t with
    // the boss at (x, y), the field empty.
    static void atAttack(int t, double x = 224, double y = 136) {
        stage01::bossBattle(bossManager);
        bossManager.phaseStep = 3;
        bossManager.attackCuePlayed = true;
        bossManager.moving = false;
        bossManager.phaseFrame = t;
        bossManager.x = x;
        bossManager.y = y;
        for (double& v : bossManager.work) v = 0.0;
        shotManager.clear();
    }
    static std::vector<Bullet> bullets() {
        std::vector<Bullet> v;
        for (int i = 0; i < shotManager.bullets.size(); ++i) v.push_back(shotManager.bullets[i]);
        return v;
    }
    static std::vector<double> effectParams(const char* key) {
        std::vector<double> v;
        effectManager.forEach([&](Effect& e) {
            if (e.key == key) v.push_back(e.doubleParam);
        });
        return v;
    }
    std::unique_ptr<PlayHarness> h;
};
