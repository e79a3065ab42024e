// Front-end screens drawn by the real GL backend (SDL's offscreen driver) from the stand-in data, compared with
// the pictures in tests/frontend/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them). The scenes are reached through
// their own menus: the rows are fed to the input layer's pad slots, as the poll would after a key press.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "frontend/frontend.h"
#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"

namespace {

const std::string kGenerator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";

std::string le32(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return s;
}

class FrontEndGolden : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat st{};
        if (::stat(kGenerator.c_str(), &st) != 0) GTEST_SKIP() << "velmora-standin is not built";
        ASSERT_EQ(std::system((kGenerator + " '" + game.root() + "' > /dev/null 2>&1").c_str()), 0);
        resetGlobals();
        prepareSaveFiles();

        gl = installOffscreenGl();
        setGameColours();
        for (const char* font : kPrivateFontFiles) AddPrivateFontFile(font);
        if (StartKit() != 0) {
            gl = nullptr;
            GTEST_SKIP() << "no GL context on the offscreen driver";
        }
        SelectDrawTarget(KitBackBuffer);
        installFrontEnd();
        gameManager.programState = StateBoot;
        frame();  // boot: save files, options, every asset of the manifest
        ASSERT_EQ(gameManager.programState, StateFrontEnd);
    }
    void TearDown() override {
        if (gl) {
            for (const char* font : kPrivateFontFiles) RemovePrivateFontFile(font);
            ShutDownKit();
        }
        UseHeadlessBackend();
        resetGlobals();
    }

    static void resetGlobals() {
        inputManager.stopReplay();
        inputManager = InputManager{};
        gameManager = GameManager{};
        menuManager = MenuManager{};
        soundManager = SoundManager{};
        pictureManager = PictureManager{};
        programHooks = ProgramHooks{};
        transitionManager = TransitionManager{};
        stageManager = StageManager{};
        statusManager = StatusManager{};
        playerManager.teamB = false;
    }
    static void setGameColours() {
        colorWhite = PackScreenColour(254, 254, 254);
        colorBlack = PackScreenColour(0, 0, 0);
        colorGray = PackScreenColour(128, 128, 128);
        colorRed = PackScreenColour(255, 0, 0);
        colorGreen = PackScreenColour(0, 255, 0);
        colorBlue = PackScreenColour(0, 0, 255);
        colorYellow = PackScreenColour(255, 255, 0);
        colorMagenta = PackScreenColour(255, 0, 255);
        colorLightBlue = PackScreenColour(128, 128, 255);
        colorLightGreen = PackScreenColour(128, 255, 128);
    }

    // A player part-way through the game: team A cleared AREA01 and AREA02 in lap 1, a few games and an hour of
    // play, some cards met and taken, options moved off their defaults.
    void prepareSaveFiles() {
        game.makeFolder("SAVEDATA");
        game.makeFolder("Replay");
        game.writeFile("SAVEDATA/Flags.svd", le32({1, 0, 1, 0}));
        game.writeFile("SAVEDATA/System.svd", le32({12, 216000 + 37 * 60 * 60 + 25 * 60}));
        std::string spells;
        for (int card = 0; card < 300; ++card) {
            const int attempts = card < 40 ? 1 + card % 5 : 0;
            const int captures = card < 40 && card % 3 == 0 ? 1 : 0;
            spells += le32({attempts, captures});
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
        game.writeFile("SAVEDATA/PadConfig.svd", le32({450, 6, 5, 11, 9, 12}));
    }

    // One program frame with the given rows held: the hold counts go straight into the rows' pad slots (the
    // offscreen window has no keyboard), then the frame runs into a cleared back buffer.
    void frame(std::initializer_list<int> rows = {}) {
        const std::set<int> down(rows);
        for (int r = 0; r < kInputRows; ++r) held_[r] = down.count(r) ? held_[r] + 1 : 0;
        EraseDrawTarget();
        for (int s = 0; s < kPadSlots; ++s) inputManager.padHold[s] = 0;
        for (int r = 0; r < kInputRows; ++r) {
            const int slot = inputManager.rowSlot[r];
            if (slot >= 0 && slot < kPadSlots && held_[r] > inputManager.padHold[slot])
                inputManager.padHold[slot] = held_[r];
        }
        runFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A press, then frames enough for the menus' move and decide locks to run out.
    void press(int row) {
        frame({row});
        frames(16);
    }
    void expectGolden(const std::string& name) {
        SCOPED_TRACE(name);
        expectGoldenFrame(*gl, "tests/frontend/golden", name, 0, 0, 640, 480);
    }

    TempGame game{false};
    GlBackend* gl = nullptr;
    int held_[kInputRows] = {};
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

}  // namespace
