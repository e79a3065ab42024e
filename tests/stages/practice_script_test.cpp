// The spell-practice stage script: its boss table against the card catalogue, and runs of one card through
// the real gameplay update with a small boss-battle fixture: start, capture or time-out, the records in
// "SAVEDATA\SpellsSP.svd" (none during playback) and the way back to the practice menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "frontend/frontend.h"
#include "frontend/spellcard_table.h"
#include "kit/headless.h"
#include "stages/practice.h"
#include "support/playharness.h"

namespace {

using namespace savefile;

// Practice target row and team of a stage type (boss-challenge targets list their cards for both teams).
int targetRowOf(int type) {
    return type <= 16 ? (type - 1) / 2 : type - 9;
}
int targetTeamOf(int type) {
    return type <= 16 ? (type - 1) % 2 : 0;
}

TEST(PracticeBossTable, HasOneRowPerMenuSlotWithItsCards) {
    for (int type = 1; type <= 22; ++type) {
        SCOPED_TRACE(type);
        const int row = targetRowOf(type), team = targetTeamOf(type);
        const int slots = spellCardSlotCount(row, team);
        int rows = 0;
        for (const PracticeBoss& b : practiceBossTable()) rows += b.stageType == type;
        EXPECT_EQ(rows, slots);
        for (int slot = 1; slot <= slots; ++slot) {
            const PracticeBoss* b = findPracticeBoss(type, slot);
            ASSERT_NE(b, nullptr) << "slot " << slot;
            const std::string kind = b->kind;
            EXPECT_TRUE(kind == "BOSS" || kind == "MIDDLE");
            // A LAP 1 counter exactly where the menu has a LAP 1 card.
            const SpellCardEntry* lap1 = findSpellCard(row, team, slot, CardLap::Lap1);
            EXPECT_EQ(b->lap1Counter >= 1, lap1 && lap1->record >= 0) << "slot " << slot;
            EXPECT_GE(b->lap2Counter, 1);
            // An overdrive counter exactly on the overdrive slots: 99, and 100 for the extra boss's second.
            const bool od = findSpellCard(row, team, slot, CardLap::Overdrive) != nullptr;
            EXPECT_EQ(b->overdriveCounter >= 0, od) << "slot " << slot;
            if (od) {
                EXPECT_EQ(b->overdriveCounter, type == 22 && slot == 7 ? 100 : 99);
            }
            // Counters count down through the phases: later slots start lower.
            if (slot > 1 && std::string(findPracticeBoss(type, slot - 1)->kind) == kind) {
                EXPECT_LT(b->lap2Counter, findPracticeBoss(type, slot - 1)->lap2Counter);
            }
        }
        EXPECT_EQ(findPracticeBoss(type, slots + 1), nullptr);
    }
    EXPECT_EQ(findPracticeBoss(0, 1), nullptr);
    EXPECT_EQ(findPracticeBoss(23, 1), nullptr);
}

TEST(PracticeBossTable, SampleRows) {
    struct Case {
        int type, slot;
        bool lap2, overdrive;
        int counter;
        const char* image;
        const char* kind;
        double y;
        const char* name;
    };
    const Case cases[] = {
        {2, 1, false, false, 3, "SARVODOT", "BOSS", -100, "Sarvo Anchorie"},
        {2, 1, true, false, 4, "SARVODOT", "BOSS", -100, "Sarvo Anchorie"},
        {2, 3, true, false, 1, "SARVODOT", "BOSS", -100, "Sarvo Anchorie"},
        {2, 3, false, false, -1, "SARVODOT", "BOSS", -100, "Sarvo Anchorie"},
        {1, 1, true, false, 2, "LUMBRIDOT", "MIDDLE", -100, "Lumbri Glimmerfly"},
        {22, 1, true, true, 99, "VEXLEYDOT", "BOSS", -100, "Vexley"},
        {22, 7, true, true, 100, "VEXLEY2", "BOSS", -100, "Vexley"},
        {3, 3, false, false, 1, "QUILLETDOT", "BOSS", -9999, "Harrowe sisters"},
        {4, 3, true, false, 1, "NUBBIDOT", "BOSS", -9999, "Hopsley Nubbi"},
        {9, 5, false, false, 1, "PYRRELDOT", "BOSS", -9999, "Ashgrove no Pyrrel"},
        {8, 4, false, false, 1, "EORUSEDOT", "BOSS", -184, "Haverel Oruse"},
        {10, 4, true, false, 1, "TIGRANEDOT", "BOSS", -184, "Stripewell Tigrane"},
        {11, 2, false, false, 1, "NUBBIDOT", "MIDDLE", -184, "Hopsley Nubbi"},
        {7, 3, true, true, 99, "EVALKADOT", "BOSS", -100, "Valka＆Prunia＆Mirel"},
        {8, 2, true, true, 99, "EORUSEDOT", "BOSS", -100, "Oruse＆Tavi"},
        {8, 2, true, false, 5, "EORUSEDOT", "BOSS", -100, "Haverel Oruse"},
        {16, 1, false, false, 14, "GLOWMAWDOT", "BOSS", -100, "Glowmaw Ω"},
        {14, 5, false, false, 3, "CRAVVETDOT", "BOSS", -100, "Cravvet&Arakel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.slot));
        const PracticeBoss* b = findPracticeBoss(c.type, c.slot);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(practicePhaseCounter(*b, c.lap2, c.overdrive), c.counter);
        EXPECT_STREQ(b->imageKey, c.image);
        EXPECT_STREQ(b->kind, c.kind);
        EXPECT_EQ(b->spawnY, c.y);
        EXPECT_STREQ(c.overdrive && b->overdriveName ? b->overdriveName : b->displayName, c.name);
    }
}

// A boss battle that fights whatever phase the boss starts at as one spell card of a chosen record.
struct FixtureCard {
    int record = 7;
    int seconds = 4;
};
FixtureCard fixtureCard;
int declaredCounter = -1;
std::string declaredKind;

void fixtureBattle(BossManager& b) {
    if (!b.phaseDeclared) {
        declaredCounter = b.phasesLeft;
        declaredKind = b.kind;
        b.declarePhase(true, 500, fixtureCard.seconds, 18.5, 25.0, 2, 1000000);
        b.defeatSeconds = ReadMillisecondClock();
        b.countSpellAttempt(fixtureCard.record);
    }
    if (b.hp <= 0 || (b.secondsLeft <= 0 && b.frameInSecond == 1.0))
        b.endSpellCard(false, 2 * fixtureCard.record + 1, true);
}

void fixtureBullets(Bullet&) {}

class PracticeRun : public ::testing::Test {
  protected:
    PracticeRun() {
        for (int t = 1; t <= kStageTypeCount; ++t) {
            const StageRoles* r = stageRoles(t);
            saved_.push_back(r ? *r : StageRoles{});
            StageRoles roles;
            roles.bossBattle = fixtureBattle;
            roles.bulletUpdate = fixtureBullets;
            setStageRoles(t, roles);
        }
        menuManager = MenuManager{};
        stageManager = StageManager{};
        transitionManager = TransitionManager{};
        fixtureCard = FixtureCard{};
        declaredCounter = -1;
        declaredKind.clear();
        installPracticeStageScript();
        h.kit().setRecording(true);
        writeSilence("GameData/music/title.ogg");
    }
    // A short silent sound file at a game path, so that opening it shows in the kit's record.
    void writeSilence(const std::string& gamePath) {
        std::vector<std::uint8_t> wav;
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
        put(36 + 200, 4);
        wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
        wav.insert(wav.end(), {'d', 'a', 't', 'a'});
        put(200, 4);
        wav.resize(wav.size() + 200, 0);
        const std::filesystem::path p = std::filesystem::path(h.folder()) / gamePath;
        std::filesystem::create_directories(p.parent_path());
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    ~PracticeRun() override {
        for (int t = 1; t <= kStageTypeCount; ++t) setStageRoles(t, saved_[t - 1]);
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(false);
        stageManager.overdrive = false;
        programHooks.frontEndUpdate = nullptr;
        programHooks.frontEndDraw = nullptr;
    }

    // A run as the practice menu starts it: target's stage type, slot, flags, the practice flag, state 2.
    bool start(int type, int slot0, bool lap2, bool overdrive) {
        return h.startPracticeCard(type, type % 2 == 0, slot0, lap2, overdrive);
    }
    bool playback(const char* replay, int type, int slot0, bool overdrive) {
        stageManager.overdrive = overdrive;
        menuManager.cardCursor = slot0;
        menuManager.replayPath = replay;
        statusManager.practice = true;
        statusManager.replaying = true;
        gameManager.programState = StateSessionInit;
        h.frame();
        return h.inGameplay() && stageManager.stageType == type;
    }
    // Gameplay frames until the boss is on the field (false when it never comes).
    bool untilBoss(int limit = 200, Rows rows = {}) {
        h.runUntil([] { return bossManager.present || gameManager.programState != StateGameplay; }, limit,
                   rows);
        return bossManager.present;
    }
    // Gameplay frames until the run hands back to the front end; the number of frames run.
    int untilFrontEnd(int limit = 20000, Rows rows = {}) {
        return h.runUntil([] { return gameManager.programState != StateGameplay; }, limit, rows);
    }
    bool hasEffect(const char* key) {
        bool found = false;
        effectManager.forEach([&](const Effect& e) { found |= e.key == key; });
        return found;
    }
    bool hasTransition(const char* kind) {
        for (const ScreenTransition& t : transitionManager.transitions)
            if (t.kind == kind) return true;
        return false;
    }
    bool recorded(const char* op, const std::string& text) {
        for (const std::string& s : h.kit().recordOf({op}))
            if (s.find(text) != std::string::npos) return true;
        return false;
    }

    PlayHarness h;
    std::vector<StageRoles> saved_;
};

TEST_F(PracticeRun, CaptureRecordsThePracticeFileAndReturnsToTheMenu) {
    fixtureCard.record = 7;  // AREA01 team B slot 1, LAP 2
    ASSERT_TRUE(start(2, 0, true, false));
    EXPECT_EQ(statusManager.lives, 1);
    EXPECT_EQ(statusManager.bombs, 0);
    h.frame();
    EXPECT_TRUE(hasEffect("FADEIN"));
    ASSERT_TRUE(untilBoss());
    EXPECT_EQ(stageManager.stageFrame, 61);
    EXPECT_EQ(bossManager.phasesLeft, 4);
    EXPECT_EQ(bossManager.kind, "BOSS");
    EXPECT_STREQ(bossManager.displayName, "Sarvo Anchorie");
    EXPECT_EQ(bossManager.spellsLeft, 1);
    h.frames(30);
    EXPECT_EQ(stageManager.stageFrame, 61);  // waits for the defeat
    EXPECT_TRUE(stageManager.hold);
    EXPECT_EQ(declaredCounter, 4);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 14), 1);  // attempt counted at the declaration
    EXPECT_EQ(h.saveInt(kSpellsPractice, 15), 0);

    bossManager.hp = 0;  // the player's shots have done their work
    h.frame();
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_EQ(stageManager.stageFrame, 62);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 15), 1);
    EXPECT_EQ(h.saveInt(kSpells, 14), 0);  // play outside practice keeps its own records
    EXPECT_EQ(h.saveInt(kSpells, 15), 0);

    h.runUntil([] { return stageManager.stageFrame == 241; }, 400);
    EXPECT_TRUE(hasEffect("FADEOUT"));
    h.kit().clearRecord();
    EXPECT_EQ(untilFrontEnd(), 60);  // frames 241 to 300
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, SpellPractice);
    EXPECT_EQ(menuManager.page, 2);  // reset keeps the step and the cursors
    EXPECT_EQ(menuManager.cardCursor, 0);
    EXPECT_TRUE(statusManager.practice);  // cleared only by the menu's cancel to the title
    // The frames played so far; the update counts this last frame after the script.
    EXPECT_EQ(h.saveInt(kSystem, 1) + 1, statusManager.playFrames);
    EXPECT_GT(statusManager.playFrames, 300);
    EXPECT_TRUE(recorded("OpenSoundFile", "GameData/music/title.ogg"));
    EXPECT_TRUE(recorded("SetSoundLoopBackTime", "29432"));
    EXPECT_FALSE(hasTransition("DOOR"));  // the menu adds its own on its first frame
}

