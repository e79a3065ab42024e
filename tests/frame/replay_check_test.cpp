/*
 * Checks which replay bytes are accepted for playback and the exact reason given for a refusal.
 * Most tests build a file in memory from header() and little-endian triples of frame, row and
 * hold, then pass it through check(). The last two go through real files, where the path lookup
 * and the size limit come in. The byte positions in the reasons count from the start of the file,
 * so a change to the header's length moves them all.
 */
#include "frame/replay_check.h"

#include <unistd.h>

#include "core/stagetype.h"
#include "frame/program.h"
#include "frame_fixture.h"
#include "kit/data_limits.h"

namespace {

// A header as the game writes it: team, stage type, lap, level, seed, date, the ten sets and entry 20 left
// out.
std::string header(std::int32_t team, std::int32_t type, std::int32_t lap,
                   std::initializer_list<std::int32_t> sets) {
    // Ten values make 40 bytes, and the sets below fill another 40. Sets not given become 0, which
    // means no team.
    std::string h = le32({team, type, lap, 1, 1234567890, 26, 3, 7, 9, 5});
    std::string s = le32(sets);
    s.resize(40, '\0');
    return h + s;
}

// The sets of each boss challenge and the teams' quotas come from the stage types' descriptors, as the joined
// game binds them.
ReplayCheck check(const std::string& bytes) {
    // The hook is global and stays set after the call. Without it the quota cases would have no
    // descriptors to take their numbers from.
    programHooks.challengeSets = &challengeSetsOfType;
    return checkReplayBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// 80 bytes, the shortest file accepted. With entry 20 behind it the body starts at byte 84, so the
// second triple is at byte 96.
const std::string kStory = header(0, 3, 0, {});
const std::string kEntry20 = le32({0});

}  // namespace

TEST(ReplayCheck, EveryKindOfFileTheGameWritesPlays) {
    // In lastInputFrame and endFrame -1 means there is none, as 0 is a real frame.
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t lastInputFrame;
        bool endMarker;
        bool cutShort;
        std::int32_t endFrame = -1;
    };
    // Reading stops at the first -1 in a frame's place: the game over's later triple 7, 5, 0 has a
    // hold of 0, which would be refused if it were read. A triple cut short is dropped without
    // refusing the file, so lastInputFrame stays at the last whole one. In the boss challenge of
    // five sets the entries after the fifth are leftovers; counting them would give 4 and 3
    // instead of the quota of 3 and 2.
    const Case cases[] = {
        {"a play that recorded nothing, entry 20 never written", kStory, -1, false, false},
        {"the same with entry 20", kStory + kEntry20, -1, false, false},
        {"a cleared play", kStory + kEntry20 + le32({0, 4, 1, 0, 6, 1, 2, 0, 5, 2, 4, 1, 2, 8, 30}), 2, false,
         false},
        // After the game-over marker come the game-over menu's rows and a second marker; they are never
        // played.
        {"a game over", kStory + kEntry20 + le32({0, 4, 1, 5, 0, 3, -1, 6, 4, 1, 7, 5, 0, -1}), 5, true,
         false},
        {"a game over right away", kStory + kEntry20 + le32({-1}), -1, true, false},
        // The frame at which the play ended, as a pause row alone in its frame before the marker.
        {"a game over with its end frame", kStory + kEntry20 + le32({0, 4, 1, 5, 0, 3, 40, 7, 1, -1}), 40,
         true, false, 40},
        {"a held pause row is no end frame", kStory + kEntry20 + le32({0, 4, 1, 5, 0, 3, 5, 7, 2, -1}), 5,
         true, false},
        {"nor one beside other rows", kStory + kEntry20 + le32({0, 4, 1, 5, 0, 3, 5, 7, 1, -1}), 5, true,
         false},
        {"a body cut inside a triple", kStory + kEntry20 + le32({0, 4, 1, 1, 4}) + "\x02", 0, false, true},
        {"level, seed and date as they come",
         le32({1, 9, 1, -3, -1, 99, 13, 32, 25, 61}) + std::string(40, '\0'), -1, false, false},
        {"a boss challenge of five sets", header(1, 17, 1, {2, 1, 2, 1, 1, 0, 2, 1, 0, 0}), -1, false, false},
        {"the extra boss's ten sets", header(0, 22, 0, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}), -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayCheck r = check(c.bytes);
        EXPECT_TRUE(r.playable) << r.reason;
        EXPECT_TRUE(r.headerRead);
        EXPECT_EQ(r.lastInputFrame, c.lastInputFrame);
        EXPECT_EQ(r.endMarker, c.endMarker);
        EXPECT_EQ(r.cutShort, c.cutShort);
        EXPECT_EQ(r.endFrame, c.endFrame);
    }
    // Ten sets, five for each team, with set 1 fought by team B to agree with header team 1. The
    // last date and set entries are read to show that no field is shifted.
    const ReplayCheck r = check(header(1, 22, 1, {2, 2, 1, 1, 1, 2, 2, 2, 1, 1}));
    EXPECT_EQ(r.header.team, 1);
    EXPECT_EQ(r.header.stageType, 22);
    EXPECT_EQ(r.header.lap, 1);
    EXPECT_EQ(r.header.seed, 1234567890u);
    EXPECT_EQ(r.header.date[4], 5);
    EXPECT_EQ(r.header.sets[9], 1);
}

