#pragma once
// A play of stage type 9 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/stage09/stage09.h"
#include "stages/stages.h"
#include "kit/headless.h"
#include "support/playharness.h"

class Stage09Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        stage09::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
    }

    // A recorded play of stage type 9 (team A), then empty pools and a still player, for tests that drive the
    // role functions themselves.
    void start(bool lap2 = false) {
        PlaySetup s;
        s.stageType = 9;
        s.teamB = false;
        s.lap2 = lap2;
        ASSERT_TRUE(h->startPlay(s));
    }
    void startQuiet(bool lap2 = false) {
        start(lap2);
        zakoManager.clear();
        shotManager.clear();
        itemManager.clear();
        effectManager.clear();
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        seedRandom(1234);
    }

    // Adds one enemy and returns its pool index.
    static int addEnemy(const char* kind, int x, int y, int variant) {
        zakoManager.addZako(x, y, 0, 0, 0, variant, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    static Zako& enemy(int i) { return zakoManager.zakos[i]; }

    // The boss record as the stage spawns it, standing at (x, y), with `phases` left.
    static void bossAt(int phases, double x = 224.0, double y = 136.0) {
        bossManager.spawn(10, 5, 0, "BOSS", "Ashgrove no Pyrrel");
        bossManager.present = true;
        bossManager.phasesLeft = phases;
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
    // Runs the battle until the attack step begins (phase step 3).
    static int runIntro(int limit = 1000) {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            stage09::bossBattle(bossManager);
            ++n;
        }
        return n;
    }
    // Runs the battle until its attack frame is t (the call that sees t is not run).
    static void runToAttackFrame(int t) {
        int guard = 0;
        while (bossManager.phaseFrame != t && guard++ < 5000) stage09::bossBattle(bossManager);
    }

    // Runs attack frames until the bullet pool grows; the attack frame of that call, or -1.
    static int runToFirstVolley(int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            const int t = bossManager.phaseFrame;
            const int before = shotManager.liveBullets;
            stage09::bossBattle(bossManager);
            if (shotManager.liveBullets != before) return t;
        }
        return -1;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
        return n;
    }
    // One bullet of a kind at (x, y), as a boss program adds it; its pool index.
    static int addBullet(const char* kind, double x, double y, double speed, double angleDeg) {
        shotManager.addBullet({.x = x, .y = y, .speed = speed, .angle = angleDeg, .kind = kind});
        return shotManager.liveBullets - 1;
    }
    static Bullet& bullet(int i) { return shotManager.bullet(i); }

    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (shotManager.bullet(i).kind == kind) ++n;
        return n;
    }

    std::unique_ptr<PlayHarness> h;
};
