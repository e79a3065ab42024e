// The real game on an X server without a window manager (a bare xinit session, a kiosk): an Xvfb of the
// test's own, the game binary started from a folder of stand-in data, and its start-up question, SDL's X11
// message box, answered from the keyboard as a player answers it. Full screen there is the window SDL made,
// which nothing enlarges: the title must show whole in it, not a magnified corner of a picture scaled for
// the desktop. And a box left on screen by a game that was stopped must not keep the next start out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/gl/pixels.h"
#include "support/game_process.h"
#include "support/odd_files.h"
#include "support/standin_folder.h"
#include "support/xvfb.h"

namespace {

const std::string kQuestionTitle = "スクリーン設定";
const std::string kQuestion = "フルスクリーンモードで起動しますか？";
const std::string kGameTitle = "Velmora　～Tessavire.";

using Clock = std::chrono::steady_clock;

void briefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

kit::gl::Pixels readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return kit::gl::decodePng(bytes);
}

// The title's closed doors as the stand-in data draws them: each leaf fills its half of the 640x480 picture
// and has an outline of its own colour, four pixels wide, along the picture's edges.
kit::gl::Pixels closedDoors(const StandInFolder& folder) {
    kit::gl::Pixels doors = readPng(folder.path("GAMEDATA/img/back/title/doorL.png"));
    const kit::gl::Pixels right = readPng(folder.path("GAMEDATA/img/back/title/doorR.png"));
    if (doors.width != 640 || doors.height != 480 || right.width != 640 || right.height != 480) return {};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (right.at(x, y)[3] == 255) std::copy_n(right.at(x, y), 4, doors.at(x, y));
    return doors;
}

// How much of each edge of the 640x480 picture, placed in the window as a full screen places it (scaled to
// fit with its aspect kept, centred), shows the closed doors' outline there: the share of the pixels one in
// from the left, right, top and bottom edge.
struct Edges {
    double left = 0, right = 0, top = 0, bottom = 0;
    bool whole() const { return std::min({left, right, top, bottom}) >= 0.9; }
    std::string text() const {
        std::ostringstream s;
        s << "the doors' outline shows along " << int(left * 100) << "% of the picture's left edge, "
          << int(right * 100) << "% of its right, " << int(top * 100) << "% of its top and "
          << int(bottom * 100) << "% of its bottom";
        return s.str();
    }
};

Edges edgesShown(const kit::gl::Pixels& shown, const kit::gl::Pixels& doors) {
    const double scale = std::min(shown.width / 640.0, shown.height / 480.0);
    const double left = (shown.width - 640 * scale) / 2, top = (shown.height - 480 * scale) / 2;
    auto same = [&](int px, int py) {
        const int x = std::clamp(int(left + (px + 0.5) * scale), 0, shown.width - 1);
        const int y = std::clamp(int(top + (py + 0.5) * scale), 0, shown.height - 1);
        const std::uint8_t* a = shown.at(x, y);
        const std::uint8_t* b = doors.at(px, py);
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 24) return false;
        return true;
    };
    auto column = [&](int px) {
        int n = 0;
        for (int py = 0; py < 480; ++py) n += same(px, py);
        return n / 480.0;
    };
    auto row = [&](int py) {
        int n = 0;
        for (int px = 0; px < 640; ++px) n += same(px, py);
        return n / 640.0;
    };
    return {column(1), column(638), row(1), row(478)};
}

}  // namespace

TEST(BareXServer, AFullScreenThatGotNoFullScreenShowsTheWholeTitleInItsWindow) {
    XvfbServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    const kit::gl::Pixels doors = closedDoors(folder);
    ASSERT_FALSE(doors.empty()) << "the stand-in title doors are not two 640x480 pictures";
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());

    // はい, the box's Return-key answer: full screen. Where the box cannot be drawn the game asks on the
    // terminal and takes はい by itself.
    unsigned long window = 0;
    bool answered = false;
    for (const auto until = Clock::now() + std::chrono::seconds(60); !window; briefly()) {
        ASSERT_LT(Clock::now(), until)
            << "neither the start-up question nor the game's window came; the game "
               "said: "
            << game.output();
        ASSERT_TRUE(game.running()) << game.output();
        if (const std::vector<unsigned long> box = x.windowsTitled(kQuestionTitle); !box.empty() && !answered)
            answered = x.pressReturn(box.front());
        if (const std::vector<unsigned long> w = x.windowsTitled(kGameTitle); !w.empty()) window = w.front();
    }
    ASSERT_TRUE(answered || game.output().find(kQuestion) != std::string::npos) << game.output();

    // The title, once booted and with its doors closed.
    kit::gl::Pixels shown;
    Edges edges;
    for (const auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until; briefly()) {
        ASSERT_TRUE(game.running()) << game.output();
        shown = x.capture(window);
        if (shown.empty()) continue;
        edges = edgesShown(shown, doors);
        if (edges.whole()) break;
    }
    EXPECT_TRUE(edges.whole()) << "in the game's " << shown.width << "x" << shown.height
                               << " window the title never showed whole: " << edges.text()
                               << "; the last capture is " << saveCapture(shown, "full_screen_title");
}

