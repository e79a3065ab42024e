// An SDL2 window with an OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen it runs without a display
// (EGL on Mesa's software rasteriser), which is what the render tests and the benchmark use.
#pragma once

#include <string>

namespace kit::gl {

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens the window and makes its context current. `fullScreen` uses the desktop's full-screen mode.
    // False with the reason in error() when there is no video or no GL 3.3 core.
    bool open(const std::string& title, int width, int height, bool hidden, bool fullScreen);
    void close();
    bool isOpen() const { return context_ != nullptr; }
    void swap();
    void makeCurrent();
    // Size of the drawable in pixels.
    void drawableSize(int& width, int& height) const;
    void* sdlWindow() const { return window_; }
    const std::string& error() const { return error_; }

  private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    std::string error_;
};

}  // namespace kit::gl
