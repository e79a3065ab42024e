#include "kit/movie/ffmpeg_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <iterator>
#include <type_traits>

#include "kit/movie/movie.h"
#include "kit/text/shown_name.h"

extern "C" {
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
    return complete ? &lib : nullptr;
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
    static const FfmpegLibrary* lib = load();
    return lib;
}

bool movieLibrariesLoaded() {
    return loaded;
}

}  // namespace kit::movie
