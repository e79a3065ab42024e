// Save files: flat little-endian arrays of fixed-width entries under "SAVEDATA\", no header, no checksum.
// Every access opens the file, transfers one entry (or one block) and closes it again; nothing is cached.
// An entry beyond the end of a file reads 0. A missing file is logged with the file it means
// ("R3 file not found: SAVEDATA\Flags.svd", "W3 file not found: SAVEDATA\Flags.svd", "R2 ..."/"W2 ..." for
// blocks) and reads give -1 (or -1.0); writes never create files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace savefile {
inline constexpr const char* kConfig = "SAVEDATA\\Config.svd";  // double[2]: music, sound-effect volume
inline constexpr const char* kPadConfig =
    "SAVEDATA\\PadConfig.svd";                                  // int32[6]: dead zone, pad bits of rows 4..8
inline constexpr const char* kScore = "SAVEDATA\\Score.svd";    // int64[50] by the slot rule
inline constexpr const char* kFlags = "SAVEDATA\\Flags.svd";    // int32 by the slot rule (1 = cleared)
inline constexpr const char* kSystem = "SAVEDATA\\System.svd";  // int32[2]: plays started, frames played
inline constexpr const char* kSpells =
    "SAVEDATA\\Spells.svd";  // int32[600]: card k: [2k] tries, [2k+1] captures
inline constexpr const char* kSpellsPractice = "SAVEDATA\\SpellsSP.svd";
inline constexpr const char* kMusic = "SAVEDATA\\Music.svd";  // int32[40]: [k] = 1 once track k+1 is unlocked
inline constexpr const char* kBcSet = "SAVEDATA\\BCSet.svd";  // 12 records of int32[10]
inline constexpr const char* kReplay = "SAVEDATA\\Replay.svd";  // the play being recorded
inline constexpr const char* kFolder = "SAVEDATA";
inline constexpr const char* kReplayFolder = "Replay";

// What the game reads of each save file it keeps: the bytes of its layout, from the start. Nothing past
// them is ever read (Flags.svd takes the 50 slots of the slot rule, as Score.svd does).
struct Layout {
    const char* path;
    std::size_t bytes;
};
inline constexpr Layout kLayouts[] = {
    {kConfig, 2 * 8},   {kPadConfig, 6 * 4},        {kScore, 50 * 8}, {kFlags, 50 * 4},      {kSystem, 2 * 4},
    {kSpells, 600 * 4}, {kSpellsPractice, 600 * 4}, {kMusic, 40 * 4}, {kBcSet, 12 * 10 * 4},
};

inline constexpr double kDefaultVolume = 153.0;
inline constexpr int kPadDefaults[6] = {600, 5, 4, 11, 7, 13};
inline constexpr int kPadBits = 16;        // pad bits 0..15 have hold counts
inline constexpr int kFirstPadButton = 4;  // bits 0..3 are the directions

// PadConfig.svd as boot reads it. Entries past the end of a short file take their defaults (zeros would put
// every button row on pad bit 0); the dead zone is held to 0..1000. The option screen gives the five button
// rows distinct buttons of pad bits 4 to 15, so a row it could not have written takes its default button: a
// row on a direction bit (0..3) or outside 0..15, and rows that share a button (until none do). A damaged
// file never leaves a row without its button, nor one button doing the work of two rows.
struct PadSettings {
    int deadZone = kPadDefaults[0];
    int slots[5] = {kPadDefaults[1], kPadDefaults[2], kPadDefaults[3], kPadDefaults[4], kPadDefaults[5]};
};
PadSettings decodePadConfig(const unsigned char* bytes, std::size_t size);

// Config.svd as boot reads it: a volume missing from a short file, or not a number, is the default 153; one
// outside 0..255 is held to the nearest bound.
struct VolumeSettings {
    double music = kDefaultVolume;
    double se = kDefaultVolume;
};
VolumeSettings decodeVolumes(const unsigned char* bytes, std::size_t size);

// A team of BCSet.svd (1 team A, 2 team B, 0 unassigned); a stored value outside 0..2 reads as unassigned.
constexpr std::int32_t storedTeam(std::int32_t v) {
    return v >= 0 && v <= 2 ? v : 0;
}

