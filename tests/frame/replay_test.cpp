#include <unistd.h>

#include <cstdint>
#include <functional>
#include <set>

#include "frame/replay_files.h"
#include "frame/save_data.h"
#include "frame_fixture.h"
#include "stub_play.h"
#include "support/child_process.h"

namespace {

class Replay : public FrameTest {
  protected:
    Replay() {
        game.makeFolder("SAVEDATA");
        bootSetup();
        play.install();
        hb().setWallClock(1234567890);
    }

    // One pass of the frame loop with the given keys held.
    void frame(const std::set<int>& keys) {
        hb().releaseAllKeys();
        for (int k : keys) hb().setKey(k, true);
        ASSERT_EQ(inputManager.update(), 0);
        runFrame();
    }

    void startPlay(bool replaying, const std::string& path = "") {
        play.settings.stageType = 3;
        play.settings.level = 1;
        play.settings.replaying = replaying;
        menuManager.replayPath = path;
        gameManager.programState = StateSessionInit;
        frame({});
    }

    // Runs the loop while the play lasts (at most limit passes), keys chosen by the pass number.
    int runWhilePlaying(const std::function<std::set<int>(int)>& keys, int limit = 2000) {
        int pass = 0;
        while (gameManager.programState == StateGameplay && pass < limit) frame(keys(pass++));
        return pass;
    }

    void writeReplay(const std::string& rel, const std::string& body, std::int32_t type = 3,
                     std::int32_t team = 0) {
        std::string header = le32({team, type, 0, 0, 777, 26, 12, 13, 20, 0});
        header += le32({1, 2, 2, 1, 1, 2, 1, 2, 1, 1});
        header += le32({0});
        game.writeFile(rel, header + body);
    }

    StubPlay play;
};

}  // namespace

TEST_F(Replay, RecordingWritesTheRowsOfEachFrame) {
    startPlay(false);
    ASSERT_EQ(gameManager.programState, StateGameplay);
    // Z for three frames, a frame with nothing, then Z and left together.
    const std::set<int> script[] = {{kKeyZ}, {kKeyZ}, {kKeyZ}, {}, {kKeyZ, kKeyLeft}};
    for (const auto& keys : script) frame(keys);
    inputManager.closeReplayFile();
    const std::string file = bytes("SAVEDATA/Replay.svd");
    ASSERT_GE(file.size(), 84u);
    EXPECT_EQ(file.substr(0, 16), le32({0, 3, 0, 1}));
    EXPECT_EQ(file.substr(16, 4), le32({1234567890}));
    EXPECT_EQ(file.substr(80, 4), le32({0}));
    EXPECT_EQ(file.substr(84), le32({0, 4, 1, 1, 4, 2, 2, 4, 3, 4, 0, 1, 4, 4, 1}));
    // The seed went into the generator as well as the header.
    EXPECT_EQ(play.frames[0].updateDraw, [] {
        seedRandom(1234567890u);
        return randomInt(1 << 20);
    }());
}

TEST_F(Replay, RecordingStartsEachPlayOnAFreshFile) {
    game.writeFile("SAVEDATA/Replay.svd", std::string(5000, '\x55'));
    startPlay(false);
    frame({kKeyZ});
    inputManager.closeReplayFile();
    EXPECT_EQ(bytes("SAVEDATA/Replay.svd").size(), 84u + 12u);
}

