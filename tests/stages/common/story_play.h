#pragma once
// A whole story play of one stage type in one lap, as the program plays it: the pilot at the keys on the
// stand-in data, from frame 0 to the clear; its replay saved and played back by the game, fast-forwarded in
// stretches (play/round_trip.h). Every stage type's play test runs it and adds what it watches of its own
// stage; the checks every clear shares are made here:
//  - the recording reaches the clear and asks whether to save its replay; the clear wrote the lap's cleared
//    flag (and not the other lap's), the hi-score (the folder's first play) and the play time, saved by the
//    script before the update counts its own last frame;
//  - the playback matches the recording update for update, reaches the clear with the same score and final
//    hash, writes no save file and goes back to the replay list;
//  - the recording ends on the update count, score and hash pinned in its case's row (play/play_cases.h);
//  - the shipped replay tool, in a process of its own, plays the saved replay to the clear against the
//    recording's trace: the same hash every update, the same score.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/status.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

class StoryPlayTest : public ::testing::TestWithParam<bool> {
  protected:
    bool lap2() const { return GetParam(); }

    // `watch` runs before every program frame of the recording; `afterClear` right after the recording, where
    // the clear's save files can be read. Returns the round trip.
    RoundTrip playStage(int stageType, const std::function<void(int frame)>& watch = {},
                        const std::function<void()>& afterClear = {}) {
        RoundTrip trip;
        if (!game.ready()) {
            ADD_FAILURE() << game.error();
            return trip;
        }
        const PlayCase* c = findPlayCase(stageType, lap2());
        if (!c) {
            ADD_FAILURE() << "no play case of stage type " << stageType;
            return trip;
        }
        HeadlessProgram program(game.root());
        RoundTripOptions o;
        o.record.eachFrame = watch;
        o.afterRecording = [&](const PlayRun& recording) {
            if (recording.end != PlayEnd::Clear) return;
            EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
            const int slot = savefile::scoreSlot(stageType, lap2());
            EXPECT_EQ(saveDataManager.readInt(savefile::kFlags, slot), 1);
            EXPECT_EQ(saveDataManager.readInt(savefile::kFlags, savefile::scoreSlot(stageType, !lap2())), 0);
            EXPECT_EQ(saveDataManager.readInt64(savefile::kScore, slot), statusManager.score);
            EXPECT_EQ(saveDataManager.readInt(savefile::kSystem, 1), statusManager.playFrames - 1);
            if (afterClear) afterClear();
        };
        trip = runRoundTrip(program, *c, o);
        EXPECT_TRUE(trip.ok()) << trip.summary();
        EXPECT_GT(trip.recording.score, 0u);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        const PinnedEnd& pin = c->pinned;
        const std::string actual = ".pinned = {" + std::to_string(trip.recording.updates) + ", " +
                                   std::to_string(trip.recording.score) + "u, 0x" +
                                   hex64(trip.recording.finalHash.combined()) + "u}";
        if (pin.updates == 0) {
            ADD_FAILURE() << "no pinned end for " << c->name << "; it ends on " << actual;
        } else {
            EXPECT_EQ(pin.updates, trip.recording.updates) << actual;
            EXPECT_EQ(pin.score, trip.recording.score) << actual;
            EXPECT_EQ(pin.finalHash, trip.recording.finalHash.combined()) << actual;
        }

        const std::string trace = game.path("recording.trace");
        EXPECT_TRUE(
            writePlayTrace(trace, trip.recording.hashes, kPlayHashVersion, trip.recording.updatesBeforeCut));
        const ReplayToolRun tool = runReplayTool(std::string(c->tough ? "--tough-pilot " : "") + "--check '" +
                                                 trace + "' '" + game.path("Replay/Replay1.rpy") + "'");
        EXPECT_EQ(tool.exitCode, 0) << tool.out;
        EXPECT_EQ(tool.field("end"), "clear") << tool.out;
        EXPECT_EQ(tool.field("score"), std::to_string(trip.recording.score)) << tool.out;
        // A play with an ending ends on a hash of its own in playback (no talk, no roll).
        if (trip.recording.updatesBeforeCut < 0) {
            EXPECT_EQ(tool.field("hash"), hex64(trip.recording.finalHash.combined())) << tool.out;
        }
        return trip;
    }

    StandInFolder game;
};

// The test name of a lap parameter.
inline std::string lapName(const ::testing::TestParamInfo<bool>& i) {
    return i.param ? "Lap2" : "Lap1";
}
