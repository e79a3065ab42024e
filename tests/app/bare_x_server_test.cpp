// The real game on an X server without a window manager (a bare xinit session, a kiosk): an Xvfb of the
// test's own, the game binary started from a folder of stand-in data, and its start-up question, SDL's X11
// message box, answered from the keyboard or the mouse as a player answers it. Full screen there is the
// window SDL made, which nothing enlarges or moves: it must fit the screen at any window scale, and the title
// must show whole in it, not a magnified corner of a picture scaled for the desktop. A window, with no window
// manager or in one's frame, fits the screen too, however late the manager answers. A box shown over the
// game's window, or a second copy's box while the first copy's window has the keyboard, lies on the screen
// and answers Return as the boxes before it do, and the boot's box for many damaged files, naming the first,
// fits the screen while the terminal names them all. And a box left on screen by a game that was stopped must
// not keep the next start out.
//
// The tests pass on a busy machine: a wait for what follows at once from a step counts from that step, and
// the boot with its opening logo, which took over a minute at a load of 50 on 8 cores, has minutes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/data_limits.h"
#include "kit/gl/pixels.h"
#include "support/game_process.h"
#include "support/odd_files.h"
#include "support/screen_levels.h"
#include "support/sparse_archive.h"
#include "support/standin_folder.h"
#include "support/xvfb.h"

namespace {

const std::string kQuestionTitle = "スクリーン設定";
const std::string kQuestion = "フルスクリーンモードで起動しますか？";
const std::string kGameTitle = "Velmora　～Tessavire.";

using Clock = std::chrono::steady_clock;

// The boot and the opening's 210 frames, and a start's first box or window: a wait this long ends only where
// something is wrong.
constexpr auto kBusyWait = std::chrono::minutes(5);
// A step that follows at once from the one before: a window after its answer, a box gone or the keyboard back
// after Return, the window's last place after the title's first frame.
constexpr auto kStepWait = std::chrono::seconds(60);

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

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// The window's place on the screen, and the frame a window manager put around it (none without one).
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    int screenWidth = kScreenWidth, screenHeight = kScreenHeight;
    bool read(XClient& client, unsigned long window) {
        if (!client.placeOnScreen(window, x, y, width, height)) return false;
        client.frameExtents(window, left, right, top, bottom);
        return true;
    }
    bool insideScreen() const {
        return x - left >= 0 && y - top >= 0 && x + width + right <= screenWidth &&
               y + height + bottom <= screenHeight;
    }
    std::string text() const {
        std::ostringstream s;
        s << width << "x" << height << " at (" << x << ", " << y << ")";
        if (left || right || top || bottom)
            s << " in a frame of " << left << ", " << right << ", " << top << " and " << bottom
              << " pixels left, right, top and bottom";
        return s.str();
    }
};

// How much of each edge of the 640x480 picture, placed in the window as a full screen places it (scaled to
// fit with its aspect kept, centred), shows the closed doors' outline on the screen: the share of the pixels
// one in from the left, right, top and bottom edge. What lies off the screen does not show.
struct Edges {
    double left = 0, right = 0, top = 0, bottom = 0;
    // Of the edges' pixels: those on the screen, and of them those that show the outline.
    int onScreen = 0, outlineOnScreen = 0;
    bool whole() const { return std::min({left, right, top, bottom}) >= 0.9; }
    // The title is up, wherever its window lies: the outline shows along what of the edges is on the screen,
    // which is most of them (the opening's logo lies on a white ground).
    bool titleUp() const { return onScreen >= (640 + 480) && outlineOnScreen >= 0.9 * onScreen; }
    std::string text() const {
        std::ostringstream s;
        s << "the doors' outline shows along " << int(left * 100) << "% of the picture's left edge, "
          << int(right * 100) << "% of its right, " << int(top * 100) << "% of its top and "
          << int(bottom * 100) << "% of its bottom";
        return s.str();
    }
};

Edges edgesShown(const kit::gl::Pixels& screen, const Placement& window, const kit::gl::Pixels& doors) {
    Edges edges;
    const double scale = std::min(window.width / 640.0, window.height / 480.0);
    const double left = (window.width - 640 * scale) / 2, top = (window.height - 480 * scale) / 2;
    auto same = [&](int px, int py) {
        const int x = window.x + std::clamp(int(left + (px + 0.5) * scale), 0, window.width - 1);
        const int y = window.y + std::clamp(int(top + (py + 0.5) * scale), 0, window.height - 1);
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return false;
        ++edges.onScreen;
        const std::uint8_t* a = screen.at(x, y);
        const std::uint8_t* b = doors.at(px, py);
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 24) return false;
        ++edges.outlineOnScreen;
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
    edges.left = column(1);
    edges.right = column(638);
    edges.top = row(1);
    edges.bottom = row(478);
    return edges;
}

