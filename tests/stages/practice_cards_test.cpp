// Practice runs of real cards of stage types 1, 2, 6 and 11, through their own boss battles: the boss of the
// slot starts at the card, the card is captured by focused fire or fails by time, its record goes to
// "SAVEDATA\SpellsSP.svd" (and none during playback), and the run returns to the practice menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "frontend/spellcard_table.h"
#include "stages/practice.h"
#include "stages/stages.h"
#include "support/playharness.h"

namespace {

using namespace savefile;

class PracticeCards : public ::testing::Test {
  protected:
    PracticeCards() {
        registerStageTypes();
        installPracticeStageScript();
        menuManager = MenuManager{};
        stageManager = StageManager{};
        transitionManager = TransitionManager{};
    }
    ~PracticeCards() override {
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(false);
        playerManager.setInvertSlow(false);
        stageManager.overdrive = false;
    }

    bool start(int type, int slot0, bool lap2, bool overdrive) {
        return h.startPracticeCard(type, type % 2 == 0, slot0, lap2, overdrive);
    }
    // One frame with the ship kept untouchable, so that only the card's own end decides the run.
    void guardedFrame(Rows rows) {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
        h.frame(rows);
    }
    // Frames until the card is over (the boss defeated) or the play has left gameplay; frames run.
    int fightCard(Rows rows, int limit = 6000) {
        int n = 0;
        while (n < limit && h.inGameplay() && !bossManager.defeated) {
            guardedFrame(rows);
            ++n;
        }
        return n;
    }
    int untilFrontEnd(Rows rows = {}) {
        int n = 0;
        while (n < 1000 && h.inGameplay()) {
            guardedFrame(rows);
            ++n;
        }
        return n;
    }

    PlayHarness h;
};

const Rows kFocusedFire{RowShot, RowSlow};

TEST_F(PracticeCards, RunsOfRealCards) {
    struct Case {
        const char* what;
        int type, slot0;
        bool lap2, overdrive;
        int counter;  // phase counter the boss starts at
        int record;
        bool capture;  // focused fire until the card breaks; else wait for its time to run out
    };
    const Case cases[] = {
        {"type 1 slot 3 LAP 1", 1, 2, false, false, 1, 1, true},
        {"type 1 slot 1 LAP 2 (mid-boss)", 1, 0, true, false, 2, 2, true},
        {"type 1 slot 2 LAP 1", 1, 1, false, false, 3, 0, false},
        {"type 2 slot 1 LAP 1", 2, 0, false, false, 3, 5, true},
        {"type 2 slot 3 LAP 2", 2, 2, true, false, 1, 9, true},
        {"type 2 slot 2 OVERDRIVE", 2, 1, true, true, 99, 147, true},
        {"type 2 slot 2 LAP 1", 2, 1, false, false, 1, 6, false},
        // Stage type 6: the mid-boss's card ends the run at the card's end (its talk phase never runs).
        {"type 6 slot 1 LAP 1 (mid-boss)", 6, 0, false, false, 2, 28, true},
        {"type 6 slot 2 LAP 1", 6, 1, false, false, 5, 29, true},
        {"type 6 slot 3 LAP 1", 6, 2, false, false, 3, 30, true},
        {"type 6 slot 4 LAP 1", 6, 3, false, false, 1, 31, true},
        {"type 6 slot 1 LAP 2 (mid-boss)", 6, 0, true, false, 2, 32, true},
        {"type 6 slot 2 LAP 2", 6, 1, true, false, 5, 33, false},
        {"type 6 slot 3 LAP 2", 6, 2, true, false, 3, 34, true},
        {"type 6 slot 4 LAP 2", 6, 3, true, false, 1, 35, true},
        {"type 6 slot 2 OVERDRIVE", 6, 1, true, true, 99, 151, true},
        // Stage type 11: the mid-boss's last card waits 30 frames in practice before it is declared.
        {"type 11 slot 2 LAP 1 (mid-boss)", 11, 1, false, false, 1, 71, true},
        {"type 11 slot 5 LAP 2", 11, 4, true, false, 3, 80, true},
        {"type 11 slot 6 OVERDRIVE", 11, 5, true, true, 99, 156, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t attemptsBefore = h.saveInt(kSpellsPractice, 2 * c.record);
        const std::int32_t capturesBefore = h.saveInt(kSpellsPractice, 2 * c.record + 1);
        ASSERT_TRUE(start(c.type, c.slot0, c.lap2, c.overdrive));
        h.runUntil([] { return bossManager.present; }, 100);
        ASSERT_TRUE(bossManager.present);
        EXPECT_EQ(bossManager.phasesLeft, c.counter);
        const Rows rows = c.capture ? kFocusedFire : Rows{};
        fightCard(rows);
        ASSERT_TRUE(bossManager.defeated);
        EXPECT_STREQ(bossManager.getSpellName(), spellCardDeclaredName(c.record));
        EXPECT_EQ(bossManager.isBonusFailed(), !c.capture);
        EXPECT_EQ(h.saveInt(kSpellsPractice, 2 * c.record), attemptsBefore + 1);
        EXPECT_EQ(h.saveInt(kSpellsPractice, 2 * c.record + 1), capturesBefore + (c.capture ? 1 : 0));
        EXPECT_EQ(h.saveInt(kSpells, 2 * c.record), 0);
        EXPECT_EQ(h.saveInt(kSpells, 2 * c.record + 1), 0);
        EXPECT_EQ(untilFrontEnd(), 239);
        EXPECT_EQ(menuManager.scene, SpellPractice);
        EXPECT_EQ(h.saveInt(kSystem, 1) + 1, statusManager.playFrames);
    }
}

TEST_F(PracticeCards, AHitWithTheOnlyLifeEndsTheRunWithoutACapture) {
    ASSERT_TRUE(start(2, 0, false, false));
    h.runUntil([this] { return pauseManager.stopped || !h.inGameplay(); },
               6000);  // standing still under fire
    EXPECT_TRUE(pauseManager.stopped);
    EXPECT_EQ(statusManager.lives, 0);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 10), 1);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 11), 0);
}

