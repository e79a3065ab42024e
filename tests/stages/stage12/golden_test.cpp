// Frames of stage type 12 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the opening
// wave of diving robots and the first aura robot with its rings, the drum card's two drums, their rings and
// the beat of notes, and the last card's lightning from the corners around the rod.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/stage12/stage12.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"SROBO", 128, 32, 32, 120, 140, 170, false},      {"MROBO", 256, 64, 64, 90, 110, 150, false},
    {"ONMYOUR", 64, 32, 32, 230, 60, 60, false},       {"DANGANR", 16, 16, 16, 255, 60, 60, false},
    {"AURAY", 16, 16, 16, 255, 240, 80, false},        {"AURAWAKU", 32, 32, 32, 90, 90, 90, false},
    {"AURASPARK", 128, 96, 32, 255, 255, 180, false},  {"BLASERG", 16, 256, 16, 80, 240, 80, true},
    {"DUNMARADOT", 344, 344, 86, 200, 120, 60, false}, {"DRUM", 64, 64, 64, 200, 160, 90, false},
    {"KYUR", 16, 16, 16, 255, 70, 70, false},          {"KYUB", 16, 16, 16, 80, 110, 255, false},
    {"KYUY", 16, 16, 16, 250, 240, 80, false},         {"ONPB", 84, 32, 28, 100, 140, 255, false},
    {"CHARGE", 64, 64, 64, 255, 255, 255, false},
};

class Stage12Golden : public StageGoldenTest {
  protected:
    void SetUp() override { startStage(12, &stage12::registerPackage, kSprites); }
    // The boss at a phase, standing at (224, 136) with the timeline held and no talk.
    static void bossAt(int phases) {
        placeBoss({.name = "Drumlin Dunmara",
                   .picture = "DUNMARADOT",
                   .phasesLeft = phases,
                   .spells = 4,
                   .stageFrame = 3620});
    }
};

TEST_F(Stage12Golden, DivingRobotsAndTheFirstAuraRobot) {
    steps(400);
    int aura = 0;
    for (int i = 0; i < zakoManager.liveZakos; ++i) aura += zakoManager.zakos[i].kind == "AULA" ? 1 : 0;
    EXPECT_EQ(aura, 1);
    int rings = 0;
    for (int i = 0; i < shotManager.liveBullets; ++i) rings += shotManager.bullet(i).kind == "AULA" ? 1 : 0;
    EXPECT_GT(rings, 20);  // two volleys of 20, the upward half of the first already gone
    expectGolden("12_wave_robots");
}

TEST_F(Stage12Golden, DrumCardWithItsDrumsAndBeat) {
    bossAt(7);
    runToAttackFrame(250);
    int drums = 0, notes = 0;
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        drums += shotManager.bullet(i).image == pictureManager.getHandle("DRUM") ? 1 : 0;
        notes += shotManager.bullet(i).kind == "BEAT" ? 1 : 0;
    }
    EXPECT_EQ(drums, 2);
    EXPECT_EQ(notes, 60);  // beats at 192, 204, 216, 228 and 240
    expectGolden("12_drum_card");
}

TEST_F(Stage12Golden, LightningAroundTheRod) {
    bossAt(1);
    runToAttackFrame(230);
    EXPECT_EQ(shotManager.liveBullets > 0, true);
    expectGolden("12_lightning_card");
}

}  // namespace