// Counters kept in save files (plays started, frames played, card attempts and captures) count up from 0 and
// stop at their largest value: a counter read back at its limit never wraps to a negative count.
constexpr std::int32_t countUp(std::int32_t v) {
    return v < std::numeric_limits<std::int32_t>::max() ? v + 1 : v;
}

// Slot of Score.svd and Flags.svd for a stage type (1..22) and lap: story 1..16 lap 1 -> t-1, lap 2 -> t+17;
// boss challenge 17..22 lap 1 -> t+17, lap 2 -> t+23. Slots 16, 17 and 46..49 are never used.
constexpr int scoreSlot(int stageType, bool lap2) {
    if (stageType <= 16) return lap2 ? stageType + 17 : stageType - 1;
    return lap2 ? stageType + 23 : stageType + 17;
}

// First and last spell-card number k of a stage type's boss battles (both laps); the practice-only overdrive
// card of stage types 1..16 is 145 + t. Returns {-1, -1} outside 1..22.
struct CardRange {
    int first;
    int last;
};
constexpr CardRange kCardRanges[23] = {
    {-1, -1},   {0, 4},     {5, 9},     {10, 15},   {16, 21},   {22, 27},   {28, 35},   {36, 43},
    {44, 51},   {52, 61},   {62, 69},   {70, 81},   {82, 89},   {90, 97},   {98, 109},  {110, 127},
    {128, 145}, {162, 172}, {173, 183}, {184, 194}, {195, 205}, {206, 216}, {217, 238},
};
constexpr CardRange cardRange(int stageType) {
    return (stageType >= 1 && stageType <= 22) ? kCardRanges[stageType] : CardRange{-1, -1};
}
constexpr int overdriveCard(int stageType) {
    return 145 + stageType;
}

// Byte offset of the BCSet.svd record of boss-challenge target i (0..5 = stage types 17..22) and lap l (0,
// 1).
constexpr long bcSetOffset(int target, int lap) {
    return 40L * (target + 6 * lap);
}
}  // namespace savefile

class SaveDataManager {
  public:
    // int32 entry at byte 4 * index. Missing file: "R3 file not found: <path>", -1. Past the end: 0.
    int readInt(const char* path, int index);
    // Writes the int32 at byte 4 * index of an existing file (extending it with zeros when needed).
    // Missing file: "W3 file not found: <path>", -1 and nothing written. Returns 0 on success.
    int writeInt(const char* path, int index, int value);

    // A counter entry (plays started, frames played, card attempts and captures). The game never stores a
    // negative count, so a stored negative value (a damaged file) reads as 0; a missing file reads -1 as
    // readInt.
    int readCounter(const char* path, int index);

    // The ten teams of BCSet.svd's record of boss-challenge target (0..5) and lap (0, 1) into sets, each
    // through storedTeam. Entries the file does not hold are left as they are. Returns the entries read, or
    // -1 with "R2 file not found: SAVEDATA\BCSet.svd" when the file cannot be opened.
    int readBcSetRecord(int target, int lap, std::int32_t (&sets)[10]);

    // 8-byte entries at byte 8 * slot: Score.svd (unsigned 64-bit scores) and Config.svd (double volumes).
    // Missing file: "R3 file not found: <path>" and -1 (the score is then 0xFFFFFFFFFFFFFFFF) or -1.0.
    std::uint64_t readInt64(const char* path, int slot);
    int writeInt64(const char* path, int slot, std::uint64_t value);
    double readDouble(const char* path, int slot);
    int writeDouble(const char* path, int slot, double value);

    // Blocks of count int32 at byteOffset (the replay header's set array, BCSet.svd records, Music.svd at
    // once). Missing file: "R2 file not found: <path>" / "W2 file not found: <path>", -1, and out is left
    // unchanged.
    // Entries past the end of the file read 0.
    int readBlock(const char* path, long byteOffset, std::int32_t* out, int count);
    int writeBlock(const char* path, long byteOffset, const std::int32_t* values, int count);

    // Creates the file empty when there is none; true when it was created. A file that is there but cannot be
    // read (its permissions) is kept: emptying it would lose the player's records.
    bool createIfMissing(const char* path);
    // True when a file is there, readable or not.
    bool exists(const char* path);
};

extern SaveDataManager saveDataManager;
