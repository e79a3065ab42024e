/*
 * Checks the menus' fixed tables without booting a game. The archive lists are compared across
 * teams and looked up in the spell card table, and the gallery bits are gathered over a run of
 * cards to show that they neither overlap nor leave gaps.
 */
#include "frontend/menu_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "frontend/spellcard_table.h"

using namespace menu_tables;

TEST(ResultArchiveLists, SizesAndSharedBossChallengeTail) {
    EXPECT_EQ(archiveList(0, 0).count, 71);
    EXPECT_EQ(archiveList(0, 1).count, 71);
    EXPECT_EQ(archiveList(1, 0).count, 72);
    EXPECT_EQ(archiveList(1, 1).count, 72);
    for (int lap = 0; lap < 2; ++lap) {
        const ArchiveList a = archiveList(lap, 0);
        const ArchiveList b = archiveList(lap, 1);
        for (int i = 0; i < 35; ++i) {
            // Indexing back from each list's own count lines up the last 35 rows; with 71 entries
            // they are 36 to 70.
            EXPECT_EQ(a.entries[a.count - 35 + i].record, b.entries[b.count - 35 + i].record);
            EXPECT_EQ(a.entries[a.count - 35 + i].number, b.entries[b.count - 35 + i].number);
        }
    }
    // No overdrive card is listed, and each list holds every record at most once.
    for (int lap = 0; lap < 2; ++lap) {
        for (int team = 0; team < 2; ++team) {
            const ArchiveList l = archiveList(lap, team);
            std::set<int> seen;
            for (int i = 0; i < l.count; ++i) {
                const SpellCardEntry* e = spellCardByRecord(l.entries[i].record);
                // Stops the test here on an unknown record, since the next checks dereference e.
                ASSERT_NE(e, nullptr);
                EXPECT_NE(e->lap, CardLap::Overdrive) << l.entries[i].record;
                EXPECT_EQ(e->lap, lap == 0 ? CardLap::Lap1 : CardLap::Lap2) << l.entries[i].record;
                // insert reports false in second when the record is already in the set, so a
                // duplicate fails.
                EXPECT_TRUE(seen.insert(l.entries[i].record).second);
            }
        }
    }
    // Page 8 of a lap-1 list has one row, of a lap-2 list two.
    EXPECT_EQ(archiveList(0, 0).count - 70, 1);
    // Seven full pages of ten rows come first, so 72 entries leave two.
    EXPECT_EQ(archiveList(1, 1).count - 70, 2);
}

TEST(GalleryUnlockBits, PairsAndCoverage) {
    std::uint32_t all = 0;
    for (int card = 146; card <= 161; ++card) {
        const std::uint32_t bits = galleryBitsForCard(card);
        EXPECT_NE(bits, 0u) << card;
        // Must run before the merge below, or each card would clash with its own bits.
        EXPECT_EQ(all & bits, 0u) << card;
        all |= bits;
    }
    EXPECT_EQ(all, (1u << 21) - 1);  // bits 0..20 from the sixteen story overdrives
    EXPECT_EQ(galleryBitsForCard(148), (1u << 2) | (1u << 3));
    EXPECT_EQ(galleryBitsForCard(161), (1u << 9) | (1u << 20));
    // Cards outside 146 to 161 give no bits here.
    EXPECT_EQ(galleryBitsForCard(145), 0u);
    EXPECT_EQ(galleryBitsForCard(172), 0u);
}
