#pragma once
// A play of stage type 5 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/boss.h"
#include "core/stagetype.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/stage05/stage05.h"
#include "stages/stages.h"
#include "support/playharness.h"

class Stage05Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        registerGenericEffects();
        stage05::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        statusManager.practice = false;
        h.reset();
        clearStageRoles();
    }

    // A recorded play of stage type 5 (team A).
    void start(bool lap2 = false) {
        PlaySetup s;
        s.stageType = 5;
        s.lap2 = lap2;
        ASSERT_TRUE(h->startPlay(s));
    }
    // The same, then empty pools and a still player, for tests that drive the role functions themselves.
    void startQuiet(bool lap2 = false) {
        start(lap2);
        zakoManager.clear();
        shotManager.clear();
        itemManager.clear();
        effectManager.clear();
        playerShotManager.clear();
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        talkManager.talking = false;
        seedRandom(1234);
    }

    static int addEnemy(const char* kind, int x, int y, int variant) {
        zakoManager.addZako(x, y, 0, 0, 4, variant, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    static Zako& enemy(int i) { return zakoManager.zakos[i]; }

    static int addBullet(BulletParams p) {
        shotManager.addBullet(p);
        return shotManager.liveBullets - 1;
    }
    static Bullet& bullet(int i) { return shotManager.bullet(i); }

    // The boss record as the stage spawns it, with `phases` left, at (x, y).
    static void bossAt(int phases, const char* kind = "BOSS", double x = 224.0, double y = 136.0) {
        bossManager.spawn(phases, 3, 0, kind, "Ripplan Kalvo");
        bossManager.present = true;
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
    // Runs the battle until the attack step begins; the calls made.
    static int runIntro(int limit = 1000) {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            stage05::bossBattle(bossManager);
            ++n;
        }
        return n;
    }
    // Runs the battle until its attack frame is t (the call that sees t is not run).
    static void runToAttackFrame(int t) {
        int guard = 0;
        while (bossManager.phaseFrame != t && guard++ < 5000) stage05::bossBattle(bossManager);
    }
    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i) n += shotManager.bullet(i).kind == kind;
        return n;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key; });
        return n;
    }
    static Effect* findEffect(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; });
    }
    // One pass of the effect layers as the gameplay draw walks them (no paused passes).
    static void effectPass() {
        for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
    }

    std::unique_ptr<PlayHarness> h;
};
