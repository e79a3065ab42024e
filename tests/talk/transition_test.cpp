// Screen transitions on the headless record: the fades' alphas and lengths (and a fade of no length), the
// walk of one layer (order, erasure, records added during the walk), the cap, the door's frames and smoke,
// the logo and the player-select backdrop ending with their scenes.
#include "core/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

class Transitions : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.reset();
        game_ = std::make_unique<TempGame>();
        kit_ = &game_->headless();
        kit_->setRecording(true);
        for (const char* p : {"GAMEDATA/img/back/title/doorL.png", "GAMEDATA/img/back/title/doorR.png",
                              "GAMEDATA/img/system/title/gears.png", "GAMEDATA/img/system/title/kemuri.png",
                              "GAMEDATA/img/system/title/PlayerH.png",
                              "GAMEDATA/img/system/title/PlayerE.png", "logo/one.png", "logo/two.png"})
            game_->writePng(p, 2, 2);
        transitionManager = TransitionManager{};
        menuManager = MenuManager{};
        gameManager.programState = StateFrontEnd;
        kit_->clearRecord();
    }

    // The blend parameters of the alpha blends drawn so far.
    std::vector<int> alphas() const {
        std::vector<int> v;
        for (const KitRecordEntry& e : kit_->record())
            if (e.op == "ChooseBlendMode" && e.args[0] == "1") v.push_back(std::atoi(e.args[1].c_str()));
        return v;
    }
    std::vector<std::string> ops(const std::vector<std::string>& which) const {
        return kit_->recordOf(which);
    }

    std::unique_ptr<TempGame> game_;
    HeadlessBackend* kit_ = nullptr;
};

TEST_F(Transitions, FadesRunTheirLengthPlusOneAndAreErasedInTheLastWalk) {
    struct Case {
        const char* kind;
        std::vector<int> first, last;
    };
    for (const Case& c :
         {Case{"FADEIN", {0, 9, 17, 26}, {247, 255}}, Case{"FADEOUT", {255, 246, 238}, {8, 0}}}) {
        SCOPED_TRACE(c.kind);
        SetUp();
        transitionManager.addTransition(0, 0, 0, 0, 30, c.kind);
        int walks = 0;
        while (transitionManager.count() > 0 && walks < 100) {
            transitionManager.updateLayer(0);
            ++walks;
        }
        EXPECT_EQ(walks, 31);
        EXPECT_EQ(transitionManager.getLayerCount(0), 0);
        const std::vector<int> a = alphas();
        ASSERT_EQ(a.size(), 31u);
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), a.begin()));
        EXPECT_TRUE(std::equal(c.last.rbegin(), c.last.rend(), a.rbegin()));
        // Each pass is the full screen in black, and the blend is put back.
        EXPECT_EQ(ops({"DrawRectangleShape"}).front(), "DrawRectangleShape(0, 0, 640, 480, #000000, 1)");
        EXPECT_EQ(kit_->record().back().text(), "ChooseBlendMode(0, 0)");
    }
}

TEST_F(Transitions, AFadeOfNoLengthShowsItsEndOnceAndFinishes) {
    for (int param : {0, -5}) {
        SetUp();
        transitionManager.addTransition(0, 0, 0, 0, param, "FADEIN");
        transitionManager.addTransition(0, 0, 0, 0, param, "FADEOUT");
        transitionManager.updateLayer(0);
        EXPECT_EQ(transitionManager.count(), 0);
        EXPECT_EQ(alphas(), (std::vector<int>{255, 0}));
    }
}

TEST_F(Transitions, WalkRunsOneLayerInPoolOrderAndKeepsUnknownKinds) {
    transitionManager.addTransition(0, 0, 0, 1, 2, "FADEOUT");
    transitionManager.addTransition(0, 0, 0, 0, 2, "FADEIN");
    transitionManager.addTransition(0, 0, 0, 1, 0, "UNKNOWN");
    transitionManager.addTransition(0, 0, 0, 1, 2, "FADEIN");
    EXPECT_EQ(transitionManager.getLayerCount(1), 3);
    EXPECT_EQ(transitionManager.getLayerCount(0), 1);

    transitionManager.updateLayer(1);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 0}));  // layer 1's fade-out, then its fade-in
    for (int i = 0; i < 2; ++i) transitionManager.updateLayer(1);
    // Both layer-1 fades are gone; the layer-0 fade never ran; the unknown kind stays, untouched, counted.
    ASSERT_EQ(transitionManager.count(), 2);
    EXPECT_EQ(transitionManager.transitions[0].kind, "FADEIN");
    EXPECT_EQ(transitionManager.transitions[0].frame, 0);
    EXPECT_EQ(transitionManager.transitions[1].kind, "UNKNOWN");
    EXPECT_EQ(transitionManager.transitions[1].frame, 0);
    EXPECT_EQ(transitionManager.getLayerCount(1), 1);
    EXPECT_EQ(transitionManager.getLayerCount(0), 1);
}

