// Whole boss challenges of stage type 21 in both laps as the program plays them
// (stages/common/challenge_play.h), by the weaving pilot made tough: the boss on its frame, every phase of
// the lap fought in its set with the team the case gave it, every card of the lap tried once, and the
// blocks of each card gone with it.
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/replay_files.h"
#include "stages/common/challenge_play.h"

namespace {

class Stage21Play : public ChallengePlayTest {};

TEST_P(Stage21Play, ChallengeReachesTheClearThroughEverySetAndItsReplayPlaysBackUpdateForUpdate) {
    int bossFrame = -1;
    std::vector<int> phases;
    bool blocksOutsideCards = false;
    playChallenge(
        21,
        [&](int) {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            if (bossManager.present && (phases.empty() || phases.back() != bossManager.phasesLeft))
                phases.push_back(bossManager.phasesLeft);
            if (bossManager.present && bossManager.phaseDeclared && !bossManager.isSpell &&
                bossManager.phaseStep == 3) {
                effectManager.forEach([&](const Effect& e) {
                    if (e.key == "POBLOCK1" || e.key == "POBLOCK2" || e.key == "POBLOCK3")
                        blocksOutsideCards = true;
                });
            }
        },
        [&] {
            for (int k = lap2() ? 422 : 412, n = 0; n < 5; ++n, k += 2)
                EXPECT_EQ(saveDataManager.readInt(savefile::kSpells, k), 1) << k;
            EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 31), 1);
        });
    EXPECT_EQ(bossFrame, 121);
    EXPECT_EQ(phases, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(blocksOutsideCards);
    EXPECT_TRUE(bossManager.defeated);
}

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage21Play, ::testing::Bool(), lapName);

// The skip row held from before the first update gives 99 lives, in the recording and in its playback, which
// reads the row from the replay; without it the lives stay as the play began.
class Stage21SkipRow : public ::testing::TestWithParam<bool> {
  protected:
    StandInFolder game;
};

TEST_P(Stage21SkipRow, HeldFromTheStartItGives99LivesInTheRecordingAndItsPlayback) {
    const bool held = GetParam();
    ASSERT_TRUE(game.ready()) << game.error();
    HeadlessProgram program(game.root());
    ASSERT_TRUE(program.started());
    PlayCase c = *findPlayCase(21, false);
    c.tough = false;  // a tough pilot has 99 lives of its own
    int lives = -1;
    const auto watch = [&](int) {
        if (gameManager.programState == StateGameplay && stageManager.stageFrame > 0 && lives < 0)
            lives = statusManager.lives;
    };
    RecordOptions o;
    o.frameLimit = 120;
    o.input = [held](int) { return held ? Rows{RowShot, RowSkip} : Rows{RowShot}; };
    o.eachFrame = [&](int frame) {
        // Held since the menu: a frame already counted when the play's first update reads the row.
        if (frame == 0 && held) inputManager.keyHold[kRowKeys[RowSkip]] = 1;
        watch(frame);
    };
    recordPlay(program, c, o);
    EXPECT_EQ(lives == 99, held) << lives;
    inputManager.closeReplayFile();
    ASSERT_TRUE(copyReplayToSlot(1));
    lives = -1;
    PlaybackOptions p;
    p.fastForward = FastForward::Off;
    p.frameLimit = 200;
    p.eachFrame = watch;
    ASSERT_TRUE(playBack(program, replaySlotPath(1), p));
    EXPECT_EQ(lives == 99, held) << lives;
}

INSTANTIATE_TEST_SUITE_P(HeldOrNot, Stage21SkipRow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Held" : "NotHeld";
                         });

}  // namespace
