/*
 * Runs a private X server and a window manager as child processes, and acts on their windows as an
 * X client. The server comes first: it picks a free display, whose name the other classes use to
 * connect. ManagerHold watches from its own thread and connection, and freezes the manager's
 * process group for a while when the titled window changes size. XClient finds windows by title,
 * sends keys and clicks, and reads sizes and pixels. Each child leads its own process group, so
 * stopping it also reaches what it started. The classes that connect replace Xlib's error handler
 * for the whole process, so failures show in return values.
 */
#include "support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps deadlines right when the system time is changed. Fractions count down to
// the millisecond: 0.25 gives 250 ms.
Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// What Xvfb wrote on its error output, its last lines.
std::string tailOf(const std::string& path) {
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Windows that go away while they are looked at, or a window without the property asked for, are no reason
// to end the test program (Xlib's default handler would).
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is missing or empty. Gives
// "" for a window with neither.
std::string titleOf(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in units of 4 bytes, so up to 4096 bytes of title are read. A property of
    // another type also returns Success, hence the checks on type and format.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &left, &data) ==
            Success &&
        data && type == utf8 && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// Walks the whole tree below w, because a window manager may have put the wanted window inside a
// frame. Only viewable windows with exactly this title are taken, but the search goes on below the
// others too.
void collectTitled(Display* d, Window w, const std::string& title, std::vector<unsigned long>& out) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The window may have gone since its parent was listed; its branch is then left out.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            titleOf(d, children[i]) == title)
            out.push_back(children[i]);
        collectTitled(d, children[i], title, out);
    }
    if (children) XFree(children);
}

