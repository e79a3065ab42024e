#pragma once
// The catalogue of every recorded spell card, as the practice menu and the results screen present it.
// Record k keeps its attempts at integer 2k and its captures at 2k + 1 of "SAVEDATA\Spells.svd" and
// "SAVEDATA\SpellsSP.svd"; the boss battles declare their cards under the same record indices.
#include <cstdint>
#include <span>
#include <string>

enum class CardLap : std::uint8_t { Lap1 = 1, Lap2 = 2, Overdrive = 3 };

struct SpellCardEntry {
    std::int8_t row;    // practice target row 0..13 (8 story areas, then the 6 boss-challenge targets)
    std::int8_t team;   // 0 team A, 1 team B, -1 both (boss-challenge targets)
    std::uint8_t slot;  // 1-based: "SPELLCARD 1" ...
    CardLap lap;
    std::int16_t number;  // display number, -1 for the "Nothing ..." placeholder
    std::int16_t record;  // record index, -1 for the placeholder
    const char* name;     // as the menu shows it (UTF-8)
};

inline constexpr int kSpellTargetRows = 14;
inline constexpr int kAssignedSpellRecords = 239;  // records 239..299 belong to no card
inline constexpr int kSpellRecordFileInts = 600;

// Every entry in menu order: targets in order, team A before team B, slots in order, LAP 1 before LAP 2.
std::span<const SpellCardEntry> spellCardTable();

// Stage type a practice target starts: 2r + 1 + team for the story rows, r + 9 for the boss challenge.
int practiceStageType(int row, int team);
// How many "SPELLCARD n" slots the menu shows for a target and team (0 for a row or team out of range).
int spellCardSlotCount(int row, int team);
// The 1-based slot that carries the overdrive card; FINAL BOSSCH has two (which = 0 or 1), others one.
int spellCardOverdriveSlot(int row, int team, int which = 0);
// The entry of a slot and lap, or nullptr when the slot has no such card. The two slots without a LAP 1
// card yield their "Nothing ..." placeholder (record -1).
const SpellCardEntry* findSpellCard(int row, int team, int slot, CardLap lap);
// The entry that owns a record, or nullptr for records outside 0..238.
const SpellCardEntry* spellCardByRecord(int record);
// First and last ordinary (non-overdrive) record of a target and team; {-1, -1} when out of range.
struct RecordBlock {
    int first;
    int last;
};
RecordBlock ordinaryRecordBlock(int row, int team);
// The name a boss battle declares for a record; differs from the menu's name for records 2 and 19.
const char* spellCardDeclaredName(int record);
// The name the results screen shows for a record.
const char* spellCardResultName(int record);
// "No." plus the number, right-aligned in four characters below 100 and written directly from 100 on.
std::string formatCardNumber(int number);
