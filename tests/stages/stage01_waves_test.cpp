// Stage type 1's timeline on the headless play: what is alive at given stage frames and when frames come.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/dispatch.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/stage_common.h"
#include "stages/stage01.h"
#include "support/playharness.h"

namespace {

std::map<std::string, int> aliveKinds() {
    std::map<std::string, int> m;
    for (int i = 0; i < zakoManager.zakos.size(); ++i) m[zakoManager.zakos[i].kind] += 1;
    return m;
}

class Stage01Waves : public ::testing::Test {
protected:
    void SetUp() override { registerStage01(); }
    void TearDown() override { clearStageRoles(); }
};

TEST_F(Stage01Waves, FirstWaveHoldsTheTimelineFor241Frames) {
    PlayHarness h;
    ASSERT_TRUE(h.startPlay({.stageType = 1}));
    const int start = h.updates();
    h.runUntil([] { return stageManager.stageFrame >= 111; }, 2000);
    // Frames 0..109 take one update each, the wave at 110 holds for 241 updates.
    EXPECT_EQ(h.updates() - start, 110 + 241);
    const auto alive = aliveKinds();
    EXPECT_EQ(alive.count("NOSHOT") ? alive.at("NOSHOT") : 0, 9);
    EXPECT_EQ(alive.count("NOSHOTMIDDLE") ? alive.at("NOSHOTMIDDLE") : 0, 1);
    EXPECT_EQ(stageManager.work[0], 0.0);
}

TEST_F(Stage01Waves, TheWaitAfterTheSunflowerHoldsUntilTheFieldIsEmpty) {
    PlayHarness h;
    ASSERT_TRUE(h.startPlay({.stageType = 1}));
    h.runUntil([] { return stageManager.stageFrame >= 201; }, 2000);
    ASSERT_EQ(stageManager.stageFrame, 201);
    EXPECT_EQ(aliveKinds().count("SHOTMANY"), 1u);
    h.frames(30);
    EXPECT_EQ(stageManager.stageFrame, 201);  // still held while enemies live
    EXPECT_TRUE(stageManager.hold);
}

}  // namespace