// Stops a server started in a process group of its own, and what it started, and waits for it: asked first,
// killed after 5 s.
void stopGroup(int pid) {
    // A pid of 0 would make the kill below signal the test's own process group, and -1 marks a
    // child that is already gone.
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    const auto deadline = after(5);
    int status = 0;
    // waitpid gives 0 while the child still runs; its pid, or -1 on an error, ends the loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    // For the mask 0xF800 the shift is 11 and the maximum 31, so a red of 16 becomes (16 * 255 +
    // 15) / 31 = 132.
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    // A channel of fewer bits (a 16-bit screen's) as the value it stands for, rounded.
    return static_cast<std::uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, int depth) {
    int ready[2];
    // The server reports its display number through this pipe. A plain pipe stays open across
    // exec, which the child needs for its write end.
    if (::pipe(ready) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    char logPath[] = "/tmp/velmora-xvfb-XXXXXX";
    // Without a log file the server still starts, and its output goes wherever the test's own
    // goes.
    const int log = ::mkstemp(logPath);
    const std::string fd = std::to_string(ready[1]);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // With -displayfd the server chooses a free display itself, so servers running side by side do
    // not clash. With -noreset it keeps its state when the last client disconnects.
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::close(ready[0]);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execvp("Xvfb", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(ready[1]);
    if (log >= 0) ::close(log);
    pid_ = pid;
    // Xvfb writes the display number it took once it accepts clients.
    std::string got;
    const auto deadline = after(20);
    while (pid > 0 && got.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The milliseconds are cut down to whole ones, so one is added to keep poll from spinning
        // with a zero wait just before the deadline.
        if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) break;
        char buf[32];
        const ssize_t n = ::read(ready[0], buf, sizeof buf);
        // The parent has closed its own write end, so a server that exits early gives end of file
        // here and the wait ends well before 20 s.
        if (n <= 0) break;
        // The number may arrive in pieces, so reading goes on until the line end.
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    // Read before the log is unlinked, as the error message below quotes it.
    const std::string xvfbSaid = tailOf(logPath);
    ::unlink(logPath);
    // Also catches a failed fork or exec, which leaves the text empty.
    if (got.find('\n') == std::string::npos || got.find_first_not_of("0123456789\n") != std::string::npos) {
        error_ =
            "Xvfb did not start within 20 s (it comes with the xvfb package, which scripts/setup.sh "
            "installs); it said: " +
            xvfbSaid;
        return;
    }
    // "99" and a line end become ":99".
    display_ = ":" + got.substr(0, got.find('\n'));
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    stopGroup(pid_);
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    pid_ = -1;
}

namespace {

// Whether a window manager runs: it names a window of its own on the root window, which names itself back.
bool windowManagerNamed(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto named = [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        Window got = None;
        if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
                Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            got = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return got;
    };
    const Window wm = named(DefaultRootWindow(d));
    // A manager that died may leave its property on the root window. Asking the named window to
    // name itself rules out such a leftover.
    return wm != None && named(wm) == wm;
}

}  // namespace

WindowManager::WindowManager(const std::string& display, int border) {
    XSetErrorHandler(&ignoreXErrors);
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        error_ = "no connection to " + display;
        return;
    }
    const std::string width = std::to_string(border);
    // Its default font is not among the X core fonts that xfonts-base brings; "fixed" is.
    const char* argv[] = {"evilwm", "-display", display.c_str(), "-fn",
                          "fixed",  "-bw",      width.c_str(),   nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        // Input and normal output go to /dev/null; the error output stays the test's own, so the
        // manager's complaints still show.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
        }
        ::execvp("evilwm", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (pid > 0) ::setpgid(pid, pid);  // also from here, so the group exists whichever of the two runs first
    pid_ = pid;
    const auto deadline = after(20);
    bool up = false;
    while (pid_ > 0 && !up && Clock::now() < deadline) {
        int status = 0;
        // waitpid has reaped the process here, so its pid may be reused; clearing it keeps later
        // signals from reaching a stranger.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;  // it ended: no manager will come
        up = windowManagerNamed(d);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    // A manager that runs but never announced itself stays a child until the destructor stops it.
    if (!up)
        error_ = "evilwm did not start on " + display +
                 " within 20 s (it comes with the evilwm package, which scripts/setup.sh installs)";
}

WindowManager::~WindowManager() {
    letGo();  // a stopped process ends only once it goes on
    stopGroup(pid_);
}

bool WindowManager::hold() {
    // SIGSTOP cannot be caught or ignored. The frozen manager keeps its connection, so requests
    // meant for it wait in the server until letGo().
    return pid_ > 0 && ::kill(-pid_, SIGSTOP) == 0;
}

bool WindowManager::letGo() {
    return pid_ > 0 && ::kill(-pid_, SIGCONT) == 0;
}

ManagerHold::ManagerHold(const std::string& display, WindowManager& manager, const std::string& title, int ms)
    : manager_(manager), title_(title), ms_(ms) {
    XSetErrorHandler(&ignoreXErrors);
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    // Every window made on the root window, a manager's frame too, and each window a manager puts in a frame.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Makes sure the server has the event selection before the constructor returns, so a window
    // created afterwards is not missed.
    XSync(display_, False);
    // From here until the join only the thread uses this connection. Without a connection no
    // thread is started.
    thread_ = std::thread([this] { watch(); });
}

ManagerHold::~ManagerHold() {
    stop_ = true;
    // The thread must end before its display is closed. It sees stop_ within about 50 ms when
    // idle, and a hold still in force is cut short.
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
}

void ManagerHold::watch() {
    // The window is found once the manager puts it in a frame, and is watched from then on; its size when it
    // was made comes with its creation, so a resize answered before it was found still counts.
    struct Made {
        Window window;
        int width, height;
    };
    std::vector<Made> made;  // each top-level window, at its size then
    Made game{None, 0, 0};
    bool holding = false;
    Clock::time_point letGoAt{};
    auto resized = [&](int w, int h) {
        // Does nothing while the size is still the one at creation. If the manager cannot be
        // stopped, holding stays false and a later resize tries again.
        if (holding || (w == game.width && h == game.height) || !manager_.hold()) return;
        holding = true;
        letGoAt = Clock::now() + std::chrono::milliseconds(ms_);
    };
    // Ends on request or when the hold has lasted ms_, so there is at most one hold per object.
    while (!stop_ && !(holding && Clock::now() >= letGoAt)) {
        if (holding) {
            // Short naps rather than one long sleep, so that stop_ can end the hold early.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&p, 1, 50);
        // XPending also counts events Xlib has already read into its queue, which poll on the
        // socket cannot see. Reading stops as soon as the hold begins.
        while (!holding && XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(display_))
                made.push_back({e.xcreatewindow.window, e.xcreatewindow.width, e.xcreatewindow.height});
            if (e.type == ConfigureNotify && game.window != None && e.xconfigure.window == game.window)
                resized(e.xconfigure.width, e.xconfigure.height);
            // Only a first move away from the root window matters from here on: that is the
            // manager putting a window into its frame.
            if (e.type != ReparentNotify || game.window != None ||
                e.xreparent.parent == DefaultRootWindow(display_))
                continue;
            // Titles are read now rather than at creation, when a program may not have set one
            // yet.
            for (const Made& m : made)
                if (m.window == e.xreparent.window && titleOf(display_, m.window) == title_) game = m;
            XWindowAttributes a;
            if (game.window == None) continue;
            // Selected before the size is read: a resize in between then shows in the attributes
            // or arrives as an event, and is not lost.
            XSelectInput(display_, game.window, StructureNotifyMask);
            if (XGetWindowAttributes(display_, game.window, &a)) resized(a.width, a.height);
        }
    }
    if (holding) {
        // Reached after an early stop too, so the manager is not left frozen.
        manager_.letGo();
        held_ = true;
    }
}

XClient::XClient(const std::string& display) {
    XSetErrorHandler(&ignoreXErrors);
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (display_) XCloseDisplay(display_);
}

std::vector<unsigned long> XClient::windowsTitled(const std::string& title) {
    std::vector<unsigned long> found;
    if (!display_) return found;
    collectTitled(display_, DefaultRootWindow(display_), title, found);
    return found;
}

unsigned long XClient::waitForWindow(const std::string& title, double seconds) {
    const auto deadline = after(seconds);
    // Looks at least once, even when seconds is 0, and gives 0 when the time runs out. Of several
    // matches the first one found is returned.
    for (;;) {
        const std::vector<unsigned long> found = windowsTitled(title);
        if (!found.empty()) return found.front();
        if (Clock::now() >= deadline) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

namespace {

bool hasXTest(Display* d) {
    int event = 0, error = 0, major = 0, minor = 0;
    // A null display is answered first, so callers can rely on this check before they use the
    // connection.
    return d && XTestQueryExtension(d, &event, &error, &major, &minor);
}

// Presses and releases Return on whatever window the X server gives the keyboard.
bool typeReturn(Display* d) {
    const KeyCode key = XKeysymToKeycode(d, XK_Return);
    // The keyboard map may have no key for Return; nothing is sent then.
    if (key == 0) return false;
    XTestFakeKeyEvent(d, key, True, 0);
    XTestFakeKeyEvent(d, key, False, 0);
    // Waits until the server has taken both events, not until the window has acted on them.
    XSync(d, False);
    return true;
}

}  // namespace

bool XClient::pressReturn(unsigned long window) {
    XWindowAttributes a;
    if (!hasXTest(display_) || !XGetWindowAttributes(display_, window, &a)) return false;
    // Without a window manager nothing gives a new window the keyboard: the focus follows the pointer.
    XWarpPointer(display_, None, window, 0, 0, 0, 0, a.width / 2, a.height / 2);
    // If the window goes away, the focus falls back to following the pointer.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return typeReturn(display_);
}

// Unlike pressReturn this leaves the focus alone, so the key goes wherever the server or a window
// manager has put it. That makes it fit for testing who gets the keyboard.
bool XClient::pressReturnWithPointerOver(unsigned long window) {
    XWindowAttributes a;
    if (!hasXTest(display_) || !XGetWindowAttributes(display_, window, &a)) return false;
    XWarpPointer(display_, None, window, 0, 0, 0, 0, a.width / 2, a.height / 2);
    XSync(display_, False);
    return typeReturn(display_);
}

bool XClient::click(unsigned long window, int x, int y) {
    XWindowAttributes a;
    if (!hasXTest(display_) || !XGetWindowAttributes(display_, window, &a)) return false;
    // x and y count from the window's own top-left corner, not the screen's.
    XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
    // The pointer is in place before the button goes down.
    XSync(display_, False);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XSync(display_, False);
    return true;
}

// Gives None without a connection. The server may also answer PointerRoot, which is no real
// window.
unsigned long XClient::keyboardFocus() {
    Window focus = None;
    int revert = 0;
    if (display_) XGetInputFocus(display_, &focus, &revert);
    return focus;
}

bool XClient::frameExtents(unsigned long window, int& left, int& right, int& top, int& bottom) {
    // Cleared first, so a window without the property leaves four zeros along with false.
    left = right = top = bottom = 0;
    if (!display_) return false;
    const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool got = XGetWindowProperty(display_, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                        &count, &after, &data) == Success &&
                     data && type == XA_CARDINAL && format == 32 && count == 4;
    if (got) {
        // The four items come as longs, in the order left, right, top, bottom.
        const long* v = reinterpret_cast<const long*>(data);
        left = static_cast<int>(v[0]);
        right = static_cast<int>(v[1]);
        top = static_cast<int>(v[2]);
        bottom = static_cast<int>(v[3]);
    }
    if (data) XFree(data);
    return got;
}

bool XClient::size(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    if (!display_ || !XGetWindowAttributes(display_, window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

bool XClient::placeOnScreen(unsigned long window, int& x, int& y, int& width, int& height) {
    XWindowAttributes a;
    Window child = 0;
    // The window's origin is translated to the root, so frames around it are accounted for; width
    // and height are the window's alone.
    if (!display_ || !XGetWindowAttributes(display_, window, &a) ||
        !XTranslateCoordinates(display_, window, a.root, 0, 0, &x, &y, &child))
        return false;
    width = a.width;
    height = a.height;
    return true;
}

kit::gl::Pixels XClient::capture(unsigned long window) {
    kit::gl::Pixels p;
    int w = 0, h = 0;
    // Each failure returns an empty picture, so a caller tells it by a width of 0.
    if (!size(window, w, h)) return p;
    // The server refuses a window that is not viewable or lies partly off the screen; with errors
    // ignored that shows as a null image.
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            std::uint8_t* out = p.at(x, y);
            // The masks come from the image itself, so 16-bit and 24-bit screens both work.
            out[0] = channel(v, image->red_mask);
            out[1] = channel(v, image->green_mask);
            out[2] = channel(v, image->blue_mask);
            // The three masks give no alpha, so the picture is made opaque.
            out[3] = 255;
        }
    XDestroyImage(image);
    return p;
}

kit::gl::Pixels XClient::captureScreen() {
    return display_ ? capture(DefaultRootWindow(display_)) : kit::gl::Pixels{};
}

std::string saveCapture(const kit::gl::Pixels& pixels, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(VELMORA_BINARY_DIR) / "x11-captures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / (name + ".png");
    const std::vector<std::uint8_t> png = kit::gl::encodePng(pixels);
    // A later capture with the same name replaces the earlier one.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file.string();
}
