/*
 * Plays a movie held wholly in memory: FFmpeg reads the bytes through two callbacks, and a Decoder
 * turns the video stream into one RGBA picture for a requested time. A Player keeps a clock over
 * the caller's timestamps and asks its Decoder for the frame due at the resulting position.
 * Decoding runs forward, holding one frame ahead, and goes back only by seeking to an earlier
 * point and decoding from there. Damage collects in one flag of the Decoder's state, and the
 * Player reports it once.
 */
#include "kit/movie/movie.h"

#include <algorithm>
#include <cstring>

#include "kit/movie/ffmpeg_library.h"

namespace kit::movie {

// A read given no buffer (FFmpeg's own allocation of it failed) or no input reads nothing, as at the end.
int readMemoryInput(void* input, std::uint8_t* buf, int size) {
    auto* in = static_cast<MemoryInput*>(input);
    if (!in || !buf) return AVERROR_EOF;
    // The count is cut to what is left: with 100 bytes, the position at 90 and 64 asked for, 10
    // are copied and the next call reports the end. The subtraction cannot wrap, because reads and
    // seeks keep the position within the size.
    std::size_t n = std::min<std::size_t>(std::size_t(std::max(size, 0)), in->bytes.size() - in->at);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buf, in->bytes.data() + in->at, n);
    in->at += n;
    return int(n);
}
std::int64_t seekMemoryInput(void* input, std::int64_t offset, int whence) {
    auto* in = static_cast<MemoryInput*>(input);
    if (!in) return -1;
    // A question about the total size, not a move: the position stays.
    if (whence & AVSEEK_SIZE) return std::int64_t(in->bytes.size());
    // The mask drops flag bits above the two that name the origin, such as AVSEEK_FORCE.
    std::int64_t base = (whence & 3) == SEEK_CUR   ? std::int64_t(in->at)
                        : (whence & 3) == SEEK_END ? std::int64_t(in->bytes.size())
                                                   : 0;
    std::int64_t to = base + offset;
    // The exact end is a valid target, where the next read reports the end. A refused seek leaves
    // the position as it was.
    if (to < 0 || to > std::int64_t(in->bytes.size())) return -1;
    in->at = std::size_t(to);
    return to;
}

struct Decoder::State {
    const FfmpegLibrary* f = ffmpegLibrary();
    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1000};
    std::int64_t startPts = 0;
    int width = 0, height = 0;
    int durationMs = 0;
    std::vector<std::uint8_t> rgba;
    // Time of the picture in `rgba`, or -1 when the next decoded frame must be shown whatever its
    // time.
    int shownMs = -1;
    // A decoded frame that is not due yet.
    bool pending = false;
    int pendingMs = 0;
    bool ended = false;
    bool damaged = false;  // Decoder::damaged

    // Runs for half-opened movies too, so any pointer may still be null. The format context goes
    // before the I/O context it reads through. With custom I/O, closing the former leaves the
    // latter to us, and its buffer is freed through the context because FFmpeg may have replaced
    // the one first given.
    ~State() {
        if (!f) return;
        f->sws_freeContext(sws);
        f->av_frame_free(&frame);
        f->av_packet_free(&packet);
        f->avcodec_free_context(&codec);
        if (fmt) f->avformat_close_input(&fmt);
        if (io) {
            f->av_freep(&io->buffer);
            f->avio_context_free(&io);
        }
    }

    // Milliseconds from the stream's start: with a time base of 1/1000 and a start of 3000, a
    // timestamp of 3040 gives 40.
    int msOf(std::int64_t pts) const {
        if (pts == AV_NOPTS_VALUE) return 0;
        return int(f->av_rescale_q(pts - startPts, timeBase, AVRational{1, 1000}));
    }

    // Decodes the next frame into `frame`; false at the end of the movie.
    bool decodeNext() {
        // Frames are taken out before packets go in; EAGAIN means the decoder needs another
        // packet. One packet need not yield a frame, hence the outer loop.
        for (;;) {
            int r = f->avcodec_receive_frame(codec, frame);
            if (r == 0) {
                // A frame the decoder patched up from what it could read.
                if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT)) damaged = true;
                return true;
            }
            if (r != AVERROR(EAGAIN)) return false;
            bool fed = false;
            while (!fed) {
                if (f->av_read_frame(fmt, packet) < 0) {
                    // Once drained, the decoder returns its held frames and then AVERROR_EOF,
                    // which ends the outer loop. It takes no more packets until rewindTo flushes
                    // it.
                    f->avcodec_send_packet(codec, nullptr);  // drain what the decoder holds
                    fed = true;
                    break;
                }
                if (packet->stream_index == stream) {
                    // A damaged packet is skipped.
                    if (f->avcodec_send_packet(codec, packet) == AVERROR_INVALIDDATA) damaged = true;
                    fed = true;
                }
                f->av_packet_unref(packet);
            }
        }
    }

    void convert() {
        // The context is reused while the frame's size and format stay the same. The output keeps
        // the size `rgba` was allocated for, even if a later frame differs.
        sws = f->sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                      height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return;
        std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {width * 4, 0, 0, 0};
        f->sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }

    void rewindTo(int ms) {
        std::int64_t ts = startPts + f->av_rescale_q(ms, AVRational{1, 1000}, timeBase);
        // Lands on a seek point at or before the time, so showFrameAt must decode forward to the
        // frame wanted. The flush drops frames from the old position and ends any draining.
        f->av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD);
        f->avcodec_flush_buffers(codec);
        pending = false;
        ended = false;
        shownMs = -1;
    }
};