TEST_F(PracticeRun, ReturnComes239FramesAfterTheDefeat) {
    ASSERT_TRUE(start(2, 1, false, false));
    ASSERT_TRUE(untilBoss());
    h.frames(5);
    EXPECT_EQ(declaredCounter, 1);  // AREA01 team B slot 2, LAP 1
    bossManager.hp = 0;
    h.frame();
    ASSERT_TRUE(bossManager.defeated);
    EXPECT_EQ(untilFrontEnd(), 239);
}

TEST_F(PracticeRun, TimeOutFailsTheCardAndStillReturns) {
    fixtureCard.record = 8;
    fixtureCard.seconds = 3;
    ASSERT_TRUE(start(2, 1, true, false));
    ASSERT_TRUE(untilBoss());
    h.frame();
    EXPECT_EQ(declaredCounter, 2);
    untilFrontEnd();
    EXPECT_EQ(menuManager.scene, SpellPractice);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 16), 1);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 17), 0);
}

TEST_F(PracticeRun, PlaybackWritesNoRecordsAndReturnsToTheReplayList) {
    fixtureCard.record = 147;
    fixtureCard.seconds = 3;
    ASSERT_TRUE(start(2, 1, true, true));  // the overdrive card: counter 99
    const Rows slow{RowSlow};              // some input, so that the replay has rows to play back
    ASSERT_TRUE(untilBoss(200, slow));
    h.frame(slow);
    EXPECT_EQ(declaredCounter, 99);
    const int recordedFrames = untilFrontEnd(20000, slow);
    ASSERT_EQ(menuManager.scene, SpellPractice);
    EXPECT_EQ(h.saveInt(kSpellsPractice, 2 * 147), 1);
    const std::int32_t systemFrames = h.saveInt(kSystem, 1);
    ASSERT_TRUE(h.copyFile("SAVEDATA\\Replay.svd", "Replay\\Replay1.rpy"));

    transitionManager = TransitionManager{};
    ASSERT_TRUE(playback("Replay\\Replay1.rpy", 2, 1, true));
    ASSERT_TRUE(untilBoss());
    h.frame();
    EXPECT_EQ(declaredCounter, 99);
    const int playedFrames = untilFrontEnd();
    EXPECT_EQ(playedFrames, recordedFrames);
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, ReplayList);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_FALSE(statusManager.practice);
    EXPECT_TRUE(hasTransition("FADEOUT"));
    EXPECT_TRUE(hasTransition("DOOR"));
    EXPECT_EQ(h.saveInt(kSpellsPractice, 2 * 147), 1);  // no attempt counted
    EXPECT_EQ(h.saveInt(kSystem, 1), systemFrames);
}

