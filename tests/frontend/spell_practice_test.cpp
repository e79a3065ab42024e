// The spell-practice menu: its three steps, the unlock rules read from prepared record files, and the run it
// starts (stage type, flags, music).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/effect.h"
#include "frontend/frontend_fixture.h"
#include "frontend/spellcard_table.h"

namespace {

constexpr int kUp = KitKeyUp, kDown = KitKeyDown, kLeft = KitKeyLeft, kRight = KitKeyRight, kDecide = KitKeyZ,
              kCancel = KitKeyX;

// Shared steps for the tests: open() enters the menu from the title, choose() walks from target to
// slot to mode step, and move() makes one key step. Results are read from the menu's own fields or
// from the kit's call record, which drewText() and recorded() search.
class SpellPracticeTest : public FrontEndTest {
  protected:
    SpellPracticeTest() {
        for (const char* key : {"SPFONT", "SPFONTJ", "SPECAFONT", "HISTORYFONT", "TITLELLOGO", "TITLELLOGOJ"})
            gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 16, 6, 18, -1, -1, 0), key);
        // Short stand-ins for the practice tracks, so that opening one shows in the kit's record.
        for (const char* track :
             {"Stage01", "Boss01", "Boss05", "Boss05-2", "Boss06", "Boss14-2", "BossBN", "BossBEX2"})
            game.writeWav(std::string("GameData/music/") + track + ".ogg", 50);
        // One short file backs all three menu sounds; they are told apart by key, which is how the
        // tests count CANCEL.
        game.writeWav("GAMEDATA/se/menu.wav", 50);
        for (const char* key : {"SELECT", "DECIDE", "CANCEL"})
            soundManager.loadSound("GAMEDATA/se/menu.wav", key);
        hb().setRecording(true);
    }
    // A record file of 600 integers: attempts at 2k, captures at 2k + 1.
    void writeRecordFile(const char* rel, const std::vector<std::int32_t>& ints) {
        std::string bytes;
        for (std::int32_t x : ints) bytes += le32s({x});
        game.writeFile(rel, bytes);
    }
    // Every k not listed stays at zero. k must stay below 300 to fit: record 33, for example,
    // fills indices 66 and 67, and 299 would fill the last two.
    static std::vector<std::int32_t> records(std::initializer_list<int> ks, int attempts, int captures) {
        std::vector<std::int32_t> v(600, 0);
        for (int k : ks) {
            v[2 * k] = attempts;
            v[2 * k + 1] = captures;
        }
        return v;
    }
    // Only records below kAssignedSpellRecords are filled; the rest of the 600 integers stay zero.
    static std::vector<std::int32_t> allRecords(int attempts, int captures) {
        std::vector<std::int32_t> v(600, 0);
        for (int k = 0; k < kAssignedSpellRecords; ++k) {
            v[2 * k] = attempts;
            v[2 * k + 1] = captures;
        }
        return v;
    }
    // In through the title's SPELL PRACTICE item, which loads both record files.
    void open() {
        // Lets locks left by earlier presses run out, so that open() also works when a test calls
        // it again in a loop.
        settle();
        menuManager.scene = TitleMenu;
        menuManager.frameCounter = 5;
        menuManager.cursor = 2;
        press(kDecide);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on. It
        // also needs a void return type, which is why open() and choose() return nothing.
        ASSERT_EQ(menuManager.scene, SpellPractice);
        settle();
    }
    // Unlike settle(), this leaves the decide lock from a decide press still held. A further
    // decide passes through it, but a cancel needs settle() first.
    void move(int key) {
        press(key);
        frames(2);
    }
    // Step 0 -> 2 on a target row, team and 0-based slot.
    void choose(int row, int team, int slot) {
        // Rows wrap, so pressing down reaches any row from any starting cursor. The bound ends the
        // loop if the row is never reached, and the assertion then reports it instead of the test
        // hanging.
        for (int i = 0; i < kSpellTargetRows && menuManager.cursor != row; ++i) move(kDown);
        ASSERT_EQ(menuManager.cursor, row);
        // With two teams that wrap, a single left press always lands on the other one.
        if (menuManager.subCursor != team) move(kLeft);
        move(kDecide);
        // Counts presses from slot 0, so cardCursor must be 0 and the menu in step 0 on entry.
        // Tests that loop over cases reset both beforehand.
        for (int i = 0; i < slot; ++i) move(kDown);
        move(kDecide);
        ASSERT_EQ(menuManager.page, 2);
    }
    // Searches everything recorded since the last clearRecord(). Clear the record and run a frame
    // first, or text from an earlier step may match.
    bool drewText(const std::string& text) {
        for (const std::string& s : hb().recordOf({"DrawTextWithFont"}))
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    bool recorded(const char* op, const std::string& text) {
        for (const std::string& s : hb().recordOf({op}))
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // Decide in step 2: true when it started a run (program state 2 after this one frame).
    bool decideStarts() {
        frame({kDecide});
        const bool started = gameManager.programState == StateSessionInit;
        // Puts the program state back so that the following frames run the menu again. Other
        // effects of a started run, such as the practice flag, are left in place.
        gameManager.programState = StateFrontEnd;
        frames(2);
        return started;
    }
};

TEST_F(SpellPracticeTest, TargetsWrapTeamsSwitchInStepZeroAndSlotsWrapPerTarget) {
    open();
    move(kUp);
    EXPECT_EQ(menuManager.cursor, 13);  // AREA01 -> FINAL BOSSCH
    move(kDown);
    EXPECT_EQ(menuManager.cursor, 0);
    move(kRight);
    EXPECT_EQ(menuManager.subCursor, 1);
    move(kLeft);
    EXPECT_EQ(menuManager.subCursor, 0);
    // Left from team A wraps to team B, so the slot checks below run on team B.
    move(kLeft);
    move(kDecide);
    EXPECT_EQ(menuManager.page, 1);
    move(kLeft);  // no team change once the target is chosen
    EXPECT_EQ(menuManager.subCursor, 1);
    EXPECT_FALSE(menuManager.moveLock);
    // Up from slot 0 wraps to the last slot, which shows the slot count: 3 slots give index 2.
    move(kUp);
    EXPECT_EQ(menuManager.cardCursor, 2);  // AREA01 team B has 3 slots
    move(kDown);
    EXPECT_EQ(menuManager.cardCursor, 0);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText("SPELLCARD 3"));
    EXPECT_FALSE(drewText("SPELLCARD 4"));
    // The hint about changing team with left and right must be gone once the target is chosen, in
    // line with the ignored key above.
    EXPECT_FALSE(drewText("左右キーでチームを変更"));
}