// The start-up question's answers: はい, the box's Return-key answer, for full screen; いいえ for a window.
enum class Answer { FullScreen, Windowed };

// Clicks the start-up question's いいえ, the middle one of its three buttons: they are alike in width and
// centred in a row along the foot of the box. The button is found in the box's picture, its face and outline
// running up the box's middle column from the plain ground along the foot. False while the box is not drawn.
bool clickNo(XClient& x, unsigned long box) {
    const kit::gl::Pixels shown = x.capture(box);
    if (shown.width < 3 || shown.height < 3) return false;
    const int column = shown.width / 2;
    const std::uint8_t* ground = shown.at(column, shown.height - 1);
    auto plain = [&](int y) { return std::equal(ground, ground + 3, shown.at(column, y)); };
    int bottom = shown.height - 1;
    while (bottom > 0 && plain(bottom)) --bottom;
    int top = bottom;
    while (top > 0 && !plain(top - 1)) --top;
    return bottom > 0 && bottom - top >= 4 && x.click(box, column, (top + bottom) / 2);
}

// Answers the game's start-up question; the game's window once it came. Where the box cannot be drawn the
// game asks on the terminal and takes はい by itself, which does for a full-screen start.
void answerStartUpQuestion(XClient& x, GameProcess& game, Answer answer, unsigned long& window) {
    bool answered = false;
    for (auto until = Clock::now() + kBusyWait; !window; briefly()) {
        ASSERT_LT(Clock::now(), until)
            << "neither the start-up question nor the game's window came; the game "
               "said: "
            << game.output();
        ASSERT_TRUE(game.running()) << game.output();
        if (const std::vector<unsigned long> box = x.windowsTitled(kQuestionTitle); !box.empty()) {
            const bool before = answered;
            if (answer == Answer::Windowed)
                answered = clickNo(x, box.front()) || answered;  // again while the box stays
            else if (!answered)
                answered = x.pressReturn(box.front());
            if (answered && !before) until = Clock::now() + kStepWait;
        }
        if (const std::vector<unsigned long> w = x.windowsTitled(kGameTitle); !w.empty()) window = w.front();
    }
    if (answer == Answer::Windowed) {
        ASSERT_TRUE(answered)
            << "the start-up question's いいえ was never clicked (an X server without the X "
               "core fonts cannot draw the box); the game said: "
            << game.output();
    }
    ASSERT_TRUE(answered || game.output().find(kQuestion) != std::string::npos) << game.output();
}

// Waits for the title's first frame: its closed doors show in the game's window, on what of it lies on the
// screen. `placed` and `shown`: where the window was and the screen as it showed then.
void waitForTheTitle(XClient& x, GameProcess& game, unsigned long window, const kit::gl::Pixels& doors,
                     const std::string& captureName, Placement& placed, kit::gl::Pixels& shown) {
    Edges edges;
    for (const auto until = Clock::now() + kBusyWait; !edges.titleUp(); briefly()) {
        ASSERT_LT(Clock::now(), until) << "the title never came, with the game's window " << placed.text()
                                       << "; the last capture is " << saveCapture(shown, captureName);
        ASSERT_TRUE(game.running()) << game.output();
        if (!placed.read(x, window)) continue;
        shown = x.captureScreen();
        if (!shown.empty()) edges = edgesShown(shown, placed, doors);
    }
}

// Once the title is up, its doors closed, it shows whole on the screen in the game's window, and the window,
// its frame included, lies inside the 1024x768 screen: judged from the title's first frame until both hold,
// as the window may still be on its way to its place. The last screen captured goes to `captureName`.
void expectWholeTitle(XClient& x, GameProcess& game, unsigned long window, const kit::gl::Pixels& doors,
                      const std::string& captureName, Placement& placed) {
    kit::gl::Pixels shown;
    ASSERT_NO_FATAL_FAILURE(waitForTheTitle(x, game, window, doors, captureName, placed, shown));
    Edges edges;
    for (const auto until = Clock::now() + kStepWait; Clock::now() < until; briefly()) {
        ASSERT_TRUE(game.running()) << game.output();
        if (!placed.read(x, window)) continue;
        shown = x.captureScreen();
        if (shown.empty()) continue;
        edges = edgesShown(shown, placed, doors);
        if (edges.whole() && placed.insideScreen()) break;
    }
    EXPECT_TRUE(placed.insideScreen()) << "the game's window, " << placed.text() << ", hangs off the "
                                       << kScreenWidth << "x" << kScreenHeight << " screen";
    EXPECT_TRUE(edges.whole()) << "with the game's window " << placed.text()
                               << " the title never showed whole on the screen: " << edges.text()
                               << "; the last capture is " << saveCapture(shown, captureName);
}