TEST_F(PracticeRun, AreaTwoCardsFixTheSlowMovementFromTheFirstFrame) {
    struct Case {
        int type, slot0;
        bool noSlow, forceSlow;
    };
    for (const Case& c : {Case{3, 0, true, false}, Case{4, 2, false, true}, Case{3, 1, false, true},
                          Case{1, 0, false, false}, Case{5, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.slot0));
        ASSERT_TRUE(start(c.type, c.slot0, false, false));
        EXPECT_FALSE(playerManager.noSlow);
        EXPECT_FALSE(playerManager.forceSlow);
        h.frame();
        EXPECT_EQ(playerManager.noSlow, c.noSlow);
        EXPECT_EQ(playerManager.forceSlow, c.forceSlow);
    }
}

TEST_F(PracticeRun, BossOfTheSlotComesAtItsHeight) {
    ASSERT_TRUE(start(3, 2, false, false));  // the two sisters, out of sight
    ASSERT_TRUE(untilBoss());
    EXPECT_EQ(bossManager.y, -9999.0);
    EXPECT_STREQ(bossManager.displayName, "Harrowe sisters");
}

TEST_F(PracticeRun, SlotWithoutACardForTheFlagsBringsNoBoss) {
    ASSERT_TRUE(start(1, 0, false, true));  // no overdrive card on AREA01 team A slot 1
    EXPECT_FALSE(untilBoss(150));
    EXPECT_EQ(stageManager.stageFrame, 61);
    EXPECT_TRUE(stageManager.hold);
    EXPECT_EQ(gameManager.programState, StateGameplay);
}

