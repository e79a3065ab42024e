/*
 * Checks that the headless backend can stand in for a real screen, sound device, clock and input,
 * so that other tests can rely on what it reports. Each test but the pure volume conversion builds
 * a temporary game folder, drives the kit through its public calls, and reads the outcome back
 * through return values or the backend's own accessors. Time moves only when a test advances or
 * sets the clock or sleeps, and sounds and movies follow that clock. Drawing calls can be read
 * back as text, but only after recording is switched on.
 */
#include "kit/headless.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

using Strings = std::vector<std::string>;

// Recorded calls are compared as text, in call order. Handles appear as names instead of numbers,
// colours as hex, and values as the backend took them rather than as they were passed.
TEST(HeadlessRecord, KeepsAScriptedSequenceInOrder) {
    TempGame game;
    game.writePng("GAMEDATA/img/bullet/bullet1.png", 256, 64);
    game.writeWav("GAMEDATA/se/shot.wav", 200);
    game.writeWav("GAMEDATA/music/title.ogg", 1000);
    HeadlessBackend& hb = game.headless();
    hb.setRecording(true);

    KitHandle sheet = LoadImageFile("GameData/img/bullet/bullet1.png", 0);
    // The label replaces the path in the record, and the carving made from the sheet afterwards
    // carries it too, as BULLET1[16,0,16,16]. The sounds have no label and show their path just as
    // it was passed, backslashes included.
    LabelKitHandle(sheet, "BULLET1");
    KitHandle cell = CarveSubImage(16, 0, 16, 16, sheet);
    KitHandle se = OpenSoundFile("GAMEDATA\\se\\shot.wav", 3, -1);
    KitHandle bgm = OpenSoundFile("GameData/music/title.ogg", 3, -1);
    KitHandle font = CreateFontToHandle("IPA P明朝", 20, 6, 19, -1, -1, 0);
    // Recording was already on during the loading above; clearing here makes the expected list
    // start at EraseDrawTarget.
    hb.clearRecord();

    EraseDrawTarget();
    ChooseBlendMode(KitBlendAdd, 300);  // clamped to 255
    SetDrawTint(254, 254, 254);
    DrawImageAt(10, 20, sheet, 1);
    DrawImageRegionAngled(100, 200, 0, 0, 16, 16, 1.5, 0.25, cell, 1);
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(0, 128, 255), 1);
    ChooseBlendMode(KitBlendNone, 0);
    DrawTextWithFont(5, 6, "最高点", PackScreenColour(254, 254, 254), font, PackScreenColour(0, 0, 0));
    // Recorded as a plain DrawTextWithFont with the finished text: 59.96 at one decimal rounds to
    // 60.0.
    DrawFormattedText(7, 8, PackScreenColour(255, 0, 0), font, "%.1f fps", 59.96);
    DrawTextWithFontScaled(9, 10, 0.75, 1.0, "残り", PackScreenColour(254, 254, 254), font);
    // The record adds the volume in hundredths of a decibel: 5000 * log10(153 / 255) is about
    // -1109.2, cut to -1109.
    ScaleSoundVolume(153, se);
    StartSound(se, KitPlayBack, 1);
    ScaleSoundVolume(0, bgm);
    SetSoundLoopBackTime(29432, bgm);
    StartSound(bgm, KitPlayLoop, 0);
    PrintScreenLog("W3 file not found\n");
    PresentFrame();

    EXPECT_EQ(
        hb.recordTexts(),
        (Strings{
            "EraseDrawTarget()",
            "ChooseBlendMode(2, 255)",
            "SetDrawTint(254, 254, 254)",
            "DrawImageAt(10, 20, img:BULLET1, 1)",
            "DrawImageRegionAngled(100, 200, 0, 0, 16, 16, 1.5, 0.25, img:BULLET1[16,0,16,16], 1, 0, 0)",
            "DrawRectangleShape(32, 16, 416, 464, #0080FF, 1)",
            "ChooseBlendMode(0, 0)",
            "DrawTextWithFont(5, 6, \"最高点\", #FEFEFE, font:IPA P明朝/20, #000000, 0)",
            "DrawTextWithFont(7, 8, \"60.0 fps\", #FF0000, font:IPA P明朝/20, #000000, 0)",
            "DrawTextWithFontScaled(9, 10, 0.75, 1, \"残り\", #FEFEFE, font:IPA P明朝/20, #000000)",
            "ScaleSoundVolume(153, snd:GAMEDATA\\se\\shot.wav, -1109)",
            "StartSound(snd:GAMEDATA\\se\\shot.wav, 1, 1)",
            "ScaleSoundVolume(0, snd:GameData/music/title.ogg, -10000)",
            "SetSoundLoopBackTime(29432, snd:GameData/music/title.ogg)",
            "StartSound(snd:GameData/music/title.ogg, 3, 0)",
            "PrintScreenLog(\"W3 file not found\n\")",
            "PresentFrame()",
        }));
    // The screen log is kept apart from the record and holds the bare text.
    EXPECT_EQ(hb.screenLog(), (Strings{"W3 file not found\n"}));
    EXPECT_EQ(hb.recordOf({"StartSound"}).size(), 2u);
    EXPECT_EQ(hb.soundVolume(bgm), 0);
    EXPECT_EQ(hb.soundLoopBack(bgm), 29432);
}

