#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "support/child_process.h"

namespace {

// Runs without any display: SDL's offscreen video driver with Mesa's software OpenGL.
class SdlOffscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto b = std::make_unique<SdlBackend>();
        sdl = b.get();
        InstallKitBackend(std::move(b));
    }
    void TearDown() override {
        ShutDownKit();
        UseHeadlessBackend();
    }
    SdlBackend* sdl = nullptr;
};

TEST_F(SdlOffscreen, ClearsAndPresentsA640By480Frame) {
    ConfigureScreenMode(640, 480, 32, 60);
    SetWindowScale(1.0, 1.0);
    ChangeWindowMode(1);
    SetWindowCaption("Velmora　～Tessavire.");
    ASSERT_EQ(StartKit(), 0);
    ASSERT_EQ(SelectDrawTarget(KitBackBuffer), 0);
    ASSERT_TRUE(sdl->isStarted());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl->window(), &ww, &wh);
    EXPECT_EQ(ww, 640);
    EXPECT_EQ(wh, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl->window()), "Velmora　～Tessavire.");

    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(PumpWindowMessages(), 0);
        ASSERT_EQ(EraseDrawTarget(), 0);
        ASSERT_EQ(PresentFrame(), 0);
    }
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->readFrame(pixels, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    for (std::uint32_t p : {pixels.front(), pixels[240 * 640 + 320], pixels.back()})
        EXPECT_EQ(p, 0xFF000000u);

    std::uint8_t keys[256];
    EXPECT_EQ(ReadKeyboardState(keys), 0);  // nothing held on an offscreen display
    EXPECT_EQ(IsKeyDown(KitKeyZ), 0);
    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_FALSE(sdl->isStarted());
}

TEST_F(SdlOffscreen, WindowFollowsTheScale) {
    ConfigureScreenMode(640, 480, 32, 60);
    SetWindowScale(1.5, 0.0);  // y <= 0 takes x
    ChangeWindowMode(1);
    ASSERT_EQ(StartKit(), 0);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl->window(), &ww, &wh);
    EXPECT_EQ(ww, 960);
    EXPECT_EQ(wh, 720);
}

TEST_F(SdlOffscreen, ClockIsMonotonic) {
    int a = ReadMillisecondClock();
    Sleep(2);
    int b = ReadMillisecondClock();
    EXPECT_GE(b, a);
}

TEST(SdlKeys, MapToDirectInputCodes) {
    struct Case {
        SDL_Scancode sdl;
        int dik;
    };
    for (Case c : {Case{SDL_SCANCODE_LEFT, 0xCB}, Case{SDL_SCANCODE_UP, 0xC8}, Case{SDL_SCANCODE_RIGHT, 0xCD},
                   Case{SDL_SCANCODE_DOWN, 0xD0}, Case{SDL_SCANCODE_Z, 0x2C}, Case{SDL_SCANCODE_X, 0x2D},
                   Case{SDL_SCANCODE_LSHIFT, 0x2A}, Case{SDL_SCANCODE_ESCAPE, 0x01},
                   Case{SDL_SCANCODE_LCTRL, 0x1D}, Case{SDL_SCANCODE_R, 0x13}, Case{SDL_SCANCODE_F13, 0}}) {
        EXPECT_EQ(DirectInputCodeOf(c.sdl), c.dik) << SDL_GetScancodeName(c.sdl);
    }
}

}  // namespace

// The X display lost: SDL draws a box in a process forked from the game's, which keeps the game's handler
// for a lost connection. There the handler flushed every stream the process held, and so wrote a second time
// whatever the game had buffered at the fork (a replay's rows, a line to a piped terminal). The box's process
// ends with 1 and writes nothing; the game's own writes its buffers out once and ends with 255, saying why.
TEST(LostDisplay, TheGamesProcessWritesItsBuffersOnceAndABoxsProcessNone) {
    const ChildRun run = runInChild([](int out) {
        std::FILE* piped = ::fdopen(::dup(out), "w");
        if (!piped) return 2;
        std::setvbuf(piped, nullptr, _IOFBF, 4096);
        std::fputs("written once\n", piped);  // buffered in the game when the box's process is forked
        const pid_t game = ::getpid();
        const pid_t box = ::fork();
        if (box == 0) EndOnLostDisplay(game);
        int status = 0;
        if (box < 0 || ::waitpid(box, &status, 0) != box) return 3;
        std::fprintf(piped, "the box's process ended with %d\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EndOnLostDisplay(game);
    });
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, kExitDisplayLost);
    EXPECT_EQ(run.said, "written once\nthe box's process ended with 1\n");
}