Decoder::Decoder() : s_(std::make_unique<State>()) {}
Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::open(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    const FfmpegLibrary* f = ffmpegLibrary();
    if (!f) return nullptr;
    std::unique_ptr<Decoder> d(new Decoder);
    State& s = *d->s_;
    // Opening reads ahead: the damage it meets in the first packets is the movie's.
    const LibraryErrorWatch watch(s.damaged);
    s.input.bytes = std::move(bytes);
    constexpr int kBuffer = 1 << 16;
    auto* buf = static_cast<std::uint8_t*>(f->av_malloc(kBuffer));
    if (!buf) return nullptr;
    s.io = f->avio_alloc_context(buf, kBuffer, 0, &s.input, readMemoryInput, nullptr, seekMemoryInput);
    if (!s.io) {
        f->av_free(buf);
        return nullptr;
    }
    s.fmt = f->avformat_alloc_context();
    if (!s.fmt) return nullptr;
    s.fmt->pb = s.io;
    s.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (f->avformat_open_input(&s.fmt, nullptr, nullptr, nullptr) < 0) {
        s.fmt = nullptr;  // freed by the failed open
        return nullptr;
    }
    if (f->avformat_find_stream_info(s.fmt, nullptr) < 0) return nullptr;
    const AVCodec* codec = nullptr;
    s.stream = f->av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.stream < 0 || !codec) return nullptr;
    AVStream* st = s.fmt->streams[s.stream];
    s.codec = f->avcodec_alloc_context3(codec);
    if (!s.codec || f->avcodec_parameters_to_context(s.codec, st->codecpar) < 0) return nullptr;
    s.codec->thread_count = 1;  // on the caller's thread, where the error watch hears it
    if (f->avcodec_open2(s.codec, codec, nullptr) < 0) return nullptr;
    s.timeBase = st->time_base;
    s.startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    s.width = s.codec->width;
    s.height = s.codec->height;
    // Bounds the picture buffer: 8192 by 8192 at 4 bytes a pixel is 256 MiB.
    if (s.width <= 0 || s.height <= 0 || s.width > 8192 || s.height > 8192) return nullptr;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        s.durationMs = int(f->av_rescale_q(st->duration, s.timeBase, AVRational{1, 1000}));
    else if (s.fmt->duration > 0)
        s.durationMs = int(s.fmt->duration / (AV_TIME_BASE / 1000));
    s.frame = f->av_frame_alloc();
    s.packet = f->av_packet_alloc();
    if (!s.frame || !s.packet) return nullptr;
    s.rgba.assign(std::size_t(s.width) * std::size_t(s.height) * 4, 0);
    for (std::size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
    d->showFrameAt(0);
    return d;
}

