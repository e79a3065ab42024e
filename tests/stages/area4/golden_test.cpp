// Frames of stage types 7 and 8 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites
// of one colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): a wave of
// each type, Mirel's echo card with its picture and rattling bullets, and the poison of a survival card.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/status.h"
#include "core/zako.h"
#include "stages/stage07/stage07.h"
#include "stages/stage08/stage08.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"ZAKORED", 480, 32, 32, 230, 60, 60, false},
    {"ZAKOBLUE", 480, 32, 32, 70, 90, 240, false},
    {"ONMYOUR", 64, 32, 32, 240, 90, 90, false},
    {"ONMYOUG", 64, 32, 32, 90, 220, 110, false},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40, false},
    {"WAKUDANG", 16, 16, 16, 70, 230, 70, false},
    {"WAKUDANPI", 16, 16, 16, 250, 140, 200, false},
    {"SYOUDANY", 16, 16, 16, 250, 240, 70, false},
    {"SYOUDANG", 16, 16, 16, 70, 220, 90, false},
    {"KOMEDANPI", 16, 16, 16, 255, 150, 210, false},
    {"KOMEDANLB", 16, 16, 16, 120, 200, 255, false},
    {"TYUUDANDB", 24, 24, 24, 40, 60, 200, false},
    {"KOORIDANW", 16, 16, 16, 240, 240, 240, false},
    {"TYOUDANR", 16, 16, 16, 250, 60, 60, false},
    {"TYOUDANB", 16, 16, 16, 80, 110, 255, false},
    {"DAENB", 16, 16, 16, 90, 130, 255, false},
    {"DAENY", 16, 16, 16, 250, 240, 80, false},
    {"UROKODANB", 16, 16, 16, 80, 120, 255, false},
    {"UROKODANR", 16, 16, 16, 255, 70, 70, false},
    {"MIRELBOMB", 128, 128, 128, 160, 220, 255, false},
    {"EMIRELDOT", 344, 344, 86, 120, 230, 140, false},
    {"EORUSEDOT", 344, 344, 86, 200, 160, 90, false},
    {"OODAMAW", 64, 64, 64, 235, 235, 235, false},
    {"SYOUDANPU", 16, 16, 16, 190, 90, 230, false},
    {"TYUUDANPU", 24, 24, 24, 170, 70, 220, false},
    {"WAKUDANPU", 16, 16, 16, 200, 110, 240, false},
};

class Area4Golden : public StageGoldenTest {
  protected:
    void start(int type) {
        startStage(type, type == 7 ? &stage07::registerPackage : &stage08::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
};

TEST_F(Area4Golden, RingFlyersThrowFlowers) {
    start(7);
    playFrom(680, 230);
    EXPECT_GT(zakoManager.liveZakos, 3);
    EXPECT_GT(shotManager.liveBullets, 40);
    expectGolden("07_wave_rings");
}

TEST_F(Area4Golden, EchoCardOfTheMidBoss) {
    start(7);
    placeBoss(
        {.name = "boss", .picture = "EMIRELDOT", .spells = 1, .kind = "MIDDLE", .y = 240, .stageFrame = 603});
    runToAttackFrame(300);
    EXPECT_GT(shotManager.liveBullets, 20);
    expectGolden("07_echo_card");
}

TEST_F(Area4Golden, FairiesAndOrbsOfTheLongWave) {
    start(8);
    playFrom(420, 300);
    EXPECT_GT(zakoManager.liveZakos, 3);
    EXPECT_GT(shotManager.liveBullets, 20);
    expectGolden("08_wave_fairies_orbs");
}

TEST_F(Area4Golden, PoisonOfTheSurvivalCard) {
    start(8);
    placeBoss({.name = "boss", .picture = "EORUSEDOT", .spells = 1, .stageFrame = 603});
    // Away from the stones, so the poison never takes the player.
    playerManager.x = 60.0;
    playerManager.y = 440.0;
    runToAttackFrame(900);
    EXPECT_EQ(shotManager.bullet(0).kind, "STONE");
    EXPECT_GT(shotManager.liveBullets, 3);
    expectGolden("08_survival_poison");
}

}  // namespace