TEST_F(SpellPracticeTest, ModeStepByKindOfSlot) {
    open();
    // AREA01 team A slot 1 has only a LAP 2 card: entered on LAP 2, which up and down keep.
    choose(0, 0, 0);
    EXPECT_EQ(menuManager.modeCursor, 1);
    move(kUp);
    EXPECT_EQ(menuManager.modeCursor, 1);
    move(kDown);
    EXPECT_EQ(menuManager.modeCursor, 1);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText("Nothing ..."));
    EXPECT_FALSE(drewText("OVERDRIVE"));
    // Slot 2 carries the overdrive card: up and down cycle the three modes.
    settle();
    // Cancel waits for the decide lock, hence the settle() before it. It returns to the slot step
    // with the slot cursor kept, so one down moves from slot 1 to slot 2.
    press(kCancel);
    settle();
    move(kDown);
    move(kDecide);
    EXPECT_EQ(menuManager.modeCursor, 0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        move(kUp);
        seen.push_back(menuManager.modeCursor);
    }
    // Starting from 0, up wraps to 2 and then counts down to 0, so the three presses visit each
    // mode once.
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    move(kDown);
    EXPECT_EQ(menuManager.modeCursor, 1);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText("OVERDRIVE"));
    // Slot 3 has no overdrive card: up and down swap LAP 1 and LAP 2.
    settle();
    press(kCancel);
    // Leaving the mode step resets the mode, which stood at 1, so the next slot is not entered
    // with the old choice.
    EXPECT_EQ(menuManager.modeCursor, 0);
    settle();
    move(kDown);
    move(kDecide);
    move(kUp);
    // The press that gave 2 on the previous slot gives 1 here, since the overdrive mode is
    // skipped.
    EXPECT_EQ(menuManager.modeCursor, 1);
    move(kUp);
    EXPECT_EQ(menuManager.modeCursor, 0);
}

