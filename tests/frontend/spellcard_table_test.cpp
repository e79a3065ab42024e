/*
 * Checks the spell card table from two sides. The first two tests walk every row of
 * spellCardTable() and tally records and display numbers; the later ones go through the lookups
 * and compare them with literal values. Slot counts are checked against the rows themselves, so a
 * changed row must keep both views in step. Records run from 0 without gaps, while display numbers
 * start at 1 and skip some values.
 */
#include "frontend/spellcard_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

TEST(SpellCardTable, EveryAssignedRecordAppearsExactlyOnce) {
    std::vector<int> seen(kAssignedSpellRecords, 0);
    int rows = 0;
    for (const SpellCardEntry& e : spellCardTable()) {
        ++rows;
        // Rows without a record carry a negative one: they count towards the row total but have no
        // place in the tally.
        if (e.record < 0) continue;
        // ASSERT rather than EXPECT, because going on would index past the end of the tally.
        ASSERT_LT(e.record, kAssignedSpellRecords);
        ++seen[e.record];
    }
    EXPECT_EQ(rows, 241);
    for (int k = 0; k < kAssignedSpellRecords; ++k) EXPECT_EQ(seen[k], 1) << "record " << k;
}

TEST(SpellCardTable, DisplayNumbersSkipExactlyTheUnusedOnes) {
    std::set<int> numbers;
    for (const SpellCardEntry& e : spellCardTable()) {
        if (e.number >= 0) {
            // insert reports false for a number already present, so a duplicate fails here by its
            // value.
            EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
        }
    }
    std::set<int> unused{166, 174, 195, 206, 217, 228};
    // With the six above this makes 16 gaps, leaving 239 numbers in use from 1 to 255.
    for (int n = 183; n <= 192; ++n) unused.insert(n);
    for (int n = 1; n <= 255; ++n) EXPECT_EQ(numbers.count(n), unused.count(n) ? 0u : 1u) << n;
}

TEST(SpellCardTable, SlotCountsAndEntriesAgree) {
    for (int row = 0; row < kSpellTargetRows; ++row) {
        for (int team = 0; team < 2; ++team) {
            const int slots = spellCardSlotCount(row, team);
            int maxSlot = 0;
            // An entry with team -1 counts for both teams. A row and team with no entries leaves
            // the maximum at 0, which the slot count must then match.
            for (const SpellCardEntry& e : spellCardTable())
                if (e.row == row && (e.team == -1 || e.team == team))
                    maxSlot = std::max<int>(maxSlot, e.slot);
            EXPECT_EQ(slots, maxSlot) << row << "/" << team;
            for (int slot = 1; slot <= slots; ++slot) {
                EXPECT_NE(findSpellCard(row, team, slot, CardLap::Lap1), nullptr);
                EXPECT_NE(findSpellCard(row, team, slot, CardLap::Lap2), nullptr);
            }
            // Row 13 has two overdrives for each team, told apart by the last argument of
            // spellCardOverdriveSlot.
            const int odCount = row == 13 ? 2 : 1;
            for (int which = 0; which < odCount; ++which) {
                const SpellCardEntry* od =
                    findSpellCard(row, team, spellCardOverdriveSlot(row, team, which), CardLap::Overdrive);
                ASSERT_NE(od, nullptr) << row << "/" << team;
            }
        }
    }
    EXPECT_EQ(spellCardSlotCount(2, 1), 4);
    EXPECT_EQ(spellCardSlotCount(13, 0), 10);
    EXPECT_EQ(spellCardSlotCount(14, 0), 0);
    // A team outside 0 and 1 gives zero slots.
    EXPECT_EQ(spellCardSlotCount(0, 2), 0);
}

TEST(SpellCardTable, PlaceholdersOverdrivesAndBlocks) {
    // A slot without a card still yields an entry, with record -1 and a display text, so callers
    // must test the record as well as the pointer.
    const SpellCardEntry* none = findSpellCard(0, 0, 1, CardLap::Lap1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->record, -1);
    EXPECT_STREQ(none->name, "Nothing ...");
    EXPECT_EQ(findSpellCard(0, 1, 3, CardLap::Lap1)->record, -1);

    EXPECT_EQ(findSpellCard(13, 0, 1, CardLap::Overdrive)->record, 237);
    EXPECT_EQ(findSpellCard(13, 1, 7, CardLap::Overdrive)->record, 238);
    EXPECT_EQ(findSpellCard(0, 0, 2, CardLap::Overdrive)->record, 146);
    EXPECT_EQ(findSpellCard(0, 0, 2, CardLap::Overdrive)->number, 147);

    struct Block {
        int row, team, first, last;
    };
    // Both ends are inclusive: row 0 holds 0 to 4 for team 0, and team 1 carries on at 5.
    for (const Block& b :
         {Block{0, 0, 0, 4}, Block{0, 1, 5, 9}, Block{1, 0, 10, 15}, Block{1, 1, 16, 21},
          Block{7, 1, 128, 145}, Block{8, 0, 162, 171}, Block{12, 1, 206, 215}, Block{13, 0, 217, 236}}) {
        RecordBlock r = ordinaryRecordBlock(b.row, b.team);
        EXPECT_EQ(r.first, b.first) << b.row;
        EXPECT_EQ(r.last, b.last) << b.row;
    }
    // Stage types alternate teams within a row: 3 gives row 1, team 0, and record 148.
    for (int st = 1; st <= 16; ++st)
        EXPECT_EQ(findSpellCard((st - 1) / 2, (st - 1) % 2,
                                spellCardOverdriveSlot((st - 1) / 2, (st - 1) % 2), CardLap::Overdrive)
                      ->record,
                  145 + st);
    EXPECT_EQ(practiceStageType(0, 1), 2);
    EXPECT_EQ(practiceStageType(7, 0), 15);
    // Row 13 leaves the row * 2 + team + 1 pattern, which would give 28.
    EXPECT_EQ(practiceStageType(13, 1), 22);
}

TEST(SpellCardTable, NamesAndNumberFormat) {
    EXPECT_STREQ(spellCardByRecord(2)->name, "蛍符「異郷土蛍」");
    EXPECT_STREQ(spellCardDeclaredName(2), "落星「異郷土蛍」");
    EXPECT_STREQ(spellCardResultName(2), "落星「異郷土蛍」");
    // Declared and result names can differ for one record, so neither lookup can stand in for the
    // other.
    EXPECT_STREQ(spellCardDeclaredName(19), "注視「刺繍の中にSollenmere在り」");
    EXPECT_STREQ(spellCardResultName(19), "月符「刺繍の中にSollenmere在り」");
    // Two records may share a name, so a name does not identify a record.
    EXPECT_STREQ(spellCardByRecord(18)->name, spellCardByRecord(21)->name);
    // One past the last record, 238, gives null.
    EXPECT_EQ(spellCardByRecord(239), nullptr);
    EXPECT_EQ(formatCardNumber(1), "No.   1");
    EXPECT_EQ(formatCardNumber(10), "No.  10");
    EXPECT_EQ(formatCardNumber(100), "No.100");
    EXPECT_EQ(formatCardNumber(148), "No.148");
}
