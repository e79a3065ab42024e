/*
 * Gives each test the same starting play by resetting the global managers that the tests then use
 * directly. SetUp installs the headless backend, registers the pictures, resets the managers and
 * gives stage type 1 its row, whose behaviour is normalBullet. A test then adds bullets, runs a
 * pass and reads the outcome from the managers, from effects() or, through drawsOf(), from the
 * backend's record. TearDown empties the pools and the rows again.
 */
#pragma once
// A clean play on the headless backend: empty pools, a player standing still, a minimal stage row whose
// bullet behaviour is the standard "NORMAL" movement, and labelled blank pictures under the keys the pools
// use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/handles.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace core_test {

inline void normalBullet(Bullet& b) {
    b.moveNormal();
}

class CoreTest : public ::testing::Test {
  protected:
    HeadlessBackend* hb = nullptr;

    // Tests also call this in the middle of their body to start over, so it must not rely on
    // TearDown having run. The pictures are created anew each time, so handles should be looked up
    // again afterwards.
    void SetUp() override {
        hb = &UseHeadlessBackend();
        hb->setRecording(true);  // these tests read what was drawn
        pictureManager.pictures.clear();
        for (const char* key :
             {"BULLETEFFECT", "SHOTSCOREITEM", "GRAZEFIRE",  "KAKUR",      "KAKUB",      "KAKUG",
              "KAKUY",        "CONNECTCIRCLE", "ZAKOBREAKR", "ZAKOBREAKB", "ZAKOBREAKG", "ZAKOBREAKY",
              "EXPLODE",      "SYOUDANB",      "HITOO",      "ENERGY",     "ICE1",       "ICE2",
              "ICE3",         "ICE4",          "ETAVIDOT"})
            picture(key, 64, 64);
        picture("BEAM", 16, 256);

        pauseManager.paused = false;
        pauseManager.stopped = false;
        talkManager.talking = false;
        bossManager.cancelBullets = false;
        bossManager.multiplier = 2.0;
        statusManager.practice = false;
        statusManager.totalSets = 0;
        statusManager.resetForPlay();
        statusManager.hiScore = 0;
        stageManager.stageType = 1;
        stageManager.resetForPlay();

        PlayerManager& p = playerManager;
        p.x = 224.0;
        p.y = 400.0;
        p.hitRadius = 0.3;
        p.grazeRadius = 50.0;
        p.magnetRadius = 80.0;
        p.hit = p.dying = p.bombing = p.invincible = p.slow = false;
        p.hittable = true;
        p.bombRefillDelay = 0;

        // Lowered before the bullets are cleared, since a clear under this flag turns them into
        // effects and items.
        statusManager.cancelBullets = false;
        shotManager.resetForPlay();
        itemManager.clear();
        zakoManager.clear();
        effectManager.clear();
        clearStageRoles();
        StageRoles row;
        row.bulletUpdate = normalBullet;
        // The row number must match the stage type set above.
        setStageRoles(1, row);
        // A fixed seed gives every test the same random sequence.
        seedRandom(4357);
        hb->clearRecord();
    }

    void TearDown() override {
        // Bullets go first because clearing them can add items and effects.
        shotManager.clear();
        itemManager.clear();
        zakoManager.clear();
        effectManager.clear();
        clearStageRoles();
    }

    // A labelled blank picture registered under key.
    int picture(const char* key, int w, int h) {
        const int handle = CreateBlankImage(w, h, 1);
        LabelKitHandle(handle, key);
        pictureManager.addHandle(handle, key);
        return handle;
    }
    int handle(const char* key) { return pictureManager.getHandle(key); }

    // The live effects in pool order.
    std::vector<const Effect*> effects() const {
        std::vector<const Effect*> out;
        for (const Effect& e : effectManager.records())
            if (!e.erased) out.push_back(&e);
        return out;
    }
    std::vector<KitRecordEntry> drawsOf(const std::string& op) const {
        std::vector<KitRecordEntry> out;
        for (const KitRecordEntry& e : hb->record())
            if (e.op == op) out.push_back(e);
        return out;
    }
};

}  // namespace core_test
