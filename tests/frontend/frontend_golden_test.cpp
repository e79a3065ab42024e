// Front-end screens drawn by the real GL backend (SDL's offscreen driver) from the stand-in data, compared
// with the pictures in tests/frontend/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them). The scenes are reached
// through their own menus.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "kit/gl/gl_backend.h"
#include "support/golden_frame.h"
#include "support/standin_game.h"

namespace {

class FrontEndGolden : public StandInGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame(false, [this] { prepareSaveFiles(); }));
    }

    // A player part-way through the game: team A cleared AREA01 and AREA02 in lap 1, a few games and an hour
    // of play, some cards met and taken, options moved off their defaults.
    void prepareSaveFiles() {
        game.makeFolder("SAVEDATA");
        game.makeFolder("Replay");
        game.writeFile("SAVEDATA/Flags.svd", Le32Bytes({1, 0, 1, 0}));
        game.writeFile("SAVEDATA/System.svd", Le32Bytes({12, 216000 + 37 * 60 * 60 + 25 * 60}));
        std::string spells;
        for (int card = 0; card < 300; ++card) {
            const int attempts = card < 40 ? 1 + card % 5 : 0;
            const int captures = card < 40 && card % 3 == 0 ? 1 : 0;
            spells += Le32Bytes({attempts, captures});
        }
        game.writeFile("SAVEDATA/Spells.svd", spells);
        std::string score;
        for (int slot = 0; slot < 50; ++slot) {
            const std::uint64_t v = slot < 4 ? 1234567890ull * (slot + 1) : 0;
            for (int i = 0; i < 8; ++i) score += static_cast<char>(v >> (8 * i));
        }
        game.writeFile("SAVEDATA/Score.svd", score);
        std::string config;
        for (double v : {200.0, 90.0}) {
            const auto* b = reinterpret_cast<const char*>(&v);
            config.append(b, 8);
        }
        game.writeFile("SAVEDATA/Config.svd", config);
        game.writeFile("SAVEDATA/PadConfig.svd", Le32Bytes({450, 6, 5, 11, 9, 12}));
    }

    void expectGolden(const std::string& name) {
        SCOPED_TRACE(name);
        expectGoldenFrame(*gl, "tests/frontend/golden", name, 0, 0, 640, 480);
    }
};

TEST_F(FrontEndGolden, TitleStorySetupResultArchiveAndOptions) {
    // The title once its fade, door and logo have settled.
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 0;
    frames(90);
    expectGolden("title");

    // GAME START: after the door, the team select with its portraits.
    press(RowShot);
    frames(70);
    ASSERT_EQ(menuManager.scene, PlayerSelect);
    frames(40);
    expectGolden("story_team_select");

    // Team A, then the area select over the two cleared areas, then the lap select of AREA03.
    press(RowShot);
    ASSERT_EQ(menuManager.scene, StageSelect);
    press(RowUp);
    ASSERT_EQ(menuManager.cursor, 2);
    expectGolden("story_area_select");
    press(RowShot);
    ASSERT_EQ(menuManager.scene, LapSelect);
    frames(20);
    expectGolden("story_lap_select");

    // Back to the title and into the result archive, first page and a page of cards.
    for (int i = 0; i < 3; ++i) press(RowBomb);
    frames(80);
    ASSERT_EQ(menuManager.scene, TitleMenu);
    for (int i = 0; i < 2; ++i) press(RowDown);
    ASSERT_EQ(menuManager.cursor, 3);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, ResultArchive);
    frames(30);
    expectGolden("result_archive");
    press(RowShot);
    expectGolden("result_archive_cards");

    // The options with the values read from Config.svd and PadConfig.svd.
    press(RowBomb);
    ASSERT_EQ(menuManager.scene, TitleMenu);
    for (int i = 0; i < 4; ++i) press(RowDown);
    ASSERT_EQ(menuManager.cursor, 7);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, Option);
    frames(30);
    expectGolden("options");
}

// The team select with team B under the cursor: its portraits and its title picture, whose long full name
// takes two lines at the size of team A's.
TEST_F(FrontEndGolden, TeamSelectShowsTeamBsPicture) {
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 0;
    frames(90);
    press(RowShot);
    frames(70);
    ASSERT_EQ(menuManager.scene, PlayerSelect);
    press(RowRight);
    ASSERT_EQ(menuManager.cursor, 1);
    frames(40);
    expectGolden("story_team_select_b");
}

// TEAM DISTRIBUTION of the first target: set 1 given to team A, set 2 to team B, the others not yet given.
// Both teams' remaining counts stand in one column, each label ending clear of it and team B's longer one
// starting at the plate's left edge; the cursor's arrows stand clear of the names.
TEST_F(FrontEndGolden, TeamDistributionShowsEachCountBesideItsLabel) {
    menuManager.scene = BossChallengeSelect;
    menuManager.frameCounter = 1;
    menuManager.cursor = 0;
    frames(20);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, BossChallengeLapSelect);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, TeamDistribution);
    press(RowRight);  // set 1: team A
    press(RowDown);
    press(RowRight);  // set 2: team B
    press(RowRight);
    ASSERT_EQ(menuManager.bcSet[0], 1);
    ASSERT_EQ(menuManager.bcSet[1], 2);
    ASSERT_EQ(menuManager.teamALeft, 2);
    ASSERT_EQ(menuManager.teamBLeft, 1);
    expectGolden("team_distribution");
}

// A replay the game would refuse, picked in the REPLAY list: the reason shows in the window, over the picture
// at its top-left, as the kit's on-screen log; the frame itself (what captures and screenshots read) does
// not carry it.
TEST_F(FrontEndGolden, ARefusedReplaysReasonShowsInTheWindow) {
    // A challenge of the first target whose header names team B where set 1 is team A's.
    game.writeFile("Replay/Replay1.rpy",
                   Le32Bytes({1, 17, 0, 0, 1234, 26, 1, 2, 3, 4, 1, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0}));
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 0;
    frames(90);
    menuManager.cursor = 4;  // REPLAY
    press(RowShot);
    ASSERT_EQ(menuManager.scene, ReplayList);
    ASSERT_EQ(menuManager.cursor, 0);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, ReplayList) << "the refused replay is not played";
    gl->showFrame();
    const kit::gl::Pixels window = gl->renderer().readWindow(640, 480);
    expectGoldenPixels(window, "tests/frontend/golden", "replay_refused", 0, 0, 640, 480);
    // The log covers the top of the picture only, and only in the window.
    const kit::gl::Pixels frame = gl->renderer().readFrame();
    ASSERT_EQ(frame.rgba.size(), window.rgba.size());
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool same = std::memcmp(frame.at(x, y), window.at(x, y), 3) == 0;
            if (y >= 60) {
                ASSERT_TRUE(same) << "(" << x << ", " << y << ")";
            }
            differing += same ? 0 : 1;
        }
    EXPECT_GT(differing, 500);
}

}  // namespace