TEST_F(Transitions, AFrontEndFrameRunsLayerOneUnderTheSceneAndLayerZeroOverIt) {
    // The opening's first frame: its fade and logo are added between the two walks of the frame.
    menuManager.scene = 0;
    transitionManager.updateLayer(1);
    transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
    transitionManager.addTransition(0, 0, LoadImageFile("logo/one.png"), 1, LoadImageFile("logo/two.png"),
                                    "CIRCLELOGO");
    kit_->clearRecord();
    transitionManager.updateLayer(0);
    EXPECT_EQ(transitionManager.transitions[0].frame, 1);  // the fade ran in the frame it was added
    EXPECT_EQ(transitionManager.transitions[1].frame, 0);  // the logo waits for the next frame's layer-1 walk
    EXPECT_TRUE(ops({"DrawImageStretched"}).empty());

    // Next frame: the logo under the scene, the fade over it.
    kit_->clearRecord();
    transitionManager.updateLayer(1);
    transitionManager.updateLayer(0);
    const std::vector<std::string> v = ops({"DrawImageStretched", "DrawRectangleShape"});
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].rfind("DrawImageStretched(192, 368, 448, 368,", 0), 0u);
    EXPECT_EQ(v[1].rfind("DrawRectangleShape", 0), 0u);
}

TEST_F(Transitions, AddsBeyondTheCapOrOutsideTheLayersAreRefused) {
    for (int i = 0; i < kTransitionCap; ++i) transitionManager.addTransition(0, 0, 0, i % 2, 0, "UNKNOWN");
    transitionManager.addTransition(0, 0, 0, 0, 30, "FADEIN");
    EXPECT_EQ(transitionManager.count(), kTransitionCap);
    EXPECT_EQ(transitionManager.getLayerCount(0), kTransitionCap / 2);
    EXPECT_EQ(transitionManager.getLayerCount(1), kTransitionCap / 2);

    TransitionManager fresh;
    fresh.addTransition(0, 0, 0, 10, 30, "FADEIN");
    fresh.addTransition(0, 0, 0, -1, 30, "FADEIN");
    EXPECT_EQ(fresh.count(), 0);
}

// The door's offset after each of the 64 counts of a title sequence.
std::vector<double> runDoorSequence(bool closing) {
    std::vector<double> offsets;
    menuManager.doorClosing = closing;
    for (int f = 1; f <= 64; ++f) {
        menuManager.doorFrames = f;
        transitionManager.updateLayer(1);
        offsets.push_back(transitionManager.transitions[0].work[2]);
    }
    return offsets;
}

TEST_F(Transitions, DoorOpensWithSmokeThenSlidesAndItsGearsComeToRest) {
    menuManager.scene = 1;  // the title: the door starts shut
    seedRandom(4357);
    transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    menuManager.doorFrames = 0;
    transitionManager.updateLayer(1);  // first update: loads, shut, no animation yet
    const ScreenTransition& door = transitionManager.transitions[0];
    EXPECT_EQ(door.work[2], 0);
    EXPECT_EQ(door.work[7], 0);
    kit_->clearRecord();

    // The door's seven draws of count 0 come before any of its puffs draws its own three.
    std::vector<int> expectedY;
    seedRandom(99);
    for (int i = 0; i < 7; ++i) expectedY.push_back(randomInt(480));
    seedRandom(99);
    const std::vector<double> offsets = runDoorSequence(false);
    EXPECT_EQ(offsets[31], 0);
    EXPECT_EQ(offsets[32], 10);
    EXPECT_EQ(offsets[63], 320);
    EXPECT_EQ(transitionManager.transitions[0].work[7], 1351.5);
    EXPECT_EQ(transitionManager.transitions[0].work[5], 64);

    // The first seven puffs were drawn in the walk that emitted them, at their spawn points, fully opaque.
    std::vector<std::string> smoke;
    for (const KitRecordEntry& e : kit_->record())
        if (e.op == "DrawImageAngled" && e.args[4] == "img:GAMEDATA/img/system/title/kemuri.png")
            smoke.push_back(e.args[0] + "," + e.args[1]);
    ASSERT_GE(smoke.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const int x = static_cast<int>(320 - std::sin(expectedY[i] * 0.75 * 0.01745329238474369) * 90);
        EXPECT_EQ(smoke[i], std::to_string(x) + "," + std::to_string(expectedY[i])) << "puff " << i;
    }
    EXPECT_EQ(alphas().at(0), 255);
    // 16 bursts of 7 puffs, each drawn 30 times; the last burst (count 30) is gone by count 63.
    EXPECT_EQ(smoke.size(), 16u * 7u * 30u);
    EXPECT_EQ(transitionManager.count(), 1);

    // The doors are drawn before the count moves them: on the last count at the offset of the one before.
    const std::vector<std::string> doors = ops({"DrawImageAt"});
    EXPECT_EQ(doors[doors.size() - 2], "DrawImageAt(-310, 0, img:GAMEDATA/img/back/title/doorL.png, 1)");
    EXPECT_EQ(doors.back(), "DrawImageAt(310, 0, img:GAMEDATA/img/back/title/doorR.png, 1)");
}

