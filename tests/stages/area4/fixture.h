#pragma once
// A play of stage type 7 or 8 (area 4) on the headless harness, and helpers to run their role functions on
// single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/stage07/stage07.h"
#include "stages/stage08/stage08.h"
#include "stages/stages.h"
#include "support/playharness.h"

class Area4Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        stage07::registerPackage();
        stage08::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        statusManager.practice = false;
        clearStageRoles();
    }

    // A recorded play of the type (7 team A, 8 team B), then empty pools and a still player, for tests that
    // drive the role functions themselves.
    void start(int type, bool lap2 = false) {
        PlaySetup s;
        s.stageType = type;
        s.teamB = type == 8;
        s.lap2 = lap2;
        ASSERT_TRUE(h->startPlay(s));
    }
    void startQuiet(int type, bool lap2 = false) {
        start(type, lap2);
        zakoManager.clear();
        shotManager.clear();
        itemManager.clear();
        effectManager.clear();
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        seedRandom(1234);
    }

    // Adds one enemy (no picture) and returns its pool index.
    static int addEnemy(const char* kind, double x, double y, int variant = 0) {
        zakoManager.addZako(static_cast<int>(x), static_cast<int>(y), 0, 9, 1, variant, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    static Zako& enemy(int i) { return zakoManager.zakos[i]; }
    // One behaviour call of the current stage type's enemy, bullet or laser.
    static void runEnemy(Zako& z) { currentStageRoles()->enemyUpdate(z); }
    static void runBullet(Bullet& b) { currentStageRoles()->bulletUpdate(b); }
    static void runLaser(Laser& l) { currentStageRoles()->laserUpdate(l); }
    static void runBoss() { currentStageRoles()->bossBattle(bossManager); }

    // One bullet of a kind at (x, y) with the given angle (degrees) and speed; returns its pool index.
    static int addBullet(const char* kind, double x, double y, double angle, double speed, int intParam = 0) {
        BulletParams p;
        p.x = x;
        p.y = y;
        p.angle = angle;
        p.speed = speed;
        p.intParam = intParam;
        p.kind = kind;
        shotManager.addBullet(p);
        return shotManager.liveBullets - 1;
    }

    // The boss record as a stage spawns it, present, at (x, y), with `phases` left.
    static void bossAt(const char* kind, int phases, double x = 224.0, double y = 136.0) {
        bossManager.spawn(phases, 3, 0, kind, "boss");
        bossManager.present = true;
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
    // Runs the battle until the attack step begins (phase step 3); returns the calls made.
    static int runIntro(int limit = 1000) {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            runBoss();
            ++n;
        }
        return n;
    }
    // Runs the battle until the program is about to see attack frame t.
    static void runToAttackFrame(int t) {
        int guard = 0;
        while (!(bossManager.phaseStep == 3 && bossManager.phaseFrame == t) && guard++ < 20000) runBoss();
    }

    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (shotManager.bullet(i).kind == kind) ++n;
        return n;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key; });
        return n;
    }
    static int countEnemies(const char* kind) {
        int n = 0;
        for (int i = 0; i < zakoManager.liveZakos; ++i) n += zakoManager.zakos[i].kind == kind;
        return n;
    }
    // Index of the first enemy of a kind, or -1.
    static int findEnemy(const char* kind) {
        for (int i = 0; i < zakoManager.liveZakos; ++i)
            if (zakoManager.zakos[i].kind == kind) return i;
        return -1;
    }

    std::unique_ptr<PlayHarness> h;
};
