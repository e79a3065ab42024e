// FFmpeg's libraries stay out of a process until its first movie: a headless program that never opens one
// starts without them.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/movie/movie.h"
#include "support/tempgame.h"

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

}  // namespace
