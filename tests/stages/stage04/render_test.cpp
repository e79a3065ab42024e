// Frames of stage type 4 drawn by the real GL backend (SDL's offscreen driver): a wave (the sunflower fairy's
// first burst among rising fairies) and the boss's first spell card (the ball and its rabbit rings), compared
// with the pictures in tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/gl/pixels.h"
#include "kit/kit.h"
#include "stages/stage04/stage04.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

// A sheet of `cols` x `rows` cells of cw x ch, each a soft disc of the colour, a darker edge on its left.
std::vector<std::uint8_t> sheet(int cols, int rows, int cw, int ch, std::uint8_t r, std::uint8_t g,
                                std::uint8_t b) {
    const int w = cols * cw, hgt = rows * ch;
    kit::gl::Pixels p{w, hgt, {}};
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x % cw, cy = y % ch;
            const double dx = (cx + 0.5) / cw * 2 - 1, dy = (cy + 0.5) / ch * 2 - 1;
            const double d = std::sqrt(dx * dx + dy * dy);
            const int a = d >= 1 ? 0 : static_cast<int>(255 * (1 - d * d));
            const int shade = cx < cw / 4 ? 2 : 1;
            p.rgba.insert(p.rgba.end(), {std::uint8_t(r / shade), std::uint8_t(g / shade),
                                         std::uint8_t(b / shade), std::uint8_t(a)});
        }
    return kit::gl::encodePng(p);
}

class Stage04Render : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(4, &stage04::registerPackage, {}, 4357);
        playerManager.y = 400.0;  // the fairies' aimed lines aim here
    }

    void picture(const char* key, std::vector<std::uint8_t> png) {
        const std::string rel = std::string("GAMEDATA/img/") + key + ".png";
        game_.writeFile(rel, png);
        pictureManager.addHandle(LoadImageFile(rel.c_str(), 0), key);
    }

    // The field, the small enemies and the bullets, as the gameplay draw covers them.
    void drawFrame() {
        EraseDrawTarget();
        DrawRectangleShape(32, 16, 416, 464, PackScreenColour(30, 34, 52), 1);
        zakoManager.draw();
        shotManager.drawBullets();
    }
    // One frame of the records on the field: bullets, then enemies, then the boss; then the draw.
    void playFrame(bool boss) {
        for (int i = 0; i < shotManager.liveBullets; ++i) stage04::bulletUpdate(shotManager.bullet(i));
        for (int i = 0; i < zakoManager.liveZakos; ++i) stage04::enemyUpdate(zakoManager.zakos[i]);
        if (boss) stage04::bossBattle(bossManager);
        drawFrame();
    }
};

TEST_F(Stage04Render, SunflowerBurstAmongRisingFairies) {
    picture("HitemManagerAWARI", sheet(5, 3, 64, 64, 250, 210, 60));
    picture("ZAKORED", sheet(15, 1, 32, 32, 240, 80, 80));
    for (const char* k : {"YADANR", "YADANY", "YADANW", "YADANPU"}) {
        const std::uint8_t r = k[5] == 'R' || k[5] == 'Y' || k[5] == 'W' || k[5] == 'P' ? 255 : 90;
        const std::uint8_t g = k[5] == 'Y' || k[5] == 'W' ? 240 : 90;
        const std::uint8_t b = k[5] == 'W' || k[5] == 'P' ? 250 : 90;
        picture(k, sheet(1, 1, 16, 12, r, g, b));
    }
    picture("FUDAR", sheet(1, 1, 10, 14, 255, 120, 120));
    zakoManager.addZako(224, 0, pictureManager.getHandle("HitemManagerAWARI"), 1, 3, 0, 0, 0, "TREE");
    for (int i = 0; i < 40; ++i) playFrame(false);
    zakoManager.addZako(64, 496, pictureManager.getHandle("ZAKORED"), 0, 0, 0, 0, 0, "UFAIRY");
    zakoManager.addZako(384, 496, pictureManager.getHandle("ZAKORED"), 0, 0, 1, 0, 0, "UFAIRY");
    // The burst at stateFrame 0 and 74 frames of flight: the colours have split at 60.
    for (int i = 0; i < 95; ++i) playFrame(false);
    ASSERT_EQ(shotManager.liveBullets, 32 + 4 * 6);  // and two aimed lines of six from each fairy
    expectGolden("04_wave_sunflower");
}

TEST_F(Stage04Render, FirstSpellCardBallAndRabbitRings) {
    picture("OODAMAY", sheet(1, 1, 48, 48, 255, 230, 90));
    picture("USAGIW", sheet(3, 1, 32, 32, 240, 240, 255));
    picture("USAGIW2", sheet(3, 1, 32, 32, 200, 200, 255));
    picture("USAGIY", sheet(3, 1, 32, 32, 255, 220, 80));
    placeBoss({.name = "Hopsley Nubbi", .phasesLeft = 4, .spells = 3, .holdTimeline = false});
    while (bossManager.phaseStep != 3) stage04::bossBattle(bossManager);
    while (bossManager.phaseFrame != 120) stage04::bossBattle(bossManager);
    for (int i = 0; i < 90; ++i) playFrame(true);
    ASSERT_EQ(shotManager.liveBullets, 52);
    expectGolden("04_card_moon_and_earth_rabbits");
}

}  // namespace