TEST(ReplayCheck, ValuesTheGameNeverWritesAreRefusedWithTheReason) {
    const std::string body = kStory + kEntry20;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The header counts teams from 0 and the sets from 1, so team B is 1 in one and 2 in the
    // other. Some cases break two rules, and the reason shows which is tested first: 1, 2, 0, 1, 1
    // also misses the quota, but the empty set is what gets reported. A position in a reason is
    // where the triple starts, not the faulty value within it.
    const Case cases[] = {
        {"short", kStory.substr(0, 40), "shorter than a replay header (40 bytes)"},
        {"team", header(2, 3, 0, {}), "team value 2 in the header (0 for team A or 1 for team B expected)"},
        {"stage type", header(0, 23, 0, {}), "stage type 23 in the header (1 to 22 expected)"},
        {"lap", header(0, 3, 2, {}), "lap value 2 in the header (0 for LAP 1 or 1 for LAP 2 expected)"},
        {"a boss-challenge set without a team", header(0, 17, 0, {1, 2, 0, 1, 1}),
         "boss-challenge set 3 has no team (team A or team B expected)"},
        {"the extra boss's last set", header(0, 22, 0, {1, 2, 1, 2, 1, 2, 1, 2, 1, 3}),
         "boss-challenge set 10 holds team value 3 (1 for team A or 2 for team B expected)"},
        // The team distribution starts a run only when each team has exactly its quota of sets.
        {"sets that break the team quota", header(0, 17, 0, {1, 1, 1, 1, 1}),
         "boss-challenge sets: 5 for team A and 0 for team B (3 and 2 expected)"},
        {"the quota of a target where team B takes three", header(1, 18, 1, {2, 2, 1, 1, 1}),
         "boss-challenge sets: 3 for team A and 2 for team B (2 and 3 expected)"},
        {"the extra boss's quota", header(0, 22, 0, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2}),
         "boss-challenge sets: 6 for team A and 4 for team B (5 and 5 expected)"},
        {"a header team that is not the first set's", header(1, 17, 0, {1, 1, 2, 1, 2}),
         "team B in the header, where boss-challenge set 1 is fought by team A (the run starts with set 1's "
         "team)"},
        {"nor the extra boss's", header(0, 22, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1}),
         "team A in the header, where boss-challenge set 1 is fought by team B (the run starts with set 1's "
         "team)"},
        {"a set no team menu gives", header(0, 3, 0, {0, 0, -1}),
         "boss-challenge set 3 holds team value -1 (0 for none, 1 for team A or 2 for team B expected)"},
        {"a row repeated", body + le32({0, 4, 1, 0, 4, 1}),
         "row 4 of frame 0 at byte 96 after row 4 (each row once, in order)"},
        {"rows out of order", body + le32({3, 5, 1, 3, 2, 1}),
         "row 2 of frame 3 at byte 96 after row 5 (each row once, in order)"},
        {"frames going back", body + le32({7, 0, 1, 6, 0, 2}), "frame 6 at byte 96 after frame 7"},
        {"a frame below 0", body + le32({-2, 4, 1}), "frame -2 at byte 84 (0 or more expected)"},
        {"a row past 8", body + le32({0, 9, 1}), "row 9 at byte 84 (0 to 8 expected)"},
        {"a marker inside a triple", body + le32({0, -1, 1}), "row -1 at byte 84 (0 to 8 expected)"},
        {"a hold of 0", body + le32({0, 4, 0}), "hold 0 at byte 84 (1 or more expected)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayCheck r = check(c.bytes);
        EXPECT_FALSE(r.playable);
        EXPECT_EQ(r.reason, c.reason);
    }
    // A refused header was still read (the replay list shows its date).
    EXPECT_TRUE(check(header(0, 3, 2, {})).headerRead);
    // One byte short of the 80 that a header needs, so there is no date to show.
    EXPECT_FALSE(check(kStory.substr(0, 79)).headerRead);
}

