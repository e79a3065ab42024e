// The title door half open with its gears and smoke, drawn by the GL backend.
#include <gtest/gtest.h>

#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/random.h"
#include "golden.h"
#include "kit/kit.h"

namespace {

class DoorRender : public talktest::GlFrameTest {
  protected:
    void TearDown() override {
        transitionManager = TransitionManager{};
        GlFrameTest::TearDown();
    }
};

using talktest::picture;

TEST_F(DoorRender, HalfOpenWithSmoke) {
    load("GAMEDATA/img/back/title/doorL.png", talktest::doorLeaf(150, 110, 70, true));
    load("GAMEDATA/img/back/title/doorR.png", talktest::doorLeaf(120, 90, 60, false));
    load("GAMEDATA/img/system/title/gears.png", picture(128, 128, 200, 200, 90, true));
    load("GAMEDATA/img/system/title/kemuri.png", picture(48, 48, 230, 230, 230, true));
    transitionManager = TransitionManager{};
    menuManager.scene = 1;
    menuManager.doorClosing = false;
    menuManager.doorFrames = 0;
    gameManager.programState = StateFrontEnd;
    seedRandom(4357);
    transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    // The door shut, then 48 counts of its opening: 16 of sliding, with the last puffs still rising.
    for (int f = 0; f <= 48; ++f) {
        menuManager.doorFrames = f;
        EraseDrawTarget();
        transitionManager.updateLayer(1);
    }
    EXPECT_EQ(transitionManager.transitions[0].work[2], 160);
    expectGolden("door_midway", 0, 0, 640, 480);
}

}  // namespace
