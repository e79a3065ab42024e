// The end of the final areas, shared by stage types 15 and 16 (stages/common/ending.h, staff_roll.h): the
// fade at 3400, the ending talk, the staff roll and its hold at 3404, the hand-over at 3405; none of the talk
// and the roll in a replay's playback, which passes 3401 to 3404 in four updates and writes nothing. A play
// with an ending round-trips: the playback matches its recording up to the cut, and then at its end.
#include "stages/common/ending.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/effect.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "stages/common/staff_roll.h"
#include "stages/common/stage_common.h"
#include "support/playharness.h"
#include "support/standin_folder.h"

namespace {

using namespace savefile;

// A final area cut short: a few frames of play, then the ending (stage type 16's traits, talks and roll).
constexpr int kEndingType = 16;
constexpr int jumpAt = 10;
std::vector<int> framesSeen;  // stage frames the script ran, from 3400 on

void shortFinalArea() {
    if (stageManager.stageFrame == jumpAt) stageManager.stageFrame = stage::kEndingFirstFrame;
    if (stageManager.stageFrame >= stage::kEndingFirstFrame) {
        framesSeen.push_back(stageManager.stageFrame);
        stage::endingFrame();
    }
    stage::endStep();
}

void registerShortFinalArea() {
    stage::registerPackage(kEndingType,
                           {.roles = {.stageScript = &shortFinalArea}, .objects = stage::kStaffRollObjects});
}

int count(const std::vector<int>& v, int frame) {
    int n = 0;
    for (int f : v) n += f == frame;
    return n;
}

int effectsOf(std::string_view key) {
    int n = 0;
    for (const Effect& e : effectManager.records()) n += !e.finished && e.key == key;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// A whole play with its ending, recorded (the player skips the talk and the roll and confirms the thanks)
// and played back.

class EndingPlay : public ::testing::Test {
  protected:
    void TearDown() override { clearStageRoles(); }
    StandInFolder game;
};

TEST_F(EndingPlay, PlaybackPassesTheTalkAndRollInFourUpdatesWritesNothingAndMatchesItsRecording) {
    ASSERT_TRUE(game.ready()) << game.error();
    HeadlessProgram program(game.root());
    registerShortFinalArea();
    framesSeen.clear();
    const PlayCase c{"ShortFinalArea", kEndingType, true, false, 1700016010};
    RoundTripOptions o;
    o.record.input = [](int) { return Rows{RowSkip, RowShot}; };
    std::vector<int> recorded;
    bool talked = false, rolled = false;
    o.record.eachFrame = [&](int) {
        talked = talked || (talkManager.talking && talkManager.endingMode);
        rolled = rolled || effectsOf("STAFFROLL") > 0;
    };
    int fadeAtCut = -1;
    o.afterRecording = [&](const PlayRun& r) {
        recorded = framesSeen;
        framesSeen.clear();
        EXPECT_EQ(r.end, PlayEnd::Clear);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        EXPECT_EQ(saveDataManager.readInt(kFlags, scoreSlot(kEndingType, false)), 1);
        EXPECT_EQ(saveDataManager.readInt(kMusic, 25), 1);  // the ending theme
        EXPECT_EQ(saveDataManager.readInt(kMusic, 26), 1);  // the staff roll's
        fadeAtCut = stageManager.waveCounter;
    };
    const RoundTrip trip = runRoundTrip(program, c, o);
    EXPECT_TRUE(trip.ok()) << trip.summary();
    EXPECT_TRUE(talked);
    EXPECT_TRUE(rolled);
    EXPECT_EQ(fadeAtCut, stage::kEndingFadeFrames);
    ASSERT_TRUE(trip.playback);
    EXPECT_EQ(trip.playback->end, PlayEnd::Clear);
    EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));

    // The recording held 3402 (the talk) and 3404 (the roll) for many updates; the playback ran each of
    // 3400 .. 3405 for the fade's 120 and one update each.
    EXPECT_GT(count(recorded, 3402), 1);
    EXPECT_GT(count(recorded, 3404), 375);
    EXPECT_EQ(count(framesSeen, 3400), stage::kEndingFadeFrames);
    for (int f = 3401; f <= 3405; ++f) EXPECT_EQ(count(framesSeen, f), 1) << f;

    // The cut: both plays reach it on the same update; after it the playback made the four updates 3401 to
    // 3404 (its hashes stop at 3405, where the play is handed over).
    const int cut = trip.recording.updatesBeforeCut;
    ASSERT_GE(cut, 0);
    EXPECT_EQ(trip.playback->updatesBeforeCut, cut);
    EXPECT_EQ(trip.playback->updates, cut + 1 + 4);
    EXPECT_GT(trip.recording.updates, cut + 1 + 375);
    EXPECT_TRUE(trip.savesUntouched);
}

