#include "kit/sdl/sdl_backend.h"

#include <SDL_syswm.h>  // on X11: Xlib, for the window's own size and the window manager
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::chrono::steady_clock::time_point clockOrigin() {
    static const auto origin = std::chrono::steady_clock::now();
    return origin;
}

int scaled(int size, double scale) {
    double v = std::floor(size * scale + 0.5);
    if (!(v >= 1.0)) return size;
    return v > 16384.0 ? 16384 : static_cast<int>(v);
}

// The largest size of w x h's shape within maxW x maxH; w x h itself where it fits. The side that limits
// takes the area's size, the other its share of it, rounded down, so the result never passes the area.
void fitWithin(int maxW, int maxH, int& w, int& h) {
    if (maxW <= 0 || maxH <= 0 || w <= 0 || h <= 0 || (w <= maxW && h <= maxH)) return;
    const long long across = static_cast<long long>(w) * maxH, down = static_cast<long long>(h) * maxW;
    if (across >= down) {
        h = std::max(1, static_cast<int>(static_cast<long long>(h) * maxW / w));
        w = maxW;
    } else {
        w = std::max(1, static_cast<int>(static_cast<long long>(w) * maxH / h));
        h = maxH;
    }
}

// The size a full-screen window is made at: the scaled size, or where that does not fit the display, the
// largest of its shape that does. Full screen is asked of the window manager; without one the window keeps
// the size it was made at and lies centred on the display, so a window larger than the display would hang
// off it on every side. Under a window manager the window then fills the display as it would at any size.
void fitToDisplay(int display, int& w, int& h) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) fitWithin(bounds.w, bounds.h, w, h);
}

// What a window manager draws around the window: its title bar and borders. Known once the manager has
// framed the window; none without a window manager.
struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a window with `frame` around it lies wholly on the display's usable area (the display less what
// panels keep for themselves) it stays as `place` has it. Otherwise it takes the largest size of its shape
// that fits there, frame included, centred on the area; true then. A window larger than the screen would hang
// off it at the window's centred place, its far edges and title bar out of reach, and without a window
// manager nothing could move it back.
bool fitOnUsableArea(int display, const Frame& frame, SDL_Rect& place) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) return false;
    const int outerW = place.w + frame.left + frame.right, outerH = place.h + frame.top + frame.bottom;
    const int outerX = place.x - frame.left, outerY = place.y - frame.top;
    if (outerX >= area.x && outerY >= area.y && outerX + outerW <= area.x + area.w &&
        outerY + outerH <= area.y + area.h)
        return false;
    const int roomW = area.w - frame.left - frame.right, roomH = area.h - frame.top - frame.bottom;
    if (roomW <= 0 || roomH <= 0) return false;
    fitWithin(roomW, roomH, place.w, place.h);
    place.x = area.x + frame.left + (roomW - place.w) / 2;
    place.y = area.y + frame.top + (roomH - place.h) / 2;
    return true;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X connection and X window behind an SDL window; false where it is not an X11 window.
bool x11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The window named on `w` as the window manager's own; None where none is, or `w` is gone.
Window supportingWindow(Display* d, Window w) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return named;
}

// Whether a window manager runs on the X server: one names a window of its own on the root window, and that
// window names itself; what a manager that has ended left behind names a window that is gone. A window that
// is gone is an X error, which Xlib's handler (and SDL's after it) would end the game on.
bool windowManagerRuns(Display* d) {
    XSync(d, False);
    const XErrorHandler before = XSetErrorHandler(&ignoreXError);
    const Window wm = supportingWindow(d, DefaultRootWindow(d));
    const bool runs = wm != None && supportingWindow(d, wm) == wm;
    XSync(d, False);
    XSetErrorHandler(before);
    return runs;
}

// The game's own process, which owns the X connection (EndOnLostDisplay).
pid_t displayOwner = 0;
int displayLost(Display*) {
    EndOnLostDisplay(displayOwner);
}

// Whether SDL draws a box with no window on X11: it does unless it was started, or is asked, for another
// video driver (on Wayland a box is zenity's, and a desktop there has its window manager).
bool boxesOnX11() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "x11") == 0;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || !*asked || std::strstr(asked, "x11") != nullptr;
}
#endif

