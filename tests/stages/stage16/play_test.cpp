// Whole plays of stage type 16 in both laps as the program plays them (stages/common/story_play.h), by the
// weaving pilot made tough: the materialising waves, the late music, the blackout into the 3-D scene, the
// boss's fifteen phases with their three extra lives, then the ending talk, the staff roll and the hand-over;
// the replay played back (without the talk and the roll) in the program and by replayrun.
#include <set>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/zako.h"
#include "stages/common/story_play.h"

namespace {

class Stage16Play : public StoryPlayTest {};

TEST_P(Stage16Play, PlayRunsThroughTheEndingAndItsReplayPlaysBackToTheSameEnd) {
    int musicFrame = -1, bossFrame = -1, sceneFrame = -1;
    std::set<int> phasesSeen;
    int extraLives = 0;
    int lastItems = 0;
    playStage(16, [&](int) {
        if (musicFrame < 0 && effectManager.findFirst([](const Effect& e) { return e.key == "BGMC"; }))
            musicFrame = stageManager.stageFrame;
        if (sceneFrame < 0 && stageManager.backgroundModel > 0) sceneFrame = stageManager.stageFrame;
        if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
        if (bossManager.present) phasesSeen.insert(bossManager.phasesLeft);
        int lives = 0;
        for (int i = 0; i < itemManager.liveItems; ++i)
            lives += itemManager.items[i].kind == ItemLife ? 1 : 0;
        if (lives > lastItems) extraLives += lives - lastItems;
        lastItems = lives;
    });
    EXPECT_EQ(musicFrame, 582);
    EXPECT_EQ(sceneFrame, 1802);
    EXPECT_EQ(bossFrame, 3001);
    for (int phase = 1; phase <= 15; ++phase) EXPECT_TRUE(phasesSeen.count(phase)) << phase;
    EXPECT_EQ(extraLives, 3);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage16Play, ::testing::Bool(), lapName);

}  // namespace
