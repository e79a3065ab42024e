// FFmpeg's libraries, loaded on the first movie rather than with the program: they take most of a process's
// start (the loader resolves thousands of their symbols), and headless tools that never open a movie do not
// pay for them. One table of the functions the movie decoder calls. Loaded, they print nothing of their own:
// their messages name no file, only memory addresses, and a damaged movie looping behind a stage gave dozens
// a minute. What they report of a movie's damage reaches the movie through a LibraryErrorWatch instead.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace kit::movie {

struct FfmpegLibrary {
// clang-format off
#define VELMORA_FFMPEG_FUNCTIONS(X)                                                                              \
    X(av_malloc) X(av_free) X(av_freep) X(av_frame_alloc) X(av_frame_free) X(av_packet_alloc) X(av_packet_free) \
    X(av_packet_unref) X(av_rescale_q) X(avio_alloc_context) X(avio_context_free) X(avformat_alloc_context)    \
    X(avformat_open_input) X(avformat_find_stream_info) X(avformat_close_input) X(av_find_best_stream)         \
    X(av_read_frame) X(av_seek_frame) X(avcodec_alloc_context3) X(avcodec_free_context)                        \
    X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet) X(avcodec_receive_frame)          \
    X(avcodec_flush_buffers) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext) X(av_log_set_level)      \
    X(av_log_set_callback)
// clang-format on
#define VELMORA_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_FFMPEG_FUNCTIONS(VELMORA_FFMPEG_POINTER)
#undef VELMORA_FFMPEG_POINTER
};

// The loaded functions, or null when the libraries (of the versions built against) cannot be loaded; then
// every movie stays undecodable, as a damaged file does. Loads once; later calls return the same table.
const FfmpegLibrary* ffmpegLibrary();

// While a watch lives, every message of error level or worse the libraries give on its thread (the demuxer
// skipping a mangled packet, the decoder a block it cannot read) sets `errorSeen`: the libraries say so of
// damage that no call's result shows, the demuxer's above all. Their own threads are not watched: the movie
// decoder runs on the caller's. Watches nest; the innermost one is told.
class LibraryErrorWatch {
  public:
    explicit LibraryErrorWatch(bool& errorSeen);
    ~LibraryErrorWatch();
    LibraryErrorWatch(const LibraryErrorWatch&) = delete;
    LibraryErrorWatch& operator=(const LibraryErrorWatch&) = delete;

  private:
    bool* outer_;
};

}  // namespace kit::movie