// The number the X server gives the next request sent on the window's connection; 0 where it is not an X11
// window. An event carries the number of the last request the server had from the connection when it made
// the event, so one made after that request carries its number or more.
unsigned long nextRequest([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = None;
    if (x11Window(window, display, xwindow)) return NextRequest(display);
#endif
    return 0;
}

// With no window manager on the X server nothing gives a box the keyboard: it stays with the window that had
// it, the game's own window, which SDL gives it when it opens, or another copy's when a second copy says so
// in its box. Only a click answered such a box. While a box is up the keyboard follows the pointer, as the X
// server has it before any program takes it, so Return with the pointer over the box answers it; afterwards
// the keyboard goes back where it was. A box over the game's window is then shown as the boxes before the
// window are, centred on the screen: SDL would place it at the window's place counted twice, off the screen's
// lower right. Under a window manager, and away from X11, nothing changes.
class BoxKeyboard {
  public:
    explicit BoxKeyboard([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
        Window xwindow = None;
        if (!x11Window(window, display_, xwindow)) {
            // Before the window opens (or in a copy that never opens one) the box is asked of the X server
            // SDL's box opens, the one DISPLAY names, through a connection of its own.
            display_ = window || !boxesOnX11() ? nullptr : XOpenDisplay(nullptr);
            ownDisplay_ = display_ != nullptr;
        }
        if (!display_ || windowManagerRuns(display_)) return;
        bare_ = true;
        XGetInputFocus(display_, &before_, &revert_);
        XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);  // before the box's own connection maps it
#endif
    }
    ~BoxKeyboard() {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (bare_) {
            // The window that had the keyboard may have gone while the box was up: an X error, which Xlib's
            // handler (and SDL's after it) would end the game on.
            XSync(display_, False);
            const XErrorHandler before = XSetErrorHandler(&ignoreXError);
            XSetInputFocus(display_, before_, revert_, CurrentTime);
            XSync(display_, False);
            XSetErrorHandler(before);
        }
        if (ownDisplay_) XCloseDisplay(display_);
#endif
    }
    BoxKeyboard(const BoxKeyboard&) = delete;
    BoxKeyboard& operator=(const BoxKeyboard&) = delete;

    // No window manager runs on the X server the box is shown on.
    bool bare() const {
        return bare_;
    }

  private:
    bool bare_ = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display_ = nullptr;
    bool ownDisplay_ = false;
    Window before_ = None;
    int revert_ = RevertToNone;
#endif
};

// SDL falls back to a driver that shows nothing when no display answers (a text console, an ssh session): the
// game would then run where nobody sees it. Asked for by name (the tests do), such a driver is taken.
bool fellBackToNoDisplay() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// The X server went away under the game (it ended, or the connection broke). Xlib's own handler calls exit(),
// whose static destructors shut SDL down over the dead connection, and SDL then waits for an answer that
// never comes: the game spun at a full core, and no signal ended it, for the loop that reads them no longer
// ran. Nothing can be shown any more, so the game ends here at once, with the status of a start that found no
// display: a repeated line's count still owed and whatever the game has written (a recording's last rows) go
// out first. Nothing is being saved at this moment: the game saves between frames, never inside a call to
// the X server. A box's own process (SDL forks one to draw a box) just ends, flushing nothing: its copies of
// the game's buffers hold what the game itself writes out, and its game says what happened.
void EndOnLostDisplay(pid_t owner) {
    if (::getpid() != owner) ::_exit(1);
    FlushKitTerminalLog();
    std::fputs("kit: the connection to the X display was lost; the game ends\n", stderr);
    std::fflush(nullptr);
    ::_exit(kExitDisplayLost);
}

bool GlFunctions::load() {
    bool ok = true;
#define VELMORA_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) ok = false;
    VELMORA_GL_FUNCTIONS(VELMORA_GL_LOAD)
#undef VELMORA_GL_LOAD
    return ok;
}

SdlBackend::SdlBackend() {
    clockOrigin();
}

SdlBackend::~SdlBackend() {
    shutDown();
}

void SdlBackend::settingsChanged(const KitScreenSettings& s) {
    settings_ = s;
    if (window_) SDL_SetWindowTitle(window_, s.caption.c_str());
}

int SdlBackend::start(const KitScreenSettings& s) {
    settings_ = s;
    if (window_) return 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kit: cannot start video: %s\n", SDL_GetError());
        return -1;
    }
    ownsVideo_ = true;
    if (fellBackToNoDisplay()) {
        shutDown();
        return kBackendNoDisplay;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
        displayOwner = ::getpid();
        XSetIOErrorHandler(&displayLost);
    }
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The X window's own size changes come as window-system events (readWindowSize says why).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = scaled(s.width, s.scaleX), h = scaled(s.height, s.scaleY);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;  // on display 0
    SDL_Rect bounds;
    if (!s.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fitToDisplay(0, w, h);
    } else if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        // No frame is known before the window is shown: the window alone, where SDL would centre it.
        SDL_Rect place{bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2, w, h};
        if (fitOnUsableArea(0, Frame{}, place)) x = place.x, y = place.y, w = place.w, h = place.h;
    }
    window_ = SDL_CreateWindow(s.caption.c_str(), x, y, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "kit: cannot open the window: %s\n", SDL_GetError());
        shutDown();
        return -1;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || !gl_.load()) {
        std::fprintf(stderr, "kit: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        shutDown();
        return -1;
    }
    // Vertical sync; adaptive first, plain after. The game paces itself too, so no sync is not fatal.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!s.windowed) SDL_ShowCursor(SDL_DISABLE);
    if (!makeFrameTarget()) {
        std::fprintf(stderr, "kit: cannot make the frame target\n");
        shutDown();
        return -1;
    }
    framed_ = following_ = false;
    wanted_ = SDL_Rect{};
    pumpedBefore_ = {};
    keepOnUsableArea();
    readWindowSize();
    closed_ = false;
    eraseTarget();
    return 0;
}

