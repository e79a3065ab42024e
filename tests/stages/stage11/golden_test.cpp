// Frames of stage type 11 drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them): the third wave's
// swaying droppers and the laser carriers' snaking fans, the giant saw rising under its fans, and the last
// card's field copied out of the draw target and drawn back magnified. The copy comes back the right way up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/kit.h"
#include "stages/stage11/stage11.h"
#include "stages/stages.h"
#include "support/stage_golden.h"

namespace {

constexpr GoldenSprite kSprites[] = {
    {"USABLUE", 512, 32, 32, 70, 110, 240},
    {"USARED", 512, 32, 32, 230, 70, 70},
    {"HitemManagerAWARI", 320, 192, 64, 250, 210, 40},
    {"VOSSADOT", 344, 344, 86, 120, 200, 160},
    {"SYOUDANG", 16, 16, 16, 80, 230, 90},
    {"SYOUDANW", 16, 16, 16, 240, 240, 240},
    {"SHINREIW", 32, 32, 32, 235, 235, 235},
    {"SHINREIY", 32, 32, 32, 250, 230, 70},
    {"TYUUDANW", 32, 32, 32, 230, 230, 230},
    {"OODAMAW", 64, 64, 64, 220, 220, 220},
    {"TSUBUDANW", 8, 8, 8, 255, 255, 255},
    {"SWORDY", 16, 32, 16, 250, 220, 60},
    {"SWORDR", 16, 32, 16, 250, 80, 60},
    {"HLASERB", 16, 256, 16, 90, 140, 255, true},
    {"NOKOGIRI", 256, 256, 256, 180, 180, 200},
    {"CHARGE", 64, 64, 64, 255, 255, 255},
};

class Stage11Golden : public StageGoldenTest {
  protected:
    void SetUp() override {
        startStage(11, &stage11::registerPackage, kSprites);
        playerManager.setHittable(false);
    }
    // The boss at (224, 136) with `phases` left, her battle about to begin; the timeline waits for her.
    static void bossAt(int phases) {
        placeBoss(
            {.name = "Vossa", .picture = "VOSSADOT", .phasesLeft = phases, .spells = 4, .stageFrame = 3100});
    }
    // Every frame is one in which nothing takes the ship: body contact, the lasers and the saw ignore the
    // hittable switch, and a miss would cancel the field the frame is meant to show.
    void step() override {
        StageGoldenTest::step();
        playerManager.hit = false;
    }
    static int count(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i) n += shotManager.bullet(i).kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(Stage11Golden, ThirdWaveSwayAndSnakingLasers) {
    playFrom(1100, 1260);
    EXPECT_EQ(stageManager.stageFrame, 1100);
    int carriers = 0;
    for (int i = 0; i < zakoManager.liveZakos; ++i) carriers += zakoManager.zakos[i].kind == "LASER" ? 1 : 0;
    EXPECT_GT(carriers, 0);
    EXPECT_GT(shotManager.liveLasers, 0);
    expectGolden("11_wave_sway_lasers");
}

TEST_F(Stage11Golden, GiantSawUnderItsFans) {
    bossAt(5);
    runToAttackFrame(400);
    EXPECT_TRUE(bossManager.isSpell);
    EXPECT_NE(effectManager.findFirst([](const Effect& e) { return e.key == "NOKOGIRI"; }), nullptr);
    EXPECT_GT(shotManager.liveBullets, 0);
    expectGolden("11_card_giant_saw");
}

TEST_F(Stage11Golden, MagnifiedFieldOfTheLastCard) {
    bossAt(1);
    runToAttackFrame(470);
    EXPECT_TRUE(bossManager.isSpell);
    const Effect* field = effectManager.findFirst([](const Effect& e) { return e.key == "EXTEND"; });
    ASSERT_NE(field, nullptr);
    EXPECT_GT(field->work[0], 0.15);  // drawn at more than 1.15 times its size
    expectGolden("11_card_magnified_field");
}

// At its first pass the swing is still 0: the field drawn back over the cleared target is the field itself,
// not turned over (GL's frame rows run bottom up) nor shifted.
TEST_F(Stage11Golden, FieldCopyComesBackUnmovedAtScaleOne) {
    bossManager.phasesLeft = 1;
    EraseDrawTarget();
    DrawImageAt(60, 40, pictureManager.getHandle("HLASERB"), 1);
    DrawImageAt(300, 380, pictureManager.getHandle("OODAMAW"), 1);
    const kit::gl::Pixels before = gl_->renderer().readFrame();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "EXTEND", 0.0);
    effectManager.updateLayer(8);
    const kit::gl::Pixels after = gl_->renderer().readFrame();
    int differing = 0;
    for (int y = 16; y < 464; ++y)
        for (int x = 32; x < 416; ++x)
            for (int c = 0; c < 3; ++c)
                differing += std::abs(before.at(x, y)[c] - after.at(x, y)[c]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(after.at(68, 100)[2], 200);  // the bar is still there, not mirrored to the bottom
}

}  // namespace