// Return, with the pointer over the box titled エラー and the keyboard left where the X server has it,
// answers the box: it goes.
void returnAnswers(XClient& x, unsigned long box) {
    ASSERT_TRUE(x.pressReturnWithPointerOver(box));
    for (const auto until = Clock::now() + kStepWait; !x.windowsTitled("エラー").empty(); briefly())
        ASSERT_LT(Clock::now(), until)
            << "Return with the pointer over the box did not answer it; the keyboard "
            << "is with " << x.keyboardFocus();
}

// The game started from a folder whose Config.cfg is `config`, on an Xvfb of 1024x768 with no window manager
// or one whose frame is a border of `frame` pixels, held for `holdMs` milliseconds (0: not held) from its
// answer to the game's first resize of its window, and answered `answer`: its window lies inside the screen
// and the title shows whole in it. `placed`: where the window is.
void showsTheWholeTitle(const std::string& config, Answer answer, int frame, int holdMs,
                        const std::string& captureName, Placement& placed) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    std::optional<WindowManager> manager;
    std::optional<ManagerHold> hold;
    if (frame > 0) {
        manager.emplace(server.display(), frame);
        ASSERT_TRUE(manager->ready()) << manager->error();
        if (holdMs > 0) {
            hold.emplace(server.display(), *manager, kGameTitle, holdMs);
            ASSERT_TRUE(hold->watching()) << server.display();
        }
    }
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("Config.cfg", config);
    const kit::gl::Pixels doors = closedDoors(folder);
    ASSERT_FALSE(doors.empty()) << "the stand-in title doors are not two 640x480 pictures";
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());

    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(answerStartUpQuestion(x, game, answer, window));
    expectWholeTitle(x, game, window, doors, captureName, placed);
    if (hold) {
        EXPECT_TRUE(hold->held()) << "the window manager was never held";
    }
}

// Answers the start-up question of a game started from `folder` with はい and waits for its title: the
// game's window in `window`.
void startAtTheTitle(XClient& x, GameProcess& game, const StandInFolder& folder,
                     const std::string& captureName, unsigned long& window) {
    const kit::gl::Pixels doors = closedDoors(folder);
    ASSERT_FALSE(doors.empty()) << "the stand-in title doors are not two 640x480 pictures";
    ASSERT_NO_FATAL_FAILURE(answerStartUpQuestion(x, game, Answer::FullScreen, window));
    Placement placed;
    kit::gl::Pixels shown;
    ASSERT_NO_FATAL_FAILURE(waitForTheTitle(x, game, window, doors, captureName, placed, shown));
}

// Waits for the game's box titled エラー, the one that `what` names; its window in `box`.
void waitForErrorBox(XClient& x, GameProcess& game, const std::string& what, unsigned long& box) {
    for (const auto until = Clock::now() + kBusyWait; !box; briefly()) {
        ASSERT_LT(Clock::now(), until) << "no box for " << what << " came; the game said: " << game.output();
        ASSERT_TRUE(game.running()) << "the game ended without a box for " << what
                                    << " (an X server without the X core fonts cannot draw one); it said: "
                                    << game.output();
        if (const std::vector<unsigned long> error = x.windowsTitled("エラー"); !error.empty())
            box = error.front();
    }
}

// Answers the start-up question where it is asked, はい from the keyboard or いいえ with a click, and waits
// for the box titled エラー that `what` names, whether it comes before the question or after it; its window
// in `box`.
void answerAndWaitForErrorBox(XClient& x, GameProcess& game, const std::string& what, unsigned long& box,
                              Answer answer = Answer::FullScreen) {
    bool answered = false;
    for (const auto until = Clock::now() + kBusyWait; !box; briefly()) {
        ASSERT_LT(Clock::now(), until) << "no box for " << what << " came; the game said: " << game.output();
        ASSERT_TRUE(game.running()) << "the game ended without a box for " << what
                                    << " (an X server without the X core fonts cannot draw one); it said: "
                                    << game.output();
        if (const std::vector<unsigned long> question = x.windowsTitled(kQuestionTitle); !question.empty()) {
            if (answer == Answer::Windowed)
                answered = clickNo(x, question.front()) || answered;  // again while the box stays
            else if (!answered)
                answered = x.pressReturn(question.front());
        }
        if (const std::vector<unsigned long> error = x.windowsTitled("エラー"); !error.empty())
            box = error.front();
    }
}

