// The game started where no display answers (a text console, an ssh session): SDL would fall back to a driver
// that shows nothing and the game would run unseen until stopped. It says there is no display, in Japanese
// then English as start-up's other messages, and ends with the status of a window that cannot be opened.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/replay_tool.h"
#include "support/standin_folder.h"

namespace {

TEST(NoDisplay, TheGameSaysThereIsNoDisplayAndEnds) {
    StandInFolder game;
    ASSERT_TRUE(game.ready()) << game.error();
    // No display of any kind and no driver asked for; the sound stays on the silent driver.
    const std::string cmd = "cd " + quoted(game.root()) +
                            " && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "
                            "SDL_AUDIODRIVER=dummy timeout 30 " +
                            quoted(std::string(VELMORA_BINARY_DIR) + "/src/app/velmora") + " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 255) << out;  // 124: still running when timeout stopped it
    const std::size_t japanese = out.find("ディスプレイがありません");
    const std::size_t english = out.find("No display");
    ASSERT_NE(japanese, std::string::npos) << out;
    ASSERT_NE(english, std::string::npos) << out;
    EXPECT_LT(japanese, english) << out;
    EXPECT_NE(out.find("DISPLAY / WAYLAND_DISPLAY", english), std::string::npos) << out;
}

}  // namespace
