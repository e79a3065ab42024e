#include "media.h"

#include <png.h>
#include <vorbis/vorbisenc.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bitmap_font.h"

namespace standin {

void Picture::fill(int x, int y, int cw, int ch, std::uint32_t argb) {
    for (int j = std::max(0, y); j < std::min(h, y + ch); ++j)
        for (int i = std::max(0, x); i < std::min(w, x + cw); ++i) px[static_cast<std::size_t>(j) * w + i] = argb;
}

void Picture::frame(int x, int y, int cw, int ch, std::uint32_t argb) {
    fill(x, y, cw, 1, argb);
    fill(x, y + ch - 1, cw, 1, argb);
    fill(x, y, 1, ch, argb);
    fill(x + cw - 1, y, 1, ch, argb);
}

void Picture::text(int x, int y, int cw, int ch, const std::string& s, std::uint32_t argb) {
    if (s.empty()) return;
    const int n = static_cast<int>(s.size());
    int scale = std::min((cw - 2) / (6 * n), (ch - 2) / 8);
    scale = std::max(1, std::min(scale, 6));
    const int tw = n * 6 * scale, th = 7 * scale;
    const int ox = x + std::max(1, (cw - tw) / 2), oy = y + std::max(1, (ch - th) / 2);
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* rows = glyphRows(s[k]);
        if (!rows) continue;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r] & (0x10 >> c)) {
                    const int px0 = ox + (k * 6 + c) * scale, py0 = oy + r * scale;
                    // Clipped to the cell so a key never spills into its neighbour.
                    for (int j = py0; j < py0 + scale; ++j)
                        for (int i = px0; i < px0 + scale; ++i)
                            if (i >= x && i < x + cw && j >= y && j < y + ch && i >= 0 && j >= 0 && i < w && j < h)
                                px[static_cast<std::size_t>(j) * w + i] = argb;
                }
    }
}

std::uint32_t colourOf(const std::string& key) {
    std::uint32_t hsh = 2166136261u;
    for (unsigned char c : key) hsh = (hsh ^ c) * 16777619u;
    const double hue = (hsh % 3600) / 10.0;
    const double sat = 0.55 + ((hsh >> 12) % 40) / 100.0;
    const double val = 0.65 + ((hsh >> 20) % 35) / 100.0;
    const double c = val * sat, hp = hue / 60.0, xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = xx;
    else if (hp < 2) r = xx, g = c;
    else if (hp < 3) g = c, b = xx;
    else if (hp < 4) g = xx, b = c;
    else if (hp < 5) r = xx, b = c;
    else r = c, b = xx;
    const double m = val - c;
    auto to8 = [&](double v) { return static_cast<std::uint32_t>(std::lround((v + m) * 255.0)) & 0xFF; };
    return 0xFF000000u | to8(r) << 16 | to8(g) << 8 | to8(b);
}

std::uint32_t inkOn(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000 > 140 ? 0xFF000000u : 0xFFFFFFFFu;
}

namespace {
void pngWrite(png_structp p, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}
void pngFlush(png_structp) {}
}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& pic) {
    std::vector<std::uint8_t> out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pic.w) * 4);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return {};
    }
    png_set_write_fn(p, &out, pngWrite, pngFlush);
    png_set_IHDR(p, info, pic.w, pic.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(p, 6);
    png_write_info(p, info);
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            const std::uint32_t v = pic.px[static_cast<std::size_t>(y) * pic.w + x];
            row[4 * x] = (v >> 16) & 0xFF;
            row[4 * x + 1] = (v >> 8) & 0xFF;
            row[4 * x + 2] = v & 0xFF;
            row[4 * x + 3] = (v >> 24) & 0xFF;
        }
        png_write_row(p, row.data());
    }
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return out;
}

namespace {
void put16(std::vector<std::uint8_t>& v, int x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}
void putTag(std::vector<std::uint8_t>& v, const char* t) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(t[i]));
}
}  // namespace

std::vector<std::uint8_t> encodeWavTone(double frequency, int ms, int rate) {
    const int n = rate * ms / 1000;
    std::vector<std::uint8_t> v;
    putTag(v, "RIFF");
    put32(v, 36 + 2 * n);
    putTag(v, "WAVE");
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);
    put16(v, 1);
    put32(v, rate);
    put32(v, rate * 2);
    put16(v, 2);
    put16(v, 16);
    putTag(v, "data");
    put32(v, 2 * n);
    const int fade = rate / 100;
    for (int i = 0; i < n; ++i) {
        double a = 0.3 * std::sin(2 * std::numbers::pi * frequency * i / rate);
        if (i < fade) a *= static_cast<double>(i) / fade;
        if (n - i < fade) a *= static_cast<double>(n - i) / fade;
        put16(v, static_cast<int>(a * 32767));
    }
    return v;
}

