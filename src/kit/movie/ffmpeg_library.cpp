#include "kit/movie/ffmpeg_library.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <type_traits>

#include "kit/movie/movie.h"
#include "kit/text/shown_name.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/macros.h>
}

namespace kit::movie {
namespace {

// The exact major versions the headers describe: the structures the decoder reads belong to them.
constexpr const char* kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

bool loaded = false;

// The watched flag of this thread's innermost LibraryErrorWatch. Only its own thread reads or writes it: the
// callback below runs on whichever thread logs, the libraries' own included, and each sees its own.
thread_local bool* watchedErrors = nullptr;

// Every message of the libraries comes here and none is printed: a movie's damage is the game's to say, by
// the file's name (kit.h, SetDamagedMovieHook).
void libraryMessage(void*, int level, const char*, va_list) {
    if (level <= AV_LOG_ERROR && watchedErrors) *watchedErrors = true;
}

const FfmpegLibrary* load() {
    void* handles[std::size(kLibraries)] = {};
    for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
        // RTLD_NODELETE: the libraries stay for the life of the process once a movie needed them.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handles[i]) {
            // The loader's words name the file it found, in any folder of LD_LIBRARY_PATH: spelt as every
            // name from outside.
            const char* why = dlerror();
            std::fprintf(stderr, "kit: movies cannot be decoded (%s)\n",
                         text::terminalName(why ? why : kLibraries[i]).c_str());
            return nullptr;
        }
    }
    static FfmpegLibrary lib;
    bool complete = true;
    auto find = [&](auto& fn, const char* name) {
        for (void* h : handles)
            if (void* p = dlsym(h, name)) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
                return;
            }
        std::fprintf(stderr, "kit: movies cannot be decoded (%s missing)\n", name);
        complete = false;
    };
#define VELMORA_FFMPEG_FIND(name) find(lib.name, #name);
    VELMORA_FFMPEG_FUNCTIONS(VELMORA_FFMPEG_FIND)
#undef VELMORA_FFMPEG_FIND
    loaded = true;
    if (!complete) return nullptr;
    // Quiet, for the libraries' own printer; the callback that takes its place hears every message whatever
    // the level (only that printer filters by it), so a level someone else sets later prints nothing either.
    lib.av_log_set_level(AV_LOG_QUIET);
    lib.av_log_set_callback(&libraryMessage);
    return &lib;
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
    static const FfmpegLibrary* lib = load();
    return lib;
}

LibraryErrorWatch::LibraryErrorWatch(bool& errorSeen) : outer_(watchedErrors) {
    watchedErrors = &errorSeen;
}
LibraryErrorWatch::~LibraryErrorWatch() {
    watchedErrors = outer_;
}

bool movieLibrariesLoaded() {
    return loaded;
}

}  // namespace kit::movie