// A game folder `rel` below the stand-in folder, as long as a player's may be, that reads the shared stand-in
// data and has a folder in Config.cfg's place: start-up names the folder in its box. Its path in `folder`.
void makeFolderWithoutConfig(const StandInFolder& standIn, const std::string& rel, std::string& folder) {
    folder = standIn.path(rel);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::create_directory_symlink(StandInFolder::sharedData() + "/GAMEDATA", folder + "/GAMEDATA",
                                              ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(makeOddFile(OddFile::Folder, folder + "/Config.cfg"), "");
}

// A GAMEDATA.dat in `folder` of `count` pictures each past the picture size limit (its entries sparse, so
// cheap to write): the boot names every one. Their names as the game spells them in `named`.
void writeOversizedPictures(const StandInFolder& folder, int count, std::vector<std::string>& named) {
    std::vector<SparseEntry> entries;
    for (int i = 10; i < 10 + count; ++i) {
        entries.push_back({"img/extra/picture" + std::to_string(i) + ".png", kPictureSizeLimit + 1});
        named.push_back("GAMEDATA/" + entries.back().path);
    }
    ASSERT_EQ(writeSparseArchive(folder.path("GAMEDATA.dat"), entries), "");
}

// Every one of `named` is a line of what the game wrote on its terminal.
void expectNamedOnTerminal(GameProcess& game, const std::vector<std::string>& named) {
    const std::string said = game.output();
    for (const std::string& name : named)
        EXPECT_NE(said.find("\n" + name + "\n"), std::string::npos)
            << name << " is not named on the terminal:\n"
            << said;
}

// The box lies wholly on the screen; where it is in `placed`.
void expectBoxOnScreen(XClient& x, unsigned long box, Placement& placed) {
    ASSERT_TRUE(placed.read(x, box));
    EXPECT_TRUE(placed.insideScreen()) << "the box is " << placed.text() << " on the " << placed.screenWidth
                                       << "x" << placed.screenHeight << " screen";
}

}  // namespace

