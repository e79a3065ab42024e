/*
 * Drives the mixer as an audio callback would, by asking for frames, and checks what comes out,
 * with no sound device or real time involved. The sounds are WAV or Ogg bytes made in memory and
 * handed to load, whose id the later calls use. A play advances by the frames pulled, so the order
 * and size of the pulls are part of what a test states, even where their result is dropped. Ramp
 * sounds show which frame is heard, constant ones the gain applied to it. Each Mixer test makes
 * its own mixer, so ids and positions do not carry over.
 */
#include "kit/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sound_files.h"

namespace {

using kit::audio::Mixer;
constexpr int kRate = kit::audio::kOutputRate;

// A mono float WAV whose frame i holds i / 65536, so every frame tells where it came from.
std::vector<std::uint8_t> rampWav(int frames) {
    // Dividing by a power of two keeps these small frame numbers exact in a float; one second of
    // frames still stays below 1.0.
    std::vector<float> s(std::size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i) s[std::size_t(i)] = float(i) / 65536.0f;
    return soundfiles::wavFloat(s, kRate);
}
// With the same value in every frame, a sample shows the gain alone, wherever the play stands.
std::vector<std::uint8_t> constantWav(int frames, float value) {
    return soundfiles::wavFloat(std::vector<float>(std::size_t(frames), value), kRate);
}

// Pulls `frames` frames and returns the left channel.
std::vector<float> pull(Mixer& m, int frames) {
    // The mixer writes left and right interleaved, so the buffer needs two floats a frame: frame 3
    // is at 6 and 7.
    std::vector<float> out(std::size_t(frames) * 2);
    m.mix(out.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[std::size_t(i)] = out[std::size_t(i) * 2];
    return left;
}
int frameOf(float v) {
    // Undoes rampWav at full volume only. For several ramps mixed together it gives the sum of
    // their frame numbers.
    return int(std::lround(v * 65536.0f));
}

TEST(SoundVolume, OptionVolumesBecomeHundredthsOfADecibel) {
    struct Case {
        int volume, centibels;
    };
    // The rows agree with 5000 * log10(volume / 255), the fraction dropped: 153 gives -1109.2, so
    // -1109. Volume 1 would give about -12032 and is held at the floor of -10000; volumes outside
    // 0 to 255 give the results of the nearest end.
    for (Case c : {Case{255, 0},
                   {128, -1496},
                   {64, -3001},
                   {153, -1109},
                   {1, -10000},
                   {0, -10000},
                   {-7, -10000},
                   {300, 0}})
        EXPECT_EQ(kit::audio::centibelsFromVolume(c.volume), c.centibels) << c.volume;
    // The floor has to be true silence: the plain formula, 10^(-10000 / 2000), would leave a gain
    // of 0.00001.
    EXPECT_EQ(kit::audio::gainFromCentibels(-10000), 0.0f);
    EXPECT_NEAR(kit::audio::gainFromCentibels(-600), 0.501187, 1e-5);  // -6 dB halves the amplitude
}

TEST(Mixer, VolumeScalesTheSamplesAndSilenceIsExact) {
    Mixer m;
    int id = m.load(constantWav(1000, 0.5f), 3);
    ASSERT_GT(id, 0);
    ASSERT_EQ(m.play(id, kit::audio::kPlayLoop, true), 0);
    EXPECT_FLOAT_EQ(pull(m, 10)[5], 0.5f);
    m.setVolumeCentibels(id, kit::audio::centibelsFromVolume(128));
    EXPECT_NEAR(pull(m, 10)[5], 0.5 * std::pow(10.0, -1496 / 2000.0), 1e-6);
    m.setVolumeCentibels(id, kit::audio::centibelsFromVolume(0));
    EXPECT_EQ(pull(m, 10)[5], 0.0f);
    EXPECT_EQ(m.isPlaying(id), 1) << "volume 0 mutes without stopping";
}

TEST(Mixer, LoopTurnsBackToTheLoopPointWithoutAGap) {
    Mixer m;
    int id = m.load(rampWav(kRate), 3);  // one second
    m.setLoopBackMs(id, 250);
    m.play(id, kit::audio::kPlayLoop, false);
    std::vector<float> s = pull(m, kRate + 3);
    EXPECT_EQ(frameOf(s[0]), 0);
    EXPECT_EQ(frameOf(s[kRate - 1]), kRate - 1);
    EXPECT_EQ(frameOf(s[kRate]), kRate / 4) << "the frame after the last is the loop point (250 ms)";
    EXPECT_EQ(frameOf(s[kRate + 2]), kRate / 4 + 2);
    // The second turn comes back to the same point.
    s = pull(m, kRate - kRate / 4);
    EXPECT_EQ(frameOf(s.back()), kRate / 4 - 1 + 3);
}

TEST(Mixer, OneShotEndsAndResumeContinuesWhereHaltStopped) {
    Mixer m;
    int id = m.load(rampWav(4000), 3);
    m.play(id, kit::audio::kPlayOnce, true);
    std::vector<float> s = pull(m, 1000);
    EXPECT_EQ(frameOf(s[999]), 999);
    m.halt(id);
    EXPECT_EQ(m.isPlaying(id), 0);
    // Frames pulled while the sound is halted must not move its position, or the resume below
    // would not start at 1000.
    EXPECT_EQ(pull(m, 500)[100], 0.0f);
    m.play(id, kit::audio::kPlayLoop, false);  // without rewind: resume
    s = pull(m, 10);
    EXPECT_EQ(frameOf(s[0]), 1000);
    // Starting again while playing does not add a second play nor jump.
    m.play(id, kit::audio::kPlayOnce, false);
    EXPECT_EQ(frameOf(pull(m, 1)[0]), 1010);
    // A one-shot runs to its end and stops.
    m.halt(id);
    m.play(id, kit::audio::kPlayOnce, true);
    s = pull(m, 4100);
    EXPECT_EQ(frameOf(s[3999]), 3999);
    EXPECT_EQ(s[4050], 0.0f);
    EXPECT_EQ(m.isPlaying(id), 0);
}

TEST(Mixer, FreshSoundWithoutRewindStartsAtTheBeginning) {
    Mixer m;
    int id = m.load(rampWav(2000), 3);
    m.play(id, kit::audio::kPlayLoop, false);
    EXPECT_EQ(frameOf(pull(m, 1)[0]), 0);
}

TEST(Mixer, ThreeBuffersOverlapAndAFourthPlayRestartsTheOldest) {
    Mixer m;
    // The second argument is how many buffers the sound has, and so how many plays of it can
    // overlap.
    int id = m.load(rampWav(10000), 3);
    for (int k = 0; k < 3; ++k) {
        m.play(id, kit::audio::kPlayOnce, true);
        pull(m, 100);
    }
    // Buffers are 300, 200 and 100 frames in: their sum tells which are playing.
    EXPECT_EQ(frameOf(pull(m, 1)[0]), 300 + 200 + 100);
    m.play(id, kit::audio::kPlayOnce, true);  // the oldest (at 301) starts over
    EXPECT_EQ(frameOf(pull(m, 1)[0]), 0 + 201 + 101);
}

TEST(Mixer, SeveralSoundsMixWithTheirOwnVolumes) {
    Mixer m;
    int a = m.load(constantWav(5000, 0.25f), 3);
    int b = m.load(constantWav(5000, 0.5f), 3);
    int c = m.load(constantWav(5000, 0.125f), 3);
    for (int id : {a, b, c}) m.play(id, kit::audio::kPlayLoop, false);
    // The three values are exact in binary and add up to less than 1.0, so the sum does not reach
    // full scale.
    EXPECT_FLOAT_EQ(pull(m, 4)[2], 0.875f);
    m.setVolumeCentibels(b, -10000);
    m.halt(c);
    EXPECT_FLOAT_EQ(pull(m, 4)[2], 0.25f);
    EXPECT_EQ(m.isPlaying(b), 1);
    EXPECT_EQ(m.isPlaying(c), 0);
}

TEST(Mixer, PauseFreezesEverySoundInPlace) {
    Mixer m;
    int id = m.load(rampWav(3000), 3);
    m.play(id, kit::audio::kPlayLoop, false);
    pull(m, 100);
    m.setPaused(true);
    EXPECT_EQ(pull(m, 100)[50], 0.0f);
    m.setPaused(false);
    EXPECT_EQ(frameOf(pull(m, 1)[0]), 100);
}

TEST(Mixer, StereoAndRateConversion) {
    Mixer m;
    // 22050 Hz stereo: left +0.5, right -0.5; played at 44100 each frame is heard twice.
    std::vector<std::int16_t> s;
    // 16384 is half of the 16-bit full scale of 32768, so it reads as exactly 0.5.
    for (int i = 0; i < 100; ++i) s.insert(s.end(), {16384, -16384});
    int id = m.load(soundfiles::wav16(s, 2, 22050), 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.sampleRate(id), 22050);
    m.play(id, kit::audio::kPlayOnce, true);
    std::vector<float> out(2 * 250);
    m.mix(out.data(), 250);
    // Index 20 is the left sample of output frame 10, and 21 its right one.
    EXPECT_FLOAT_EQ(out[20], 0.5f);
    EXPECT_FLOAT_EQ(out[21], -0.5f);
    EXPECT_EQ(out[2 * 240], 0.0f) << "100 frames at half rate last 200 output frames";
    EXPECT_EQ(m.isPlaying(id), 0);
}

TEST(Mixer, OggMusicReadsItsLoopTagsAndLoopsInsideThem) {
    std::vector<float> tone(std::size_t(kRate), 0.0f);
    for (int i = 0; i < kRate; ++i) tone[std::size_t(i)] = 0.3f * float(std::sin(i * 0.05));
    Mixer m;
    int id =
        m.load(soundfiles::oggVorbis(tone, kRate, {"TITLE=test", "LOOPSTART=11025", "LOOPLENGTH=22050"}), 3);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.tagLoopStart(id), 11025);
    EXPECT_EQ(m.tagLoopLength(id), 22050);
    m.play(id, kit::audio::kPlayLoop, false);
    // Two seconds are 88200 frames: 33075 up to the loop's end, then 55125 inside a loop of 22050.
    // That is two whole turns and 11025 frames more, which puts the play near frame 22050, or 500
    // ms.
    std::vector<float> s = pull(m, kRate * 2);
    // The tagged loop runs from 250 ms to 750 ms: after two seconds the play is still inside it.
    int pos = m.positionMs(id);
    EXPECT_GE(pos, 250);
    EXPECT_LT(pos, 750);
    EXPECT_EQ(m.isPlaying(id), 1);
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Vorbis is lossy, so the tone's peak of 0.3 is only checked loosely, to tell music from
    // silence.
    EXPECT_GT(peak, 0.2f);
    // A loop-back time set by the game overrides the tag's loop start.
    m.halt(id);
    m.setLoopBackMs(id, 600);
    m.play(id, kit::audio::kPlayLoop, false);
    // The play resumes near 500 ms and the music lasts one second, so a second's pull has to turn
    // at least once. Turning to the tag's 250 ms instead would end near 500 ms again and fail the
    // check.
    pull(m, kRate);
    EXPECT_GE(m.positionMs(id), 600);
}

TEST(Mixer, DamagedFilesAndUnknownIdsFailQuietly) {
    Mixer m;
    EXPECT_EQ(m.load({}, 3), -1);
    // The RIFF size claims the most 32 bits can hold, and no chunk follows.
    EXPECT_EQ(m.load({'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0xff, 'W', 'A', 'V', 'E'}, 3), -1);
    std::vector<std::uint8_t> cut = constantWav(100, 0.5f);
    cut.resize(30);  // inside the fmt chunk
    EXPECT_EQ(m.load(cut, 3), -1);
    std::vector<std::uint8_t> junk(500, 0x4f);
    // 0x4f is the letter O, so after the capture pattern the page header's fields are junk as
    // well.
    junk[0] = 'O', junk[1] = 'g', junk[2] = 'g', junk[3] = 'S';
    EXPECT_EQ(m.load(junk, 3), -1);
    // A data chunk that claims more than the file holds keeps what is there.
    std::vector<std::uint8_t> shortData = constantWav(100, 0.5f);
    shortData.resize(shortData.size() - 200);
    int id = m.load(shortData, 3);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.release(id), 0);
    // By now id has been released and must be refused just like the numbers that load never gave.
    for (int bad : {0, -1, id, 12345}) {
        EXPECT_EQ(m.play(bad, 1, true), -1);
        EXPECT_EQ(m.halt(bad), -1);
        EXPECT_EQ(m.isPlaying(bad), -1);
        EXPECT_EQ(m.setVolumeCentibels(bad, 0), -1);
        EXPECT_EQ(m.release(bad), -1);
    }
    EXPECT_GT(m.load(constantWav(10, 0.1f), 3), id) << "ids are never reused";
}

}  // namespace
