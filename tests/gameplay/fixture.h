#pragma once
// A play of the test stage type on the headless backend, with helpers shared by the gameplay tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/playharness.h"
#include "support/teststage.h"

inline constexpr int kTestType = 1;

class GameplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStageRoles();
        testStageOptions = TestStageOptions{};
        clearTestBossEvents();
        installTestStage(kTestType);
        h = std::make_unique<PlayHarness>();
    }
    void TearDown() override {
        h.reset();
        clearStageRoles();
        gameplayTraceHook = nullptr;
    }
    // Starts a recorded play of the test stage type.
    void start(bool teamB = false, bool practice = false, int type = kTestType) {
        PlaySetup s;
        s.stageType = type;
        s.teamB = teamB;
        s.practice = practice;
        ASSERT_TRUE(h->startPlay(s));
    }
    // The sounds played so far (keys of StartSound on sound effects are not known to the headless kit, so
    // sound effects are counted through the registry: every key asked for is in soundManager.sounds).
    std::unique_ptr<PlayHarness> h;
};

// Names of the steps of one gameplay update, as traced.
std::vector<std::string> traceOneUpdate();