TEST_F(PracticeCards, PlaybackOfARunWritesNoRecords) {
    ASSERT_TRUE(start(2, 0, true, false));  // record 7
    const int fought = fightCard(kFocusedFire);
    ASSERT_TRUE(bossManager.defeated);
    ASSERT_FALSE(bossManager.isBonusFailed());
    const int returned = untilFrontEnd(kFocusedFire);
    ASSERT_EQ(menuManager.scene, SpellPractice);
    ASSERT_EQ(h.saveInt(kSpellsPractice, 14), 1);
    ASSERT_EQ(h.saveInt(kSpellsPractice, 15), 1);
    const std::int32_t system = h.saveInt(kSystem, 1);
    ASSERT_TRUE(h.copyFile("SAVEDATA\\Replay.svd", "Replay\\Replay2.rpy"));

    menuManager.replayPath = "Replay\\Replay2.rpy";
    statusManager.practice = true;
    statusManager.replaying = true;
    gameManager.programState = StateSessionInit;
    h.frame();
    ASSERT_TRUE(h.inGameplay());
    EXPECT_EQ(fightCard({}), fought);  // the same fight from the recorded rows
    EXPECT_FALSE(bossManager.isBonusFailed());
    EXPECT_EQ(untilFrontEnd(), returned);
    EXPECT_EQ(menuManager.scene, ReplayList);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_FALSE(statusManager.practice);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 14), 1);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 15), 1);
    EXPECT_EQ(h.saveInt(kSystem, 1), system);
}

