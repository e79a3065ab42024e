// The second Harrowe sister's scripted sprites: the talk sprite that flies in, stops with the talk and then
// fades the screen out and in; the battle sprite that idles, plays its three-cell pose from its 300th frame
// and bursts when the boss is defeated. Neither moves on, or adds records, while the game is paused.
#include "core/pause.h"
#include "stages/stage03/fixture.h"

namespace {

class Stage03Objects : public Stage03Test {
  protected:
    void SetUp() override {
        Stage03Test::SetUp();
        start();
        // The timeline waits for a boss that is not there: nothing else happens while the objects run.
        stageManager.stageFrame = 2100;
        stageManager.hold = true;
        bossManager.present = false;
        bossManager.defeated = false;
        effectManager.clear();
    }
    static const Effect* find(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; });
    }
};

TEST_F(Stage03Objects, TalkSpriteFliesInStopsWithTheTalkThenFades) {
    talkManager.talking = true;
    effectManager.addEffect(pictureManager.getHandle("HESKDOT"), 1, 0, 320.0, -150.0, "HARROWE1", 0.0);
    h->frames(20);
    const Effect* e = find("HARROWE1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 320.0);  // the sideways step of a quarter turn truncates to 0
    EXPECT_EQ(e->y, -150.0 + 4 * 20);
    // A paused pass leaves it where it is.
    pauseManager.paused = true;
    h->frame();
    EXPECT_EQ(find("HARROWE1")->y, -70.0);
    EXPECT_EQ(find("HARROWE1")->frame, 20);
    pauseManager.paused = false;

    talkManager.talking = false;
    h->frame();  // the last step of the descent, then it stops
    const double stopped = find("HARROWE1")->y;
    EXPECT_EQ(find("FADEOUT"), nullptr);
    h->frame();
    EXPECT_EQ(find("HARROWE1")->y, stopped);
    EXPECT_NE(find("FADEOUT"), nullptr);  // one frame after the talk ended
    h->frames(118);
    EXPECT_NE(find("HARROWE1"), nullptr);
    EXPECT_EQ(find("FADEIN"), nullptr);
    h->frame();
    EXPECT_EQ(find("HARROWE1"), nullptr);
    EXPECT_NE(find("FADEIN"), nullptr);
}

TEST_F(Stage03Objects, BattleSpritePosesFromItsThreeHundredthFrameAndBurstsWithTheBoss) {
    bossManager.present = true;
    effectManager.addEffect(pictureManager.getHandle("HESKDOT"), 3, 0, 224.0, 116.0, "HARROWE2", 0.0);
    h->frames(300);
    const Effect* e = find("HARROWE2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frame, 300);
    EXPECT_EQ(e->work[0], 0.0);
    EXPECT_EQ(e->work[2], 20.0);  // the idle animation steps every 15 frames
    std::vector<int> columns;
    for (int i = 0; i < 35; ++i) {
        h->frame();
        columns.push_back(static_cast<int>(find("HARROWE2")->work[3]));
    }
    EXPECT_EQ(find("HARROWE2")->work[0], 3.0);
    EXPECT_EQ(columns[0], 0);
    EXPECT_EQ(columns[14], 0);
    EXPECT_EQ(columns[15], 1);
    EXPECT_EQ(columns[30], 2);
    EXPECT_EQ(columns[34], 2);  // the last cell holds

    bossManager.defeated = true;
    pauseManager.paused = true;
    h->frame();
    EXPECT_NE(find("HARROWE2"), nullptr);  // not on a paused pass
    pauseManager.paused = false;
    h->frame();
    EXPECT_EQ(find("HARROWE2"), nullptr);
    const Effect* burst = find("BOSSBREAKB");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->x, 224.0);
    EXPECT_EQ(burst->y, 116.0);
    EXPECT_EQ(burst->layer, 8);
}

}  // namespace
