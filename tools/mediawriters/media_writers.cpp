/*
 * Builds small media files wholly in memory and returns their bytes: WAV by hand, Ogg Vorbis
 * through libvorbis and libogg, and WMV in an ASF container through FFmpeg. The caller supplies
 * samples or pictures through callbacks that fill a buffer for a given position. Vorbis audio
 * packets either go through libogg's own paging or are collected and laid on pages by hand, when a
 * fixed number of lacing values per page is asked for. The movie's muxer writes and seeks in a
 * byte vector through custom I/O callbacks. An encoder that cannot be set up gives an empty
 * result.
 */
#include "media_writers.h"

#include <vorbis/vorbisenc.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace mediawriters {
namespace {

// Low byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12. Both the
// WAV and the Ogg headers need this order.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

struct AudioPacket {
    std::vector<std::uint8_t> bytes;
    std::int64_t granule;
};

// Lays the packets on pages of `lacingPerPage` lacing values each, numbered on from `sequence`: a page that
// starts within a packet is marked continued, and its granule is that of the last packet ending on it.
void layPages(const std::vector<AudioPacket>& packets, int serial, long sequence, int lacingPerPage,
              std::vector<std::uint8_t>& out) {
    // One entry of a page's segment table. A value below 255 ends its packet; 255 says that the
    // packet goes on in the next value.
    struct Lacing {
        std::uint8_t value;
        std::size_t packet, from;  // the packet and where its bytes for this value start
    };
    std::vector<Lacing> lacings;
    for (std::size_t p = 0; p < packets.size(); ++p) {
        const std::size_t size = packets[p].bytes.size();
        // The loop ends only on a value below 255, so a packet of 600 bytes gives 255, 255, 90,
        // one of exactly 255 gives 255, 0, and an empty one gives a single 0.
        for (std::size_t from = 0;; from += 255) {
            const std::size_t n = std::min<std::size_t>(255, size - from);
            lacings.push_back({std::uint8_t(n), p, from});
            if (n < 255) break;
        }
    }
    // The step must be from 1 to 255: zero would never advance, and the count of values is stored
    // in one byte of the page header.
    for (std::size_t first = 0; first < lacings.size(); first += std::size_t(lacingPerPage)) {
        const std::size_t end = std::min(lacings.size(), first + std::size_t(lacingPerPage));
        // In Ogg, -1 marks a page on which no packet ends; it stays when a long packet covers the
        // whole page.
        std::int64_t granule = -1;
        std::vector<std::uint8_t> body;
        for (std::size_t k = first; k < end; ++k) {
            const AudioPacket& packet = packets[lacings[k].packet];
            body.insert(body.end(), packet.bytes.begin() + long(lacings[k].from),
                        packet.bytes.begin() + long(lacings[k].from + lacings[k].value));
            if (lacings[k].value < 255) granule = packet.granule;
        }
        // A first value that starts past byte 0 of its packet means the packet began on an earlier
        // page.
        const bool continued = lacings[first].from > 0;
        const bool last = end == lacings.size();
        // After the capture pattern come version 0 and the flags: 1 for continued, 4 for the last
        // page of the stream. The flag for a first page is not needed, as the header packets have
        // already opened the stream.
        std::vector<std::uint8_t> page{'O', 'g', 'g',
                                       'S', 0,   std::uint8_t((continued ? 1 : 0) | (last ? 4 : 0))};
        // The 64-bit granule goes out as two halves, low one first; -1 becomes eight FF bytes.
        put32(page, std::uint32_t(std::uint64_t(granule)));
        put32(page, std::uint32_t(std::uint64_t(granule) >> 32));
        put32(page, std::uint32_t(serial));
        put32(page, std::uint32_t(sequence++));
        // The checksum is computed with its own field as zero, then written over these four bytes.
        put32(page, 0);
        page.push_back(std::uint8_t(end - first));
        for (std::size_t k = first; k < end; ++k) page.push_back(lacings[k].value);
        const std::size_t headerSize = page.size();
        page.insert(page.end(), body.begin(), body.end());
        // The ogg_page only points into the vector, so the checksum lands in the page itself. The
        // page must not grow between here and the copy to the output, or the pointers would
        // dangle.
        ogg_page og{page.data(), long(headerSize), page.data() + headerSize, long(body.size())};
        ogg_page_checksum_set(&og);
        out.insert(out.end(), page.begin(), page.end());
    }
}

// A file in memory that FFmpeg writes through its own I/O context.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    // The position for the next write; a seek may leave it before or past the end of the bytes.
    std::size_t at = 0;
};

