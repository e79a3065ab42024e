#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "frame/replay_files.h"
#include "frontend/frontend_fixture.h"
#include "frontend/replay_list.h"
#include "kit/data_limits.h"

namespace {

constexpr int kUp = KitKeyUp, kDown = KitKeyDown, kLeft = KitKeyLeft, kRight = KitKeyRight, kDecide = KitKeyZ,
              kCancel = KitKeyX, kSkip = KitKeyLControl;

TEST_F(FrontEndTest, OpeningLastsExactly210Frames) {
    menuManager.scene = Opening;
    for (int i = 0; i < 209; ++i) frame();
    EXPECT_EQ(menuManager.scene, Opening);
    frame();
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.frameCounter, 0);
}

TEST_F(FrontEndTest, TitleSkipsLockedBossChallengeAndWraps) {
    enter(TitleMenu);
    menuManager.cursor = 2;
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 0);  // BOSS CHALLENGE is locked
    frames(3);
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 8);
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 0);
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 2);

    writeInts(savefile::kFlags, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    menuManager.cursor = 0;
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 1);
}

// A return to the title keeps the cursor of the scene left, as the end of a replay keeps the replay list's
// row: a row that is no title item, or the locked BOSS CHALLENGE, starts on GAME START, and decide there
// never opens the locked entry.
TEST_F(FrontEndTest, TitleNeverEntersALockedOrMissingItemWithTheCursorItWasLeftWith) {
    for (const int kept : {1, 9, 24, -1}) {
        SCOPED_TRACE(kept);
        enter(TitleMenu);
        settle();
        menuManager.cursor = kept;
        frame();
        EXPECT_EQ(menuManager.cursor, 0);
        press(kDecide);
        frames(70);
        EXPECT_EQ(menuManager.scene, PlayerSelect);
    }
    // Unlocked, BOSS CHALLENGE keeps the cursor and opens.
    writeInts(savefile::kFlags, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    enter(TitleMenu);
    settle();
    menuManager.cursor = 1;
    frame();
    EXPECT_EQ(menuManager.cursor, 1);
    press(kDecide);
    frames(70);
    EXPECT_EQ(menuManager.scene, BossChallengeSelect);
}

// Without Flags.svd every test of BOSS CHALLENGE reads both entries: two "R3" lines per title draw.
TEST_F(FrontEndTest, TitleReadsBothBossChallengeFlagsEachDraw) {
    std::remove(game.path("SAVEDATA/Flags.svd").c_str());
    enter(TitleMenu);
    menuManager.frameCounter = 2;  // past the music start, which reads Music.svd
    const std::size_t before = hb().screenLog().size();
    frame();
    ASSERT_EQ(hb().screenLog().size(), before + 2);
    EXPECT_EQ(hb().screenLog().back(), "R3 file not found: SAVEDATA\\Flags.svd\n");
}

TEST_F(FrontEndTest, GameStartOpensTheDoorThenPlayerSelect) {
    enter(TitleMenu);
    settle();
    frame({kDecide});
    EXPECT_TRUE(menuManager.doorMoving);
    for (int i = 0; i < 63; ++i) frame({kDecide});  // presses during the door do nothing
    EXPECT_EQ(menuManager.scene, TitleMenu);
    frame();
    EXPECT_EQ(menuManager.scene, TitleMenu);
    frame();
    EXPECT_EQ(menuManager.scene, PlayerSelect);
    EXPECT_EQ(menuManager.cursor, 0);
    bool charP = false;
    for (const ScreenTransition& t : transitionManager.transitions)
        charP |= t.kind == "CharP" && t.layer == 1;
    EXPECT_TRUE(charP);
}

// Cancel in PLAYER SELECT: the title shows at once, ignores input while the door closes for 65 frames, stays
// on the title and keeps its music playing. The title's frame counter wraps to 1, which starts the music
// again.
TEST_F(FrontEndTest, TitleDoorReturnKeepsTheMusicAndTheCounterWrapRestartsIt) {
    game.writeWav("GameData/music/title.ogg", 50);
    hb().setRecording(true);
    const auto titleOpens = [&] {
        int n = 0;
        for (const std::string& s : hb().recordOf({"OpenSoundFile"}))
            n += s.find("title.ogg") != std::string::npos;
        return n;
    };
    enter(PlayerSelect);
    settle();
    hb().clearRecord();
    frame({kCancel});
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_TRUE(menuManager.doorMoving && menuManager.doorClosing);
    for (int i = 0; i < 64; ++i) frame({i % 2 == 0 ? kDecide : kDown});
    EXPECT_TRUE(menuManager.doorMoving);
    frame();
    EXPECT_FALSE(menuManager.doorMoving);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.cursor, 0);
    EXPECT_EQ(titleOpens(), 0);

    menuManager.frameCounter = 19'999'999;
    frame();
    EXPECT_EQ(menuManager.frameCounter, 1);
    EXPECT_EQ(titleOpens(), 0);
    frame();
    EXPECT_EQ(titleOpens(), 1);
    EXPECT_EQ(saveDataManager.readInt(savefile::kMusic, 0), 1);
}

