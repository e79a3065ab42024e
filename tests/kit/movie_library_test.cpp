// FFmpeg's libraries stay out of a process until its first movie: a headless program that never opens one
// starts without them. Libraries that cannot be loaded are said so, the loader's words spelt.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/movie/ffmpeg_library.h"
#include "kit/movie/movie.h"
#include "support/tempgame.h"
#include "support/text_columns.h"

namespace {

bool mapped(const char* name) {
    struct Search {
        const char* name;
        bool found;
    } s{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
            return 0;
        },
        &s);
    return s.found;
}

// The child's exit code: 0 as expected, 1 loaded at start, 2 not loaded by the movie, 3 no movie size.
TEST(MovieLibraryChild, OpenOneMovie) {
    if (!std::getenv("VELMORA_MOVIE_CHILD")) GTEST_SKIP() << "started by MovieLibrary.LoadsOnTheFirstMovie";
    if (mapped("libavformat") || mapped("libavcodec") || kit::movie::movieLibrariesLoaded()) _exit(1);
    int code = 0;
    {
        TempGame game;  // removed before the child leaves
        game.writeFile("GAMEDATA/movie/a.wmv",
                       std::string(64, 'x'));  // not a movie: it shows black, sized 640 x 480
        const KitHandle movie = LoadImageFile("GAMEDATA/movie/a.wmv", 0);
        int w = 0, h = 0;
        if (!kit::movie::movieLibrariesLoaded() || !mapped("libavformat"))
            code = 2;
        else if (movie <= 0 || ReadImageSize(movie, &w, &h) != 0 || w != 640 || h != 480)
            code = 3;
    }
    _exit(code);
}

TEST(MovieLibrary, LoadsOnTheFirstMovie) {
    pid_t child = fork();
    if (child == 0) {
        setenv("VELMORA_MOVIE_CHILD", "1", 1);
        execl("/proc/self/exe", "test_kit", "--gtest_filter=MovieLibraryChild.OpenOneMovie", nullptr);
        _exit(99);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The host path of a library the process has loaded, by a part of its name; "" when none is.
std::string loadedPath(const char* name) {
    struct Search {
        const char* name;
        std::string path;
    } s{name, ""};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->path = info->dlpi_name;
            return 0;
        },
        &s);
    return s.path;
}

// The child's exit code: 0 the libraries were refused, 1 they loaded.
TEST(MovieLibraryChild, LoadFromItsLibraryPath) {
    if (!std::getenv("VELMORA_MOVIE_CHILD")) GTEST_SKIP() << "started by MovieLibrary.SaysWhyItCannotLoad...";
    _exit(kit::movie::ffmpegLibrary() ? 1 : 0);
}

// The loader's words on a library it cannot load name the file it found, in any folder of LD_LIBRARY_PATH:
// they are spelt as every name from outside, where a folder named with ESC [ 31 m turned the terminal red.
// Here that folder holds another library under the name of FFmpeg's first, which the next one cannot use.
TEST(MovieLibrary, SaysWhyItCannotLoadTheLibrariesWithTheirNamesSpelt) {
    const std::string other = loadedPath("libz.so");
    ASSERT_NE(other, "") << "the picture decoder's zlib is not loaded";
    TempGame work(false);
    const std::string folder = work.path("\x1B[31mred");
    work.makeFolder("\x1B[31mred");
    std::filesystem::copy_file(other, folder + "/libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
    const std::string said = work.path("said.txt");
    pid_t child = fork();
    if (child == 0) {
        setenv("VELMORA_MOVIE_CHILD", "1", 1);
        setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
        if (!std::freopen(said.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(98);
        execl("/proc/self/exe", "test_kit", "--gtest_filter=MovieLibraryChild.LoadFromItsLibraryPath",
              nullptr);
        _exit(99);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string out = work.readFile("said.txt");
    EXPECT_TRUE(out.starts_with("kit: movies cannot be decoded (")) << testing::PrintToString(out);
    EXPECT_NE(out.find(work.root() + "/\\x1B[31mred/libavutil.so."), std::string::npos)
        << testing::PrintToString(out);
    EXPECT_FALSE(holdsControlBytes(out)) << testing::PrintToString(out);
}

}  // namespace