// The context's write callback (its buffer is const from FFmpeg 7 on: the lambda takes either).
constexpr auto writeIntoMemory = [](void* opaque, auto* buffer, int size) -> int {
    MemoryFile& f = *static_cast<MemoryFile*>(opaque);
    if (size < 0) return AVERROR(EINVAL);
    const std::size_t n = static_cast<std::size_t>(size);
    // Grows only when the write passes the end: with 100 bytes, writing 4 at position 10 replaces
    // them and keeps the size at 100. A gap left by a seek past the end is filled with zeros.
    if (f.bytes.size() < f.at + n) f.bytes.resize(f.at + n);
    std::copy(buffer, buffer + n, f.bytes.begin() + static_cast<std::ptrdiff_t>(f.at));
    f.at += n;
    return size;
};

std::int64_t seekInMemory(void* opaque, std::int64_t offset, int whence) {
    MemoryFile& f = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(f.bytes.size());
    // FFmpeg asks for the size through the seek callback; the position must not move then.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
        to += static_cast<std::int64_t>(f.at);
    else if ((whence & ~AVSEEK_FORCE) == SEEK_END)
        to += size;
    else if ((whence & ~AVSEEK_FORCE) != SEEK_SET)
        return AVERROR(EINVAL);
    // Only positions before the start are refused. One past the end is accepted, and the next
    // write makes the bytes reach it.
    if (to < 0) return AVERROR(EINVAL);
    f.at = static_cast<std::size_t>(to);
    return to;
}

}  // namespace

// Writes a 44-byte header and then the data unchanged, so the data must already be in the layout
// that format and bits declare. The size has to fit the 32-bit fields.
std::vector<std::uint8_t> wav(int format, int channels, int rate, int bits, const std::uint8_t* data,
                              std::size_t size) {
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36, plus the data.
    put32(b, std::uint32_t(36 + size));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, std::uint16_t(format));
    put16(b, std::uint16_t(channels));
    put32(b, std::uint32_t(rate));
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400, with 4 bytes for each frame
    // in the next field.
    put32(b, std::uint32_t(rate * channels * bits / 8));
    put16(b, std::uint16_t(channels * bits / 8));
    put16(b, std::uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, std::uint32_t(size));
    b.insert(b.end(), data, data + size);
    return b;
}

// Samples of several channels must come interleaved, as they are written in the order given. The
// cast keeps the two's complement bits: -2 becomes FE FF.
std::vector<std::uint8_t> wavPcm16(const std::vector<std::int16_t>& samples, int channels, int rate) {
    std::vector<std::uint8_t> data;
    data.reserve(samples.size() * 2);
    for (std::int16_t s : samples) put16(data, std::uint16_t(s));
    return wav(1, channels, rate, 16, data.data(), data.size());
}

std::vector<std::uint8_t> oggVorbis(const VorbisSettings& s, long total,
                                    const std::function<void(float*, long, int)>& fill) {
    // The channel count of the settings is overridden, since the callback has no channel argument
    // and could fill only one.
    VorbisSettings mono = s;
    mono.channels = 1;
    return oggVorbisChannels(mono, total,
                             [&](int, float* out, long first, int count) { fill(out, first, count); });
}