// At the window scale of Config.cfg: 1.0, and the 2.0 of a player with a large screen, whose 1280x960 would
// hang off this one.
TEST(BareXServer, AFullScreenThatGotNoFullScreenShowsTheWholeTitleInItsWindow) {
    const struct {
        const char* name;
        const char* config;
        const char* capture;
    } rows[] = {
        {"scale 1.0", "1.0\n1.0\n1\n0\n", "full_screen_title"},
        {"scale 2.0", "2.0\n2.0\n1\n0\n", "full_screen_title_scale_2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Placement placed;
        showsTheWholeTitle(row.config, Answer::FullScreen, 0, 0, row.capture, placed);
    }
}

// Config.cfg's third line at 0 asks for a 16-bit screen: the game's window shows the title on the 5-6-5
// levels, on a display of 24 bits as on one of 16, the frame's depth the game's own. At 1 the same title on a
// 24-bit display has most of its pixels between those levels.
TEST(BareXServer, ASixteenBitScreenShowsTheTitleOnItsLevelsWhateverTheDisplaysDepth) {
    const struct {
        const char* name;
        const char* config;
        int displayDepth;
        bool sixteen;
    } rows[] = {
        {"16 bits on a 24-bit display", "1.0\n1.0\n0\n0\n", 24, true},
        {"16 bits on a 16-bit display", "1.0\n1.0\n0\n0\n", 16, true},
        {"32 bits on a 24-bit display", "1.0\n1.0\n1\n0\n", 24, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        XvfbServer server(kScreenWidth, kScreenHeight, row.displayDepth);
        ASSERT_TRUE(server.ready()) << server.error();
        StandInFolder folder;
        ASSERT_TRUE(folder.ready()) << folder.error();
        folder.writeFile("Config.cfg", row.config);
        XClient x(server.display());
        ASSERT_TRUE(x.connected()) << server.display();
        GameProcess game(folder.root(), server.display());
        ASSERT_TRUE(game.started());
        unsigned long window = 0;
        ASSERT_NO_FATAL_FAILURE(startAtTheTitle(x, game, folder, "sixteen_bit_title", window));
        // Full screen on a bare X server is the 640x480 window: the frame's own pixels, unscaled.
        const kit::gl::Pixels shown = x.capture(window);
        ASSERT_EQ(shown.width, 640);
        ASSERT_EQ(shown.height, 480);
        if (row.sixteen) {
            EXPECT_EQ(offLevels(shown), 0) << saveCapture(shown, "sixteen_bit_title");
        } else {
            EXPECT_GT(offLevels(shown), 640 * 480 / 2);
        }
    }
}

// A window too large for the screen, answered いいえ at Config.cfg's 2.0: 1280x960 at (-128, -96), its
// corners and, under a window manager, its title bar off the screen where nothing could bring them back. It
// gets the largest window of its shape that fits, the frame included, centred; the picture fills it as ever.
// A scale that fits keeps its size, and its place too where that lies inside with the frame. The window ends
// where the manager's answers put it, however late they come: a manager held for three seconds from its
// answer to the game's first resize, as a busy machine may hold one, answered the move asked with it after
// SDL had stopped waiting and past the two seconds the game followed it for from its ask, and the window's
// own corner lay where the frame's was asked, the frame 11 pixels off the left and 16 off the top. At 1.5 the
// manager put the window 16 pixels down and right of where it was made, and the frame's foot lay 8 pixels off
// the screen.
TEST(BareXServer, AWindowedStartGetsAWindowInsideTheScreen) {
    const struct {
        const char* name;
        const char* config;
        int frame;   // the window manager's border; 0: none
        int holdMs;  // how long the manager is held once it framed the game's window
        int width, height;
        const char* capture;
    } rows[] = {
        {"scale 2.0, no window manager", "2.0\n2.0\n1\n0\n", 0, 0, 1024, 768, "windowed_title_scale_2"},
        // 1,024 - 2 x 16 across and 768 - 2 x 16 down leave 992x736; the shape makes that 981x736.
        {"scale 2.0, a window manager's frame", "2.0\n2.0\n1\n0\n", 16, 0, 981, 736,
         "windowed_title_scale_2_framed"},
        {"scale 2.0, a window manager's frame, the manager held 3000 ms", "2.0\n2.0\n1\n0\n", 16, 3000, 981,
         736, "windowed_title_scale_2_framed_held"},
        {"scale 1.5, a window manager's frame", "1.5\n1.5\n1\n0\n", 16, 0, 960, 720,
         "windowed_title_scale_1_5_framed"},
        {"scale 1.0, a window manager's frame", "1.0\n1.0\n1\n0\n", 16, 0, 640, 480, "windowed_title_framed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Placement placed;
        showsTheWholeTitle(row.config, Answer::Windowed, row.frame, row.holdMs, row.capture, placed);
        EXPECT_EQ(placed.width, row.width);
        EXPECT_EQ(placed.height, row.height);
    }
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
    for (const auto until = Clock::now() + kBusyWait; x.windowsTitled(kQuestionTitle).empty() && !onTerminal;
         briefly()) {
        ASSERT_LT(Clock::now(), until) << "no start-up question came; the game said: " << first.output();
        onTerminal = first.output().find(kQuestion) != std::string::npos;
    }
    ASSERT_FALSE(onTerminal)
        << "the X server cannot draw SDL's message box (no X core fonts: the xfonts-base "
           "package, which scripts/setup.sh installs), so the game asked on the terminal "
           "and left no box behind to test with; the game said: "
        << first.output();

    // The game's own process alone, as a desktop's "end task" stops it; its box stays on screen.
    ASSERT_EQ(::kill(first.pid(), SIGTERM), 0);
    ASSERT_TRUE(first.waitForEnd(60)) << "the game did not end on SIGTERM";
    ASSERT_EQ(x.windowsTitled(kQuestionTitle).size(), 1u) << "the box did not stay after its game ended";

    // The next start asks its own question beside the box left behind. Refused, it would show the "already
    // running" message in a box titled エラー and end with 1 once that is answered.
    GameProcess second(folder.root(), server.display());
    ASSERT_TRUE(second.started());
    for (const auto until = Clock::now() + kBusyWait; x.windowsTitled(kQuestionTitle).size() < 2; briefly()) {
        ASSERT_LT(Clock::now(), until)
            << "the second start did not ask its question; it said: " << second.output();
        ASSERT_TRUE(x.windowsTitled("エラー").empty())
            << "the second start was refused as a second copy; it said: " << second.output();
        ASSERT_TRUE(second.running()) << "the second start ended; it said: " << second.output();
    }
    EXPECT_TRUE(second.running());
    EXPECT_EQ(second.output().find("already running"), std::string::npos) << second.output();
}

// With a save folder it cannot use, the title reads Flags.svd at each move and each draw, and each failed
// read prints its line: the terminal gets the line once and then how many more times it came, a second later
// and then further apart. A game ended by SIGTERM (as by Ctrl+C or a desktop's "end task") ends as by its
// window: the count still owed comes out.
TEST(BareXServer, AGameEndedBySigtermPrintsTheCountOfARepeatedLineItOwes) {
    XvfbServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("SAVEDATA", "a file where the save folder belongs");
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(startAtTheTitle(x, game, folder, "title_reading_flags", window));

    // The title's reads, counted a second after the first (the boot counts one or two of its own), and then
    // a stretch between two counts: the reads since the last count are owed when the game is stopped.
    const std::regex counted(R"(R3 file not found: SAVEDATA\\Flags\.svd \((\d+) more times?\)\n)");
    auto titleCounted = [&](const std::string& out) {
        for (auto it = std::sregex_iterator(out.begin(), out.end(), counted); it != std::sregex_iterator();
             ++it)
            if (std::stoll((*it)[1].str()) >= 10) return true;
        return false;
    };
    std::string said = game.output();
    for (auto until = Clock::now() + kStepWait, quietSince = Clock::now();;) {
        ASSERT_LT(Clock::now(), until)
            << "the title's failed reads were never counted; the game said: " << said;
        ASSERT_TRUE(game.running()) << said;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string now = game.output();
        if (now != said) {
            said = now;
            quietSince = Clock::now();
        } else if (titleCounted(said) && Clock::now() - quietSince >= std::chrono::milliseconds(300)) {
            break;
        }
    }
    ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
    int status = 0;
    ASSERT_TRUE(game.waitForEnd(60, &status)) << "the game did not end on SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string after = game.output().substr(said.size());
    EXPECT_TRUE(std::regex_search(after, counted))
        << "nothing was counted when the game ended; it said after SIGTERM: " << after
        << "\nand before: " << said;
}

// A start-up box that names a player's folder lies wholly on a 1024x768 screen. SDL's X11 box is as wide as
// its longest line and, with no window manager to move it, stays where SDL centred it: the box for a
// Config.cfg that cannot be read was 1,419 pixels wide, hanging off both sides with the start of every line
// cut off.
TEST(BareXServer, TheBoxForAConfigFileThatCannotBeReadLiesWhollyOnTheScreen) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder standIn;
    ASSERT_TRUE(standIn.ready()) << standIn.error();
    // A game folder whose path is as long as a player's often is.
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(
        makeFolderWithoutConfig(standIn, "the game as a player keeps it, in a folder of its own", folder));
    ASSERT_GE(folder.size(), 60u);
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder, server.display());
    ASSERT_TRUE(game.started());

    // The start-up question answered from the keyboard, then the box that says why the game cannot start.
    unsigned long box = 0;
    ASSERT_NO_FATAL_FAILURE(answerAndWaitForErrorBox(x, game, "the unreadable Config.cfg", box));
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.placeOnScreen(box, left, top, width, height));
    EXPECT_TRUE(left >= 0 && top >= 0 && left + width <= kScreenWidth && top + height <= kScreenHeight)
        << "the box is " << width << "x" << height << " at (" << left << ", " << top << ") on the "
        << kScreenWidth << "x" << kScreenHeight << " screen";

    // Answered, it ends the start with 1.
    ASSERT_TRUE(x.pressReturn(box));
    int status = 0;
    ASSERT_TRUE(game.waitForEnd(60, &status)) << game.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << game.output();
}

