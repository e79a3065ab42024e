#include "kit/sdl/sdl_backend.h"

#include <SDL_syswm.h>  // on X11: Xlib, for the window's own size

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

// The size a full-screen window is made at: the scaled size, or where that does not fit the display, the
// largest of its shape that does. Full screen is asked of the window manager; without one the window keeps
// the size it was made at and lies centred on the display, so a window larger than the display would hang
// off it on every side. Under a window manager the window then fills the display as it would at any size.
void fitToDisplay(int display, int& w, int& h) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    if (w <= bounds.w && h <= bounds.h) return;
    const double f = std::min(static_cast<double>(bounds.w) / w, static_cast<double>(bounds.h) / h);
    w = std::clamp(static_cast<int>(w * f), 1, bounds.w);
    h = std::clamp(static_cast<int>(h * f), 1, bounds.h);
}

// SDL falls back to a driver that shows nothing when no display answers (a text console, an ssh session): the
// game would then run where nobody sees it. Asked for by name (the tests do), such a driver is taken.
bool fellBackToNoDisplay() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The X window's own size changes come as window-system events (readWindowSize says why).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = scaled(s.width, s.scaleX), h = scaled(s.height, s.scaleY);
    if (!s.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fitToDisplay(0, w, h);  // the display SDL_WINDOWPOS_CENTERED opens on
    }
    window_ =
        SDL_CreateWindow(s.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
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
    readWindowSize();
    closed_ = false;
    eraseTarget();
    return 0;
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
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window_ || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    XWindowAttributes a;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) != 0 && a.width > 0 &&
        a.height > 0) {
        windowW_ = a.width;
        windowH_ = a.height;
    }
#endif
}

void SdlBackend::windowSystemEvent([[maybe_unused]] const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window_ || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify || x.xconfigure.width <= 0 || x.xconfigure.height <= 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        x.xconfigure.window != info.info.x11.window)
        return;
    windowW_ = x.xconfigure.width;
    windowH_ = x.xconfigure.height;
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

int SdlBackend::messageBox(const char* text, const char* caption, int buttons, int icon) {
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
    data.window = window_;
    data.title = caption;
    data.message = text;
    bool question = buttons == KitBoxYesNoCancel;
    data.numbuttons = question ? 3 : 1;
    data.buttons = question ? yesNoCancel : ok;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
        // No display to ask on: the message goes to the terminal and the default answer is taken.
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return question ? KitAnswerYes : KitAnswerOk;
    }
    return pressed;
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
