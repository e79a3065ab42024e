#pragma once
// Stage type 11 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/stage11/stage11.h"
#include "stages/stages.h"
#include "support/playharness.h"

class Stage11Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        stage11::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
    }

    // A recorded play of stage type 11 (team A).
    void start(bool lap2 = false) {
        PlaySetup s;
        s.stageType = 11;
        s.teamB = false;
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
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        // The kinds compare and set pictures by handle: give each key its own.
        h->registerImages({"SYOUDANG", "TYUUDANG", "OODAMAG", "SYOUDANR", "SYOUDANB", "SYOUDANY", "KAKUR", "KAKUB",
                           "KAKUY", "KAKUG", "KOUDANB", "SWORDR", "SWORDY", "SAW", "USABLUE", "USARED"});
        seedRandom(1234);
    }

    static int addEnemy(const char* kind, int x, int y, int variant) {
        zakoManager.addZako(x, y, 0, 0, 0, variant, 0, 0, kind);
        return zakoManager.liveZakos - 1;
    }
    static Zako& enemy(int i) { return zakoManager.zakos[i]; }
    static Bullet& bullet(int i) { return shotManager.bullet(i); }
    static int addBullet(BulletParams p) {
        shotManager.addBullet(p);
        return shotManager.liveBullets - 1;
    }

    // The boss record as the stage spawns it, standing at (x, y), with `phases` left.
    static void bossAt(const char* kind, int phases, double x = 224.0, double y = 136.0) {
        bossManager.spawn(phases, 3, 0, kind, "Boss");
        bossManager.present = true;
        bossManager.phasesLeft = phases;
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
    // Runs the battle until the attack step begins; returns the calls made.
    static int runIntro(int limit = 1000) {
        int n = 0;
        while (bossManager.phaseStep != 3 && n < limit) {
            stage11::bossBattle(bossManager);
            ++n;
        }
        return n;
    }
    // Runs the battle until the attack frame it sees is t (the call that sees t is not run).
    static void runToAttackFrame(int t) {
        int guard = 0;
        while (bossManager.phaseFrame != t && guard++ < 5000) stage11::bossBattle(bossManager);
    }
    // One bullet pass as the gameplay update runs it: every record's behaviour in pool order.
    static void bulletPass() {
        const int n = shotManager.liveBullets;
        for (int i = 0; i < n; ++i) stage11::bulletUpdate(shotManager.bullet(i));
    }
    static int countKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i) n += shotManager.bullet(i).kind == kind ? 1 : 0;
        return n;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
        return n;
    }

    std::unique_ptr<PlayHarness> h;
};