TEST_F(Transitions, DoorClosesThenPuffsFortyAtCount33) {
    menuManager.scene = 9;  // after a play: the door comes up open
    transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    transitionManager.updateLayer(1);
    EXPECT_EQ(transitionManager.transitions[0].work[2], 320);
    EXPECT_EQ(transitionManager.transitions[0].work[7], 1351.5);

    menuManager.scene = 1;
    menuManager.doorClosing = true;
    int puffsBefore33 = -1;
    for (int f = 1; f <= 64; ++f) {
        menuManager.doorFrames = f;
        if (f == 34) puffsBefore33 = transitionManager.count() - 1;
        transitionManager.updateLayer(1);
        if (f == 32) {
            EXPECT_EQ(transitionManager.transitions[0].work[2], 0);
        }
    }
    EXPECT_EQ(puffsBefore33, 0);
    EXPECT_EQ(transitionManager.transitions[0].work[7], 0);
    // Count 33 was the 34th walk; its 40 puffs lived 30 walks and are gone again.
    EXPECT_EQ(transitionManager.count(), 1);

    // Leaving the front end ends the door and gives its four pictures back.
    gameManager.programState = StateSessionInit;
    kit_->clearRecord();
    transitionManager.updateLayer(1);
    EXPECT_EQ(transitionManager.count(), 0);
    EXPECT_EQ(ops({"ReleaseImageHandle"}).size(), 4u);
}

TEST_F(Transitions, DoorStateSurvivesThePoolGrowingPastItsReserve) {
    for (int i = 0; i < kTransitionReserve - 3; ++i)
        transitionManager.addTransition(0, 0, 0, 0, 0, "UNKNOWN");
    menuManager.scene = 1;
    transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    transitionManager.updateLayer(1);
    const int doorIndex = kTransitionReserve - 3;
    const double smokeImage = transitionManager.transitions[doorIndex].work[4];
    menuManager.doorFrames = 1;
    transitionManager.updateLayer(1);  // count 0: seven puffs, past the reserve
    const ScreenTransition& door = transitionManager.transitions[doorIndex];
    EXPECT_EQ(door.kind, "DOOR");
    EXPECT_EQ(door.work[5], 1);
    EXPECT_EQ(door.work[4], smokeImage);
    EXPECT_EQ(door.frame, 2);
    ASSERT_EQ(transitionManager.count(), doorIndex + 1 + 7);
    for (int i = doorIndex + 1; i < transitionManager.count(); ++i) {
        EXPECT_EQ(transitionManager.transitions[i].image, static_cast<int>(smokeImage));
        EXPECT_EQ(transitionManager.transitions[i].frame, 1);  // ran in the same walk
    }
    EXPECT_EQ(transitionManager.getLayerCount(1), 8);
}

TEST_F(Transitions, SmokePuffFadesOverThirtyDraws) {
    seedRandom(5);
    transitionManager.addTransition(100, 200, LoadImageFile("logo/one.png"), 1, 0, "shotManagerOKE");
    for (int i = 0; i < 40; ++i) transitionManager.updateLayer(1);
    const std::vector<int> a = alphas();
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a.front(), 255);
    EXPECT_EQ(a[1], 246);
    EXPECT_EQ(a.back(), 8);
    EXPECT_EQ(transitionManager.count(), 0);
}

TEST_F(Transitions, LogoAndBackdropEndWithTheirScenesAndReleaseTheirPictures) {
    menuManager.scene = 0;
    const int one = LoadImageFile("logo/one.png");
    const int two = LoadImageFile("logo/two.png");
    transitionManager.addTransition(0, 0, one, 1, two, "CIRCLELOGO");
    for (int i = 0; i < 62; ++i) transitionManager.updateLayer(1);
    EXPECT_EQ(ops({"DrawImageRegion"}).size(), 1u);  // the second logo from the 62nd update on
    EXPECT_NEAR(transitionManager.transitions[0].work[0], 2.8 * 62, 1e-9);
    menuManager.scene = 1;
    kit_->clearRecord();
    transitionManager.updateLayer(1);
    EXPECT_EQ(transitionManager.count(), 0);
    EXPECT_EQ(ops({"ReleaseImageHandle"}).size(), 2u);

    // A backdrop added outside the player select draws once and ends, giving back its two title pictures.
    kit_->clearRecord();
    menuManager.scene = 3;
    menuManager.cursor = 1;
    transitionManager.addTransition(0, 0, 0, 1, 0, "CharP");
    transitionManager.updateLayer(1);
    EXPECT_EQ(transitionManager.count(), 0);
    EXPECT_EQ(ops({"DrawImageAt"}),
              std::vector<std::string>{"DrawImageAt(220, 50, img:GAMEDATA/img/system/title/PlayerE.png, 1)"});
    EXPECT_EQ(ops({"ReleaseImageHandle"}).size(), 2u);
}

}  // namespace