TEST(ReplayCheck, ABodyFedInPiecesGivesTheSameVerdict) {
    const std::string good = kStory + kEntry20 + le32({0, 4, 1, 1, 4, 2, 3, 0, 1, 3, 8, 9});
    const std::string bad = good + le32({3, 7, 1});  // row 7 after row 8 in frame 3
    for (const std::string& bytes : {good, bad}) {
        const ReplayCheck whole = check(bytes);
        // A checker carries its state from one feed to the next, so each body needs a new one.
        ReplayChecker pieces;
        for (char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            // Single bytes split each number and triple across calls, so the checker has to keep
            // the unfinished part until the rest comes.
            pieces.feed(&b, 1);
        }
        const ReplayCheck r = pieces.finish();
        EXPECT_EQ(r.playable, whole.playable);
        EXPECT_EQ(r.reason, whole.reason);
        EXPECT_EQ(r.lastInputFrame, whole.lastInputFrame);
    }
    // The loop proves only that both ways agree; these two lines fix what the verdict is. The
    // faulty triple follows four whole ones: 84 + 4 * 12 = 132.
    EXPECT_TRUE(check(good).playable);
    EXPECT_EQ(check(bad).reason, "row 7 of frame 3 at byte 132 after row 8 (each row once, in order)");
}

class ReplayCheckFile : public FrameTest {};

TEST_F(ReplayCheckFile, ReadsTheFileByItsGamePath) {
    // Read as a frame, four of the trailing bytes would give -286331154 and refuse the file.
    game.writeFile("Replay/Replay4.rpy",
                   kStory + kEntry20 + le32({0, 4, 1, -1}) + std::string(100000, '\xEE'));
    // The path differs from the written name in case, in its separators and in the leading dot,
    // and must still find the file.
    const ReplayCheck r = checkReplayFile(".\\replay\\REPLAY4.rpy");
    EXPECT_TRUE(r.playable) << r.reason;  // what follows the marker is never read
    EXPECT_TRUE(r.endMarker);
    EXPECT_EQ(checkReplayFile("Replay\\Replay5.rpy").reason, "cannot be opened");
}

// A file larger than any replay the game writes is refused by its size, whatever its head holds; one at the
// limit is read as ever (a hole after a whole replay here).
TEST_F(ReplayCheckFile, RefusesAFileLargerThanAnyReplayTheGameWrites) {
    game.writeFile("Replay/Replay4.rpy", kStory + kEntry20 + le32({0, 4, 1, -1}));
    const std::string path = game.path("Replay/Replay4.rpy");
    // Lengthening a file this way fills it with zeros, so no 256 MiB have to be written. Read as
    // triples those zeros would have a hold of 0 and be refused, so the marker before them is
    // needed.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kReplaySizeLimit)), 0);
    const ReplayCheck atLimit = checkReplayFile("Replay\\Replay4.rpy");
    EXPECT_TRUE(atLimit.playable) << atLimit.reason;
    EXPECT_TRUE(atLimit.endMarker);
    EXPECT_FALSE(replayFileTooLarge("Replay\\Replay4.rpy"));
    // One byte more is enough. The header is intact but stays unread, because the size is judged
    // first.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kReplaySizeLimit + 1)), 0);
    const ReplayCheck past = checkReplayFile("Replay\\Replay4.rpy");
    EXPECT_FALSE(past.playable);
    EXPECT_FALSE(past.headerRead);
    EXPECT_EQ(past.reason, "too large to be a replay the game wrote (268435457 bytes, 268435456 at most)");
    EXPECT_TRUE(replayFileTooLarge("Replay\\Replay4.rpy"));
}
