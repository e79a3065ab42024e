#pragma once
// A play of stage type 4 on the headless harness, and helpers to run its role functions on single records.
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
#include "stages/stage04/stage04.h"
#include "stages/stages.h"
#include "kit/headless.h"
#include "support/playharness.h"

class Stage04Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        stage04::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
    }

    // A recorded play of stage type 4 (team B), then empty pools and a still player, for tests that drive the
    // role functions themselves.
    void start(bool lap2 = false) {
        PlaySetup s;
        s.stageType = 4;
        s.teamB = true;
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
        bossManager.spawn(5, 3, 0, "BOSS", "Hopsley Nubbi");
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
            stage04::bossBattle(bossManager);
            ++n;
        }
        return n;
    }
    // Runs the battle until its attack frame is t (the call that sees t is not run).
    static void runToAttackFrame(int t) {
        int guard = 0;
        while (bossManager.phaseFrame != t && guard++ < 5000) stage04::bossBattle(bossManager);
    }

    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (shotManager.bullet(i).kind == kind) ++n;
        return n;
    }

    std::unique_ptr<PlayHarness> h;
};
