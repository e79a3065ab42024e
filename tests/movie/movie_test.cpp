// Movie images: a small WMV written here with FFmpeg's own WMV encoder, decoded and played by the kit.
#include "kit/movie/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/asset_manifest.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/movie/asf_header.h"
#include "media_writers.h"
#include "support/offscreen_gl.h"
#include "support/tempgame.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int kW = 64, kH = 48, kFps = 10, kFrames = 20;

// Frame i is one flat colour: red i * 12, green 128, blue 255 - i * 12.
int redOf(int frame) {
    return frame * 12;
}

// The tests' movie of kFrames frames, each painted by `paint`.
std::vector<std::uint8_t> testWmv(const std::function<void(int frame, std::uint8_t* rgba)>& paint) {
    mediawriters::WmvSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.fps = kFps;
    ws.frames = kFrames;
    ws.gopSize = 5;
    ws.bitRate = 800000;
    return mediawriters::wmv(ws, paint);
}

std::vector<std::uint8_t> writeWmv() {
    return testWmv([](int i, std::uint8_t* rgba) {
        for (int p = 0; p < kW * kH; ++p) {
            rgba[p * 4] = std::uint8_t(redOf(i));
            rgba[p * 4 + 1] = 128;
            rgba[p * 4 + 2] = std::uint8_t(255 - redOf(i));
            rgba[p * 4 + 3] = 255;
        }
    });
}

const std::vector<std::uint8_t>& wmv() {
    static std::vector<std::uint8_t> bytes = writeWmv();
    return bytes;
}

// A movie of busy pictures, its frames spread over many packets as a stage's backdrop's are, so that damage
// in its middle lands in frames (the flat movie above is mostly header).
const std::vector<std::uint8_t>& busyWmv() {
    static const std::vector<std::uint8_t> bytes = [] {
        return testWmv([](int i, std::uint8_t* rgba) {
            for (int p = 0; p < kW * kH; ++p) {
                rgba[p * 4] = std::uint8_t(redOf(i) + p);
                rgba[p * 4 + 1] = std::uint8_t(p * 7);
                rgba[p * 4 + 2] = std::uint8_t(255 - redOf(i));
                rgba[p * 4 + 3] = 255;
            }
        });
    }();
    return bytes;
}

// The busy movie with a byte in every `step` of its middle fifth overwritten by junk (every one: the middle
// overwritten whole), as a damaged copy of it lies: its header is whole, so it opens and plays, the decoder
// making what it can of the frames.
std::vector<std::uint8_t> busyWmvDamaged(std::size_t step) {
    std::vector<std::uint8_t> bytes = busyWmv();
    std::uint32_t x = 2024;
    for (std::size_t i = bytes.size() * 2 / 5; i < bytes.size() * 3 / 5; i += step)
        bytes[i] = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

// Which frame the picture shows, from its red level (the encoding is lossy).
int shownFrame(const kit::movie::Decoder& d) {
    const auto& p = d.rgba();
    int red = p[(kH / 2 * kW + kW / 2) * 4];
    return (red + 6) / 12;
}

TEST(Movie, DecodesTheFrameOfEachMoment) {
    ASSERT_FALSE(wmv().empty()) << "FFmpeg's WMV encoder is needed to write the test movie";
    auto d = kit::movie::Decoder::open(wmv());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width(), kW);
    EXPECT_EQ(d->height(), kH);
    EXPECT_NEAR(d->durationMs(), kFrames * 1000 / kFps, 150);
    EXPECT_EQ(shownFrame(*d), 0);
    EXPECT_EQ(d->rgba()[3], 255);
    d->showFrameAt(1050);
    EXPECT_EQ(shownFrame(*d), 10);
    EXPECT_EQ(d->frameMs(), 1000);
    d->showFrameAt(1999);
    EXPECT_EQ(shownFrame(*d), 19);
    d->showFrameAt(320);  // backwards: a seek
    EXPECT_EQ(shownFrame(*d), 3);
    d->showFrameAt(100000);  // past the end: the last frame stays
    EXPECT_EQ(shownFrame(*d), 19);
}

TEST(Movie, PlayPauseSeekAndTheEnd) {
    auto d = kit::movie::Decoder::open(wmv());
    ASSERT_TRUE(d);
    kit::movie::Player player(std::move(d));
    player.start(1, 5000);
    player.update(5400);
    EXPECT_EQ(player.position(5400), 400);
    EXPECT_EQ(shownFrame(player.decoder()), 4);
    player.start(1, 5600);  // every frame the game starts it again: nothing changes
    EXPECT_EQ(player.position(5700), 700);
    player.pause(5700);
    EXPECT_EQ(player.position(9000), 700) << "a paused movie keeps its position";
    player.start(1, 9000);
    EXPECT_EQ(player.position(9300), 1000);
    player.seek(0, 9300);  // the game's loop: back to the start
    EXPECT_EQ(player.position(9300), 0);
    EXPECT_EQ(shownFrame(player.decoder()), 0);
    player.update(9550);
    EXPECT_EQ(shownFrame(player.decoder()), 2);
    // Played once, it stops on its last frame.
    int length = player.decoder().durationMs();
    EXPECT_EQ(player.position(9300 + 60000), length);
    EXPECT_FALSE(player.playing());
    player.update(9300 + 60000);
    EXPECT_EQ(shownFrame(player.decoder()), 19);
    // Looped, it starts over.
    player.seek(0, 0);
    player.start(3, 0);
    player.update(length + 500);
    EXPECT_EQ(player.position(length + 500), 500);
    EXPECT_EQ(shownFrame(player.decoder()), 5);
}

