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
// current hash version and under each earlier one (kept so that traces written with them still check). A
// change to the engine that means to leave every play as it was (a faster pool, a cached lookup) must keep
// these; a change that means to change a play updates its row, in a commit that says why. All 0: not pinned
// yet.
struct PinnedEnd {
    int updates = 0;
    std::uint64_t score = 0;
    std::uint64_t finalHash = 0;    // under kPlayHashVersion (core/playhash.h), 3
    std::uint64_t finalHashV2 = 0;  // under version 2
    std::uint64_t finalHashV1 = 0;  // under version 1

    // The pinned hash under a version, 1 to kPlayHashVersion.
    static_assert(kPlayHashVersion == 3, "a new hash version is pinned beside the ones before it");
    std::uint64_t hash(int version) const {
        return version == 1 ? finalHashV1 : version == 2 ? finalHashV2 : finalHash;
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