TEST_F(SpellPracticeTest, LapCardStartsOnlyOnceMetOutsidePractice) {
    // AREA03 team B slot 2: its LAP 2 card (record 33) was met in play, its LAP 1 card (29) never.
    writeRecordFile("SAVEDATA/Spells.svd", records({33}, 3, 0));
    // The first integer starts at 9 and must read 10 once the run has started; the refused decide
    // must not add to it.
    writeInts(savefile::kSystem, {9, 0});
    open();
    choose(2, 1, 1);
    EXPECT_EQ(menuManager.modeCursor, 0);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText("最新難題「キーロギング・トロイ」"));            // LAP 2 name shown
    EXPECT_TRUE(drewText("？？？？？？？？？？？？？？？？？？？？？"));  // LAP 1 hidden
    frames(2);
    const int cancels = countSe("CANCEL");
    EXPECT_FALSE(decideStarts());
    // A refused decide plays the cancel sound once and stays in the mode step.
    EXPECT_EQ(countSe("CANCEL"), cancels + 1);
    EXPECT_EQ(menuManager.page, 2);
    move(kDown);
    ASSERT_EQ(menuManager.modeCursor, 1);
    // Uses a plain frame, not decideStarts(), because the checks below need the started state left
    // as it is.
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_TRUE(statusManager.practice);
    EXPECT_EQ(stageManager.stageType, 6);
    EXPECT_TRUE(stageManager.lap2);
    EXPECT_FALSE(stageManager.overdrive);
    EXPECT_TRUE(playerManager.teamB);
    EXPECT_DOUBLE_EQ(playerManager.hitRadius, 0.75);
    EXPECT_EQ(menuManager.scene, SpellPractice);
    // Scene and step are kept when the run starts, so the menu can come back to the same card.
    EXPECT_EQ(menuManager.page, 2);
    EXPECT_EQ(saveDataManager.readInt(savefile::kSystem, 0), 10);
}