TEST(Movie, DamagedFilesAreRefused) {
    EXPECT_FALSE(kit::movie::Decoder::open({}));
    EXPECT_FALSE(kit::movie::Decoder::open(std::vector<std::uint8_t>(4000, 0x55)));
    std::vector<std::uint8_t> cut(wmv().begin(), wmv().begin() + std::min<std::size_t>(wmv().size(), 300));
    auto d = kit::movie::Decoder::open(cut);
    if (d) d->showFrameAt(1000);  // a cut file may open; it must not crash
}

// A damaged movie opens and plays, and its player tells of the damage once, however often it is decoded
// (looped to its end twice, sought back and played again): found as the movie opens (the middle overwritten:
// the demuxer, reading ahead, skips mangled packets) or as it plays (scattered bytes: the decoder meets
// blocks it cannot read). The undamaged one tells none. Nothing of FFmpeg's libraries reaches the terminal
// (fd 2) on any, at whatever level their printer was left (the movie writer sets one of its own).
TEST(Movie, DamagedFramesAreToldOnceAndTheLibrariesSayNothing) {
    ASSERT_FALSE(busyWmv().empty());
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int toldAtOpening, told;
    } rows[] = {
        {"undamaged", busyWmv(), 0, 0},
        {"its middle overwritten", busyWmvDamaged(1), 1, 1},
        {"a byte in every 311 of its middle overwritten", busyWmvDamaged(311), 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        av_log_set_level(AV_LOG_INFO);  // the libraries' own default
        int told = 0, toldAtOpening = -1;
        int shownAtEnd = -1;
        testing::internal::CaptureStderr();
        {
            kit::movie::Player player(kit::movie::Decoder::open(row.bytes), [&] { ++told; });
            toldAtOpening = told;
            EXPECT_TRUE(player.hasPicture());
            if (player.hasPicture()) {
                const int length = player.decoder().durationMs();
                player.start(3, 0);
                for (int t = 0; t <= 2 * length; t += 50) player.update(t);
                player.seek(0, 0);
                player.update(length - 1);
                shownAtEnd = player.decoder().frameMs();
            }
        }
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "");
        EXPECT_EQ(toldAtOpening, row.toldAtOpening);
        EXPECT_EQ(told, row.told);
        EXPECT_GT(shownAtEnd, 0) << "the movie plays to its end";
    }
}

// The game's note for a damaged movie, through the kit on the GL backend as a stage loads and plays it:
// loaded again at each play (a retry), decoded to its end twice. The terminal (fd 2) gets the one line naming
// it as it lies in the data, and none of the libraries' own; the undamaged movie says nothing.
TEST(Movie, ADamagedMovieIsNamedOnceInTheGamesNotes) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* said;
    } rows[] = {
        {"undamaged", busyWmv(), ""},
        {"its middle overwritten", busyWmvDamaged(1),
         "ムービー破損: GAMEDATA/movie/stage01.wmv (damaged frames; the game draws what it can)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempGame game(false);
        game.writeFile("GAMEDATA/movie/stage01.wmv", row.bytes);
        ASSERT_TRUE(startOffscreenGl()) << "no GL context";
        forgetSaidMovies();
        SetDamagedMovieHook(&sayDamagedMovie);
        av_log_set_level(AV_LOG_INFO);
        testing::internal::CaptureStderr();
        for (const char* path : {"GAMEDATA/movie/stage01.wmv", "GAMEDATA\\movie\\stage01.wmv"}) {
            const KitHandle movie = LoadImageFile(path, 0);
            EXPECT_GT(movie, 0);
            for (int pass = 0; pass < 2; ++pass) {
                SeekImageMovie(movie, 0);
                SeekImageMovie(movie, 100000);  // decodes every frame to the last
                DrawImageAt(0, 0, movie, 0);
            }
            ReleaseImageHandle(movie);
        }
        ShutDownKit();
        const std::string printed = testing::internal::GetCapturedStderr();
        SetDamagedMovieHook(nullptr);
        UseHeadlessBackend();
        EXPECT_EQ(printed, row.said);
    }
}

// The headless backend takes a movie's size from its header rather than opening the decoder: the two must
// agree, and a header that cannot tell (cut short, not a movie) says so rather than guessing.
TEST(Movie, TheHeaderStatesTheSizeTheDecoderGives) {
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{160, 96}}) {
        mediawriters::WmvSettings ws;
        ws.width = w;
        ws.height = h;
        ws.fps = 10;
        ws.frames = 2;
        const std::vector<std::uint8_t> bytes = mediawriters::wmv(
            ws, [&](int, std::uint8_t* rgba) { std::fill(rgba, rgba + w * h * 4, std::uint8_t{200}); });
        ASSERT_FALSE(bytes.empty());
        int hw = 0, hh = 0;
        ASSERT_TRUE(kit::movie::asfVideoSize(bytes.data(), bytes.size(), hw, hh));
        auto d = kit::movie::Decoder::open(bytes);
        ASSERT_TRUE(d);
        EXPECT_EQ(hw, d->width());
        EXPECT_EQ(hh, d->height());
        EXPECT_EQ(hw, w);
        EXPECT_EQ(hh, h);
    }
    int w = 0, h = 0;
    EXPECT_FALSE(kit::movie::asfVideoSize(wmv().data(), 100, w, h));  // cut inside the header
    const std::vector<std::uint8_t> noise(4000, 0x55);
    EXPECT_FALSE(kit::movie::asfVideoSize(noise.data(), noise.size(), w, h));
    std::vector<std::uint8_t> lying = wmv();
    lying[16] = 0xFF, lying[17] = 0xFF,
    lying[18] = 0xFF;  // a header larger than the file: read up to its end
    EXPECT_TRUE(kit::movie::asfVideoSize(lying.data(), lying.size(), w, h));
}

}  // namespace
