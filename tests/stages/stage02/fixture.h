#pragma once
// A play of stage type 2 on the headless backend, with helpers shared by its tests.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "stages/stage02/stage02.h"
#include "stages/stages.h"
#include "support/playharness.h"

class Stage02Test : public ::testing::Test {
public:
    // The ship cannot be hit (tests that watch patterns or play through).
    static void keepAlive() {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }

    // Trace hook: the ship is kept untouchable at the start of every gameplay update, so recording and
    // playback (four updates a frame when fast-forwarded) see the same play.
    static void untouchable(const char* step) {
        if (std::string_view(step) == "gauge") keepAlive();
    }

protected:
    void SetUp() override {
        clearStageRoles();
        registerGenericEffects();
        stage02::registerPackage();
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
    }
    void start(bool lap2 = false, bool practice = false) {
        PlaySetup s;
        s.stageType = 2;
        s.teamB = true;
        s.lap2 = lap2;
        s.practice = practice;
        ASSERT_TRUE(h->startPlay(s));
    }
    // Runs program frames until the stage frame reaches `f` (or the play leaves gameplay).
    int runToStageFrame(int f, int limit, Rows rows = {}) {
        return h->runUntil([f] { return stageManager.stageFrame >= f || gameManager.programState != 3; }, limit,
                           rows);
    }
    // Parks the stage script on the boss wait and puts the boss (kind, phases) on stage without a talk.
    void bossOnStage(const char* kind, int phases) {
        stageManager.stageFrame = 1962;
        stageManager.hold = true;
        bossManager.spawn(phases, 0, 0, kind, "Sarvo Anchorie");
        bossManager.present = true;
        talkManager.talking = false;
    }
    std::unique_ptr<PlayHarness> h;
};