// A box shown once the game's window is open, with no window manager: the boot's box for a damaged
// GAMEDATA.dat beside the GAMEDATA folder, 739 pixels wide. SDL placed it at the window's place counted
// twice, 50 pixels off the screen's right edge at scale 1.0, and the keyboard stayed with the window SDL gave
// it to, so Return never reached the box. It lies on the screen, Return with the pointer over it answers it
// as it answers the start-up question, the keyboard is the game's again, and the game goes on to its title.
TEST(BareXServer, TheBootsBoxOverTheGamesWindowLiesOnTheScreenAndReturnAnswersIt) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
    folder.writeFile("GAMEDATA.dat", std::string(4096, 'x'));
    const kit::gl::Pixels doors = closedDoors(folder);
    ASSERT_FALSE(doors.empty()) << "the stand-in title doors are not two 640x480 pictures";
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(answerStartUpQuestion(x, game, Answer::FullScreen, window));

    unsigned long box = 0;
    ASSERT_NO_FATAL_FAILURE(waitForErrorBox(x, game, "the damaged GAMEDATA.dat", box));
    Placement boxPlaced;
    ASSERT_NO_FATAL_FAILURE(expectBoxOnScreen(x, box, boxPlaced));

    ASSERT_NO_FATAL_FAILURE(returnAnswers(x, box));
    // The game gives the keyboard back once its box's process has ended, a moment after the box went.
    for (const auto until = Clock::now() + kStepWait; x.keyboardFocus() != window; briefly())
        ASSERT_LT(Clock::now(), until)
            << "the keyboard is not the game window's after the box: it is with " << x.keyboardFocus();

    Placement placed;
    expectWholeTitle(x, game, window, doors, "title_after_the_boots_box", placed);
}

