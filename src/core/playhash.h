// The play-state hash: one 64-bit value per part of the play, so that a recording and its playback, compared
// after every update, name the first frame AND the part whose state went apart.
//
// It reads plain values only: numbers bit for bit, texts by their characters, never a pointer or an address,
// so one play hashes the same in one process or two. Kit handles count by their kind, not their serial (the
// serials depend on what the process loaded before the play). Values a play reads from the save files or the
// wall clock (hi-score, total play time, spell-card attempts, the time a card took) are left out: a recording
// changes them, and its playback must still match it.
#pragma once

#include <array>
#include <cstdint>

enum class PlayPart : int {
    Player,       // ship, team, counters, bomb
    PlayerShots,  // the player's shots
    Boss,         // the boss record with its work values
    Bullets,      // enemy bullets with their kind, work and parameters
    Lasers,       // lasers with their segments
    Items,
    Enemies,  // small enemies
    Effects,  // the effect pool (keys by their text)
    Status,   // score, lives, bombs, graze, point value, connect chain, sets
    Stage,    // the stage record: type, frame, timeline scratch, lap
    Talk,
    Pause,
    Random,  // the generator's seed, position and draw count
    Replay,  // the replay frame
};
inline constexpr int kPlayPartCount = 14;

// "player", "bullets", ... (the parts' names in reports).
const char* playPartName(PlayPart part);

struct PlayStateHash {
    std::array<std::uint64_t, kPlayPartCount> parts{};

    std::uint64_t part(PlayPart p) const { return parts[static_cast<std::size_t>(p)]; }
    // All parts in one value.
    std::uint64_t combined() const;
    // The first part (in PlayPart order) that differs from `other`, or -1 when none does.
    int firstDifference(const PlayStateHash& other) const;
    bool operator==(const PlayStateHash& other) const = default;
};

// The hash function's version. A stored trace names the version it was written with, and a check of it hashes
// the same way. All three read the same play state, to other values: 1 mixes one word a field at a time in
// one chain; 2 deals the same words to four lanes in turn and mixes them abreast; 3 packs a record's integers
// two to a word and its flags into one, and mixes two words to a multiply in four lanes.
inline constexpr int kPlayHashVersion = 3;
bool knownHashVersion(int version);

// One value mixed into a running hash: a package's own state (PackageState::hash) folds its values in order,
// starting from 0.
std::uint64_t mixStateHash(std::uint64_t hash, std::uint64_t value);

// The hash of the play as it stands now.
PlayStateHash hashPlayState(int version = kPlayHashVersion);