// Stage type 6's overdrive in practice, recorded with scripted rows that turn the ship up, right, down and
// left in turn while it shoots: the circling orbs fire only at the keys of their own ways, and the playback
// feeds them the recorded rows, so the run repeats hash for hash, orb shot for orb shot.
TEST_F(PracticeCards, OverdriveOrbsFollowTheRecordedRowsInPlayback) {
    const auto rowsAt = [](int f) {
        static constexpr int kTurn[4] = {RowUp, RowRight, RowDown, RowLeft};
        Rows r{RowShot};
        return (f / 50) % 5 == 4 ? r : r.with(kTurn[(f / 50) % 5 % 4]);
    };
    // The play state after every frame of the card, and the frames with orb shots alive.
    struct Run {
        std::vector<std::uint64_t> hashes;
        int shotFrames = 0;
        int frames = 0;
    };
    h.registerImages({"HITOW"});
    const int hitow = pictureManager.getHandle("HITOW");
    const auto fight = [&](bool playback) {
        Run run;
        int f = 0;
        while (f < 8000 && h.inGameplay() && !bossManager.defeated) {
            guardedFrame(playback ? Rows{} : rowsAt(f));
            run.hashes.push_back(playStateHash());
            for (int i = 0; i < shotManager.liveBullets; ++i) {
                if (shotManager.bullet(i).image == hitow) {
                    ++run.shotFrames;
                    break;
                }
            }
            ++f;
        }
        run.frames = f;
        return run;
    };
    ASSERT_TRUE(start(6, 1, true, true));
    const Run recorded = fight(false);
    ASSERT_TRUE(bossManager.defeated) << recorded.frames << " frames, in gameplay " << h.inGameplay()
                                      << ", hp " << bossManager.hp << ", seconds " << bossManager.secondsLeft;
    EXPECT_STREQ(bossManager.getSpellName(), "「ルナティックアンブッシュ」");
    EXPECT_GT(recorded.shotFrames, 0);  // the orbs answered the held keys
    untilFrontEnd();
    ASSERT_TRUE(h.copyFile("SAVEDATA\\Replay.svd", "Replay\\Replay2.rpy"));

    menuManager.replayPath = "Replay\\Replay2.rpy";
    statusManager.practice = true;
    statusManager.replaying = true;
    gameManager.programState = StateSessionInit;
    h.frame();
    ASSERT_TRUE(h.inGameplay());
    const Run played = fight(true);
    EXPECT_EQ(played.frames, recorded.frames);
    EXPECT_EQ(played.shotFrames, recorded.shotFrames);
    EXPECT_EQ(played.hashes, recorded.hashes);
}

// Every card of every story stage type in the menu: the boss of its slot, started with the practice counter
// for its lap, declares exactly that card's record first.
TEST_F(PracticeCards, EverySlotOfEveryStoryTypeStartsAtItsOwnCard) {
    for (int type = 1; type <= kStageTypeCount; ++type) {
        if (!stageTypeDesc(type).traits.isStory()) continue;
        const int row = (type - 1) / 2, team = (type - 1) % 2;
        for (int slot = 1; slot <= spellCardSlotCount(row, team); ++slot) {
            for (CardLap lap : {CardLap::Lap1, CardLap::Lap2, CardLap::Overdrive}) {
                const SpellCardEntry* card = findSpellCard(row, team, slot, lap);
                if (!card || card->record < 0) continue;
                SCOPED_TRACE("type " + std::to_string(type) + " slot " + std::to_string(slot) + " lap " +
                             std::to_string(static_cast<int>(lap)));
                const int k = card->record;
                const std::int32_t before = h.saveInt(kSpellsPractice, 2 * k);
                ASSERT_TRUE(start(type, slot - 1, lap != CardLap::Lap1, lap == CardLap::Overdrive));
                // Until the card is declared: a survival card (stage type 8) waits, already a card, before
                // it names itself and counts the attempt.
                auto declared = [] {
                    return bossManager.present && bossManager.isSpell &&
                           (stageManager.stageType != 8 || bossManager.phasesLeft != 1 ||
                            bossManager.phaseStep != 0);
                };
                int n = 0;
                while (n < 2000 && h.inGameplay() && !declared()) {
                    guardedFrame({});
                    ++n;
                }
                ASSERT_TRUE(bossManager.isSpell);
                EXPECT_STREQ(bossManager.getSpellName(), spellCardDeclaredName(k));
                EXPECT_EQ(h.saveInt(kSpellsPractice, 2 * k), std::max(before, 0) + 1);
                // Leave the run through the pause menu's way out: only the declaration matters here.
                gameManager.programState = StateFrontEnd;
            }
        }
    }
}

}  // namespace
