/*
 * Owns one SDL window and its GL context, kept as void pointers that are cast back to SDL types at
 * each call. open() begins with close(), so opening again replaces the old window, and each
 * failure after window creation is attempted also goes through close(), leaving nothing half made.
 * swap(), makeCurrent() and drawableSize() check the pointers first, so they can be called while
 * the window is closed.
 */
#include "kit/gl/gl_window.h"

#include <SDL2/SDL.h>

namespace kit::gl {

GlWindow::~GlWindow() {
    close();
}

bool GlWindow::open(const std::string& title, int width, int height, bool hidden, bool fullScreen) {
    close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        // Records that this object started SDL's video, so close() stops it only then and leaves
        // alone video that was already running.
        ownsVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to come
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        // The text is copied before close(), whose own SDL calls could replace it.
        error_ = SDL_GetError();
        close();
        return false;
    }
    window_ = w;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    context_ = c;
    SDL_GL_MakeCurrent(w, c);
    return true;
}

void GlWindow::close() {
    // The context goes before the window it was made for, and video stops last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void GlWindow::makeCurrent() {
    if (window_ && context_)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

}  // namespace kit::gl
