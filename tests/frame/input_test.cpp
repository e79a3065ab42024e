#include "frame_fixture.h"

namespace {

class Input : public FrameTest {
  protected:
    void poll() { ASSERT_EQ(inputManager.update(), 0); }
};

}  // namespace

TEST_F(Input, HoldCountsMergeTheKeyboardIntoThePadSlots) {
    // Z and the shot button together count as one hold, the larger one.
    hb().setPad(1, 1 << 5);  // button 1 = pad bit 5 = the shot row's slot
    poll();
    poll();
    hb().setKey(kKeyZ, true);
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowShot), 3);
    EXPECT_EQ(inputManager.keyHold[kKeyZ], 1);
    hb().setPad(1, 0);
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowShot), 2);  // now only Z, held for two polls
    hb().releaseAllKeys();
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowShot), 0);

    // Directions on their fixed bits and their arrow keys.
    hb().setPad(1, 1 << 1);
    hb().setKey(kKeyDown, true);
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowLeft), 1);
    EXPECT_EQ(inputManager.getHeldFrames(RowDown), 1);
    EXPECT_EQ(inputManager.getHeldFrames(RowUp), 0);

    // Two rows on one button share its hold count.
    inputManager.rowSlot[RowSkip] = inputManager.rowSlot[RowBomb];
    hb().releaseAllKeys();
    hb().setPad(1, 0);
    hb().setKey(kKeyLeftControl, true);
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowBomb), 1);
    EXPECT_EQ(inputManager.getHeldFrames(RowSkip), 1);
}

TEST_F(Input, KeysWorkWhateverTheButtonSettingOfTheirRow) {
    // Rows without a pad bit (settings no part of the game writes) keep their keys, and nothing is written
    // out of range or logged.
    inputManager.rowSlot[RowSlow] = 40;
    inputManager.rowSlot[RowPause] = -3;
    hb().setPad(1, 0xFFFF);
    hb().setKey(kKeyLeftShift, true);
    poll();
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowSlow), 2);
    EXPECT_EQ(inputManager.getHeldFrames(RowPause), 0);
    hb().setKey(kKeyEscape, true);
    poll();
    EXPECT_EQ(inputManager.getHeldFrames(RowSlow), 3);
    EXPECT_EQ(inputManager.getHeldFrames(RowPause), 1);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(inputManager.getHeldFrames(99), 0);
    EXPECT_EQ(inputManager.getHeldFrames(-1), 0);
}

TEST_F(Input, ClosingTheWindowEndsTheLoop) {
    poll();
    hb().requestClose();
    EXPECT_EQ(inputManager.update(), -1);
}
