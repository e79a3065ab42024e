#pragma once
// Stage type 3 on the play harness: a temporary game folder, the stage type registered, the sisters'
// pictures registered (so the sprite swaps can be told apart), and helpers to put the boss at a phase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/stage03/stage03.h"
#include "stages/stages.h"
#include "support/playharness.h"

class Stage03Test : public ::testing::Test {
protected:
    void SetUp() override {
        clearStageRoles();
        h = std::make_unique<PlayHarness>();
        stage03::registerPackage();
        h->registerImages({"HESKDOT", "QUILLETDOT", "HESKPIC", "QUILLETPIC", "SLASERY", "SLASERO", "BLASERR",
                           "BLASERY", "OODAMAR", "OODAMAO", "OODAMAY", "KOMEDANR", "BOSSBREAK"});
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
    }

    // A recorded story play of stage type 3.
    void start(bool lap2 = false) {
        PlaySetup s;
        s.stageType = 3;
        s.lap2 = lap2;
        ASSERT_TRUE(h->startPlay(s));
    }

    // The boss at a phase of the story fight: the timeline waits for its defeat, no talk runs, and the
    // player cannot be hit (so no miss cancels the bullets a test counts).
    void bossAt(int phasesLeft, bool lap2 = false, bool overdrive = false) {
        start(lap2);
        stageManager.overdrive = overdrive;
        zakoManager.clear();
        shotManager.clear();
        bossManager.spawn(phasesLeft, 3, pictureManager.getHandle("QUILLETDOT"), "BOSS", "Harrowe sisters");
        bossManager.present = true;
        talkManager.talking = false;
        stageManager.stageFrame = 2100;
        stageManager.hold = true;
        playerManager.setHittable(false);
    }

    // Runs play frames until the boss's phase step and frame reach (step, frame), at most `limit` frames.
    bool runToPhaseFrame(int step, int frame, int limit = 2000) {
        h->runUntil([&] { return bossManager.phaseStep == step && bossManager.phaseFrame == frame; }, limit);
        return bossManager.phaseStep == step && bossManager.phaseFrame == frame;
    }

    // Bullets added by the next play frame (ids count every add).
    std::vector<Bullet> bulletsOfNextFrame() {
        const int first = shotManager.nextBulletId;
        h->frame();
        std::vector<Bullet> out;
        for (const Bullet& b : shotManager.bullets)
            if (b.id >= first) out.push_back(b);
        return out;
    }

    std::unique_ptr<PlayHarness> h;
};

inline double degrees(double radians) { return radians * 57.295780181884766; }