// A fresh backend keeps no record but still plays its part (sounds, answers, logs); reading a record that was
// never switched on is a test fault, and switching it off keeps what was recorded.
TEST(HeadlessRecord, RecordsOnlyWhileSwitchedOn) {
    TempGame game;
    game.writePng("GAMEDATA/img/a.png", 32, 32);
    game.writeWav("GAMEDATA/se/bell.wav", 500);
    HeadlessBackend& hb = game.headless();
    EXPECT_FALSE(hb.recording());
    const KitHandle img = LoadImageFile("GAMEDATA/img/a.png", 0);
    const KitHandle se = OpenSoundFile("GAMEDATA/se/bell.wav", 3, -1);
    // The corners of a 32 by 32 square, clockwise from the top left.
    const int quad[8] = {0, 0, 32, 0, 32, 32, 0, 32};
    auto drawSome = [&] {
        ChooseBlendMode(KitBlendAdd, 128);
        DrawImageAt(1, 2, img, 1);
        DrawImageOnQuad(quad[0], quad[1], quad[2], quad[3], quad[4], quad[5], quad[6], quad[7], img, 1);
        // Zeroed vertices make the recorded text predictable: each one prints as (0 0 0 0
        // #00000000).
        ScreenShaderVertex v[4] = {};
        DrawShaderPrimitives(v, 4, 5);
        PlaceCameraLookingAt({0, 0, -10}, {0, 0, 0});
        StartSound(se, KitPlayBack, 1);
        PrintScreenLog("line\n");
    };
    // Run with recording off: the sound must still play and the log still fill, though no call is
    // kept.
    drawSome();
    hb.queueMessageBoxAnswer(KitAnswerNo);
    EXPECT_EQ(ShowMessageBox("q", "c", KitBoxYesNoCancel, KitIconQuestion), KitAnswerNo);
    EXPECT_EQ(IsSoundPlaying(se), 1);
    EXPECT_EQ(hb.screenLog(), (Strings{"line\n"}));
    // Reading throws instead of giving an empty list, so a test that forgot to switch recording on
    // cannot pass by finding nothing.
    EXPECT_THROW(hb.record(), std::logic_error);
    EXPECT_THROW(hb.recordOf({"DrawImageAt"}), std::logic_error);

    hb.setRecording(true);
    EXPECT_TRUE(hb.record().empty());  // nothing was kept while it was off
    drawSome();
    EXPECT_EQ(
        hb.recordTexts(),
        (Strings{"ChooseBlendMode(2, 128)", "DrawImageAt(1, 2, img:GAMEDATA/img/a.png, 1)",
                 "DrawImageOnQuad(0, 0, 32, 0, 32, 32, 0, 32, img:GAMEDATA/img/a.png, 1)",
                 "DrawShaderPrimitives(4, 5, (0 0 0 0 #00000000), (0 0 0 0 #00000000), (0 0 0 0 #00000000), "
                 "(0 0 0 0 #00000000))",
                 "PlaceCameraLookingAt((0, 0, -10), (0, 0, 0))", "StartSound(snd:GAMEDATA/se/bell.wav, 1, 1)",
                 "PrintScreenLog(\"line\n\")"}));
    hb.setRecording(false);
    drawSome();
    // Still the seven calls of the one recorded pass; the pass after switching off added none.
    EXPECT_EQ(hb.record().size(), 7u);
}