std::vector<std::uint8_t> encodeOggTune(std::uint32_t seed, int seconds, int loopStart, int loopLength, int rate) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "LOOPSTART", std::to_string(loopStart).c_str());
    vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(loopLength).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(seed & 0x7FFFFFFF));
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    auto emit = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&os, &og)) emit(og);

    // A little tune of eighth notes picked from a pentatonic scale by the seed.
    static const double scale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
    const int total = rate * seconds, note = rate / 4;
    int written = 0;
    std::uint32_t s = seed | 1u;
    double freq = scale[0];
    bool eos = false;
    while (!eos) {
        const int chunk = std::min(4096, total - written);
        if (chunk <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, chunk);
            for (int i = 0; i < chunk; ++i) {
                const int t = written + i;
                if (t % note == 0) {
                    s = s * 1103515245u + 12345u;
                    freq = scale[(s >> 16) % 8];
                }
                const double env = 1.0 - static_cast<double>(t % note) / note * 0.7;
                buf[0][i] = static_cast<float>(0.25 * env * std::sin(2 * std::numbers::pi * freq * t / rate));
            }
            vorbis_analysis_wrote(&vd, chunk);
            written += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<std::uint8_t> encodeWmv(const std::string& label, int w, int h, int fps, int frames, std::uint32_t seed) {
    // FFmpeg writes through a file; a temporary one beside the working folder.
    char tmpl[] = "/tmp/velmora-standin-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return {};
    close(fd);
    const std::string path = std::string(tmpl) + ".wmv";
    std::rename(tmpl, path.c_str());
    std::vector<std::uint8_t> bytes;
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* oc = nullptr;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    if (codec && avformat_alloc_output_context2(&oc, nullptr, "asf", path.c_str()) >= 0) {
        AVStream* st = avformat_new_stream(oc, nullptr);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        c->width = w;
        c->height = h;
        c->time_base = AVRational{1, fps};
        c->framerate = AVRational{fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = fps;
        c->bit_rate = 300000;
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
            avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0) {
            st->time_base = c->time_base;
            if (avformat_write_header(oc, nullptr) >= 0) {
                AVFrame* f = av_frame_alloc();
                f->format = c->pix_fmt;
                f->width = w;
                f->height = h;
                av_frame_get_buffer(f, 0);
                SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                                 nullptr, nullptr, nullptr);
                AVPacket* pkt = av_packet_alloc();
                auto drain = [&] {
                    while (avcodec_receive_packet(c, pkt) == 0) {
                        av_packet_rescale_ts(pkt, c->time_base, st->time_base);
                        pkt->stream_index = st->index;
                        av_interleaved_write_frame(oc, pkt);
                    }
                };
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
                for (int i = 0; i < frames; ++i) {
                    Picture pic(w, h);
                    const std::uint32_t bg = colourOf(label + std::to_string(seed + i / fps));
                    pic.fill(0, 0, w, h, bg);
                    const int bar = (i * 7) % std::max(1, w);
                    pic.fill(bar, 0, 4, h, inkOn(bg));
                    pic.text(0, 0, w, h / 2, label, inkOn(bg));
                    pic.text(0, h / 2, w, h / 2, std::to_string(i * 1000 / fps), inkOn(bg));
                    for (std::size_t k = 0; k < pic.px.size(); ++k) {
                        const std::uint32_t v = pic.px[k];
                        rgba[4 * k] = (v >> 16) & 0xFF;
                        rgba[4 * k + 1] = (v >> 8) & 0xFF;
                        rgba[4 * k + 2] = v & 0xFF;
                        rgba[4 * k + 3] = 0xFF;
                    }
                    av_frame_make_writable(f);
                    const std::uint8_t* src[1] = {rgba.data()};
                    int stride[1] = {w * 4};
                    sws_scale(sws, src, stride, 0, h, f->data, f->linesize);
                    f->pts = i;
                    avcodec_send_frame(c, f);
                    drain();
                }
                avcodec_send_frame(c, nullptr);
                drain();
                av_write_trailer(oc);
                sws_freeContext(sws);
                av_packet_free(&pkt);
                av_frame_free(&f);
            }
            avio_closep(&oc->pb);
        }
        avcodec_free_context(&c);
        avformat_free_context(oc);
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path.c_str());
    return bytes;
}

}  // namespace standin
