// Stage type 1 drawn by the real GL backend (SDL's offscreen driver) and compared with the pictures in
// tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): a wave of the timeline as the play reaches
// it, and the boss's first spell card with its turrets, butterflies and the mark on the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/gameplay.h"
#include "core/gameplaytalk.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/zako.h"
#include "effects/effect_env.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/gl/pixels.h"
#include "kit/kit.h"
#include "stages/common/stage_test.h"
#include "stages/stage01/stage01.h"
#include "support/stage_golden.h"
#include "support/test_pictures.h"

namespace {

// Square cells, each a disc of its own hue with a mark on its right.
std::vector<std::uint8_t> sheet(int cell, int columns, int rows, int hue) {
    return picture(cell * columns, cell * rows, [=](int x, int y) {
        const int c = x / cell, r = y / cell;
        const double dx = (x % cell + 0.5) / cell * 2 - 1, dy = (y % cell + 0.5) / cell * 2 - 1;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d >= 0.8) return Rgba{0, 0, 0, 0};
        if (dx > 0.4 && std::fabs(dy) < 0.15) return Rgba{255, 255, 255, 255};
        return Rgba{(hue + 40 * c) % 256, 80 + 40 * r, 255 - 30 * c, 255};
    });
}

// Bullet pictures by colour suffix.
struct Hue {
    const char* suffix;
    int r, g, b;
};
constexpr Hue kHues[] = {{"R", 255, 60, 60},  {"O", 255, 150, 40},   {"Y", 255, 240, 60},
                         {"G", 80, 230, 80},  {"LB", 110, 200, 255}, {"B", 60, 90, 255},
                         {"DB", 40, 40, 180}, {"PU", 170, 70, 230},  {"PI", 255, 120, 200},
                         {"W", 250, 250, 250}};
struct Shape {
    const char* stem;
    int w, h;
};
constexpr Shape kShapes[] = {{"SYOUDAN", 10, 10}, {"WAKUDAN", 12, 12}, {"TYUUDAN", 18, 18},
                             {"TSUBUDAN", 7, 7},  {"KOMEDAN", 8, 14},  {"TYOUDAN", 16, 12},
                             {"VIRUS", 12, 12}};

class Stage01Render : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(1, &stage01::registerPackage, {});
        keptColours = {colorWhite, colorBlack, colorGray, colorYellow};
        colorWhite = PackScreenColour(254, 254, 254);
        colorBlack = PackScreenColour(0, 0, 0);
        colorGray = PackScreenColour(128, 128, 128);
        colorYellow = PackScreenColour(255, 255, 0);
        gameManager.fonts.clear();
        for (const char* key : {"SCOREFONT", "FRAMEFONT", "CSTFONT", "CSSFONT", "BOSSNAMEFONT", "TIMERFONT",
                                "TIMERFONTF", "FPSFONT", "PAUSEFONT", "TALKFONT", "SPELLFONT", "SPELLFONTJ"})
            gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 14, 4, 18, -1, -1, 0), key);
        bindEffectEnvToGame();
        game_.makeFolder("SAVEDATA");
        game_.makeFolder("Replay");
        pictures();
    }
    void TearDown() override {
        gameplayTraceHook = nullptr;
        if (gl_) {
            gameManager.programState = StateFrontEnd;
            inputManager.stopReplay();
            resetPlayObjects();
        }
        // The other stage types' frames are drawn with the colours a fresh process holds.
        std::tie(colorWhite, colorBlack, colorGray, colorYellow) = keptColours;
        StageGoldenTest::TearDown();
    }

    int add(const std::string& key, const std::vector<std::uint8_t>& png) {
        const std::string path = "GAMEDATA/img/test/" + key + ".png";
        game_.writeFile(path, png);
        const int h = LoadImageFile(path.c_str(), 0);
        pictureManager.addHandle(h, key);
        return h;
    }

    void pictures() {
        for (const Shape& s : kShapes)
            for (const Hue& c : kHues) add(std::string(s.stem) + c.suffix, disc(s.w, s.h, c.r, c.g, c.b));
        add("ZAKOBLUE", sheet(32, 15, 1, 60));
        add("ZAKORED", sheet(32, 15, 1, 200));
        add("HitemManagerAWARI", sheet(64, 5, 3, 240));
        add("KEDAMAG", disc(30, 30, 90, 220, 90));
        add("LUMBRIDOT", sheet(86, 4, 5, 120));
        add("SCOREITEM", disc(16, 16, 80, 160, 255));
        add("SPELLFRAME", picture(384, 24, [](int x, int) { return Rgba{255, 200, 80, 120 + x % 100}; }));
        add("LUMBRIPIC", disc(200, 300, 200, 180, 255));
        add("SHIP", sheet(30, 5, 3, 10));
        game_.writeFile("GAMEDATA/img/back/spell/back1-1.png",
                        stripes(384, 448, {40, 30, 70, 255}, {60, 40, 90, 255}, 32));
        game_.writeFile("GAMEDATA/img/back/spell/back1-2.png", picture(384, 792, [](int x, int y) {
                            return Rgba{(x * 3) % 90, 40, (y * 2) % 120, 255};
                        }));
    }

    // Starts a recorded play of type 1 through the real program frame, with the test ship.
    void startPlay() {
        joinGameplayHooks();
        joinDrawHooks();
        bootSetup();
        playerManager.setTeam(false, false);
        stageManager.stageType = 1;
        stageManager.lap2 = false;
        gameManager.programState = StateSessionInit;
        inputManager.update();
        runFrame();
        ASSERT_EQ(gameManager.programState, StateGameplay);
        const int ship = pictureManager.getHandle("SHIP");
        playerManager.setBodySheets(ship, ship);
        seedRandom(20261213);  // the recording's seed comes from the wall clock
        gameplayTraceHook = &untouchableShip;
    }
    void frame() {
        EraseDrawTarget();
        inputManager.update();
        runFrame();
    }

    std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t> keptColours;
};

// Wave 3: fur balls crossing from both sides while the spraying sunflower of frame 380 is still out.
TEST_F(Stage01Render, WaveOfFurBalls) {
    startPlay();
    int n = 0;
    while (!(stageManager.stageFrame == 500 && stageManager.waveCounter == 100) && n < 5000) {
        frame();
        ++n;
    }
    ASSERT_EQ(stageManager.waveCounter, 100);
    EXPECT_GT(zakoManager.liveZakos, 10);
    expectGoldenScreen("01_wave3");
}

// The first card of lap 1: two turrets at the top, a fan of butterflies, and the mark on the player.
TEST_F(Stage01Render, FirstSpellCard) {
    StageRoles r = *stageRoles(1);
    r.stageScript = nullptr;  // the card alone, without the timeline
    setStageRoles(1, r);
    startPlay();
    placeBoss({.name = "Lumbri Glimmerfly",
               .picture = "LUMBRIDOT",
               .phasesLeft = 3,
               .spells = 2,
               .y = 100.0,
               .holdTimeline = false});
    playerManager.x = 180;
    playerManager.y = 380;
    for (int i = 0; i < 181 + 310; ++i) frame();
    ASSERT_EQ(bossManager.phaseStep, 3);
    ASSERT_EQ(bossManager.phaseFrame, 311);
    EXPECT_GE(shotManager.liveBullets, 2 + 8);
    expectGoldenScreen("01_first_card");
}

}  // namespace
