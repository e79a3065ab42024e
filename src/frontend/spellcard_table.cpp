/*
 * Answers questions about practice targets and spell cards from constant tables compiled into the
 * program. Functions that take a row and team pass them through validTarget before indexing
 * anything, and give -1, 0 or nullptr for a bad pair. Card lookups scan kCards from the front and
 * return the first match, as a pointer into static storage that callers neither free nor outlive.
 * The name functions build on the lookup by record.
 */
#include "frontend/spellcard_table.h"

#include <array>
#include <cstdio>

namespace {

constexpr SpellCardEntry kCards[] = {
#include "frontend/spellcard_rows.inc"
};

// Slot counts of story rows 0..7 per team; boss-challenge rows 8..12 have 5 and row 13 has 10.
constexpr std::array<std::array<int, 2>, 8> kStorySlots{
    {{3, 3}, {3, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {4, 6}, {9, 9}}};
// Slots here are 1-based, like SpellCardEntry::slot: row 4 of team A has 5 slots and its overdrive
// card in slot 4.
constexpr std::array<std::array<int, 2>, 8> kStoryOverdriveSlot{
    {{2, 2}, {3, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 2}, {2, 5}, {9, 9}}};
constexpr std::array<int, 5> kBossOverdriveSlot{3, 5, 5, 3, 4};

bool validTarget(int row, int team) {
    return row >= 0 && row < kSpellTargetRows && (team == 0 || team == 1);
}

// An entry with team -1 belongs to both teams, so boss-challenge rows match whichever team is
// asked for.
bool entryMatches(const SpellCardEntry& e, int row, int team) {
    return e.row == row && (e.team == -1 || e.team == team);
}

}  // namespace

std::span<const SpellCardEntry> spellCardTable() {
    return kCards;
}

int practiceStageType(int row, int team) {
    if (!validTarget(row, team)) return -1;
    // The two ranges join without a gap: row 7 of team B gives 16 and row 8 gives 17.
    return row < 8 ? 2 * row + 1 + team : row + 9;
}

int spellCardSlotCount(int row, int team) {
    if (!validTarget(row, team)) return 0;
    if (row < 8) return kStorySlots[row][team];
    return row == 13 ? 10 : 5;
}

int spellCardOverdriveSlot(int row, int team, int which) {
    if (!validTarget(row, team)) return -1;
    // Row 13 must be settled here, because 13 - 8 = 5 would index past the five entries of
    // kBossOverdriveSlot.
    if (row == 13) return which == 0 ? 1 : (which == 1 ? 7 : -1);
    if (which != 0) return -1;
    return row < 8 ? kStoryOverdriveSlot[row][team] : kBossOverdriveSlot[row - 8];
}

const SpellCardEntry* findSpellCard(int row, int team, int slot, CardLap lap) {
    if (!validTarget(row, team)) return nullptr;
    for (const SpellCardEntry& e : kCards) {
        if (entryMatches(e, row, team) && e.slot == slot && e.lap == lap) return &e;
    }
    return nullptr;
}

const SpellCardEntry* spellCardByRecord(int record) {
    // Rejecting negatives keeps -1 from matching a "Nothing ..." placeholder, whose record is -1
    // too.
    if (record < 0 || record >= kAssignedSpellRecords) return nullptr;
    for (const SpellCardEntry& e : kCards) {
        if (e.record == record) return &e;
    }
    return nullptr;
}

RecordBlock ordinaryRecordBlock(int row, int team) {
    RecordBlock block{-1, -1};
    if (!validTarget(row, team)) return block;
    for (const SpellCardEntry& e : kCards) {
        if (!entryMatches(e, row, team) || e.lap == CardLap::Overdrive || e.record < 0) continue;
        // A negative first means no record taken yet; without that test, -1 would stay the
        // minimum.
        if (block.first < 0 || e.record < block.first) block.first = e.record;
        if (e.record > block.last) block.last = e.record;
    }
    return block;
}

const char* spellCardDeclaredName(int record) {
    if (record == 2) return "落星「異郷土蛍」";
    if (record == 19) return "注視「刺繍の中にSollenmere在り」";
    const SpellCardEntry* e = spellCardByRecord(record);
    return e ? e->name : "";
}

const char* spellCardResultName(int record) {
    // The results screen keeps the battle's name for record 2 but the menu's for record 19.
    if (record == 2) return "落星「異郷土蛍」";
    const SpellCardEntry* e = spellCardByRecord(record);
    return e ? e->name : "";
}

std::string formatCardNumber(int number) {
    char buf[32];
    if (number < 100)
        std::snprintf(buf, sizeof buf, "No.%4d", number);
    else
        std::snprintf(buf, sizeof buf, "No.%d", number);
    return buf;
}
