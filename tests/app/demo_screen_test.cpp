// A newcomer's first minutes on the demo, drawn by the real GL backend (SDL's offscreen driver) through the
// program frame from the packed stand-in data: a wave of AREA02 (the ship, its options, enemies and their
// bullets), then, back at the title through the pause menu, a spell card of AREA01's boss in spell practice
// (the ship, the boss and its bullets). Each frame is compared with tests/app/golden (VELMORA_UPDATE_GOLDEN=1
// rewrites them), and its pixels are checked on their own: every sprite stands out of the dark backdrop
// inside the field, the frame around the field keeps its colour, and the HUD's texts show beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/gl/renderer.h"
#include "support/golden_frame.h"
#include "support/standin_game.h"

namespace {

// The play field and where a sprite counts as well inside it.
constexpr int kFieldLeft = 32, kFieldTop = 16, kFieldRight = 416, kFieldBottom = 464;
bool wellInside(double x, double y) {
    return x > kFieldLeft + 8 && x < kFieldRight - 8 && y > kFieldTop + 8 && y < kFieldBottom - 8;
}

// The stand-in backdrops are dark and every sprite has a light part (a bullet's core, a face): a pixel of the
// frame this bright is drawn by a sprite.
bool bright(const std::uint8_t* rgb) {
    return std::max({rgb[0], rgb[1], rgb[2]}) >= 180;
}

class DemoScreen : public StandInGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame(true, [this] {
            // A player who cleared AREA01 and AREA02 with team A and met the first cards on the way.
            game.makeFolder("SAVEDATA");
            game.writeFile("SAVEDATA/Flags.svd", Le32Bytes({1, 0, 1, 0}));
            std::string spells;
            for (int card = 0; card < 300; ++card) spells += Le32Bytes({card < 40 ? 1 : 0, 0});
            game.writeFile("SAVEDATA/Spells.svd", spells);
        }));
    }

    // Frames until the condition holds, at most limit; true when it held.
    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    bool shipShown() const {
        return playerManager.visible && !playerManager.dying && !playerManager.invincible;
    }

    void readFrame() {
        pixels_ = gl->renderer().readFrame();
        ASSERT_EQ(pixels_.width, 640);
        ASSERT_EQ(pixels_.height, 480);
    }
    bool brightNear(double x, double y, int r) const {
        for (int j = static_cast<int>(y) - r; j <= static_cast<int>(y) + r; ++j)
            for (int i = static_cast<int>(x) - r; i <= static_cast<int>(x) + r; ++i)
                if (i >= kFieldLeft && j >= kFieldTop && i < kFieldRight && j < kFieldBottom &&
                    bright(pixels_.at(i, j)))
                    return true;
        return false;
    }

    // What every play frame shows: the ship and each bullet inside the field, the frame left of the field in
    // its own dark colour (nothing of the field shows through it), and the HUD's texts on the right.
    void expectShipBulletsFrameAndHud() {
        EXPECT_TRUE(brightNear(playerManager.getX(), playerManager.getY(), 10)) << "ship";
        int checked = 0;
        for (const Bullet& b : shotManager.bullets) {
            if (b.fadingIn || !wellInside(b.getX(), b.getY())) continue;
            ++checked;
            EXPECT_TRUE(brightNear(b.getX(), b.getY(), 4)) << "bullet at " << b.getX() << ", " << b.getY();
        }
        EXPECT_GE(checked, 10);
        for (int y = kFieldTop; y < kFieldBottom; ++y)
            for (int x = 0; x < kFieldLeft - 5; ++x)
                ASSERT_FALSE(bright(pixels_.at(x, y))) << "frame at " << x << ", " << y;
        int hud = 0;
        for (int y = 8; y < 250; ++y)
            for (int x = 424; x < 632; ++x) hud += bright(pixels_.at(x, y));
        EXPECT_GT(hud, 300);
    }

    kit::gl::Pixels pixels_;
};

}  // namespace

TEST_F(DemoScreen, AWaveAndABossCardInPlayWithTheHudBeside) {
    // GAME START, team A, AREA02, LAP 1: stage type 3.
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 0;
    frames(60);
    press(RowShot);
    ASSERT_TRUE(runUntil([] { return menuManager.scene == PlayerSelect; }, 200));
    frames(60);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, StageSelect);
    press(RowDown);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, LapSelect);
    frames(20);
    press(RowShot);
    ASSERT_EQ(gameManager.programState, StateGameplay);
    ASSERT_EQ(stageManager.stageType, 3);

    // The first wave: enemies well inside the field, firing, the ship standing at its start.
    auto enemiesInField = [] {
        int n = 0;
        for (const Zako& z : zakoManager.zakos) n += wellInside(z.getX(), z.getY());
        return n;
    };
    ASSERT_TRUE(
        runUntil([&] { return enemiesInField() >= 3 && shotManager.liveBullets >= 20 && shipShown(); }, 600));
    expectGoldenFrame(*gl, "tests/app/golden", "story_wave", 0, 0, 640, 480);
    ASSERT_NO_FATAL_FAILURE(readFrame());
    expectShipBulletsFrameAndHud();
    for (const Zako& z : zakoManager.zakos) {
        if (wellInside(z.getX(), z.getY())) {
            EXPECT_TRUE(brightNear(z.getX(), z.getY(), 12)) << "enemy at " << z.getX();
        }
    }

    // Pause, "タイトルへ戻る", "はい": back at the title.
    press(RowPause);
    press(RowDown);
    press(RowShot);
    press(RowUp);
    press(RowShot);
    ASSERT_TRUE(runUntil([] { return gameManager.programState == StateFrontEnd; }, 300));
    ASSERT_TRUE(runUntil([] { return menuManager.scene == TitleMenu; }, 300));
    frames(60);

    // SPELL PRACTICE: AREA01's target with team A, its second card, lap 1.
    for (int i = 0; i < 4 && menuManager.cursor != 2; ++i) press(RowDown);
    press(RowShot);
    ASSERT_EQ(menuManager.scene, SpellPractice);
    frames(40);
    press(RowShot);
    press(RowDown);
    press(RowShot);
    frame({RowShot});
    ASSERT_EQ(gameManager.programState, StateSessionInit);

    // The boss in its card, once its portrait has swept past and between two volleys (a new bullet flashes in
    // at three times its size over the boss): bullets on the way, the ship below.
    auto cutInRuns = [] {
        bool cutIn = false;
        effectManager.forEach([&](const Effect& e) { cutIn |= e.key == "CUTIN"; });
        return cutIn;
    };
    auto flashNearBoss = [] {
        for (const Bullet& b : shotManager.bullets)
            if (b.fadingIn && std::abs(b.getX() - bossManager.getX()) < 60 &&
                std::abs(b.getY() - bossManager.getY()) < 60)
                return true;
        return false;
    };
    ASSERT_TRUE(runUntil(
        [&] {
            return bossManager.present && !bossManager.leaving && bossManager.isSpellCard() && !cutInRuns() &&
                   wellInside(bossManager.getX(), bossManager.getY()) && shotManager.liveBullets >= 12 &&
                   !flashNearBoss() && shipShown();
        },
        900));
    expectGoldenFrame(*gl, "tests/app/golden", "practice_card", 0, 0, 640, 480);
    ASSERT_NO_FATAL_FAILURE(readFrame());
    expectShipBulletsFrameAndHud();
    EXPECT_TRUE(brightNear(bossManager.getX(), bossManager.getY(), 30)) << "boss";
}
