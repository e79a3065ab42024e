// The play table: every stage type the game has, played by its team in both laps (a boss challenge by both
// teams taking turns over its sets). The round trip's cases,
// the whole-play tests with their pinned ends and the stage benchmarks all read it; a new stage type adds its
// rows here.
#pragma once

#include <cstdint>
#include <span>

#include "play/headless_program.h"
#include "play/rows.h"

// How a play of the table ends: its updates, score and the play-state hash after its last update, under the
// current hash version and under version 1 (the hash traces were first written with, kept so that they still
// check). A change to the engine that means to leave every play as it was (a faster pool, a cached lookup)
// must keep these; a change that means to change a play updates its row, in a commit that says why. All 0:
// not pinned yet.
// A play with an ending (the final areas) is played back without its talk and roll: its playback ends on
// updates and hashes of its own (the score is the recording's). All 0 for a play without an ending, whose
// playback ends where its recording does.
struct PlaybackEnd {
    int updates = 0;
    std::uint64_t finalHash = 0;    // under kPlayHashVersion
    std::uint64_t finalHashV1 = 0;  // under version 1
};
struct PinnedEnd {
    int updates = 0;
    std::uint64_t score = 0;
    std::uint64_t finalHash = 0;    // under kPlayHashVersion (core/playhash.h)
    std::uint64_t finalHashV1 = 0;  // under version 1 (0 for a play with an ending: see playback)
    PlaybackEnd playback{};
    bool hasEnding() const { return playback.updates != 0; }
    // What a playback of the play ends on.
    int playbackUpdates() const { return hasEnding() ? playback.updates : updates; }
    std::uint64_t playbackHash(int version) const {
        if (hasEnding()) return version == 1 ? playback.finalHashV1 : playback.finalHash;
        return version == 1 ? finalHashV1 : finalHash;
    }
};

// One row of the table: a stage type played by a team in a lap, from a fixed wall clock (the replay's seed),
// by the dodging pilot (play/pilot.h) or by a scripted one made tough (play/scripted_pilots.h).
struct PlayCase {
    const char* name = "";  // "Stage01Lap1"
    int stageType = 0;
    bool teamB = false;
    bool lap2 = false;
    std::int64_t wallClock = 0;
    Rows (*script)(int frame) = nullptr;  // the scripted pilot; null: the dodging pilot
    bool tough = false;                   // toughPilot() right after the play (and its playback) starts
    PinnedEnd pinned{};
    ChallengeSets sets{};  // a boss challenge's teams by set (the team flying first is set 1's)

    PlayChoice choice() const { return {stageType, teamB, lap2, wallClock, sets}; }
};

// Every row of the table, in stage-type order.
std::span<const PlayCase> playCases();
// The case of a stage type and lap, or null.
const PlayCase* findPlayCase(int stageType, bool lap2);