// The boot's box for sixty files of the data past their limits (entries of a GAMEDATA.dat beside the folder),
// with no window manager: it names as many as its lines hold and lies wholly on the 1024x768 screen, and the
// terminal, where once only the first file was named and only where no box could be shown, names every one,
// one a line, while the box shows.
TEST(BareXServer, TheBootsBoxForManyDamagedFilesLiesOnTheScreenAndTheTerminalNamesEveryOne) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
    std::vector<std::string> named;
    ASSERT_NO_FATAL_FAILURE(writeOversizedPictures(folder, 60, named));
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(answerStartUpQuestion(x, game, Answer::FullScreen, window));

    unsigned long box = 0;
    ASSERT_NO_FATAL_FAILURE(waitForErrorBox(x, game, "the damaged data", box));
    Placement boxPlaced;
    ASSERT_NO_FATAL_FAILURE(expectBoxOnScreen(x, box, boxPlaced));
    EXPECT_GT(boxPlaced.height, 500) << "the box names no more than a few files: " << boxPlaced.text();
    expectNamedOnTerminal(game, named);
    ASSERT_NO_FATAL_FAILURE(returnAnswers(x, box));
}

// A second copy started in the first one's folder says in a box titled エラー that the game is already
// running, before it opens a window of its own. With no window manager the first copy's window kept the
// keyboard, which SDL gave it when it opened, so Return with the pointer over the box went to that window and
// only a click answered the box. While the box is up the keyboard follows the pointer; then it is the first
// copy's again. The box's text is on the terminal too, where the second copy once said nothing of why it
// stopped.
TEST(BareXServer, ReturnAnswersASecondCopysBoxAndTheKeyboardGoesBackToTheFirstCopy) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
    XClient x(server.display());
    ASSERT_TRUE(x.connected()) << server.display();
    GameProcess first(folder.root(), server.display());
    ASSERT_TRUE(first.started());
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(startAtTheTitle(x, first, folder, "first_copy_title", window));
    ASSERT_EQ(x.keyboardFocus(), window) << "the first copy's window does not have the keyboard";

    GameProcess second(folder.root(), server.display());
    ASSERT_TRUE(second.started());
    unsigned long box = 0;
    ASSERT_NO_FATAL_FAILURE(waitForErrorBox(x, second, "the second copy", box));
    ASSERT_NO_FATAL_FAILURE(returnAnswers(x, box));
    int status = 0;
    ASSERT_TRUE(second.waitForEnd(60, &status)) << second.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << second.output();
    // Its box's words stay on the terminal, as every other box's do.
    EXPECT_NE(second.output().find("The game is already running in"), std::string::npos) << second.output();
    EXPECT_EQ(x.keyboardFocus(), window) << "the keyboard is not the first copy's window's after the box";
    EXPECT_TRUE(first.running()) << first.output();
}

// The X server ends under the game at its title (a session logged out, a kiosk's server restarted). Xlib's
// own handler ended the game through exit(), whose static destructors shut SDL down over the dead connection,
// and SDL waited there for an answer that never came: the game spun at a full core for good, and SIGTERM no
// longer ended it. It ends at once, as a start without a display does, and says why.
TEST(BareXServer, AGameWhoseXServerEndsEndsWithIt) {
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.ready()) << server.error();
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
    GameProcess game(folder.root(), server.display());
    ASSERT_TRUE(game.started());
    {
        // The test's own connection goes before the server: Xlib would end the test program on it too.
        XClient x(server.display());
        ASSERT_TRUE(x.connected()) << server.display();
        unsigned long window = 0;
        ASSERT_NO_FATAL_FAILURE(startAtTheTitle(x, game, folder, "title_before_the_server_ends", window));
    }
    server.stop();
    int status = 0;
    ASSERT_TRUE(game.waitForEnd(std::chrono::duration<double>(kStepWait).count(), &status))
        << "the game did not end within " << kStepWait.count()
        << " s of its X server; it said: " << game.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status << " " << game.output();
    EXPECT_NE(game.output().find("kit: the connection to the X display was lost; the game ends"),
              std::string::npos)
        << game.output();
}

