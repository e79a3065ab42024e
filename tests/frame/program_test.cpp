#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frame/save_data.h"
#include "frame/startup.h"
#include "frame_fixture.h"
#include "stub_play.h"
#include "support/other_copy.h"

namespace {

class Program : public FrameTest {
  protected:
    Program() { play.install(); }
    StubPlay play;
};

int drawCalls(HeadlessBackend& hb) {
    int n = 0;
    for (const KitRecordEntry& e : hb.record())
        if (e.op.rfind("Draw", 0) == 0) ++n;
    return n;
}

}  // namespace

TEST_F(Program, BootThenFrontEndThenPlayStartThenGameplay) {
    hb().setRecording(true);
    int frontUpdates = 0, frontDraws = 0;
    static int* updates;
    static int* draws;
    updates = &frontUpdates;
    draws = &frontDraws;
    programHooks.frontEndUpdate = [] { ++*updates; };
    programHooks.frontEndDraw = [] { ++*draws; };

    runFrame();  // boot: options, pad settings, save files, the whole manifest; nothing drawn
    EXPECT_EQ(gameManager.programState, StateFrontEnd);
    EXPECT_EQ(frontUpdates + frontDraws, 0);
    EXPECT_EQ(drawCalls(hb()), 0);
    EXPECT_TRUE(game.exists("SAVEDATA/Music.svd"));
    EXPECT_EQ(gameManager.fonts.size(), 27u);

    // Front end: the two input locks clear after 15 and 3 frames.
    menuManager.decideLock = true;
    menuManager.moveLock = true;
    for (int i = 1; i <= 15; ++i) {
        runFrame();
        EXPECT_EQ(menuManager.moveLock, i < 3) << i;
        EXPECT_EQ(menuManager.decideLock, i < 15) << i;
    }
    EXPECT_EQ(menuManager.decideLockFrames, 0);
    EXPECT_EQ(frontUpdates, 15);
    EXPECT_EQ(frontDraws, 15);

    // The front end starts a play: one frame of play start, then gameplay, one update and one draw per frame.
    play.settings.stageType = 1;
    gameManager.programState = StateSessionInit;
    runFrame();
    EXPECT_EQ(gameManager.programState, StateGameplay);
    EXPECT_EQ(play.resets, 1);
    EXPECT_EQ(play.updates, 0);
    EXPECT_EQ(play.hiScore, 0u);  // the empty Score.svd made at boot
    EXPECT_EQ(play.playFrames, 0);
    EXPECT_TRUE(game.exists("SAVEDATA/Replay.svd"));
    EXPECT_EQ(assetHandOver.teamDots[0], pictureManager.getHandle("TAVIDP"));
    for (int i = 0; i < 3; ++i) runFrame();
    EXPECT_EQ(play.updates, 3);
    EXPECT_EQ(play.draws, 3);
    EXPECT_EQ(play.fpsDraws, 3);
    EXPECT_EQ(frontUpdates, 15);

    gameManager.programState = 7;
    runFrame();
    runFrame();
    EXPECT_EQ(countLog("シーケンスエラー\n"), 2);
}

TEST_F(Program, PlayStartInPracticeKeepsTheMusicAndReadsNoHiScore) {
    bootSetup();
    saveDataManager.writeInt64(savefile::kScore, savefile::scoreSlot(4, true), 9999);
    saveDataManager.writeInt(savefile::kSystem, 1, 4321);
    game.writeWav("m.wav", 3000);
    const int music = OpenSoundFile("m.wav", 3, -1);
    soundManager.setBgmChannelHandle(music, 0);
    soundManager.playBgmChannel(0, 0);

    play.settings.stageType = 4;
    play.settings.lap2 = true;
    play.settings.practice = true;
    gameManager.programState = StateSessionInit;
    runFrame();
    EXPECT_EQ(play.hiScore, 0u);
    EXPECT_EQ(play.playFrames, 4321);
    EXPECT_EQ(IsSoundPlaying(music), 1);

    play.settings.practice = false;
    gameManager.programState = StateSessionInit;
    runFrame();
    EXPECT_EQ(play.hiScore, 9999u);
    EXPECT_EQ(IsSoundPlaying(music), -1);  // released at a normal play start
}