TEST_F(SpellPracticeTest, RunStartsTheTargetsStageTypeFlagsAndMusic) {
    // Attempts in the first file open the LAP 1 and LAP 2 cards; captures in the second open the
    // overdrive ones. The cases use all three modes, so both files are needed.
    writeRecordFile("SAVEDATA/Spells.svd", allRecords(1, 0));
    writeRecordFile("SAVEDATA/SpellsSP.svd", allRecords(1, 1));
    struct Case {
        int row, team, slot, mode;
        int stageType;
        bool lap2, overdrive;
        const char* track;
        int loopMs;
        double titleNumber;
    };
    // Mode 0 sets neither flag, mode 1 sets lap2 only, and mode 2 sets both lap2 and overdrive.
    const Case cases[] = {
        {0, 0, 0, 1, 1, true, false, "GameData/music/Stage01.ogg", 20270, 1.0},
        {0, 0, 1, 2, 1, true, true, "GameData/music/Boss01.ogg", 7171, 2.0},
        {2, 1, 1, 1, 6, true, false, "GameData/music/Boss06.ogg", 22516, 12.0},
        {6, 1, 4, 0, 14, false, false, "GameData/music/Boss14-2.ogg", 21333, 21.0},
        {10, 1, 4, 2, 19, true, true, "GameData/music/BossBN.ogg", 9290, 27.0},
        {13, 0, 6, 2, 22, true, true, "GameData/music/BossBEX2.ogg", 21944, 31.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        menuManager.page = 0;
        menuManager.cardCursor = 0;
        menuManager.subCursor = 0;
        open();
        choose(c.row, c.team, c.slot);
        // Three presses cover the whole cycle of modes. A slot with only a LAP 2 card is already
        // on mode 1 when entered and needs none.
        for (int i = 0; i < 3 && menuManager.modeCursor != c.mode; ++i) move(kDown);
        ASSERT_EQ(menuManager.modeCursor, c.mode);
        // Removes the music title plate of the previous case, which could otherwise satisfy the
        // search below.
        effectManager.clear();
        hb().clearRecord();
        frame({kDecide});
        ASSERT_EQ(gameManager.programState, StateSessionInit);
        EXPECT_EQ(stageManager.stageType, c.stageType);
        EXPECT_EQ(stageManager.lap2, c.lap2);
        EXPECT_EQ(stageManager.overdrive, c.overdrive);
        EXPECT_EQ(playerManager.teamB, c.team == 1);
        EXPECT_TRUE(recorded("OpenSoundFile", c.track));
        EXPECT_TRUE(recorded("SetSoundLoopBackTime", std::to_string(c.loopMs)));
        bool plate = false;
        effectManager.forEach(
            [&](const Effect& e) { plate |= e.key == "BGMNAME" && e.doubleParam == c.titleNumber; });
        EXPECT_TRUE(plate);
        gameManager.programState = StateFrontEnd;
        statusManager.practice = false;
    }
}

TEST_F(SpellPracticeTest, StageTypeFiveRunsItsSecondTrackSilently) {
    writeRecordFile("SAVEDATA/Spells.svd", allRecords(1, 0));
    open();
    choose(2, 0, 0);
    hb().clearRecord();
    frame({kDecide});
    ASSERT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_EQ(stageManager.stageType, 5);
    // The extension keeps this search from matching the second track, whose name starts the same
    // way.
    EXPECT_TRUE(recorded("OpenSoundFile", "GameData/music/Boss05.ogg"));
    EXPECT_TRUE(recorded("OpenSoundFile", "GameData/music/Boss05-2.ogg"));
    const std::vector<std::string> volumes = hb().recordOf({"ScaleSoundVolume"});
    // Must be fatal: back() on an empty vector is undefined.
    ASSERT_FALSE(volumes.empty());
    // The last volume call must have 0 as its first argument and name the second track, so that
    // track is opened but silent.
    EXPECT_NE(volumes.back().find("(0,"), std::string::npos) << volumes.back();
    EXPECT_NE(volumes.back().find("Boss05-2"), std::string::npos) << volumes.back();
}

TEST_F(SpellPracticeTest, OverdriveUnlocksOnceEveryOrdinaryCardWasCapturedInPractice) {
    struct Case {
        const char* what;
        int row, team;
        bool fileMissing;
        int skipRecord;  // an ordinary record left uncaptured, -1 none
        bool starts;
    };
    const Case cases[] = {
        {"AREA01 A all captured", 0, 0, false, -1, true},
        {"AREA01 A record 4 missing", 0, 0, false, 4, false},
        {"BOSSCH03 all captured", 10, 0, false, -1, true},
        {"BOSSCH03 record 190 missing", 10, 1, false, 190, false},
        {"no practice record file", 0, 0, true, -1, false},
    };
    writeRecordFile("SAVEDATA/Spells.svd", allRecords(1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordBlock block = ordinaryRecordBlock(c.row, c.team);
        // Attempts stay zero, so only the captures at 2k + 1 can unlock the card.
        std::vector<std::int32_t> sp(600, 0);
        for (int k = block.first; k <= block.last; ++k) sp[2 * k + 1] = k == c.skipRecord ? 0 : 1;
        if (c.fileMissing)
            std::remove(game.path("SAVEDATA/SpellsSP.svd").c_str());
        else
            writeRecordFile("SAVEDATA/SpellsSP.svd", sp);
        menuManager.page = 0;
        menuManager.cardCursor = 0;
        menuManager.subCursor = 0;
        open();
        // The table counts slots from 1 while choose() counts from 0, hence the subtraction.
        choose(c.row, c.team, spellCardOverdriveSlot(c.row, c.team) - 1);
        move(kUp);  // LAP 1 -> OVERDRIVE, selectable while locked
        ASSERT_EQ(menuManager.modeCursor, 2);
        hb().clearRecord();
        frame();
        // The message that overdrive can be tried must appear exactly in the cases where decide
        // then starts the run.
        EXPECT_EQ(drewText("オーバードライブモード挑戦可能！"), c.starts);
        const int cancels = countSe("CANCEL");
        frame({kDecide});
        EXPECT_EQ(gameManager.programState == StateSessionInit, c.starts);
        if (!c.starts) {
            EXPECT_EQ(countSe("CANCEL"), cancels + 1);
        } else {
            EXPECT_EQ(stageManager.stageType, practiceStageType(c.row, c.team));
            EXPECT_TRUE(stageManager.lap2);
            EXPECT_TRUE(stageManager.overdrive);
        }
        gameManager.programState = StateFrontEnd;
        statusManager.practice = false;
        settle();
    }
}

TEST_F(SpellPracticeTest, FinalTargetOpensBothOverdriveCardsTogether) {
    writeRecordFile("SAVEDATA/Spells.svd", allRecords(1, 0));
    std::vector<std::int32_t> sp(600, 0);
    // Captures the ordinary records 217 to 236 only; both overdrive cards have none, so neither
    // can depend on the other being captured.
    for (int k = 217; k <= 236; ++k) sp[2 * k + 1] = 1;
    sp[2 * 238] = 2;  // the second overdrive card already attempted: its name shows
    writeRecordFile("SAVEDATA/SpellsSP.svd", sp);
    open();
    choose(13, 1, 0);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText("No.254"));
    EXPECT_TRUE(drewText("オーバードライブモード挑戦可能！"));
    EXPECT_TRUE(menuManager.practiceRowFlag[2]);
    settle();
    press(kCancel);
    settle();
    // Cancel kept slot index 0, so six presses reach index 6, which is slot 7 in the table lookup
    // below.
    for (int i = 0; i < 6; ++i) move(kDown);
    move(kDecide);
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drewText(findSpellCard(13, 1, 7, CardLap::Overdrive)->name));
    EXPECT_TRUE(menuManager.practiceRowFlag[2]);
}