TEST_F(FrontEndTest, DecideLockBlocksTheNextFourteenFrames) {
    enter(PlayerSelect);
    settle();
    press(kDecide);  // to STAGE SELECT, sets the lock
    EXPECT_EQ(menuManager.scene, StageSelect);
    frame({kCancel});  // frame n + 2: still locked
    EXPECT_EQ(menuManager.scene, StageSelect);
    frames(13);
    press(kCancel);
    EXPECT_EQ(menuManager.scene, PlayerSelect);
}

TEST_F(FrontEndTest, TitleItemsLoadTheirTables) {
    writeInts(savefile::kSystem, {7, 216000});
    std::vector<std::int32_t> spells(600, 0);
    spells[2 * 5] = 3;
    spells[2 * 5 + 1] = 1;
    std::string bytes;
    for (std::int32_t v : spells) bytes += le32s({v});
    game.writeFile("SAVEDATA/Spells.svd", bytes);
    enter(TitleMenu);
    menuManager.cursor = 3;
    settle();
    press(kDecide);
    EXPECT_EQ(menuManager.scene, ResultArchive);
    EXPECT_EQ(menuManager.gamesStarted, 7);
    EXPECT_EQ(menuManager.totalPlayFrames, 216000);
    EXPECT_EQ(menuManager.spellAttempts[5], 3);
    EXPECT_EQ(menuManager.spellCaptures[5], 1);
    EXPECT_EQ(menuManager.frameCounter, 0);

    // Spell practice keeps the title's frame counter.
    enter(TitleMenu);
    menuManager.cursor = 2;
    menuManager.frameCounter = 40;
    settle();
    const int before = menuManager.frameCounter;
    frame({kDecide});
    EXPECT_EQ(menuManager.scene, SpellPractice);
    // Not 0 (no door); the practice menu's draw counts the frame as it does every frame.
    EXPECT_EQ(menuManager.frameCounter, before + 1);
}

TEST_F(FrontEndTest, GalleryBitsFromPracticeCaptures) {
    std::vector<std::int32_t> sp(600, 0);
    sp[2 * 148 + 1] = 1;  // AREA02 team A overdrive
    for (int card = 146; card < 154; ++card) sp[2 * card + 1] = 2;
    for (int card : {172, 183, 194, 205, 216, 237, 238}) sp[2 * card + 1] = 1;
    std::string bytes;
    for (std::int32_t v : sp) bytes += le32s({v});
    game.writeFile("SAVEDATA/SpellsSP.svd", bytes);
    for (int round = 0; round < 2; ++round) {
        enter(TitleMenu);
        menuManager.cursor = 6;
        settle();
        press(kDecide);
        ASSERT_EQ(menuManager.scene, Gallery);
        EXPECT_EQ(menuManager.galleryStoryCount, 8);
        EXPECT_EQ(menuManager.galleryChallengeCount, 7);
        const std::uint32_t bits = static_cast<std::uint32_t>(menuManager.galleryUnlocks);
        EXPECT_TRUE(bits & (1u << 2) && bits & (1u << 3));
        EXPECT_TRUE(bits & (1u << 21));
        EXPECT_FALSE(bits & (1u << 22));
        EXPECT_TRUE(bits & (1u << 23));
    }
}

TEST_F(FrontEndTest, StageSelectMovesOnlyOverClearedAreas) {
    // Team A cleared AREA01 and AREA02 in lap 1: AREA01..AREA03 are shown.
    writeInts(savefile::kFlags, {1, 0, 1, 0});
    enter(StageSelect);
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 2);
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 0);
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 1);
}