TEST_F(Replay, RecordThenPlayBackFeedsEveryFrameTheSameRows) {
    // A play with movement, shots, a pause entered and left through the menu, a held talk-skip, and a clear.
    auto recordKeys = [](int pass) -> std::set<int> {
        std::set<int> k;
        if (pass % 7 < 4) k.insert(kKeyLeft);
        if (pass % 11 > 2) k.insert(kKeyZ);
        if (pass % 13 == 5) k.insert(kKeyX);
        if (pass >= 20 && pass < 60) k.insert(kKeyLeftShift);
        if (pass == 40 || pass == 41) k.insert(kKeyEscape);  // pause (stage frame > 30)
        if (pass == 47) k = {kKeyZ};                         // the menu's decide resumes the play
        if (pass >= 70 && pass < 90) k.insert(kKeyLeftControl);
        if (pass == 120) k.insert(kKeyEscape);
        if (pass == 121) k = {kKeyZ, kKeyUp};
        return k;
    };
    play.clearAtFrame = 200;
    startPlay(false);
    runWhilePlaying(recordKeys);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    const std::vector<StubPlay::Frame> recorded = play.frames;
    ASSERT_EQ(recorded.size(), 201u);
    EXPECT_EQ(play.draws, play.updates);

    game.makeFolder("Replay");
    game.writeFile("Replay/Replay3.rpy", bytes("SAVEDATA/Replay.svd"));
    play.frames.clear();
    seedRandom(1);  // whatever the generator did meanwhile
    // Playback with fast-forward for a stretch and the recorded keys no longer pressed; Z held live changes
    // nothing.
    startPlay(true, ".\\Replay\\Replay3.rpy");
    ASSERT_EQ(gameManager.programState, StateGameplay);
    const int passes = runWhilePlaying([](int pass) -> std::set<int> {
        if (pass >= 10 && pass < 30) return {kKeyLeftControl, kKeyZ};
        return {kKeyZ};
    });
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 6u);
    ASSERT_EQ(play.frames.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(play.frames[i].stageFrame, recorded[i].stageFrame);
        EXPECT_EQ(play.frames[i].rows, recorded[i].rows);
        EXPECT_EQ(play.frames[i].updateDraw, recorded[i].updateDraw);
        EXPECT_EQ(play.frames[i].drawDraw, recorded[i].drawDraw);
    }
    EXPECT_EQ(passes, 201 - 20 * 3);  // 20 fast-forwarded passes ran four frames each
    EXPECT_EQ(play.settings.stageType, 3);
    EXPECT_EQ(play.settings.level, 1);
}

TEST_F(Replay, GameOverMarkerEndsPlaybackAtTheSameFrame) {
    play.gameOverAtFrame = 50;
    startPlay(false);
    runWhilePlaying(
        [](int pass) -> std::set<int> { return pass % 3 ? std::set<int>{kKeyRight} : std::set<int>{}; }, 80);
    const std::vector<StubPlay::Frame> recorded = play.frames;
    inputManager.writeReplayEndMarker();  // leaving the game-over menu
    inputManager.closeReplayFile();
    const std::string file = bytes("SAVEDATA/Replay.svd");
    // The frame at which the play ended, as a pause row every reader drops, then the marker of the game over
    // and the one of leaving its menu.
    const auto ended = static_cast<std::int32_t>(recorded.size());
    EXPECT_EQ(file.substr(file.size() - 20), le32({ended, RowPause, 1, -1, -1}));

    game.writeFile("r.rpy", file);
    play.frames.clear();
    soundManager.bgmHandle[0] = 12345;  // halting a stale handle is harmless
    startPlay(true, "r.rpy");
    runWhilePlaying([](int) { return std::set<int>{}; });
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 1u);
    EXPECT_FALSE(play.settings.replaying);
    EXPECT_GE(play.poolClears, 1);
    // Every recorded frame plays, the one that lost the last life included; the marker ends the playback in
    // the frame after it, where the live play ended.
    ASSERT_EQ(play.frames.size(), recorded.size());
    for (std::size_t i = 0; i < play.frames.size(); ++i) {
        EXPECT_EQ(play.frames[i].rows, recorded[i].rows) << i;
        EXPECT_EQ(play.frames[i].updateDraw, recorded[i].updateDraw) << i;
    }
}

TEST_F(Replay, AnIdleEndPlaysBackToTheGameOverWithAndWithoutTheEndFrame) {
    // Keys for the first 20 frames, then none until the last life is lost at frame 60: the marker comes long
    // after the last row.
    play.gameOverAtFrame = 60;
    startPlay(false);
    runWhilePlaying(
        [](int pass) -> std::set<int> { return pass < 20 ? std::set<int>{kKeyZ} : std::set<int>{}; }, 100);
    const std::vector<StubPlay::Frame> recorded = play.frames;
    inputManager.closeReplayFile();
    const std::string file = bytes("SAVEDATA/Replay.svd");
    const std::string endFrame = le32({static_cast<std::int32_t>(recorded.size()), RowPause, 1});
    ASSERT_EQ(file.substr(file.size() - 16), endFrame + le32({-1}));
    // The file as written, and in the form without the end frame (a recording of an older build).
    const std::string withoutEnd = file.substr(0, file.size() - 16) + le32({-1});
    for (const std::string& body : {file, withoutEnd}) {
        SCOPED_TRACE(body.size() == file.size() ? "with the end frame" : "without it");
        game.writeFile("r.rpy", body);
        play.frames.clear();
        startPlay(true, "r.rpy");
        runWhilePlaying([](int) { return std::set<int>{}; });
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        EXPECT_EQ(menuManager.scene, 1u);
        ASSERT_EQ(play.frames.size(), recorded.size());
        for (std::size_t i = 0; i < play.frames.size(); ++i) {
            EXPECT_EQ(play.frames[i].rows, recorded[i].rows) << i;
            EXPECT_EQ(play.frames[i].updateDraw, recorded[i].updateDraw) << i;
        }
    }
}