// A windowed window and its window manager's frame lie wholly on the usable area (fitOnUsableArea). The frame
// is known only once the manager has put the window up, which may come after SDL shows it: this runs at the
// start, again when the manager first says what its frame is, and then at each of the manager's answers
// (windowSystemEvent) for a short while, until the window lies inside where it was asked to go. What is
// judged is where the X server has the window, not where SDL last saw it: SDL waits a tenth of a second at
// most for a manager to answer and keeps the place it asked for after that, and when the frame is first
// named SDL has not yet seen where the manager put the window in it. A place asked for is asked once: asked
// again while the first answer is on its way, the answers would cross. Later the window is where the player
// puts it.
void SdlBackend::keepOnUsableArea() {
    if (!window_ || !settings_.windowed) return;
    Frame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = Frame{};
    SDL_Rect now;
    if (!placeOnScreen(now)) return;
    SDL_Rect place = now;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (!fitOnUsableArea(display < 0 ? 0 : display, frame, place)) {
        // Inside; but short of the place asked for, an answer still to come may move it.
        if (SDL_RectEmpty(&wanted_) || SDL_RectEquals(&now, &wanted_)) following_ = false;
        return;
    }
    const bool hasFrame = frame.left != 0 || frame.top != 0;
    if (SDL_RectEquals(&place, &wanted_)) {
        // A move asks for the frame's corner where the window's own is to go (SDL counts the frame off). Some
        // managers put the window's own corner there: the window then lies the frame's width and height up
        // and to the left of its place, and is asked once more, that much further. Anywhere else the answer
        // to what was asked is still to come.
        if (!hasFrame || asked_.x != wanted_.x || asked_.y != wanted_.y || now.w != wanted_.w ||
            now.h != wanted_.h || now.x != wanted_.x - frame.left || now.y != wanted_.y - frame.top)
            return;
        asked_ = SDL_Point{wanted_.x + frame.left, wanted_.y + frame.top};
    } else {
        wanted_ = place;
        asked_ = SDL_Point{place.x, place.y};
        SDL_SetWindowSize(window_, place.w, place.h);
    }
    // The move is what the manager answers last; its answer to the resize may come before SDL moves.
    const unsigned long move = nextRequest(window_);
    SDL_SetWindowPosition(window_, asked_.x, asked_.y);
    if (hasFrame || framed_) {
        followAnswers(move);
    }
}

void SdlBackend::followAnswers(unsigned long asked) {
    following_ = true;
    answered_ = false;
    askedAt_ = asked;
    followUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(30);
}

