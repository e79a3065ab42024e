// The practice-only cards (the overdrive cards of the story areas and the boss challenges, and the extra
// boss's second one), pinned update by update. No story or challenge play reaches them, so each is flown here
// as the practice menu starts it, by the dodging pilot (play/pilot.h) made tough, on the stand-in data from a
// fixed wall clock, to the end of its run; the row pins the updates the run advanced, how the card ended, the
// score and a digest of every update's play-state hash in order, so that a difference which heals before the
// end still shows.
//
// A row changes only when a card's play was wrong, in a commit that says why, as the play table's rows do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "core/boss.h"
#include "core/pause.h"
#include "core/playhash.h"
#include "core/status.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "frontend/spellcard_table.h"
#include "play/headless_program.h"
#include "play/pilot.h"
#include "play/scripted_pilots.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

// How a run's card ended: captured (the practice file counts the capture), timed out (the boss still had hit
// points), or missed (the boss fell with the card's bonus lost to a hit or a bomb, or the only life was
// lost).
enum class CardEnd { Captured, TimedOut, Missed };

const char* cardEndName(CardEnd e) {
    switch (e) {
        case CardEnd::Captured:
            return "Captured";
        case CardEnd::TimedOut:
            return "TimedOut";
        case CardEnd::Missed:
            return "Missed";
    }
    return "?";
}

struct PracticePin {
    int stageType = 0;
    int record = 0;
    int updates = 0;  // gameplay updates that advanced the run, from its start to its return to the menu
    CardEnd end = CardEnd::Captured;
    std::uint64_t score = 0;
    std::uint64_t digest = 0;  // every advanced update's play-state hash, folded in order
};

// The digest is of hashes of the current version; a new version pins the cards again.
static_assert(kPlayHashVersion == 3, "the practice pins are digests of version-3 hashes");

constexpr PracticePin kPins[] = {
    {1, 146, 1976, CardEnd::Missed, 46930u, 0x02ed424648fdaa4du},
    {2, 147, 1725, CardEnd::Missed, 3950u, 0x99c1f1b8f12274aeu},
    {3, 148, 2844, CardEnd::Missed, 88500u, 0xfd54780d6ffc41c3u},
    {4, 149, 1491, CardEnd::Captured, 9999878359u, 0xefe45341c3cfc757u},
    {5, 150, 2158, CardEnd::Missed, 7840u, 0x4d7b6e89f1796632u},
    {6, 151, 1233, CardEnd::Missed, 11710u, 0x44e873c3096948a5u},
    {7, 152, 3400, CardEnd::Missed, 27830u, 0x21ce83376498afc2u},
    {8, 153, 1339, CardEnd::Missed, 3750u, 0x336727c937404922u},
    {9, 154, 1721, CardEnd::Missed, 51280u, 0xd5b923a6c3699679u},
    {10, 155, 1634, CardEnd::Missed, 6410u, 0x4054b1dd4a756723u},
    {11, 156, 2125, CardEnd::Missed, 14740u, 0x9fe18fef7286eddeu},
    {12, 157, 1323, CardEnd::Missed, 7610u, 0xb5fa9a74d182fbddu},
    {13, 158, 2289, CardEnd::Missed, 35840u, 0xbd4d681168524feau},
    {14, 159, 3057, CardEnd::Missed, 15600u, 0x52824eb1a61609a8u},
    {15, 160, 5557, CardEnd::Missed, 26600u, 0x4e0f60fbeb30723bu},
    {16, 161, 6298, CardEnd::TimedOut, 13850u, 0xc1ee539cb587bf3fu},
    {17, 172, 2541, CardEnd::Captured, 100038100u, 0x701955f392d514bdu},
    {18, 183, 6650, CardEnd::Captured, 100030630u, 0xceecf7beadff6f89u},
    {19, 194, 13560, CardEnd::Captured, 100026040u, 0xd997e7853fd26b51u},
    {20, 205, 2067, CardEnd::Captured, 100026890u, 0x21f7036bc3ab7eeau},
    {21, 216, 4860, CardEnd::Captured, 100007820u, 0x0f1c40d337cb482cu},
    {22, 237, 6298, CardEnd::TimedOut, 34790u, 0xb45adee18ff9ab14u},
    {22, 238, 2318, CardEnd::Captured, 100022540u, 0x6e8497fd298a423bu},
};

// One hash folded into the digest: the order of the updates counts.
std::uint64_t fold(std::uint64_t digest, std::uint64_t hash) {
    digest = (digest << 7 | digest >> 57) ^ hash;
    return digest * 0x9e3779b97f4a7c15u;
}

// The practice-only card of a record in the spell-card table, with the stage type its target starts.
struct PracticeOnlyCard {
    const SpellCardEntry* entry = nullptr;
    int stageType = 0;
};
PracticeOnlyCard practiceOnlyCard(int record) {
    const SpellCardEntry* e = spellCardByRecord(record);
    if (!e || e->lap != CardLap::Overdrive) return {};
    return {e, practiceStageType(e->row, std::max<int>(e->team, 0))};
}