TEST_F(Replay, EscapeEndsPlaybackAndFastForwardRunsFourPasses) {
    writeReplay("r.rpy", le32({0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 4, 4, 4, 5}));
    startPlay(true, "r.rpy");
    frame({kKeyLeftControl});
    EXPECT_EQ(play.updates, 4);
    EXPECT_EQ(play.draws, 4);
    EXPECT_EQ(play.fpsDraws, 1);
    EXPECT_EQ(play.frames[3].rows[RowShot], 4);
    EXPECT_EQ(play.frames[3].rows[RowSkip], 0);  // the live skip row is not what the play sees
    frame({kKeyEscape, kKeyLeftControl});
    // The pass that ended the playback is the last one of the frame.
    EXPECT_EQ(play.updates, 5);
    EXPECT_EQ(play.draws, 5);
    EXPECT_EQ(play.fpsDraws, 2);
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 6u);
}

TEST_F(Replay, DamagedFilesAreRefusedBeforeThePlayStarts) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
        std::uint64_t size = 0;  // when not 0, the file made this long by a hole after its bytes
    };
    const std::string sets = le32({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const std::string good = le32({0, 3, 0, 0, 1, 26, 1, 1, 1, 1}) + sets + le32({0});
    const Case cases[] = {
        {"empty", "", "shorter than a replay header (0 bytes)"},
        {"header cut inside the set array", good.substr(0, 79), "shorter than a replay header (79 bytes)"},
        {"stage type 0", le32({0, 0}) + good.substr(8), "stage type 0 in the header (1 to 22 expected)"},
        {"team 2", le32({2, 3}) + good.substr(8),
         "team value 2 in the header (0 for team A or 1 for team B expected)"},
        {"frame going back", good + le32({0, 4, 1, 2, 4, 5, 1, 4, 9}), "frame 1 at byte 108 after frame 2"},
        {"row out of range", good + le32({0, 9, 5}), "row 9 at byte 84 (0 to 8 expected)"},
        // Refused by its size, unread: its head alone would play.
        {"a whole replay at the head of 3 GiB", good + le32({0, 4, 1, -1}),
         "too large to be a replay the game wrote (3221225472 bytes, 268435456 at most)",
         std::uint64_t{3} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.writeFile("bad.rpy", c.bytes);
        if (c.size) {
            ASSERT_EQ(::truncate(game.path("bad.rpy").c_str(), static_cast<off_t>(c.size)), 0);
        }
        play.resets = 0;
        menuManager.scene = 6;
        const std::size_t logged = log().size();
        startPlay(true, "bad.rpy");
        EXPECT_EQ(gameManager.programState, StateFrontEnd);
        EXPECT_EQ(menuManager.scene, 6u);
        EXPECT_FALSE(play.settings.replaying);
        EXPECT_EQ(play.resets, 0);
        ASSERT_EQ(log().size(), logged + 1);
        EXPECT_EQ(log().back(), std::string("リプレイファイル読込失敗: ") + c.reason + "\n");
    }
    startPlay(true, "missing.rpy");
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(log().back(), "リプレイファイル読込失敗: cannot be opened\n");
}

TEST_F(Replay, ThePlaybackReaderStaysInsideTheRowsOfABodyThatChangedAfterItsCheck) {
    // The file is checked when the playback starts; should it change under the running playback, the reader
    // still reads only its own rows. Frame 0: rows out of range, a recorded pause press, then shot. Frame 1:
    // bomb, whose button is now pause's.
    writeReplay("r.rpy", "");
    inputManager.rowSlot[RowBomb] = inputManager.rowSlot[RowPause];
    startPlay(true, "r.rpy");
    writeReplay("r.rpy", le32({0, 9, 5, 0, -2, 1, 0, 7, 3, 0, 4, 2, 1, 5, 6}));
    std::FILE* f = std::fopen(game.path("r.rpy").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, kReplayBodyOffset, SEEK_SET), 0);
    inputManager.beginPlayback(f);
    frame({});
    ASSERT_EQ(play.frames.size(), 1u);
    EXPECT_EQ(play.frames[0].rows, (std::array<int, 9>{0, 0, 0, 0, 2, 0, 0, 0, 0}));
    frame({});
    // Rows play back row by row: the bomb keeps its recorded hold whatever the buttons are now.
    EXPECT_EQ(play.frames[1].rows, (std::array<int, 9>{0, 0, 0, 0, 0, 6, 0, 0, 0}));
    for (int i = 0; i < 5; ++i) frame({});  // past the end: the play goes on without input
    EXPECT_EQ(gameManager.programState, StateGameplay);
    EXPECT_EQ(play.frames.size(), 7u);
    EXPECT_EQ(play.frames.back().rows, (std::array<int, 9>{}));
}

TEST_F(Replay, ATripleCutShortEndsPlaybackCleanly) {
    writeReplay("r.rpy", le32({0, 4, 1, 1, 4}) + std::string("\x02\x00", 2));
    startPlay(true, "r.rpy");
    frame({});
    EXPECT_EQ(gameManager.programState, StateGameplay);
    frame({});
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(menuManager.scene, 1u);
    EXPECT_FALSE(play.settings.replaying);
    EXPECT_EQ(play.frames.size(), 1u);
}

TEST_F(Replay, PlaybackRestoresTheSetsOfTheHeader) {
    writeReplay("r.rpy", "", 22, 1);
    startPlay(true, "r.rpy");
    EXPECT_TRUE(play.settings.teamB);
    EXPECT_EQ(play.settings.stageType, 22);
    const int expected[10] = {1, 2, 2, 1, 1, 2, 1, 2, 1, 1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(menuManager.bcSet[i], expected[i]) << i;
    // The seed came from the header.
    seedRandom(777);
    const int first = randomInt(1 << 20);
    resetFrameGlobals();
    game.writeFile("SAVEDATA/Score.svd", "");
    play.install();
    writeReplay("r.rpy", le32({0, 4, 1}));
    startPlay(true, "r.rpy");
    frame({});
    EXPECT_EQ(play.frames[0].updateDraw, first);
}

TEST_F(Replay, SavingASlotReplacesItWholeAndDiscardingClosesTheRecording) {
    game.writeFile("SAVEDATA/Replay.svd", std::string(100, 'a'));
    game.writeFile("Replay/Replay25.rpy", std::string(500, 'b'));
    EXPECT_EQ(replaySlotPath(7), ".\\Replay\\Replay7.rpy");
    EXPECT_TRUE(copyReplayToSlot(25));
    EXPECT_EQ(bytes("Replay/Replay25.rpy"), std::string(100, 'a'));
    EXPECT_FALSE(copyReplayToSlot(26));
    EXPECT_FALSE(copyReplayToSlot(0));
    startPlay(false);
    frame({kKeyZ});
    deleteCurrentReplay();
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));
    EXPECT_EQ(inputManager.replayFile, nullptr);
    frame({kKeyZ});  // the play goes on unrecorded, nothing written anywhere
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));
    // Without a current replay the slot is left as it was.
    EXPECT_FALSE(copyReplayToSlot(25));
    EXPECT_EQ(bytes("Replay/Replay25.rpy"), std::string(100, 'a'));
}