TEST(BareXServer, AStartUpBoxLeftBehindByAStoppedGameDoesNotKeepTheNextStartOut) {
    XvfbServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();

    GameProcess first(folder.root(), server.display());
    ASSERT_TRUE(first.started());
    // What is left behind is the box's own process, which SDL forks to draw it on X11. Where the X server
    // cannot draw it (it has no core fonts) the game asks on the terminal and no such process exists: this
    // test would then pass whatever the lock does, so it fails instead.
    bool onTerminal = false;
    for (const auto until = Clock::now() + std::chrono::seconds(30);
         x.windowsTitled(kQuestionTitle).empty() && !onTerminal; briefly()) {
        ASSERT_LT(Clock::now(), until)
            << "no start-up question within 30 s; the game said: " << first.output();
        onTerminal = first.output().find(kQuestion) != std::string::npos;
    }
    ASSERT_FALSE(onTerminal)
        << "the X server cannot draw SDL's message box (no X core fonts: the xfonts-base "
           "package, which scripts/setup.sh installs), so the game asked on the terminal "
           "and left no box behind to test with; the game said: "
        << first.output();

    // The game's own process alone, as a desktop's "end task" stops it; its box stays on screen.
    ASSERT_EQ(::kill(first.pid(), SIGTERM), 0);
    ASSERT_TRUE(first.waitForEnd(10)) << "the game did not end on SIGTERM";
    ASSERT_EQ(x.windowsTitled(kQuestionTitle).size(), 1u) << "the box did not stay after its game ended";

    // The next start asks its own question beside the box left behind. Refused, it would show the "already
    // running" message in a box titled エラー and end with 1 once that is answered.
    GameProcess second(folder.root(), server.display());
    ASSERT_TRUE(second.started());
    for (const auto until = Clock::now() + std::chrono::seconds(30);
         x.windowsTitled(kQuestionTitle).size() < 2; briefly()) {
        ASSERT_LT(Clock::now(), until)
            << "the second start did not ask its question within 30 s; it said: " << second.output();
        ASSERT_TRUE(x.windowsTitled("エラー").empty())
            << "the second start was refused as a second copy; it said: " << second.output();
        ASSERT_TRUE(second.running()) << "the second start ended; it said: " << second.output();
    }
    EXPECT_TRUE(second.running());
    EXPECT_EQ(second.output().find("already running"), std::string::npos) << second.output();
}

// A start-up box that names a player's folder lies wholly on a 1024x768 screen. SDL's X11 box is as wide as
// its longest line and, with no window manager to move it, stays where SDL centred it: the box for a
// Config.cfg that cannot be read was 1,419 pixels wide, hanging off both sides with the start of every line
// cut off.
TEST(BareXServer, TheBoxForAConfigFileThatCannotBeReadLiesWhollyOnTheScreen) {
    constexpr int kScreenWidth = 1024, kScreenHeight = 768;
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder standIn;
    ASSERT_TRUE(standIn.ready()) << standIn.error();
    // A game folder whose path is as long as a player's often is, with a folder in Config.cfg's place.
    const std::string folder = standIn.path("the game as a player keeps it, in a folder of its own");
    ASSERT_GE(folder.size(), 60u);
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    std::filesystem::create_directory_symlink(StandInFolder::sharedData() + "/GAMEDATA", folder + "/GAMEDATA",
                                              ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(makeOddFile(OddFile::Folder, folder + "/Config.cfg"), "");
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder, server.display());
    ASSERT_TRUE(game.started());

    // The start-up question answered from the keyboard, then the box that says why the game cannot start.
    unsigned long box = 0;
    bool answered = false;
    for (const auto until = Clock::now() + std::chrono::seconds(60); !box; briefly()) {
        ASSERT_LT(Clock::now(), until) << "no error box within 60 s; the game said: " << game.output();
        ASSERT_TRUE(game.running()) << "the game ended without a box (an X server without the X core fonts "
                                       "cannot draw one); it said: "
                                    << game.output();
        if (const std::vector<unsigned long> question = x.windowsTitled(kQuestionTitle);
            !question.empty() && !answered)
            answered = x.pressReturn(question.front());
        if (const std::vector<unsigned long> error = x.windowsTitled("エラー"); !error.empty())
            box = error.front();
    }
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.placeOnScreen(box, left, top, width, height));
    EXPECT_TRUE(left >= 0 && top >= 0 && left + width <= kScreenWidth && top + height <= kScreenHeight)
        << "the box is " << width << "x" << height << " at (" << left << ", " << top << ") on the "
        << kScreenWidth << "x" << kScreenHeight << " screen";

    // Answered, it ends the start with 1.
    ASSERT_TRUE(x.pressReturn(box));
    int status = 0;
    ASSERT_TRUE(game.waitForEnd(30, &status)) << game.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << game.output();
}