TEST_F(FrontEndTest, LapTwoNeedsTheNormAndStartsThePlay) {
    playerManager.setTeam(true, false);
    std::vector<std::int32_t> flags(40, 0);
    flags[15] = 1;  // team B cleared FINAL AREA in lap 1
    std::string fb;
    for (std::int32_t v : flags) fb += le32s({v});
    game.writeFile("SAVEDATA/Flags.svd", fb);
    writeInts(savefile::kSystem, {4, 0});
    enter(LapSelect);
    menuManager.cursor = 4;  // AREA05
    press(kDown);
    EXPECT_EQ(menuManager.subCursor, 1);
    menuManager.teamTotal[1] = 70'000'000'000ULL - 1;
    settle();
    press(kDecide);
    EXPECT_EQ(gameManager.programState, StateFrontEnd);  // below the norm: only "CANCEL"
    menuManager.teamTotal[1] = 70'000'000'000ULL;
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_EQ(stageManager.stageType, 10);
    EXPECT_TRUE(stageManager.lap2);
    EXPECT_EQ(stageManager.level, 5);
    EXPECT_EQ(saveDataManager.readInt(savefile::kSystem, 0), 5);
}

TEST_F(FrontEndTest, ResultArchivePagesWrapAndDirectionsWaitOnPageZero) {
    enter(ResultArchive);
    press(kUp);
    press(kLeft);
    EXPECT_EQ(menuManager.cursor, 0);
    EXPECT_EQ(menuManager.subCursor, 0);
    for (int i = 0; i < 8; ++i) {
        press(kDecide);
        frames(3);
    }
    EXPECT_EQ(menuManager.page, 8);
    press(kDecide);
    EXPECT_EQ(menuManager.page, 0);
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.cursor, 3);
}