TEST(EndingCompare, PlaysWithAnEndingDifferOnlyBeforeTheCutOrInTheirEnd) {
    auto hashOf = [](std::uint64_t v) {
        PlayStateHash h;
        h.parts.fill(v);
        return h;
    };
    const std::vector<PlayStateHash> recorded = {hashOf(1), hashOf(2), hashOf(3), hashOf(4), hashOf(5)};
    // The playback after the cut (2) skipped the updates 3 and 4 of the recording's talk.
    std::vector<PlayStateHash> played = {hashOf(1), hashOf(2), hashOf(9), hashOf(5)};
    EXPECT_FALSE(compareWithEnding(recorded, 2, played, 2));
    // Without the cut these are a desync.
    EXPECT_TRUE(firstDesync(recorded, played));

    // The ending's own parts may differ at the end; the others may not.
    played.back().parts[static_cast<int>(PlayPart::Talk)] = 77;
    played.back().parts[static_cast<int>(PlayPart::Effects)] = 77;
    played.back().parts[static_cast<int>(PlayPart::Replay)] = 77;
    EXPECT_FALSE(compareWithEnding(recorded, 2, played, 2));
    played.back().parts[static_cast<int>(PlayPart::Status)] = 77;
    const auto end = compareWithEnding(recorded, 2, played, 2);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->atEnd);
    EXPECT_EQ(end->part, static_cast<int>(PlayPart::Status));

    // Before the cut every update counts, and both plays must reach the cut on the same update.
    played = {hashOf(1), hashOf(8), hashOf(9), hashOf(5)};
    const auto early = compareWithEnding(recorded, 2, played, 2);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->update, 1);
    EXPECT_TRUE(compareWithEnding(recorded, 2, {hashOf(1), hashOf(2), hashOf(3), hashOf(5)}, 3));
    EXPECT_TRUE(compareWithEnding(recorded, 2, {hashOf(1), hashOf(2), hashOf(3)}, -1));
}

TEST(EndingCompare, TraceKeepsTheCut) {
    const std::string path = ::testing::TempDir() + "ending.trace";
    const std::vector<PlayStateHash> hashes(3);
    ASSERT_TRUE(writePlayTrace(path, hashes, kPlayHashVersion, 2));
    PlayTrace read;
    std::string why;
    ASSERT_TRUE(readPlayTrace(path, read, why)) << why;
    EXPECT_EQ(read.hashes.size(), 3u);
    EXPECT_EQ(read.updatesBeforeCut, 2);
    ASSERT_TRUE(writePlayTrace(path, hashes));
    ASSERT_TRUE(readPlayTrace(path, read, why)) << why;
    EXPECT_EQ(read.hashes.size(), 3u);
    EXPECT_EQ(read.updatesBeforeCut, -1);
}

// ---------------------------------------------------------------------------------------------------------
// The ending frames one by one.

class EndingFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        registerShortFinalArea();
        ASSERT_TRUE(h.startPlay({.stageType = kEndingType, .teamB = true}));
        framesSeen.clear();
    }
    void TearDown() override { clearStageRoles(); }
    PlayHarness h;
};

TEST_F(EndingFrames, FadeHoldsThreeThousandFourHundredFor120FramesThenFadesTheEndingIn) {
    // The jump to 3400 runs its first fade frame at once.
    h.runUntil([] { return stageManager.stageFrame == 3400; }, 100);
    ASSERT_EQ(stageManager.stageFrame, 3400);
    h.frames(118);
    EXPECT_EQ(stageManager.stageFrame, 3400);
    EXPECT_EQ(effectsOf("FADEIN"), 0);
    h.frame();
    EXPECT_EQ(stageManager.stageFrame, 3401);
    EXPECT_EQ(stageManager.waveCounter, 120);  // left at the fade's length
    EXPECT_EQ(effectsOf("FADEIN"), 1);
    h.frame();  // 3401: the ending talk, with its pictures
    EXPECT_TRUE(talkManager.talking);
    EXPECT_TRUE(talkManager.endingMode);
    EXPECT_EQ(stageManager.stageFrame, 3402);
}

TEST_F(EndingFrames, MusicFadeOfTheCutLeavesNoStaleFadeForTheEndingTheme) {
    soundManager.bgmVolume = 200.0;
    h.runUntil([] { return stageManager.stageFrame == 3401; }, 400);
    // 120 fade steps leave the fade one step short of its end: the ending theme must still start whole.
    h.runUntil([] { return talkManager.talkStep > 0; }, 10);
    EXPECT_EQ(soundManager.fadeAmount, 0.0);
}