// A recording larger than any replay the game writes (a sparse file of 3 GiB, whose head is a whole replay)
// is not saved into a slot, and the slot keeps its replay: the copy read all of it into memory first, and in
// a child kept to a gigabyte of address space it ran out.
TEST_F(Replay, SavingASlotRefusesARecordingLargerThanAnyTheGameWrites) {
    game.writeFile("Replay/Replay1.rpy", "old replay");
    writeReplay("SAVEDATA/Replay.svd", le32({0, 4, 1, -1}));
    ASSERT_EQ(::truncate(game.path("SAVEDATA/Replay.svd").c_str(), off_t{3} << 30), 0);
    const ChildRun r = runInChild([](int out) {
        sayToParent(out, copyReplayToSlot(1) ? "saved" : "refused");
        return 0;
    });
    ASSERT_TRUE(r.ended) << r.said;
    EXPECT_EQ(r.status, 0) << r.said;
    EXPECT_EQ(r.said, "refused\n");
    EXPECT_EQ(bytes("Replay/Replay1.rpy"), "old replay");
}

TEST_F(Replay, APlayWithoutAnyInputStillHasAWholeHeaderAndPlaysBack) {
    // Nothing held for the whole play, and a clear ends it: no row and no marker follow the header.
    play.clearAtFrame = 40;
    startPlay(false);
    runWhilePlaying([](int) { return std::set<int>{}; });
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    const std::string file = bytes("SAVEDATA/Replay.svd");
    ASSERT_EQ(file.size(), 84u);
    EXPECT_EQ(file.substr(80), le32({0}));

    const std::vector<StubPlay::Frame> recorded = play.frames;
    EXPECT_TRUE(copyReplayToSlot(2));
    play.frames.clear();
    startPlay(true, replaySlotPath(2));
    ASSERT_EQ(gameManager.programState, StateGameplay);
    runWhilePlaying([](int) { return std::set<int>{}; });
    EXPECT_EQ(menuManager.scene, 6u);  // played to its clear, not refused
    ASSERT_EQ(play.frames.size(), recorded.size());
    EXPECT_EQ(play.frames.back().updateDraw, recorded.back().updateDraw);
    for (const std::string& line : log())
        EXPECT_EQ(line.find("リプレイファイル読込失敗"), std::string::npos) << line;

    // Such a file without its unused last header entry, as a recording that never filled it out leaves it,
    // plays back too.
    game.writeFile("Replay/Replay3.rpy", file.substr(0, 80));
    play.frames.clear();
    startPlay(true, replaySlotPath(3));
    ASSERT_EQ(gameManager.programState, StateGameplay);
    runWhilePlaying([](int) { return std::set<int>{}; });
    EXPECT_EQ(play.frames.size(), recorded.size());
}