TEST_F(FrontEndTest, ResultArchiveRowsShowTheCardRecords) {
    for (int k = 0; k < 300; ++k) menuManager.spellAttempts[k] = menuManager.spellCaptures[k] = 0;
    menuManager.spellAttempts[0] = 3;  // No.2: captured twice in three
    menuManager.spellCaptures[0] = 2;
    menuManager.spellAttempts[1] = 1;    // No.4: tried, never captured
    menuManager.spellAttempts[11] = -1;  // No.13: no record, row left out
    menuManager.totalPlayFrames = 216000;
    menuManager.gamesStarted = 12;
    enter(ResultArchive);
    menuManager.page = 1;
    for (const char* key : {"RESULTFONT", "SPECAFONT"})
        gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 16, 6, 18, -1, -1, 0), key);
    hb().setRecording(true);
    hb().clearRecord();
    frame();
    auto drawn = [&](const std::string& text) {
        for (const std::string& s : hb().recordOf({"DrawTextWithFont"}))
            if (s.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(drawn("(50, 150, \"No.2\", #80FFFF"));
    EXPECT_TRUE(drawn("(545, 150, \"3\", #80FFFF"));
    EXPECT_TRUE(drawn("(120, 170, \"光符「飛んで火に入る夏の虫」\", #FFFFFF"));
    EXPECT_TRUE(drawn("(120, 190, \"？？？？？？？？？？？？？？？？？？？？？\", #808080"));
    EXPECT_FALSE(drawn("(50, 210,"));  // record -1
    EXPECT_TRUE(drawn("(220, 400, \"プレイ時間　1:0:0\""));
    // The last page of a lap-2 list holds two rows.
    menuManager.page = 8;
    menuManager.cursor = 1;
    hb().clearRecord();
    frame();
    EXPECT_TRUE(drawn("(50, 170, \"No.232\""));
    EXPECT_FALSE(drawn("(50, 190,"));
}

TEST_F(FrontEndTest, ReplayListLineFormat) {
    // team A, stage type 7, lap 2, recorded 2025-03-07 09:05; the ten sets, entry 20 never written
    writeInts("Replay\\Replay3.rpy", {0, 7, 1, 0, 0, 25, 3, 7, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(replayListLine(".\\Replay\\Replay3.rpy"), "25/03/07　09:05　TEAM-A　LAP-2　STAGE4");
    writeInts("Replay\\Replay4.rpy", {1, 20, 0, 0, 0, 5, 12, 31, 23, 59, 2, 1, 2, 1, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(replayListLine(".\\Replay\\Replay4.rpy"), "5/12/31　23:59　TEAM-B　LAP-1　STAGE10");
    EXPECT_EQ(replayListLine(".\\Replay\\Replay5.rpy"), "--/--/--　--:--　------　-----　------");
    // Files the game could not have written are listed as such: a header cut short, a lap of 2, a boss
    // challenge whose sets have no team.
    writeInts("Replay\\Replay6.rpy", {0, 7, 1, 0, 0, 25, 3, 7, 9, 5});
    EXPECT_EQ(replayListLine(".\\Replay\\Replay6.rpy"), "--/--/--　--:--　UNPLAYABLE REPLAY");
    writeInts("Replay\\Replay7.rpy", {0, 7, 2, 0, 0, 25, 3, 7, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(replayListLine(".\\Replay\\Replay7.rpy"), "25/03/07　09:05　UNPLAYABLE REPLAY");
    writeInts("Replay\\Replay8.rpy", {1, 20, 0, 0, 0, 5, 12, 31, 23, 59, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(replayListLine(".\\Replay\\Replay8.rpy"), "5/12/31　23:59　UNPLAYABLE REPLAY");
}

TEST_F(FrontEndTest, ReplayListWrapsAndStartsOnlyPlayableSlots) {
    enter(ReplayList);
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 24);
    frames(3);
    press(kDecide);  // slot 25 is empty
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_FALSE(statusManager.replaying);
    // A replay with a lap the game never writes stays in the list, with the reason on the log.
    writeInts("Replay\\Replay25.rpy", {0, 1, 2, 0, 0, 25, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frames(3);
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_EQ(hb().screenLog().back(),
              "リプレイファイル読込失敗: lap value 2 in the header (0 for LAP 1 or 1 for LAP 2 expected)\n");
    writeInts("Replay\\Replay25.rpy", {0, 1, 0, 0, 0, 25, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frames(20);
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_TRUE(statusManager.replaying);
    EXPECT_EQ(menuManager.replayPath, ".\\Replay\\Replay25.rpy");
    EXPECT_EQ(menuManager.scene, ReplayList);
}

// A file larger than any replay the game writes is listed as one the game cannot play, and refused with the
// reason when chosen: its size alone tells, though its head (3 GiB of a sparse file) is a whole replay, which
// the list once showed and started. A replay at the size limit is listed and started as ever.
TEST_F(FrontEndTest, TheReplayListRefusesAFileLargerThanAnyReplayTheGameWrites) {
    // Team A, stage type 7, lap 2, recorded 2025-03-07 09:05; one row, and the end marker.
    for (const char* slot : {"Replay\\Replay1.rpy", "Replay\\Replay2.rpy"})
        writeInts(slot, {0, 7, 1, 0, 0, 25, 3, 7, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, -1});
    ASSERT_EQ(::truncate(game.path("Replay/Replay1.rpy").c_str(), static_cast<off_t>(kReplaySizeLimit)), 0);
    ASSERT_EQ(::truncate(game.path("Replay/Replay2.rpy").c_str(), off_t{3} << 30), 0);
    EXPECT_EQ(replayListLine(".\\Replay\\Replay1.rpy"), "25/03/07　09:05　TEAM-A　LAP-2　STAGE4");
    EXPECT_EQ(replayListLine(".\\Replay\\Replay2.rpy"), "--/--/--　--:--　UNPLAYABLE REPLAY");
    enter(ReplayList);
    press(kDown);
    frames(3);
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_FALSE(statusManager.replaying);
    EXPECT_EQ(
        hb().screenLog().back(),
        "リプレイファイル読込失敗: too large to be a replay the game wrote (3221225472 bytes, 268435456 at "
        "most)\n");
    press(kUp);
    frames(20);
    frame({kDecide});
    EXPECT_EQ(gameManager.programState, StateSessionInit);
    EXPECT_TRUE(statusManager.replaying);
    EXPECT_EQ(menuManager.replayPath, ".\\Replay\\Replay1.rpy");
}

TEST_F(FrontEndTest, SavingAReplayKeepsTheOldSlotWhenTheCopyFails) {
    game.writeFile("Replay/Replay1.rpy", "old replay");
    // No current replay: the copy fails and the slot keeps its file.
    DeletePlainFile(savefile::kReplay);
    EXPECT_FALSE(copyReplayToSlot(1));
    EXPECT_EQ(game.readFile("Replay/Replay1.rpy"), "old replay");

    game.writeFile("SAVEDATA/Replay.svd", "new replay");
    enter(ReplaySave);
    settle();
    press(kDecide);
    EXPECT_EQ(game.readFile("Replay/Replay1.rpy"), "new replay");
    frames(3);
    press(kDown);
    settle();
    press(kDecide);
    EXPECT_EQ(game.readFile("Replay/Replay2.rpy"), "new replay");
    EXPECT_EQ(menuManager.scene, ReplaySave);

    // Leaving deletes the current replay and goes back to STAGE SELECT after a story play.
    stageManager.stageType = 3;
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, StageSelect);
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));
}

TEST_F(FrontEndTest, ReplaySaveQuestionNoDeletesAndLeadsByStageType) {
    game.writeFile("SAVEDATA/Replay.svd", "r");
    stageManager.stageType = 20;
    menuManager.scene = ReplaySavePrompt;
    menuManager.frameCounter = 0;
    frame();
    frame({kDown});
    frame({kDown});
    frame({kDown});
    frame({kDown});
    EXPECT_EQ(menuManager.cursor, 1);  // a held direction moves once
    frames(3);
    press(kDown);
    EXPECT_EQ(menuManager.cursor, 0);
    frames(3);
    press(kDown);
    settle();
    press(kDecide);
    EXPECT_EQ(menuManager.scene, BossChallengeSelect);
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));
}

TEST_F(FrontEndTest, OptionVolumesStepAndSave) {
    enter(Option);
    settle();
    press(kDecide);  // edit the music volume
    EXPECT_TRUE(menuManager.altMode);
    press(kUp);
    EXPECT_DOUBLE_EQ(soundManager.bgmVolume, 165.75);
    for (int i = 0; i < 14; ++i) {
        frames(3);
        press(kDown);
    }
    EXPECT_DOUBLE_EQ(soundManager.bgmVolume, 0.0);
    settle();
    press(kCancel);  // stop editing: both volumes and the dead zone saved
    EXPECT_FALSE(menuManager.altMode);
    EXPECT_DOUBLE_EQ(saveDataManager.readDouble(savefile::kConfig, 0), 0.0);
    EXPECT_DOUBLE_EQ(saveDataManager.readDouble(savefile::kConfig, 1), 153.0);
}

TEST_F(FrontEndTest, OptionStepsStopAtTheLimitsFromOffGridValues) {
    // Values from edited save files that lie off the step grid.
    soundManager.bgmVolume = 250.0;
    inputManager.padDeadZone = 30;
    enter(Option);
    settle();
    press(kDecide);  // edit the music volume
    press(kUp);
    EXPECT_DOUBLE_EQ(soundManager.bgmVolume, 255.0);
    frames(3);
    press(kUp);
    EXPECT_DOUBLE_EQ(soundManager.bgmVolume, 255.0);
    settle();
    press(kCancel);
    frames(3);
    press(kDown);
    frames(3);
    press(kDown);
    ASSERT_EQ(menuManager.cursor, 2);
    settle();
    press(kDecide);  // edit the dead zone
    press(kDown);
    EXPECT_EQ(inputManager.padDeadZone, 0);
    frames(3);
    press(kDown);
    EXPECT_EQ(inputManager.padDeadZone, 0);
    inputManager.padDeadZone = 980;
    frames(3);
    press(kUp);
    EXPECT_EQ(inputManager.padDeadZone, 1000);
    frames(3);
    press(kUp);
    EXPECT_EQ(inputManager.padDeadZone, 1000);
}

TEST_F(FrontEndTest, OptionButtonCaptureSwapsRows) {
    enter(Option);
    menuManager.cursor = 3;  // shot row
    EXPECT_EQ(inputManager.rowSlot[5], 4);
    hb().setPad(1, 1 << 4);  // button on pad bit 4, the bomb row's
    frame();
    hb().setPad(1, 0);
    EXPECT_EQ(inputManager.rowSlot[4], 4);
    EXPECT_EQ(inputManager.rowSlot[5], 5);
    // Buttons beyond the input table's sixteen bits are not taken.
    hb().setPad(1, 1 << 20);
    frame();
    hb().setPad(1, 0);
    EXPECT_EQ(inputManager.rowSlot[4], 4);
    // Leaving writes the five buttons.
    menuManager.cursor = 9;
    settle();
    press(kDecide);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(saveDataManager.readInt(savefile::kPadConfig, 1), 4);
    EXPECT_EQ(saveDataManager.readInt(savefile::kPadConfig, 2), 5);
}

TEST_F(FrontEndTest, GalleryListAndView) {
    menuManager.galleryUnlocks = 1;
    game.writePng("GAMEDATA/img/gallery/a.png", 8, 8);
    game.writeFile("GAMEDATA/texts/Gallery.csv", "id,path\n1,\"GAMEDATA/img/gallery/a.png\"\n");
    enter(Gallery);
    menuManager.cursor = 1;
    settle();
    press(kDecide);  // locked
    EXPECT_EQ(menuManager.scene, Gallery);
    menuManager.cursor = 0;
    settle();
    press(kDecide);
    ASSERT_EQ(menuManager.scene, GalleryView);
    EXPECT_EQ(menuManager.galleryImages.size(), 1u);
    press(kRight);
    EXPECT_EQ(menuManager.subCursor, 0);  // one picture: paging keeps it
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, Gallery);
    EXPECT_TRUE(menuManager.galleryImages.empty());
}

TEST_F(FrontEndTest, EmptyMusicRoomAndPicturelessGalleryEntryIgnoreMoves) {
    menuManager.musicText[0][0] = "LAST";
    menuManager.musicLast = -1;
    enter(MusicRoom);
    const int title = soundManager.bgmHandle[0];
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 0);
    settle();
    press(kDecide);
    EXPECT_EQ(soundManager.bgmHandle[0], title);  // the title music keeps playing
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, TitleMenu);

    // Gallery.csv without rows for the entry: the view opens on no picture and paging keeps it there.
    game.writeFile("GAMEDATA/texts/Gallery.csv", "id,path\n");
    menuManager.galleryUnlocks = 1;
    enter(Gallery);
    settle();
    press(kDecide);
    ASSERT_EQ(menuManager.scene, GalleryView);
    EXPECT_TRUE(menuManager.galleryImages.empty());
    press(kLeft);
    EXPECT_EQ(menuManager.subCursor, 0);
    frames(3);
    press(kRight);
    EXPECT_EQ(menuManager.subCursor, 0);
}

TEST_F(FrontEndTest, MusicRoomSwitchesVersionsOnlyForTwoVersionTracks) {
    for (int i = 0; i < 3; ++i) menuManager.musicText[0][i] = i == 1 ? "Acrylonitrile" : "Track";
    menuManager.musicText[0][3] = "LAST";
    menuManager.musicLast = 2;
    enter(MusicRoom);
    menuManager.cursor = 1;
    settle();
    press(kDecide);
    EXPECT_EQ(menuManager.page, 1);
    settle();
    press(kSkip);
    EXPECT_TRUE(menuManager.altMode);
    press(kSkip);
    EXPECT_FALSE(menuManager.altMode);
    frames(3);
    press(kUp);
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 0);
    frames(3);
    press(kUp);
    EXPECT_EQ(menuManager.cursor, 2);  // wraps to the last row
    settle();
    press(kCancel);
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(menuManager.cursor, 5);
}

}  // namespace

// The count of plays started stops at its largest value; a negative count (a damaged file) starts again from
// 0.
TEST_F(FrontEndTest, PlaysStartedCountStopsAtItsLimit) {
    for (const auto& [stored, written] : {std::pair{2147483647, 2147483647}, std::pair{-8, 1}}) {
        SCOPED_TRACE(stored);
        writeInts(savefile::kSystem, {stored, 0});
        gameManager.programState = StateFrontEnd;
        enter(LapSelect);
        menuManager.cursor = 0;  // AREA01, lap 1
        settle();
        frame({kDecide});
        ASSERT_EQ(gameManager.programState, StateSessionInit);
        EXPECT_EQ(saveDataManager.readInt(savefile::kSystem, 0), written);
    }
}