// From the menu through a run and back: the row just fought shows its new counts.
TEST_F(PracticeRun, MenuRunAndBackShowTheNewCounts) {
    installFrontEnd();
    std::string spells(2400, '\0');
    spells[4 * 14] = 1;  // record 7 (AREA01 team B slot 1, LAP 2) met in play
    {
        std::FILE* f = std::fopen(h.path("SAVEDATA/Spells.svd").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(spells.data(), 1, spells.size(), f);
        std::fclose(f);
    }
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 5;
    menuManager.cursor = 2;
    auto press = [&](int row) {
        h.frame(Rows{row});
        h.frames(16);
    };
    press(RowShot);
    ASSERT_EQ(menuManager.scene, SpellPractice);
    press(RowLeft);  // team B
    press(RowShot);  // AREA01
    press(RowShot);  // slot 1
    press(RowDown);  // LAP 2
    ASSERT_EQ(menuManager.modeCursor, 1);
    fixtureCard.record = 7;
    h.frame(Rows{RowShot});
    ASSERT_EQ(gameManager.programState, StateSessionInit);
    h.frame();
    ASSERT_TRUE(h.inGameplay());
    ASSERT_TRUE(untilBoss());
    h.frame();
    EXPECT_EQ(declaredCounter, 4);
    bossManager.hp = 0;
    untilFrontEnd();
    ASSERT_EQ(menuManager.scene, SpellPractice);
    h.frame();  // the menu's first frame after the run reloads the practice records
    EXPECT_EQ(menuManager.practiceAttempts[7], 1);
    EXPECT_EQ(menuManager.practiceCaptures[7], 1);
    EXPECT_TRUE(hasTransition("DOOR"));
    EXPECT_EQ(menuManager.page, 2);
    EXPECT_EQ(menuManager.modeCursor, 1);
}

}  // namespace