TEST_F(Replay, APlayThatEndsWithoutClosingItsReplayLeavesACompleteFile) {
    play.clearAtFrame = 1;
    play.closesReplay = false;
    startPlay(false);
    frame({kKeyZ});
    frame({kKeyZ});
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(inputManager.replayFile, nullptr);
    EXPECT_EQ(bytes("SAVEDATA/Replay.svd").substr(84), le32({0, 4, 1, 1, 4, 2}));
}

TEST_F(Replay, RandomlyDamagedReplaysNeverTakeThePlayOffTheRails) {
    // Headers and bodies of random bytes, and valid recordings cut or overwritten at random places: a
    // playback either refuses the file, plays on, or ends at the title, and reads only its own rows.
    play.clearAtFrame = 30;
    startPlay(false);
    runWhilePlaying([](int pass) {
        return pass % 2 ? std::set<int>{kKeyZ, kKeyLeft} : std::set<int>{kKeyX};
    });
    const std::string good = bytes("SAVEDATA/Replay.svd");
    std::uint32_t s = 12345;
    auto next = [&] { return s = s * 1664525u + 1013904223u; };
    for (int round = 0; round < 60; ++round) {
        std::string file = good;
        switch (round % 3) {
            case 0:
                file.resize(next() % (good.size() + 1));
                break;
            case 1:
                for (int k = 0; k < 8; ++k) file[next() % file.size()] = static_cast<char>(next());
                break;
            default:
                file = good.substr(0, 84);
                for (int k = 0; k < 60; ++k) file += static_cast<char>(next() >> 24);
        }
        game.writeFile("r.rpy", file);
        play.frames.clear();
        startPlay(true, "r.rpy");
        for (int i = 0; i < 40 && gameManager.programState == StateGameplay; ++i) frame({});
        ASSERT_TRUE(gameManager.programState == StateGameplay || gameManager.programState == StateFrontEnd);
        for (const StubPlay::Frame& f : play.frames) ASSERT_EQ(f.rows[RowPause], 0);
        gameManager.programState = StateFrontEnd;
        inputManager.stopReplay();
    }
}