// Encodes total samples per channel, asking fill for each channel in turn with the first sample's
// position and the count. Settings that the encoder refuses give an empty result.
std::vector<std::uint8_t> oggVorbisChannels(const VorbisSettings& s, long total,
                                            const std::function<void(int, float*, long, int)>& fill) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (s.channels < 1 || vorbis_encode_init_vbr(&vi, s.channels, s.rate, s.quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const auto& t : s.tags) vorbis_comment_add(&vc, t.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, s.streamSerial);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    auto emit = [&](const ogg_page& p) {
        // The page's header and body belong to the stream and are valid only until its next call,
        // so they are copied at once.
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &og)) emit(og);
    std::vector<AudioPacket> audio;  // kept for pages of their own when s.lacingPerPage is set
    long at = 0;
    bool eos = false;
    while (!eos) {
        // The last piece is shorter: a total of 2500 in chunks of 1024 gives 1024, 1024, 452. The
        // next pass gets 0, which tells the encoder that the input has ended.
        const int n = static_cast<int>(std::min<long>(s.chunk, total - at));
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int c = 0; c < s.channels; ++c) fill(c, buf[c], at, n);
            vorbis_analysis_wrote(&vd, n);
            at += n;
        }
        // One piece of input may complete no block or several, so blocks are taken until none is
        // ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                if (s.lacingPerPage > 0) {
                    // The packet's memory belongs to the encoder and is reused, so its bytes are
                    // copied for the paging after the loop.
                    audio.push_back({{op.packet, op.packet + op.bytes}, op.granulepos});
                    eos = eos || op.e_o_s;
                    continue;
                }
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Everything was handed over and the last page has not come out yet: flush it.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) emit(og);
            eos = true;
        }
    }
    // Only the headers went through the stream here, so its page counter is the number that the
    // first audio page must carry.
    if (s.lacingPerPage > 0) layPages(audio, s.streamSerial, os.pageno, s.lacingPerPage, out);
    // The block and the encoder state refer to the info, so they are cleared before it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<std::uint8_t> wmv(const WmvSettings& s, const std::function<void(int, std::uint8_t*)>& paint) {
    std::vector<std::uint8_t> bytes;
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* oc = nullptr;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    // Becomes true only when the trailer is written, so an earlier failure returns no bytes.
    bool written = false;
    // The file the muxer writes, in memory: it seeks back to fill in the header, as in a file. Nothing goes
    // through the disk, so a movie is made wherever its bytes cannot be written (a full temporary folder,
    // the largest file the user may write).
    MemoryFile file;
    constexpr int kBufferSize = 1 << 16;
    if (codec && avformat_alloc_output_context2(&oc, nullptr, "asf", nullptr) >= 0) {
        AVStream* st = avformat_new_stream(oc, nullptr);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        c->width = s.width;
        c->height = s.height;
        // One tick is one frame, which lets the frame index serve as its timestamp: at 30 frames
        // per second, frame 45 is at 1.5 seconds.
        c->time_base = AVRational{1, s.fps};
        c->framerate = AVRational{s.fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = s.gopSize;
        c->bit_rate = s.bitRate;
        // Must be set before the encoder opens: such a container keeps the codec's setup data in
        // its own header, not in the packets.
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
            (oc->pb = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kBufferSize)), kBufferSize, 1,
                                         &file, nullptr, writeIntoMemory, seekInMemory)) != nullptr) {
            st->time_base = c->time_base;
            if (avformat_write_header(oc, nullptr) >= 0) {
                AVFrame* f = av_frame_alloc();
                f->format = c->pix_fmt;
                f->width = s.width;
                f->height = s.height;
                av_frame_get_buffer(f, 0);
                SwsContext* sws = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height,
                                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
                AVPacket* pkt = av_packet_alloc();
                // Takes packets until the encoder wants more input or is finished. Writing the
                // header may have changed the stream's time base, so timestamps are converted:
                // with ticks of 1/1000, frame 45 at 30 per second becomes 1500.
                auto drain = [&] {
                    while (avcodec_receive_packet(c, pkt) == 0) {
                        av_packet_rescale_ts(pkt, c->time_base, st->time_base);
                        pkt->stream_index = st->index;
                        av_interleaved_write_frame(oc, pkt);
                    }
                };
                // One buffer serves all frames: it starts as zeros, and paint then finds the
                // previous picture in it.
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.width) * s.height * 4);
                for (int i = 0; i < s.frames; ++i) {
                    paint(i, rgba.data());
                    // The encoder may still hold a reference to the last picture; this gives the
                    // frame a buffer of its own before it is painted over.
                    av_frame_make_writable(f);
                    const std::uint8_t* src[1] = {rgba.data()};
                    int stride[1] = {s.width * 4};
                    sws_scale(sws, src, stride, 0, s.height, f->data, f->linesize);
                    f->pts = i;
                    avcodec_send_frame(c, f);
                    drain();
                }
                // A null frame ends the input, so that the following drain gets the packets the
                // encoder held back. The trailer must come after them.
                avcodec_send_frame(c, nullptr);
                drain();
                written = av_write_trailer(oc) >= 0;
                sws_freeContext(sws);
                av_packet_free(&pkt);
                av_frame_free(&f);
            }
            // Pushes what is still buffered into the memory file. It has to come before the error
            // check, which would otherwise miss a failure of this last write.
            avio_flush(oc->pb);
            written = written && oc->pb->error >= 0;
            // Freeing the context does not free its buffer. It is reached through the context
            // because FFmpeg may have replaced the one first allocated.
            av_freep(&oc->pb->buffer);
            avio_context_free(&oc->pb);
        }
        avcodec_free_context(&c);
        avformat_free_context(oc);
        if (written) bytes = std::move(file.bytes);
    }
    return bytes;
}

}  // namespace mediawriters