TEST_F(Program, TeamBPlayKeepsTeamACells) {
    game.writePng("GameData/img/player/others/Option.png", 32, 16);
    game.writePng("GameData/img/player/others/DotOT.png", 150, 75);
    pictureManager.addHandle(LoadImageFile("GameData/img/player/others/Option.png", 0), "OPTIONPRC");
    pictureManager.addHandle(LoadImageFile("GameData/img/player/others/DotOT.png", 0), "ORUSETAVIDP");
    play.settings.teamB = false;
    loadTeamSprites();
    int cells[4];
    for (int i = 0; i < 4; ++i) {
        cells[i] = assetHandOver.teamSprites[i];
        EXPECT_GT(cells[i], 0);
    }
    int w = 0, h = 0;
    ReadImageSize(cells[2], &w, &h);
    EXPECT_EQ(w, 75);
    play.settings.teamB = true;
    loadTeamSprites();
    EXPECT_EQ(assetHandOver.teamDots[0], pictureManager.getHandle("MIRELDP"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(assetHandOver.teamSprites[i], cells[i]);
}

TEST(Pacing, ScheduleOfACycleWithAnOverrunFrame) {
    resetFrameGlobals();
    FramePacer pacer;
    int clock = 1000;
    auto runOne = [&](int work) {
        clock += work;
        const int wait = pacer.waitBeforeMeasure(clock);
        clock += wait;
        pacer.measure(clock);
        return wait;
    };
    // The very first frame waits nothing and starts the cycle.
    EXPECT_EQ(runOne(5), 0);
    const int start = 1005;
    EXPECT_EQ(gameManager.fpsStartMs, start);
    std::vector<int> measured{start};
    for (int n = 1; n < 60; ++n) {
        runOne(n == 10 ? 60 : 5);
        measured.push_back(clock);
        if (n < 59) {
            EXPECT_EQ(gameManager.fpsAverage, 0.0);
        }
    }
    // Frames land on trunc(n * 16.666666666666668 + start): offsets 16, 33, 50 ... 983.
    EXPECT_EQ(measured[1] - start, 16);
    EXPECT_EQ(measured[2] - start, 33);
    EXPECT_EQ(measured[3] - start, 50);
    EXPECT_EQ(measured[59] - start, 983);
    // Frame 10 overran its slot: it and the next ones did not wait until they caught up with the schedule.
    EXPECT_EQ(measured[10], measured[9] + 60);
    EXPECT_EQ(measured[11], measured[10] + 5);
    EXPECT_EQ(measured[13], measured[12] + 5);
    EXPECT_EQ(measured[14] - start, static_cast<int>(std::trunc(14 * 16.666666666666668)));
    // The average of the cycle counts the first frame from clock 0, as measured.
    EXPECT_DOUBLE_EQ(gameManager.fpsAverage, (start + (measured[59] - start)) / 60.0);
    // Frame 0 of the next cycle waits until one second after the previous cycle start.
    runOne(5);
    EXPECT_EQ(clock, start + 1000);
    EXPECT_EQ(gameManager.fpsStartMs, start + 1000);
    EXPECT_EQ(gameManager.frameMs[0], start + 1000 - measured[59]);
}

TEST(Pacing, AClockJumpNeverWaitsMoreThanASecond) {
    resetFrameGlobals();
    FramePacer pacer;
    pacer.measure(2000);
    EXPECT_EQ(pacer.waitBeforeMeasure(2000), 16);
    EXPECT_EQ(pacer.waitBeforeMeasure(-2000000000), 1000);  // a clock that wrapped
    EXPECT_EQ(pacer.waitBeforeMeasure(2000000000), 0);
}

TEST(Startup, ConfigFileLinesAndDefaults) {
    struct Case {
        std::string text;
        double x, y;
        int depth, effects;
    };
    // A line of 510 characters, its value at the end, and a CR LF: in text mode, 511 bytes with the LF.
    const auto crlfLine = [](const std::string& value) {
        return std::string(510 - value.size(), ' ') + value + "\r\n";
    };
    const Case cases[] = {
        {"2.0\n2.0\n0\n1\n", 2.0, 2.0, 0, 1},
        {"1.5\r\n", 1.5, 1.0, 1, 0},
        {"", 1.0, 1.0, 1, 0},
        {"abc\n\n7\nx\n", 1.0, 1.0, 7, 0},
        {"nan\ninf\n1\n0\n", 1.0, 1.0, 1, 0},
        // 510 characters then CR LF are one line, and the lines after it keep their places.
        {"2.0" + std::string(507, ' ') + "\r\n3.0\r\n0\r\n1\r\n", 2.0, 3.0, 0, 1},
        // Four such lines fill the bytes read, the fourth value in the very last of them.
        {crlfLine("2.0") + crlfLine("3.0") + crlfLine("0") + crlfLine("1") + crlfLine("5"), 2.0, 3.0, 0, 1},
        // 511 characters then CR LF are cut after the 511th, as with LF alone: the rest is an empty line.
        {"2.0" + std::string(508, ' ') + "\r\n3.0\r\n0\r\n1\r\n", 2.0, 1.0, 3, 0},
    };
    for (const Case& c : cases) {
        // As the start reads the file: its first kConfigReadBytes bytes.
        const StartupConfig cfg = parseStartupConfig(std::string_view(c.text).substr(0, kConfigReadBytes));
        EXPECT_EQ(cfg.scaleX, c.x) << c.text;
        EXPECT_EQ(cfg.scaleY, c.y) << c.text;
        EXPECT_EQ(cfg.colourDepth, c.depth) << c.text;
        EXPECT_EQ(cfg.effects, c.effects) << c.text;
    }
    // Lines as a 512-byte fgets buffer reads them: a line of 510 bytes and its end is one line; one of 511 or
    // more is cut there and read on as the next line (here an empty rest, then the depth read as line 3).
    const std::string fits = "2.0" + std::string(507, ' ') + "\n3.0\n0\n1\n";
    const StartupConfig whole = parseStartupConfig(fits);
    EXPECT_EQ(whole.scaleY, 3.0);
    EXPECT_EQ(whole.colourDepth, 0);
    EXPECT_EQ(whole.effects, 1);
    const std::string cut = "2.0" + std::string(508, ' ') + "\n3.0\n0\n1\n";
    const StartupConfig readOn = parseStartupConfig(cut);
    EXPECT_EQ(readOn.scaleX, 2.0);
    EXPECT_EQ(readOn.scaleY, 1.0);
    EXPECT_EQ(readOn.colourDepth, 3);
    EXPECT_EQ(readOn.effects, 0);
}

TEST_F(Program, WholeRunOnTheHeadlessKit) {
    game.makeFolder("GAMEDATA");
    game.writeFile("Config.cfg", "2.0\n2.0\n0\n1\n");
    hb().queueMessageBoxAnswer(KitAnswerNo);  // windowed
    hb().setClock(5000);
    static int frontFrames;
    frontFrames = 0;
    programHooks.frontEndUpdate = [] {
        if (++frontFrames == 120) gameManager.quit = true;
    };
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(hb().screen().colourBits, 16);
    EXPECT_TRUE(hb().screen().windowed);
    EXPECT_EQ(hb().screen().scaleX, 2.0);
    EXPECT_FALSE(shaderEffectsOn);
    EXPECT_EQ(colorWhite, PackScreenColour(254, 254, 254));
    // The boot frame and 119 front-end frames are shown; the frame that quits is not.
    EXPECT_EQ(hb().framesPresented(), 120);
    // 121 frames: two whole cycles, and frame 0 of the third one second after the second began.
    EXPECT_EQ(hb().clock(), 5000 + 2000);
    EXPECT_FALSE(hb().started());
}

TEST_F(Program, StartUpFailuresExitNonZeroAfterOneMessage) {
    // Each start-up that cannot go on ends before the kit starts, with its exit status and exactly the boxes
    // listed (the full-screen question, then the failure's own message).
    struct Case {
        const char* what;
        bool data, config, otherCopy;
        int answer;
        int status;
        std::vector<std::string> boxes;  // the texts of the boxes shown, in order
        std::string archive = {};        // GAMEDATA.dat's bytes (none when empty)
    };
    const std::string damagedArchive = std::string("DX\x08\x00", 4) + std::string(100, '\x11');
    const Case cases[] = {
        {"no game data", false, true, false, KitAnswerYes, ExitStartupFailed, {"ゲームデータがありません"}},
        {"a damaged archive and no folder",
         false,
         true,
         false,
         KitAnswerYes,
         ExitStartupFailed,
         {"GAMEDATA.dat を読み込めません。ファイルが壊れているか、ゲームのデータではありません。\nGAMEDATA "
          "フォルダも"
          "ありません。\n\nGAMEDATA.dat cannot be read: it is damaged or not the game's data.\nThere is no "
          "GAMEDATA "
          "folder to read instead:\nput a good copy of GAMEDATA.dat beside the game and start it again."},
         damagedArchive},
        {"an empty archive and no folder",
         false,
         true,
         false,
         KitAnswerYes,
         ExitStartupFailed,
         {"GAMEDATA.dat cannot be read"},
         std::string(" ")},

        {"another copy running",
         true,
         true,
         true,
         KitAnswerYes,
         ExitStartupFailed,
         {"Orvaneの多重起動はできません"}},
        {"cancelled",
         true,
         true,
         false,
         KitAnswerCancel,
         ExitCancelled,
         {"フルスクリーンモードで起動しますか？"}},
        {"no Config.cfg",
         true,
         false,
         false,
         KitAnswerYes,
         ExitStartupFailed,
         {"フルスクリーンモードで起動しますか？", "コンフィグファイルが存在しません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame folder;  // a fresh folder and backend per case
        HeadlessBackend& kit = folder.headless();
        kit.setRecording(true);
        if (c.data) folder.makeFolder("gamedata");  // found in any letter case
        if (c.config) folder.writeFile("Config.cfg", "1\n1\n1\n0\n");
        if (!c.archive.empty()) folder.writeFile("GAMEDATA.dat", c.archive);
        std::optional<OtherCopy> other;
        if (c.otherCopy) {
            other.emplace(folder.path("ZVpictureManager.lock"));
            ASSERT_TRUE(other->holds());
        }
        kit.queueMessageBoxAnswer(c.answer);
        EXPECT_EQ(runGame(), c.status);
        EXPECT_FALSE(kit.started());
        const std::vector<std::string> shown = kit.recordOf({"ShowMessageBox"});
        ASSERT_EQ(shown.size(), c.boxes.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NE(shown[i].find(c.boxes[i]), std::string::npos) << shown[i];
        if (!c.data) {
            // The message names what is missing or damaged (and the folder it looked in); nothing was written
            // there, and the player's archive is as it was.
            EXPECT_NE(shown[0].find("GAMEDATA.dat"), std::string::npos);
            if (c.archive.empty())
                EXPECT_NE(shown[0].find(std::filesystem::path(folder.root()).filename().string()),
                          std::string::npos);
            else
                EXPECT_EQ(folder.readFile("GAMEDATA.dat"), c.archive);
            EXPECT_FALSE(folder.exists("ZVpictureManager.lock"));
            EXPECT_FALSE(folder.exists("SAVEDATA"));
        }
        // A start that stops on a missing file or a running copy names the file and the folder, as the
        // no-data message does, after the game's own words.
        const std::string folderName = std::filesystem::path(folder.root()).filename().string();
        if (c.data && !c.config) {
            EXPECT_NE(shown.back().find("Config.cfg"), std::string::npos) << shown.back();
            EXPECT_NE(shown.back().find(folderName), std::string::npos) << shown.back();
        }
        if (c.otherCopy) {
            EXPECT_NE(shown.back().find("ZVpictureManager.lock"), std::string::npos) << shown.back();
            EXPECT_NE(shown.back().find(folderName), std::string::npos) << shown.back();
        }
        other.reset();
        // The lock is free again for the next start.
        EXPECT_EQ(AcquireSingleInstanceLock("ZVpictureManager"), 1);
        ReleaseSingleInstanceLock();
    }
}

TEST_F(Program, NoBoxWaitsAfterTheProgramWasToldToEnd) {
    // Fonts that failed to register show their boxes at start, as they always have; at the end a font that
    // never registered is not removed, and a removal that fails is logged rather than shown in a box.
    hb().setRecording(true);
    game.makeFolder("GAMEDATA/font");
    game.writeFile("GAMEDATA/font/ipagp.ttf", std::string("stand-in font file"));
    game.writeFile("Config.cfg", "1\n1\n1\n0\n");
    hb().queueMessageBoxAnswer(KitAnswerNo);
    static int frontFrames;
    frontFrames = 0;
    programHooks.frontEndUpdate = [] {
        // Something else took the one registered font away, so its removal at the end fails.
        if (++frontFrames == 3) {
            RemovePrivateFontFile(kPrivateFontFiles[0]);
            gameManager.quit = true;
        }
    };
    EXPECT_EQ(runGame(), ExitNormal);
    std::vector<std::string> boxes = hb().recordOf({"ShowMessageBox"});
    // The question, the four fonts that are missing, and boot's one message for the pictures and sounds that
    // are missing too.
    ASSERT_EQ(boxes.size(), 6u);
    // Each box and its terminal line name the font it missed as every other message names a file of the
    // data: they spelt it "GAMEDATA\font\ipamp.ttf", as the game's own path has it.
    const char* const missed[] = {"GAMEDATA/font/ipamp.ttf", "GAMEDATA/font/entsans.ttf",
                                  "GAMEDATA/font/CP Font.ttf", "GAMEDATA/font/Brabble-Luminescence.ttf"};
    const std::vector<std::string>& terminal = hb().terminalMessages();
    ASSERT_EQ(terminal.size(), 5u);
    for (std::size_t i = 0; i < std::size(missed); ++i) {
        const std::string named = std::string("フォント読込失敗\n") + missed[i] + "\n";
        EXPECT_NE(boxes[i + 1].find("\"" + named), std::string::npos) << boxes[i + 1];
        EXPECT_TRUE(terminal[i].starts_with(named)) << terminal[i];
        EXPECT_NE(terminal[i].find(std::string("The font ") + missed[i] + " could not be loaded from\n"),
                  std::string::npos)
            << terminal[i];
    }
    EXPECT_NE(boxes[5].find(" files of the game's data cannot be loaded: missing or damaged."),
              std::string::npos)
        << boxes[5];
    EXPECT_EQ(hb().recordOf({"RemovePrivateFontFile"}).size(), 2u);  // the hook's and the shutdown's
    EXPECT_EQ(countLog("フォント削除失敗\n"), 1);
}
