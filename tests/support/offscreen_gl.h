// The real GL backend for render tests: SDL's offscreen video driver (Mesa's software OpenGL through EGL, no
// display) and the dummy audio driver, unless the environment picks others.
#pragma once

#include <memory>

class GlBackend;

// Installs the GL backend configured for the game's 640x480 window; the caller starts the kit.
GlBackend* installOffscreenGl();
// The same with a backend of the caller's (one that overrides the wall clock, say).
GlBackend* installOffscreenGl(std::unique_ptr<GlBackend> backend);
// installOffscreenGl() and StartKit(): the backend, or null when no GL context can be made (the installed
// backend stays until the test puts the headless one back). Render tests then fail, never skip: a machine
// that cannot draw must not pass them.
GlBackend* startOffscreenGl();