bool SdlBackend::placeOnScreen(SDL_Rect& place) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = None;
    if (x11Window(window_, display, xwindow)) {
        XWindowAttributes a;
        Window child = None;
        if (XGetWindowAttributes(display, xwindow, &a) == 0 ||
            XTranslateCoordinates(display, xwindow, a.root, 0, 0, &place.x, &place.y, &child) == 0)
            return false;
        place.w = a.width;
        place.h = a.height;
        return true;
    }
#endif
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.w, &place.h);
    return true;
}

// Full screen on X11 is asked of the window manager. Without one (a bare X server, a kiosk) the X window
// keeps the size it was made at while SDL takes the desktop's size as the window's, and no size event tells
// otherwise: a picture scaled for SDL's size would show only a magnified corner. So on X11 the picture is
// drawn for the X window's own size, read from the server at the start and on SDL's size events, and taken
// from every ConfigureNotify of the window after (a window manager that resizes the window to the size SDL
// already believes brings no SDL event at all). Presenting reads no more than the two numbers kept here.
void SdlBackend::readWindowSize() {
    windowW_ = windowH_ = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = None;
    if (!x11Window(window_, display, xwindow)) return;
    XWindowAttributes a;
    if (XGetWindowAttributes(display, xwindow, &a) != 0 && a.width > 0 && a.height > 0) {
        windowW_ = a.width;
        windowH_ = a.height;
    }
#endif
}

void SdlBackend::windowSystemEvent([[maybe_unused]] const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window_ || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    Display* display = nullptr;
    Window xwindow = None;
    if (!x11Window(window_, display, xwindow)) return;
    if (x.type == ConfigureNotify && x.xconfigure.window == xwindow && x.xconfigure.width > 0 &&
        x.xconfigure.height > 0) {
        windowW_ = x.xconfigure.width;
        windowH_ = x.xconfigure.height;
    }
    // A window manager answers a move or a resize with a ConfigureNotify, real or sent by it, whenever it
    // gets to it: a busy one long after SDL stopped waiting, or the resize at once and the move seconds
    // later. keepOnUsableArea follows them from each ask until two seconds after the manager's first answer
    // to its move (an event the server made once it had the move), or 30 seconds when none comes; past that
    // the window is left where it is, so a move the player makes is never undone. While the manager does not
    // answer, the player cannot move the window either: waiting for it undoes nothing of theirs. The seconds
    // count to the pump before this one, after which this answer came: a pause of the game's own between two
    // pumps (the boot loads the game's data in one frame, seconds on a busy machine) does not use them up.
    if (x.type == ConfigureNotify && x.xconfigure.window == xwindow && following_) {
        if (pumpedBefore_ >= followUntil_) {
            following_ = false;
        } else {
            if (!answered_ && x.xconfigure.serial >= askedAt_) {
                answered_ = true;
                followUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            }
            keepOnUsableArea();
        }
    }
    // The window manager says what its frame is (SDL has read it by the time this event is polled).
    if (x.type == PropertyNotify && x.xproperty.window == xwindow && !framed_ &&
        x.xproperty.atom == XInternAtom(display, "_NET_FRAME_EXTENTS", False)) {
        framed_ = true;
        followAnswers(nextRequest(window_));
        keepOnUsableArea();
    }
#endif
}

void SdlBackend::drawableSize(int& w, int& h) const {
    w = windowW_;
    h = windowH_;
    if (w <= 0 || h <= 0) SDL_GL_GetDrawableSize(window_, &w, &h);
}