// The cut goes towards zero: 128 gives about -1496.7 and becomes -1496. Volume 1 would come to
// about -12032 and is held at -10000, negative volumes count as silence, and 300 counts as 255.
TEST(HeadlessRecord, VolumesInHundredthsOfADecibel) {
    struct Case {
        int volume, db;
    };
    // trunc(5000 * log10(v / 255)), -10000 for silence and never below it.
    for (Case c : {Case{255, 0}, Case{128, -1496}, Case{64, -3001}, Case{153, -1109}, Case{0, -10000},
                   Case{-5, -10000}, Case{1, -10000}, Case{300, 0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(SoundVolumeToHundredthsDb(c.volume), c.db);
    }
}

TEST(HeadlessSound, HaltKeepsThePositionAndStartResumes) {
    TempGame game;
    game.writeWav("GAMEDATA/music/Stage01.ogg", 1000);
    game.writeWav("GAMEDATA/se/bell.wav", 500);
    HeadlessBackend& hb = game.headless();
    KitHandle bgm = OpenSoundFile("GameData/music/Stage01.ogg", 3, -1);
    KitHandle se = OpenSoundFile("GameData/se/bell.wav", 3, -1);
    EXPECT_EQ(IsSoundPlaying(bgm), 0);
    StartSound(bgm, KitPlayLoop, 0);
    StartSound(se, KitPlayBack, 1);
    // At 300 ms both sounds are still inside their lengths. At 600 ms the 500 ms bell has run out,
    // while the looped music goes on.
    hb.advanceClock(300);
    EXPECT_EQ(IsSoundPlaying(bgm), 1);
    EXPECT_EQ(IsSoundPlaying(se), 1);
    hb.advanceClock(300);
    EXPECT_EQ(IsSoundPlaying(se), 0);  // a one-shot ends with its length
    HaltSound(bgm);
    EXPECT_EQ(IsSoundPlaying(bgm), 0);
    // Time that passes during the halt must not keep the music from starting again. The 5000 ms
    // that follow are five times its length, so only looping can keep it playing.
    hb.advanceClock(10000);
    StartSound(bgm, KitPlayLoop, 0);
    hb.advanceClock(5000);
    EXPECT_EQ(IsSoundPlaying(bgm), 1);  // a looped sound never runs out

    // The file has an Ogg signature with no valid stream behind it, so opening must fail even
    // though the file exists.
    game.writeFile("GAMEDATA/music/broken.ogg", "OggS but nothing else");
    EXPECT_EQ(OpenSoundFile("GAMEDATA/music/broken.ogg", 3, -1), -1);
}

TEST(HeadlessClock, IsVirtualAndSleepAdvancesIt) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    int t0 = ReadMillisecondClock();
    EXPECT_EQ(ReadMillisecondClock(), t0);  // nothing moves by itself
    hb.advanceClock(16);
    EXPECT_EQ(ReadMillisecondClock(), t0 + 16);
    Sleep(17);
    EXPECT_EQ(ReadMillisecondClock(), t0 + 33);
    // Zero and negative sleeps move neither the clock nor the total.
    Sleep(0);
    Sleep(-5);
    EXPECT_EQ(ReadMillisecondClock(), t0 + 33);
    // Only Sleep counts here: the 16 ms moved by advanceClock are left out of the 17.
    EXPECT_EQ(hb.totalSlept(), 17);
    // The clock wraps within 31 bits, as the pacing code expects.
    hb.setClock((std::int64_t{1} << 31) + 5);
    EXPECT_EQ(ReadMillisecondClock(), 5);

    hb.setWallClock(1700000000);
    EXPECT_EQ(ReadWallClockSeconds(), 1700000000);
}

TEST(HeadlessMovie, PositionFollowsTheVirtualClock) {
    TempGame game;
    game.writeFile("GameData/movie/Stage16.wmv", "wmv");
    HeadlessBackend& hb = game.headless();
    // Movies load through the image call and give an image handle. The headless backend does not
    // decode them, so three bytes of text are enough.
    KitHandle mv = LoadImageFile("GameData/movie/Stage16.wmv", 0);
    ASSERT_GT(mv, 0);
    StartImageMovie(mv, 1, 0);
    hb.advanceClock(1000);
    StartImageMovie(mv, 1, 0);  // every frame: keeps playing
    hb.advanceClock(500);
    // 1000 + 500: the second start did not rewind the movie.
    EXPECT_EQ(ReadImageMoviePosition(mv), 1500);
    PauseImageMovie(mv, 0);
    hb.advanceClock(700);
    // The 700 ms that passed while paused are not counted.
    EXPECT_EQ(ReadImageMoviePosition(mv), 1500);
    // Rewinding is a separate step; after it the position counts from 0 again, hence 40 below.
    SeekImageMovie(mv, 0);
    StartImageMovie(mv, 1, 0);
    hb.advanceClock(40);
    EXPECT_EQ(ReadImageMoviePosition(mv), 40);
    EXPECT_EQ(DrawImageAt(-100, 0, mv, 0), 0);
}

// The headless backend reads a picture's header alone; a picture whose chunks before its image data run past
// the first read is read whole, and one cut short inside them still fails.
TEST(HeadlessImages, SizeFromTheHeaderHoweverLongItsChunks) {
    TempGame game;
    game.writePng("GameData/img/plain.png", 37, 21, 0xff0000ffu);
    std::string png = game.readFile("GameData/img/plain.png");
    // 33 bytes are the 8-byte PNG signature and the 25-byte header chunk (length 4, type 4, data
    // 13, checksum 4). The split below relies on that.
    ASSERT_GT(png.size(), 33u);
    // A 10,000-byte text chunk after the header chunk, with its checksum.
    std::string chunk = std::string("\0\0\x27\x10tEXt", 8) + "Comment" + '\0' + std::string(10000 - 8, 'x');
    // A PNG checksum covers the chunk's type and data but not its length, so the first 4 bytes are
    // skipped.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    // PNG stores numbers high byte first, so the shift runs from 24 down to 0.
    for (int k = 3; k >= 0; --k) chunk += static_cast<char>((crc >> (8 * k)) & 0xFF);
    const std::string tall = png.substr(0, 33) + chunk + png.substr(33);
    game.writeFile("GameData/img/tall.png", tall);
    // Byte 5000 lies inside the text chunk, so the image data is never reached.
    game.writeFile("GameData/img/cut.png", tall.substr(0, 5000));
    game.headless();
    for (const char* path : {"GameData/img/plain.png", "GameData/img/tall.png"}) {
        const KitHandle h = LoadImageFile(path, 0);
        ASSERT_GT(h, 0) << path;
        int w = 0, hh = 0;
        ASSERT_EQ(ReadImageSize(h, &w, &hh), 0);
        EXPECT_EQ(w, 37) << path;
        EXPECT_EQ(hh, 21) << path;
    }
    EXPECT_EQ(LoadImageFile("GameData/img/cut.png", 0), -1);
}

TEST(HeadlessInput, KeysPadsAndMessageBoxesComeFromTheTest) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    hb.setRecording(true);
    hb.setKey(KitKeyZ, true);
    hb.setKey(KitKeyR, true);
    std::uint8_t keys[256];
    ReadKeyboardState(keys);
    // The state array is indexed by DirectInput scan codes: 0x2C is Z, and 0x2D is its neighbour
    // X, which was not pressed. R is 0x13, the 19 asked for below.
    EXPECT_EQ(keys[0x2C], 1);
    EXPECT_EQ(keys[0x2D], 0);
    EXPECT_EQ(IsKeyDown(19), 1);
    // 300 lies outside the 256 keys and reads as not pressed.
    EXPECT_EQ(IsKeyDown(300), 0);
    hb.setPad(1, 0b10011);
    EXPECT_EQ(ReadPadState(1), 0b10011);
    EXPECT_EQ(ReadPadState(2), 0);
    SetPadDeadZone(1, 0.6);
    EXPECT_DOUBLE_EQ(hb.padDeadZone(1), 0.6);

    // Answers are handed out in the order they were queued. Once the queue is empty, the OK box
    // below answers OK.
    hb.queueMessageBoxAnswer(KitAnswerNo);
    hb.queueMessageBoxAnswer(KitAnswerCancel);
    EXPECT_EQ(ShowMessageBox("フルスクリーンモードで起動しますか？", "スクリーン設定", KitBoxYesNoCancel,
                             KitIconQuestion),
              KitAnswerNo);
    EXPECT_EQ(ShowMessageBox("フルスクリーンモードで起動しますか？", "スクリーン設定", KitBoxYesNoCancel,
                             KitIconQuestion),
              KitAnswerCancel);
    EXPECT_EQ(ShowMessageBox("x", "", KitBoxOk, KitIconNone), KitAnswerOk);
    // The last three numbers are the buttons, the icon and the answer given: 3 for yes/no/cancel,
    // 32 for the question icon, 7 for No.
    EXPECT_EQ(hb.recordOf({"ShowMessageBox"}).front(),
              "ShowMessageBox(\"フルスクリーンモードで起動しますか？\", \"スクリーン設定\", 3, 32, 7)");
    hb.requestClose();
    EXPECT_NE(PumpWindowMessages(), 0);
}

