// The SDL2 + OpenGL 3.3 core backend: a window of the screen size times the window scale, its frame included
// no larger than the display's usable area (or desktop full screen, from a window made no larger than the
// display), the frame drawn into an offscreen target of the screen size and scaled to the window keeping its
// aspect ratio, presented with vertical sync; the monotonic millisecond clock; keyboard state by DirectInput
// scan code; SDL message boxes. Drawing, text, sound, movies and models come on top of this.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "kit/backend.h"
#include "kit/sdl/gl_functions.h"

class SdlBackend : public KitBackend {
  public:
    SdlBackend();
    ~SdlBackend() override;
    const char* name() const override { return "sdl"; }

    int start(const KitScreenSettings&) override;
    void shutDown() override;
    int pumpMessages() override;
    int eraseTarget() override;
    int present() override;
    int selectDrawTarget(int target) override;
    void terminalText(const char* text) override;
    void logText(const char* text) override;
    void settingsChanged(const KitScreenSettings& s) override;

    int millisecondClock() override;
    void sleep(int ms) override;

    void readKeyboard(std::uint8_t keys[256]) override;

    int messageBox(const char* text, const char* caption, int buttons, int icon,
                   const char* terminalText) override;
    KitBoxRoom messageBoxRoom() override;

    // The frame drawn so far (screen width x height, top row first, 0xAARRGGBB). For tests and screenshots.
    bool readFrame(std::vector<std::uint32_t>& pixels, int& w, int& h);
    bool isStarted() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    // The size in pixels the window's picture is drawn at: the size the window really has, which is not
    // always the size SDL reports (see readWindowSize).
    void drawableSize(int& w, int& h) const;
    const GlFunctions& gl() const { return gl_; }
    unsigned frameBuffer() const { return frameBuffer_; }

  private:
    bool makeFrameTarget();
    void readWindowSize();
    void keepOnUsableArea();
    // Follows the window manager's answers (windowSystemEvent) to what was asked from the request numbered
    // `asked` on: for two seconds of listening after the first of them, 30 seconds at most without one.
    void followAnswers(unsigned long asked);
    // Where the window itself lies on the screen, as the X server has it now; false where it cannot say.
    bool placeOnScreen(SDL_Rect& place) const;
    // Where SDL places a box shown over the window, and where it would once the window is where it was
    // asked to go; false where a box is not shown over the window (sdl_backend.cpp).
    bool boxParentPlace(SDL_Rect& over, SDL_Rect& also) const;
    void windowSystemEvent(const SDL_Event& e);

    KitScreenSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
    unsigned frameBuffer_ = 0;  // the offscreen frame
    unsigned frameTexture_ = 0;
    int windowW_ = 0, windowH_ = 0;  // as readWindowSize last found it; 0 = not known, ask SDL
    bool closed_ = false;
    bool focused_ = true;
    bool framed_ = false;  // the window manager has said what its frame is
    // What keepOnUsableArea last asked of the window manager: the window's own place and size it wants, and
    // the corner passed to SDL for it (the place, or the place moved by the frame where the manager put the
    // window's own corner where the frame's was asked). Its answers are followed until `followUntil_`; the
    // first of them (`answered_`) is the first event the server made on or after request `askedAt_`.
    SDL_Rect wanted_{};
    SDL_Point asked_{};
    bool following_ = false;
    bool answered_ = false;
    unsigned long askedAt_ = 0;
    std::chrono::steady_clock::time_point followUntil_{};
    std::chrono::steady_clock::time_point pumpedBefore_{};  // when the last pump of events began
    bool eventKeys_[SDL_NUM_SCANCODES] = {};                // held by the key events pumped
    bool ownsVideo_ = false;
};

// What Xlib's handler for a lost connection to the X display does on X11 (sdl_backend.cpp says why): in the
// game's own process `owner` it writes out what the game has buffered and ends it with kExitDisplayLost; in
// any other (SDL's box runs in a process forked from the game's) it ends at once with 1, writing nothing.
[[noreturn]] void EndOnLostDisplay(pid_t owner);

// DirectInput scan code of an SDL scancode, 0 for keys the game cannot name.
int DirectInputCodeOf(SDL_Scancode code);