int Decoder::width() const {
    return s_->width;
}
int Decoder::height() const {
    return s_->height;
}
int Decoder::durationMs() const {
    return s_->durationMs;
}
const std::vector<std::uint8_t>& Decoder::rgba() const {
    return s_->rgba;
}
int Decoder::frameMs() const {
    return s_->shownMs;
}
bool Decoder::damaged() const {
    return s_->damaged;
}

bool Decoder::showFrameAt(int ms) {
    State& s = *s_;
    const LibraryErrorWatch watch(s.damaged);
    ms = std::max(ms, 0);
    // With frames at 0, 40 and 80, asking for 50 shows 40 and leaves 80 pending. Asking for 70
    // then changes nothing, 85 shows 80, and 60 after that rewinds.
    if (s.shownMs >= 0 && ms < s.shownMs) s.rewindTo(ms);
    bool changed = false;
    for (;;) {
        if (!s.pending) {
            if (s.ended || !s.decodeNext()) {
                s.ended = true;
                break;
            }
            s.pending = true;
            s.pendingMs = s.msOf(s.frame->best_effort_timestamp);
        }
        // The first frame shows even when it starts a little late.
        if (s.pendingMs > ms && s.shownMs >= 0) break;
        s.convert();
        s.shownMs = s.pendingMs;
        s.pending = false;
        changed = true;
    }
    return changed;
}

Player::Player(std::unique_ptr<Decoder> decoder, std::function<void()> onDamaged)
    : decoder_(std::move(decoder)), onDamaged_(std::move(onDamaged)) {
    tellDamage();
}

void Player::tellDamage() {
    if (damageTold_ || !decoder_ || !decoder_->damaged()) return;
    damageTold_ = true;
    if (onDamaged_) onDamaged_();
}

// The loop mode changes even while playing, but the clock does not restart. A movie that stopped
// at its end stays there unless it loops or is sought back first.
void Player::start(int playType, std::int64_t nowMs) {
    looping_ = playType == 3;
    if (playing_) return;
    playing_ = true;
    startedAt_ = nowMs;
}

void Player::pause(std::int64_t nowMs) {
    if (!playing_) return;
    // Taken before `playing_` is cleared, since position adds the elapsed time only while playing.
    base_ = position(nowMs);
    playing_ = false;
}

void Player::seek(int ms, std::int64_t nowMs) {
    base_ = std::max(ms, 0);
    startedAt_ = nowMs;
    if (!decoder_) return;
    decoder_->showFrameAt(int(base_));
    tellDamage();
}

// Also moves the clock: with a length of 1000, a looping movie started at 0 and asked at 2300
// gives 300, and counts on from there. Without a known length it neither wraps nor stops.
int Player::position(std::int64_t nowMs) {
    std::int64_t p = base_ + (playing_ ? std::max<std::int64_t>(0, nowMs - startedAt_) : 0);
    std::int64_t length = decoder_ ? decoder_->durationMs() : 0;
    if (length > 0 && p >= length) {
        if (looping_) {
            p %= length;
            base_ = p;
            startedAt_ = nowMs;
        } else {
            // A movie played once stops on its last frame.
            p = length;
            base_ = p;
            playing_ = false;
        }
    }
    return int(std::min<std::int64_t>(p, 0x7fffffff));
}

bool Player::update(std::int64_t nowMs) {
    int p = position(nowMs);
    if (!decoder_) return false;
    const bool changed = decoder_->showFrameAt(p);
    tellDamage();
    return changed;
}

}  // namespace kit::movie
