/*
 * Checks how stored volumes become audible levels, how a music fade runs and ends, how channels
 * treat bad input, and a whole-number ramp. Apart from the pure calculations, each test writes WAV
 * files into the fixture's game folder, loads them as handles, drives the global sound manager and
 * reads the outcome back from the handle. A channel needs its handle set before it is played. A
 * fade advances by one step a call and keeps its progress in fadeAmount, so the tests count calls,
 * not time.
 */
#include "frame/calc_manager.h"
#include "frame_fixture.h"

namespace {
class Sound : public FrameTest {};
}  // namespace

TEST_F(Sound, VolumeInHundredthsOfADecibel) {
    // The values fit 5000 * log10(v / 255) cut towards zero: 153 is 0.6 of full and gives -1109.
    // For 2 that would be about -10527, so it stops at the floor of -10000, as do zero and
    // negatives.
    const int cases[][2] = {{255, 0},   {254, -8},   {153, -1109}, {128, -1496}, {64, -3001},
                            {3, -9647}, {2, -10000}, {1, -10000},  {0, -10000},  {-5, -10000}};
    for (const auto& c : cases) EXPECT_EQ(soundVolumeToCentibels(c[0]), c[1]) << c[0];
}

TEST_F(Sound, EffectVolumeTruncatesBeforeTheFactor) {
    game.writeWav("GameData/se/others/select.wav", 50);
    soundManager.loadSound("GameData/se/others/select.wav", "SELECT");
    const int h = soundManager.getSoundHandle("SELECT");
    // Handle 0 stands for a missing key, so the checks on lastSe need a real handle here.
    ASSERT_GT(h, 0);
    // Fractions are dropped, not rounded: 153.9 sounds at 153 by default and at 76 with a factor
    // of 0.5.
    soundManager.seVolume = 153.9;
    soundManager.playSe("SELECT", 0.5);
    EXPECT_EQ(hb().soundVolume(h), 76);
    EXPECT_EQ(soundManager.lastSe, h);
    soundManager.playSe("SELECT");
    EXPECT_EQ(hb().soundVolume(h), 153);

    // A missing key plays nothing and is remembered with handle 0.
    soundManager.playSe("NOSUCHSOUND");
    EXPECT_EQ(soundManager.lastSe, 0);
    EXPECT_TRUE(soundManager.sounds.contains("NOSUCHSOUND"));
}

TEST_F(Sound, FadeOutOverItsStepsThenHaltAndRestore) {
    game.writeWav("GameData/music/a.wav", 2000);
    const int h = OpenSoundFile("GameData/music/a.wav", 3, -1);
    ASSERT_GT(h, 0);
    soundManager.bgmVolume = 153.0;
    soundManager.setBgmChannelHandle(h, 0);
    soundManager.playBgmChannel(0, 0);
    ASSERT_EQ(IsSoundPlaying(h), 1);
    // The first call still plays at full volume; each later one takes off 153 / 120 = 1.275, so
    // 151.725 is heard as 151 and 150.45 as 150.
    const int first[] = {153, 151, 150, 149, 147};
    for (int v : first) {
        soundManager.fadeOutBgm(120);
        EXPECT_EQ(hb().soundVolume(h), v);
    }
    for (int k = 6; k <= 120; ++k) soundManager.fadeOutBgm(120);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    EXPECT_LE(hb().soundVolume(h), 1);
    soundManager.fadeOutBgm(120);  // the 121st call
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(hb().soundVolume(h), 153);
    EXPECT_EQ(soundManager.fadeAmount, 0.0);

    // A fade over zero steps finishes at once.
    soundManager.playBgmChannel(0, 0);
    soundManager.fadeOutBgm(0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(soundManager.fadeAmount, 0.0);
}

TEST_F(Sound, MusicStartedAfterAFadeCutShortStartsWholeAndFadesFromItsFullVolume) {
    game.writeWav("GameData/music/a.wav", 2000);
    game.writeWav("GameData/music/b.wav", 2000);
    const int a = OpenSoundFile("GameData/music/a.wav", 3, -1);
    const int b = OpenSoundFile("GameData/music/b.wav", 3, -1);
    soundManager.bgmVolume = 153.0;
    soundManager.setBgmChannelHandle(a, 0);
    soundManager.playBgmChannel(0, 0);
    // 120 steps of a 120-step fade stop one call short of its end: the fade is left running.
    for (int k = 1; k <= 120; ++k) soundManager.fadeOutBgm(120);
    EXPECT_GT(soundManager.fadeAmount, 0.0);
    // Both ways of starting a piece of music forget that fade.
    soundManager.setBgmChannelHandle(b, 0);
    soundManager.playBgmChannel(0, 0);
    EXPECT_EQ(soundManager.fadeAmount, 0.0);
    // A first step leaves the volume whole. Had the old amount been kept, this call would have
    // ended the fade and halted b.
    soundManager.fadeOutBgm(120);
    EXPECT_EQ(IsSoundPlaying(b), 1);
    EXPECT_EQ(hb().soundVolume(b), 153);
    soundManager.fadeOutBgm(120);
    soundManager.startMusic(a);
    EXPECT_EQ(soundManager.fadeAmount, 0.0);
}

TEST_F(Sound, ChannelsIgnoreBadNumbersAndReleasedHandles) {
    game.writeWav("GameData/music/a.wav", 500);
    const int h = OpenSoundFile("GameData/music/a.wav", 3, -1);
    // Only channels 0 and 1 take a handle here; 3 and -1 must leave the stored ones alone.
    soundManager.setBgmChannelHandle(h, 3);
    soundManager.setBgmChannelHandle(h, -1);
    EXPECT_EQ(soundManager.bgmHandle[0], 0);
    soundManager.setBgmChannelHandle(h, 1);
    soundManager.bgmVolume = 100.0;
    soundManager.playBgmChannel(1234, 1);
    EXPECT_EQ(soundManager.isBgmChannel1Playing(), 1);
    EXPECT_EQ(hb().soundLoopBack(h), 1234);
    EXPECT_EQ(hb().soundVolume(h), 100);
    // The second argument decides whether channel 1 stops.
    soundManager.stopBgm(0, false, false);
    EXPECT_EQ(soundManager.isBgmChannel1Playing(), 1);
    soundManager.stopBgm(0, true, false);
    EXPECT_EQ(soundManager.isBgmChannel1Playing(), 0);
    soundManager.deleteBgmChannels();
    EXPECT_EQ(soundManager.bgmHandle[1], h);  // the value stays; the kit never hands it out again
    EXPECT_EQ(soundManager.isBgmChannel1Playing(), -1);
    soundManager.playBgmChannel(0, 1);  // harmless on a released handle
}

TEST(Calc, RampValueFallsLinearlyToZero) {
    // Each row is start, length, elapsed, result: 255 * (30 - 15) / 30 = 127.5 gives 127. Past the
    // end the ramp goes below zero, and a zero length gives 0.
    const int cases[][4] = {{255, 30, 0, 255}, {255, 30, 15, 127}, {255, 30, 30, 0}, {255, 30, 31, -8},
                            {64, 100, 50, 32}, {64, 100, 99, 0},   {255, 0, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(calcManager.rampValue(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}
