// Stage type 10's scripted objects: the orb that eats shots (two items for three shots, never the piercing
// ones) and hits the player, the flame roots' cells, the borders that follow the boss's swing and the sphere.
#include <string>

#include "core/effect.h"
#include "core/playershot.h"
#include "fixture.h"

namespace {

// Adds scripted effects by key and layer, runs their whole layer with updateLayer and checks what
// they did to the world or what they drew. SetUp empties the effect list and switches on the kit's
// recording, so draw calls can be read back as text. The layer passed to updateLayer must be the
// one given at the add, or the effect doesn't run. The orb acts on the shots, the items and the
// player, while the roots, borders and sphere depend on the boss's spell flag and work values.
class Stage10Objects : public Stage10Test {
  protected:
    void SetUp() override {
        Stage10Test::SetUp();
        startQuiet();
        h->registerImages({"ENERGY", "HROOTY"});
        effectManager.clear();
        h->kit().setRecording(true);
    }
    // Record 0 is the effect under test because SetUp cleared the list and the tests using this
    // add just one.
    static Effect& first() { return effectManager.records()[0]; }
    // A still shot added as the player's weapons add theirs (its kind resolved at the add).
    static void shot(const char* kind, double x, double y) {
        playerShotManager.addShot(false, 0, 0, x, y, 0.0, 0.0, 0.0, kind);
    }
};

TEST_F(Stage10Objects, OrbEatsShotsAndLeavesTwoItemsOfThree) {
    // Parked about 450 pixels from the orb, far outside its reach of 40, so the player can't be
    // hit while the shots are tested.
    playerManager.x = 400.0;
    playerManager.y = 440.0;
    effectManager.addEffect(pictureManager.getHandle("ENERGY"), 2, 0, 100, 100, "ITEMSHOT", 0);
    for (int i = 0; i < 30; ++i) effectManager.updateLayer(2);
    EXPECT_EQ(first().work[0], 60.0);  // grown
    shot("NORMAL", 110, 100);
    shot("LIGHTH", 100, 110);
    shot("NORMAL", 90, 100);
    shot("NORMAL", 100, 90);
    shot("NORMAL", 300, 300);
    // Four shots lie 10 pixels from the orb and one is far off. Only the three NORMAL ones nearby
    // may die.
    effectManager.updateLayer(2);
    int dead = 0;
    for (const PlayerShot& s : playerShotManager.shots) dead += s.dead ? 1 : 0;
    EXPECT_EQ(dead, 3);
    EXPECT_FALSE(playerShotManager.shots[1].dead);  // the piercing shot is left alone
    EXPECT_EQ(itemManager.liveItems, 2);
    // Work 4 must read 0 once a full three shots have been eaten.
    EXPECT_EQ(first().work[4], 0.0);
    // The vector and the live count are kept apart, so both are reset together.
    playerShotManager.shots.clear();
    playerShotManager.liveShots = 0;
    // It hits the player within 40 pixels, not during a talk.
    playerManager.x = 120.0;
    // The player is now about 28 pixels from the orb, which is still at (100, 100) as it rests for
    // its first 61 passes.
    playerManager.y = 120.0;
    playerManager.invincible = false;
    playerManager.hit = false;
    talkManager.talking = true;
    effectManager.updateLayer(2);
    EXPECT_FALSE(playerManager.hit);
    talkManager.talking = false;
    effectManager.updateLayer(2);
    EXPECT_TRUE(playerManager.hit);
    playerManager.hit = false;
}

TEST_F(Stage10Objects, OrbChasesThePlayerInBursts) {
    playerManager.x = 400.0;
    playerManager.y = 440.0;
    effectManager.addEffect(pictureManager.getHandle("ENERGY"), 2, 0, 100, 100, "ITEMSHOT", 0);
    for (int i = 0; i < 61; ++i) effectManager.updateLayer(2);
    EXPECT_EQ(first().x, 100.0);
    for (int i = 0; i < 120; ++i) effectManager.updateLayer(2);
    // x gains a full pixel each frame although the player also lies 340 pixels away in y. A
    // one-pixel step along the diagonal would move x by only about 0.66.
    EXPECT_EQ(first().x, 220.0);  // a pixel a frame for 120 frames
    for (int i = 0; i < 100; ++i) effectManager.updateLayer(2);
    EXPECT_EQ(first().x, 220.0);  // then at rest
}

TEST_F(Stage10Objects, FlameRootShowsCellsZeroOneTwoTwoAndEndsWithTheCard) {
    bossAt(2);
    bossManager.isSpell = true;
    effectManager.addEffect(pictureManager.getHandle("HROOTY"), 7, 0, 118, 200, "HOTOROOT",
                            1.5707963705062866);
    std::string cells;
    for (int i = 0; i < 24; ++i) {
        // Emptied before each pass so that the record holds this pass's single draw.
        h->kit().clearRecord();
        effectManager.updateLayer(7);
        const auto draws = h->kit().recordOf({"DrawImageRegionAngledSubpixel"});
        ASSERT_EQ(draws.size(), 1u);
        const std::string& d = draws[0];
        // The source x in the recorded call tells the cell: cells are 128 wide, so 256 is cell 2,
        // 128 is cell 1 and the rest counts as 0.
        cells += d.find(", 256, 0,") != std::string::npos
                     ? '2'
                     : (d.find(", 128, 0,") != std::string::npos ? '1' : '0');
    }
    EXPECT_EQ(cells.find('3'), std::string::npos);
    EXPECT_NE(cells.find("222"), std::string::npos);
    int passes = 24;
    // The cap of 400 ends the loop should the root never remove itself.
    while (effectManager.count() > 0 && passes < 400) {
        effectManager.updateLayer(7);
        ++passes;
    }
    // The 24 passes of the cell check are included in the 211.
    EXPECT_EQ(passes, 211);
    effectManager.addEffect(pictureManager.getHandle("HROOTY"), 7, 0, 118, 200, "HOTOROOT", 0);
    bossManager.isSpell = false;
    // One pass without the spell flag is enough to remove a root that has only just been added.
    effectManager.updateLayer(7);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(Stage10Objects, BordersFollowTheSwingAndTheSphereTheRadius) {
    bossAt(4);
    bossManager.isSpell = true;
    // The swing is added to the first border and subtracted from the second, whose last argument
    // is 1: 128 + 30 = 158 and 128 - 30 = 98. The fixed border ignores it and stays at 352.
    bossManager.work[stage10::kBorderWork] = 30.0;
    bossManager.work[stage10::kSphereWork] = 150.0;
    effectManager.addEffect(0, 8, 0, 0, 128, "BORDOR", 0);
    effectManager.addEffect(0, 8, 0, 0, 128, "BORDOR", 1);
    effectManager.addEffect(0, 8, 0, 0, 352, "BORDORFIXED", 0);
    effectManager.addEffect(0, 8, 0, 0, 0, "SPHERE", 0);
    h->kit().clearRecord();
    effectManager.updateLayer(8);
    const auto lines = h->kit().recordOf({"StrokeLine"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("(32, 158, 416, 158"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("(32, 98, 416, 98"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("(32, 352, 416, 352"), std::string::npos) << lines[2];
    const auto circles = h->kit().recordOf({"PaintCircle"});
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NE(circles[0].find("(224, 240, 150"), std::string::npos) << circles[0];
    bossManager.isSpell = false;
    effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 0);
}

}  // namespace