TEST_F(SpellPracticeTest, DecideIgnoresTheDecideLockButCancelWaitsForIt) {
    open();
    move(kDecide);
    ASSERT_EQ(menuManager.page, 1);
    EXPECT_TRUE(menuManager.decideLock);
    move(kDecide);  // within the 15 frames of the lock
    EXPECT_EQ(menuManager.page, 2);
    // The decide that entered step 2 has just been pressed, so its lock still holds and this
    // cancel is dropped.
    press(kCancel);  // still locked
    EXPECT_EQ(menuManager.page, 2);
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.page, 1);
}

TEST_F(SpellPracticeTest, CancelStepsBackToTheTitle) {
    open();
    choose(3, 1, 1);
    // Moves the mode off 0 so that the reset after cancel can be seen.
    move(kDown);
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.page, 1);
    EXPECT_EQ(menuManager.modeCursor, 0);
    // Each cancel clears only the cursor of the step it leaves: first the mode, then the slot, and
    // finally the team on the way to the title.
    EXPECT_EQ(menuManager.cardCursor, 1);
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.page, 0);
    EXPECT_EQ(menuManager.cardCursor, 0);
    statusManager.practice = true;  // as after a run
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.cursor, 2);
    EXPECT_EQ(menuManager.subCursor, 0);
    EXPECT_FALSE(statusManager.practice);
}

TEST_F(SpellPracticeTest, FirstFrameAfterARunOpensTheDoorAndReloadsThePracticeRecords) {
    writeRecordFile("SAVEDATA/Spells.svd", allRecords(1, 0));
    open();
    choose(0, 1, 0);
    move(kDown);
    // The run ended: reset keeps the cursors and the step, and the scene is chosen again.
    writeRecordFile("SAVEDATA/SpellsSP.svd", records({7}, 1, 1));
    menuManager.reset();
    menuManager.scene = SpellPractice;
    // Starts with an empty transition list, so the kinds found below come from this one frame.
    transitionManager = TransitionManager{};
    hb().clearRecord();
    frame();
    std::vector<std::string> kinds;
    for (const ScreenTransition& t : transitionManager.transitions) kinds.push_back(t.kind);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "FADEOUT"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "DOOR"), kinds.end());
    EXPECT_EQ(menuManager.practiceCaptures[7], 1);
    EXPECT_EQ(menuManager.practiceAttempts[7], 1);
    EXPECT_EQ(menuManager.page, 2);
    // Step 2 and LAP 2 are still selected, which puts the cursor on the card just captured.
    EXPECT_EQ(menuManager.modeCursor, 1);
    // The captured row turns cyan when selected.
    bool cyan = false;
    // Name and colour must occur in the same draw call; cyan on another row does not count.
    for (const std::string& s : hb().recordOf({"DrawTextWithFont"}))
        cyan |=
            s.find("潮符「Wendlecoveの怪異」") != std::string::npos && s.find("#80FFFF") != std::string::npos;
    EXPECT_TRUE(cyan);
}

}  // namespace
