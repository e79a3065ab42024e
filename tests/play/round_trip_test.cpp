// The play table behind every stage type's whole-play test, the replay tool's benchmark and the stage
// benchmarks: each story stage type the game has is in it, in both laps, with the team that plays it, and
// each of its plays plays back to its clear.
#include "play/round_trip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/playhash.h"
#include "core/stagetype.h"
#include "frame/replay_files.h"
#include "play/game.h"
#include "play/headless_program.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

TEST(PlayTable, HoldsEveryStageTypeTheGameHasInBothLapsWithItsTeams) {
    joinGame();
    int types = 0;
    for (int t = 1; t <= kStageTypeCount; ++t) {
        const StageRoles* roles = stageRoles(t);
        const StageTraits& traits = stageTypeDesc(t).traits;
        if (!roles || !roles->stageScript || traits.mode == StageMode::None) continue;
        ++types;
        for (bool lap2 : {false, true}) {
            SCOPED_TRACE(std::to_string(t) + (lap2 ? " lap 2" : " lap 1"));
            const PlayCase* c = findPlayCase(t, lap2);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tough, c->script != nullptr);
            if (traits.isStory()) {
                EXPECT_EQ(c->teamB, t % 2 == 0);  // 2 x area - 1 for team A, 2 x area for team B
                continue;
            }
            // A boss challenge: a team for every set it is fought in, none past them; the first set's flies
            // first.
            for (int k = 0; k < 10; ++k) {
                const int team = c->sets[static_cast<std::size_t>(k)];
                if (k < traits.challengeSets)
                    EXPECT_TRUE(team == 1 || team == 2) << k;
                else
                    EXPECT_EQ(team, 0) << k;
            }
            EXPECT_EQ(c->teamB, c->sets[0] == 2);
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(2 * types), playCases().size());
}

// Every case of the table, recorded by its pilot and played back as the replay tool plays it (the ship made
// tough as the recording had it, the play state hashed only at the end): the playback reaches the clear with
// the recording's updates and score, and ends on the pinned hash under every hash version, with no second
// run. A play with an ending (the final areas) plays back without its talk and roll, so its playback ends
// sooner on a state of its own: it matches the recording up to the cut and in its score, and the pinned end,
// the recording's, is the end of a recording hashed only at its end under each version.
class PlayTableCase : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PlayTableCase, PlaysBackToItsClearOnThePinnedHashTakenOnlyAtTheEnd) {
    const PlayCase& c = playCases()[GetParam()];
    const PinnedEnd* pin = &c.pinned;
    ASSERT_NE(pin->updates, 0) << c.name << " is not pinned yet";
    StandInFolder game;
    ASSERT_TRUE(game.ready()) << game.error();
    HeadlessProgram program(game.root());
    ASSERT_TRUE(program.started());
    RecordOptions record;
    record.hashing = HeadlessProgram::Hashing::Off;
    const PlayRun recording = recordPlay(program, c, record);
    ASSERT_EQ(recording.end, PlayEnd::Clear);
    ASSERT_TRUE(copyReplayToSlot(1));
    const bool ending = recording.updatesBeforeCut >= 0;
    EXPECT_EQ(recording.updates, pin->updates);
    for (int version = kPlayHashVersion; version >= 1; --version) {
        SCOPED_TRACE("hash version " + std::to_string(version));
        PlaybackOptions o;
        o.hashing = HeadlessProgram::Hashing::Last;
        o.hashVersion = version;
        o.tough = c.tough;
        const std::optional<PlayRun> played = playBack(program, replaySlotPath(1), o);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->end, PlayEnd::Clear);
        EXPECT_FALSE(played->playedTwice);
        EXPECT_EQ(played->score, recording.score);
        EXPECT_EQ(played->score, pin->score);
        if (ending) {
            EXPECT_EQ(played->updatesBeforeCut, recording.updatesBeforeCut);
            continue;
        }
        EXPECT_EQ(played->updates, recording.updates);
        EXPECT_EQ(played->finalHash.combined(), pin->hash(version))
            << c.name << " ends on 0x" << hex64(played->finalHash.combined());
    }
    if (!ending) return;
    // The pinned end of a play with an ending: its recording's, each from a folder and a program of its own
    // as the pin was taken.
    for (int version = kPlayHashVersion; version >= 1; --version) {
        SCOPED_TRACE("recording, hash version " + std::to_string(version));
        StandInFolder fresh;
        ASSERT_TRUE(fresh.ready()) << fresh.error();
        HeadlessProgram freshProgram(fresh.root());
        ASSERT_TRUE(freshProgram.started());
        RecordOptions hashed;
        hashed.hashing = HeadlessProgram::Hashing::Last;
        hashed.hashVersion = version;
        const PlayRun again = recordPlay(freshProgram, c, hashed);
        EXPECT_EQ(again.updates, pin->updates);
        EXPECT_EQ(again.finalHash.combined(), pin->hash(version))
            << c.name << " ends on 0x" << hex64(again.finalHash.combined());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCase, PlayTableCase, ::testing::Range<std::size_t>(0, playCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return std::string(playCases()[i.param].name);
                         });

}  // namespace