bool SdlBackend::makeFrameTarget() {
    gl_.GenTextures(1, &frameTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, frameTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, settings_.width, settings_.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.GenFramebuffers(1, &frameBuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    return gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void SdlBackend::shutDown() {
    if (context_) {
        if (frameBuffer_) gl_.DeleteFramebuffers(1, &frameBuffer_);
        if (frameTexture_) gl_.DeleteTextures(1, &frameTexture_);
        SDL_GL_DeleteContext(context_);
    }
    frameBuffer_ = frameTexture_ = 0;
    windowW_ = windowH_ = 0;
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
}

int SdlBackend::pumpMessages() {
    if (!window_) return closed_ ? -1 : 0;
    const auto pumped = std::chrono::steady_clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Keys as the events report them, beside SDL's own state: a key event pushed by another
                // program (an automation tool, a test) counts as the key itself.
                if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
                    eventKeys_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    readWindowSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                break;
            case SDL_SYSWMEVENT:
                windowSystemEvent(e);
                break;
            default:
                break;
        }
    }
    pumpedBefore_ = pumped;
    return closed_ ? -1 : 0;
}

int SdlBackend::selectDrawTarget(int target) {
    if (target != KitBackBuffer) return -1;
    if (window_) gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    return 0;
}

int SdlBackend::eraseTarget() {
    if (!window_) return 0;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    gl_.Viewport(0, 0, settings_.width, settings_.height);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 0;
}

int SdlBackend::present() {
    if (!window_) return 0;
    int dw = 0, dh = 0;
    drawableSize(dw, dh);
    // The frame keeps its aspect ratio inside the window; the bars stay black.
    double sx = static_cast<double>(dw) / settings_.width, sy = static_cast<double>(dh) / settings_.height;
    double s = sx < sy ? sx : sy;
    int w = static_cast<int>(settings_.width * s), h = static_cast<int>(settings_.height * s);
    int x = (dw - w) / 2, y = (dh - h) / 2;
    bool whole = std::fabs(s - std::floor(s + 0.5)) < 1e-9;
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, dw, dh);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    gl_.BlitFramebuffer(0, 0, settings_.width, settings_.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                        whole ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    return 0;
}

void SdlBackend::terminalText(const char* text) {
    std::fputs(text, stderr);
}
void SdlBackend::logText(const char* text) {
    std::fputs(text, stderr);
}

int SdlBackend::millisecondClock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    clockOrigin());
    return static_cast<int>(ms.count() & 0x7FFFFFFF);
}

void SdlBackend::sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SdlBackend::readKeyboard(std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!window_) return;
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    for (int i = 0; i < n; ++i) {
        if (!state[i] && !(i < SDL_NUM_SCANCODES && eventKeys_[i])) continue;
        int dik = DirectInputCodeOf(static_cast<SDL_Scancode>(i));
        if (dik > 0) keys[dik] = 1;
    }
}

int SdlBackend::messageBox(const char* text, const char* caption, int buttons, int icon,
                           const char* terminalText) {
    // A message is written on the terminal too, its fuller copy where it has one, before the box waits for
    // its answer: the terminal keeps it after the box is gone, where it can be read whole and copied. A
    // question only where no box can ask it.
    const bool question = buttons == KitBoxYesNoCancel;
    auto toTerminal = [&](const char* copy) {
        if (*caption)
            std::fprintf(stderr, "%s: %s\n", caption, copy);
        else
            std::fprintf(stderr, "%s\n", copy);
        std::fflush(stderr);
    };
    if (!question) toTerminal(terminalText ? terminalText : text);
    SDL_MessageBoxButtonData yesNoCancel[3] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, KitAnswerYes, "はい"},
        {0, KitAnswerNo, "いいえ"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, KitAnswerCancel, "キャンセル"},
    };
    SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, KitAnswerOk,
         "OK"}};
    SDL_MessageBoxData data{};
    data.flags = icon == KitIconError     ? SDL_MESSAGEBOX_ERROR
                 : icon == KitIconWarning ? SDL_MESSAGEBOX_WARNING
                                          : SDL_MESSAGEBOX_INFORMATION;
    const BoxKeyboard keyboard(window_);
    data.window = keyboard.bare() ? nullptr : window_;
    data.title = caption;
    data.message = text;
    data.numbuttons = question ? 3 : 1;
    data.buttons = question ? yesNoCancel : ok;
    int pressed = -1;
    const int shown = SDL_ShowMessageBox(&data, &pressed);
    if (shown != 0 || pressed < 0) {
        // No display to ask on: the message goes to the terminal (where its copy already is) and the default
        // answer is taken.
        if (question) toTerminal(terminalText ? terminalText : text);
        return question ? KitAnswerYes : KitAnswerOk;
    }
    return pressed;
}