struct PracticeRun {
    int updates = 0;
    CardEnd end = CardEnd::Captured;
    std::uint64_t score = 0;
    std::uint64_t digest = 0;
    bool backInMenu = false;
};

PracticeRun flyCard(HeadlessProgram& program, const PracticeOnlyCard& card, int record) {
    PracticeRun run;
    const std::int32_t capturesBefore = saveDataManager.readInt(savefile::kSpellsPractice, 2 * record + 1);
    program.setHashing(HeadlessProgram::Hashing::Every);
    const PracticeChoice choice{.row = card.entry->row,
                                .team = std::max<int>(card.entry->team, 0),
                                .slot = card.entry->slot,
                                .mode = 2,
                                .wallClock = 1700090000 + record};
    if (!program.startPractice(choice)) {
        ADD_FAILURE() << "the practice run did not start";
        return run;
    }
    // These cards are made to be lost: a pilot that could be hit would rarely see one through to its end.
    toughPilot();
    Pilot pilot;
    // Far past any card's timer: a hit ship holds some timers, and the run ends by itself all the same.
    constexpr int kFrameLimit = 30000;
    bool timedOut = false, cardOver = false;
    for (int f = 0; f < kFrameLimit && program.inGameplay() && !pauseManager.stopped; ++f) {
        program.frame(pilot.next());
        if (!cardOver && bossManager.defeated) {
            cardOver = true;
            timedOut = bossManager.hp > 0;
        }
    }
    run.updates = program.advancedUpdates();
    run.score = statusManager.score;
    for (const PlayStateHash& h : program.hashes()) run.digest = fold(run.digest, h.combined());
    run.backInMenu = !program.inGameplay() && menuManager.scene == SpellPractice;
    const bool captured = saveDataManager.readInt(savefile::kSpellsPractice, 2 * record + 1) > capturesBefore;
    run.end = pauseManager.stopped ? CardEnd::Missed
              : captured           ? CardEnd::Captured
              : timedOut           ? CardEnd::TimedOut
                                   : CardEnd::Missed;
    return run;
}

void PrintTo(const PracticePin& p, std::ostream* os) {
    *os << "stage type " << p.stageType << ", record " << p.record;
}

std::string pinName(const ::testing::TestParamInfo<PracticePin>& i) {
    return "Type" + std::to_string(i.param.stageType) + "Record" + std::to_string(i.param.record);
}

class PracticePins : public ::testing::TestWithParam<PracticePin> {
  protected:
    StandInFolder game;
};

TEST_P(PracticePins, TheCardFliesAsPinned) {
    const PracticePin& pin = GetParam();
    ASSERT_TRUE(game.ready()) << game.error();
    const PracticeOnlyCard card = practiceOnlyCard(pin.record);
    ASSERT_NE(card.entry, nullptr) << "record " << pin.record << " is no practice-only card";
    ASSERT_EQ(card.stageType, pin.stageType) << "record " << pin.record << " belongs to another stage type";

    HeadlessProgram program(game.root());
    ASSERT_TRUE(program.started());
    const PracticeRun run = flyCard(program, card, pin.record);
    EXPECT_TRUE(run.backInMenu || pauseManager.stopped) << "the run did not end";
    const std::string actual = "{" + std::to_string(pin.stageType) + ", " + std::to_string(pin.record) +
                               ", " + std::to_string(run.updates) + ", CardEnd::" + cardEndName(run.end) +
                               ", " + std::to_string(run.score) + "u, 0x" + hex64(run.digest) + "u},";
    EXPECT_EQ(run.updates, pin.updates) << actual;
    EXPECT_EQ(run.end, pin.end) << actual;
    EXPECT_EQ(run.score, pin.score) << actual;
    EXPECT_EQ(run.digest, pin.digest) << actual;
}

INSTANTIATE_TEST_SUITE_P(EveryPracticeOnlyCard, PracticePins, ::testing::ValuesIn(kPins), pinName);

// The table pins exactly the practice-only cards the spell-card table has: one added or removed there is a
// row to write or strike here.
TEST(PracticePinTable, PinsEveryPracticeOnlyCardOnce) {
    std::set<std::pair<int, int>> inTable, pinned;
    for (const SpellCardEntry& e : spellCardTable()) {
        if (e.lap == CardLap::Overdrive)
            inTable.insert({practiceStageType(e.row, std::max<int>(e.team, 0)), e.record});
    }
    for (const PracticePin& p : kPins) EXPECT_TRUE(pinned.insert({p.stageType, p.record}).second) << p.record;
    EXPECT_EQ(pinned, inTable);
}

}  // namespace
