// Play-state records and the stage role table.
#include "core/status.h"

#include <gtest/gtest.h>

#include "core/stage.h"
#include "core/stagetype.h"

namespace {

TEST(PlayState, StageWorkIgnoresIndicesOutsideItsFiveSlots) {
    StageManager s;
    s.setWork(4, 2.5);
    // One index past the end and one before the start: clamping either would leave 9.0 in slot 4
    // or slot 0.
    s.setWork(5, 9.0);
    s.setWork(-1, 9.0);
    EXPECT_EQ(s.work[4], 2.5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.work[i], 0.0);
}

TEST(PlayState, PracticeStartsWithOneLifeNoBombsAndNoHiScore) {
    StatusManager s;
    s.practice = true;
    s.hiScore = 123;
    s.score = 5;
    s.maxPointValue = 40000;
    s.totalSets = 5;
    s.resetForPlay();
    EXPECT_EQ(s.lives, 1);
    EXPECT_EQ(s.bombs, 0);
    EXPECT_EQ(s.hiScore, 0u);
    EXPECT_EQ(s.score, 0u);
    EXPECT_EQ(s.maxPointValue, 10000);
    EXPECT_EQ(s.setsLeft, 5);
    // The same object is reset again, so lives going from 1 to 3 shows that a reset assigns the
    // counts and doesn't add to them.
    s.practice = false;
    s.resetForPlay();
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.bombs, 3);
}

TEST(PlayState, NegativeAmountsNeverWrapTheScore) {
    StatusManager s;
    // The score is unsigned, so 0 - 500 would wrap to a huge value; the later 700 also shows that
    // no debt is carried over.
    s.addScore(-500);
    EXPECT_EQ(s.score, 0u);
    s.addScore(700);
    EXPECT_EQ(s.getScore(), 700u);
}

void scriptA() {}
void scriptB() {}

TEST(RoleTable, RowsOutsideOneToTwentyTwoSelectNothing) {
    clearStageRoles();
    EXPECT_EQ(stageRoles(0), nullptr);
    EXPECT_EQ(stageRoles(23), nullptr);
    // Neither write may land in a neighbouring row, such as 23 clamped to 22.
    setStageRoles(0, {.stageScript = scriptA});
    setStageRoles(23, {.stageScript = scriptA});
    for (int t = 1; t <= 22; ++t) EXPECT_EQ(stageRoles(t)->stageScript, nullptr) << t;
    setStageRoles(22, {.stageScript = scriptB});
    EXPECT_EQ(stageRoles(22)->stageScript, scriptB);
    stageManager.stageType = 22;
    EXPECT_EQ(currentStageRoles()->stageScript, scriptB);
    stageManager.stageType = 40;
    EXPECT_EQ(currentStageRoles(), nullptr);
    // The role table and stageManager outlive this test, so both are put back for later ones.
    clearStageRoles();
    stageManager.stageType = 0;
}

}  // namespace
