// A bare X server for the real-window tests: an Xvfb of the test's own, with no window manager (as a kiosk or
// a bare xinit session has none) unless the test starts one on it, and a client connection to it that finds
// top-level windows by their title, types keys and clicks into them through XTest as a keyboard and mouse
// would, and reads their pixels back.
//
//   XvfbServer server;                     // ASSERT_TRUE(server.ready()) << server.error();
//   XClient x(server.display());           // ASSERT_TRUE(x.connected());
//   unsigned long box = x.waitForWindow("スクリーン設定", 30);
//   x.pressReturn(box);
//   kit::gl::Pixels shown = x.capture(x.waitForWindow("Velmora　～Tessavire.", 60));
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kit/gl/pixels.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' names

class XvfbServer {
  public:
    // Starts Xvfb on a display number it picks free itself (-displayfd), one screen of width x height at
    // `depth` bits, and waits until it accepts clients (20 s at most).
    explicit XvfbServer(int width = 1024, int height = 768, int depth = 24);
    ~XvfbServer();  // stops the server and waits for it
    // Stops the server now, as a session that ends or a server that goes down stops it, and waits for it. A
    // client connection to it must not be used after.
    void stop();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }  // ":N"

  private:
    int pid_ = -1;
    std::string display_;
    std::string error_;
};

// A window manager on the server, as a player's desktop has one: evilwm, which frames every window with a
// border of `border` pixels on each side and says so in the window's _NET_FRAME_EXTENTS. Started in a
// process group of its own and ready once it names itself on the root window (20 s at most); stopped with
// its group by the destructor.
class WindowManager {
  public:
    WindowManager(const std::string& display, int border);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Stops the manager (SIGSTOP) and lets it go on (SIGCONT), as a busy machine may hold it: what is asked
    // of it meanwhile waits, and is answered once it goes on.
    bool hold();
    bool letGo();

  private:
    int pid_ = -1;
    std::string error_;
};

// Holds `manager` for `ms` milliseconds from the first time the window titled `title` changes size on the
// server once the manager has put it in a frame: the manager's answer to the first resize its program asks.
// The move asked with it, and whatever is asked after, wait out the hold and are answered long after SDL
// stops waiting for them, however busy the machine. Watches the server's top-level windows, and that window
// once found, from a thread and a connection of its own, from its construction (before the window's program
// starts) on; lets the manager go on at the end of the hold or when destroyed.
class ManagerHold {
  public:
    ManagerHold(const std::string& display, WindowManager& manager, const std::string& title, int ms);
    ~ManagerHold();
    ManagerHold(const ManagerHold&) = delete;
    ManagerHold& operator=(const ManagerHold&) = delete;

    bool watching() const { return display_ != nullptr; }
    // Whether the manager was held, and has been let go since.
    bool held() const { return held_; }

  private:
    void watch();

    WindowManager& manager_;
    std::string title_;
    int ms_ = 0;
    _XDisplay* display_ = nullptr;
    std::atomic<bool> stop_{false}, held_{false};
    std::thread thread_;
};

class XClient {
  public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Mapped windows anywhere in the tree whose title (_NET_WM_NAME, else WM_NAME) is exactly `title`.
    std::vector<unsigned long> windowsTitled(const std::string& title);
    // The first such window within `seconds`; 0 when none came.
    unsigned long waitForWindow(const std::string& title, double seconds);
    // Gives the window the keyboard (the pointer in it too), then presses and releases Return.
    bool pressReturn(unsigned long window);
    // Moves the pointer to the window's middle and presses and releases Return there, the keyboard left where
    // the X server has it: with no window manager that is the window under the pointer until a program gives
    // the keyboard to a window of its own.
    bool pressReturnWithPointerOver(unsigned long window);
    // Moves the pointer to (x, y) in the window and clicks the left button there.
    bool click(unsigned long window, int x, int y);
    // The window that has the keyboard; 0 for none, 1 for whichever window the pointer is over.
    unsigned long keyboardFocus();
    // What the window manager's frame adds around the window, from its _NET_FRAME_EXTENTS; false (and all
    // zero) where no window manager said.
    bool frameExtents(unsigned long window, int& left, int& right, int& top, int& bottom);
    // The window's size; false when it is gone.
    bool size(unsigned long window, int& width, int& height);
    // Where the window lies on the screen: its top-left corner on the root window, and its size; false when
    // it is gone.
    bool placeOnScreen(unsigned long window, int& x, int& y, int& width, int& height);
    // The window's pixels as the screen shows them (empty when it cannot be read).
    kit::gl::Pixels capture(unsigned long window);
    // The whole screen as it shows (what lies off it is not seen).
    kit::gl::Pixels captureScreen();

  private:
    _XDisplay* display_ = nullptr;
};

// Writes a picture under the build folder, build/x11-captures/<name>.png, to look at after a failure; its
// path.
std::string saveCapture(const kit::gl::Pixels& pixels, const std::string& name);
