// The searching lights of stage type 1's boss: their lifetimes, brightness ramps, disc sizes by lap, and the
// circling lights' report to the boss's work values 6 and 7.
#include <cmath>
#include <string>

#include "kit/headless.h"
#include "stages/stage01/fixture.h"

namespace {

class Stage01Lights : public Stage01Test {
  protected:
    void SetUp() override {
        Stage01Test::SetUp();
        startWithoutTimeline();
        effectManager.clear();
        bossManager.isSpell = true;
    }
    // One drawn pass of layer 7; the circles it painted ("x, y, r").
    std::vector<std::string> pass() {
        h->kit().clearRecord();
        h->kit().setRecording(true);
        effectManager.updateLayer(7);
        std::vector<std::string> circles;
        for (const KitRecordEntry& e : h->kit().record())
            if (e.op == "PaintCircle") circles.push_back(e.args[0] + "," + e.args[1] + "," + e.args[2]);
        return circles;
    }
    std::vector<int> blends() {
        std::vector<int> v;
        for (const KitRecordEntry& e : h->kit().record())
            if (e.op == "ChooseBlendMode" && e.args[0] == "2") v.push_back(std::stoi(e.args[1]));
        return v;
    }
};

TEST_F(Stage01Lights, ConvergingLightFadesInAndOutOverItsLife) {
    effectManager.addEffect(0, 7, 0, 200, 300, "LIGHT1", 90.0);
    std::vector<int> brightness;
    int passes = 0;
    while (effectManager.count() > 0 && passes < 200) {
        const auto c = pass();
        ASSERT_EQ(c.size(), 3u);
        brightness.push_back(blends().at(0));
        ++passes;
    }
    EXPECT_EQ(passes, 90);  // frames 0..89
    EXPECT_EQ(brightness[0], 0);
    EXPECT_EQ(brightness[31], 69);  // 31 steps of 2.25 (69.75)
    EXPECT_EQ(brightness[60], 69);  // held until frame 60
    EXPECT_EQ(brightness[89], 4);   // 30 steps back down
    // The first pass: discs 100 pixels out at 0, 120 and 240 degrees, radius 100 in lap 1.
    effectManager.addEffect(0, 7, 0, 200, 300, "LIGHT1", 90.0);
    const auto first = pass();
    EXPECT_EQ(first[0], "300,300,100");
    const double a = 120 * 0.01745329238474369;
    EXPECT_EQ(first[1], std::to_string(static_cast<int>(200 + 100 * std::cos(a))) + "," +
                            std::to_string(static_cast<int>(300 + 100 * std::sin(a))) + ",100");
    // The card's end puts it out at once.
    bossManager.isSpell = false;
    pass();
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(Stage01Lights, DiscsAreWiderInLap2ExceptOnTheFortress) {
    struct Case {
        bool lap2, overdrive;
        const char* radius;
    };
    for (const Case c : {Case{false, false, "100"}, Case{true, false, "200"}, Case{true, true, "100"}}) {
        stageManager.lap2 = c.lap2;
        stageManager.overdrive = c.overdrive;
        effectManager.clear();
        effectManager.addEffect(0, 7, 0, 50, 60, "LIGHT2", 0.0);
        EXPECT_EQ(pass(), std::vector<std::string>{std::string("50,60,") + c.radius});
    }
    stageManager.lap2 = stageManager.overdrive = false;
}

TEST_F(Stage01Lights, PlayerFlashRampsTo255AndBackIn31Passes) {
    effectManager.addEffect(0, 7, 0, 50, 60, "LIGHT2", 0.0);
    std::vector<int> b;
    int passes = 0;
    while (effectManager.count() > 0 && passes < 100) {
        pass();
        b.push_back(blends().at(0));
        ++passes;
    }
    EXPECT_EQ(passes, 31);
    EXPECT_EQ(b[15], 255);
    EXPECT_EQ(b[30], 0);
}

TEST_F(Stage01Lights, CirclingLightsReportThePlayerAfterTheir31stFrame) {
    // Light 0 starts at (374, 240) and turns anticlockwise; light 1 starts opposite, at (74, 240).
    effectManager.addEffect(0, 7, 0, 0, 0, "LIGHT3", 0.0);
    effectManager.addEffect(0, 7, 0, 0, 0, "LIGHT3", 1.0);
    playerManager.hitRadius = 0.3;
    playerManager.x = 374;
    playerManager.y = 240;
    bossManager.work[6] = bossManager.work[7] = -1;
    const auto first = pass();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "374,240,0");
    EXPECT_EQ(first[1], "74,240,0");
    for (int i = 1; i <= 30; ++i) pass();
    EXPECT_EQ(bossManager.work[6], -1.0);  // nothing reported during frames 0..30
    pass();                                // frame 31
    EXPECT_EQ(bossManager.work[6], 1.0);
    EXPECT_EQ(bossManager.work[7], 0.0);
    // Just outside 100 + the hit radius of the light's centre: out, whatever the disc looks like.
    const Effect* light0 = effectManager.findFirst([](const Effect& e) { return e.doubleParam == 0.0; });
    ASSERT_NE(light0, nullptr);
    const int f = light0->frame;
    const double deg = -0.8 * f * 0.01745329238474369;
    const int lx = static_cast<int>(150 * std::cos(deg) + 224);
    const int ly = static_cast<int>(150 * std::sin(deg) + 240);
    playerManager.x = lx;
    playerManager.y = ly + 100.31;
    pass();
    EXPECT_EQ(bossManager.work[6], 0.0);
    playerManager.y = ly + 100.29;
    bossManager.isSpell = true;
    // The next pass is one frame on; follow the light.
    const double deg2 = -0.8 * (f + 1) * 0.01745329238474369;
    playerManager.x = static_cast<int>(150 * std::cos(deg2) + 224);
    playerManager.y = static_cast<int>(150 * std::sin(deg2) + 240) + 100.29;
    pass();
    EXPECT_EQ(bossManager.work[6], 1.0);
    bossManager.isSpell = false;
    pass();
    EXPECT_EQ(effectManager.count(), 0);
}

}  // namespace
