// Movie images: a small WMV written here with FFmpeg's own WMV encoder, decoded and played by the kit.
#include "kit/movie/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

constexpr int kW = 64, kH = 48, kFps = 10, kFrames = 20;

// Frame i is one flat colour: red i * 12, green 128, blue 255 - i * 12.
int redOf(int frame) { return frame * 12; }

std::vector<std::uint8_t> writeWmv() {
    // One file per process: CTest runs the movie tests side by side.
    std::string path = std::string(VELMORA_BINARY_DIR) + "/movie_test." + std::to_string(getpid()) + ".wmv";
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "asf", path.c_str()) < 0) return {};
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    if (!codec) return {};
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = kW;
    c->height = kH;
    c->time_base = AVRational{1, kFps};
    c->framerate = AVRational{kFps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 5;
    c->bit_rate = 800000;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return {};
    avcodec_parameters_from_context(st->codecpar, c);
    st->time_base = c->time_base;
    if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return {};
    if (avformat_write_header(oc, nullptr) < 0) return {};
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = kW;
    f->height = kH;
    av_frame_get_buffer(f, 0);
    SwsContext* sws = sws_getContext(kW, kH, AV_PIX_FMT_RGBA, kW, kH, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
    std::vector<std::uint8_t> rgba(kW * kH * 4);
    AVPacket* pkt = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    for (int i = 0; i < kFrames; ++i) {
        for (int p = 0; p < kW * kH; ++p) {
            rgba[p * 4] = std::uint8_t(redOf(i));
            rgba[p * 4 + 1] = 128;
            rgba[p * 4 + 2] = std::uint8_t(255 - redOf(i));
            rgba[p * 4 + 3] = 255;
        }
        av_frame_make_writable(f);
        const std::uint8_t* src[1] = {rgba.data()};
        int stride[1] = {kW * 4};
        sws_scale(sws, src, stride, 0, kH, f->data, f->linesize);
        f->pts = i;
        avcodec_send_frame(c, f);
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    av_write_trailer(oc);
    avio_closep(&oc->pb);
    sws_freeContext(sws);
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&c);
    avformat_free_context(oc);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

const std::vector<std::uint8_t>& wmv() {
    static std::vector<std::uint8_t> bytes = writeWmv();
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

}  // namespace