TEST(HeadlessFonts, MeasureDeterministically) {
    TempGame game;
    KitHandle f = CreateFontToHandle("IPA Pゴシック", 20, 6, 18, -1, -1, 0);
    // At size 20 a half-width character measures 10 and a full-width one 20, whatever fonts the
    // machine has. The length argument limits the count, and -1 takes the whole string.
    EXPECT_EQ(MeasureTextWithFont("1234", 4, f), 40);
    EXPECT_EQ(MeasureTextWithFont("1234", 2, f), 20);
    EXPECT_EQ(MeasureTextWithFont("最高点", -1, f), 60);
    SetDefaultFontSize(16);
    // A length past the end stops at the end of the string: two characters of 8 each, not
    // eighteen.
    EXPECT_EQ(MeasureTextDefaultFont("ab", 18), 16);
}

TEST(StartUp, HookGetsTheClockAndSettingsReachTheBackend) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    // Static, so that the lambda below can write it without a capture.
    static int seeded = -1;
    SetKitStartHook([](int ms) { seeded = ms; });
    // Set before the start because the hook is given the clock's value at that moment.
    hb.setClock(4242);
    ConfigureScreenMode(640, 480, 32, 60);
    SetWindowScale(2.0, -1.0);
    ChangeWindowMode(1);
    ASSERT_EQ(StartKit(), 0);
    EXPECT_EQ(seeded, 4242);
    EXPECT_DOUBLE_EQ(hb.screen().scaleX, 2.0);
    EXPECT_DOUBLE_EQ(hb.screen().scaleY, 2.0);  // y <= 0 takes x
    EXPECT_TRUE(hb.screen().windowed);
    ShutDownKit();
    // The hook outlives this test unless it is taken out, and later starts would call it too.
    SetKitStartHook(nullptr);
}

}  // namespace