TEST_F(EndingFrames, RollHoldsThreeThousandFourHundredFourUntilItEnds) {
    h.runUntil([] { return stageManager.stageFrame == 3403; }, 5000, Rows{RowSkip});
    ASSERT_EQ(stageManager.stageFrame, 3403);
    h.frame();
    EXPECT_EQ(stageManager.work[0], 1.0);
    EXPECT_EQ(effectsOf("STAFFROLL"), 1);
    h.frames(50);
    EXPECT_EQ(stageManager.stageFrame, 3404);
    stageManager.work[0] = 0.0;  // as the roll does when it ends
    h.frames(2);
    EXPECT_FALSE(h.inGameplay());
    EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
}

TEST_F(EndingFrames, RollThatTheFullPoolRefusedDoesNotHoldThePlay) {
    h.runUntil([] { return stageManager.stageFrame == 3403; }, 5000, Rows{RowSkip});
    ASSERT_EQ(stageManager.stageFrame, 3403);
    while (effectManager.count() < kEffectPoolCap) effectManager.addEffect(0, 10, 0, 0, 0, "NOTHING", 0);
    h.frame();
    EXPECT_EQ(stageManager.work[0], 0.0);
    h.frames(2);
    EXPECT_FALSE(h.inGameplay());
}

// ---------------------------------------------------------------------------------------------------------
// The staff roll on its own.

class StaffRoll : public ::testing::Test {
  protected:
    void SetUp() override {
        registerShortFinalArea();
        ASSERT_TRUE(h.startPlay({.stageType = kEndingType, .teamB = true}));
        effectManager.clear();
        stageManager.work[0] = 1.0;
    }
    void TearDown() override { clearStageRoles(); }
    // The keyboard reaches the rows through their pad slots.
    void hold(int row, bool on) { inputManager.padHold[inputManager.rowSlot[row]] = on ? 1 : 0; }
    // One pass of the roll.
    void pass() {
        stage::staffRoll(roll);
        ++passes;
    }
    PlayHarness h;
    Effect roll;
    int passes = 0;
};

TEST_F(StaffRoll, CreditsComeAtTheirRollTimes) {
    std::vector<int> creditTimes;
    while (roll.work[0] < 2400) {
        const double t = roll.work[0];
        const int before = effectManager.count();
        pass();
        if (effectManager.count() > before) creditTimes.push_back(static_cast<int>(t));
    }
    EXPECT_EQ(creditTimes, (std::vector<int>{181, 601, 1021, 1441, 1861, 2281}));
    EXPECT_EQ(effectsOf("STAFFNAME"), 7);  // two at the third
    EXPECT_EQ(roll.work[1], 6.0);
    EXPECT_EQ(saveDataManager.readInt(kMusic, 26), 1);
}

TEST_F(StaffRoll, SkipRowRunsTheRollEightfoldTo3000In375Passes) {
    hold(RowSkip, true);
    while (roll.work[0] < stage::kStaffRollEndTime) pass();
    EXPECT_EQ(passes, 375);
    pass();
    EXPECT_EQ(roll.work[0], stage::kStaffRollEndTime);  // held there
}

TEST_F(StaffRoll, ConfirmCountsOnlyOnceTheThanksHaveFadedIn) {
    hold(RowSkip, true);
    while (roll.work[0] <= stage::kStaffClosingTime) pass();
    hold(RowShot, true);
    int fadeIn = 0;
    while (roll.work[3] == 0.0 && fadeIn < 1000) {
        pass();
        ++fadeIn;
    }
    // The thanks fade in over 120 passes, not sped up by the skip row; the pass after them takes the shot.
    EXPECT_EQ(fadeIn, 121);
    // Then 180 passes of fade-out, and the stage's hold is released.
    int out = 0;
    while (!roll.finished && out < 1000) {
        EXPECT_EQ(stageManager.work[0], 1.0);
        pass();
        ++out;
    }
    EXPECT_EQ(out, 179);  // the pass that confirmed made the first step
    EXPECT_EQ(stageManager.work[0], 0.0);
    EXPECT_EQ(effectsOf("FADEOUT"), 1);
}

TEST(StaffName, FadesInHoldsAndFadesOutOver360FramesDriftingInTwoSpells) {
    PlayHarness h;
    Effect e;
    e.x = 190;
    e.y = 240;
    std::vector<double> drift;
    while (!e.finished) {
        stage::staffName(e);
        drift.push_back(e.work[0]);
    }
    EXPECT_EQ(drift.size(), 360u);
    EXPECT_EQ(drift[59], 60.0);    // drifts while it fades in
    EXPECT_EQ(drift[119], 60.0);   // rests
    EXPECT_EQ(drift[179], 120.0);  // drifts again
    EXPECT_EQ(drift.back(), 120.0);
}

}  // namespace