// Every box fits the screen it is shown on, down to the game's own 640x480, with no window manager and in a
// manager's frame of a border of 16 or 24 pixels, over the full-screen game and over its window: the boot's
// box for forty damaged files, a start-up box naming a game folder of 160 characters and one naming a folder
// of Japanese names, and the boot's box for a damaged GAMEDATA.dat. The boxes were laid out for a 1024x768
// screen whatever the screen: on 800x600 the box for forty files was 625x628, 9 pixels off its top and 19 off
// its bottom with no manager, its OK button cut in half, and under evilwm its frame 657x660 with the button
// wholly off the screen; the folder's line, never broken, made its box wider than either screen. Then they
// were laid out for the screen less 48 pixels each way, but SDL shows a box a third of the way down the
// game's window under a manager, and evilwm puts its frame's corner where the box asked to be: over the
// window on 800x600 the box for forty files hung 11 pixels off the bottom and its frame 27 with a border of
// 16 (27 and 51 with one of 24), over the full screen its frame 6 pixels with a border of 24, and the box
// naming Japanese names ran its frame 5 pixels past the right edge. The box and its frame lie wholly on the
// screen, Return answers the box, and the terminal still names every file.
TEST(BareXServer, EveryBoxLiesOnTheSmallScreenItIsShownOnAndReturnAnswersIt) {
    enum class Box { ManyDamagedFiles, LongFolder, LongJapaneseFolder, DamagedArchive };
    const struct { int width, height; } screens[] = {{800, 600}, {640, 480}};
    const struct {
        Box box;
        Answer answer;
        const char* name;
    } boxes[] = {{Box::ManyDamagedFiles, Answer::FullScreen, "forty damaged files, full screen"},
                 {Box::ManyDamagedFiles, Answer::Windowed, "forty damaged files, windowed"},
                 {Box::LongFolder, Answer::FullScreen, "a long game folder"},
                 {Box::LongJapaneseFolder, Answer::FullScreen, "a long game folder of Japanese names"},
                 {Box::DamagedArchive, Answer::FullScreen, "a damaged GAMEDATA.dat"}};
    for (const auto& screen : screens)
        for (const int frame : {0, 16, 24})
            for (const auto& row : boxes) {
                // With no window manager a box over the window is centred on the screen, as over the full
                // screen.
                if (frame == 0 && row.answer == Answer::Windowed) continue;
                SCOPED_TRACE(
                    std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                    (frame ? "evilwm with a border of " + std::to_string(frame) : "no window manager") +
                    ", " + row.name);
                XvfbServer server(screen.width, screen.height);
                ASSERT_TRUE(server.ready()) << server.error();
                std::optional<WindowManager> manager;
                if (frame > 0) {
                    manager.emplace(server.display(), frame);
                    ASSERT_TRUE(manager->ready()) << manager->error();
                }
                StandInFolder standIn;
                ASSERT_TRUE(standIn.ready()) << standIn.error();
                std::string folder = standIn.root();
                std::vector<std::string> named;
                if (row.box == Box::LongFolder) {
                    // A folder deep in a player's home.
                    ASSERT_NO_FATAL_FAILURE(
                        makeFolderWithoutConfig(standIn,
                                                "Games/Velmora Tessavire/the game as a player keeps it, in a "
                                                "folder of its own/copied from the old machine/version 1.1 "
                                                "with the patch applied",
                                                folder));
                    ASSERT_GE(folder.size(), 160u);
                } else if (row.box == Box::LongJapaneseFolder) {
                    // Names of wide characters, each longer than a line, so every line of the folder is full.
                    ASSERT_NO_FATAL_FAILURE(makeFolderWithoutConfig(
                        standIn,
                        "ゲーム/"
                        "ヴェルモラ　テッサヴィーレ～古いパソコンから写して、パッチを当てたまま遊んでいる版"
                        "のフォルダ/遊ぶためにとっておいたフォルダの中にある、もう一つのフォルダの中のゲーム",
                        folder));
                } else {
                    standIn.writeFile("Config.cfg", "1.0\n1.0\n1\n0\n");
                }
                if (row.box == Box::ManyDamagedFiles) {
                    ASSERT_NO_FATAL_FAILURE(writeOversizedPictures(standIn, 40, named));
                }
                if (row.box == Box::DamagedArchive) standIn.writeFile("GAMEDATA.dat", std::string(4096, 'x'));
                XClient x(server.display());
                ASSERT_TRUE(x.connected()) << server.display();
                GameProcess game(folder, server.display());
                ASSERT_TRUE(game.started());

                // The folder's box comes after the answer, the boot's once the window is open.
                unsigned long box = 0;
                ASSERT_NO_FATAL_FAILURE(answerAndWaitForErrorBox(x, game, row.name, box, row.answer));
                // A window manager frames and places the box a moment after it is mapped.
                Placement placed;
                placed.screenWidth = screen.width;
                placed.screenHeight = screen.height;
                for (const auto until = Clock::now() + kStepWait; Clock::now() < until; briefly()) {
                    if (!placed.read(x, box)) continue;
                    if ((frame == 0 || placed.left == frame) && placed.insideScreen()) break;
                }
                EXPECT_TRUE(placed.insideScreen()) << "the box is " << placed.text() << " on the "
                                                   << screen.width << "x" << screen.height << " screen";
                if (frame > 0) {
                    EXPECT_EQ(placed.left, frame)
                        << "the window manager never framed the box: " << placed.text();
                }
                expectNamedOnTerminal(game, named);
                ASSERT_NO_FATAL_FAILURE(returnAnswers(x, box));
            }
}