namespace {

// SDL's box on X11 draws with the X server's core fonts: a character of Latin-1 7 pixels across and any other
// 17, two columns of 8.5 pixels; 18 pixels a line; its margins and its button add 36 pixels across and 88
// down.
constexpr int kBoxColumnPixelsTwice = 17, kBoxLinePixels = 18;
constexpr int kBoxMarginsAcross = 36, kBoxMarginsDown = 88;
// A window manager's frame and title bar: up to 24 pixels on each side (evilwm's border, 1 to 24 pixels
// wide; openbox's title bar of 20 and its border of 1).
constexpr int kWindowManagerBorder = 24;

// The most columns or lines (`unitTwice` half-pixels each, `margins` pixels around them) a box may have
// along one side of the screen for it and its frame to lie within the usable area [areaStart, areaEnd). SDL
// asks for the box's corner at `over`'s start and 1/`share` of what the box leaves of `over` (centred across,
// a third of the way down). A window manager keeps the box's own corner there, its frame around it, or puts
// its frame's corner there and the box a border further on: either way the box and its frame lie between a
// border before the place asked and two borders past the box's far edge. At least one, on a screen too small
// for any box.
int boxUnitsWithin(int overStart, int overSize, int share, int areaStart, int areaEnd, int unitTwice,
                   int margins) {
    int units = (areaEnd - areaStart - margins) * 2 / unitTwice;
    for (; units > 1; --units) {
        const int size = margins + (units * unitTwice + 1) / 2;
        const int at = overStart + (overSize - size) / share;  // as SDL counts it
        if (at - kWindowManagerBorder >= areaStart && at + size + 2 * kWindowManagerBorder <= areaEnd) break;
    }
    return std::max(1, units);
}

// The room of a box placed over `over`, kept with its frame within the usable area `area`.
KitBoxRoom boxRoomOver(const SDL_Rect& over, const SDL_Rect& area) {
    return {
        boxUnitsWithin(over.x, over.w, 2, area.x, area.x + area.w, kBoxColumnPixelsTwice, kBoxMarginsAcross),
        boxUnitsWithin(over.y, over.h, 3, area.y, area.y + area.h, 2 * kBoxLinePixels, kBoxMarginsDown)};
}

}  // namespace

// Where SDL places a box shown over the game's window (under a window manager on X11; BoxKeyboard): over the
// window's place as the X server has it, its corner within its parent, the manager's frame, counted once more
// as SDL counts it. While the manager's answer to a move is still to come, the place asked for too (`also`;
// empty otherwise). False where the box is not shown over the window.
bool SdlBackend::boxParentPlace([[maybe_unused]] SDL_Rect& over, [[maybe_unused]] SDL_Rect& also) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = None;
    if (!x11Window(window_, display, xwindow) || !windowManagerRuns(display)) return false;
    XWindowAttributes a;
    Window child = None;
    if (XGetWindowAttributes(display, xwindow, &a) == 0 ||
        XTranslateCoordinates(display, xwindow, a.root, a.x, a.y, &over.x, &over.y, &child) == 0)
        return false;
    over.w = a.width;
    over.h = a.height;
    also = following_ && !SDL_RectEmpty(&wanted_)
               ? SDL_Rect{wanted_.x + a.x, wanted_.y + a.y, wanted_.w, wanted_.h}
               : SDL_Rect{};
    return true;
#else
    return false;
#endif
}

// The room of a box where SDL will show it: over the game's window where it is shown over it, over the first
// display otherwise (before the window opens, with no window manager, away from X11), kept within the usable
// area of the display it is on. Video is started for the question where it is not yet.
KitBoxRoom SdlBackend::messageBoxRoom() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return KitBackend::messageBoxRoom();
    KitBoxRoom room = KitBackend::messageBoxRoom();
    SDL_Rect over{}, also{}, area{};
    const bool overWindow = boxParentPlace(over, also);
    const int display = overWindow ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (!fellBackToNoDisplay() && (overWindow || SDL_GetDisplayBounds(0, &over) == 0) &&
        SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) {
        room = boxRoomOver(over, area);
        if (!SDL_RectEmpty(&also)) {
            const KitBoxRoom there = boxRoomOver(also, area);
            room = {std::min(room.columns, there.columns), std::min(room.lines, there.lines)};
        }
    }
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return room;
}

bool SdlBackend::readFrame(std::vector<std::uint32_t>& pixels, int& w, int& h) {
    if (!window_) return false;
    w = settings_.width;
    h = settings_.height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p =
                &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];  // GL rows go up
            pixels[static_cast<std::size_t>(y) * w + x] = (static_cast<std::uint32_t>(p[3]) << 24) |
                                                          (static_cast<std::uint32_t>(p[0]) << 16) |
                                                          (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        }
    return gl_.GetError() == GL_NO_ERROR;
}
